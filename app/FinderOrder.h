// CFinderOrderKeys: the UWIs of every well of the finder's list in the list's current order (its
// filter and ORDER BY), read by a thread of its own on a connection of its own to the same
// database, so that a window anywhere in the list is read by the UWIs of its rows alone instead
// of by the database sorting every well again (a jump to the middle or the end of a list of a
// million wells).
//
// The keys are read once per order, beside the list: Start asks for them and returns at once.
// The thread opens its connection at once, but starts the read only once the list has shown the
// order for a moment (kQuietSeconds) or a window asks to wait for them (far from the ends): column
// clicks in quick succession are then not slowed by sorts for orders already gone: a newer order,
// or a step that drops the keys, cancels the read of an older one (PostgreSQL's statement
// cancelled by the driver's cancel, SQLite's scan stopped at its next row), so that it never competes with the step the
// user waits for. Until
// they are read, or when they cannot be (no second connection, an error, a count that differs
// from the list's, a well without a UWI or a UWI holding the keys' separator), Window answers FALSE and the dialog reads the window as it always did;
// nothing is ever shown. A connection that fails is closed and opened again for the next order.
//
// The keys arrive as texts of many keys each, sparing a fetch per well (a round trip per hundred
// rows of PostgreSQL's cursor), and are packed as they come. When the dialog ends, a read in
// progress is cancelled the same way (a PostgreSQL sort on a thread of its own); neither it
// nor a SQLite sort nor a log-in is waited for: the thread keeps the object (shared with it) until
// it has finished on its own connection and closed it. A connection that could not be opened is
// tried again for an order asked for once CFinderConnections::kRetrySeconds have passed.
//
// Memory: the keys are kept packed, one text after another (about 12 bytes a well for the short
// UWIs of a large table), and never held whole twice while read (no more than a few MiB of texts
// at once); an older order's keys are freed before a newer order's are read.
#pragma once

#include "platform/core/CString.h"
#include "platform/odbc/Recordset.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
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
    CFinderOrderKeys() = default;
    ~CFinderOrderKeys();   // End
    CFinderOrderKeys(const CFinderOrderKeys&) = delete;
    CFinderOrderKeys& operator=(const CFinderOrderKeys&) = delete;

    // Asks for the keys of the wells of ZQ_WELL that `filter` selects, ordered by `sort` (whose
    // last term makes the order total), `rows` of them, read on a connection opened like
    // `source` (taken now: it may close afterwards). The keys of an earlier order are dropped at
    // once. FALSE, nothing asked, when no thread can be had. The object must be
    // owned by a std::shared_ptr, which the thread shares.
    BOOL Start(CDatabase& source, const CString& filter, const CString& sort, int rows);
    // Forgets the keys and the order asked for.
    void Drop();
    // While one lives, a step the user waits for runs (a window read by the order's query): the
    // read of the keys is held until the step ends, then waits for another quiet moment; a read
    // in flight is cancelled, to be read again then (not when a window waits for the keys).
    class CHold {
    public:
        explicit CHold(CFinderOrderKeys& keys) : m_keys(keys) { m_keys.Postpone(); }
        ~CHold() { m_keys.Resume(); }
        CHold(const CHold&) = delete;
        CHold& operator=(const CHold&) = delete;

    private:
        CFinderOrderKeys& m_keys;
    };
    // The keys of rows [first, first + count) of that order (fewer at its end) when they are read
    // and the list still shows it (`filter`, `sort` and `rows` those asked for). With `wait`, the
    // read of that order is started at once if it waits for its moment, and waited for (not when
    // the connection is still being opened, nor while an older order's read is being dropped; on
    // a server, CFinderConnections::kBesideSeconds at most, and not again for that order).
    BOOL Window(const CString& filter, const CString& sort, int rows, int first, int count, std::vector<CString>& keys,
                BOOL wait);
    // Waits until the thread has finished with the order asked for; TRUE when its keys are there.
    BOOL WaitUntilRead();
    // Ends the thread and closes its connection; a later Start begins again. When the thread is
    // opening its connection or reading, it is not waited for: it ends on its own, and the object
    // is then left to it (IsLeft), never to be started again.
    void End();
    BOOL IsLeft() const { return m_bLeft; }

private:
    struct Keys {
        CString text;                     // the keys one after another
        std::vector<uint32_t> ends;       // where each ends in `text`
    };
    void Postpone();   // see CHold
    void Resume();
    void Run();
    // Reads the keys of the current request into `keys`; FALSE when a newer request or the end
    // came first.
    BOOL Read(CDatabase& db, unsigned generation, long long token, const CString& filter, const CString& sort, int rows,
              Keys& keys);
    BOOL IsCurrent(const CString& filter, const CString& sort, int rows) const;
    // Whether the read of `generation` goes on: neither a newer request, nor the end, nor put off.
    BOOL IsWanted(unsigned generation);
    // Cancels the read in flight; with m_mutex held.
    void CancelRead();
    static std::chrono::steady_clock::time_point QuietUntil();

    // Seconds an order is shown before its keys are read unasked.
    static constexpr double kQuietSeconds = 1.0;
    // PostgreSQL: the pages of the server's table of the sorted keys read as one text.
    static constexpr int kPiecePages = 8;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;
    CDatabaseSource m_source;   // what the thread's connection is opened like
    CDatabase* m_pSource = nullptr;   // the dialog's connection, from Start to End (a SQLite read's stop)
    bool m_bOnServer = false;   // PostgreSQL: a read is cancelled by the driver's cancel, waited for in a bound
    unsigned m_nGivenUp = 0;    // the generation whose read a window waited for in vain, 0 when none
    BOOL m_bKeysInPieces = FALSE;   // PostgreSQL: that connection reads the keys in pieces (the thread's)
    std::shared_ptr<CDatabase> m_pDatabase;   // the thread's; a cancel's thread keeps it open
    // The request: its generation (0: none), filter, sort and rows.
    std::atomic<unsigned> m_nWanted{0};
    CString m_strFilter;
    CString m_strSort;
    int m_nRows = 0;
    std::chrono::steady_clock::time_point m_startAt;   // the read's moment
    bool m_bHurry = false;      // the read is needed now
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
    std::atomic<bool> m_bEnd{false};
};
