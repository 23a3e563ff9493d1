// The finder's wells list as rows read on demand: the count of the filter's wells, windows of rows
// read as the list shows them, the order of a column click given to the database, and the place
// of the selected well in a new order.
//
// A column click sorted the rows in the list with a stable merge sort and CompareWells; the
// database now orders them the same way. Each click puts its column's terms before the order the
// list had, so ties keep their order, with three turns of CompareWells kept:
//   - texts compare ignoring case (A-Z only, as CString::CompareNoCase), byte by byte, a NULL as
//     an empty text: on SQLite COALESCE(column, '') in the NOCASE collation, which folds A-Z only
//     and compares the bytes (as LOWER does without ICU, at a fraction of the cost); on
//     PostgreSQL LOWER(COALESCE(column, '')) in the "C" collation, whose lower() folds A-Z only
//     and whose order is that of the bytes;
//   - total depths compare as numbers, a NULL as 0; two equal depths compare as -1, so that a
//     descending sort puts equal depths in the reverse of their order: the whole earlier order
//     is reversed after that term;
//   - spud dates compare by year, month and day; a NULL or out-of-range date (the empty text)
//     comes before every date ascending and after every date descending (the date's key is NULL
//     for it, and NULL orders as the smallest value: SQLite's own way, spelt out on PostgreSQL),
//     and two empty dates compare as 1, which reverses the earlier order among the wells without
//     a date (the terms that follow a date click apply to wells without a date reversed and to
//     those with one as they were).
// The order ends with UWI, so that every window of rows reads the same order.
//
// A click with a well selected shows that well selected at its new place, in view: the wells
// before it in the new order are counted (one scan, no sort), and the window around it is read as
// the nearest wells before it (the first rows of the reverse order among the wells before it) and
// the well with the nearest after it (the first rows of the order among the others): the first
// rows of one scan each, where the rows up to a place far down would need the order's whole sort.
// With connections enough beside the dialog's, these scans run at once on connections of their
// own (see ReadAroundWell).
//
// PostgreSQL runs a query through a cursor (as the driver sends every SELECT) without a parallel
// plan. The queries that compute keys for every well (the windows of a column click's order, the
// count of the wells before the selected one) are sent whole instead (CRecordset::RequeryFilter),
// so that the server may share the work among its workers (not the count beside the window's
// scans: see CountWells); a plain count or an order of plain columns stays with the cursor, which
// reads it faster than workers can be started.
//
// A count and a window are independent queries of about the same cost. The count (of a load, or
// of the wells before the selected one after a click) runs on a second connection to the same
// database (CDatabase::OpenSameSource: same login, dialect, session settings and SQLite
// functions), on a thread of its own, while the dialog's connection reads the window: a step
// costs the longer of the two. The connection is opened on a thread of its own once the first
// load (the dialog's opening) has counted on the dialog's connection, and is kept until the
// dialog ends (CFinderConnections); a step never waits for it to open, and a spare counts until
// it is ready (CountDatabase). Until one of them is, where none can be had (a SQLite database in
// memory, a failed log-in) or while the dialog's connection is in a transaction (whose rows only
// it sees), the count runs on the dialog's connection as it always did: before the window of a
// load, after the window of a click and only when the selected well is not in it. Work that
// fails beside (its session ended, the server restarted, its path cut: see CDatabase), or that a
// peer holds past the bound of work beside (CFinderConnections::kBesideSeconds), runs again on
// the dialog's connection, so that the user sees only the errors of the dialog's own.
#include "app/OpenLogListDlg.h"

#include "db/ExtRecordset.h"
#include "db/SharedHelpers.h"
#include "recordsets/WellSets.h"

#include "platform/core/CLocale.h"
#include "platform/odbc/SqlDialect.h"
#include "platform/odbc/SqlText.h"
#include "platform/ui/UiDriver.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <climits>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace {

constexpr int kWindowRows = 100;   // rows read at a time

// A count of the wells of ZQ_WELL that its filter selects.
class CWellCountSet : public CRecordset {
public:
    explicit CWellCountSet(CDatabase* db) : CRecordset(db) {}
    CString GetDefaultSQL() override { return "ZQ_WELL"; }
    void DoFieldExchange(CFieldExchange* pFX) override { RFX_Long(pFX, "COUNT(*)", m_count); }
    LONG m_count = 0;
};

// The column of each text column of the list (columns 2 and 3, spud date and total depth, have
// keys of their own).
const char* TextColumn(int column) {
    switch (column) {
    case 0: return "WELL_NAME";
    case 1: return "UWI";
    case 4: return "ASSIGNED_FIELD";
    case 5: return "FIELD_POOL_WILDCAT";
    case 6: return "HOLE_DIRECTION";
    case 7: return "PROVINCE_STATE";
    case 8: return "WELL_NO";
    default: return nullptr;
    }
}

}  // namespace

BOOL COpenLogListDlg::IsPostgreSQL() const {
    return m_pDatabase && m_pDatabase->GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL;
}

namespace {

// A spud date the list shows: one of the years 1000 to 9999 (any other is the empty text). On
// SQLite, where the date is a text, its first four characters between '1000' and '9999': the
// text from '1000' up to (not with) '999:', the first text after every one that begins '9999'
// (two comparisons cost less than cutting the text).
CString SpudDateShown(BOOL postgres) {
    return postgres ? "SPUD_DATE >= '1000-01-01' AND SPUD_DATE < '10000-01-01'"
                    : "CAST(SPUD_DATE AS TEXT) >= '1000' AND CAST(SPUD_DATE AS TEXT) < '999:'";
}

// The spud date as the list compares it: the day, NULL for an empty text.
CString SpudDateKey(BOOL postgres) {
    return "CASE WHEN " + SpudDateShown(postgres) + " THEN " +
           (postgres ? "CAST(SPUD_DATE AS DATE)" : "substr(SPUD_DATE, 1, 10)") + " END";
}

// A term's expression: its key, or NULL outside its scope (a shown date or not, tested on the
// column itself rather than through the date's key).
CString TermText(const CFinderSortTerm& term, BOOL postgres) {
    if (term.m_nSpudDateScope == 0)
        return term.m_strKey;
    return "CASE WHEN " + SpudDateShown(postgres) + (term.m_nSpudDateScope == 1 ? " THEN NULL ELSE " : " THEN ") +
           term.m_strKey + " END";
}

// Whether NULL orders as the smallest value of a term: always on SQLite; on PostgreSQL (where it
// is the largest) only for a term that asks for it, spelt out as NULLS FIRST / NULLS LAST.
BOOL NullSmallest(const CFinderSortTerm& term, BOOL postgres) { return !postgres || term.m_bNullSmallest; }

// PostgreSQL compiles a query it costs high to machine code (JIT) before running it: for a scan
// with a long order or a place's count that takes seconds, many times the scan itself. Off while
// the finder's query runs, then back to the session's own setting; a server without the setting
// runs the query as it is. The finder's second connection has it off for good (CountDatabase):
// nothing to do there (`needed` FALSE). A setting of the session for one query, as this one, is
// set here and reset when the object goes.
class CSessionSetting {
public:
    CSessionSetting(CDatabase& db, const char* set, const char* reset, BOOL needed)
        : m_db(db), m_reset(reset), m_bSet(needed && Run(set)) {}
    ~CSessionSetting() {
        if (m_bSet)
            Run(m_reset);
    }
    CSessionSetting(const CSessionSetting&) = delete;
    CSessionSetting& operator=(const CSessionSetting&) = delete;

private:
    BOOL Run(const char* sql) {
        try {
            m_db.ExecuteSQL(sql);
            return TRUE;
        } catch (CDBException&) {
            return FALSE;
        }
    }
    CDatabase& m_db;
    const char* m_reset;
    BOOL m_bSet;
};

// Whether an order has a term the database computes for each well (a column click's).
BOOL IsComputedOrder(const std::vector<CFinderSortTerm>& order) {
    return std::any_of(order.begin(), order.end(), [](const CFinderSortTerm& term) {
        return term.m_nSpudDateScope != 0 || !CSqlDialect::IsPlainIdentifier(term.m_strKey);
    });
}

// Opens a set of the finder's with its filter; with `whole` the query is sent whole (opened with
// no row, then run again with the filter), as the comment at the top says; `jitOff`: the
// connection compiles no query already; `serial`: the query runs without parallel workers.
void OpenSet(CRecordset& set, const CString& filter, BOOL whole, BOOL jitOff = FALSE, BOOL serial = FALSE) {
    set.m_bReadForScreen = TRUE;   // the rows' texts are only shown (CWellEntry)
    set.m_strFilter = whole ? CString("1 = 0") : filter;
    set.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly);
    if (whole) {
        CSessionSetting jit(*set.m_pDatabase, "SET jit = off", "RESET jit", !jitOff);
        CSessionSetting workers(*set.m_pDatabase, "SET max_parallel_workers_per_gather = 0",
                                "RESET max_parallel_workers_per_gather", serial);
        set.RequeryFilter(filter);
    }
}

}  // namespace

std::vector<CFinderSortTerm> COpenLogListDlg::ClickOrder(const std::vector<CFinderSortTerm>& order, int column,
                                                         BOOL ascending) const {
    const BOOL postgres = IsPostgreSQL();
    std::vector<CFinderSortTerm> keys;
    if (const char* name = TextColumn(column))
        keys.push_back({postgres ? CString("LOWER(COALESCE(") + name + ", '') COLLATE \"C\")"
                                 : CString("COALESCE(") + name + ", '') COLLATE NOCASE",
                        0, !ascending, FALSE, TRUE});
    else if (column == 2)
        keys.push_back({SpudDateKey(postgres), 0, !ascending, TRUE});
    else if (column == 3)
        keys.push_back({"COALESCE(DRILL_TOTAL_DEPTH, 0)", 0, !ascending, FALSE, TRUE});
    else
        return order;   // CompareWells gives 0: the order stays
    // An earlier term on the same key decides nothing once the new one ties.
    std::vector<CFinderSortTerm> rest;
    for (const CFinderSortTerm& term : order)
        if (std::none_of(keys.begin(), keys.end(), [&](const CFinderSortTerm& k) { return k.m_strKey == term.m_strKey; }))
            rest.push_back(term);
    std::vector<CFinderSortTerm> result = keys;
    if (column == 2) {
        for (int scope : {1, 2})
            for (CFinderSortTerm term : rest)
                if (term.m_nSpudDateScope == 0 || term.m_nSpudDateScope == scope) {
                    term.m_nSpudDateScope = scope;
                    term.m_bDescending = scope == 1 ? !term.m_bDescending : term.m_bDescending;
                    result.push_back(term);
                }
        return result;
    }
    for (CFinderSortTerm term : rest) {
        if (column == 3 && !ascending)
            term.m_bDescending = !term.m_bDescending;
        result.push_back(term);
    }
    return result;
}

CString COpenLogListDlg::OrderText(const std::vector<CFinderSortTerm>& order, BOOL reversed) const {
    const BOOL postgres = IsPostgreSQL();
    CString text;
    for (const CFinderSortTerm& term : order) {
        if (!text.IsEmpty())
            text += ", ";
        const BOOL descending = term.m_bDescending != reversed;
        text += TermText(term, postgres);
        if (descending)
            text += " DESC";
        if (postgres && term.m_bNullSmallest)
            text += descending ? " NULLS LAST" : " NULLS FIRST";
    }
    return text;
}

namespace {

// The wells ordered before the well `uwi` in `order` (`before`), or that well and those after it:
// the first term that differs puts a well before or after (NULL counting as the smallest or the
// largest value as the ORDER BY counts it; a term never NULL is spared those tests, and an
// evaluation per well). One flat CASE, however many terms: nested conditions overflow SQLite's
// parser.
//
// A term of a date click's scope (see ClickOrder) comes after the term of the date's key, so the
// wells still tied with the selected one when it is reached have a date shown exactly when that
// well has: the term is its own key there when the well's date is in the term's scope, and ties
// otherwise, which the well's scope (one value for the whole query) tells, sparing each well the
// tests of its date.
CString PlaceCondition(const std::vector<CFinderSortTerm>& order, const CString& uwi, BOOL postgres, BOOL before) {
    const CString ofWell = " FROM ZQ_WELL WHERE UWI = " + AfxSqlQuoteText(uwi) + " LIMIT 1)";
    const CString dateKey = SpudDateKey(postgres);
    CString text = "CASE";
    BOOL dated = FALSE;   // the date's key has come
    for (const CFinderSortTerm& term : order) {
        CString a = TermText(term, postgres);
        CString inScope;   // the wells that reach the term compare by it
        if (term.m_nSpudDateScope != 0 && dated) {
            a = term.m_strKey;
            inScope = "(SELECT CASE WHEN " + SpudDateShown(postgres) + " THEN 2 ELSE 1 END" + ofWell +
                      AfxFormatC(" = %d AND ", term.m_nSpudDateScope).c_str();
        }
        dated = dated || (term.m_nSpudDateScope == 0 && term.m_strKey == dateKey);
        CString v = "(SELECT " + a + ofWell;
        CString earlier = a + (term.m_bDescending ? " > " : " < ") + v;
        if (term.m_bNeverNull && (term.m_nSpudDateScope == 0 || !inScope.IsEmpty())) {
            text += " WHEN " + inScope + earlier + " THEN 1 WHEN " + inScope + a + " <> " + v + " THEN 0";
            continue;
        }
        BOOL nullFirst = NullSmallest(term, postgres) != term.m_bDescending;
        text += " WHEN " + inScope + "(" + earlier + " OR (" + a + (nullFirst ? " IS NULL AND " : " IS NOT NULL AND ") + v +
                (nullFirst ? " IS NOT NULL)" : " IS NULL)") + ") THEN 1 WHEN " + inScope + "NOT (" + a +
                (postgres ? " IS NOT DISTINCT FROM " : " IS ") + v + ") THEN 0";
    }
    return text + (before ? " ELSE 0 END = 1" : " ELSE 0 END = 0");
}

}  // namespace

long COpenLogListDlg::CountWells(CDatabase& db, BOOL beside, const CString& filter, long long going,
                                 const std::vector<CFinderSortTerm>* order, const CString& beforeUWI) {
    CWellCountSet set(&db);
    CString where = filter;
    const BOOL postgres = db.GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL;
    if (order) {
        const CString before = PlaceCondition(*order, beforeUWI, postgres, TRUE);
        where = filter.IsEmpty() ? before : "(" + filter + ") AND (" + before + ")";
    }
    if (!postgres && going != 0)
        where = where.IsEmpty() ? CString(AfxFormatC("xfer_going(%lld)", going).c_str())
                                : "(" + where + AfxFormatC(") AND xfer_going(%lld)", going).c_str();
    // A place's count beside runs beside the scans of the window around the well, each of the
    // same table: on its session's own process, without parallel workers. A worker is a process
    // started for the query, which maps each page of the table it reads anew (on some machines
    // for as long as the scan itself takes); the session's process has them mapped since its
    // first scan, and the window's scans keep the workers and the processors.
    OpenSet(set, where, postgres && order != nullptr, beside, beside);
    long count = set.IsEOF() ? 0 : set.m_count;
    set.Close();
    return count;
}

void COpenLogListDlg::StartCountDatabase() {
    if (!m_bCountBeside || !m_pDatabase || m_extraConnections.IsStarted())
        return;
    // The spare ones (SpareDatabase): on SQLite (in this process, a connection costs little) two,
    // on PostgreSQL one.
    //
    // On PostgreSQL the counts' connection reads every page of the wells once it is open, beside
    // the dialog: a session's process maps each page of the table it reads the first time it
    // reads it, which on some machines costs about twice the scan itself, so that its first
    // count (most often a search's, the step the user waits for) would cost two to three times
    // those that follow. A condition no index answers has every page read. Meanwhile the spare
    // counts (CountDatabase), as a connection not yet read on would.
    m_extraConnections.Start(*m_pDatabase, 1 + (IsPostgreSQL() ? 1 : kSpareConnections),
                             IsPostgreSQL() ? "SELECT COUNT(*) FROM ZQ_WELL WHERE ctid IS NOT NULL" : "");
}

void COpenLogListDlg::EndCountDatabase() { m_extraConnections.End(); }

CDatabase* COpenLogListDlg::CountDatabase() {
    if (!m_bCountBeside || !m_pDatabase || m_pDatabase->IsInTransaction())
        return nullptr;
    StartCountDatabase();
    // Until the first one is ready (on PostgreSQL, while it reads the wells), a spare counts.
    CDatabase* db = m_extraConnections.Ready(0);
    return db ? db : m_extraConnections.Ready(1);
}

CDatabase* COpenLogListDlg::SpareDatabase(size_t index) {
    if (!CountDatabase() || !m_extraConnections.Ready(0) || index >= kSpareConnections)
        return nullptr;   // no spare but the one counting, if any
    return m_extraConnections.Ready(1 + index);
}

namespace {

// A query's result (a count, the UWIs of a half) read on one of the dialog's connections beside
// its own (`beside`) on a thread of its own, started at construction; Result and the object's
// end wait for it (a result left unasked for is dropped, error and all), on a server's
// connection until the step's bound (CFinderConnections::BeginStep) at most, or until a newer
// step stops this one (the work then ends with the error "stopped"): a peer that holds the connection
// without answering leaves the thread the connection (CFinderConnections::Abandon), to end and
// close it on its own, its work cancelled. A database error beside is not the user's, nor such
// a wait: the connection is given back to `connections` (closed when lost) and Result runs the
// task again on the dialog's connection, whose own error, if any, is the one raised. Without a
// connection beside nothing runs beside: the task runs on the dialog's connection at once
// (`now`) or when Result asks for it.
template <class T>
class CBesideTask {
public:
    // `task` is given the connection and whether it is one beside the dialog's.
    CBesideTask(CFinderConnections& connections, CDatabase* beside, CDatabase& dialogDb,
                std::function<T(CDatabase&, BOOL)> task, BOOL now = FALSE)
        : m_connections(connections), m_pBeside(beside), m_dialogDb(dialogDb), m_task(std::move(task)) {
        if (!beside) {
            if (now)
                m_result = m_task(m_dialogDb, FALSE);
            m_bDone = now;
            return;
        }
        m_bBounded = beside->GetDialect().GetDbms() != CSqlDialect::dbmsSQLite;
        try {
            m_pRun = std::make_shared<CRun>();
            m_thread = std::thread([run = m_pRun, task = m_task, beside]() mutable {
                CFinderThreadCount counted;
                T result{};
                std::exception_ptr error;
                try {
                    result = task(*beside, TRUE);
                } catch (...) {
                    error = std::current_exception();
                }
                {
                    std::lock_guard lock(run->mutex);
                    run->result = std::move(result);
                    run->error = error;
                    run->ended = true;
                    run->changed.notify_all();
                }
                run.reset();   // a connection left to this thread is closed before it counts as ended
            });
            m_bDone = TRUE;
        } catch (std::system_error&) {   // no thread to be had: the task runs here
            if (now)
                m_result = m_task(m_dialogDb, FALSE);
            m_bDone = now;
        }
    }
    ~CBesideTask() {
        try {
            Settle();
        } catch (...) {
            // an error left unasked for is dropped
        }
    }
    // The task ran here already (no second connection): Result waits for nothing.
    BOOL IsKnown() const { return m_bDone && !m_thread.joinable(); }
    CBesideTask(const CBesideTask&) = delete;
    CBesideTask& operator=(const CBesideTask&) = delete;

    // The result; the error the task met is raised here, on the step's thread.
    T Result() {
        Settle();
        if (m_error)
            std::rethrow_exception(std::exchange(m_error, nullptr));
        if (!m_bDone) {
            m_result = m_task(m_dialogDb, FALSE);
            m_bDone = TRUE;
        }
        return m_result;
    }

private:
    // What the thread gives back, kept until both it and the task are done with it; with the
    // connection, when the thread is left to end on its own.
    struct CRun {
        std::mutex mutex;
        std::condition_variable changed;
        bool ended = false;
        T result{};
        std::exception_ptr error;
        std::shared_ptr<CDatabase> left;
    };
    // How often a wait for work beside asks whether its step is still wanted.
    static constexpr std::chrono::milliseconds kGoingEvery{50};

    // Waits for the thread; a database error beside, or a wait past the bound, gives its
    // connection back, the task then to run on the dialog's connection.
    void Settle() {
        if (!m_thread.joinable())
            return;
        {
            std::unique_lock lock(m_pRun->mutex);
            const auto ended = [this] { return m_pRun->ended; };
            if (!m_bBounded) {
                m_pRun->changed.wait(lock, ended);
            } else {
                // Until the step's bound, or until a newer step stops this one.
                const auto deadline = m_connections.GetStepDeadline();
                BOOL going = TRUE;
                while (!ended() && std::chrono::steady_clock::now() < deadline && (going = m_connections.IsStepGoing()))
                    m_pRun->changed.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + kGoingEvery));
                if (!ended()) {
                    m_pRun->left = m_connections.Abandon(m_pBeside);
                    m_thread.detach();
                    CancelLeft();
                    m_bDone = FALSE;
                    if (!going) {
                        CDBException stopped;
                        stopped.m_strError = "stopped";
                        m_error = std::make_exception_ptr(stopped);
                    }
                    return;
                }
            }
            m_result = std::move(m_pRun->result);
            m_error = m_pRun->error;
        }
        m_thread.join();
        if (!m_error)
            return;
        try {
            std::rethrow_exception(m_error);
        } catch (CDBException& e) {
            m_error = nullptr;
            m_bDone = FALSE;
            m_connections.Failed(m_pBeside, e);
        } catch (...) {
            // raised by Result as it is
        }
    }

    // The work left to its thread is cancelled, on a thread of its own (the request may wait for
    // the server): a server merely slow then stops doing what the dialog's connection does again.
    void CancelLeft() {
        if (!m_pRun->left)
            return;
        try {
            std::thread([run = m_pRun] {
                CFinderThreadCount counted;
                run->left->Cancel();
            }).detach();
        } catch (std::system_error&) {
            // no thread: the work ends on its own
        }
    }

    CFinderConnections& m_connections;
    CDatabase* m_pBeside;
    CDatabase& m_dialogDb;
    std::function<T(CDatabase&, BOOL)> m_task;
    T m_result{};
    BOOL m_bDone = FALSE;
    BOOL m_bBounded = FALSE;   // a server's connection: waited for kBesideSeconds at most
    std::exception_ptr m_error;
    std::shared_ptr<CRun> m_pRun;
    std::thread m_thread;
};

using CFinderCount = CBesideTask<long>;

}  // namespace

namespace {

// The first column of a query's rows as texts, a NULL skipped (the UWI of ReadTexts' set).
std::vector<CString> ReadTexts(CDatabase& db, const CString& sql) {
    CWellUwiSet set(&db);
    set.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
    std::vector<CString> texts;
    for (; set.IsOpen() && !set.IsEOF(); set.MoveNext())
        if (!set.IsFieldNull(&set.m_UWI))
            texts.push_back(set.m_UWI);
    set.Close();
    return texts;
}

// A filter and one more term.
CString AndFilter(const CString& filter, const CString& term) {
    return filter.IsEmpty() ? term : "(" + filter + ") AND " + term;
}

// A window's wells are found again by their rows' own identities, never NULL where a UWI may be
// (a well without one would match no UWI, and the rows after it would show one place early):
// SQLite's rowid, PostgreSQL's ctid (fixed for the length of the statement that reads them).
// The column `id` of a query of the finder's.
CString RowIdColumn(BOOL postgres) { return postgres ? "ctid AS id" : "rowid AS id"; }

// The wells whose row identities the query `ids` gives as its column id.
CString RowsWithIds(const CString& ids, BOOL postgres) {
    return (postgres ? "ctid = ANY(ARRAY(SELECT id FROM (" : "rowid IN (SELECT id FROM (") + ids + (postgres ? ") i))" : ") i)");
}

// SQLite: the wells of the rowids read as texts (SELECT CAST(rowid AS TEXT) AS UWI ...).
CString RowsWithRowids(const std::vector<CString>& rowids) {
    CString list;
    for (const CString& rowid : rowids)
        if (!rowid.IsEmpty() && rowid.SpanIncluding("-0123456789") == rowid)
            list += (list.IsEmpty() ? "" : ", ") + rowid;
    return list.IsEmpty() ? CString("1 = 0") : "rowid IN (" + list + ")";
}

}  // namespace

std::vector<CString> COpenLogListDlg::RowidRanges(size_t parts) {
    if (parts < 2 || IsPostgreSQL() || !CountDatabase())
        return {};
    // Each end looked up alone (a query of both ends together would read every row).
    long long ends[2] = {0, 0};
    const char* const queries[2] = {"SELECT CAST(MIN(rowid) AS TEXT) FROM ZQ_WELL",
                                    "SELECT CAST(MAX(rowid) AS TEXT) FROM ZQ_WELL"};
    for (int i = 0; i < 2; ++i) {
        std::vector<CString> end;
        try {
            end = ReadTexts(*m_pDatabase, queries[i]);
        } catch (CDBException&) {
            return {};   // a table without rowids: read whole
        }
        char* stop = nullptr;
        errno = 0;
        ends[i] = end.size() == 1 ? std::strtoll(end[0], &stop, 10) : 0;
        if (end.size() != 1 || end[0].IsEmpty() || errno != 0 || *stop != '\0')
            return {};
    }
    const unsigned long long step = (static_cast<unsigned long long>(ends[1]) - static_cast<unsigned long long>(ends[0])) / parts;
    if (ends[1] <= ends[0] || step == 0)
        return {};
    std::vector<CString> ranges;
    for (size_t i = 0; i < parts; ++i) {
        const long long low = static_cast<long long>(static_cast<unsigned long long>(ends[0]) + step * i);
        const long long high = static_cast<long long>(static_cast<unsigned long long>(ends[0]) + step * (i + 1));
        CString range;
        if (i > 0)
            range = AfxFormatC("rowid > %lld", low).c_str();
        if (i + 1 < parts)
            range += CString(i > 0 ? " AND " : "") + AfxFormatC("rowid <= %lld", high).c_str();
        ranges.push_back(range);
    }
    return ranges;
}

namespace {

// The entry of the set's current well.
CWellEntry EntryOf(CWellSet& set) {
    CWellEntry e;
    e.m_strUWI = set.m_UWI;
    e.m_bUnreadable = set.IsFieldShownOnly(&set.m_UWI);
    e.m_strStorageUnits = set.m_STORAGE_UNITS;
    e.m_strWellName = set.m_WELL_NAME;
    FormatDateText(set.m_SPUD_DATE, e.m_strSpudDate, "MMM DD, YYYY");
    e.m_strProvState = set.m_PROVINCE_STATE;
    e.m_strDistrict = set.m_DISTRICT;
    e.m_strCountry = set.m_COUNTRY;
    e.m_strCounty = set.m_COUNTY;
    e.m_strHoleDirection = set.m_HOLE_DIRECTION;
    e.m_strGroundElev = set.m_GROUND_ELEV.m_strText;
    e.m_strTotalDepth = set.m_DRILL_TOTAL_DEPTH.m_strText;
    e.m_strLicense = set.m_WELL_NO;
    e.m_strField = set.m_ASSIGNED_FIELD;
    e.m_strPool = set.m_FIELD_POOL_WILDCAT;
    e.m_strWellStatus = set.m_WELL_STATUS;
    return e;
}

}  // namespace

void COpenLogListDlg::ReadEntries(CWellSet& set, int count) {
    for (; set.IsOpen() && !set.IsEOF() && static_cast<int>(m_arrWells.size()) < count; set.MoveNext())
        m_arrWells.push_back(new CWellEntry(EntryOf(set)));
}

CString COpenLogListDlg::StepFilter(const CString& filter) const {
    if (IsPostgreSQL() || m_nStepToken == 0)
        return filter;
    return AndFilter(filter, AfxFormatC("xfer_going(%lld)", m_nStepToken).c_str());
}

void COpenLogListDlg::ReadWindow(int first, int count, const std::vector<CString>& ranges,
                                 const std::vector<CDatabase*>& besides) {
    // The first rows of a new order by ranges of the table's rows when given them (the order's
    // keys, dropped by the order's change, cannot serve them); a window the keys of the list's
    // order hold by them; any other by the order's own query.
    m_bWindowUncounted = FALSE;
    if (first == 0 && !ranges.empty() && ranges.size() <= besides.size() + 1)
        ReadRangesWindow(count, ranges, besides);
    else if (!ReadKeyedWindow(first, count))
        ReadQueryWindow(first, count);
}

void COpenLogListDlg::ReadRangesWindow(int count, const std::vector<CString>& ranges, const std::vector<CDatabase*>& besides) {
    // The first rows of each range of the table, the first on the dialog's connection and each
    // other on one beside it: the first rows of the whole are among them.
    const int rowCount = std::max(std::min(count, m_nWellCount), 0);
    const CString order = OrderText(m_arrOrder);
    auto part = [&](const CString& range) {
        return "SELECT CAST(rowid AS TEXT) AS UWI FROM ZQ_WELL WHERE " + StepFilter(AndFilter(m_strWellFilter, range)) +
               " ORDER BY " + order + AfxFormatC(" LIMIT %d", rowCount).c_str();
    };
    std::vector<std::unique_ptr<CBesideTask<std::vector<CString>>>> others;
    for (size_t i = 1; i < ranges.size(); ++i)
        others.push_back(std::make_unique<CBesideTask<std::vector<CString>>>(
            m_extraConnections, besides[i - 1], *m_pDatabase, [sql = part(ranges[i])](CDatabase& db, BOOL) { return ReadTexts(db, sql); }));
    std::vector<CString> rowids = ReadTexts(*m_pDatabase, part(ranges[0]));
    for (auto& other : others)
        for (const CString& rowid : other->Result())
            rowids.push_back(rowid);
    CWellSet set(m_pDatabase);
    set.m_strSort = order;
    OpenSet(set, RowsWithRowids(rowids), FALSE);
    DeleteWindow();
    m_nFirstWell = 0;
    ReadEntries(set, rowCount);
    set.Close();
}

BOOL COpenLogListDlg::ReadKeyedWindow(int first, int count) {
    if (!m_bOrderKeys || m_pDatabase->IsInTransaction())
        return FALSE;
    const CString sort = OrderText(m_arrOrder);
    std::vector<CString> keys;
    if (!m_orderKeys.Window(m_strWellFilter, sort, m_nWellCount, first, count, keys))
        return FALSE;
    CString list;
    for (const CString& key : keys)
        list += (list.IsEmpty() ? "" : ", ") + AfxSqlQuoteText(key);
    CWellSet set(m_pDatabase);
    set.m_strSort = sort;
    OpenSet(set, StepFilter(AndFilter(m_strWellFilter, "UWI IN (" + list + ")")), FALSE);
    DeleteWindow();
    ReadEntries(set, static_cast<int>(keys.size()) + 1);
    set.Close();
    // The window's rows, ordered by the database, are the keys in their order: otherwise a well
    // changed or deleted since, and the order's query reads every window from now on.
    BOOL same = m_arrWells.size() == keys.size();
    for (size_t i = 0; same && i < keys.size(); ++i)
        same = m_arrWells[i]->m_strUWI == keys[i];
    if (!same) {
        m_orderKeys.Drop();
        DeleteEntries();
        return FALSE;
    }
    m_nFirstWell = first;
    return TRUE;
}

void COpenLogListDlg::StartOrderKeys() {
    if (m_bOrderKeys && m_pDatabase && !m_pDatabase->IsInTransaction() && m_nWellCount > kWindowRows)
        m_orderKeys.Start(*m_pDatabase, m_strWellFilter, OrderText(m_arrOrder), OrderText(m_arrOrder, TRUE), m_nWellCount,
                          m_orderKeysReadHook);
    else
        m_orderKeys.Drop();
}

void COpenLogListDlg::ReadQueryWindow(int first, int count) {
    const BOOL postgres = IsPostgreSQL();
    const CString order = OrderText(m_arrOrder);
    // A window far from both ends costs its query a sort of the rows up to it from the nearer
    // end: the keys of its part, and on SQLite the whole order's, are read beside it, and a read
    // of keys under way races it (CFinderKeys::BeforeQuery).
    const int far = std::max(10 * kWindowRows, m_nWellCount / 4);
    const BOOL farWindow = first >= far && m_nWellCount - first - count >= far;
    const long long race = postgres ? 0 : NewFinderToken();
    BOOL raced = FALSE;
    std::unique_ptr<CFinderOrderKeys::CHold> hold;
    if (m_bOrderKeys && !m_pDatabase->IsInTransaction())
        hold = m_orderKeys.BeforeQuery(m_strWellFilter, order, m_nWellCount, first, count, farWindow, race, raced);
    const int end = std::min(first + count, m_nWellCount);
    // A window nearer the end is read in the reverse order, from the end.
    const BOOL reversed = first > m_nWellCount / 2;
    const int offset = reversed ? m_nWellCount - end : first;
    const int rowCount = std::max(end - first, 0);
    const BOOL whole = postgres && IsComputedOrder(m_arrOrder);
    // On SQLite the statement asks the step's token, and the race's, so that a newer step or the
    // keys stop it at any point of its work.
    CString scope = StepFilter(m_strWellFilter);
    if (raced)
        scope = AndFilter(scope, AfxFormatC("xfer_going(%lld)", race).c_str());
    auto rows = [&](const CString& column) {
        return "SELECT " + column + " FROM ZQ_WELL" + (scope.IsEmpty() ? CString() : " WHERE " + scope) + " ORDER BY " +
               OrderText(m_arrOrder, reversed) + AfxFormatC(" LIMIT %d OFFSET %d", rowCount, offset).c_str();
    };
    if (postgres && ReadWindowByUwis(first, rowCount, rows("UWI AS id"), whole))
        return;
    CWellSet set(m_pDatabase);
    set.m_strSort = order;
    try {
        OpenSet(set, RowsWithIds(rows(RowIdColumn(postgres)), postgres), whole);
    } catch (CDBException&) {
        if (!raced)
            throw;
        // Stopped when keys came first: the window is then read by them.
        m_orderKeys.RaceEnded();
        if (m_step.IsCurrent(m_nStepToken) && ReadKeyedWindow(first, count))
            return;
        throw;   // an error of its own, or a newer step's stop
    }
    if (raced)
        m_orderKeys.RaceEnded();
    DeleteWindow();
    m_nFirstWell = first;
    ReadEntries(set, rowCount);
    set.Close();
}

BOOL COpenLogListDlg::ReadWindowByUwis(int first, int rowCount, const CString& uwis, BOOL whole) {
    // PostgreSQL reads the window's rows by what the query reads of each row: the UWI alone (the
    // order's last term already). It costs a sort up to the window's offset less than the row's
    // identity beside it, and where an index gives the order it is read from the index alone:
    // the identity would have the scan fetch every row it passes from the table, a search's
    // condition tested on each (seconds for a million rows passed before the first that
    // matches). The wells of those UWIs are the window when they are as many as its rows, each
    // UWI once; otherwise (a well without a UWI, two wells of one UWI, the table changed since
    // its count) it is read again by the identities. While the list is being counted, fewer rows
    // are the window when the count says that is all there are (m_bWindowUncounted).
    CWellSet byUwi(m_pDatabase);
    byUwi.m_strSort = OrderText(m_arrOrder);
    OpenSet(byUwi, AndFilter(m_strWellFilter, "UWI = ANY(ARRAY(SELECT id FROM (" + uwis + ") i))"), whole);
    DeleteWindow();
    ReadEntries(byUwi, rowCount + 1);
    byUwi.Close();
    std::set<std::string> distinct;
    for (const CWellEntry* e : m_arrWells)
        distinct.insert(e->m_strUWI.GetString());
    const int read = static_cast<int>(m_arrWells.size());
    if (distinct.size() != m_arrWells.size() || (read != rowCount && m_nWellCount != INT_MAX))
        return FALSE;
    m_nFirstWell = first;
    m_bWindowUncounted = read < rowCount;
    return TRUE;
}

CFinderStep::Work COpenLogListDlg::StepWork(std::function<void()> work) {
    return [this, work = std::move(work)](long long token) {
        m_nStepToken = token;
        m_extraConnections.BeginStep([this, token] { return m_step.IsCurrent(token); });
        work();
    };
}

BOOL COpenLogListDlg::RunStep(const std::function<void()>& work) {
    struct CRedraw {   // rows drawn empty meanwhile are drawn again, the step's error or not
        COpenLogListDlg& dlg;
        ~CRedraw() {
            if (std::exchange(dlg.m_bDrawnWhileRead, FALSE) && dlg.m_lcWells.GetSafeHwnd())
                dlg.m_lcWells.RedrawItems(0, dlg.m_nWellCount - 1);
        }
    } redraw{*this};
    return m_step.Run(*m_pDatabase, StepWork(work), m_bInitialized);
}

BOOL COpenLogListDlg::LoadWells(const CString& filter, const CString& sort) {
    CWaitCursor wait;
    if (!m_pDatabase)
        return TRUE;
    std::vector<CFinderSortTerm> order;
    if (!sort.IsEmpty())
        order.push_back({sort, 0, FALSE});
    if (sort.CompareNoCase("UWI") != 0)
        order.push_back({"UWI", 0, FALSE});
    // What the list showed, kept on the step's thread (the window's reads none of it meanwhile).
    CString oldFilter;
    std::vector<CFinderSortTerm> oldOrder;
    int oldCount = 0;
    try {
        if (!RunStep([&] {
                oldFilter = m_strWellFilter;
                oldOrder = m_arrOrder;
                oldCount = m_nWellCount;
                m_orderKeys.Drop();   // the wells may have changed since
                DeleteEntries();
                // The first load (the dialog's opening) counts on the dialog's connection, and the
                // others are opened once it has counted, beside its window: opening a connection
                // costs about what it would spare, and the first one's read of every well (see
                // StartCountDatabase) would slow the count beside it.
                const BOOL first = !m_extraConnections.IsStarted();
                CFinderCount count(
                    m_extraConnections, first ? nullptr : CountDatabase(), *m_pDatabase,
                    [filter, going = m_nStepToken](CDatabase& db, BOOL second) { return CountWells(db, second, filter, going); },
                    TRUE);
                StartCountDatabase();
                m_strWellFilter = filter;
                m_arrOrder = order;
                // The first window is the first rows, whatever the count: while the count runs
                // beside, read as from a list without end.
                m_nWellCount = count.IsKnown() ? static_cast<int>(count.Result()) : INT_MAX;
                std::exception_ptr windowError;
                try {
                    ReadWindow(0, kWindowRows);
                } catch (CDBException&) {
                    windowError = std::current_exception();
                }
                // The count's error first, as when the count ran before the window.
                m_nWellCount = static_cast<int>(count.Result());
                if (windowError)
                    std::rethrow_exception(windowError);
                if (m_bWindowUncounted && static_cast<int>(m_arrWells.size()) != std::min(m_nWellCount, kWindowRows))
                    DeleteEntries();   // read again as the list shows them, the count known
                m_bWindowUncounted = FALSE;
                m_bWellsQueried = TRUE;
                m_bRowErrorTold = FALSE;
                StartOrderKeys();
            }))
            return FALSE;
    } catch (CDBException& e) {
        m_strWellFilter = oldFilter;
        m_arrOrder = oldOrder;
        m_nWellCount = oldCount;
        DeleteEntries();   // the rows are read again as the list shows them
        ShowDatabaseError(e.m_strError);
    }
    return TRUE;
}

void COpenLogListDlg::WindowNotRead(const CString& error) {
    // A row that cannot be read shows empty. Its error is told after the drawing that asked for
    // the row, unless an error has been told since the last read that succeeded (not for each
    // row the list draws, nor after a step's own message).
    DeleteEntries();
    if (!m_bRowErrorTold) {
        m_bRowErrorTold = TRUE;   // also once the box has been asked for
        AfxGetUiDriver()->RunLater([alive = std::weak_ptr<int>(m_pAlive), this, error] {
            if (alive.lock())
                ShowDatabaseError(error);
        });
    }
}

const CWellEntry* COpenLogListDlg::WellAt(int row) {
    // While a step is read the list draws only what it holds: nothing (the step's rows are
    // drawn once it ends).
    if (m_step.IsBusy()) {
        if (AfxIsListDrawing() || !m_bInitialized) {
            m_bDrawnWhileRead = TRUE;
            return nullptr;
        }
        // Asked for outside the drawing (a reader of the list's texts): given once the step in
        // progress has ended.
        m_step.WaitIdle();
        if (m_step.IsBusy())
            return nullptr;
    }
    if (row < 0 || row >= m_nWellCount)
        return nullptr;
    if (row < m_nFirstWell || row >= m_nFirstWell + static_cast<int>(m_arrWells.size())) {
        if (row >= m_nPrevFirstWell && row < m_nPrevFirstWell + static_cast<int>(m_arrPrevWells.size())) {
            std::swap(m_arrWells, m_arrPrevWells);
            std::swap(m_nFirstWell, m_nPrevFirstWell);
            return m_arrWells[static_cast<size_t>(row - m_nFirstWell)];
        }
        if (!m_bWellsQueried || !m_pDatabase)
            return nullptr;
        // The window read last is kept beside the new one.
        for (CWellEntry* entry : m_arrPrevWells)
            delete entry;
        m_arrPrevWells.clear();
        std::swap(m_arrWells, m_arrPrevWells);
        m_nPrevFirstWell = m_nFirstWell;
        const int first = std::max(0, row - kWindowRows / 4);
        if (AfxIsListDrawing()) {
            // Asked by the display as it draws: read beside it, the list drawn again once read.
            m_step.Start(*m_pDatabase, StepWork([this, first] { ReadWindow(first, kWindowRows); }),
                         [this, alive = std::weak_ptr<int>(m_pAlive)](BOOL newest, std::exception_ptr error) {
                             if (!alive.lock() || !newest)
                                 return;   // gone, or a newer step has the list
                             try {
                                 if (error)
                                     std::rethrow_exception(error);
                                 m_bRowErrorTold = FALSE;
                             } catch (CDBException& e) {
                                 WindowNotRead(e.m_strError);
                             }
                             m_lcWells.RedrawItems(0, m_nWellCount - 1);
                         });
            return nullptr;
        }
        try {
            if (!RunStep([&] { ReadWindow(first, kWindowRows); }))
                return nullptr;   // a newer step has the list
            m_bRowErrorTold = FALSE;
        } catch (CDBException& e) {
            WindowNotRead(e.m_strError);
            return nullptr;
        }
        if (row < m_nFirstWell || row >= m_nFirstWell + static_cast<int>(m_arrWells.size()))
            return nullptr;
    }
    return m_arrWells[static_cast<size_t>(row - m_nFirstWell)];
}

namespace {

// SQLite: the tokens of the extension's row counts (xfer_keys), each used once.
long long NewRowCountToken() {
    static std::atomic<long long> s_nTokens{0};
    return ++s_nTokens;
}

}  // namespace

int COpenLogListDlg::ReadAroundWell(const CString& uwi, const std::vector<CDatabase*>& besides) {
    const BOOL postgres = IsPostgreSQL();
    // The wells nearest the selected one on one side, among those of `scope`: the first rows of
    // one scan (the reverse order's before it, the order's from it on) instead of a sort of
    // every well.
    const int above = kWindowRows / 2;
    auto rows = [&](const CString& column, BOOL before, int limit, const CString& scope) {
        return "SELECT " + column + " FROM ZQ_WELL WHERE " + StepFilter(AndFilter(scope, PlaceCondition(m_arrOrder, uwi, postgres, before))) +
               " ORDER BY " + OrderText(m_arrOrder, before) + AfxFormatC(" LIMIT %d", limit).c_str();
    };
    long before = 0;   // the wells before it: its place
    CWellSet set(m_pDatabase);
    set.m_strSort = OrderText(m_arrOrder);
    // SQLite with three connections beside and an order the database computes (each scan then
    // reads every row of its range: no index gives that order): the table's rows in two ranges,
    // and in each one scan that counts the wells before the selected one as it keeps the nearest
    // of them (the extension's xfer_keys counts each row that passes, xfer_keys_end tells the
    // count) and one that keeps the nearest after it: four scans of half the table at once.
    const std::vector<CString> halves =
        !postgres && besides.size() >= 3 && IsComputedOrder(m_arrOrder) ? RowidRanges(2) : std::vector<CString>();
    if (!halves.empty()) {
        struct CEarlier {
            long count = -1;   // -1: not told
            std::vector<CString> rowids;
        };
        const CString rowid = "CAST(rowid AS TEXT) AS UWI";
        std::vector<std::unique_ptr<CBesideTask<CEarlier>>> earlier;
        for (size_t i = 0; i < halves.size(); ++i) {
            const long long token = NewRowCountToken();
            const CString scope = AndFilter(m_strWellFilter, halves[i]);
            // A row is counted only once it passes the whole condition, whatever order SQLite
            // tries the terms in (a CASE decides first); the scope stays outside too, for its index.
            const CString counted = "CASE WHEN " + AndFilter(scope, PlaceCondition(m_arrOrder, uwi, FALSE, TRUE)) +
                                    AfxFormatC(" THEN xfer_keys(%lld, NULL) = 0 ELSE 0 END", token).c_str();
            earlier.push_back(std::make_unique<CBesideTask<CEarlier>>(
                m_extraConnections, besides[1 + i], *m_pDatabase,
                [sql = "SELECT " + rowid + " FROM ZQ_WELL WHERE " + StepFilter(AndFilter(scope, counted)) + " ORDER BY " +
                       OrderText(m_arrOrder, TRUE) + AfxFormatC(" LIMIT %d", above).c_str(),
                 token](CDatabase& db, BOOL) {
                    CEarlier part;
                    part.rowids = ReadTexts(db, sql);
                    const std::vector<CString> counts =
                        ReadTexts(db, AfxFormatC("SELECT xfer_keys_end(%lld) AS UWI", token).c_str());
                    if (counts.size() == 1 && !counts[0].IsEmpty() && counts[0][0] >= '0' && counts[0][0] <= '9')
                        part.count = std::strtol(counts[0], nullptr, 10);
                    return part;
                }));
        }
        CBesideTask<std::vector<CString>> later(
            m_extraConnections, besides[0], *m_pDatabase,
            [sql = rows(rowid, FALSE, kWindowRows - above, AndFilter(m_strWellFilter, halves[0]))](CDatabase& db, BOOL) {
                return ReadTexts(db, sql);
            });
        std::vector<CString> rowids = ReadTexts(*m_pDatabase, rows(rowid, FALSE, kWindowRows - above, AndFilter(m_strWellFilter, halves[1])));
        for (const CString& laterRowid : later.Result())
            rowids.push_back(laterRowid);
        // The window: the nearest before it of both ranges, then those after it, in the order;
        // of the first only the nearest are kept, of the others the first.
        size_t candidates = 0;
        for (auto& part : earlier) {
            const CEarlier e = part->Result();
            before = before < 0 || e.count < 0 ? -1 : before + e.count;
            candidates += e.rowids.size();
            rowids.insert(rowids.end(), e.rowids.begin(), e.rowids.end());
        }
        OpenSet(set, RowsWithRowids(rowids), FALSE);
        DeleteWindow();
        for (size_t skip = candidates > static_cast<size_t>(above) ? candidates - above : 0; skip > 0 && set.IsOpen() && !set.IsEOF(); --skip)
            set.MoveNext();
        ReadEntries(set, static_cast<int>(std::min(candidates, static_cast<size_t>(above))) + kWindowRows - above);
        set.Close();
    } else {
        // The place counted beside.
        CFinderCount place(m_extraConnections, besides.empty() ? nullptr : besides[0], *m_pDatabase,
                           [filter = m_strWellFilter, order = m_arrOrder, uwi, going = m_nStepToken](CDatabase& db, BOOL second) {
                               return CountWells(db, second, filter, going, &order, uwi);
                           });
        CString window;
        std::unique_ptr<CBesideTask<std::vector<CWellEntry>>> earlierRows;
        if (postgres && besides.size() >= 2) {
            // PostgreSQL runs the arms of a UNION ALL one after the other: the rows before are read
            // whole beside, their row identities used within the statement that reads them.
            earlierRows = std::make_unique<CBesideTask<std::vector<CWellEntry>>>(
                m_extraConnections, besides[1], *m_pDatabase,
                [window = RowsWithIds(rows(RowIdColumn(TRUE), TRUE, above, m_strWellFilter), TRUE),
                 sort = OrderText(m_arrOrder)](CDatabase& db, BOOL second) {
                    CWellSet earlierSet(&db);
                    earlierSet.m_strSort = sort;
                    OpenSet(earlierSet, window, TRUE, second);
                    std::vector<CWellEntry> entries;
                    for (; earlierSet.IsOpen() && !earlierSet.IsEOF(); earlierSet.MoveNext())
                        entries.push_back(EntryOf(earlierSet));
                    earlierSet.Close();
                    return entries;
                });
            window = RowsWithIds(rows(RowIdColumn(TRUE), FALSE, kWindowRows - above, m_strWellFilter), TRUE);
        } else {
            const CString id = RowIdColumn(postgres);
            window = RowsWithIds("SELECT id FROM (" + rows(id, FALSE, kWindowRows - above, m_strWellFilter) +
                                     ") a UNION ALL SELECT id FROM (" + rows(id, TRUE, above, m_strWellFilter) + ") b",
                                 postgres);
        }
        OpenSet(set, window, postgres);
        DeleteWindow();
        ReadEntries(set, kWindowRows + 1);
        set.Close();
        if (earlierRows) {
            const std::vector<CWellEntry> earlierEntries = earlierRows->Result();
            std::vector<CWellEntry*> entries;
            for (const CWellEntry& e : earlierEntries)
                entries.push_back(new CWellEntry(e));
            m_arrWells.insert(m_arrWells.begin(), entries.begin(), entries.end());
        }
        before = place.Result();
    }
    auto found = std::find_if(m_arrWells.begin(), m_arrWells.end(), [&](const CWellEntry* e) { return !e->m_bUnreadable && e->m_strUWI == uwi; });
    const long at = static_cast<long>(found - m_arrWells.begin());
    if (found == m_arrWells.end() || at > before || before - at + static_cast<long>(m_arrWells.size()) > m_nWellCount) {
        // The well gone since, or the table changed between the count and the rows (or the count
        // was not told): the first rows, read as for a click without a well.
        ReadWindow(0, kWindowRows);
        return found == m_arrWells.end() || before < 0 ? -1 : static_cast<int>(before);
    }
    m_nFirstWell = static_cast<int>(before - at);
    return static_cast<int>(before);
}

void COpenLogListDlg::OnColumnClick(int column) {
    // An older step's rows no longer serve; its end is waited for while the window answers (the
    // list's state is its until then).
    if (m_step.IsBusy() && !m_step.Supersede(*m_pDatabase))
        return;
    if (!m_bWellsQueried || !m_pDatabase || m_nWellCount == 0)
        return;
    std::vector<CFinderSortTerm> order = ClickOrder(m_arrOrder, column, SortFlag() == 1);
    int selected = m_lcWells.GetNextItem(-1, LVNI_SELECTED);
    const CWellEntry* entry = selected >= 0 ? WellAt(selected) : nullptr;
    const BOOL wellSelected = entry != nullptr && !entry->m_bUnreadable;   // an unreadable UWI names no well
    const CString selectedUWI = wellSelected ? entry->m_strUWI : CString();
    if (entry && entry->m_bUnreadable)
        selected = -1;
    const std::vector<CFinderSortTerm> oldOrder = m_arrOrder;
    CWaitCursor wait;
    try {
        if (!RunStep([&] {
                m_orderKeys.Drop();   // an older order's keys no longer serve, nor does their read
                DeleteEntries();   // nor do its rows
                // The selected well keeps its selection at its new place, with the rows around it
                // read. Without one, the first rows: on SQLite in ranges of the table's rows, each
                // on a connection of its own.
                std::vector<CDatabase*> besides;
                for (CDatabase* db : {CountDatabase(), SpareDatabase(0), SpareDatabase(1)})
                    if (db)
                        besides.push_back(db);
                m_arrOrder = order;
                if (wellSelected) {
                    selected = ReadAroundWell(selectedUWI, besides);
                } else {
                    ReadWindow(0, kWindowRows,
                               IsComputedOrder(order) && !IsPostgreSQL() ? RowidRanges(besides.size() + 1) : std::vector<CString>(),
                               besides);
                }
                StartOrderKeys();
            }))
            return;   // a newer step has the list
    } catch (CDBException& e) {
        m_arrOrder = oldOrder;
        DeleteEntries();
        ShowDatabaseError(e.m_strError);
        return;
    }
    m_lcWells.SetOwnerDataRows(m_nWellCount, selected);
    if (selected >= 0)
        m_lcWells.EnsureVisible(selected, FALSE);
}
