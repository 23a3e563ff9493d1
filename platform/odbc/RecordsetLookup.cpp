// CRecordset::RequeryFilter: the set's query run again with one filter after another, on a
// statement prepared once for every filter of the same shape.
#include "platform/odbc/RecordsetImpl.h"
#include "platform/odbc/SqlText.h"

#include <atomic>
#include <system_error>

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
    {
        CRunning running(Db(), select.Get());   // CDatabase::Cancel stops it
        ExecuteLookup();
    }
    executed = true;
    ResetWalk();
}

// Makes the statement ready to run with the set's current filter and sort, so that ExecuteLookup
// has only to send it. The column list and the sort, which do not change from one filter to the
// next, are built, rewritten and stripped of their literals once; per filter only the filter is.
// The filter's literals go in as parameters, so that filters of one shape share the prepared
// statement (and its column bindings). With `preparedOnly`, nothing is done and FALSE returned
// unless the statement prepared already serves: the set's bindings, and so the row
// being walked, stay as they are.
bool CRecordsetImpl::PrepareLookup(bool preparedOnly)
{
    CDatabase& db = Db();
    db.SettleReadAhead(&rs);   // another set's fetch ahead
    const CSqlDialect& dialect = db.GetDialect();
    std::string key = openSql + '\n' + rs.m_strSort.str() + '\n' + std::to_string(rs.m_dwOptions);
    if (preparedOnly && key != lookupKey)
        return false;
    if (key != lookupKey) {
        CString filter = rs.m_strFilter;
        CString sort = rs.m_strSort;
        rs.m_strFilter.Empty();
        rs.m_strSort.Empty();
        BuildQuery(openSql.c_str());
        rs.m_strFilter = filter;
        rs.m_strSort = sort;
        lookupShownHead = rs.m_strSQL.str();
        lookupHead = nulColumn != 0 ? nulSql : lookupShownHead;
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

    std::vector<std::string> values = lookupHeadValues;
    std::string shape = lookupHeadShape + WithLiteralsAsParameters(filter, values) + lookupSortShape;
    values.insert(values.end(), lookupSortValues.begin(), lookupSortValues.end());
    bool reuse = select && shape == preparedShape && preparedGeneration == db.GetStatementGeneration();
    if (preparedOnly && !reuse)
        return false;
    if (!reuse) {
        // A run of the set's query before (a lookup's is never one): its blocks and cursor go.
        DropReadAhead();
        CloseOwnCursor();
    }
    rs.m_strSQL = lookupShownHead + filter + lookupSort;
    if (nulColumn != 0)
        nulSql = lookupHead + filter + lookupSort;
    lookupText.clear();
    if (dialect.GetDbms() == CSqlDialect::dbmsPostgreSQL && PrepareServerLookup(shape, values))
        return true;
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
    return true;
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
    try {
        impl.RunLookup();
    } catch (CDBException& e) {
        impl.NameRefusedKey(e);
        throw;
    }
    impl.ToFirstRow();
    return TRUE;
}

// A run has just started: no row fetched or read yet.
void CRecordsetImpl::ResetWalk()
{
    generation = Db().GetCursorGeneration();
    blockStart = 0;
    rowsFetched = 0;
    for (BlockSlot& slot : slots)
        slot.rows = 0;
    latestSlot = 0;
    rowSlot = 0;
    exhausted = false;
    pos = -1;
    rowRead = false;
    lookAheadFilled = 0;   // blocks read ahead belong to the run taken ahead only
    lookAheadNext = 0;
    walkBesideSending = false;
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
    // The same run already going (StartSendingBesideWalk), with nothing held since.
    if (lookAhead != nullptr && impl.sender.joinable() && impl.lookAheadFilter == lookAhead &&
        impl.pendingUpdates.empty() && impl.pendingRows.empty())
        return;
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
    impl.StartLookAhead(lookAhead);
}

// The held updates sent and then the lookup PrepareLookup made ready run, on a thread.
void CRecordsetImpl::StartLookAhead(const char* lookAhead)
{
    lookAheadFilter = lookAhead;
    lookAheadRan = false;
    FlushUpdates(true);   // its thread runs the lookup after the updates
    if (sender.joinable())
        return;
    try {
        sender.Start([this]() { RunLookAhead(); });
        updatesInFlight = true;   // the set's own Edit and Update do not wait for it
    } catch (const std::system_error&) {
        lookAheadFilter.clear();   // no thread to be had: the lookup runs when it is taken
    }
}

void CRecordsetImpl::RunLookAhead()
{
    if (lookAheadFilter.empty() || sendError)
        return;
    lookAheadRead = 0;
    try {
        ExecuteLookup();
        ReadLookAheadRows();
        lookAheadRan = true;
    } catch (...) {
        // Run again by RequeryFilter, which reports the failure.
        lookAheadRead = 0;
    }
}

// The run's rows read into lookAheadBlocks, up to kLookAheadBytes, as the walk's fetches would
// read them: the driver has them in memory already (SQLite; PostgreSQL's EXECUTE), or its cursor
// brings them. A set with long columns reads them from the driver's current row.
void CRecordsetImpl::ReadLookAheadRows()
{
    static constexpr size_t kLookAheadBytes = 2 * kBlockBytes;
    lookAheadComplete = false;
    if (!packedRows || hasLongData)
        return;
    size_t bytes = 0;
    while (!lookAheadComplete && bytes < kLookAheadBytes) {
        if (lookAheadRead == lookAheadBlocks.size())
            lookAheadBlocks.emplace_back();
        BlockSlot& block = lookAheadBlocks[lookAheadRead];
        ClearPackedSlot(block);
        block.rows = PacksRecordText() ? ReadPackedRowset(block, rowsetSize, lookAheadComplete)
                                       : FetchPackedRows(block, lookAheadComplete);
        bytes += block.packedSize;
        ++lookAheadRead;
    }
}

// The walk's next block, as a fetch would make it, from those the thread read ahead; FALSE when
// none is left (the rows after them are fetched).
bool CRecordsetImpl::TakeLookAheadBlock(BlockSlot& slot, long end)
{
    if (lookAheadNext == lookAheadFilled)
        return false;
    std::swap(slot, walkBlocks[lookAheadNext++]);
    slot.start = end;
    rowsFetched = slot.rows;
    if (lookAheadNext == lookAheadFilled) {
        exhausted = walkComplete;
        lookAheadFilled = lookAheadNext = 0;
        if (!exhausted)
            FinishSending(true);   // the driver is used again: the updates beside the walk go first
    }
    return true;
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
    // The blocks read go to the walk; the thread reads the next run into those it left.
    std::swap(impl.walkBlocks, impl.lookAheadBlocks);
    impl.walkComplete = impl.lookAheadComplete;
    impl.lookAheadFilled = impl.lookAheadRead;
    impl.ToFirstRow();
    return TRUE;
}

BOOL CRecordset::StartSendingBesideWalk(const char* lookAhead)
{
    CRecordsetImpl& impl = *m_pImpl;
    // The walk's rows all in its blocks: those left, or none when it took the last.
    if (!impl.walkComplete || (impl.lookAheadFilled == 0 && !impl.exhausted) || impl.sender.joinable() ||
        !impl.pendingRows.empty() || m_nEditMode != noMode || !IsOpen() || impl.catalog)
        return FALSE;
    if (lookAhead != nullptr && *lookAhead != '\0') {
        const CString filter = m_strFilter;
        m_strFilter = lookAhead;
        if (!impl.PrepareLookup(true)) {
            m_strFilter = filter;
            return FALSE;
        }
    }
    std::unordered_set<std::string> ids = std::move(impl.pendingUpdateIds);
    if (lookAhead != nullptr && *lookAhead != '\0')
        impl.StartLookAhead(lookAhead);
    else
        impl.FlushUpdates(true);
    impl.sendingUpdateIds = std::move(ids);
    impl.walkBesideSending = impl.sender.joinable();
    return TRUE;
}

// A move over the rows StartSendingBesideWalk left to the walk uses no connection: the thread
// is not waited for while nothing is held.
void CRecordsetImpl::FlushBeforeMove()
{
    if (walkBesideSending && pendingRows.empty() && pendingUpdates.empty())
        return;
    FlushInserts();
}
