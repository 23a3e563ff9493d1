// Batched updates on PostgreSQL (CRecordset::SetUpdateBatch): inside a transaction, the rows that
// Update changes are held back and sent together, one statement for rows that change the same
// columns, each column's new values and the rows' identifiers as array literals:
//
//   UPDATE T AS xfer_t SET A = xfer_v.c1, B = xfer_v.c2
//   FROM (SELECT unnest(CAST(? AS tid[])) AS xfer_row, unnest(CAST(? AS text[])) AS c1, ...) AS xfer_v
//   WHERE xfer_t.ctid = xfer_v.xfer_row
//
// Each row sent alone costs the driver a savepoint and its release and the server a statement of
// its own; a batch costs them once. Only the changed columns are listed, as for a row sent alone.
// Anything that reads the table or sends another statement sends the held rows first (every flush
// of held inserts does), except the Edit and Update of the set itself; an insert held back after
// them waits until they are sent, so that the rows go to the server in the order they were
// stored. A batch that fails stores none of its rows (the driver's per-statement rollback); the
// rows then go one at a time, so that the error raised is the one of the first row that fails.
#include "platform/odbc/RecordsetImpl.h"

#include "platform/odbc/SqlDialect.h"

#include <algorithm>

std::string CRecordsetImpl::UpdateSql(const std::vector<int>& columns) const
{
    const CSqlDialect& dialect = Db().GetDialect();
    std::string sets;
    for (int i : columns)
        sets += (sets.empty() ? "" : ", ") + dialect.QuoteIdentifier(fields[static_cast<size_t>(i)].name).str() + " = ?";
    std::string sql = "UPDATE " + rs.m_strTableName.str() + " SET " + sets + " WHERE " + dialect.GetRowIdCondition();
    if (dialect.ReturnsRowId())
        sql += std::string(" RETURNING ") + dialect.GetRowIdColumn();
    return sql;
}

std::string CRecordsetImpl::ArrayUpdateSql() const
{
    const CSqlDialect& dialect = Db().GetDialect();
    std::string sets;
    std::string arrays = "unnest(CAST(? AS tid[])) AS xfer_row";
    for (size_t k = 0; k < updateFields.size(); ++k) {
        const FieldInfo& f = fields[static_cast<size_t>(updateFields[k])];
        std::string value = "c" + std::to_string(k + 1);
        sets += (sets.empty() ? "" : ", ") + dialect.QuoteIdentifier(f.name).str() + " = xfer_v." + value;
        arrays += ", unnest(CAST(? AS " + std::string(ArrayElementTypeOf(f)) + "[])) AS " + value;
    }
    return "UPDATE " + rs.m_strTableName.str() + " AS xfer_t SET " + sets + " FROM (SELECT " + arrays +
           ") AS xfer_v WHERE xfer_t." + dialect.GetRowIdColumn() + " = xfer_v.xfer_row";
}

// Holds the changed fields' values (`params`: one per listed field, and one more left for the
// row's identifier) back for the next batch; FALSE when the row is to be sent alone as before.
bool CRecordsetImpl::HoldUpdate(const std::string& key, const std::vector<int>& listed,
                                std::vector<ParamValue>& params)
{
    CDatabase& db = Db();
    if (!batchUpdates || !db.IsInTransaction() || !haveRowId ||
        db.GetDialect().GetDbms() != CSqlDialect::dbmsPostgreSQL)
        return false;
    for (int i : listed)
        if (ArrayElementTypeOf(fields[static_cast<size_t>(i)]) == nullptr)
            return false;
    const std::string id = rowId.str();
    if (!pendingUpdates.empty() &&
        (key != updateKey || std::find(pendingUpdateIds.begin(), pendingUpdateIds.end(), id) != pendingUpdateIds.end()))
        FlushUpdates();
    updateKey = key;
    updateFields = listed;
    // The identifier goes first: the arrays' order in ArrayUpdateSql.
    std::rotate(params.rbegin(), params.rbegin() + 1, params.rend());
    ParamValue& p = params.front();
    p.text = id;
    p.length = p.indicator = static_cast<SQLLEN>(id.size());
    p.columnSize = std::max<SQLULEN>(id.size(), 1);
    for (ParamValue& value : params) {
        value.data = nullptr;   // the values move with the row; see SendUpdates
        pendingUpdateBytes += value.text.size() + sizeof(double);
    }
    pendingUpdates.push_back(std::move(params));
    pendingUpdateIds.push_back(id);
    if (pendingUpdates.size() >= kArrayInsertRows || pendingUpdateBytes >= kInsertBatchBytes)
        FlushUpdates();
    return true;
}

void CRecordsetImpl::FlushUpdates()
{
    if (pendingUpdates.empty())
        return;
    FinishSending(true);
    Db().WaitForSentInserts();
    std::vector<std::vector<ParamValue>> rows = std::move(pendingUpdates);
    pendingUpdates.clear();
    pendingUpdateIds.clear();
    pendingUpdateBytes = 0;
    if (rows.size() > 1) {
        CStatement& statement = GetPrepared("V" + updateKey, ArrayUpdateSql());
        SQLHSTMT h = statement.Get();
        std::vector<ParamValue> arrays = ArrayValues(rows, updateFields.size() + 1);
        bool sent = false;
        SQLLEN affected = -1;
        try {
            for (ParamValue& p : arrays)
                p.data = p.text.c_str();
            BindParams(h, arrays);
            SQLRETURN r = SQLExecute(h);
            if (!Db().Check(r))
                Db().ThrowDBException(r, h);
            SQLRowCount(h, &affected);
            sent = true;
        } catch (CDBException&) {
        }
        SQLFreeStmt(h, SQL_CLOSE);
        SQLFreeStmt(h, SQL_RESET_PARAMS);
        if (sent) {
            // A row another statement changed or deleted since it was read is not updated.
            if (affected != static_cast<SQLLEN>(rows.size()))
                ThrowNoRow();
            KeepParamRows(rows);
            return;
        }
    }
    for (std::vector<ParamValue>& row : rows)
        ExecuteUpdateRow(row);
    KeepParamRows(rows);
}

// One held row alone, by the statement Update sends for a row of this shape.
void CRecordsetImpl::ExecuteUpdateRow(std::vector<ParamValue>& row)
{
    std::rotate(row.begin(), row.begin() + 1, row.end());   // the identifier back to the end
    CStatement* found = FindPrepared(updateKey);
    SQLHSTMT h = (found != nullptr ? *found : GetPrepared(updateKey, UpdateSql(updateFields))).Get();
    PointAtValues(row);
    BindParams(h, row);
    SQLRETURN r = SQLExecute(h);
    try {
        if (!Db().Check(r))
            Db().ThrowDBException(r, h);
        if (r == SQL_NO_DATA || ReadReturnedRowId(h).IsEmpty())
            ThrowNoRow();
    } catch (...) {
        SQLFreeStmt(h, SQL_CLOSE);
        throw;
    }
    SQLFreeStmt(h, SQL_CLOSE);
}

void CRecordset::SetUpdateBatch(BOOL batch)
{
    if (!batch)
        m_pImpl->FlushUpdates();
    m_pImpl->batchUpdates = batch != FALSE;
}
