// Helpers for the table-class tests: export records written to and read from a scratch file,
// hand-made record bytes in the stream's own items (length, then text; 16-byte dates), column
// kinds as the table descriptions write them, rows of distinct values, and table sections written
// and read through the section writer and reader.
#pragma once

#include "db/ExtRecordset.h"
#include "recordsets/Catalog.h"

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "tests/support/TestDatabase.h"
#include "tools/SchemaSql.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace rs_test {

// A text field: the length (one byte below 255, else 0xFF and 16 bits), then the characters.
inline std::string TextField(const std::string& text)
{
    std::string bytes;
    if (text.size() < 255) {
        bytes += static_cast<char>(text.size());
    } else {
        bytes += '\xFF';
        bytes += static_cast<char>(text.size() & 0xFF);
        bytes += static_cast<char>((text.size() >> 8) & 0xFF);
    }
    return bytes + text;
}

// A date field: year, month, day, hour, minute, second (16 bits each), fraction (32 bits).
inline std::string DateField(const TIMESTAMP_STRUCT& ts)
{
    std::string bytes;
    auto put = [&](unsigned value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(static_cast<unsigned short>(ts.year), 2);
    put(ts.month, 2);
    put(ts.day, 2);
    put(ts.hour, 2);
    put(ts.minute, 2);
    put(ts.second, 2);
    put(ts.fraction, 4);
    return bytes;
}

// A scratch file of the test's own, removed afterwards.
class ScratchFile {
public:
    ScratchFile() : m_path(xfer_test::ScratchFolder() + "/" + xfer_test::UniqueName("record") + ".dat") {}
    ~ScratchFile() { std::remove(m_path.c_str()); }
    const char* Path() const { return m_path.c_str(); }

private:
    std::string m_path;
};

// A file that keeps in memory what an archive stores into it.
class CBytesFile : public CFile {
public:
    void Write(const void* buffer, UINT count) override { bytes.append(static_cast<const char*>(buffer), count); }
    ULONGLONG GetPosition() const override { return bytes.size(); }
    ULONGLONG GetLength() const override { return bytes.size(); }
    std::string bytes;
};

// The bytes the object's Serialize writes when storing.
inline std::string StoreRecord(CObject& record)
{
    CBytesFile file;
    CArchive ar(&file, CArchive::store);
    record.Serialize(ar);
    ar.Close();
    return file.bytes;
}

// Lets the object's Serialize load from the bytes; returns how many bytes it left unread.
inline size_t LoadRecord(CObject& record, const std::string& bytes)
{
    ScratchFile scratch;
    {
        CFile file(scratch.Path(), CFile::modeCreate | CFile::modeWrite);
        if (!bytes.empty())
            file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
    }
    CFile file(scratch.Path(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    record.Serialize(ar);
    ar.Flush();
    return static_cast<size_t>(file.GetLength() - file.GetPosition());
}

inline std::vector<CColumnDescriptor> Columns(CRecordset& set)
{
    std::vector<CColumnDescriptor> columns;
    set.GetColumnDescriptors(columns);
    return columns;
}

// A distinct, valid date for column number `i` (1-based).
inline TIMESTAMP_STRUCT DateFor(int i)
{
    return TIMESTAMP_STRUCT{2001, 2, static_cast<uint16_t>(1 + i % 28), 3, 4, 5, 0};
}

// A distinct value for column number `i`: "f<i>" for texts, "<i>.5" for numbers.
inline std::string ValueFor(const CColumnDescriptor& column, int i)
{
    return column.kind == CColumnDescriptor::kindDecimal ? std::to_string(i) + ".5" : "f" + std::to_string(i);
}

// The first `count` columns of the set, in binding order, as a record of the stream: each column
// its own value (ValueFor, DateFor), unless `fields` gives the bytes of that column by name.
inline std::string HandMadeRecord(CRecordset& set, size_t count,
                                  const std::map<std::string, std::string>& fields = {})
{
    std::string bytes;
    std::vector<CColumnDescriptor> columns = Columns(set);
    for (size_t i = 0; i < count && i < columns.size(); ++i) {
        const CColumnDescriptor& column = columns[i];
        auto given = fields.find(column.name.str());
        if (given != fields.end())
            bytes += given->second;
        else if (column.kind == CColumnDescriptor::kindDate)
            bytes += DateField(DateFor(static_cast<int>(i) + 1));
        else
            bytes += TextField(ValueFor(column, static_cast<int>(i) + 1));
    }
    return bytes;
}

// A column's kind as the table descriptions write it: t (text 255), t1000, t40000, dN (decimal
// with N decimals), D (date), B (long binary). A decimal text is described as text.
inline std::string KindOf(const CColumnDescriptor& column)
{
    switch (column.kind) {
    case CColumnDescriptor::kindText:
        return column.maxLength == 255 ? "t" : "t" + std::to_string(column.maxLength);
    case CColumnDescriptor::kindDecimal:
        return "d" + std::to_string(column.decimals);
    case CColumnDescriptor::kindDate:
        return "D";
    case CColumnDescriptor::kindLongBinary:
        return "B";
    default:
        return "?";
    }
}

// "t:50 t40000:1 d0:15" as counts per kind; "x" (decimal text) counts as "t".
inline std::map<std::string, int> KindCounts(const char* kinds)
{
    std::map<std::string, int> counts;
    std::istringstream in(kinds);
    std::string token;
    while (in >> token) {
        const size_t colon = token.find(':');
        std::string kind = token.substr(0, colon);
        counts[kind == "x" ? "t" : kind] += std::stoi(token.substr(colon + 1));
    }
    return counts;
}

inline std::map<std::string, int> KindCounts(CRecordset& set)
{
    std::map<std::string, int> counts;
    for (const CColumnDescriptor& column : Columns(set))
        ++counts[KindOf(column)];
    return counts;
}

// The column name as the connected DBMS needs it in a statement.
// One declared table class as a test table gives it: its class, its table, whether it defines
// that table, and its columns by kind ("t:3 t40000:1 x:1 d2:4 D:1 B:1": text, long text, decimal
// text, decimal(N), date, long binary).
struct ClassCase {
    const char* className;
    const char* table;
    bool definesTable;   // false: a query class over another class's table
    const char* kinds;
};

inline std::unique_ptr<CExtRecordset> Create(const char* className, CDatabase* database)
{
    const CRecordsetClass* entry = CRecordsetCatalog::FindClass(className);
    return std::unique_ptr<CExtRecordset>(entry ? entry->Create(database) : nullptr);
}

// The class is registered as the case says, names its table and the default connect text, refuses
// to open without a connection, and binds m_nFields columns of the kinds given.
inline void CheckDeclaredClass(const ClassCase& c)
{
    SCOPED_TRACE(c.className);
    const CRecordsetClass* entry = CRecordsetCatalog::FindClass(c.className);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(bool(entry->m_bDefinesTable), c.definesTable);
    std::unique_ptr<CExtRecordset> set(entry->Create(nullptr));
    EXPECT_STREQ(set->GetDefaultSQL(), c.table);
    EXPECT_STREQ(set->GetDefaultConnect(), "ODBC;DSN=ZQGEOLOGY;");
    EXPECT_FALSE(set->Open());   // no connection: the default connect string is never used
    EXPECT_EQ(set->m_nFields, Columns(*set).size());
    EXPECT_EQ(KindCounts(*set), KindCounts(c.kinds));
}

inline CString ColumnName(CDatabase& db, const CColumnDescriptor& column)
{
    return db.GetDialect().QuoteIdentifier(column.name);
}

// The SQL literal of column number `i` that reads back as ValueFor / DateFor: numbers are written
// with a trailing zero ("<i>.50"), which the decimal exchange trims. Empty for a long binary.
inline CString SqlLiteral(const CColumnDescriptor& column, int i)
{
    CString value;
    switch (column.kind) {
    case CColumnDescriptor::kindText: value.Format("'f%d'", i); break;
    case CColumnDescriptor::kindDecimal: value.Format("%d.50", i); break;
    case CColumnDescriptor::kindDate: value.Format("'2001-02-%02d 03:04:05'", 1 + i % 28); break;
    default: break;
    }
    return value;
}

// Inserts one row whose every column holds SqlLiteral; returns the condition that matches it.
inline CString InsertDistinctRow(CDatabase& db, CRecordset& set)
{
    CString names, values, condition;
    int i = 0;
    for (const CColumnDescriptor& column : Columns(set)) {
        const CString literal = SqlLiteral(column, ++i);
        if (literal.IsEmpty())
            continue;
        names += (names.IsEmpty() ? "" : ", ") + ColumnName(db, column);
        values += (values.IsEmpty() ? "" : ", ") + literal;
        condition += (condition.IsEmpty() ? "" : " AND ") + ColumnName(db, column) + " = " + literal;
    }
    db.ExecuteSQL("INSERT INTO " + set.GetDefaultSQL() + " (" + names + ") VALUES (" + values + ")");
    return condition;
}

// The rows of the set's table that the filter selects, counted through the set: its date columns
// tell the dialect where a date literal stands, which a plain COUNT(*) cannot.
inline int CountThroughSet(CExtRecordset& set, const CString& filter)
{
    set.m_strFilter = filter;
    set.m_bFetchLongBinary = FALSE;
    if (!set.Open(CRecordset::snapshot))
        return -1;
    int rows = 0;
    for (; !set.IsEOF(); set.MoveNext())
        ++rows;
    set.Close();
    return rows;
}

// The set's table, made by the schema generator.
inline void CreateTable(CDatabase& db, CRecordset& set)
{
    ::CreateTable(db, set);
}

// Writes each set's rows as a table section (insert or update mode, with the set's filter) into
// the stream file; TRUE when every section was written.
struct SectionToExport {
    CExtRecordset* set;
    BOOL insertMode;
};
inline bool ExportSections(const char* path, std::initializer_list<SectionToExport> sections)
{
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    bool written = true;
    for (const SectionToExport& section : sections)
        written = section.set->ExportTable(&ar, section.insertMode, nullptr) && written;
    ar.Close();
    file.Close();
    return written;
}

// Reads every section of the stream file into the database through the class registered for
// its table, as the import does: the set gets the server kind, the file version and the well;
// `imported` receives the table names read; `prepare`, when given, sets up each set before it
// reads (what the engine's creator of a class sets, such as folders). TRUE when every section
// was stored.
inline bool ImportSections(const char* path, CDatabase& db, const char* serverKind, const char* fileVersion,
                           const char* uwi, std::vector<std::string>* imported = nullptr,
                           const std::function<void(CExtRecordset&)>& prepare = nullptr)
{
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    bool stored = true;
    for (;;) {
        ar.Flush();
        if (file.GetPosition() >= file.GetLength())
            break;
        CString tag, table;
        ar >> tag >> table;
        EXPECT_STREQ(tag, "[TABLE]");
        const CRecordsetClass* entry = CRecordsetCatalog::FindTable(table);
        if (!entry) {
            ADD_FAILURE() << "no class for " << table.GetString();
            return false;
        }
        std::unique_ptr<CExtRecordset> set(entry->Create(&db));
        set->m_strServerKind = serverKind;
        set->m_strFileVersion = fileVersion;
        set->m_strUWI = uwi;
        if (prepare)
            prepare(*set);
        CString error;
        if (!set->ImportTable(&ar, nullptr, TRUE, &error)) {
            ADD_FAILURE() << table.GetString() << ": " << error.GetString();
            stored = false;
        }
        if (imported)
            imported->push_back(table.str());
    }
    return stored;
}

} // namespace rs_test
