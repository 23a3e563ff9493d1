// Fuzz target of the whole-file import: any bytes, as the unpacked stream of an export file, are
// read by CImportExport::Import (signature, header and sections through the import driver) into a
// SQLite database of every table through the real ODBC driver. The database holds wells W1 and W2
// and logs L1 (of W1) and L2 (of W2); the seed files are of well W1 and log L1, most of them made
// by the export (ImportSeeds.cpp). Besides the sanitizers' findings, two rules abort: a
// transaction left open, and any change to the rows of W2 or of its log L2, whatever the file says.
// Where scripts/test started a PostgreSQL (XFER_TEST_PG_DSN, _UID, _PWD), each input is imported
// there too, as "SYBASE" or "ORACLE" (by the parity of its length), into a schema of the process's
// own holding the same rows, under the same two rules: the server reads some keys otherwise than
// SQLite (it keeps no NUL, converts the client's bytes), so a file could cross wells there only.
//
// Speed (the target should run well over 50 inputs a second):
//   - the schema is made once, in a template database that the fuzz database starts as a copy
//     of; triggers note the tables whose rows an input changed, and those get the template's rows
//     back (a change to the schema brings a fresh copy);
//   - the bytes are the stream the container's unpacking would leave: the container has a target
//     of its own (fuzz_container), and packing and unpacking each input cost tenths of a second
//     on a busy machine, several times the import of a small file;
//   - the driver's pragmas spare the flushes to disk. None of this changes what the import reads
//     or runs.
#include "transfer/ImportExport.h"

#include "platform/odbc/Database.h"
#include "platform/odbc/FieldExchange.h"
#include "platform/odbc/Recordset.h"
#include "platform/odbc/SqlText.h"
#include "platform/os/Path.h"
#include "platform/ui/UiDriver.h"
#include "tools/SchemaSql.h"
#include "tests/fuzz/FuzzSqlite.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The drivers keep a few bytes they never free; they are not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libsqlite3odbc\nleak:libsqlite3.so\nleak:libodbc.so\nleak:psqlodbcw.so\nleak:libpq.so\n";
}

namespace {

// Boxes shown even in quiet mode (the header's version messages) are answered OK; no dialog runs.
class CQuietUi : public CUiDriver {
public:
    INT_PTR RunModal(CDialog&) override { std::abort(); }
    int MessageBox(HWND, const CString&, const CString&, UINT) override { return IDOK; }
    void PumpMessages() override {}
};

// The engine, handed the input as the stream its unpacking leaves.
class CStreamImport : public CImportExport {
public:
    CStreamImport(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    BOOL ExpandExportFile(const CString&, CString& streamFile, const CString&, BOOL, CString*) override
    {
        streamFile = GetTempStreamPath();
        FILE* f = std::fopen(AfxMapPath(streamFile).str().c_str(), "wb");
        if (!f || std::fwrite(m_data, 1, m_size, f) != m_size || std::fclose(f) != 0)
            std::abort();
        return TRUE;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
};

// The values of a query's one column, as texts, one a row.
class CQuerySet : public CRecordset {
public:
    CQuerySet(CDatabase* db, CString sql) : CRecordset(db), m_strSql(std::move(sql)) {}
    CString GetDefaultSQL() override { return m_strSql; }
    void DoFieldExchange(CFieldExchange* pFX) override { RFX_Text(pFX, "VALUE", m_value); }
    CString m_strSql;
    CString m_value;
};

// The guard rows of well W2 and its log L2: each table, its key condition, and a column whose
// value 'guard' shows the row unchanged.
struct Guard {
    const char* table;
    const char* condition;
    const char* columns;
    const char* values;
};
const Guard kGuards[] = {
    {"ZQ_WELL", "UWI = 'W2' AND WELL_NAME = 'guard'", "UWI, WELL_NAME", "'W2', 'guard'"},
    {"ZQ_FORMATION", "UWI = 'W2' AND ERA = 'guard'", "UWI, ERA", "'W2', 'guard'"},
    {"ZQ_PROJECT", "ID = 'L2' AND PRIMARY_UWI = 'W2' AND REMARK = 'guard'", "ID, PRIMARY_UWI, REMARK",
     "'L2', 'W2', 'guard'"},
    {"ZQ_LOG_CONFIGURATION", "PRJ_ID = 'L2' AND ID = 'guard'", "PRJ_ID, ID", "'L2', 'guard'"},
    {"ZQ_LOG_TRACK", "PRJ_ID = 'L2' AND ID = 'guard'", "PRJ_ID, ID", "'L2', 'guard'"},
    {"ZQ_LOG_LAYER", "PRJ_ID = 'L2' AND ID = 'guard'", "PRJ_ID, ID, UWI", "'L2', 'guard', 'W2'"},
    {"ZQ_PERCENT_FILL", "LOG_ID = 'L2' AND ID = 'guard'", "LOG_ID, ID", "'L2', 'guard'"},
};

// The template's rows beside the guards: well W1 and its log L1.
const Guard kWellRows[] = {
    {"ZQ_WELL", "", "UWI, WELL_NAME", "'W1', 'Well 1'"},
    {"ZQ_PROJECT", "", "ID, PRIMARY_UWI", "'L1', 'W1'"},
};

// Inserts the template's rows of `table` (any letter case), or of every table when it is empty.
void InsertTemplateRows(CDatabase& db, const CString& table)
{
    auto insert = [&db, &table](const Guard& g) {
        if (table.IsEmpty() || table.CompareNoCase(g.table) == 0)
            db.ExecuteSQL(CString("INSERT INTO ") + g.table + " (" + g.columns + ") VALUES (" + g.values + ")");
    };
    for (const Guard& g : kWellRows)
        insert(g);
    for (const Guard& g : kGuards)
        insert(g);
}

// The driver's pragmas of the fuzz database: no flush to disk, the rollback journal in memory.
const char kFastPragmas[] = "SyncPragma=OFF;JournalMode=MEMORY;";

std::string g_folder;
std::string g_template;
std::string g_database;
CDynaDatabase* g_db = nullptr;
long g_changesAtOpen = 0;
CQuietUi* g_ui = nullptr;

std::vector<CString> Values(CDatabase* db, const CString& sql)
{
    std::vector<CString> values;
    CQuerySet set(db, sql);
    set.Open(CRecordset::forwardOnly, nullptr, CRecordset::readOnly);
    for (; !set.IsEOF(); set.MoveNext())
        values.push_back(set.m_value);
    set.Close();
    return values;
}

// The number a query gives in its one row.
long Count(CDatabase* db, const CString& sql)
{
    const std::vector<CString> values = Values(db, sql);
    if (values.size() != 1)
        std::abort();
    return std::strtol(values.front().GetString(), nullptr, 10);
}

// The guard rules: every guard row as it was, and none beside it of W2 or L2. The view
// FUZZ_GUARD of the template counts the rules broken.
CString GuardView()
{
    CString sql;
    auto rule = [&sql](const CString& count) {
        sql += (sql.IsEmpty() ? "" : " + ") + CString("(CASE WHEN (") + count + ") = 1 THEN 0 ELSE 1 END)";
    };
    for (const Guard& g : kGuards) {
        const CString table = g.table;
        const CString condition = g.condition;
        rule("SELECT COUNT(*) FROM " + table + " WHERE " + condition);
        rule("SELECT COUNT(*) FROM " + table + " WHERE " + condition.Left(condition.Find(" AND")));
    }
    rule("SELECT COUNT(*) FROM ZQ_PROJECT WHERE PRIMARY_UWI = 'W2'");
    return "CREATE VIEW FUZZ_GUARD AS SELECT " + sql + " AS BROKEN";
}

bool GuardsHold(CDatabase* db)
{
    return Count(db, "SELECT BROKEN FROM FUZZ_GUARD") == 0;
}

// What the connection changed since it was opened: the rows inserted, updated or deleted
// (SQLite's count, rolled back or not) plus the schema's version, which any change to a table or
// an index moves. Neither ever goes down, so the sum stays only while both stay; nothing else can
// change a row.
long Changes()
{
    return Count(g_db, "SELECT total_changes() + schema_version FROM pragma_schema_version");
}

long SchemaVersion()
{
    return Count(g_db, "SELECT schema_version FROM pragma_schema_version");
}

long g_schemaAtOpen = 0;

// A fresh copy of the template, opened, with the template beside it for restoring tables.
void OpenCopyOfTemplate()
{
    delete g_db;
    std::filesystem::copy_file(g_template, g_database, std::filesystem::copy_options::overwrite_existing);
    g_db = fuzz_sqlite::Connect(g_database, kFastPragmas);
    g_db->ExecuteSQL(CString("ATTACH DATABASE ") + AfxSqlQuoteText(g_template.c_str()) + " AS FUZZ_TEMPLATE");
    g_changesAtOpen = Changes();
    g_schemaAtOpen = SchemaVersion();
}

// The database as the template again: the tables the triggers noted as changed get the template's
// rows back, in one transaction (opening a copy costs ten times more); after a change to the
// schema, a fresh copy.
void Restore()
{
    if (SchemaVersion() != g_schemaAtOpen) {
        OpenCopyOfTemplate();
        return;
    }
    const std::vector<CString> changed = Values(g_db, "SELECT NAME FROM FUZZ_CHANGED");
    g_db->BeginTrans();
    for (const CString& table : changed) {
        g_db->ExecuteSQL("DELETE FROM " + table);
        g_db->ExecuteSQL("INSERT INTO " + table + " SELECT * FROM FUZZ_TEMPLATE." + table);
    }
    g_db->ExecuteSQL("DELETE FROM FUZZ_CHANGED");
    g_db->CommitTrans();
    g_changesAtOpen = Changes();
}

// Triggers note each table whose rows change in FUZZ_CHANGED.
void AddChangeTriggers(CDatabase& db, const std::vector<CString>& tables)
{
    db.ExecuteSQL("CREATE TABLE FUZZ_CHANGED (NAME VARCHAR(64) PRIMARY KEY)");
    for (const CString& table : tables) {
        for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
            db.ExecuteSQL("CREATE TRIGGER FUZZ_" + CString(event) + "_" + table + " AFTER " + event + " ON " + table +
                          " BEGIN INSERT OR IGNORE INTO FUZZ_CHANGED (NAME) VALUES ('" + table + "'); END");
        }
    }
}

// The template: the schema, wells W1 and W2, logs L1 and L2, the guard rows and the view that
// checks them, in one transaction; then the triggers that note changed tables.
void Setup()
{
    g_folder = fuzz_sqlite::MakeFolder("/tmp/fuzz-import.XXXXXX");
    g_template = g_folder + "/template.db";
    g_database = g_folder + "/fuzz.db";
    g_ui = new CQuietUi;
    AfxSetUiDriver(g_ui);
    {
        std::unique_ptr<CDynaDatabase> db(fuzz_sqlite::Connect(g_template, kFastPragmas));
        db->BeginTrans();
        for (const CString& statement : BuildSchemaStatements(db->GetDialect()))
            db->ExecuteSQL(statement);
        InsertTemplateRows(*db, "");
        db->ExecuteSQL(GuardView());
        db->CommitTrans();
        db->Close();
    }
    OpenCopyOfTemplate();
    const std::vector<CString> tables =
        Values(g_db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'ZQ%'");
    g_db->BeginTrans();
    AddChangeTriggers(*g_db, tables);
    g_db->CommitTrans();
    delete g_db;
    g_db = nullptr;
    std::filesystem::copy_file(g_database, g_template, std::filesystem::copy_options::overwrite_existing);
    OpenCopyOfTemplate();
    std::filesystem::create_directory(g_folder + "/home");
    FILE* exp = std::fopen((g_folder + "/input.exp").c_str(), "wb");
    if (!exp || std::fclose(exp) != 0)
        std::abort();
}

// The PostgreSQL database of the inputs, where scripts/test started one: a schema of this
// process's own (dropped at exit) with the template's rows and the guard view; statement triggers
// note the tables an input changed in FUZZ_CHANGED, and those get the template's rows back.
class CPostgreSQLTarget {
public:
    // nullptr when no PostgreSQL is set up here.
    static CPostgreSQLTarget* Open()
    {
        const char* dsn = std::getenv("XFER_TEST_PG_DSN");
        const char* uid = std::getenv("XFER_TEST_PG_UID");
        const char* pwd = std::getenv("XFER_TEST_PG_PWD");
        if (!dsn || !*dsn || !uid || !pwd)
            return nullptr;
        auto* target = new CPostgreSQLTarget;
        const std::string base = std::string("ODBC;DSN=") + dsn + ";UID=" + uid + ";PWD=" + pwd + ";";
        target->m_schema = "fuzz_import_" + std::to_string(getpid());
        target->m_admin.Open(nullptr, FALSE, FALSE, base.c_str());
        target->m_admin.ExecuteSQL(CString("DROP SCHEMA IF EXISTS " + target->m_schema + " CASCADE"));
        target->m_admin.ExecuteSQL(CString("CREATE SCHEMA " + target->m_schema));
        static CPostgreSQLTarget* dropped = target;
        std::atexit([] {
            try {
                dropped->m_admin.ExecuteSQL(CString("DROP SCHEMA " + dropped->m_schema + " CASCADE"));
            } catch (CException&) {
            }
        });
        CDatabase& db = target->m_db;
        db.Open(nullptr, FALSE, FALSE,
                (base + "ConnSettings={SET search_path TO " + target->m_schema + "};").c_str());
        db.BeginTrans();
        for (const CString& statement : AfxSqlFunctionDefinitions(db.GetDBMSName()))
            db.ExecuteSQL(statement);
        for (const CString& statement : BuildSchemaStatements(db.GetDialect()))
            db.ExecuteSQL(statement);
        InsertTemplateRows(db, "");
        db.ExecuteSQL(GuardView());
        db.ExecuteSQL("CREATE TABLE FUZZ_CHANGED (NAME VARCHAR(64) PRIMARY KEY)");
        db.ExecuteSQL("CREATE FUNCTION FUZZ_NOTE() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN INSERT INTO "
                      "FUZZ_CHANGED (NAME) VALUES (TG_TABLE_NAME) ON CONFLICT DO NOTHING; RETURN NULL; END'");
        for (const CString& table : Values(&db, "SELECT table_name FROM information_schema.tables WHERE "
                                                "table_schema = current_schema() AND table_type = 'BASE TABLE' "
                                                "AND table_name LIKE 'zq%'"))
            db.ExecuteSQL("CREATE TRIGGER FUZZ_" + table + " AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON " +
                          table + " FOR EACH STATEMENT EXECUTE FUNCTION FUZZ_NOTE()");
        db.CommitTrans();
        return target;
    }

    // Imports the input, then holds it to the rules and restores the changed tables.
    void Import(const uint8_t* data, size_t size, const std::string& home, const std::string& exp)
    {
        CStreamImport engine(data, size);
        engine.m_pDatabase = &m_db;
        engine.m_strServerKind = size % 2 ? "ORACLE" : "SYBASE";
        engine.m_strDatabaseUnits = "M";
        engine.m_strPassword = "pw";
        engine.m_strHomeDirectory = AfxSystemPath(home.c_str());
        engine.m_strExportFile = AfxSystemPath(exp.c_str());
        try {
            engine.Import(FALSE, TRUE, nullptr);
        } catch (CException&) {
        }
        if (m_db.IsInTransaction())
            std::abort();
        const std::vector<CString> changed = Values(&m_db, "SELECT NAME FROM FUZZ_CHANGED");
        if (changed.empty())
            return;
        if (!GuardsHold(&m_db))
            std::abort();
        m_db.BeginTrans();
        for (const CString& table : changed) {
            m_db.ExecuteSQL("DELETE FROM " + table);
            InsertTemplateRows(m_db, table);
        }
        m_db.ExecuteSQL("DELETE FROM FUZZ_CHANGED");
        m_db.CommitTrans();
    }

private:
    CDynaDatabase m_admin;
    CDynaDatabase m_db;
    std::string m_schema;
};

CPostgreSQLTarget* g_pg = nullptr;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!g_db) {
        Setup();
        g_pg = CPostgreSQLTarget::Open();
    }
    CStreamImport engine(data, size);
    engine.m_pDatabase = g_db;
    engine.m_strServerKind = "MICROSOFT JET";
    engine.m_strDatabaseUnits = "M";
    engine.m_strPassword = "pw";
    const std::string home = g_folder + "/home";
    engine.m_strHomeDirectory = AfxSystemPath(home.c_str());
    // A regular file, as the driver asks before it unpacks; what it holds is never read.
    engine.m_strExportFile = AfxSystemPath((g_folder + "/input.exp").c_str());
    try {
        engine.Import(FALSE, TRUE, nullptr);
    } catch (CException&) {
        // Any failure the driver lets through reaches the dialog's handler; the database must
        // hold as below all the same.
    }
    if (g_db->IsInTransaction())
        std::abort();
    // An input that changed nothing leaves the guard rows as they were, and the database as the
    // template; after any other the guards are checked and the template's rows come back.
    if (Changes() != g_changesAtOpen) {
        if (!GuardsHold(g_db))
            std::abort();
        Restore();
    }
    if (g_pg)
        g_pg->Import(data, size, home, g_folder + "/input.exp");
    // An empty home folder for the next input.
    if (!std::filesystem::is_empty(home)) {
        std::filesystem::remove_all(home);
        std::filesystem::create_directory(home);
    }
    return 0;
}
