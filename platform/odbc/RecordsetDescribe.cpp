// The result columns of a set as the driver describes them: their SQL types, and whether they
// take NULL.
//
// Asking a driver whether a column takes NULL (or for its concise type) can cost a query of the
// server's catalogue per table: PostgreSQL's driver looks the column up in the catalogue for
// them, while the verbose type it answers from the result's own row description. Only a set that
// can add or change rows needs the NULL rule at once (AddNew leaves out unchanged columns that
// take NULL, inserts name each column's type); any other read-only set reads the verbose type only
// and learns the NULL rule when it is first asked for (IsFieldNullable).
#include "platform/odbc/RecordsetImpl.h"

void CRecordsetImpl::DescribeColumns(SQLHSTMT h)
{
    SQLSMALLINT count = 0;
    SQLNumResultCols(h, &count);
    // A packed set's statement reads one packed column: its columns are described from the plain
    // query, on SQLite with their NULL rule at once.
    bool full = updatable || appendable || (packedRows && !PacksRecordText());
    nullabilityKnown = full;
    for (FieldInfo& f : fields) {
        if (f.column > count)
            f.column = 0;
        if (f.column == 0)
            continue;
        SQLLEN type = 0;
        if (!full && SQL_SUCCEEDED(SQLColAttribute(h, static_cast<SQLUSMALLINT>(f.column), SQL_DESC_TYPE,
                                                   nullptr, 0, nullptr, &type))) {
            // The verbose type: the concise one for all but dates, times and intervals, which
            // share SQL_DATETIME / SQL_INTERVAL (none of them numeric).
            f.numericColumn = IsNumericSqlType(static_cast<SQLSMALLINT>(type));
            f.columnType = static_cast<SQLSMALLINT>(type);
            continue;
        }
        SQLSMALLINT concise = 0, nullable = SQL_NULLABLE_UNKNOWN;
        if (DescribeColumn(h, f.column, concise, nullable)) {
            f.numericColumn = IsNumericSqlType(concise);
            f.columnType = concise;
            f.nullable = nullable != SQL_NO_NULLS;
        }
    }
}

bool CRecordsetImpl::DescribeColumn(SQLHSTMT h, int column, SQLSMALLINT& type, SQLSMALLINT& nullable)
{
    SQLCHAR name[256];
    SQLSMALLINT nameLength = 0, digits = 0;
    SQLULEN size = 0;
    return SQL_SUCCEEDED(SQLDescribeCol(h, static_cast<SQLUSMALLINT>(column), name, sizeof name, &nameLength,
                                        &type, &size, &digits, &nullable));
}

// The NULL rule of a read-only set's columns, described from its open statement when first asked
// for; a column the driver cannot describe keeps "takes NULL".
void CRecordsetImpl::DescribeNullability()
{
    if (nullabilityKnown || !select)
        return;
    nullabilityKnown = true;
    // A packed set's statement reads one packed column: the plain query describes the columns;
    // one reading through a cursor of its own runs the cursor's fetches: the query does.
    CStatement probe;
    SQLHSTMT h = select.Get();
    if (packedRows || ReadsThroughOwnCursor()) {
        probe.Allocate(Db());
        std::string text = packedRows ? ToDriverText(Db(), plainSql) : preparedText;
        if (!SQL_SUCCEEDED(SQLPrepare(probe.Get(), reinterpret_cast<SQLCHAR*>(text.data()),
                                      static_cast<SQLINTEGER>(text.size()))))
            return;
        h = probe.Get();
        if (!packedRows)
            BindLiteralParams(h);
    }
    for (FieldInfo& f : fields) {
        SQLSMALLINT type = 0, nullable = SQL_NULLABLE_UNKNOWN;
        if (f.column != 0 && DescribeColumn(h, f.column, type, nullable))
            f.nullable = nullable != SQL_NO_NULLS;
    }
}
