// The finder's ordered keys: their readers, the thread of each, and the windows taken from them.
#include "app/FinderOrder.h"

#include "app/FinderConnections.h"

#include "platform/core/CLocale.h"
#include "platform/odbc/SqlDialect.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

// The UWIs of the wells of a filter in an order, as one text: the separator between two.
constexpr char kSeparator = '\x01';

// A number a query gives as its column V: the server's version; the stop of a SQLite read (a
// SELECT is run as its row is read).
class CNumberSet : public CRecordset {
public:
    explicit CNumberSet(CDatabase* db) : CRecordset(db) {}
    void DoFieldExchange(CFieldExchange* pFX) override { RFX_Long(pFX, "V", m_value); }
    LONG m_value = 0;
};

LONG QueryNumber(CDatabase& db, const CString& sql) {
    CNumberSet set(&db);
    set.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
    const LONG value = set.IsEOF() ? 0 : set.m_value;
    set.Close();
    return value;
}

// A connection of the keys' own, and on PostgreSQL whether the server reads a range of row
// places without reading the whole table (from 14 on: the keys then come in pieces); NULL when
// none can be had.
std::shared_ptr<CDatabase> OpenKeyDatabase(const CDatabaseSource& source, BOOL& pieces) {
    pieces = FALSE;
    std::shared_ptr<CDatabase> db = OpenFinderConnection(source);
    if (db && db->GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL) {
        try {
            pieces = QueryNumber(*db, "SELECT current_setting('server_version_num')::int AS V") >= 140000;
        } catch (CDBException&) {
            pieces = FALSE;
        }
    }
    return db;
}

// Cancels the statement running on `db` with the driver's cancel, on a thread of its own that
// nobody waits for (a server that has stopped answering holds only it); the thread keeps the
// connection open until the request is sent. While one is being sent (`sending`), no other is:
// a peer that holds the requests holds one thread of the object's at most.
void CancelStatement(std::shared_ptr<CDatabase> db, const std::shared_ptr<std::atomic<bool>>& sending) {
    if (sending->exchange(true))
        return;
    try {
        std::thread([db = std::move(db), sending] {
            CFinderThreadCount running;
            db->Cancel();
            *sending = false;
        }).detach();
    } catch (std::system_error&) {
        *sending = false;   // no thread: the sort ends on its own
    }
}

}  // namespace

long long NewFinderToken() {
    static std::atomic<long long> s_nTokens{0};
    return ++s_nTokens;
}

CFinderKeyReader::~CFinderKeyReader() { End(); }

BOOL CFinderKeyReader::Start(CDatabase& source, const CString& filter, const CString& sort, const CString& reversedSort,
                             int rows) {
    std::unique_lock lock(m_mutex);
    if (m_bLeft)
        return FALSE;
    if (!m_thread.joinable()) {
        try {
            m_thread = std::thread([self = shared_from_this()] {
                CFinderThreadCount running;
                self->Run();
            });
        } catch (std::system_error&) {
            return FALSE;
        }
    }
    CancelRead();   // an older order's read would compete with the steps of this one
    m_pSource = &source;
    m_source = source.GetSource();
    m_strFilter = filter;
    m_strSort = sort;
    m_strReversedSort = reversedSort;
    m_nRows = rows;
    m_nWanted = m_nWanted + 1;
    ForgetKeys();
    m_changed.notify_all();
    return TRUE;
}

void CFinderKeyReader::Drop() {
    std::unique_lock lock(m_mutex);
    // Nothing asked yet, or dropped already with no read since (a window read by the whole
    // order's keys drops the part each time).
    if ((m_nWanted == 0 || m_nRows == -1) && m_nRead == 0 && m_nReading == 0)
        return;
    CancelRead();
    m_nRows = -1;   // matches no list
    m_nWanted = m_nWanted + 1;
    m_nDone = m_nWanted;   // nothing to read for it
    ForgetKeys();
    m_changed.notify_all();
}

void CFinderKeyReader::ForgetKeys() {
    m_nRead = 0;
    m_keys = Keys();
    m_nKeysAt = 0;
    ForgetOrder();
}

void CFinderKeyReader::CancelRead() {
    // PostgreSQL's statement is cancelled by the driver's cancel request (CancelStatement), so
    // that neither connection's server holds the step up; SQLite's statement is stopped by its
    // token (xfer_going), from the dialog's connection. Either way its error ends the read.
    if (m_nReading == 0)
        return;
    if (m_bOnServer) {
        CancelStatement(m_pDatabase, m_pCancelSending);
        return;
    }
    if (m_nToken == 0 || !m_pSource || !m_pSource->IsOpen())
        return;
    try {
        QueryNumber(*m_pSource, AfxFormatC("SELECT xfer_stop(%lld) AS V", m_nToken).c_str());
    } catch (CDBException&) {
        // the dialog's connection in a failed transaction: the read goes on to its end
    }
}

BOOL CFinderKeyReader::IsCurrent(const CString& filter, const CString& sort, int rows) const {
    return rows == m_nRows && filter == m_strFilter && sort == m_strSort;
}

void CFinderKeyReader::Take(const Keys& keys, size_t from, size_t end, std::vector<CString>& out) {
    out.clear();
    for (size_t i = from; i < end; ++i) {
        const uint32_t start = i == 0 ? 0 : keys.ends[i - 1];
        out.emplace_back(keys.text.GetString() + start, static_cast<int>(keys.ends[i] - start));
    }
}

BOOL CFinderKeyReader::Window(const CString& filter, const CString& sort, int rows, int first, int count,
                              std::vector<CString>& keys) {
    std::unique_lock lock(m_mutex);
    if (!IsCurrent(filter, sort, rows) || first < 0 || first >= rows || m_nRead == 0 || m_nRead != m_nWanted)
        return FALSE;
    const int end = std::min(rows, first + std::max(count, 0));
    if (first < m_nKeysAt || end > m_nKeysAt + static_cast<int>(m_keys.ends.size()))
        return FALSE;
    Take(m_keys, static_cast<size_t>(first - m_nKeysAt), static_cast<size_t>(end - m_nKeysAt), keys);
    ++m_nWindowsGiven;
    return TRUE;
}

CFinderKeyReader::Keys CFinderKeyReader::Reversed(const Keys& keys) {
    Keys reversed;
    reversed.ends.reserve(keys.ends.size());
    char* out = reversed.text.GetBufferSetLength(keys.text.GetLength());
    uint32_t length = 0;
    for (size_t i = keys.ends.size(); i-- > 0;) {
        const uint32_t start = i == 0 ? 0 : keys.ends[i - 1];
        std::copy(keys.text.GetString() + start, keys.text.GetString() + keys.ends[i], out + length);
        length += keys.ends[i] - start;
        reversed.ends.push_back(length);
    }
    reversed.text.ReleaseBuffer(static_cast<int>(length));
    return reversed;
}

BOOL CFinderKeyReader::StopWhenRead(const CString& filter, const CString& sort, int rows, int first, int count,
                                    long long token) {
    std::unique_lock lock(m_mutex);
    if (!IsCurrent(filter, sort, rows) || !IsReadingNow())
        return FALSE;
    m_nStopToken = token;
    m_nStopFirst = first;
    m_nStopCount = count;
    m_changed.notify_all();
    return TRUE;
}

void CFinderKeyReader::ForgetStatement() {
    std::unique_lock lock(m_mutex);
    m_nStopToken = 0;
}

void CFinderKeyReader::Keep(unsigned generation, Keys&& keys, int at) {
    m_keys = std::move(keys);
    m_nKeysAt = at;
    m_nRead = generation;
    if (m_nStopToken == 0 || m_nStopFirst < at ||
        std::min(m_nRows, m_nStopFirst + m_nStopCount) > at + static_cast<int>(m_keys.ends.size()))
        return;
    // The window racing the keys is read by them instead.
    try {
        QueryNumber(*m_pDatabase, AfxFormatC("SELECT xfer_stop(%lld) AS V", m_nStopToken).c_str());
    } catch (CDBException&) {
        // the window's statement goes on to its end
    }
    m_nStopToken = 0;
}

void CFinderKeyReader::End() {
    {
        std::unique_lock lock(m_mutex);
        m_bEnd = true;
        m_changed.notify_all();
        // The read in flight is stopped (PostgreSQL's sort cancelled on a thread of its own:
        // neither a server that answers slowly nor one that has stopped answering holds the end
        // up), and neither it nor a log-in is waited for.
        CancelRead();
        m_pSource = nullptr;
        if ((m_nReading != 0 || m_bOpening) && m_thread.joinable()) {
            m_bLeft = true;
            m_thread.detach();   // it holds the reader until it ends
            return;
        }
    }
    if (m_thread.joinable())
        m_thread.join();
    m_pDatabase.reset();
    std::unique_lock lock(m_mutex);
    m_bConnected = false;
    m_bOpenFailed = false;
    m_nDone = m_nWanted;
    ForgetKeys();
    m_bEnd = false;
}

BOOL CFinderKeyReader::Connect(std::unique_lock<std::mutex>& lock) {
    // Opened at once, for a read to start as soon as it is wanted. A connection that could not be
    // opened is tried again for an order asked for after the retry's wait: meanwhile the dialog
    // goes without keys.
    std::shared_ptr<CDatabase> db;
    const bool retry = !m_bOpenFailed || std::chrono::steady_clock::now() - m_openFailedAt >=
                                             std::chrono::duration<double>(CFinderConnections::kRetrySeconds);
    if (retry) {
        const CDatabaseSource source = m_source;
        m_bOpening = true;
        lock.unlock();
        BOOL pieces = FALSE;
        try {
            db = OpenKeyDatabase(source, pieces);
        } catch (CException&) {
            db.reset();
        }
        lock.lock();
        m_bOpening = false;
        m_bOnServer = db && db->GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL;
        m_bKeysInPieces = pieces;
        if (m_bEnd)
            return FALSE;   // closed here: the dialog has ended
        m_bOpenFailed = db == nullptr;
        if (!db)
            m_openFailedAt = std::chrono::steady_clock::now();
    }
    m_pDatabase = std::move(db);
    m_bConnected = m_pDatabase != nullptr;
    if (!m_pDatabase) {
        m_nDone = m_nWanted;   // nothing can be read for this order
        ForgetOrder();
    }
    m_changed.notify_all();
    return TRUE;
}

void CFinderKeyReader::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_bEnd || HasWork(); });
        if (m_bEnd)
            break;
        if (!m_pDatabase) {
            if (!Connect(lock))
                break;
            continue;
        }
        CRead read;
        if (!NextRead(lock, read))
            continue;
        const unsigned generation = m_nWanted;
        const CString filter = m_strFilter;
        read.rows = m_nRows;
        const long long token = NewFinderToken();
        m_nReading = generation;
        m_nToken = token;
        m_changed.notify_all();
        lock.unlock();
        if (read.hook)
            read.hook();
        Keys keys;
        BOOL done = FALSE;
        BOOL failed = FALSE;
        try {
            done = Read(*m_pDatabase, generation, token, filter, read, keys);
            if (done && read.fromEnd)
                keys = Reversed(keys);
        } catch (CException&) {
            failed = TRUE;
        } catch (std::exception&) {
            failed = TRUE;
        }
        lock.lock();
        // A connection that failed: a new one for the next order; a read cancelled for a newer
        // order, a step or the end keeps it. A read put off is read again at its new moment.
        const BOOL putOff = m_nPutOff == generation;
        m_nPutOff = 0;
        if (failed && m_nWanted == generation && !m_bEnd && !putOff)
            m_pDatabase.reset();
        m_bConnected = m_pDatabase != nullptr;
        m_nReading = 0;
        m_nToken = 0;
        if (!(putOff && !done && generation == m_nWanted && !m_bEnd))
            ReadEnded(generation, read, done, std::move(keys));
        m_changed.notify_all();
    }
}

BOOL CFinderOrderKeys::Start(CDatabase& source, const CString& filter, const CString& sort, const CString& reversedSort,
                             int rows, std::function<void()> readHook) {
    {
        std::unique_lock lock(m_mutex);
        m_readHook = std::move(readHook);
    }
    return CFinderKeyReader::Start(source, filter, sort, reversedSort, rows);
}

std::chrono::steady_clock::time_point CFinderOrderKeys::QuietUntil() {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kQuietSeconds));
}

void CFinderOrderKeys::ForgetOrder() {
    m_startAt = QuietUntil();
    m_bHurry = false;
    m_bHeld = false;
}

bool CFinderOrderKeys::HasWork() const { return m_nDone != m_nWanted; }

BOOL CFinderOrderKeys::NextRead(std::unique_lock<std::mutex>& lock, CRead& read) {
    // The keys wait for their moment, unless needed now.
    if (!m_bHurry && m_bHeld) {
        m_changed.wait(lock);
        return FALSE;
    }
    if (!m_bHurry && std::chrono::steady_clock::now() < m_startAt) {
        m_changed.wait_until(lock, m_startAt);
        return FALSE;
    }
    read.sort = m_strSort;
    read.hook = m_readHook;
    return TRUE;
}

void CFinderOrderKeys::ReadEnded(unsigned generation, const CRead& read, BOOL done, Keys&& keys) {
    if (m_nDone == m_nWanted || generation != m_nWanted)
        return;
    m_nDone = generation;
    if (done && static_cast<int>(keys.ends.size()) == read.rows)
        Keep(generation, std::move(keys), 0);
}

bool CFinderOrderKeys::IsReadingNow() const {
    return m_bHurry && !IsRead() && m_nDone != m_nWanted && m_bConnected && (m_nReading == 0 || m_nReading == m_nWanted);
}

BOOL CFinderOrderKeys::ReadNow(const CString& filter, const CString& sort, int rows) {
    std::unique_lock lock(m_mutex);
    if (!IsCurrent(filter, sort, rows) || IsRead() || m_nDone == m_nWanted || !m_bConnected ||
        (m_nReading != 0 && m_nReading != m_nWanted))
        return FALSE;
    m_bHurry = true;
    m_changed.notify_all();
    return TRUE;
}

void CFinderOrderKeys::Postpone(BOOL keepRead) {
    std::unique_lock lock(m_mutex);
    if (m_bHurry || m_nDone == m_nWanted)
        return;   // waited for, or nothing to read
    m_bHeld = true;
    if (!keepRead && m_nReading == m_nWanted && m_nPutOff != m_nReading) {
        m_nPutOff = m_nReading;
        CancelRead();
    }
}

void CFinderOrderKeys::Resume() {
    std::unique_lock lock(m_mutex);
    if (!m_bHeld)
        return;
    m_bHeld = false;
    m_startAt = QuietUntil();
    m_changed.notify_all();
}

BOOL CFinderOrderKeys::WaitUntilAllRead() {
    std::unique_lock lock(m_mutex);
    if (!HasThread())
        return FALSE;
    m_bHurry = true;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_nDone == m_nWanted || m_bEnd; });
    return IsRead();
}

BOOL CFinderOrderKeys::WaitUntilReading(std::chrono::steady_clock::duration timeout) {
    std::unique_lock lock(m_mutex);
    const auto reading = [&] { return m_nWanted != 0 && m_nReading == m_nWanted; };
    m_changed.wait_for(lock, timeout, [&] { return reading() || m_nDone == m_nWanted || m_bEnd; });
    return reading();
}

bool CFinderPartKeys::HasWork() const { return m_bPartWanted || (!m_bConnected && m_nDone != m_nWanted); }

void CFinderPartKeys::ReadPart(const CString& filter, const CString& sort, int rows, int first, int count) {
    std::unique_lock lock(m_mutex);
    if (!HasThread() || !IsCurrent(filter, sort, rows) || IsRead() || m_bPartWanted || m_nReading != 0 ||
        m_strReversedSort.IsEmpty())
        return;
    m_bPartWanted = true;
    m_nPartFirst = first;
    m_nPartCount = count;
    m_changed.notify_all();
}

BOOL CFinderPartKeys::NextRead(std::unique_lock<std::mutex>&, CRead& read) {
    if (!m_bPartWanted)
        return FALSE;   // the connection opened for the order: no part asked yet
    // From the end in the reverse order when its window lies past the middle (rows [at, rows),
    // read last first), from the start otherwise (rows [0, limit)).
    const int rows = m_nRows;
    read.fromEnd = m_nPartFirst > rows / 2;
    read.limit = read.fromEnd ? rows - std::max(0, m_nPartFirst - kPartMargin)
                              : std::min(rows, m_nPartFirst + m_nPartCount + kPartMargin);
    read.at = read.fromEnd ? rows - read.limit : 0;
    read.sort = read.fromEnd ? m_strReversedSort : m_strSort;
    m_bPartWanted = false;
    return TRUE;
}

void CFinderPartKeys::ReadEnded(unsigned generation, const CRead& read, BOOL done, Keys&& keys) {
    m_nDone = generation;
    // Of the rows asked for, each well's UWI once.
    if (done && static_cast<int>(keys.ends.size()) == read.limit && generation == m_nWanted)
        Keep(generation, std::move(keys), read.at);
}

bool CFinderPartKeys::IsReadingNow() const { return m_bPartWanted || m_nReading != 0; }

BOOL CFinderPartKeys::WaitUntilPartRead(std::chrono::steady_clock::duration timeout) {
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, timeout, [&] { return IsRead() || !IsReadingNow() || m_bEnd; });
    return IsRead();
}

CFinderKeys::CFinderKeys() : m_pOrder(std::make_shared<CFinderOrderKeys>()), m_pPart(std::make_shared<CFinderPartKeys>()) {}

CFinderKeys::~CFinderKeys() { End(); }

void CFinderKeys::Start(CDatabase& source, const CString& filter, const CString& sort, const CString& reversedSort, int rows,
                        std::function<void()> readHook) {
    m_pOrder->Start(source, filter, sort, reversedSort, rows, std::move(readHook));
    m_pPart->Start(source, filter, sort, reversedSort, rows);
}

void CFinderKeys::Drop() {
    m_pOrder->Drop();
    m_pPart->Drop();
}

void CFinderKeys::End() {
    m_pOrder->End();
    if (m_pOrder->IsLeft())
        m_pOrder = std::make_shared<CFinderOrderKeys>();
    m_pPart->End();
    if (m_pPart->IsLeft())
        m_pPart = std::make_shared<CFinderPartKeys>();
}

BOOL CFinderKeys::Window(const CString& filter, const CString& sort, int rows, int first, int count,
                         std::vector<CString>& keys) {
    if (m_pOrder->Window(filter, sort, rows, first, count, keys) && !keys.empty()) {
        m_pPart->Drop();   // of no more use
        return TRUE;
    }
    return m_pPart->Window(filter, sort, rows, first, count, keys) && !keys.empty();
}

std::unique_ptr<CFinderOrderKeys::CHold> CFinderKeys::BeforeQuery(const CString& filter, const CString& sort, int rows,
                                                                  int first, int count, BOOL far, long long token,
                                                                  BOOL& raced) {
    // A window far from the ends costs its query about what the keys of its part cost, read
    // beside it at once for the steps that follow; on SQLite, where it costs more than the whole
    // order's keys from about a quarter of the list in, those are read at once too, and the
    // window is read by whichever way ends first; so is any window while such a read goes on.
    if (far)
        m_pPart->ReadPart(filter, sort, rows, first, count);
    raced = FALSE;
    if (token != 0) {
        if (far)
            m_pOrder->ReadNow(filter, sort, rows);
        const BOOL whole = m_pOrder->StopWhenRead(filter, sort, rows, first, count, token);
        raced = m_pPart->StopWhenRead(filter, sort, rows, first, count, token) || whole;
    }
    // Near an end the query reads only the first rows, and a read of the keys not raced, which
    // would compete with it, is held.
    return std::make_unique<CFinderOrderKeys::CHold>(*m_pOrder, far);
}

void CFinderKeys::RaceEnded() {
    m_pOrder->ForgetStatement();
    m_pPart->ForgetStatement();
}

namespace {

// The text a query gives for a filter's wells in an order (`from`, whose column UWI holds them in
// that order): the counts of the wells and of their UWIs ("wells,UWIs") and the separator, then
// each UWI ended by the separator. The keys are each well's UWI only when the counts agree and
// the UWIs are as many as they say (a NULL UWI gives no key, a UWI holding the separator more
// than one).
CString CountedKeysText(const CString& from) {
    const CString separator = AfxFormatC("chr(%d)", kSeparator).c_str();
    return "SELECT COUNT(*) || ',' || COUNT(UWI) || " + separator + " || COALESCE(string_agg(UWI, " + separator + ") || " +
           separator + ", '') AS UWI FROM " + from;
}

// Keys packed as their texts arrive, one after another: the separators taken out, where each key
// ends noted; and the counts that came with them, added up.
class CKeyPacker {
public:
    explicit CKeyPacker(int rows) : m_nRows(static_cast<size_t>(std::max(rows, 0))) { m_ends.reserve(m_nRows); }

    // Keys each ended by the separator (one may go on from the text before); FALSE when they would
    // pass the longest text.
    bool Add(std::string_view keys) {
        const size_t from = static_cast<size_t>(m_text.GetLength());
        if (from + keys.size() >= INT_MAX)
            return false;
        std::copy(keys.begin(), keys.end(), m_text.GetBufferSetLength(static_cast<int>(from + keys.size())) + from);
        Pack(from);
        return true;
    }

    // A counted text (see CountedKeysText): its counts added to those before, its keys packed.
    bool AddCounted(std::string_view text) {
        size_t counted = 0;
        return ReadCounts(text, counted) && Add(text.substr(counted + 1));
    }
    // The same, the text packed where it is when it is the first (one text of every key: never
    // held twice).
    bool TakeCounted(CString&& text) {
        size_t counted = 0;
        if (!m_text.IsEmpty() || !m_ends.empty())
            return AddCounted(text.str());
        if (!ReadCounts(text.str(), counted))
            return false;
        m_text = std::move(text);
        Pack(counted + 1);
        return true;
    }

    // Whether the keys are each well's UWI (see CountedKeysText).
    bool IsExact() const { return m_nWells == m_nUwis && m_ends.size() == m_nUwis; }

    CString TakeText() { return std::move(m_text); }
    std::vector<uint32_t> TakeEnds() { return std::move(m_ends); }

private:
    // The counts "wells,UWIs" that begin a text, up to the separator after them (`counted`),
    // added to those before.
    bool ReadCounts(std::string_view text, size_t& counted) {
        counted = text.find(kSeparator);
        unsigned long long wells = 0, uwis = 0;
        if (counted == std::string_view::npos ||
            std::sscanf(std::string(text.substr(0, counted)).c_str(), "%llu,%llu", &wells, &uwis) != 2)
            return false;
        m_nWells += wells;
        m_nUwis += uwis;
        return true;
    }
    // Packs the keys of the text from `from` on after those packed before.
    void Pack(size_t from) {
        const size_t length = static_cast<size_t>(m_text.GetLength());
        const bool first = m_ends.empty();
        char* p = m_text.GetBuffer();
        for (size_t i = from; i < length; ++i) {
            if (p[i] == kSeparator)
                m_ends.push_back(static_cast<uint32_t>(m_nPacked));
            else
                p[m_nPacked++] = p[i];
        }
        // Room for every key at the first ones' length, kept as the text is cut to the packed keys.
        if (first && !m_ends.empty() && length < m_nPacked * m_nRows / m_ends.size())
            m_text.GetBuffer(static_cast<int>(std::min<size_t>(m_nPacked * m_nRows / m_ends.size() * 21 / 20 + 1024, INT_MAX)));
        m_text.ReleaseBuffer(static_cast<int>(m_nPacked));
    }

    size_t m_nRows;
    CString m_text;
    size_t m_nPacked = 0;   // the length of the keys packed in m_text
    std::vector<uint32_t> m_ends;
    unsigned long long m_nWells = 0;
    unsigned long long m_nUwis = 0;
};

// A transaction rolled back unless it was committed.
class CTransaction {
public:
    explicit CTransaction(CDatabase& db) : m_db(db) { m_bOpen = db.BeginTrans(); }
    ~CTransaction() { Rollback(); }
    CTransaction(const CTransaction&) = delete;
    CTransaction& operator=(const CTransaction&) = delete;
    void Commit() {
        m_bOpen = false;
        m_db.CommitTrans();
    }
    void Rollback() {
        if (!m_bOpen)
            return;
        m_bOpen = false;
        try {
            m_db.Rollback();
        } catch (CException&) {
            // a connection lost: the server has ended the transaction
        }
    }

private:
    CDatabase& m_db;
    bool m_bOpen;
};

}  // namespace

BOOL CFinderKeyReader::IsWanted(unsigned generation) {
    std::unique_lock lock(m_mutex);
    return m_nWanted == generation && !m_bEnd && m_nPutOff != generation;
}

BOOL CFinderKeyReader::Read(CDatabase& db, unsigned generation, long long token, const CString& filter, const CRead& read,
                            Keys& keys) {
    // The database's own sort (on PostgreSQL run whole, so that its workers share it; an index
    // where the order has one), its keys read as texts instead of a row per well, packed as they
    // come (CKeyPacker), each text with its counts or the counts last: never the whole list
    // twice in memory.
    //   - PostgreSQL: the sorted UWIs kept by the server in a temporary table of a transaction of
    //     their own (filled by one statement, which its workers share), then read through the
    //     driver's cursor in texts of kPiecePages pages of that table each (at most 64 KiB with
    //     8 KiB pages), in the table's order, which is the sort's: a table filled by one
    //     statement keeps its rows in the order they came, and a range of row places is read in
    //     that order. A server that cannot (before 14, which reads a range of row places without
    //     reading the table; no temporary table allowed, a standby) gives them as one text.
    //   - SQLite: texts of about 64 KiB gathered as the sorted rows come (the extension's
    //     xfer_keys), the counts last (xfer_keys_end). Each row asks whether the read is still
    //     wanted (xfer_going), as it is scanned and as it leaves the sort, so that CancelRead
    //     stops it. The rows are sorted by SQLite's sorter (an ORDER BY without a LIMIT, several
    //     times faster than a sort a LIMIT bounds, which SQLite keeps in a temporary b-tree) into
    //     a table of the statement's own (MATERIALIZED, held in SQLite's temporary store), whose
    //     rows the outer query meets in their order; a part's `limit` bounds that scan.
    // A part (a `limit`) is otherwise a sort bounded by it.
    const CString& sort = read.sort;
    const int limit = read.limit;
    CKeyPacker packer(limit < 0 ? read.rows : limit);
    const CString where = filter.IsEmpty() ? CString() : " WHERE " + filter;
    const CString limited = AfxFormatC(" LIMIT %d", limit).c_str();   // -1: none, on SQLite
    const CString bounded = limit < 0 ? CString() : limited;
    if (db.GetDialect().GetDbms() != CSqlDialect::dbmsPostgreSQL) {
        const CString going = AfxFormatC("xfer_going(%lld)", token).c_str();
        // (The LIMIT, -1 for none, keeps the scan of the sorted rows a query of its own, which the
        // outer WHERE meets in their order.)
        const CString sql = "SELECT " + CString(AfxFormatC("xfer_keys_taken(%lld)", token).c_str()) +
                            " AS UWI FROM (WITH k AS MATERIALIZED (SELECT UWI FROM ZQ_WELL WHERE " + going +
                            (filter.IsEmpty() ? CString() : " AND (" + filter + ")") + " ORDER BY " + sort +
                            ") SELECT UWI FROM k" + limited + ") r WHERE " + going +
                            AfxFormatC(" AND xfer_keys(%lld, UWI)", token).c_str();
        CWellUwiSet set(&db, INT_MAX / 2);
        set.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        for (; set.IsOpen() && !set.IsEOF(); set.MoveNext())
            if (!IsWanted(generation) || !packer.Add(set.m_UWI.str()))
                return FALSE;
        set.Close();
        CWellUwiSet end(&db, INT_MAX / 2);
        end.Open(CRecordset::snapshot, AfxFormatC("SELECT xfer_keys_end(%lld) AS UWI", token).c_str(), CRecordset::readOnly);
        if (end.IsEOF() || !packer.AddCounted(end.m_UWI.str()))
            return FALSE;
        end.Close();
    } else if (m_bKeysInPieces) {
        CTransaction transaction(db);
        try {
            db.ExecuteSQL("CREATE TEMP TABLE xfer_order_keys ON COMMIT DROP AS SELECT UWI FROM ZQ_WELL" + where +
                          " ORDER BY " + sort + bounded);
        } catch (CDBException&) {
            if (!IsWanted(generation))
                throw;   // cancelled
            transaction.Rollback();
            m_bKeysInPieces = FALSE;   // refused: this connection reads them whole
            return Read(db, generation, token, filter, read, keys);
        }
        const CString page = "('(' || p || ',0)')::tid";
        const CString next = AfxFormatC("('(' || p + %d || ',0)')::tid", kPiecePages).c_str();
        const CString sql =
            "SELECT (" + CountedKeysText("pg_temp.xfer_order_keys WHERE ctid >= " + page + " AND ctid < " + next) +
            ") AS UWI FROM (SELECT p FROM generate_series(0, (pg_relation_size('pg_temp.xfer_order_keys') / "
            "current_setting('block_size')::int)::int, " + AfxFormatC("%d", kPiecePages).c_str() + ") p ORDER BY p) q";
        CWellUwiSet set(&db, INT_MAX / 2);
        set.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        for (; set.IsOpen() && !set.IsEOF(); set.MoveNext())
            if (!IsWanted(generation) || set.IsFieldNull(&set.m_UWI) || !packer.AddCounted(set.m_UWI.str()))
                return FALSE;
        set.Close();
        transaction.Commit();
    } else {
        CWellUwiSet set(&db, INT_MAX / 2);
        set.m_strFilter = "1 = 0";
        set.Open(CRecordset::snapshot, CountedKeysText("(SELECT UWI FROM ZQ_WELL" + where + " ORDER BY " + sort + bounded + ") k"),
                 CRecordset::readOnly);
        set.RequeryFilter("UWI IS NOT NULL");
        if (set.IsEOF() || set.IsFieldNull(&set.m_UWI) || !IsWanted(generation) || !packer.TakeCounted(std::move(set.m_UWI)))
            return FALSE;
        set.Close();
    }
    if (!packer.IsExact())
        return FALSE;
    keys.text = packer.TakeText();
    keys.ends = packer.TakeEnds();
    return TRUE;
}
