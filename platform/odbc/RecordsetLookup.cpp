// CRecordset::RequeryFilter: the set's query run again with one filter after another, on a
// statement prepared once for every filter of the same shape.
#include "platform/odbc/RecordsetImpl.h"
#include "platform/odbc/SqlText.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace {

// The shape's parameter marks ("?", outside names between double quotes and comments) numbered
// as the server's own ($1, $2, ...).
std::string NumberedParameters(const std::string& shape)
{
    std::string out;
    out.reserve(shape.size() + 16);
    int number = 0;
    for (size_t i = 0; i < shape.size();) {
        size_t end = EndOfQuotedNameOrComment(shape, i);
        if (end != std::string::npos) {
            out.append(shape, i, end - i);
            i = end;
        } else {
            if (shape[i] == '?') {
                out += '$';
                out += std::to_string(++number);
            } else {
                out += shape[i];
            }
            ++i;
        }
    }
    return out;
}

} // namespace

// Runs the query with the set's current filter and sort.
void CRecordsetImpl::RunLookup()
{
    PrepareLookup();
    ExecuteLookup();
    executed = true;
    ResetWalk();
}

// Makes the statement ready to run with the set's current filter and sort, so that ExecuteLookup
// has only to send it. The column list and the sort, which do not change from one filter to the
// next, are built, rewritten and stripped of their literals once; per filter only the filter is.
// The filter's literals go in as parameters, so that filters of one shape share the prepared
// statement (and its column bindings).
void CRecordsetImpl::PrepareLookup()
{
    CDatabase& db = Db();
    db.SettleReadAhead(&rs);   // another set's fetch ahead
    const CSqlDialect& dialect = db.GetDialect();
    std::string key = openSql + '\n' + rs.m_strSort.str() + '\n' + std::to_string(rs.m_dwOptions);
    if (key != lookupKey) {
        CString filter = rs.m_strFilter;
        CString sort = rs.m_strSort;
        rs.m_strFilter.Empty();
        rs.m_strSort.Empty();
        BuildQuery(openSql.c_str());
        rs.m_strFilter = filter;
        rs.m_strSort = sort;
        lookupHead = rs.m_strSQL.str();
        lookupNames.clear();
        lookupDates.clear();
        for (const FieldInfo& f : fields) {
            if (f.plain)
                lookupNames.push_back(f.name);
            if (f.plain && f.kind == CColumnDescriptor::kindDate)
                lookupDates.push_back(f.name);
        }
        lookupSort = sort.IsEmpty() ? std::string()
                                    : " ORDER BY " + dialect.Rewrite(sort, &lookupNames, &lookupDates).str();
        lookupHeadValues.clear();
        lookupHeadShape = WithLiteralsAsParameters(lookupHead, lookupHeadValues);
        lookupSortValues.clear();
        lookupSortShape = WithLiteralsAsParameters(lookupSort, lookupSortValues);
        lookupKey = key;
    }
    std::string filter;
    if (!rs.m_strFilter.IsEmpty())
        filter = " WHERE " + dialect.Rewrite(rs.m_strFilter, &lookupNames, &lookupDates).str();
    rs.m_strSQL = lookupHead + filter + lookupSort;

    std::vector<std::string> values = lookupHeadValues;
    std::string shape = lookupHeadShape + WithLiteralsAsParameters(filter, values) + lookupSortShape;
    values.insert(values.end(), lookupSortValues.begin(), lookupSortValues.end());
    lookupText.clear();
    if (dialect.GetDbms() == CSqlDialect::dbmsPostgreSQL && PrepareServerLookup(shape, values))
        return;
    bool reuse = select && shape == preparedShape && preparedGeneration == db.GetStatementGeneration();
    SQLHSTMT h;
    if (reuse) {
        h = select.Get();
        SQLFreeStmt(h, SQL_CLOSE);
    } else {
        select.Allocate(db);
        preparedShape.clear();
        h = select.Get();
        rs.m_hstmt = h;
        std::string driverText = ToDriverText(db, shape);
        SQLRETURN r = SQLPrepare(h, reinterpret_cast<SQLCHAR*>(driverText.data()),
                                 static_cast<SQLINTEGER>(driverText.size()));
        if (!SQL_SUCCEEDED(r))
            db.ThrowDBException(r, h);
        preparedShape = shape;
        preparedGeneration = db.GetStatementGeneration();
    }
    BindLiterals(h, values);
    if (!reuse)
        Bind();
}

// Sends the statement PrepareLookup made ready. Touches only that statement, so that it can run
// beside the storing of records (StartSendingUpdates).
void CRecordsetImpl::ExecuteLookup()
{
    CDatabase& db = Db();
    SQLHSTMT h = select.Get();
    SQLRETURN r = lookupText.empty()
                      ? SQLExecute(h)
                      : SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(lookupText.data()),
                                      static_cast<SQLINTEGER>(lookupText.size()));
    if (!db.Check(r))
        db.ThrowDBException(r, h);
}

// PostgreSQL: the lookup's SELECT is prepared on the server once per shape under a name of its
// own (PREPARE), and each filter runs it with its literals (EXECUTE, made ready in lookupText):
// one round trip per lookup, which the server neither parses nor plans again. The driver sends
// any other SELECT through a cursor of its own (declared, fetched from, closed: two round trips)
// and an ODBC-prepared one with its savepoint in a round trip of its own; an EXECUTE it sends in
// one piece with the savepoint, and reads its rows, those of one key, whole. A shape the server
// will not prepare (a parameter whose type it cannot tell) is left to the driver's form: FALSE.
bool CRecordsetImpl::PrepareServerLookup(const std::string& shape, const std::vector<std::string>& values)
{
    CDatabase& db = Db();
    if (shape == serverLookupRefused)
        return false;
    bool reuse = select && !serverLookupName.empty() && shape == preparedShape &&
                 preparedGeneration == db.GetStatementGeneration();
    if (!reuse) {
        DropServerLookup();
        static std::atomic<unsigned> counter{0};
        std::string name = "xfer_lookup_" + std::to_string(++counter);
        CStatement prepare;
        prepare.Allocate(db);
        std::string text = ToDriverText(db, "PREPARE " + name + " AS " + NumberedParameters(shape));
        SQLRETURN r = SQLExecDirect(prepare.Get(), reinterpret_cast<SQLCHAR*>(text.data()),
                                    static_cast<SQLINTEGER>(text.size()));
        if (!SQL_SUCCEEDED(r)) {
            // The driver's per-statement rollback keeps the transaction usable.
            serverLookupRefused = shape;
            return false;
        }
        serverLookupName = name;
        select.Allocate(db);
        rs.m_hstmt = select.Get();
        preparedShape = shape;
        preparedGeneration = db.GetStatementGeneration();
        Bind();
    }
    SQLHSTMT h = select.Get();
    SQLFreeStmt(h, SQL_CLOSE);
    std::string text = "EXECUTE " + serverLookupName;
    for (size_t i = 0; i < values.size(); ++i) {
        text += i == 0 ? "(" : ", ";
        text += AfxSqlQuoteText(values[i].c_str(), db.GetDialect().BackslashEscapes()).str();
    }
    if (!values.empty())
        text += ")";
    lookupText = ToDriverText(db, text);
    return true;
}

// Frees the server's prepared lookup, if any. A failure (a transaction already broken off) is let
// pass: the statement then ends with the session, and its name is never used again.
void CRecordsetImpl::DropServerLookup()
{
    if (serverLookupName.empty())
        return;
    std::string name = std::move(serverLookupName);
    serverLookupName.clear();
    preparedShape.clear();
    try {
        CStatement drop;
        drop.Allocate(Db());
        std::string text = "DEALLOCATE " + name;
        SQLExecDirect(drop.Get(), reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
    } catch (CDBException&) {
    }
}

BOOL CRecordset::RequeryFilter(const char* filter)
{
    if (!IsOpen())
        return FALSE;
    CRecordsetImpl& impl = *m_pImpl;
    m_strFilter = filter;
    if (impl.catalog)
        return Requery();
    if (m_nEditMode != noMode)
        CancelUpdate();
    m_pDatabase->FlushInserts();
    impl.RunLookup();
    impl.ToFirstRow();
    return TRUE;
}

// The set on the first row of the run just made, as Requery leaves it.
void CRecordsetImpl::ToFirstRow()
{
    rs.m_lRecordCount = 0;
    PositionTo(0);
    if (rs.m_bEOF)
        rs.m_bBOF = TRUE;
}

void CRecordset::StartSendingUpdates(const char* lookAhead)
{
    CRecordsetImpl& impl = *m_pImpl;
    impl.FinishSending(true);
    impl.lookAheadFilter.clear();
    if (lookAhead == nullptr || *lookAhead == '\0' || !IsOpen() || impl.catalog) {
        impl.FlushUpdates(true);
        return;
    }
    // The run ahead sees the held inserts, as RequeryFilter's would; the held updates go first
    // on the thread.
    const bool keep = impl.readsKeepUpdates;
    impl.readsKeepUpdates = true;
    try {
        m_pDatabase->FlushInserts();
    } catch (...) {
        impl.readsKeepUpdates = keep;
        throw;
    }
    impl.readsKeepUpdates = keep;
    if (m_nEditMode != noMode)
        CancelUpdate();
    m_strFilter = lookAhead;
    impl.PrepareLookup();
    impl.lookAheadFilter = lookAhead;
    impl.lookAheadRan = false;
    impl.FlushUpdates(true);   // its thread runs the lookup after the updates
    if (impl.sender.joinable())
        return;
    try {
        impl.sender = std::thread([&impl]() { impl.RunLookAhead(); });
        impl.updatesInFlight = true;   // the set's own Edit and Update do not wait for it
    } catch (const std::system_error&) {
        impl.lookAheadFilter.clear();   // no thread to be had: the lookup runs when it is taken
    }
}

void CRecordsetImpl::RunLookAhead()
{
    if (lookAheadFilter.empty() || sendError)
        return;
    try {
        ExecuteLookup();
        lookAheadRan = true;
    } catch (...) {
        // Run again by RequeryFilter, which reports the failure.
    }
}

BOOL CRecordset::TakeLookupAhead(const char* filter)
{
    CRecordsetImpl& impl = *m_pImpl;
    impl.takingLookAhead = true;
    try {
        impl.FinishSending(true);
    } catch (...) {
        impl.takingLookAhead = false;
        impl.lookAheadFilter.clear();
        throw;
    }
    impl.takingLookAhead = false;
    const bool ran = impl.lookAheadRan && !impl.lookAheadFilter.empty() && impl.lookAheadFilter == filter &&
                     impl.pendingRows.empty() && IsOpen();
    impl.lookAheadFilter.clear();
    impl.lookAheadRan = false;
    impl.updatesInFlight = false;
    if (!ran)
        return FALSE;
    if (m_nEditMode != noMode)
        CancelUpdate();
    m_strFilter = filter;
    impl.executed = true;
    impl.ResetWalk();
    impl.ToFirstRow();
    return TRUE;
}
