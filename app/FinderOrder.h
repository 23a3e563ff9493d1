// CFinderOrderKeys: the UWIs of every well of the finder's list in the list's current order (its
// filter and ORDER BY), read by a thread of its own on a connection of its own to the same
// database, so that a window anywhere in the list is read by the UWIs of its rows alone instead
// of by the database sorting every well again (a jump to the middle or the end of a list of a
// million wells).
//
// The keys are read once per order, beside the list: Start asks for them and returns at once.
// The thread opens its connection at once, but starts the read only once the list has shown the
// order for a moment (kQuietSeconds) or a window far from the ends races them (StartRace): column
// clicks in quick succession are then not slowed by sorts for orders already gone: a newer order, or a step that drops the keys, cancels the read
// of an older one (PostgreSQL's statement cancelled by the driver's cancel, SQLite's scan stopped
// at its next row), so that it never competes with the step the user waits for. No window ever waits for them:
// until they are read, or when they cannot be (no second connection, an error, a count that
// differs from the list's, a well without a UWI or a UWI holding the keys' separator), Window
// answers FALSE and the dialog reads the window by the order's own query; nothing is ever shown.
// A connection that fails is closed and opened again for the next order.
//
// The keys arrive as texts of many keys each, sparing a fetch per well (a round trip per hundred
// rows of PostgreSQL's cursor), and are packed as they come. When the dialog ends, a read in
// progress is cancelled the same way (a PostgreSQL sort on a thread of its own); neither it
// nor a SQLite sort nor a log-in is waited for: the thread keeps the object (shared with it) until
// it has finished on its own connection and closed it. A connection that could not be opened is
// tried again for an order asked for once CFinderConnections::kRetrySeconds have passed.
//
// A window far from the ends costs its query a sort of the rows between it and the nearer end of
// the list, where the keys cost a sort of every row: often several times more (the order's keys
// of a million wells can take a second where a window halfway takes a quarter of one). So that
// the steps after such a jump (a click lower in the scroll bar, End) need not wait for every key,
// the keys of that part of the list are read beside it at once by the same sort (ReadPart), by
// an object of its own (made for parts alone: its own thread and connection), while this one
// reads those of the whole order: neither waits for the other, so that the jump's window is read
// by whichever of the three ways ends first (an order whose whole sort is cheap, as where the
// table holds the wells in that order, has every key read first), and a window inside the part
// by its keys until the whole order's are read.
//
// Memory: the keys are kept packed, one text after another (about 12 bytes a well for the short
// UWIs of a large table), and never held whole twice while read (no more than a few MiB of texts
// at once); an older order's keys are freed before a newer order's are read. A part's keys (about
// half the list's at most) are freed once the whole order's serve a window.
#pragma once

#include "platform/core/CString.h"
#include "platform/odbc/Recordset.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The UWIs of the wells of ZQ_WELL: in the set's filter and sort, or the column UWI of the SELECT
// given to Open (the finder's own queries: the rowids of a window's rows as texts, the keys of an
// order as one text), of up to `maxLength` bytes.
class CWellUwiSet : public CRecordset {
public:
    explicit CWellUwiSet(CDatabase* db, int maxLength = 255) : CRecordset(db), m_nMaxLength(maxLength) {}
    CString GetDefaultSQL() override { return "ZQ_WELL"; }
    void DoFieldExchange(CFieldExchange* pFX) override { RFX_Text(pFX, "UWI", m_UWI, m_nMaxLength); }
    CString m_UWI;

private:
    int m_nMaxLength;
};

class CFinderOrderKeys : public std::enable_shared_from_this<CFinderOrderKeys> {
public:
    // `partsOnly`: reads the keys of parts (ReadPart) alone, never those of the whole order.
    explicit CFinderOrderKeys(BOOL partsOnly = FALSE) : m_bPartsOnly(partsOnly) {}
    ~CFinderOrderKeys();   // End
    CFinderOrderKeys(const CFinderOrderKeys&) = delete;
    CFinderOrderKeys& operator=(const CFinderOrderKeys&) = delete;

    // Asks for the keys of the wells of ZQ_WELL that `filter` selects, ordered by `sort` (whose
    // last term makes the order total; `reversedSort` the same order reversed), `rows` of them,
    // read on a connection opened like `source` (taken now: it may close afterwards). The keys
    // of an earlier order are dropped at once. FALSE, nothing asked, when no thread can be had.
    // The object must be owned by a std::shared_ptr, which the thread shares. `readHook`, when
    // given, is called on the thread as the read of every key of the order begins, before its
    // query (for tests that hold a read in progress; not for a part's).
    BOOL Start(CDatabase& source, const CString& filter, const CString& sort, const CString& reversedSort, int rows,
               std::function<void()> readHook = nullptr);
    // Forgets the keys and the order asked for.
    void Drop();
    // While one lives, a step the user waits for runs (a window read by the order's query): a read
    // of the keys not yet begun is held until the step ends, then waits for another quiet moment.
    // A read in flight is cancelled, to be read again then, unless `keepRead` (a window far from
    // the ends, which costs about what the keys' read does: the keys then go on being read beside
    // it for the steps that follow).
    class CHold {
    public:
        explicit CHold(CFinderOrderKeys& keys, BOOL keepRead = FALSE) : m_keys(keys) { m_keys.Postpone(keepRead); }
        ~CHold() { m_keys.Resume(); }
        CHold(const CHold&) = delete;
        CHold& operator=(const CHold&) = delete;

    private:
        CFinderOrderKeys& m_keys;
    };
    // An object of parts alone: asks that the keys of the rows between the window
    // [first, first + count) of that order (`filter`, `sort` and `rows` those asked for) and the
    // nearer end of the list, and kPartMargin rows past the window, be read at once: from the
    // end in the reverse order when the window lies past the middle, from the start otherwise,
    // as the window's own query reads it. Nothing is asked when a part is read or asked for
    // already, or being read (the thread reads one at a time).
    void ReadPart(const CString& filter, const CString& sort, int rows, int first, int count);
    // The keys of rows [first, first + count) of that order (fewer at its end) when they are read,
    // or a part holding those rows is, and the list still shows it (`filter`, `sort` and `rows`
    // those asked for); never waits for a read in progress.
    BOOL Window(const CString& filter, const CString& sort, int rows, int first, int count, std::vector<CString>& keys);
    // SQLite: a window read by the order's query (rows [first, first + count)) races the keys of
    // that order (`filter`, `sort` and `rows` those asked for): when their read (an object of
    // parts: the read of a part holding the window, asked for or in progress) ends with the keys
    // before the window's statement, that statement, which asks xfer_going(`token`) row by row,
    // is stopped: its error tells the dialog to read the window by the keys. With `start` (a
    // window far from both ends) their read starts at once if it waits for its moment; otherwise
    // only a read already asked for at once (by an earlier race) and in progress is raced. FALSE,
    // no race, when the keys are not being read so (read already, or they cannot be). EndRace
    // when the statement has ended.
    BOOL StartRace(const CString& filter, const CString& sort, int rows, int first, int count, long long token, BOOL start);
    void EndRace();
    // A token of xfer_going that no other statement of the process asks.
    static long long NewToken();
    // Waits until the thread has finished with the order asked for; TRUE when its keys are there.
    BOOL WaitUntilRead();
    // For tests: waits until the read of the order asked for has begun; FALSE when the thread
    // finished with that order first, or after `timeout`.
    BOOL WaitUntilReading(std::chrono::steady_clock::duration timeout);
    // For tests: waits until the keys of a part (ReadPart) of the order asked for are read; FALSE
    // when the thread finished with that order first, or after `timeout`.
    BOOL WaitUntilPartRead(std::chrono::steady_clock::duration timeout);
    // Ends the thread and closes its connection; a later Start begins again. When the thread is
    // opening its connection or reading, it is not waited for: it ends on its own, and the object
    // is then left to it (IsLeft), never to be started again.
    void End();
    BOOL IsLeft() const { return m_bLeft; }
    // For tests: the windows Window has given since the object was made.
    int GetWindowsGiven() const { return m_nWindowsGiven; }

private:
    struct Keys {
        CString text;                     // the keys one after another
        std::vector<uint32_t> ends;       // where each ends in `text`
    };
    // Keys [from, end) of `keys` into `out`.
    static void Take(const Keys& keys, size_t from, size_t end, std::vector<CString>& out);
    // `keys` last first.
    static Keys Reversed(const Keys& keys);
    void Postpone(BOOL keepRead);   // see CHold
    void Resume();
    void Run();
    // Reads the keys of the current request into `keys`, in the order `sort`, the first `limit` of
    // them (every one when negative); FALSE when a newer request or the end came first.
    BOOL Read(CDatabase& db, unsigned generation, long long token, const CString& filter, const CString& sort, int rows,
              int limit, Keys& keys);
    BOOL IsCurrent(const CString& filter, const CString& sort, int rows) const;
    // Whether the read of `generation` goes on: neither a newer request, nor the end, nor put off.
    BOOL IsWanted(unsigned generation);
    // Forgets the keys read (the whole order's and a part's) and a part asked for; with m_mutex
    // held.
    void ForgetKeys();
    // Cancels the read in flight; with m_mutex held.
    void CancelRead();
    // Stops the window's statement racing the keys (m_nRaceToken), to be read by them; with
    // m_mutex held, on the thread.
    void StopRace();
    static std::chrono::steady_clock::time_point QuietUntil();

    // Seconds an order is shown before its keys are read unasked.
    static constexpr double kQuietSeconds = 1.0;
    // PostgreSQL: the pages of the server's table of the sorted keys read as one text.
    static constexpr int kPiecePages = 8;
    // The rows a part holds past the window it was asked for (a scroll back from a jump).
    static constexpr int kPartMargin = 1000;

    const BOOL m_bPartsOnly;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;
    CDatabaseSource m_source;   // what the thread's connection is opened like
    CDatabase* m_pSource = nullptr;   // the dialog's connection, from Start to End (a SQLite read's stop)
    bool m_bOnServer = false;   // PostgreSQL: a read is cancelled by the driver's cancel
    BOOL m_bKeysInPieces = FALSE;   // PostgreSQL: that connection reads the keys in pieces (the thread's)
    std::shared_ptr<CDatabase> m_pDatabase;   // the thread's; a cancel's thread keeps it open
    // A cancel of the thread's statement is being sent (one at a time).
    std::shared_ptr<std::atomic<bool>> m_pCancelSending = std::make_shared<std::atomic<bool>>(false);
    // The request: its generation (0: none), filter, sort and rows.
    std::atomic<unsigned> m_nWanted{0};
    CString m_strFilter;
    CString m_strSort;
    CString m_strReversedSort;
    int m_nRows = 0;
    std::chrono::steady_clock::time_point m_startAt;   // the read's moment
    bool m_bHurry = false;      // the read is needed now (WaitUntilRead, StartRace)
    long long m_nRaceToken = 0; // the token of the window's statement racing the keys, 0 when none
    int m_nRaceFirst = 0;       // that window's rows
    int m_nRaceCount = 0;
    bool m_bHeld = false;       // a step runs: no read starts before it ends (CHold)
    bool m_bConnected = false;  // the thread's connection is open
    bool m_bOpening = false;    // it is being opened
    bool m_bOpenFailed = false; // it could not be opened (at m_openFailedAt)
    std::chrono::steady_clock::time_point m_openFailedAt;
    bool m_bLeft = false;       // End left the thread to end on its own
    unsigned m_nReading = 0;    // the generation being read (its query running), 0 when none
    long long m_nToken = 0;     // SQLite: the token that stops that read (xfer_going), 0 when none
    unsigned m_nPostponed = 0;  // the generation whose read in flight was put off, 0 when none
    unsigned m_nDone = 0;       // the last generation the thread has finished with
    unsigned m_nRead = 0;       // the generation of m_keys, 0 when none
    Keys m_keys;
    // A part (ReadPart): asked for, the window it was asked for, being read; its keys, of the rows
    // from m_nPartAt on, of the generation m_nPartRead (0 when none).
    bool m_bPartWanted = false;
    int m_nPartFirst = 0;
    int m_nPartCount = 0;
    bool m_bReadingPart = false;
    Keys m_part;
    int m_nPartAt = 0;
    unsigned m_nPartRead = 0;
    std::atomic<int> m_nWindowsGiven{0};
    std::function<void()> m_readHook;   // see Start
    std::atomic<bool> m_bEnd{false};
};
