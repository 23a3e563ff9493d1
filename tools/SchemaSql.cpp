#include "tools/SchemaSql.h"

#include "recordsets/Catalog.h"

#include "platform/odbc/Database.h"
#include "platform/odbc/Recordset.h"
#include "platform/odbc/SqlDialect.h"

#include <algorithm>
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

bool IsIdentifierStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsIdentifierChar(char c)
{
    return IsIdentifierStart(c) || (c >= '0' && c <= '9');
}

// The members' values, kept while the key filter is built from values of its own.
struct SavedMembers {
    std::vector<CString> texts;
    std::vector<double> reals;
    std::vector<LONG> longs;
    std::vector<int> ints;
    std::vector<TIMESTAMP_STRUCT> stamps;
};

void SaveOrRestore(const std::vector<CColumnDescriptor>& columns, SavedMembers& saved, bool save)
{
    size_t t = 0, r = 0, l = 0, i = 0, d = 0;
    auto keep = [save](auto& member, auto& list, size_t& at) {
        if (save)
            list.push_back(member);
        else
            member = list[at++];
    };
    for (const CColumnDescriptor& column : columns) {
        switch (column.valueType) {
        case CFieldExchange::valueText: keep(*static_cast<CString*>(column.address), saved.texts, t); break;
        case CFieldExchange::valueLong: keep(*static_cast<LONG*>(column.address), saved.longs, l); break;
        case CFieldExchange::valueInt: keep(*static_cast<int*>(column.address), saved.ints, i); break;
        case CFieldExchange::valueDouble: keep(*static_cast<double*>(column.address), saved.reals, r); break;
        case CFieldExchange::valueTimestamp: keep(*static_cast<TIMESTAMP_STRUCT*>(column.address), saved.stamps, d); break;
        default: break;
        }
    }
}

// Gives every member a value that no emptiness test refuses.
void FillMembers(const std::vector<CColumnDescriptor>& columns)
{
    for (const CColumnDescriptor& column : columns) {
        switch (column.valueType) {
        case CFieldExchange::valueText: *static_cast<CString*>(column.address) = "1"; break;
        case CFieldExchange::valueLong: *static_cast<LONG*>(column.address) = 1; break;
        case CFieldExchange::valueInt: *static_cast<int*>(column.address) = 1; break;
        case CFieldExchange::valueDouble: *static_cast<double*>(column.address) = 1; break;
        case CFieldExchange::valueTimestamp:
            *static_cast<TIMESTAMP_STRUCT*>(column.address) = TIMESTAMP_STRUCT{2000, 1, 1, 0, 0, 0, 0};
            break;
        default: break;
        }
    }
}

// The orders and lower bounds of the lists that walk a whole table a page at a time: the record
// combo boxes of the lookup dialog (their sort, and the typed text as a lower bound on the sort's
// first column) and the Open Log dialog's well list. An index that leads with the sort's columns
// lets the database return the first rows, and the first rows from a typed bound on, without
// sorting the table. The finder's other fields get none: its comparisons (LIKE '%x%', upper())
// cannot use one, a scan of a large table answers in a fraction of a second, and each index of
// ZQ_WELL slows every import of well headers.
struct BrowseIndex {
    const char* table;
    const char* suffix;    // the index is "X<suffix>_<table>"
    const char* columns;   // as the sort names them (desc where the sort has it)
};

const BrowseIndex kBrowseIndexes[] = {
    {"ZQ_WELL", "N", "WELL_NAME, UWI"},               // the well box, the well lists, the finder by name
    {"ZQ_PROJECT", "P", "PRIMARY_UWI"},               // the logs of a well
    {"ZQ_BUSINESS_ASSOCIATE", "N", "NAME"},           // the business associate box
    {"ZQ_GEOLOGY_DICTIONARY", "N", "CATEGORY, LONG_FORM"},   // the geology dictionary box
    {"nodes", "N", "loc_qual, node_position desc, latitude, longitude"},   // the location node box
};

} // namespace

std::vector<CString> DeriveKeyColumns(CRecordset& set)
{
    std::vector<CString> keys;
    auto* table = dynamic_cast<CExtRecordset*>(&set);
    if (table == nullptr)
        return keys;
    std::vector<CColumnDescriptor> columns;
    set.GetColumnDescriptors(columns);
    SavedMembers saved;
    SaveOrRestore(columns, saved, true);
    const CString keptFilter = table->m_strKeyFilter;
    FillMembers(columns);
    table->BuildKeyFilter();
    const CString filter = table->m_strKeyFilter;
    table->m_strKeyFilter = keptFilter;
    SaveOrRestore(columns, saved, false);
    // The names outside literals ('text', #date#) that are columns of the class.
    const char* p = filter.GetString();
    while (*p != '\0') {
        if (*p == '\'' || *p == '#') {
            char mark = *p++;
            while (*p != '\0' && *p != mark)
                ++p;
            if (*p != '\0')
                ++p;
            continue;
        }
        if (!IsIdentifierStart(*p)) {
            ++p;
            continue;
        }
        const char* start = p;
        while (IsIdentifierChar(*p))
            ++p;
        CString word(start, static_cast<int>(p - start));
        for (const CColumnDescriptor& column : columns) {
            if (column.name.CompareNoCase(word) != 0)
                continue;
            if (std::none_of(keys.begin(), keys.end(), [&](const CString& k) { return k.CompareNoCase(word) == 0; }))
                keys.push_back(column.name);
            break;
        }
    }
    return keys;
}

std::vector<CString> BuildCreateIndexes(CRecordset& set, const CSqlDialect& dialect)
{
    std::vector<CString> statements;
    CString table = set.GetDefaultSQL();
    if (!CSqlDialect::IsPlainIdentifier(table))
        return statements;
    std::vector<CColumnDescriptor> columns;
    set.GetColumnDescriptors(columns);
    auto indexable = [&](const CString& name) {
        for (const CColumnDescriptor& column : columns)
            if (column.name.CompareNoCase(name) == 0)
                return column.kind != CColumnDescriptor::kindLongBinary &&
                       !(column.kind == CColumnDescriptor::kindText && column.maxLength > 255);
        return false;
    };
    std::vector<CString> keys = DeriveKeyColumns(set);
    keys.erase(std::remove_if(keys.begin(), keys.end(), [&](const CString& k) { return !indexable(k); }), keys.end());
    if (!keys.empty()) {
        CString list;
        for (const CString& key : keys)
            list += (list.IsEmpty() ? "" : ", ") + dialect.QuoteIdentifier(key);
        statements.push_back("CREATE INDEX XK_" + table + " ON " + table + " (" + list + ")");
    }
    if ((keys.empty() || keys.front().CompareNoCase("UWI") != 0) && indexable("UWI"))
        statements.push_back("CREATE INDEX XU_" + table + " ON " + table + " (UWI)");
    for (const BrowseIndex& index : kBrowseIndexes)
        if (table == index.table)
            statements.push_back(CString("CREATE INDEX X") + index.suffix + "_" + table + " ON " + table + " (" +
                                 index.columns + ")");
    return statements;
}

std::vector<CString> BuildCreateStatements(CRecordset& set, const CSqlDialect& dialect)
{
    std::vector<CString> statements;
    CString create = BuildCreateTable(set, dialect);
    if (create.IsEmpty())
        return statements;
    statements.push_back(create);
    for (const CString& index : BuildCreateIndexes(set, dialect))
        statements.push_back(index);
    return statements;
}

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
        for (const CString& statement : BuildCreateStatements(*set, dialect))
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
    for (const CString& statement : BuildCreateStatements(set, database.GetDialect()))
        database.ExecuteSQL(statement);
}

void CreateSchema(CDatabase& database)
{
    for (const CString& statement : BuildSchemaStatements(database.GetDialect()))
        database.ExecuteSQL(statement);
}
