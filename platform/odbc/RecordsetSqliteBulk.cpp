// The SQLite form of a batched insert: the held-back rows go as one blob, laid out as
// sqlite/xferrows.h says, which the project's SQLite extension expands back into rows:
//
//   INSERT INTO T (A, B) SELECT v0, v1 FROM xfer_rows(?)
//
// SQLite's driver compiles a statement again on every execution, also for each set of an array
// of parameters; a many-row VALUES then costs a compilation of every value of every row. This
// statement is short and the same for any number of rows: each batch costs one compilation of
// one expression per column. The values keep their kinds (integer, double, text, NULL), and the
// column's affinity converts them as it converts the same values bound one row at a time, so a
// row stores the same whichever way it was sent. A failed batch stores none of its rows (the
// statement's rollback) and its rows then go one at a time (SendArrays).
//
// Also here: which form a batch takes on the connection at hand (BulkInsertable and the two
// after it), this one or the PostgreSQL arrays of RecordsetArrayInsert.cpp.
#include "platform/odbc/RecordsetImpl.h"

#include "platform/odbc/SqlDialect.h"
#include "platform/odbc/sqlite/xferrows.h"

#include <cstdint>
#include <cstring>

namespace {

// Whether a field's values can go in the blob: what the record sets hold back for a batch.
bool InBlob(const FieldInfo& f, bool datesAsText)
{
    switch (f.valueType) {
    case CFieldExchange::valueText:
    case CFieldExchange::valueLong:
    case CFieldExchange::valueInt:
    case CFieldExchange::valueDouble:
        return true;
    case CFieldExchange::valueTimestamp:
    case CFieldExchange::valueTime:
        return datesAsText;
    default:
        return false;
    }
}

template <class T> void AppendRaw(std::string& out, T value)
{
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof value);
}

void AppendTagged(std::string& out, char tag, const char* bytes, size_t length)
{
    if (length > UINT32_MAX)
        AfxThrowDBException(AFX_SQL_ERROR, "A value is too long to be sent in a batch.");
    out += tag;
    AppendRaw(out, static_cast<uint32_t>(length));
    out.append(bytes, length);
}

// One value in the blob, of the kind the driver would have bound it as.
void AppendValue(std::string& out, const ParamValue& p)
{
    if (p.indicator == SQL_NULL_DATA) {
        out += static_cast<char>(XFER_ROWS_NULL);
        return;
    }
    switch (p.cType) {
    case SQL_C_SLONG:
        out += static_cast<char>(XFER_ROWS_INTEGER);
        AppendRaw(out, static_cast<int64_t>(p.integer));
        return;
    case SQL_C_DOUBLE:
        out += static_cast<char>(XFER_ROWS_REAL);
        AppendRaw(out, p.real);
        return;
    case SQL_C_CHAR:
        AppendTagged(out, static_cast<char>(XFER_ROWS_TEXT), p.text.data(), p.text.size());
        return;
    default:
        // No other kind is held back (see InBlob).
        AfxThrowDBException(AFX_SQL_ERROR, "A value of this kind cannot be sent in a batch.");
    }
}

} // namespace

bool CRecordsetImpl::RowBlobTakes(const std::vector<int>& columns, size_t extra) const
{
    const CSqlDialect& dialect = rs.m_pDatabase->GetDialect();
    if (dialect.GetDbms() != CSqlDialect::dbmsSQLite || columns.empty() ||
        columns.size() + extra > XFER_ROWS_MAX_COLUMNS)
        return false;
    for (int i : columns)
        if (!InBlob(fields[static_cast<size_t>(i)], dialect.DatesAsText()))
            return false;
    return true;
}

bool CRecordsetImpl::RowBlobInsertable() const
{
    return RowBlobTakes(insertFields, 0);
}

std::string CRecordsetImpl::RowBlobInsertSql()
{
    const CSqlDialect& dialect = Db().GetDialect();
    std::string names, values;
    for (size_t k = 0; k < insertFields.size(); ++k) {
        names += (k == 0 ? "" : ", ") + dialect.QuoteIdentifier(fields[static_cast<size_t>(insertFields[k])].name).str();
        values += (k == 0 ? "v" : ", v") + std::to_string(k);
    }
    return "INSERT INTO " + rs.m_strTableName.str() + " (" + names + ") SELECT " + values + " FROM xfer_rows(?)";
}

// The rows as the one blob parameter of RowBlobInsertSql.
std::vector<ParamValue> CRecordsetImpl::RowBlobValues(const std::vector<std::vector<ParamValue>>& rows,
                                                      size_t columns, size_t bytes)
{
    std::vector<ParamValue> values(1);
    ParamValue& p = values[0];
    std::string& blob = p.text;
    blob.reserve(XFER_ROWS_HEADER_BYTES + bytes + rows.size() * columns * 5);
    AppendRaw(blob, static_cast<uint32_t>(columns));
    AppendRaw(blob, static_cast<uint32_t>(rows.size()));
    for (const std::vector<ParamValue>& row : rows)
        for (const ParamValue& value : row)
            AppendValue(blob, value);
    p.cType = SQL_C_BINARY;
    p.sqlType = SQL_LONGVARBINARY;
    p.columnSize = std::max<SQLULEN>(blob.size(), 1);
    p.length = p.indicator = static_cast<SQLLEN>(blob.size());
    return values;
}

bool CRecordsetImpl::BulkInsertable() const
{
    return RowBlobInsertable() || ArrayInsertable();
}

std::string CRecordsetImpl::BulkInsertSql()
{
    return RowBlobInsertable() ? RowBlobInsertSql() : ArrayInsertSql();
}

std::vector<ParamValue> CRecordsetImpl::BulkValues(const std::vector<std::vector<ParamValue>>& rows, size_t bytes)
{
    return RowBlobInsertable() ? RowBlobValues(rows, insertFields.size(), bytes) : TakeArrays(rows);
}
