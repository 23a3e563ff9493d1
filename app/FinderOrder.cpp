// The finder's ordered keys: the thread that reads them and the windows taken from them.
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

// A number a query gives as its column V: the PostgreSQL server process of a connection, for a
// cancel sent from another; the stop of a SQLite read (a SELECT is run as its row is read).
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

// A connection of the keys' own, and on PostgreSQL its server process (0: unknown); NULL when
// none can be had.
std::unique_ptr<CDatabase> OpenKeyDatabase(const CDatabaseSource& source, long& backend) {
    backend = 0;
    std::unique_ptr<CDatabase> db = OpenFinderConnection(source);
    if (!db)
        return nullptr;
    if (db->GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL) {
        try {
            backend = QueryNumber(*db, "SELECT pg_backend_pid() AS V");
        } catch (CDBException&) {
            backend = 0;   // no cancel: the end waits for the sort
        }
    }
    return db;
}

// Cancels the statement of the PostgreSQL server process `backend` from a connection opened like
// `source`, on a thread of its own that nobody waits for.
void CancelBackend(const CDatabaseSource& source, long backend) {
    try {
        std::thread([source, backend] {
            CFinderThreadCount running;
            try {
                if (std::unique_ptr<CDatabase> db = OpenFinderConnection(source))
                    db->ExecuteSQL(AfxFormatC("SELECT pg_cancel_backend(%ld)", backend).c_str());
            } catch (CException&) {
                // the sort ends on its own
            }
        }).detach();
    } catch (std::system_error&) {
        // no thread: the sort ends on its own
    }
}

}  // namespace

CFinderOrderKeys::~CFinderOrderKeys() { End(); }

BOOL CFinderOrderKeys::Start(CDatabase& source, const CString& filter, const CString& sort, int rows) {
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
    m_nRows = rows;
    m_nWanted = m_nWanted + 1;
    m_nRead = 0;
    m_keys = Keys();
    m_startAt = QuietUntil();
    m_bHurry = false;
    m_changed.notify_all();
    return TRUE;
}

std::chrono::steady_clock::time_point CFinderOrderKeys::QuietUntil() {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kQuietSeconds));
}

void CFinderOrderKeys::Postpone() {
    std::unique_lock lock(m_mutex);
    if (m_bHurry || m_nDone == m_nWanted)
        return;   // waited for, or nothing to read
    m_startAt = QuietUntil();
    if (m_nReading == m_nWanted && m_nPostponed != m_nReading) {
        m_nPostponed = m_nReading;
        CancelRead();
    }
}

void CFinderOrderKeys::Drop() {
    std::unique_lock lock(m_mutex);
    if (m_nWanted == 0 && m_nRead == 0)
        return;
    CancelRead();
    m_nRows = -1;   // matches no list
    m_nWanted = m_nWanted + 1;
    m_nDone = m_nWanted;   // nothing to read for it
    m_nRead = 0;
    m_keys = Keys();
    m_changed.notify_all();
}

void CFinderOrderKeys::CancelRead() {
    // On the dialog's thread: PostgreSQL's server process of the read is cancelled from a
    // connection of its own (CancelBackend), so that a silent dialog connection holds nothing up;
    // SQLite's statement is stopped at its next row by its token (xfer_going), from the dialog's
    // connection. Either way its error ends the read.
    if (m_nReading == 0)
        return;
    if (m_nBackend > 0) {
        CancelBackend(m_source, m_nBackend);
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

BOOL CFinderOrderKeys::IsCurrent(const CString& filter, const CString& sort, int rows) const {
    return rows == m_nRows && filter == m_strFilter && sort == m_strSort;
}

BOOL CFinderOrderKeys::Window(const CString& filter, const CString& sort, int rows, int first, int count,
                              std::vector<CString>& keys, BOOL wait) {
    std::unique_lock lock(m_mutex);
    if (!IsCurrent(filter, sort, rows))
        return FALSE;
    if (wait && m_nRead != m_nWanted && m_nDone != m_nWanted && m_bConnected &&
        (m_nReading == 0 || m_nReading == m_nWanted)) {
        m_bHurry = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_bEnd || m_nDone == m_nWanted || (m_nReading != 0 && m_nReading != m_nWanted); });
    }
    if (m_nRead != m_nWanted || first < 0 || first >= static_cast<int>(m_keys.ends.size()))
        return FALSE;
    const size_t end = std::min(m_keys.ends.size(), static_cast<size_t>(first) + static_cast<size_t>(std::max(count, 0)));
    keys.clear();
    for (size_t i = static_cast<size_t>(first); i < end; ++i) {
        const uint32_t from = i == 0 ? 0 : m_keys.ends[i - 1];
        keys.emplace_back(m_keys.text.GetString() + from, static_cast<int>(m_keys.ends[i] - from));
    }
    return TRUE;
}

BOOL CFinderOrderKeys::WaitUntilRead() {
    std::unique_lock lock(m_mutex);
    if (!m_thread.joinable())
        return FALSE;
    m_bHurry = true;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_nDone == m_nWanted || m_bEnd; });
    return m_nRead != 0 && m_nRead == m_nWanted;
}

void CFinderOrderKeys::End() {
    bool busy = false;
    {
        std::unique_lock lock(m_mutex);
        m_bEnd = true;
        m_changed.notify_all();
        // The read in flight is stopped (PostgreSQL's sort cancelled from a connection of its own
        // on a thread of its own: neither a server that answers slowly nor one that has stopped
        // answering holds the end up), and neither it nor a log-in is waited for.
        CancelRead();
        m_pSource = nullptr;
        busy = m_nReading != 0 || m_bOpening;
        if (busy && m_thread.joinable()) {
            m_bLeft = true;
            m_thread.detach();   // it holds the object until it ends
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
    m_nRead = 0;
    m_keys = Keys();
    m_bEnd = false;
}

void CFinderOrderKeys::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_bEnd || m_nDone != m_nWanted; });
        if (m_bEnd)
            break;
        if (!m_pDatabase) {
            // Opened at once, for the read to start as soon as it is wanted. A connection that
            // could not be opened is tried again for an order asked for after the retry's wait:
            // meanwhile the dialog goes without keys.
            std::unique_ptr<CDatabase> db;
            const bool retry = !m_bOpenFailed || std::chrono::steady_clock::now() - m_openFailedAt >=
                                                     std::chrono::duration<double>(CFinderConnections::kRetrySeconds);
            if (retry) {
                const CDatabaseSource source = m_source;
                m_bOpening = true;
                lock.unlock();
                long backend = 0;
                try {
                    db = OpenKeyDatabase(source, backend);
                } catch (CException&) {
                    db.reset();
                }
                lock.lock();
                m_bOpening = false;
                m_nBackend = backend;
                if (m_bEnd)
                    break;   // closed here: the dialog has ended
                m_bOpenFailed = db == nullptr;
                if (!db)
                    m_openFailedAt = std::chrono::steady_clock::now();
            }
            m_pDatabase = std::move(db);
            m_bConnected = m_pDatabase != nullptr;
            if (!m_pDatabase) {
                m_nDone = m_nWanted;
                m_changed.notify_all();
            }
            continue;
        }
        if (!m_bHurry && std::chrono::steady_clock::now() < m_startAt) {
            m_changed.wait_until(lock, m_startAt);
            continue;
        }
        const unsigned generation = m_nWanted;
        const CString filter = m_strFilter, sort = m_strSort;
        const int rows = m_nRows;
        static std::atomic<long long> s_nTokens{0};
        const long long token = ++s_nTokens;
        m_nReading = generation;
        m_nToken = token;
        m_changed.notify_all();
        lock.unlock();
        Keys keys;
        BOOL read = FALSE;
        BOOL failed = FALSE;
        try {
            read = Read(*m_pDatabase, generation, token, filter, sort, rows, keys);
        } catch (CException&) {
            failed = TRUE;
        } catch (std::exception&) {
            failed = TRUE;
        }
        lock.lock();
        // A connection that failed: a new one for the next order; a read cancelled for a newer
        // order, a step or the end keeps it. A read put off is read again at its new moment.
        const BOOL postponed = m_nPostponed == generation;
        m_nPostponed = 0;
        if (failed && m_nWanted == generation && !m_bEnd && !postponed)
            m_pDatabase.reset();
        m_bConnected = m_pDatabase != nullptr;
        m_nReading = 0;
        m_nToken = 0;
        if (postponed && !read && generation == m_nWanted && !m_bEnd) {
            m_changed.notify_all();
            continue;
        }
        if (m_nDone != m_nWanted && generation == m_nWanted) {
            m_nDone = generation;
            if (read && static_cast<int>(keys.ends.size()) == rows) {
                m_keys = std::move(keys);
                m_nRead = generation;
            }
        }
        m_changed.notify_all();
    }
}

namespace {

// Packs in place the keys of p[from, length), each ended by the separator, from p[packed] on,
// noting where each ends; the packed length.
size_t PackKeys(char* p, size_t from, size_t length, size_t packed, std::vector<uint32_t>& ends) {
    for (size_t i = from; i < length; ++i) {
        if (p[i] == kSeparator)
            ends.push_back(static_cast<uint32_t>(packed));
        else
            p[packed++] = p[i];
    }
    return packed;
}

// The counts "wells,UWIs" that begin a text, up to the separator after them (`counted`).
bool ReadCounts(std::string_view text, unsigned long long& wells, unsigned long long& uwis, size_t& counted) {
    counted = text.find(kSeparator);
    return counted != std::string_view::npos &&
           std::sscanf(std::string(text.substr(0, counted)).c_str(), "%llu,%llu", &wells, &uwis) == 2;
}

}  // namespace

BOOL CFinderOrderKeys::Read(CDatabase& db, unsigned generation, long long token, const CString& filter, const CString& sort,
                            int rows, Keys& keys) {
    // The database's own sort (on PostgreSQL sent whole, so that its workers share it; an index
    // where the order has one), its keys read as a few long texts instead of a row per well, each
    // key ended by the separator, and the counts of the wells and of their UWIs ("wells,UWIs" and
    // the separator): the keys are each well's UWI only when the three agree (a NULL UWI gives no
    // key, a UWI holding the separator more than one). PostgreSQL gives them as one text, the
    // counts first; SQLite, in texts of about 64 KiB gathered as the sorted rows come (the
    // extension's xfer_keys: never the whole list twice in memory), the counts last. On SQLite
    // each row asks whether the read is still wanted (xfer_going), as it is scanned and as it
    // leaves the sort, so that CancelRead stops it. The keys are packed as they come: the
    // separators taken out, where each key ends noted.
    const BOOL postgres = db.GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL;
    keys.ends.reserve(static_cast<size_t>(std::max(rows, 0)));
    unsigned long long wells = 0, uwis = 0;
    size_t counted = 0;
    if (postgres) {
        const CString sql = "SELECT COUNT(*) || ',' || COUNT(UWI) || chr(1) || COALESCE(string_agg(UWI, chr(1)) || chr(1), '')"
                            " AS UWI FROM (SELECT UWI FROM ZQ_WELL" +
                            (filter.IsEmpty() ? CString() : " WHERE " + filter) + " ORDER BY " + sort + ") k";
        CWellUwiSet set(&db, INT_MAX / 2);
        set.m_strFilter = "1 = 0";
        set.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        set.RequeryFilter("UWI IS NOT NULL");
        if (set.IsEOF() || set.IsFieldNull(&set.m_UWI) || m_nWanted != generation)
            return FALSE;
        CString text = std::move(set.m_UWI);
        set.Close();
        const size_t length = static_cast<size_t>(text.GetLength());
        if (length >= UINT32_MAX || !ReadCounts(text.str(), wells, uwis, counted))
            return FALSE;
        char* p = text.GetBuffer(static_cast<int>(length));
        text.ReleaseBuffer(static_cast<int>(PackKeys(p, counted + 1, length, 0, keys.ends)));
        keys.text = std::move(text);
    } else {
        const CString going = AfxFormatC("xfer_going(%lld)", token).c_str();
        const CString sql = "SELECT " + CString(AfxFormatC("xfer_keys_taken(%lld)", token).c_str()) +
                            " AS UWI FROM (SELECT UWI FROM ZQ_WELL WHERE " + going +
                            (filter.IsEmpty() ? CString() : " AND (" + filter + ")") + " ORDER BY " + sort +
                            " LIMIT -1) k WHERE " + going + AfxFormatC(" AND xfer_keys(%lld, UWI)", token).c_str();
        // (LIMIT -1 keeps the sort inside, so that the outer WHERE meets the rows in its order.)
        std::string text;
        size_t packed = 0;
        auto pack = [&](const CString& piece, size_t skip) {
            const size_t from = text.size();
            if (from + static_cast<size_t>(piece.GetLength()) >= UINT32_MAX)
                return false;
            text.append(piece.GetString() + skip, static_cast<size_t>(piece.GetLength()) - skip);
            packed = PackKeys(text.data(), from, text.size(), packed, keys.ends);
            text.resize(packed);
            if (from == 0 && !keys.ends.empty())   // room for every key at the first ones' length
                text.reserve(packed * static_cast<size_t>(std::max(rows, 0)) / keys.ends.size() * 21 / 20 + 1024);
            return true;
        };
        CWellUwiSet set(&db, INT_MAX / 2);
        set.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        for (; set.IsOpen() && !set.IsEOF(); set.MoveNext())
            if (m_nWanted != generation || !pack(set.m_UWI, 0))
                return FALSE;
        set.Close();
        CWellUwiSet end(&db, INT_MAX / 2);
        end.Open(CRecordset::snapshot, AfxFormatC("SELECT xfer_keys_end(%lld) AS UWI", token).c_str(), CRecordset::readOnly);
        if (end.IsEOF() || !ReadCounts(end.m_UWI.str(), wells, uwis, counted) || !pack(end.m_UWI, counted + 1))
            return FALSE;
        end.Close();
        keys.text = CString(std::move(text));
    }
    return wells == uwis && keys.ends.size() == uwis;
}
