// The engine's half of the demo round trip: a demo well exported (Entire Well with its log), an
// export file imported into an empty SQLite database (made by xfer_new_db) through the engine's
// import, and a well's rows (and its log's) compared between two databases table by table, each
// row as the table's record set writes it into an export stream.
//
//   xfer_demo_round_trip export  <database file> <UWI> <log ID> <export file> <password>
//   xfer_demo_round_trip import  <empty database file> <export file> <password>
//   xfer_demo_round_trip compare <database file> <database file> <UWI> [<log ID>]
//
// compare prints "<table> <rows>" for each table holding rows of the well and exits 1 when a
// table's rows differ or the well has no row at all; the second database may hold the one row of
// each companion table (ZQ_WELL_2, ZQ_WELL_3) that an import adds for a new well.
#include "transfer/ImportExport.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"
#include "tools/NewDatabase.h"

#include "db/Connection.h"
#include "db/ExtRecordset.h"

#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "platform/os/TempFolder.h"
#include "platform/ui/ScriptedUiDriver.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "xfer_demo_round_trip: %s\n", what.c_str());
    std::exit(1);
}

void Open(CDynaDatabase& db, const std::string& file)
{
    OpenSqliteFile(db, file.c_str(), FindSqliteDriver());
}

// Entire Well with its log configuration, as the Export dialog's Entire Well run hands it to the
// engine.
void Export(const std::string& file, const char* uwi, const char* logId, const char* exportFile, const char* password)
{
    CDynaDatabase db;
    Open(db, file);
    CImportExport engine;
    engine.m_pDatabase = &db;
    engine.m_strServerKind = SERVER_JET;
    engine.m_strExportFile = exportFile;
    engine.m_strPassword = password;
    engine.m_strUWI = uwi;
    engine.m_strLogID = logId;
    engine.m_strStorageUnits = "M";
    engine.m_bEntireWell = TRUE;
    engine.m_bLogConfiguration = TRUE;
    if (!engine.Export())
        Fail(std::string("the export of ") + uwi + " failed");
}

void Import(const std::string& file, const char* exportFile, const char* password)
{
    CDynaDatabase db;
    Open(db, file);
    CImportExport engine;
    engine.m_pDatabase = &db;
    engine.m_strServerKind = SERVER_JET;
    engine.m_strDatabaseUnits = "M";
    engine.m_strExportFile = exportFile;
    engine.m_strPassword = password;
    CString error;
    const int result = engine.Import(FALSE, TRUE, &error);
    if (result != 1)
        Fail("import failed (" + std::to_string(result) + "): " + error.str());
}

// The well's rows of the table (those of its log in a table of the log without a UWI column),
// each as the set's Serialize writes it, sorted; nothing for a table of neither.
std::vector<std::string> WellRows(CDatabase& db, const CRecordsetClass& entry, const CString& uwi,
                                  const CString& logId, const std::string& scratch, CString& table)
{
    std::unique_ptr<CExtRecordset> set(entry.Create(&db));
    table = set->GetDefaultSQL();
    CString column, value;
    std::vector<CColumnDescriptor> columns;
    set->GetColumnDescriptors(columns);
    for (const CColumnDescriptor& descriptor : columns) {
        if (descriptor.name == "UWI" || descriptor.name == "PRIMARY_UWI") {
            column = descriptor.name;
            value = uwi;
        } else if (column.IsEmpty() && !logId.IsEmpty() && (descriptor.name == "PRJ_ID" || descriptor.name == "LOG_ID")) {
            column = descriptor.name;
            value = logId;
        }
    }
    if (column.IsEmpty())
        return {};
    set->m_strServerKind = SERVER_JET;
    set->m_strUWI = uwi;
    set->m_strFilter = CKeyFilter().Text(column + " = ", value);
    std::vector<ULONGLONG> ends;
    {
        CFile file(scratch.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        if (!set->Open(CRecordset::snapshot))
            Fail("cannot read " + table.str());
        for (; !set->IsEOF(); set->MoveNext()) {
            set->Serialize(ar);
            ar.Flush();
            ends.push_back(file.GetPosition());
        }
        ar.Close();
    }
    std::ifstream in(scratch, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> rows;
    ULONGLONG begin = 0;
    for (ULONGLONG end : ends) {
        rows.push_back(bytes.substr(begin, end - begin));
        begin = end;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

int Compare(const std::string& first, const std::string& second, const CString& uwi, const CString& logId)
{
    CDynaDatabase a, b;
    Open(a, first);
    Open(b, second);
    CTempFolder folder;
    if (!folder.Create("demo-compare."))
        Fail("no temporary folder");
    const std::string scratch = folder.GetPath().str() + "/rows.dat";
    long total = 0;
    int differing = 0;
    for (const CRecordsetClass* entry : CRecordsetCatalog::GetClasses()) {
        if (!entry->m_bDefinesTable)
            continue;
        CString table;
        const std::vector<std::string> left = WellRows(a, *entry, uwi, logId, scratch, table);
        const std::vector<std::string> right = WellRows(b, *entry, uwi, logId, scratch, table);
        // The import gives a well new to the database its rows of the two companion tables.
        const bool companion = table == "ZQ_WELL_2" || table == "ZQ_WELL_3";
        if (companion && left.empty() && right.size() == 1) {
            std::printf("%s companion row added\n", table.GetString());
        } else if (left != right) {
            std::printf("%s differs: %zu rows and %zu rows\n", table.GetString(), left.size(), right.size());
            ++differing;
        } else if (!left.empty()) {
            std::printf("%s %zu\n", table.GetString(), left.size());
        }
        total += static_cast<long>(left.size());
    }
    if (total == 0)
        std::printf("the well has no row\n");
    return differing == 0 && total > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // A message box of the engine is answered by the scripted driver and fails nothing by itself:
    // the result and the comparison decide.
    CScriptedUiDriver ui;
    const std::string verb = argc > 1 ? argv[1] : "";
    try {
        if (verb == "export" && argc == 7) {
            Export(argv[2], argv[3], argv[4], argv[5], argv[6]);
            return 0;
        }
        if (verb == "import" && argc == 5) {
            Import(argv[2], argv[3], argv[4]);
            return 0;
        }
        if (verb == "compare" && (argc == 5 || argc == 6))
            return Compare(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : "");
    } catch (CException& e) {
        Fail(e.GetMessageText().str());
    }
    Fail("usage: export <database> <UWI> <log ID> <export file> <password> | import <empty database> <export file> "
         "<password> | compare <database> <database> <UWI> [<log ID>]");
}
