// What the application's tests share: a settings file and a lock folder of their own, the scripted
// driver, an application object, dialog runners that record what they were handed, and connections
// that open the test's own database whatever data source start-up names.
#pragma once

#include "app/ImpExpApp.h"
#include "db/Connection.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "recordsets/SystemSets.h"
#include "tests/platform/core/CoreTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tools/SchemaSql.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace app_test {

// A connection that opens `connect` (the test database) in place of the data source it is given,
// and remembers what it was given; `refuse` makes Open return FALSE as a cancelled log-in does.
class CRedirectedDatabase : public CDynaDatabase {
public:
    CRedirectedDatabase(CString connect, BOOL refuse) : m_target(std::move(connect)), m_bRefuse(refuse) {}
    BOOL Open(const char* dsn, BOOL exclusive, BOOL readOnly, const char* connect, BOOL useCursorLib) override
    {
        s_lastDsn = dsn ? dsn : "";
        s_lastConnect = connect ? connect : "";
        s_lastCursorLib = useCursorLib;
        if (m_bRefuse)
            return FALSE;
        return CDynaDatabase::Open(nullptr, exclusive, readOnly, m_target, useCursorLib);
    }
    static inline CString s_lastDsn;
    static inline CString s_lastConnect;
    static inline BOOL s_lastCursorLib = FALSE;

private:
    CString m_target;
    BOOL m_bRefuse;
};

// Creates the setup table with one row of that version and units (NULL units: no row at all).
inline void MakeSuiteDatabase(xfer_test::CTestDatabase& database, const char* units, const char* version = "2018")
{
    CDatabase db;
    database.Open(db);
    CSystemSetupSet setup(nullptr);
    CreateTable(db, setup);
    if (units) {
        CSystemSetupSet row(&db);
        row.Open(CRecordset::snapshot);
        row.AddNew();
        row.m_ZQDM_VERSION_NO = version;
        row.m_MEASURE_UNITS = units;
        row.Update();
        row.Close();
    }
    db.Close();
}

struct ExportRun {
    CDynaDatabase* database;
    CExportParameters params;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxResetQuit();
        m_app = std::make_unique<CImpExpApp>();
        m_app->m_strSettingsFile = m_folder.Path("ZQGEOLOGY32.INI").c_str();
        m_app->m_strProgramFolder = (m_folder.Path() + "/").c_str();
        m_app->m_strInstanceFolder = m_folder.Path("run").c_str();
        m_app->SetDialogRunners(
            [this](CDynaDatabase* db, const CExportParameters& params) {
                m_exports.push_back({db, params});
                return NextResult();
            },
            [this](CDynaDatabase* db) {
                m_imports.push_back(db);
                return NextResult();
            });
    }
    void TearDown() override
    {
        m_app.reset();
        AfxSetDatabaseFactory(nullptr);
        AfxResetQuit();
        EXPECT_TRUE(m_driver.TakeFailures().empty());
    }
    int NextResult()
    {
        if (m_results.empty())
            return IDCANCEL;
        int r = m_results.front();
        m_results.pop_front();
        return r;
    }
    void WriteSettings(const std::string& text) { WriteWholeFile(m_folder.Path("ZQGEOLOGY32.INI"), text); }
    std::string Settings() const { return ReadWholeFile(m_folder.Path("ZQGEOLOGY32.INI")); }
    // Connections open the database whatever data source they are given.
    void RedirectConnections(const xfer_test::CTestDatabase& database, BOOL refuse = FALSE)
    {
        CString connect = database.GetConnect();
        AfxSetDatabaseFactory([connect, refuse] { return new CRedirectedDatabase(connect, refuse); });
    }

    TempFolder m_folder;
    CScriptedUiDriver m_driver;
    std::unique_ptr<CImpExpApp> m_app;
    std::deque<int> m_results;          // what the dialogs end with, in turn
    std::vector<ExportRun> m_exports;
    std::vector<CDynaDatabase*> m_imports;
};

} // namespace app_test
