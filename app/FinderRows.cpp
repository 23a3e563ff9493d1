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
// PostgreSQL runs a query through a cursor (as the driver sends every SELECT) without a parallel
// plan. The queries that compute keys for every well (the windows of a column click's order, the
// count of the wells before the selected one) are sent whole instead (CRecordset::RequeryFilter),
// so that the server may share the work among its workers; a plain count or an order of plain
// columns stays with the cursor, which reads it faster than workers can be started.
//
// A count and a window are independent queries of about the same cost. The count (of a load, or
// of the wells before the selected one after a click) runs on a second connection to the same
// database (CDatabase::OpenSameSource: same login, dialect, session settings and SQLite
// functions), on a thread of its own, while the dialog's connection reads the window: a step
// costs the longer of the two. The connection is opened on a thread of its own while the first
// load (the dialog's opening) counts on the dialog's connection, and is kept until the dialog
// ends. Where it cannot be had (a SQLite database in memory, a failed log-in) or while the
// dialog's connection is in a transaction (whose rows only it sees), the count runs on the
// dialog's connection as it always did: before the window of a load, after the window of a click
// and only when the selected well is not in it.
#include "app/OpenLogListDlg.h"

#include "db/ExtRecordset.h"
#include "db/SharedHelpers.h"
#include "recordsets/WellSets.h"

#include "platform/core/CLocale.h"
#include "platform/odbc/SqlDialect.h"
#include "platform/odbc/SqlText.h"
#include "platform/ui/UiDriver.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <functional>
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
// nothing to do there (`needed` FALSE).
class CJitOff {
public:
    CJitOff(CDatabase& db, BOOL needed) : m_db(db), m_bOff(needed && Run("SET jit = off")) {}
    ~CJitOff() {
        if (m_bOff)
            Run("RESET jit");
    }
    CJitOff(const CJitOff&) = delete;
    CJitOff& operator=(const CJitOff&) = delete;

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
    BOOL m_bOff;
};

// Whether an order has a term the database computes for each well (a column click's).
BOOL IsComputedOrder(const std::vector<CFinderSortTerm>& order) {
    return std::any_of(order.begin(), order.end(), [](const CFinderSortTerm& term) {
        return term.m_nSpudDateScope != 0 || !CSqlDialect::IsPlainIdentifier(term.m_strKey);
    });
}

// Opens a set of the finder's with its filter; with `whole` the query is sent whole (opened with
// no row, then run again with the filter), as the comment at the top says; `jitOff`: the
// connection compiles no query already.
void OpenSet(CRecordset& set, const CString& filter, BOOL whole, BOOL jitOff = FALSE) {
    set.m_strFilter = whole ? CString("1 = 0") : filter;
    set.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly);
    if (whole) {
        CJitOff off(*set.m_pDatabase, !jitOff);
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

long COpenLogListDlg::CountWells(CDatabase& db, BOOL jitOff, const CString& filter, const std::vector<CFinderSortTerm>* order,
                                 const CString& beforeUWI) {
    CWellCountSet set(&db);
    CString where = filter;
    const BOOL postgres = db.GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL;
    if (order) {
        // Ordered before the well: the first term that differs puts it before or after (NULL
        // counting as the smallest or the largest value as the ORDER BY counts it; a term never
        // NULL is spared those tests, and an evaluation per well). One flat CASE, however many
        // terms: nested conditions overflow SQLite's parser.
        CString before = "CASE";
        for (const CFinderSortTerm& term : *order) {
            CString a = TermText(term, postgres);
            CString v = "(SELECT " + a + " FROM ZQ_WELL WHERE UWI = " + AfxSqlQuoteText(beforeUWI) + " LIMIT 1)";
            CString earlier = a + (term.m_bDescending ? " > " : " < ") + v;
            if (term.m_bNeverNull && term.m_nSpudDateScope == 0) {
                before += " WHEN " + earlier + " THEN 1 WHEN " + a + " <> " + v + " THEN 0";
                continue;
            }
            BOOL nullFirst = NullSmallest(term, postgres) != term.m_bDescending;
            before += " WHEN " + earlier + " OR (" + a + (nullFirst ? " IS NULL AND " : " IS NOT NULL AND ") + v +
                      (nullFirst ? " IS NOT NULL)" : " IS NULL)") + " THEN 1 WHEN NOT (" + a +
                      (postgres ? " IS NOT DISTINCT FROM " : " IS ") + v + ") THEN 0";
        }
        before += " ELSE 0 END = 1";
        where = filter.IsEmpty() ? before : "(" + filter + ") AND (" + before + ")";
    }
    OpenSet(set, where, postgres && order != nullptr, jitOff);
    long count = set.IsEOF() ? 0 : set.m_count;
    set.Close();
    return count;
}

void COpenLogListDlg::StartCountDatabase() {
    if (!m_bCountBeside || !m_pDatabase || m_bCountDatabaseTried)
        return;
    m_bCountDatabaseTried = TRUE;
    CDatabase* source = m_pDatabase;
    auto open = [this, source] {
        auto db = std::make_unique<CDatabase>();
        if (!db->OpenSameSource(*source))
            return;
        // PostgreSQL's JIT, off for the connection's life: its counts gain nothing from it (see
        // CJitOff), and a place count is spared the two statements around it.
        if (db->GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL) {
            try {
                db->ExecuteSQL("SET jit = off");
            } catch (CDBException&) {
                // a server without the setting
            }
        }
        m_pCountDatabase = std::move(db);
    };
    try {
        m_countDatabaseOpener = std::thread([open] {
            try {
                open();
            } catch (...) {
                // no second connection: the counts run on the dialog's
            }
        });
    } catch (std::system_error&) {
        open();   // no thread to be had: opened here
    }
}

void COpenLogListDlg::EndCountDatabase() {
    if (m_countDatabaseOpener.joinable())
        m_countDatabaseOpener.join();
    m_pCountDatabase.reset();
    m_bCountDatabaseTried = FALSE;
}

CDatabase* COpenLogListDlg::CountDatabase() {
    if (!m_bCountBeside || !m_pDatabase || m_pDatabase->IsInTransaction())
        return nullptr;
    StartCountDatabase();
    if (m_countDatabaseOpener.joinable())
        m_countDatabaseOpener.join();
    return m_pCountDatabase && m_pCountDatabase->IsOpen() ? m_pCountDatabase.get() : nullptr;
}

namespace {

// A count run on the dialog's second connection on a thread of its own, started at construction;
// the thread has ended when Result returns and when the object goes (a count left unasked for is
// waited for and dropped, error and all). Without a second connection nothing runs beside: the
// count runs on the dialog's connection at once (`now`) or when Result asks for it.
class CFinderCount {
public:
    // `count` is given the connection and whether it is the second one.
    CFinderCount(CDatabase* beside, CDatabase& dialogDb, std::function<long(CDatabase&, BOOL)> count, BOOL now)
        : m_dialogDb(dialogDb), m_count(std::move(count)) {
        if (!beside) {
            if (now)
                m_result = m_count(m_dialogDb, FALSE);
            m_bDone = now;
            return;
        }
        try {
            m_thread = std::thread([this, beside] {
                try {
                    m_result = m_count(*beside, TRUE);
                } catch (...) {
                    m_error = std::current_exception();
                }
            });
            m_bDone = TRUE;
        } catch (std::system_error&) {   // no thread to be had: the count runs here
            if (now)
                m_result = m_count(m_dialogDb, FALSE);
            m_bDone = now;
        }
    }
    ~CFinderCount() { Join(); }
    // The count ran here already (no second connection): Result waits for nothing.
    BOOL IsKnown() const { return m_bDone && !m_thread.joinable(); }
    CFinderCount(const CFinderCount&) = delete;
    CFinderCount& operator=(const CFinderCount&) = delete;

    // The count; the error it met is raised here, on the dialog's thread.
    long Result() {
        Join();
        if (m_error)
            std::rethrow_exception(std::exchange(m_error, nullptr));
        if (!m_bDone) {
            m_result = m_count(m_dialogDb, FALSE);
            m_bDone = TRUE;
        }
        return m_result;
    }

private:
    void Join() {
        if (m_thread.joinable())
            m_thread.join();
    }

    CDatabase& m_dialogDb;
    std::function<long(CDatabase&, BOOL)> m_count;
    long m_result = 0;
    BOOL m_bDone = FALSE;
    std::exception_ptr m_error;
    std::thread m_thread;
};

}  // namespace

void COpenLogListDlg::ReadWindow(int first, int count) {
    int end = std::min(first + count, m_nWellCount);
    // A window nearer the end is read in the reverse order, from the end.
    BOOL reversed = first > m_nWellCount / 2;
    int offset = reversed ? m_nWellCount - end : first;
    CString rows = "SELECT UWI FROM ZQ_WELL" + (m_strWellFilter.IsEmpty() ? CString() : " WHERE " + m_strWellFilter) +
                   " ORDER BY " + OrderText(m_arrOrder, reversed) +
                   AfxFormatC(" LIMIT %d OFFSET %d", std::max(end - first, 0), offset).c_str();
    CWellSet set(m_pDatabase);
    set.m_strSort = OrderText(m_arrOrder);
    OpenSet(set, "UWI IN (" + rows + ")", IsPostgreSQL() && IsComputedOrder(m_arrOrder));
    DeleteEntries();
    m_nFirstWell = first;
    for (; set.IsOpen() && !set.IsEOF(); set.MoveNext()) {
        auto* e = new CWellEntry;
        e->m_strUWI = set.m_UWI;
        e->m_strStorageUnits = set.m_STORAGE_UNITS;
        e->m_strWellName = set.m_WELL_NAME;
        FormatDateText(set.m_SPUD_DATE, e->m_strSpudDate, "MMM DD, YYYY");
        e->m_strProvState = set.m_PROVINCE_STATE;
        e->m_strDistrict = set.m_DISTRICT;
        e->m_strCountry = set.m_COUNTRY;
        e->m_strCounty = set.m_COUNTY;
        e->m_strHoleDirection = set.m_HOLE_DIRECTION;
        e->m_strGroundElev = set.m_GROUND_ELEV.m_strText;
        e->m_strTotalDepth = set.m_DRILL_TOTAL_DEPTH.m_strText;
        e->m_strLicense = set.m_WELL_NO;
        e->m_strField = set.m_ASSIGNED_FIELD;
        e->m_strPool = set.m_FIELD_POOL_WILDCAT;
        e->m_strWellStatus = set.m_WELL_STATUS;
        m_arrWells.push_back(e);
    }
    set.Close();
}

void COpenLogListDlg::LoadWells(const CString& filter, const CString& sort) {
    CWaitCursor wait;
    if (!m_pDatabase)
        return;
    std::vector<CFinderSortTerm> order;
    if (!sort.IsEmpty())
        order.push_back({sort, 0, FALSE});
    if (sort.CompareNoCase("UWI") != 0)
        order.push_back({"UWI", 0, FALSE});
    const CString oldFilter = m_strWellFilter;
    const std::vector<CFinderSortTerm> oldOrder = m_arrOrder;
    const int oldCount = m_nWellCount;
    try {
        // The first load (the dialog's opening) counts on the dialog's connection while the second
        // one is opened beside it: opening a connection costs about what it would spare.
        const BOOL first = !m_bCountDatabaseTried;
        StartCountDatabase();
        CFinderCount count(
            first ? nullptr : CountDatabase(), *m_pDatabase,
            [filter](CDatabase& db, BOOL second) { return CountWells(db, second, filter); }, TRUE);
        m_strWellFilter = filter;
        m_arrOrder = order;
        // The first window is the first rows, whatever the count: while the count runs beside,
        // read as from a list without end.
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
        m_bWellsQueried = TRUE;
    } catch (CDBException& e) {
        m_strWellFilter = oldFilter;
        m_arrOrder = oldOrder;
        m_nWellCount = oldCount;
        DeleteEntries();   // the rows are read again as the list shows them
        ShowDatabaseError(e.m_strError);
    }
}

const CWellEntry* COpenLogListDlg::WellAt(int row) {
    if (row < 0 || row >= m_nWellCount)
        return nullptr;
    if (row < m_nFirstWell || row >= m_nFirstWell + static_cast<int>(m_arrWells.size())) {
        if (!m_bWellsQueried || !m_pDatabase)
            return nullptr;
        try {
            ReadWindow(std::max(0, row - kWindowRows / 4), kWindowRows);
        } catch (CDBException&) {
            DeleteEntries();   // a row that cannot be read shows empty
            return nullptr;
        }
        if (row < m_nFirstWell || row >= m_nFirstWell + static_cast<int>(m_arrWells.size()))
            return nullptr;
    }
    return m_arrWells[static_cast<size_t>(row - m_nFirstWell)];
}

void COpenLogListDlg::OnColumnClick(int column) {
    if (!m_bWellsQueried || !m_pDatabase || m_nWellCount == 0)
        return;
    std::vector<CFinderSortTerm> order = ClickOrder(m_arrOrder, column, SortFlag() == 1);
    int selected = m_lcWells.GetNextItem(-1, LVNI_SELECTED);
    const CWellEntry* entry = selected >= 0 ? WellAt(selected) : nullptr;
    const CString selectedUWI = entry ? entry->m_strUWI : CString();
    const std::vector<CFinderSortTerm> oldOrder = m_arrOrder;
    CWaitCursor wait;
    try {
        // The selected well's place is counted beside the window, in case it is not in it.
        std::unique_ptr<CFinderCount> place;
        if (entry)
            place = std::make_unique<CFinderCount>(
                CountDatabase(), *m_pDatabase,
                [filter = m_strWellFilter, order, selectedUWI](CDatabase& db, BOOL second) {
                    return CountWells(db, second, filter, &order, selectedUWI);
                },
                FALSE);
        m_arrOrder = order;
        ReadWindow(0, kWindowRows);
        // The selected well keeps its selection at its new place: in the first rows, or counted.
        if (entry) {
            auto found = std::find_if(m_arrWells.begin(), m_arrWells.end(),
                                      [&](const CWellEntry* e) { return e->m_strUWI == selectedUWI; });
            selected = found != m_arrWells.end() ? static_cast<int>(found - m_arrWells.begin())
                                                 : static_cast<int>(place->Result());
        }
    } catch (CDBException& e) {
        m_arrOrder = oldOrder;
        DeleteEntries();
        ShowDatabaseError(e.m_strError);
        return;
    }
    m_lcWells.SetOwnerDataRows(m_nWellCount, selected);
}
