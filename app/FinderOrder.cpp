// The finder's ordered keys: the thread that reads them and the windows taken from them.
#include "app/FinderOrder.h"

#include "app/FinderConnections.h"

#include "platform/core/CLocale.h"
#include "platform/odbc/SqlDialect.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <system_error>
#include <utility>

namespace {

// The UWIs of the wells of a filter in an order, as one text: the separator between two.
constexpr char kSeparator = '\x01';

// The PostgreSQL server process of a connection, for a cancel sent from another.
class CBackendSet : public CRecordset {
public:
    explicit CBackendSet(CDatabase* db) : CRecordset(db) {}
    CString GetDefaultSQL() override { return "ZQ_WELL"; }
    void DoFieldExchange(CFieldExchange* pFX) override { RFX_Long(pFX, "pg_backend_pid()", m_pid); }
    LONG m_pid = 0;
};

// A connection of the keys' own, and on PostgreSQL its server process (0: unknown); NULL when
// none can be had.
std::unique_ptr<CDatabase> OpenKeyDatabase(const CDatabaseSource& source, long& backend) {
    backend = 0;
    std::unique_ptr<CDatabase> db = OpenFinderConnection(source);
    if (!db)
        return nullptr;
    if (db->GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL) {
        try {
            CBackendSet set(db.get());
            set.Open(CRecordset::snapshot, "SELECT pg_backend_pid()", CRecordset::readOnly);
            backend = set.IsEOF() ? 0 : set.m_pid;
            set.Close();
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
    m_source = source.GetSource();
    m_strFilter = filter;
    m_strSort = sort;
    m_nRows = rows;
    m_nWanted = m_nWanted + 1;
    m_nRead = 0;
    m_keys = Keys();
    m_startAt = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                       std::chrono::duration<double>(kQuietSeconds));
    m_bHurry = false;
    m_changed.notify_all();
    return TRUE;
}

void CFinderOrderKeys::Drop() {
    std::unique_lock lock(m_mutex);
    if (m_nWanted == 0 && m_nRead == 0)
        return;
    m_nRows = -1;   // matches no list
    m_nWanted = m_nWanted + 1;
    m_nDone = m_nWanted;   // nothing to read for it
    m_nRead = 0;
    m_keys = Keys();
    m_changed.notify_all();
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
        keys.emplace_back(m_keys.text.data() + from, static_cast<int>(m_keys.ends[i] - from));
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
        // PostgreSQL: the server's sort is cancelled (its error ends the read), from a connection
        // of its own on a thread of its own: neither a server that answers slowly nor one that
        // has stopped answering holds the end up.
        if (m_nReading != 0 && m_nBackend > 0)
            CancelBackend(m_source, m_nBackend);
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
        m_nReading = generation;
        m_changed.notify_all();
        lock.unlock();
        Keys keys;
        BOOL read = FALSE;
        BOOL failed = FALSE;
        try {
            read = Read(*m_pDatabase, generation, filter, sort, keys);
        } catch (CException&) {
            failed = TRUE;
        } catch (std::exception&) {
            failed = TRUE;
        }
        if (failed)
            m_pDatabase.reset();   // a connection that failed: a new one for the next order
        lock.lock();
        m_bConnected = m_pDatabase != nullptr;
        m_nReading = 0;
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

BOOL CFinderOrderKeys::Read(CDatabase& db, unsigned generation, const CString& filter, const CString& sort, Keys& keys) {
    // One text of the keys of the filter's wells in the order: the database's own sort (on
    // PostgreSQL sent whole, so that its workers share it; an index where the order has one) and
    // one value to fetch instead of a row per well. It begins with the count of the wells and of
    // their UWIs ("wells,UWIs" and the separator): the keys are each well's UWI only when the
    // three agree (a NULL UWI gives no key, a UWI holding the separator more than one).
    const BOOL postgres = db.GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL;
    const CString separator = postgres ? "chr(1)" : "char(1)";
    const CString sql = "SELECT COUNT(*) || ',' || COUNT(UWI) || " + separator + " || COALESCE(" +
                        (postgres ? "string_agg" : "group_concat") + "(UWI, " + separator + "), '')" +
                        " AS UWI FROM (SELECT UWI FROM ZQ_WELL" +
                        (filter.IsEmpty() ? CString() : " WHERE " + filter) +
                        " ORDER BY " + sort + ") k";
    CWellUwiSet set(&db, INT_MAX / 2);
    set.m_strFilter = postgres ? "1 = 0" : "";
    set.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
    if (postgres)
        set.RequeryFilter("UWI IS NOT NULL");
    if (set.IsEOF() || set.IsFieldNull(&set.m_UWI) || m_nWanted != generation)
        return FALSE;
    const std::string& text = set.m_UWI.str();
    const size_t counted = text.find(kSeparator);
    unsigned long long wells = 0, uwis = 0;
    if (counted == std::string::npos || text.size() >= UINT32_MAX ||
        std::sscanf(text.substr(0, counted).c_str(), "%llu,%llu", &wells, &uwis) != 2 || wells != uwis)
        return FALSE;
    keys.text.reserve(text.size() - counted - 1);
    for (size_t i = counted + 1; i < text.size(); ++i) {
        if (text[i] == kSeparator)
            keys.ends.push_back(static_cast<uint32_t>(keys.text.size()));
        else
            keys.text.push_back(text[i]);
    }
    if (wells > 0)
        keys.ends.push_back(static_cast<uint32_t>(keys.text.size()));   // the last key ends the text
    set.Close();
    return keys.ends.size() == uwis;
}
