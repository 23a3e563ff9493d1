// One step of the whole-well benchmark (bench/well drives the steps and the anchors): a generated
// well of many tables exported to an export file and imported from it through the engine, each
// step in a process of its own so that its peak memory is its own. Prints "seconds peak-KiB
// rows" on stdout (rows: those generated, or those the step's sections carried).
//
//   well_bench schema   <connect>                 every table of the schema with its indexes
//   well_bench generate <connect> <rows>          the well "W1" (log "L1"): rows spread over its tables
//   well_bench export   <connect> <file.exp>      Entire Well + Log Configuration, through Export
//   well_bench import   <connect> <file.exp>      through Import
//
// The rows are generated through the table classes (GeneratedRows.h): the one-row tables of the
// well and its log (header, project, lithology log and group) get one row, the surveys three,
// the survey points two fifths of the rows (so they are split into several sections), and the
// other tables of the well share the rest.
#include "bench/transfer/GeneratedRows.h"
#include "recordsets/Catalog.h"
#include "tools/SchemaSql.h"
#include "transfer/ImportExport.h"

#include "db/Connection.h"
#include "db/ExtRecordset.h"

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/os/Path.h"
#include "platform/ui/ScriptedUiDriver.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kUWI[] = "W1";
const char kLogID[] = "L1";
const char kPassword[] = "bench";

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "well_bench: %s\n", what.c_str());
    std::exit(1);
}

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Open(CDynaDatabase& db, const char* connect)
{
    if (!db.Open(nullptr, FALSE, FALSE, connect))
        Fail("cannot connect");
}

const char* ServerKind(CDatabase& db)
{
    return db.GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL ? SERVER_SYBASE : SERVER_JET;
}

bool HasColumn(const std::vector<CColumnDescriptor>& columns, const char* name)
{
    for (const CColumnDescriptor& column : columns)
        if (column.name == name)
            return true;
    return false;
}

// The tables of the well: every table class of its own table with a UWI column, but the links
// (their records carry files of the home directory).
struct WellTable {
    const CRecordsetClass* entry;
    long rows;
};

std::vector<WellTable> WellTables(long rows)
{
    std::vector<WellTable> tables;
    for (const CRecordsetClass* entry : CRecordsetCatalog::GetClasses()) {
        if (!entry->m_bDefinesTable)
            continue;
        std::unique_ptr<CExtRecordset> set(entry->Create(nullptr));
        std::vector<CColumnDescriptor> columns;
        set->GetColumnDescriptors(columns);
        const CString table = set->GetDefaultSQL();
        if (table == "ZQ_LINKS" || !(HasColumn(columns, "UWI") || table == "ZQ_PROJECT"))
            continue;
        tables.push_back({entry, 0});
    }
    long left = rows;
    std::vector<WellTable*> shared;
    for (WellTable& t : tables) {
        const CString table = std::unique_ptr<CExtRecordset>(t.entry->Create(nullptr))->GetDefaultSQL();
        if (table == "ZQ_WELL" || table == "ZQ_PROJECT" || table == "ZQ_LITH_LOG" || table == "ZQ_DET_LITHOLOGY_GROUP")
            t.rows = 1;
        else if (table == "ZQ_DIRECTIONAL_SURVEY")
            t.rows = 3;   // its delete statement names each survey of the well
        else if (table == "ZQ_DIRECTIONAL_SURVEY_POINT")
            t.rows = rows * 2 / 5;
        else
            shared.push_back(&t);
        left -= t.rows;
    }
    for (size_t i = 0; i < shared.size(); ++i)
        shared[i]->rows = left / static_cast<long>(shared.size()) + (static_cast<long>(i) < left % static_cast<long>(shared.size()) ? 1 : 0);
    return tables;
}

void Schema(const char* connect)
{
    CDynaDatabase db;
    Open(db, connect);
    CreateSchema(db);
}

long Generate(const char* connect, long rows)
{
    CDynaDatabase db;
    Open(db, connect);
    long generated = 0;
    for (const WellTable& t : WellTables(rows)) {
        std::unique_ptr<CExtRecordset> set(t.entry->Create(&db));
        std::vector<CColumnDescriptor> columns;
        set->GetColumnDescriptors(columns);
        std::map<CString, CString> keys = {{"UWI", kUWI}, {"PRIMARY_UWI", kUWI}, {"LOG_ID", kLogID}, {"PRJ_ID", kLogID}};
        if (set->GetDefaultSQL() == "ZQ_PROJECT")
            keys["ID"] = kLogID;
        set->m_strFilter = "1 = 2";
        if (!set->Open(CRecordset::snapshot))
            Fail("cannot open " + set->GetDefaultSQL().str());
        db.BeginTrans();
        set->SetInsertBatch(TRUE);
        for (long n = 0; n < t.rows; ++n, ++generated) {
            set->AddNew();
            FillGeneratedRow(columns, generated, keys);
            set->Update();
        }
        set->SetInsertBatch(FALSE);
        set->Close();
        db.CommitTrans();
    }
    return generated;
}

CImportExport* Engine(CDatabase& db, const char* file)
{
    auto* engine = new CImportExport;
    engine->m_pDatabase = &db;
    engine->m_strServerKind = ServerKind(db);
    engine->m_strExportFile = file;
    engine->m_strPassword = kPassword;
    engine->m_strStorageUnits = "M";      // the well's units, written in the header
    engine->m_strDatabaseUnits = "M";     // and those of the database it is read into
    return engine;
}

void Export(const char* connect, const char* file)
{
    CDynaDatabase db;
    Open(db, connect);
    std::unique_ptr<CImportExport> engine(Engine(db, file));
    engine->m_strUWI = kUWI;
    engine->m_strLogID = kLogID;
    engine->m_strWellName = "Generated well";
    engine->m_bEntireWell = TRUE;
    engine->m_bLogConfiguration = TRUE;
    if (!engine->Export())
        Fail("export failed");
}

long Import(const char* connect, const char* file)
{
    CDynaDatabase db;
    Open(db, connect);
    std::unique_ptr<CImportExport> engine(Engine(db, file));
    CString error;
    const int result = engine->Import(FALSE, TRUE, &error);
    if (result != 1)
        Fail("import failed (" + std::to_string(result) + "): " + error.str());
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    // Message boxes are answered by the scripted driver: a failure's box fails the step.
    CScriptedUiDriver ui;
    std::string step = argc > 1 ? argv[1] : "";
    auto start = std::chrono::steady_clock::now();
    long rows = 0;
    try {
        if (step == "schema" && argc == 3)
            Schema(argv[2]);
        else if (step == "generate" && argc == 4)
            rows = Generate(argv[2], std::atol(argv[3]));
        else if (step == "export" && argc == 4)
            Export(argv[2], argv[3]);
        else if (step == "import" && argc == 4)
            rows = Import(argv[2], argv[3]);
        else
            Fail("usage: schema <connect> | generate <connect> <rows> | export <connect> <file.exp> | "
                 "import <connect> <file.exp>");
    } catch (CException& e) {
        Fail(e.GetMessageText().str());
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.3f %ld %ld\n", seconds, PeakKiB(), rows);
    return 0;
}
