// Start-up: the connection from the transfer parameters, the messages that end the program, the
// storage units, the dialog loop with the parameters handed to every Export run, the settings
// start-up writes, and no frame, view or About box ever.
#include "tests/app/AppTestSupport.h"

#include "app/SettingsFile.h"
#include "platform/core/Profile.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FileDialog.h"

using namespace app_test;
using xfer_test::CTestDatabase;
using xfer_test::DatabaseKind;

namespace {

// Builds a settings file in CRLF with DynasetNot=1 under [General] and the transfer parameters
// below it. For example, Parameters("SYBASE", "export", "y") gives Database Server=SYBASE,
// Transfer Type=export and Backup=y, and the DSN defaults to ZQGEOLOGY_DSN.
std::string Parameters(const char* server, const char* type, const char* backup, const char* dsn = "ZQGEOLOGY_DSN")
{
    return std::string("[General]\r\nDynasetNot=1\r\n[Data Transfer Parameters]\r\nDSN=") + dsn +
           "\r\nDatabase Server=" + server + "\r\nUserID=zq\r\nTransfer Type=" + type +
           "\r\nProject=LOG 1\r\nLog Type=Gamma\r\nUWI=100/01-02-003-04W5/00\r\nWell Name=Test's well\r\nBackup=" +
           backup + "\r\nFile Name=/tmp/backup.exp\r\n";
}

// Each test connects to a SQLite database set up as the suite's database with "imperial" storage
// units. Connections are pointed at it through RedirectConnections.
class StartupTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_database = std::make_unique<CTestDatabase>(DatabaseKind::SQLite);
        MakeSuiteDatabase(*m_database, "imperial");
    }
    // A fresh application object for the next case.
    void Restart()
    {
        // Restart calls AppTest::SetUp, not StartupTest::SetUp, so m_database lives on across
        // cases. The recorded export, import and result lists are cleared so that one case's
        // counts do not add to the next.
        TearDown();
        m_exports.clear();
        m_imports.clear();
        m_results.clear();
        AppTest::SetUp();
    }

    // Shared by every case of a test because Restart does not recreate it.
    std::unique_ptr<CTestDatabase> m_database;
};

TEST_F(StartupTest, ConnectsFromTheTransferParametersAndStartsTheAskedDialog)
{
    struct Case {
        const char* server;
        const char* type;
        const char* backup;
        bool importFirst;
        bool backupRequest;
        BOOL dynaset;
        BOOL cursorLib;
    };
    // Only an exact "import" starts Import first, so "Import" starts Export. Only an exact "y"
    // requests a backup, so "Y" does not. In this table, dynaset is on only for "MICROSOFT JET"
    // and the cursor library only for "ORACLE" in capitals.
    const Case cases[] = {
        {"MICROSOFT JET", "import", "y", true, true, TRUE, FALSE},
        {"ORACLE", "Import", "Y", false, false, FALSE, TRUE},     // exact comparisons
        {"oracle", "", "n", false, false, FALSE, FALSE},          // kept as written; no ORACLE defaults
        {"SYBASE", "export", "y", false, true, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        Restart();
        WriteSettings(Parameters(c.server, c.type, c.backup));
        RedirectConnections(*m_database);
        // The password is the text before '|', here "pw;x". It reaches the connect string in
        // braces, PWD={pw;x}, so its ';' does not start another attribute.
        m_app->m_lpCmdLine = "pw;x|more";
        EXPECT_TRUE(m_app->InitInstance());
        EXPECT_TRUE(AfxIsQuitPosted());
        EXPECT_EQ(AfxGetQuitCode(), 0);
        EXPECT_STREQ(CRedirectedDatabase::s_lastDsn, "ZQGEOLOGY_DSN");
        EXPECT_STREQ(CRedirectedDatabase::s_lastConnect, "ODBC;UID=zq;PWD={pw;x}");
        EXPECT_EQ(CRedirectedDatabase::s_lastCursorLib, c.cursorLib);
        ASSERT_NE(m_app->m_pDatabase, nullptr);
        EXPECT_EQ(m_app->m_pDatabase->m_bUseDynaset, c.dynaset);
        EXPECT_STREQ(m_app->m_strServerKind, c.server);
        EXPECT_STREQ(m_app->m_strDSN, "ZQGEOLOGY_DSN");
        EXPECT_STREQ(m_app->m_strUserID, "zq");
        EXPECT_STREQ(m_app->m_strPassword, "pw;x");
        // The storage-units letter is the first letter of the database's units, kept in its case:
        // "imperial" gives "i".
        EXPECT_STREQ(m_app->m_strStorageUnits, "i");
        EXPECT_FALSE(m_app->m_bSteeringMode);
        // With no scripted results, the first dialog runs once and the loop ends, so exactly one
        // of the two lists holds a run.
        ASSERT_EQ(m_imports.size(), c.importFirst ? 1u : 0u);
        ASSERT_EQ(m_exports.size(), c.importFirst ? 0u : 1u);
        if (!c.importFirst) {
            const CExportParameters& p = m_exports[0].params;
            EXPECT_EQ(m_exports[0].database, m_app->m_pDatabase);
            EXPECT_STREQ(p.strLogName, "LOG 1");
            EXPECT_STREQ(p.strLogType, "Gamma");
            EXPECT_STREQ(p.strUWI, "100/01-02-003-04W5/00");
            EXPECT_STREQ(p.strWellName, "Test's well");
            EXPECT_EQ(p.bBackup != FALSE, c.backupRequest);
            // The backup file name is handed to Export only when a backup is requested. Otherwise
            // it is empty even though the settings hold one.
            EXPECT_STREQ(p.strFileName, c.backupRequest ? "/tmp/backup.exp" : "");
        }
        // A successful start shows no message box.
        EXPECT_TRUE(m_driver.Boxes().empty());
    }
}

TEST_F(StartupTest, SettingsThatStartUpReadsAndWrites)
{
    // The use-dynaset and cursor-library settings replace the defaults of the server kind, and
    // only an exact "y" counts; the program's folder is written at every start.
    WriteSettings(Parameters("MICROSOFT JET", "", "n") + "[General]\r\n");
    WritePrivateProfileString("General", "Dynaset", "Y", m_app->m_strSettingsFile);
    WritePrivateProfileString("General", "CursorLib", "y", m_app->m_strSettingsFile);
    RedirectConnections(*m_database);
    // A password no folder name or setting of the run can hold by chance.
    m_app->m_lpCmdLine = "Never-Stored-4711|";
    EXPECT_TRUE(m_app->InitInstance());
    // The table above gives dynaset on for MICROSOFT JET, but Dynaset=Y turns it off because "Y"
    // is not "y". CursorLib=y turns the cursor library on, which that server kind otherwise leaves
    // off.
    EXPECT_FALSE(m_app->m_pDatabase->m_bUseDynaset);
    EXPECT_TRUE(CRedirectedDatabase::s_lastCursorLib);
    // The program folder is written with a trailing '/', and the help file path is built beside
    // it.
    EXPECT_STREQ(m_app->GetProfileString("General", "Printer Settings Path"), (m_folder.Path() + "/").c_str());
    EXPECT_STREQ(m_app->m_pszHelpFilePath, (m_folder.Path() + "/Manual.chm").c_str());
    // Nothing else of the file changed, and the password was never written.
    EXPECT_NE(Settings().find("DynasetNot=1\r\n"), std::string::npos);
    // Searching the whole file for the password shows it was not stored under any key.
    EXPECT_EQ(Settings().find("Never-Stored-4711"), std::string::npos);
}

TEST_F(StartupTest, FileDialogsStartInTheFolderOfTheExportFiles)
{
    // The export folder of the settings; without one, the suite's home folder.
    const struct {
        const char* exportDirectory;
        const char* folder;
    } cases[] = {
        {"/data/exports/", "/data/exports/"},
        {nullptr, "/home/geo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        Restart();
        WriteSettings(Parameters("MICROSOFT JET", "", "n"));
        // The home folder is written with a trailing backslash, and the expected folder
        // "/home/geo" comes back without it.
        WritePrivateProfileString("General", "Home Directory", "/home/geo\\", m_app->m_strSettingsFile);
        if (c.exportDirectory)
            WritePrivateProfileString("General", "Export Directory", c.exportDirectory, m_app->m_strSettingsFile);
        RedirectConnections(*m_database);
        m_app->m_lpCmdLine = "pw|";
        // Cleared before each start so the check sees only what start-up chose. The same call
        // after the loop keeps later tests from starting in this folder.
        AfxSetFileDialogFolder("");
        EXPECT_TRUE(m_app->InitInstance());
        EXPECT_EQ(CString(c.folder), AfxGetFileDialogFolder());
    }
    AfxSetFileDialogFolder("");
}

TEST_F(StartupTest, TheDialogLoopHandsTheParametersToEveryExportRun)
{
    WriteSettings(Parameters("SYBASE", "", "y"));
    RedirectConnections(*m_database);
    m_app->m_lpCmdLine = "pw|";
    // Export: "Go to Import"; Import: "Go to Export"; Export: "Go to Import"; Import: closed.
    m_results = {IDD_GO_TO_IMPORT, IDD_GO_TO_EXPORT, IDD_GO_TO_IMPORT, IDCANCEL};
    EXPECT_TRUE(m_app->InitInstance());
    // Four results give two runs of each dialog: Export, Import, Export, Import. The last result,
    // IDCANCEL, ends the loop.
    ASSERT_EQ(m_exports.size(), 2u);
    ASSERT_EQ(m_imports.size(), 2u);
    for (const ExportRun& run : m_exports) {
        EXPECT_TRUE(run.params.bBackup);
        EXPECT_STREQ(run.params.strFileName, "/tmp/backup.exp");
        EXPECT_STREQ(run.params.strUWI, "100/01-02-003-04W5/00");
    }
    // Import is given the application's own connection.
    EXPECT_EQ(m_imports[0], m_app->m_pDatabase);

    // Any other result ends the loop at once.
    Restart();
    WriteSettings(Parameters("SYBASE", "import", "n"));
    RedirectConnections(*m_database);
    m_app->m_lpCmdLine = "pw|";
    // With transfer type "import", the first dialog is Import, and IDOK ends the loop after it.
    m_results = {IDOK};
    EXPECT_TRUE(m_app->InitInstance());
    EXPECT_EQ(m_imports.size(), 1u);
    EXPECT_TRUE(m_exports.empty());
}

TEST_F(StartupTest, StorageUnitsLetter)
{
    struct Case {
        const char* units;
        const char* letter;
    };
    // A leading capital is kept ("Imperial" gives "I"), and empty units give "M".
    const Case cases[] = {{"imperial", "i"}, {"Metric", "M"}, {"", "M"}, {"Imperial", "I"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        Restart();
        CTestDatabase database(DatabaseKind::SQLite);
        MakeSuiteDatabase(database, c.units);
        WriteSettings(Parameters("MICROSOFT JET", "", "n"));
        RedirectConnections(database);
        m_app->m_lpCmdLine = "pw|";
        EXPECT_TRUE(m_app->InitInstance());
        EXPECT_STREQ(m_app->m_strStorageUnits, c.letter);
        // The application is released while this iteration's local database still exists, before
        // that database goes out of scope.
        m_app.reset();
    }
}

TEST_F(StartupTest, MessagesThatEndTheProgram)
{
    struct Case {
        const char* commandLine;
        const char* dsn;
        const char* userKey;   // the UserID line
        const char* message;
    };
    // With no '|', with an empty password, an empty DSN or an empty UserID, the program reports
    // missing parameters without trying to connect. An unknown source name reports a failed
    // connection.
    const Case cases[] = {
        {"nobar", "ZQGEOLOGY_DSN", "UserID=zq", "Missing one or more database connection parameters."},
        {"|", "ZQGEOLOGY_DSN", "UserID=zq", "Missing one or more database connection parameters."},
        {"pw|", "", "UserID=zq", "Missing one or more database connection parameters."},
        {"pw|", "ZQGEOLOGY_DSN", "UserID=", "Missing one or more database connection parameters."},
        {"pw|", "XA_NO_SUCH_SOURCE", "UserID=zq", "Failed to connect to database."},
        // A name that would carry attributes of its own is never opened.
        {"pw|", "X;DRIVER=/tmp/evil.so", "UserID=zq", "Failed to connect to database."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dsn);
        Restart();
        WriteSettings(std::string("[Data Transfer Parameters]\nDSN=") + c.dsn + "\n" + c.userKey + "\n");
        m_app->m_lpCmdLine = c.commandLine;
        // Boxes from earlier cases stay recorded across Restart, so the count is compared against
        // the number before this start.
        size_t before = m_driver.Boxes().size();
        m_driver.ExpectBox(c.message);
        EXPECT_TRUE(m_app->InitInstance());
        ASSERT_EQ(m_driver.Boxes().size(), before + 1);
        EXPECT_EQ(m_driver.Boxes().back().type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
        EXPECT_STREQ(m_driver.Boxes().back().caption, "Ombra*Log Data Transfer");
        EXPECT_TRUE(AfxIsQuitPosted());
        // A stopping message still ends with quit code 0 and InitInstance returning TRUE.
        EXPECT_EQ(AfxGetQuitCode(), 0);
        EXPECT_TRUE(m_exports.empty() && m_imports.empty());
    }
}

TEST_F(StartupTest, ADatabaseWithoutSetupEndsStartUp)
{
    CTestDatabase bare(DatabaseKind::SQLite);
    // Passing no units leaves the database without its setup. Unlike the message cases above,
    // InitInstance then returns FALSE.
    MakeSuiteDatabase(bare, nullptr);
    WriteSettings(Parameters("MICROSOFT JET", "", "n"));
    RedirectConnections(bare);
    m_app->m_lpCmdLine = "pw|";
    m_driver.ExpectBox("Missing Database Setup.");
    EXPECT_FALSE(m_app->InitInstance());
    EXPECT_TRUE(AfxIsQuitPosted());
    EXPECT_TRUE(m_exports.empty());
}

TEST_F(StartupTest, SteeringLaunchSetsSteeringModeAndItsPasswordConnects)
{
    WriteSettings(Parameters("MICROSOFT JET", "", "n"));
    RedirectConnections(*m_database);
    // Text after '|' set to STEER turns steering mode on, and the text before it is still the
    // password.
    m_app->m_lpCmdLine = "VKDWTRMA|STEER";
    EXPECT_TRUE(m_app->InitInstance());
    EXPECT_TRUE(m_app->m_bSteeringMode);
    EXPECT_STREQ(m_app->m_strPassword, "VKDWTRMA");
    EXPECT_EQ(m_exports.size(), 1u);
}

TEST_F(StartupTest, WithoutCommandLineTheConnectDialogConnectsOrTheProgramEnds)
{
    // Cancel: the program ends; the transfer parameters are not read.
    WriteSettings(Parameters("SYBASE", "import", "y"));
    // Dialog 104 is cancelled. The program then reports a failed connection and posts quit, and no
    // database is kept.
    m_driver.OnModal(104, [](CDialog& dlg) { dlg.UserClick(IDCANCEL); });
    m_driver.ExpectBox("Failed to connect to database.");
    EXPECT_TRUE(m_app->InitInstance());
    EXPECT_TRUE(AfxIsQuitPosted());
    EXPECT_EQ(m_app->m_pDatabase, nullptr);

    // Connected: the dialog's connection and settings become the application's; Export comes first.
    Restart();
    WriteSettings(Parameters("SYBASE", "import", "y"));
    RedirectConnections(*m_database);
    m_driver.OnModal(104, [](CDialog& dlg) {
        // The first entry of list 1007 is chosen, so the list must not be empty. Then "secret" is
        // typed into 1011 and 1000 is clicked.
        ASSERT_GT(static_cast<CListBox*>(dlg.GetDlgItem(1007))->GetCount(), 0);
        dlg.UserSelect(1007, 0);
        dlg.UserType(1011, "secret");
        dlg.UserClick(1000);
    });
    EXPECT_TRUE(m_app->InitInstance());
    ASSERT_NE(m_app->m_pDatabase, nullptr);
    // The user ID comes from the dialog's connection, not from UserID=zq in the settings, because
    // the transfer parameters are not read.
    EXPECT_STREQ(m_app->m_strUserID, "zqgeology");
    EXPECT_STREQ(m_app->m_strPassword, "secret");
    EXPECT_FALSE(m_app->m_strDSN.IsEmpty());
    // Transfer type "import" is ignored here, so Export runs first with an empty UWI and no
    // backup.
    ASSERT_EQ(m_exports.size(), 1u);
    EXPECT_TRUE(m_imports.empty());
    EXPECT_STREQ(m_exports[0].params.strUWI, "");
    EXPECT_FALSE(m_exports[0].params.bBackup);
    // No frame, menu or About box at any point: the only dialog was Connect.
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    // The driver keeps its record across Restart, so it holds one Connect run from each of the two
    // starts.
    EXPECT_EQ(m_driver.ModalRuns(), (std::vector<UINT>{104, 104}));
    EXPECT_TRUE(AfxGetTopLevelWindows().empty());
}

} // namespace
