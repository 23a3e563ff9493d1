// The finder's ordered keys: the UWIs of the wells of the list in its current order (its filter
// and ORDER BY), read beside the list so that a window anywhere in it is read by the UWIs of its
// rows alone instead of by the database sorting every well again (a jump to the middle or the end
// of a list of a million wells). Two readers, each with a thread and a connection of its own to
// the same database: CFinderOrderKeys reads the keys of the whole order, CFinderPartKeys those of
// the part of the list between a window far from the ends and the nearer end (the steps after
// such a jump: a click lower in the scroll bar, End). CFinderKeys owns both and decides which one
// serves a window.
//
// Threads, stated once:
//   - The step's thread (FinderStep.h), or the window's thread while no step runs, calls every
//     member of CFinderKeys, and through it those of the readers; the tests' waits (WaitUntil...)
//     come from the window's thread.
//   - Each reader's own thread opens its connection and reads the keys on it (Run); it alone
//     uses that connection, but for a cancel of its statement sent on a thread of its own
//     (PostgreSQL), and it stops the window's statement that races its keys (StopWhenRead).
//   - A reader's state is under its mutex; its thread holds the reader (a std::shared_ptr) until
//     it ends, so that End never waits for a sort or a log-in: it leaves the reader to the thread
//     (IsLeft), which closes its connection on its own.
//
// No window ever waits for the keys: until they are read, or when they cannot be (no second
// connection, an error, a count that differs from the list's, a well without a UWI or a UWI
// holding the keys' separator), Window answers FALSE and the dialog reads the window by the
// order's own query; nothing is ever shown. A connection that fails is closed and opened again
// for the next order; one that could not be opened is tried again for an order asked for once
// CFinderConnections::kRetrySeconds have passed. A newer order, a Drop or End cancels the read of
// an older one (PostgreSQL's statement by the driver's cancel, SQLite's by its token), so that it
// never competes with the step the user waits for.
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

// What both readers share: the order asked for, the thread and its connection, the read of keys
// by the database's sort, the keys read (rows [at, at + n) of the order) and the windows taken
// from them, and the stop of a window's statement that races them.
class CFinderKeyReader : public std::enable_shared_from_this<CFinderKeyReader> {
public:
    virtual ~CFinderKeyReader();   // End
    CFinderKeyReader(const CFinderKeyReader&) = delete;
    CFinderKeyReader& operator=(const CFinderKeyReader&) = delete;

    // Asks for the keys of the wells of ZQ_WELL that `filter` selects, ordered by `sort` (whose
    // last term makes the order total; `reversedSort` the same order reversed), `rows` of them,
    // read on a connection opened like `source` (taken now: it may close afterwards; it stays
    // open until End, for a SQLite read's stop). The keys of an earlier order are dropped at
    // once. FALSE, nothing asked, when no thread can be had. The reader must be owned by a
    // std::shared_ptr, which the thread shares.
    BOOL Start(CDatabase& source, const CString& filter, const CString& sort, const CString& reversedSort, int rows);
    // Forgets the keys and the order asked for.
    void Drop();
    // The keys of rows [first, first + count) of that order (fewer at its end) when they are read
    // and the list still shows it (`filter`, `sort` and `rows` those asked for); never waits.
    BOOL Window(const CString& filter, const CString& sort, int rows, int first, int count, std::vector<CString>& keys);
    // SQLite: when keys of that order are being read at once, the window's statement of rows
    // [first, first + count), which asks xfer_going(`token`) row by row, is stopped as soon as
    // keys holding those rows are read (its error then tells the dialog to read the window by
    // them). FALSE, nothing to stop, when no such read is under way. ForgetStatement once the
    // statement has ended.
    BOOL StopWhenRead(const CString& filter, const CString& sort, int rows, int first, int count, long long token);
    void ForgetStatement();
    // Ends the thread and closes its connection; a later Start begins again. When the thread is
    // opening its connection or reading, it is not waited for: it ends on its own, and the reader
    // is then left to it (IsLeft), never to be started again.
    void End();
    BOOL IsLeft() const { return m_bLeft; }
    // For tests: the windows Window has given since the reader was made.
    int GetWindowsGiven() const { return m_nWindowsGiven; }

protected:
    CFinderKeyReader() = default;

    struct Keys {
        CString text;                     // the keys one after another
        std::vector<uint32_t> ends;       // where each ends in `text`
    };
    // A read the thread is to make: the first `limit` keys in `sort` (every one when negative) of
    // the order's `rows`, which are rows [at, at + limit) of the list, read last first when
    // `fromEnd`.
    struct CRead {
        CString sort;
        int rows = 0;
        int limit = -1;
        int at = 0;
        bool fromEnd = false;
        std::function<void()> hook;   // called on the thread before the read's query
    };

    // With m_mutex held, on the reader's own thread: whether it has work for the order asked
    // for (its connection is then opened first); the read to make now (FALSE: none yet, the
    // mutex waited on meanwhile where a moment is awaited); the end of a read (`done` FALSE:
    // cancelled or failed), which keeps the keys by Keep when they are as many as asked.
    virtual bool HasWork() const = 0;
    virtual BOOL NextRead(std::unique_lock<std::mutex>& lock, CRead& read) = 0;
    virtual void ReadEnded(unsigned generation, const CRead& read, BOOL done, Keys&& keys) = 0;
    // With m_mutex held: whether keys of the current order are being read so that a window's
    // statement may race them (StopWhenRead); what is forgotten of the order beside its keys.
    virtual bool IsReadingNow() const = 0;
    virtual void ForgetOrder() {}
    // With m_mutex held: keeps `keys` as rows [at, at + n) of the order of `generation`, and
    // stops the window's statement racing them when they hold its rows.
    void Keep(unsigned generation, Keys&& keys, int at);
    // Cancels the read in flight; with m_mutex held.
    void CancelRead();
    // With m_mutex held: whether that order is the one asked for; whether its keys are read
    // (Keep); whether the thread runs.
    BOOL IsCurrent(const CString& filter, const CString& sort, int rows) const;
    bool IsRead() const { return m_nRead != 0 && m_nRead == m_nWanted; }
    bool HasThread() const { return m_thread.joinable(); }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    // The request: its generation (0: none), filter, sort and rows.
    std::atomic<unsigned> m_nWanted{0};
    CString m_strFilter;
    CString m_strSort;
    CString m_strReversedSort;
    int m_nRows = 0;
    bool m_bConnected = false;  // the thread's connection is open
    unsigned m_nReading = 0;    // the generation being read (its query running), 0 when none
    unsigned m_nPutOff = 0;     // the generation whose read in flight was put off, 0 when none
    unsigned m_nDone = 0;       // the last generation the thread has finished with
    std::atomic<bool> m_bEnd{false};

private:
    void Run();
    // Reads the keys of `read` into `keys`; FALSE when a newer request or the end came first.
    BOOL Read(CDatabase& db, unsigned generation, long long token, const CString& filter, const CRead& read, Keys& keys);
    // Whether the read of `generation` goes on: neither a newer request, nor the end, nor put off.
    BOOL IsWanted(unsigned generation);
    // Opens the thread's connection; with m_mutex held (let go meanwhile). FALSE when the end
    // came meanwhile.
    BOOL Connect(std::unique_lock<std::mutex>& lock);
    // Forgets the keys read and what ForgetOrder says; with m_mutex held.
    void ForgetKeys();
    // Keys [from, end) of `keys` into `out`.
    static void Take(const Keys& keys, size_t from, size_t end, std::vector<CString>& out);
    // `keys` last first.
    static Keys Reversed(const Keys& keys);

    // PostgreSQL: the pages of the server's table of the sorted keys read as one text.
    static constexpr int kPiecePages = 8;

    std::thread m_thread;
    CDatabaseSource m_source;   // what the thread's connection is opened like
    CDatabase* m_pSource = nullptr;   // the dialog's connection, from Start to End (a SQLite read's stop)
    bool m_bOnServer = false;   // PostgreSQL: a read is cancelled by the driver's cancel
    BOOL m_bKeysInPieces = FALSE;   // PostgreSQL: that connection reads the keys in pieces (the thread's)
    std::shared_ptr<CDatabase> m_pDatabase;   // the thread's; a cancel's thread keeps it open
    // A cancel of the thread's statement is being sent (one at a time).
    std::shared_ptr<std::atomic<bool>> m_pCancelSending = std::make_shared<std::atomic<bool>>(false);
    bool m_bOpening = false;    // the connection is being opened
    bool m_bOpenFailed = false; // it could not be opened (at m_openFailedAt)
    std::chrono::steady_clock::time_point m_openFailedAt;
    bool m_bLeft = false;       // End left the thread to end on its own
    long long m_nToken = 0;     // SQLite: the token that stops the read in flight (xfer_going), 0 when none
    // The keys read: rows [m_nKeysAt, m_nKeysAt + n) of the order of generation m_nRead (0: none).
    Keys m_keys;
    int m_nKeysAt = 0;
    unsigned m_nRead = 0;
    // The window's statement racing the keys (StopWhenRead): its token (0 when none) and rows.
    long long m_nStopToken = 0;
    int m_nStopFirst = 0;
    int m_nStopCount = 0;
    std::atomic<int> m_nWindowsGiven{0};
};

// The keys of every well of the list in its order, read once per order. The read starts only once
// the list has shown the order for a moment (kQuietSeconds), or at once when a window far from
// the ends needs them (ReadNow): column clicks in quick succession are then not slowed by sorts
// for orders already gone.
class CFinderOrderKeys : public CFinderKeyReader {
public:
    // Start, `readHook` (when given) called on the thread as the read of the keys begins, before
    // its query (for tests that hold a read in progress).
    BOOL Start(CDatabase& source, const CString& filter, const CString& sort, const CString& reversedSort, int rows,
               std::function<void()> readHook);
    // The read of the keys of that order starts at once, if it waits for its moment; FALSE when
    // they are not to be read so (read already, or they cannot be).
    BOOL ReadNow(const CString& filter, const CString& sort, int rows);
    // Waits until the thread has finished with the order asked for (the read started at once);
    // TRUE when its keys are there.
    BOOL WaitUntilAllRead();
    // For tests: waits until the read of the order asked for has begun; FALSE when the thread
    // finished with that order first, or after `timeout`.
    BOOL WaitUntilReading(std::chrono::steady_clock::duration timeout);
    // While one lives, a step the user waits for runs (a window read by the order's query): a read
    // of the keys not yet begun is held until the step ends, then waits for another quiet moment.
    // A read in flight is cancelled, to be read again then, unless `keepRead` (a window far from
    // the ends, which costs about what the keys' read does: the keys then go on being read beside
    // it for the steps that follow).
    class CHold {
    public:
        CHold(CFinderOrderKeys& keys, BOOL keepRead) : m_keys(keys) { m_keys.Postpone(keepRead); }
        ~CHold() { m_keys.Resume(); }
        CHold(const CHold&) = delete;
        CHold& operator=(const CHold&) = delete;

    private:
        CFinderOrderKeys& m_keys;
    };

private:
    bool HasWork() const override;
    BOOL NextRead(std::unique_lock<std::mutex>& lock, CRead& read) override;
    void ReadEnded(unsigned generation, const CRead& read, BOOL done, Keys&& keys) override;
    bool IsReadingNow() const override;
    void ForgetOrder() override;
    void Postpone(BOOL keepRead);   // see CHold
    void Resume();
    static std::chrono::steady_clock::time_point QuietUntil();

    // Seconds an order is shown before its keys are read unasked.
    static constexpr double kQuietSeconds = 1.0;

    std::chrono::steady_clock::time_point m_startAt;   // the read's moment
    bool m_bHurry = false;      // the read is needed now (WaitUntilAllRead, ReadNow)
    bool m_bHeld = false;       // a step runs: no read starts before it ends (CHold)
    std::function<void()> m_readHook;   // see Start
};

// The keys of a part of the list after a window far from the ends: a window far from the ends
// costs its query a sort of the rows between it and the nearer end, where the whole order's keys
// cost a sort of every row (often several times more). The part's keys are read at once beside
// that window by the same sort, so that the windows inside the part are read by them until the
// whole order's keys are. The connection is opened for each order asked for (Start); a part is
// read only when asked (ReadPart), one at a time.
class CFinderPartKeys : public CFinderKeyReader {
public:
    // Asks that the keys of the rows between the window [first, first + count) of that order
    // (`filter`, `sort` and `rows` those asked for) and the nearer end of the list, and
    // kPartMargin rows past the window, be read at once: from the end in the reverse order when
    // the window lies past the middle, from the start otherwise, as the window's own query reads
    // it. Nothing is asked when a part is read or asked for already, or being read.
    void ReadPart(const CString& filter, const CString& sort, int rows, int first, int count);
    // For tests: waits until the keys of a part of the order asked for are read; FALSE when the
    // thread finished with that order first, or after `timeout`.
    BOOL WaitUntilPartRead(std::chrono::steady_clock::duration timeout);

private:
    bool HasWork() const override;
    BOOL NextRead(std::unique_lock<std::mutex>& lock, CRead& read) override;
    void ReadEnded(unsigned generation, const CRead& read, BOOL done, Keys&& keys) override;
    bool IsReadingNow() const override;
    void ForgetOrder() override { m_bPartWanted = false; }

    // The rows a part holds past the window it was asked for (a scroll back from a jump).
    static constexpr int kPartMargin = 1000;

    bool m_bPartWanted = false;   // a part asked for (ReadPart), for the window below
    int m_nPartFirst = 0;
    int m_nPartCount = 0;
};

// The keys of the list's order, by both readers: the one owner of them, the dialog's (called as
// the header says). It decides which way serves a window: the whole order's keys when they are
// read, else the part's (then a part no longer needed is dropped), else the window's own query,
// which a read of keys under way races: the first of them to hold the window stops the query.
class CFinderKeys {
public:
    CFinderKeys();
    ~CFinderKeys();   // End
    CFinderKeys(const CFinderKeys&) = delete;
    CFinderKeys& operator=(const CFinderKeys&) = delete;

    // Asks for the keys of the order (see CFinderKeyReader::Start); `readHook` as
    // CFinderOrderKeys::Start has it.
    void Start(CDatabase& source, const CString& filter, const CString& sort, const CString& reversedSort, int rows,
               std::function<void()> readHook);
    void Drop();
    // Ends both readers (a reader left to its thread is replaced by a new one).
    void End();
    // The keys of the window, by the whole order's keys or, until they are read, the part's.
    BOOL Window(const CString& filter, const CString& sort, int rows, int first, int count, std::vector<CString>& keys);
    // The window's own query is about to run (rows [first, first + count), its statement asking
    // xfer_going(`token`) on SQLite): `far` (a window far from both ends) asks for the part's
    // keys and for the whole order's at once. Returns whether a read of keys races the query
    // (SQLite only): when one holds the window first, the query is stopped. While the returned
    // hold lives, a read of the whole order's keys not raced is held (CFinderOrderKeys::CHold).
    // RaceEnded once the query has ended.
    std::unique_ptr<CFinderOrderKeys::CHold> BeforeQuery(const CString& filter, const CString& sort, int rows, int first,
                                                         int count, BOOL far, long long token, BOOL& raced);
    void RaceEnded();

    CFinderOrderKeys& Order() { return *m_pOrder; }
    CFinderPartKeys& Part() { return *m_pPart; }
    // For tests: the windows read by keys so far.
    int GetWindowsGiven() const { return m_pOrder->GetWindowsGiven() + m_pPart->GetWindowsGiven(); }

private:
    std::shared_ptr<CFinderOrderKeys> m_pOrder;
    std::shared_ptr<CFinderPartKeys> m_pPart;
};

// A token of xfer_going that no other statement of the process asks.
long long NewFinderToken();
