// The Connect Database dialog on a private data-source file: which sources it lists and how,
// preselection, the server kind, the log-in limits and messages, the settings it writes, and
// connecting with names and passwords that carry connect-text characters, on SQLite and PostgreSQL.
#include "tests/app/AppTestSupport.h"

#include "app/ConnectDatabaseDlg.h"
#include "platform/ui/HelpViewer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace app_test;

namespace {

// Data sources of the suite and others, added to a private copy of the user data-source file
// before any ODBC call of this program (the driver manager reads the file once).
class SuiteDataSources : public ::testing::Environment {
public:
    void SetUp() override
    {
        const char* current = std::getenv("ODBCINI");
        std::stringstream existing;
        if (current)
            existing << std::ifstream(current).rdbuf();
        std::string scratch = xfer_test::ScratchFolder();
        m_path = scratch + "/" + xfer_test::UniqueName("connect_odbc") + ".ini";
        m_db = scratch + "/" + xfer_test::UniqueName("connect") + ".db";
        std::ofstream out(m_path);
        out << existing.str() << "\n"
            << "[XA_LOWER]\nDescription=zqgeology lower-case description\nDriver=SQLite3\nDatabase=" << m_db << "\n\n"
            << "[XA_ZQGEOLOGY_ORACLE]\nDescription=on SYBASE\nDriver=SQLite3\nDatabase=" << m_db << "\n\n"
            << "[XA_ORACLE_ZQGEOLOGY]\nDriver=SQLite3\nDatabase=" << m_db << "\n\n"
            << "[XA_OTHER]\nDescription=not of the suite\nDriver=SQLite3\nDatabase=" << m_db << "\n\n"
            << "[XA(PAREN) ZQGEOLOGY]\nDescription=name with a parenthesis\nDriver=SQLite3\nDatabase=" << m_db << "\n\n"
            << "[XA;DRIVER=x ZQGEOLOGY]\nDescription=hostile name\nDriver=SQLite3\nDatabase=" << m_db << "\n";
        out.close();
        setenv("ODBCINI", m_path.c_str(), 1);
    }
    void TearDown() override
    {
        std::remove(m_path.c_str());
        std::remove(m_db.c_str());
    }

private:
    std::string m_path;
    std::string m_db;
};

const auto* const g_sources = ::testing::AddGlobalTestEnvironment(new SuiteDataSources);

// Records the help requests.
class CHelpRecorder : public CHelpViewer {
public:
    BOOL DisplayTopic(HWND owner, const CString& topic) override
    {
        topics.push_back(topic);
        owners.push_back(owner);
        return answer;
    }
    void Quit(const CString& file) override { quits.push_back(file); }
    std::vector<CString> topics;
    std::vector<HWND> owners;
    std::vector<CString> quits;
    BOOL answer = TRUE;
};

class ConnectDialogTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The profile operations go to this test's file.
        m_app->m_pszProfileName = m_app->m_strSettingsFile;
    }
    CListBox& List(CDialog& dlg) { return *static_cast<CListBox*>(dlg.GetDlgItem(1007)); }
    std::vector<CString> Entries(CDialog& dlg)
    {
        std::vector<CString> entries;
        for (int i = 0; i < List(dlg).GetCount(); ++i) {
            CString text;
            List(dlg).GetText(i, text);
            entries.push_back(text);
        }
        return entries;
    }
    // Runs the dialog with the script; returns its result.
    INT_PTR Run(CConnectDatabaseDlg& dlg, CScriptedUiDriver::Script script)
    {
        m_driver.OnModal(104, std::move(script));
        return dlg.DoModal();
    }
};

TEST_F(ConnectDialogTest, ListsTheSuitesSourcesByNameOrDescription)
{
    WriteSettings("[General]\r\nDatabase Name=xa_zqgeology\r\n");
    CConnectDatabaseDlg dlg;
    std::vector<CString> entries;
    CString selected;
    Run(dlg, [&](CDialog& d) {
        entries = Entries(d);
        int sel = List(d).GetCurSel();
        if (sel >= 0)
            List(d).GetText(sel, selected);
        EXPECT_STREQ(d.GetDlgItem(1010)->m_hWnd->text, "zqgeology");
        EXPECT_STREQ(d.GetDlgItem(1011)->m_hWnd->text, "");
        // The hidden controls exist and stay hidden; Backup Database is ticked by default.
        for (int id : {3, 10502, 10503})
            EXPECT_FALSE(d.GetDlgItem(id)->IsWindowVisible()) << id;
        EXPECT_EQ(d.IsDlgButtonChecked(10503), static_cast<UINT>(BST_CHECKED));
        d.UserClick(IDCANCEL);
    });
    auto listed = [&](const char* entry) { return std::find(entries.begin(), entries.end(), CString(entry)) != entries.end(); };
    EXPECT_TRUE(listed("XA_LOWER (zqgeology lower-case description)"));
    EXPECT_TRUE(listed("XA_ZQGEOLOGY_ORACLE (on SYBASE)"));
    EXPECT_TRUE(listed("XA_ORACLE_ZQGEOLOGY ()"));
    EXPECT_TRUE(listed("XA(PAREN) ZQGEOLOGY (name with a parenthesis)"));
    EXPECT_FALSE(listed("XA_OTHER (not of the suite)"));
    // Sorted as the list sorts, whatever order the file has.
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                               [](const CString& a, const CString& b) { return AfxCompareListText(a, b) < 0; }));
    // The last connected entry is selected by its beginning, without regard to case.
    EXPECT_STREQ(selected, "XA_ZQGEOLOGY_ORACLE (on SYBASE)");
}

TEST_F(ConnectDialogTest, PreselectsTheFirstEntryWhenTheLastOneIsGone)
{
    WriteSettings("[General]\r\nDatabase Name=GONE_SOURCE (old)\r\nBackup Database=Y\r\n");
    CConnectDatabaseDlg dlg;
    Run(dlg, [&](CDialog& d) {
        EXPECT_EQ(List(d).GetCurSel(), 0);
        d.UserClick(IDCANCEL);
    });
    EXPECT_FALSE(dlg.m_bBackupDatabase);   // only "y" ticks it
}

TEST_F(ConnectDialogTest, ServerKindSybaseBeforeOracleAndTheSettingsWritten)
{
    struct Case {
        const char* entry;
        const char* kind;
        const char* dsn;
    };
    const Case cases[] = {
        {"XA_ZQGEOLOGY_ORACLE (on SYBASE)", "SYBASE", "XA_ZQGEOLOGY_ORACLE"},
        {"XA_ORACLE_ZQGEOLOGY ()", "ORACLE", "XA_ORACLE_ZQGEOLOGY"},
        {"XA_LOWER (zqgeology lower-case description)", "MICROSOFT JET", "XA_LOWER"},
        // A name holding "(" opens by its own name.
        {"XA(PAREN) ZQGEOLOGY (name with a parenthesis)", "MICROSOFT JET", "XA(PAREN) ZQGEOLOGY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        WriteSettings("[General]\r\nQuick Dictionary Load=y\r\n");
        CConnectDatabaseDlg dlg;
        INT_PTR result = Run(dlg, [&](CDialog& d) {
            d.UserSelect(1007, List(d).FindStringExact(-1, c.entry));
            d.UserType(1011, "p;w}d {x}");   // braced: the driver gets the whole password
            d.UserClick(1000);
        });
        ASSERT_EQ(result, 1000);
        // Logging in shows that it waits, and stops showing it.
        EXPECT_GT(m_driver.GetWaitCursorCount(), 0);
        EXPECT_EQ(m_driver.GetWaitCursorDepth(), 0);
        EXPECT_STREQ(dlg.m_strServerKind, c.kind);
        EXPECT_STREQ(dlg.m_strDSN, c.dsn);
        ASSERT_NE(dlg.m_pDatabase, nullptr);
        EXPECT_TRUE(dlg.m_pDatabase->IsOpen());
        EXPECT_EQ(dlg.m_pDatabase->m_bUseDynaset, CString(c.kind) == "MICROSOFT JET");
        EXPECT_STREQ(m_app->GetProfileString("General", "Database Name"), c.entry);
        EXPECT_STREQ(m_app->GetProfileString("General", "Quick Dictionary Load"), "n");
        EXPECT_TRUE(m_driver.Boxes().empty());
    }
}

TEST_F(ConnectDialogTest, LogInMessagesKeepTheDialogOpen)
{
    CConnectDatabaseDlg dlg;
    Run(dlg, [&](CDialog& d) {
        // Typing stops at 20 characters; a longer text set otherwise gets the exchange's own
        // message, and nothing else happens.
        d.UserType(1011, "123456789012345678901");
        EXPECT_STREQ(d.GetDlgItem(1011)->m_hWnd->text, "12345678901234567890");
        d.GetDlgItem(1011)->SetWindowText("123456789012345678901");
        m_driver.ExpectBox("Enter no more than 20 characters.");
        d.UserClick(1000);
        // A name that would carry attributes is refused as a failed log-in, never opened.
        d.UserType(1011, "12345678901234567890");
        d.UserSelect(1007, List(d).FindString(-1, "XA;DRIVER"));
        m_driver.ExpectBox("DB: Invalid user ID or password or system error. Please try again.");
        d.UserClick(1000);
        EXPECT_EQ(static_cast<CConnectDatabaseDlg&>(d).m_pDatabase, nullptr);
        EXPECT_FALSE(d.IsEndPending());
        d.UserClick(IDCANCEL);
    });
    for (const auto& box : m_driver.Boxes())
        EXPECT_STREQ(box.caption, "Ombra*Log Data Transfer");
    // Each box has its icon: the length message a warning, the failed log-in a stop.
    ASSERT_EQ(m_driver.Boxes().size(), 2u);
    EXPECT_EQ(m_driver.Boxes()[0].type & MB_ICONMASK, (UINT)MB_ICONEXCLAMATION);
    EXPECT_EQ(m_driver.Boxes()[1].type & MB_ICONMASK, (UINT)MB_ICONSTOP);
    EXPECT_EQ(m_app->GetProfileString("General", "Database Name", "<none>"), CString("<none>"));
}

// A SQLite file has no log-in: an empty user ID or password connects to it. A server needs both:
// without either the dialog says so (1002) and stays, and nothing is tried.
TEST_F(ConnectDialogTest, AnEmptyLogInConnectsToASqliteFileAndNotToAServer)
{
    const char* pgDsn = std::getenv("XFER_TEST_PG_DSN");
    struct Case {
        const char* user;
        const char* password;
    };
    const Case cases[] = {{"", ""}, {"zqgeology", ""}, {"", "pw"}};
    for (bool server : {false, true}) {
        if (server && !pgDsn) {
            std::printf("PostgreSQL is not started here: its part is skipped (run scripts/test)\n");
            continue;
        }
        const CString entry = server ? CString(pgDsn) + " (" + AfxGetDataSourceDescription(pgDsn) + ")"
                                     : CString("XA_LOWER (zqgeology lower-case description)");
        EXPECT_EQ(AfxDataSourceTakesLogIn(server ? pgDsn : "XA_LOWER"), server ? TRUE : FALSE);
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << entry.GetString() << " [" << c.user << "] [" << c.password << "]");
            const size_t boxes = m_driver.Boxes().size();
            const int waits = m_driver.GetWaitCursorCount();
            CConnectDatabaseDlg dlg;
            INT_PTR result = Run(dlg, [&](CDialog& d) {
                d.UserSelect(1007, List(d).FindStringExact(-1, entry));
                d.UserType(1010, c.user);
                d.UserType(1011, c.password);
                if (server)
                    m_driver.ExpectBox("DB: User ID or password missing.");
                d.UserClick(1000);
                if (server) {
                    EXPECT_FALSE(d.IsEndPending());
                    EXPECT_EQ(m_driver.GetWaitCursorCount(), waits);   // no log-in was tried
                    d.UserClick(IDCANCEL);
                }
            });
            EXPECT_EQ(result, server ? IDCANCEL : 1000);
            EXPECT_EQ(dlg.m_pDatabase != nullptr, !server);
            EXPECT_TRUE(!dlg.m_pDatabase || dlg.m_pDatabase->IsOpen());
            EXPECT_EQ(m_driver.Boxes().size() - boxes, server ? 1u : 0u);
            if (server) {
                EXPECT_EQ(m_driver.Boxes().back().type, (UINT)(MB_OK | MB_ICONEXCLAMATION));
            }
        }
    }
}

TEST_F(ConnectDialogTest, ACancelledLogInPromptShowsItsMessage)
{
    xfer_test::CTestDatabase database(xfer_test::DatabaseKind::SQLite);
    RedirectConnections(database, TRUE);
    CConnectDatabaseDlg dlg;
    Run(dlg, [&](CDialog& d) {
        d.UserType(1011, "pw");
        m_driver.ExpectBox("DB: Operation cancelled by user.");
        d.UserClick(1000);
        EXPECT_EQ(static_cast<CConnectDatabaseDlg&>(d).m_pDatabase, nullptr);
        d.UserClick(IDCANCEL);
    });
    EXPECT_EQ(m_driver.Boxes().size(), 1u);
    EXPECT_EQ(m_driver.Boxes().back().type, (UINT)(MB_OK | MB_ICONEXCLAMATION));
}

TEST_F(ConnectDialogTest, HelpShowsTheConnectTopic)
{
    CHelpRecorder recorder;
    CHelpViewer* previous = AfxSetHelpViewer(&recorder);
    m_app->m_pszHelpFilePath = "/opt/zq/Manual.chm";
    CConnectDatabaseDlg dlg;
    HWND shown = nullptr;
    Run(dlg, [&](CDialog& d) {
        shown = d.m_hWnd;
        d.UserKey(VK_F1);
        d.UserClick(IDCANCEL);
    });
    AfxSetHelpViewer(previous);
    ASSERT_EQ(recorder.topics.size(), 1u);
    EXPECT_STREQ(recorder.topics[0], "/opt/zq/Manual.chm::/Chapter One-File Menu.htm#a>OmbraSuite Help");
    EXPECT_EQ(recorder.owners[0], shown);
}

// On PostgreSQL: the right log-in connects, also of roles whose passwords hold what connect texts
// and the driver's decoding treat specially ("+" and "%xx" alone, and with ";", "{", "}", "=");
// a password carrying attributes, or decoded, is a wrong password.
TEST_F(ConnectDialogTest, PostgreSqlLogIn)
{
    const char* dsn = std::getenv("XFER_TEST_PG_DSN");
    const char* socketDir = std::getenv("XFER_TEST_PG_SOCKET_DIR");
    if (!dsn || !socketDir)
        GTEST_SKIP() << "PostgreSQL is not started here; run scripts/test";
    // The roles are made by the cluster's superuser over the private socket.
    const std::string psql = "psql -X -q -v ON_ERROR_STOP=1 -h '" + std::string(socketDir) + "' -p " +
                             std::getenv("XFER_TEST_PG_PORT") + " -U postgres -d postgres";
    const std::vector<std::pair<std::string, std::string>> oddRoles = {{"xfer_plus_percent", "a+b%41"},
                                                                       {"xfer_odd_password", "a+b %41;c{d}}e}=f"}};
    for (const auto& [role, rolePassword] : oddRoles)
        ASSERT_EQ(std::system((psql + " -c \"DROP ROLE IF EXISTS " + role + "\" -c \"CREATE ROLE " + role +
                               " LOGIN PASSWORD '" + rolePassword + "'\"").c_str()),
                  0);
    CString entry = CString(dsn) + " (" + AfxGetDataSourceDescription(dsn) + ")";
    const std::string user = std::getenv("XFER_TEST_PG_UID");
    const std::string password = std::getenv("XFER_TEST_PG_PWD");
    struct Case {
        std::string user, password;
        bool connects;
    };
    for (const Case& c : {Case{user, password, true}, Case{oddRoles[0].first, oddRoles[0].second, true},
                          Case{oddRoles[1].first, oddRoles[1].second, true}, Case{user, password + ";UID=postgres", false},
                          Case{oddRoles[0].first, "a bA", false}}) {
        SCOPED_TRACE(c.user + " " + c.password);
        CConnectDatabaseDlg dlg;
        INT_PTR result = Run(dlg, [&](CDialog& d) {
            d.UserSelect(1007, List(d).FindStringExact(-1, entry));
            d.UserType(1010, c.user.c_str());
            d.UserType(1011, c.password.c_str());
            if (!c.connects)
                m_driver.ExpectBox("DB: Invalid user ID or password or system error. Please try again.");
            d.UserClick(1000);
            if (!c.connects)
                d.UserClick(IDCANCEL);
        });
        EXPECT_EQ(result, c.connects ? 1000 : IDCANCEL);
        EXPECT_EQ(dlg.m_pDatabase != nullptr, c.connects);
    }
    for (const auto& [role, rolePassword] : oddRoles)
        EXPECT_EQ(std::system((psql + " -c \"DROP ROLE " + role + "\"").c_str()), 0);
}

} // namespace
