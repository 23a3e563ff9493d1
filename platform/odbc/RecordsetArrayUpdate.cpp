// Batched updates (CRecordset::SetUpdateBatch): inside a transaction, the rows that Update
// changes are held back and sent together, one statement for rows that change the same columns.
// On PostgreSQL each column's new values and the rows' identifiers go as array literals:
//
//   UPDATE T AS xfer_t SET A = xfer_v.c1, B = xfer_v.c2
//   FROM (SELECT unnest((SELECT CAST(? AS tid[]))) AS xfer_row, unnest((SELECT CAST(? AS text[]))) AS c1, ...)
//   AS xfer_v WHERE xfer_t.ctid = xfer_v.xfer_row
//
// Each array is read in a subquery of its own, so that the server plans the statement without
// counting the array's elements: it then always fetches the rows by their identifiers. Counting
// them, it may scan the whole table instead, once for each held row, when it believes the table
// nearly empty, as it does of a wide table just filled and not yet analysed.
//
// On SQLite the rows go as one blob of the batched inserts (RecordsetSqliteBulk.cpp), each row the
// identifier and then the values:
//
//   UPDATE T AS xfer_t SET A = xfer_v.v1, B = xfer_v.v2 FROM xfer_rows(?) AS xfer_v
//   WHERE xfer_t.rowid = CAST(xfer_v.v0 AS INTEGER)
//
// Each row sent alone costs the PostgreSQL driver a savepoint and its release and the server a
// statement of its own, and SQLite's driver a compilation of the statement; a batch costs them
// once. The values keep the kinds they are bound with alone, and the columns' affinity converts
// them alike, so a row stores the same whichever way it was sent. Only the changed columns are listed, as for a row sent alone.
// Anything that reads the table or sends another statement sends the held rows first (every flush
// of held inserts does), except the Edit and Update of the set itself; an insert held back after
// them waits until they are sent, so that the rows go to the server in the order they were
// stored. A batch that fails stores none of its rows (the driver's per-statement rollback); the
// rows then go one at a time, so that the error raised is the one of the first row that fails.
#include "platform/odbc/RecordsetImpl.h"

#include "platform/odbc/SqlDialect.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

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
    std::string arrays = "unnest((SELECT CAST(? AS tid[]))) AS xfer_row";
    for (size_t k = 0; k < updateFields.size(); ++k) {
        const FieldInfo& f = fields[static_cast<size_t>(updateFields[k])];
        std::string value = "c" + std::to_string(k + 1);
        sets += (sets.empty() ? "" : ", ") + dialect.QuoteIdentifier(f.name).str() + " = xfer_v." + value;
        arrays += ", unnest((SELECT CAST(? AS " + std::string(ArrayElementTypeOf(f)) + "[]))) AS " + value;
    }
    return "UPDATE " + rs.m_strTableName.str() + " AS xfer_t SET " + sets + " FROM (SELECT " + arrays +
           ") AS xfer_v WHERE xfer_t." + dialect.GetRowIdColumn() + " = xfer_v.xfer_row";
}

std::string CRecordsetImpl::RowBlobUpdateSql() const
{
    const CSqlDialect& dialect = Db().GetDialect();
    std::string sets;
    for (size_t k = 0; k < updateFields.size(); ++k)
        sets += (k == 0 ? "" : ", ") + dialect.QuoteIdentifier(fields[static_cast<size_t>(updateFields[k])].name).str() +
                " = xfer_v.v" + std::to_string(k + 1);
    return "UPDATE " + rs.m_strTableName.str() + " AS xfer_t SET " + sets + " FROM xfer_rows(?) AS xfer_v WHERE xfer_t." +
           dialect.GetRowIdColumn() + " = CAST(xfer_v.v0 AS INTEGER)";
}

// Holds the changed fields' values (`params`: one per listed field, and one more left for the
// row's identifier) back for the next batch; FALSE when the row is to be sent alone as before.
bool CRecordsetImpl::HoldUpdate(const std::string& key, const std::vector<int>& listed,
                                std::vector<ParamValue>& params)
{
    CDatabase& db = Db();
    if (!batchUpdates || !db.IsInTransaction() || !haveRowId)
        return false;
    const std::string id = rowId.str();
    bool apart = false;   // the row cannot join the rows held now
    switch (db.GetDialect().GetDbms()) {
    case CSqlDialect::dbmsPostgreSQL:
        for (int i : listed)
            if (ArrayElementTypeOf(fields[static_cast<size_t>(i)]) == nullptr)
                return false;
        // A row held twice would be changed once.
        apart = pendingUpdateIds.count(id) != 0;
        break;
    case CSqlDialect::dbmsSQLite: {
        if (!RowBlobTakes(listed, 1))
            return false;
        // SQLite's UPDATE ... FROM changes the rows in the order of their identifiers: a batch
        // holds rows whose identifiers rise in the order they were stored, so that they change in
        // that order, as sent alone (a unique column's values then move the same way), and no
        // row twice.
        char* end = nullptr;
        const long long number = std::strtoll(id.c_str(), &end, 10);
        if (end == id.c_str() || *end != '\0')
            return false;
        apart = !pendingUpdates.empty() && number <= lastHeldRowId;
        lastHeldRowId = number;
        break;
    }
    default:
        return false;
    }
    if (!pendingUpdates.empty() && (key != updateKey || apart))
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
    pendingUpdateIds.insert(id);
    if (pendingUpdates.size() >= kArrayInsertRows || pendingUpdateBytes >= kInsertBatchBytes)
        FlushUpdates();
    return true;
}

void CRecordsetImpl::FlushUpdates(bool background)
{
    if (pendingUpdates.empty())
        return;
    FinishSending(true);
    Db().WaitForSentInserts();
    std::vector<std::vector<ParamValue>> rows = std::move(pendingUpdates);
    const size_t bytes = pendingUpdateBytes;
    pendingUpdates.clear();
    pendingUpdateIds.clear();
    pendingUpdateBytes = 0;
    // Both statements are prepared here, so that a sending thread uses the connection for
    // nothing else (the second, when new, may have pushed the first out of the cache).
    const bool blob = Db().GetDialect().GetDbms() == CSqlDialect::dbmsSQLite;
    const std::string batchKey = "V" + updateKey;
    if (rows.size() > 1)
        GetPrepared(batchKey, blob ? RowBlobUpdateSql() : ArrayUpdateSql());
    CStatement* found = FindPrepared(updateKey);
    CStatement& one = found != nullptr ? *found : GetPrepared(updateKey, UpdateSql(updateFields));
    if (rows.size() < 2) {
        for (std::vector<ParamValue>& row : rows)
            ExecuteUpdateRow(one, row);
        KeepParamRows(rows);
        return;
    }
    found = FindPrepared(batchKey);
    CStatement& many = found != nullptr ? *found : GetPrepared(batchKey, blob ? RowBlobUpdateSql() : ArrayUpdateSql());
    std::vector<ParamValue> values = blob ? RowBlobValues(rows, updateFields.size() + 1, bytes)
                                          : ArrayValues(rows, updateFields.size() + 1);
    if (background) {
        sendingArrays = std::move(values);
        sendingRows = std::move(rows);
        try {
            updatesInFlight = true;
            sender.Start([this, &many, &one]() {
                try {
                    SendUpdates(many, one, sendingArrays, sendingRows);
                } catch (...) {
                    sendError = std::current_exception();
                }
                RunLookAhead();
            });
            return;
        } catch (const std::system_error&) {
            // No thread to be had: this batch goes from here.
            values = std::move(sendingArrays);
            rows = std::move(sendingRows);
            sendingArrays.clear();
            sendingRows.clear();
        }
    }
    SendUpdates(many, one, values, rows);
    KeepParamRows(rows);
}

// Sends the held rows as one statement (`values`: its blob or arrays); when that fails (and
// changed none of them), the rows one at a time, so that the error raised is the one of the first
// row that fails. Touches only the two statements, the values and the rows, so that it can run
// beside the reading of the next records.
void CRecordsetImpl::SendUpdates(CStatement& many, CStatement& one, std::vector<ParamValue>& values,
                                 std::vector<std::vector<ParamValue>>& rows)
{
    SQLHSTMT h = many.Get();
    bool sent = false;
    SQLLEN affected = -1;
    try {
        for (ParamValue& p : values)
            p.data = p.text.c_str();
        BindParams(h, values);
        SQLRETURN r = SQLExecute(h);
        if (!Db().Check(r))
            Db().ThrowDBException(r, h);
        SQLRowCount(h, &affected);
        Db().StoreWrite();
        sent = true;
    } catch (CDBException&) {
    }
    SQLFreeStmt(h, SQL_CLOSE);
    SQLFreeStmt(h, SQL_RESET_PARAMS);
    if (sent) {
        // A row another statement changed or deleted since it was read is not updated.
        if (affected != static_cast<SQLLEN>(rows.size()))
            ThrowNoRow();
        return;
    }
    for (std::vector<ParamValue>& row : rows)
        ExecuteUpdateRow(one, row);
}

// One held row alone, by the statement Update sends for a row of this shape.
void CRecordsetImpl::ExecuteUpdateRow(CStatement& one, std::vector<ParamValue>& row)
{
    std::rotate(row.begin(), row.begin() + 1, row.end());   // the identifier back to the end
    SQLHSTMT h = one.Get();
    PointAtValues(row);
    BindParams(h, row);
    SQLRETURN r = SQLExecute(h);
    try {
        if (!Db().Check(r))
            Db().ThrowDBException(r, h);
        SQLLEN affected = -1;
        if (!Db().GetDialect().ReturnsRowId())
            SQLRowCount(h, &affected);
        if (r == SQL_NO_DATA || affected == 0 || (affected < 0 && ReadReturnedRowId(h).IsEmpty()))
            ThrowNoRow();
    } catch (...) {
        SQLFreeStmt(h, SQL_CLOSE);
        throw;
    }
    SQLFreeStmt(h, SQL_CLOSE);
    Db().StoreWrite();
}

void CRecordset::SetUpdateBatch(BOOL batch)
{
    if (!batch)
        m_pImpl->FlushUpdates();
    m_pImpl->batchUpdates = batch != FALSE;
}
