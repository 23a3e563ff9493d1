#include "tools/SchemaSql.h"

#include "recordsets/Catalog.h"

#include "platform/odbc/Database.h"
#include "platform/odbc/Recordset.h"
#include "platform/odbc/SqlDialect.h"

#include <memory>

namespace {

CString ColumnType(const CColumnDescriptor& column, const CSqlDialect& dialect)
{
    switch (column.kind) {
    case CColumnDescriptor::kindText:
        return column.maxLength > 255 ? "TEXT" : "VARCHAR(255)";
    case CColumnDescriptor::kindDecimal:
        return "NUMERIC";
    case CColumnDescriptor::kindDate:
        return "TIMESTAMP";
    case CColumnDescriptor::kindLongBinary:
        return dialect.GetDbms() == CSqlDialect::dbmsPostgreSQL ? "BYTEA" : "BLOB";
    case CColumnDescriptor::kindLong:
    case CColumnDescriptor::kindInt:
        return "INTEGER";
    case CColumnDescriptor::kindDouble:
        return "DOUBLE PRECISION";
    }
    return "VARCHAR(255)";
}

} // namespace

CString BuildCreateTable(CRecordset& set, const CSqlDialect& dialect)
{
    CString table = set.GetDefaultSQL();
    if (!CSqlDialect::IsPlainIdentifier(table))
        return CString();
    std::vector<CColumnDescriptor> columns;
    set.GetColumnDescriptors(columns);
    CString sql = "CREATE TABLE " + table + " (";
    int written = 0;
    for (const CColumnDescriptor& column : columns) {
        if (!CSqlDialect::IsPlainIdentifier(column.name))
            continue;
        sql += written++ ? ",\n    " : "\n    ";
        sql += dialect.QuoteIdentifier(column.name) + " " + ColumnType(column, dialect);
    }
    if (written == 0)
        return CString();
    return sql + "\n)";
}

std::vector<CString> BuildSchemaStatements(const CSqlDialect& dialect)
{
    std::vector<CString> statements;
    for (const CRecordsetClass* cls : CRecordsetCatalog::GetClasses()) {
        if (!cls->m_bDefinesTable)
            continue;
        std::unique_ptr<CExtRecordset> set(cls->Create(nullptr));
        CString statement = BuildCreateTable(*set, dialect);
        if (!statement.IsEmpty())
            statements.push_back(statement);
    }
    const char* dbms = dialect.GetDbms() == CSqlDialect::dbmsPostgreSQL ? "PostgreSQL"
                       : dialect.GetDbms() == CSqlDialect::dbmsSQLite   ? "SQLite"
                                                                        : "";
    for (const CString& function : AfxSqlFunctionDefinitions(dbms))
        statements.push_back(function);
    return statements;
}

void CreateTable(CDatabase& database, CRecordset& set)
{
    CString statement = BuildCreateTable(set, database.GetDialect());
    if (!statement.IsEmpty())
        database.ExecuteSQL(statement);
}

void CreateSchema(CDatabase& database)
{
    for (const CString& statement : BuildSchemaStatements(database.GetDialect()))
        database.ExecuteSQL(statement);
}
