// Fuzz target of the whole-file import: any bytes as the unpacked stream of an export file are
// packed by the engine's own packer and read by CImportExport::Import, header and sections
// through the import driver, into a SQLite database of every table through the real ODBC driver.
// The database holds wells W1 and W2 and logs L1 (of W1) and L2 (of W2); the seed files are of
// well W1 and log L1. Besides the sanitizers' findings, two rules abort: a transaction left open,
// and any change to the rows of W2 or of its log L2, whatever the file says.
#include "transfer/ImportExport.h"

#include "platform/odbc/Database.h"
#include "platform/odbc/FieldExchange.h"
#include "platform/odbc/Recordset.h"
#include "platform/os/Path.h"
#include "platform/ui/UiDriver.h"
#include "tools/SchemaSql.h"
#include "tests/fuzz/FuzzSqlite.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// The drivers keep a few bytes they never free; they are not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libsqlite3odbc\nleak:libsqlite3.so\nleak:libodbc.so\n";
}

namespace {

// Boxes shown even in quiet mode (the header's version messages) are answered OK; no dialog runs.
class CQuietUi : public CUiDriver {
public:
    INT_PTR RunModal(CDialog&) override { std::abort(); }
    int MessageBox(HWND, const CString&, const CString&, UINT) override { return IDOK; }
    void PumpMessages() override {}
};

// A one-column set for counting.
class CCountSet : public CRecordset {
public:
    CCountSet(CDatabase* db, CString sql) : CRecordset(db), m_strSql(std::move(sql)) {}
    CString GetDefaultSQL() override { return m_strSql; }
    void DoFieldExchange(CFieldExchange* pFX) override { RFX_Long(pFX, "COUNT(*)", m_count); }
    CString m_strSql;
    LONG m_count = 0;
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

std::string g_folder;
CDynaDatabase* g_db = nullptr;
CQuietUi* g_ui = nullptr;

long Count(const CString& sql)
{
    CCountSet count(g_db, sql);
    count.Open(CRecordset::forwardOnly, nullptr, CRecordset::readOnly);
    const long n = count.m_count;
    count.Close();
    return n;
}

// Every guard row as it was, and none beside it of W2 or L2.
bool GuardsHold()
{
    for (const Guard& g : kGuards) {
        const CString table = g.table;
        if (Count("SELECT COUNT(*) FROM " + table + " WHERE " + g.condition) != 1)
            return false;
        const CString key = CString(g.condition).Left(CString(g.condition).Find(" AND"));
        if (Count("SELECT COUNT(*) FROM " + table + " WHERE " + key) != 1)
            return false;
    }
    return Count("SELECT COUNT(*) FROM ZQ_PROJECT WHERE PRIMARY_UWI = 'W2'") == 1;
}

void Setup()
{
    g_db = fuzz_sqlite::Open("/tmp/fuzz-import.XXXXXX", g_folder);
    g_ui = new CQuietUi;
    AfxSetUiDriver(g_ui);
    for (const CString& statement : BuildSchemaStatements(g_db->GetDialect()))
        g_db->ExecuteSQL(statement);
    g_db->ExecuteSQL("INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('W1', 'Well 1')");
    g_db->ExecuteSQL("INSERT INTO ZQ_PROJECT (ID, PRIMARY_UWI) VALUES ('L1', 'W1')");
    for (const Guard& g : kGuards)
        g_db->ExecuteSQL(CString("INSERT INTO ") + g.table + " (" + g.columns + ") VALUES (" + g.values + ")");
    std::filesystem::create_directory(g_folder + "/home");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!g_db)
        Setup();
    CImportExport engine;
    engine.m_pDatabase = g_db;
    engine.m_strServerKind = "MICROSOFT JET";
    engine.m_strDatabaseUnits = "M";
    engine.m_strPassword = "pw";
    engine.m_strHomeDirectory = AfxSystemPath((g_folder + "/home").c_str());
    const std::string exp = g_folder + "/input.exp";
    engine.m_strExportFile = AfxSystemPath(exp.c_str());
    {
        const std::string stream = AfxMapPath(engine.GetTempStreamPath()).str();
        FILE* f = std::fopen(stream.c_str(), "wb");
        if (!f)
            std::abort();
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        if (!engine.CompressExportFile(exp.c_str(), engine.GetTempStreamPath(), "pw"))
            std::abort();
    }
    try {
        engine.Import(FALSE, TRUE, nullptr);
    } catch (CException&) {
        // Any failure the driver lets through reaches the dialog's handler; the database must
        // hold as below all the same.
    }
    if (g_db->IsInTransaction() || !GuardsHold())
        std::abort();
    std::remove(exp.c_str());
    return 0;
}
