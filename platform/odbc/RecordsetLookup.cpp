// CRecordset::RequeryFilter: the set's query run again with one filter after another, on a
// statement prepared once for every filter of the same shape.
#include "platform/odbc/RecordsetImpl.h"

// Runs the query with the set's current filter and sort. The column list and the sort, which do
// not change from one filter to the next, are built and rewritten once; the filter's literals go
// in as parameters, so that filters of one shape share the prepared statement (and its column
// bindings).
void CRecordsetImpl::RunLookup()
{
    CDatabase& db = Db();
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
                                    : dialect.Rewrite(sort, &lookupNames, &lookupDates).str();
        lookupKey = key;
    }
    std::string text = lookupHead;
    if (!rs.m_strFilter.IsEmpty()) {
        text += " WHERE ";
        text += dialect.Rewrite(rs.m_strFilter, &lookupNames, &lookupDates).str();
    }
    if (!lookupSort.empty()) {
        text += " ORDER BY ";
        text += lookupSort;
    }
    rs.m_strSQL = text;

    std::vector<std::string> values;
    std::string shape = WithLiteralsAsParameters(text, values);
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
    SQLRETURN r = SQLExecute(h);
    if (!db.Check(r))
        db.ThrowDBException(r, h);
    executed = true;
    ResetWalk();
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
    m_lRecordCount = 0;
    impl.PositionTo(0);
    if (m_bEOF)
        m_bBOF = TRUE;
    return TRUE;
}
