// The program's own windows on the test display: the Connect dialog with the data sources of the
// test run and its messages with their icons, start-up's "Failed to connect to database." after
// Cancel, the help viewer at the Connect topic, the folder picker with "/" and a mount expanded,
// and the About box (rendered for the resource check only: the program never shows it).
#include "tests/platform/ui/wx/WxTestEnvironment.h"

#include "app/AboutDlg.h"
#include "app/ConnectDatabaseDlg.h"
#include "app/DirectoryDialog.h"
#include "app/ImpExpApp.h"
#include "app/resources/resource.h"
#include "platform/odbc/Database.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/wx/WxProgram.h"
#include "platform/ui/wx/WxTesting.h"
#include "tests/platform/core/CoreTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <vector>

namespace {

// Three times the patience window; each CWxTimeout below uses it to end its dialog with -1 when
// scripted input is lost, so DoModal returns instead of hanging and timeout.Fired() reports the
// loss.
const int kLostEventTimeout = 3 * wx_test::kPatienceMs;

// Fails if the PNG cannot be read, is smaller than minWidth by minHeight, or has fewer than three
// colours (taken as blank). The ASSERT only leaves this helper, so the calling test goes on to its
// later checks.
void CheckPicture(const CString& path, int minWidth, int minHeight)
{
    wx_test::PngInfo png;
    ASSERT_TRUE(wx_test::ReadPng(path, png)) << path.GetString();
    EXPECT_GE(png.width, minWidth);
    EXPECT_GE(png.height, minHeight);
    EXPECT_GE(png.colours, 3) << "a blank picture";
}

class StartupWxTest : public ::testing::Test {
protected:
    // The quit flag is reset so a quit posted by an earlier test does not end this one at once.
    // The settings file and instance folder lie in the test's temporary folder, and the program
    // folder is the help folder, so the run reads resources from there.
    void SetUp() override
    {
        XFER_REQUIRE_DISPLAY();
        AfxResetQuit();
        m_app = std::make_unique<CImpExpApp>();
        m_app->m_strSettingsFile = m_folder.Path("ZQGEOLOGY32.INI").c_str();
        m_app->m_strInstanceFolder = m_folder.Path("run").c_str();
        m_app->m_strProgramFolder = XFER_HELP_FOLDER "/";
        m_app->m_pszProfileName = m_app->m_strSettingsFile;
    }
    // The app is destroyed first and the quit flag cleared afterwards, leaving the next test a
    // clear flag even if shutdown posted a quit.
    void TearDown() override
    {
        m_app.reset();
        AfxResetQuit();
    }
    // Declared before m_app, so it is destroyed after the app whose paths lie inside it.
    TempFolder m_folder;
    std::unique_ptr<CImpExpApp> m_app;
};

// The test run's data sources and one of a long name: the list shows each entry whole, and the
// dialog ends a margin below its last shown control.
TEST_F(StartupWxTest, ConnectListsTheDataSources)
{
    // The suite's ODBCINI is remembered so it can be restored after the dialog, or unset again if
    // it was not set.
    const char* odbcIni = std::getenv("ODBCINI");
    const std::string saved = odbcIni ? odbcIni : "";
    const std::string longIni = m_folder.Path("odbc.ini");
    {
        std::ifstream in(saved);
        std::ofstream out(longIni);
        out << in.rdbuf() << "\n[ZQGEOLOGY_ALBERTA_BASIN_2018]\n"
            << "Description=ZQGEOLOGY wells of the northern Alberta basin, all fields (SQLite)\nDriver=SQLite3\n"
            << "Database=" << m_folder.Path("none.db") << "\n";
    }
    setenv("ODBCINI", longIni.c_str(), 1);
    CConnectDatabaseDlg dlg;
    int listed = 0;
    CRect list, client, password;
    // Runs once DoModal's loop is up: it waits for the dialog, measures it, saves the screenshot,
    // and Escape then ends the dialog with IDCANCEL.
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        listed = dlg.m_listDataSources.GetCount();
        list = AfxWxGetNativeRect(dlg.m_listDataSources.m_hWnd);
        client = AfxWxGetNativeRect(dlg.m_hWnd);
        password = AfxWxGetNativeRect(dlg.GetDlgItem(IDC_PASSWORD)->m_hWnd);
        const CString path = wx_test::ScreenshotPath("connect.png");
        EXPECT_TRUE(AfxWxSaveScreenshot(dlg.m_hWnd, path));
        AfxWxPressKey(VK_ESCAPE);
    });
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Restored right after DoModal, before any check, so later tests see the suite's own data
    // sources.
    if (odbcIni)
        setenv("ODBCINI", saved.c_str(), 1);
    else
        unsetenv("ODBCINI");
    EXPECT_FALSE(timeout.Fired());
    EXPECT_GE(listed, 2);   // the test run's own data sources are the suite's
    // The list must be at least as wide as its widest entry's text.
    EXPECT_GE(list.Width(), AfxWxGetListTextWidth(dlg.m_listDataSources.m_hWnd)) << "the list cuts its entries";
    // The gap below the password box may be at most three of its heights; for example, a 20-pixel
    // box allows 60 pixels of empty space.
    EXPECT_LE(client.bottom - password.bottom, 3 * password.Height()) << "empty space below the controls";
    CheckPicture(wx_test::ScreenshotPath("connect.png"), 200, 150);
}

// The data source is picked by a click and End: Connect connects to the one the list shows
// selected, the last.
TEST_F(StartupWxTest, ConnectAfterEndConnectsToTheHighlightedSource)
{
    const char* odbcIni = std::getenv("ODBCINI");
    const std::string saved = odbcIni ? odbcIni : "";
    const std::string ini = m_folder.Path("keys-odbc.ini");
    {
        std::ifstream in(saved);
        std::ofstream out(ini);
        out << in.rdbuf();
        // Three sources appended after the suite's; the last check expects the list's last row to
        // be the one named _C.
        for (const char* name : {"ZZ_ZQGEOLOGY_KEYS_A", "ZZ_ZQGEOLOGY_KEYS_B", "ZZ_ZQGEOLOGY_KEYS_C"})
            out << "\n[" << name << "]\nDescription=SQLite\nDriver=SQLite3\nDatabase=" << m_folder.Path(name) << ".db\n";
    }
    setenv("ODBCINI", ini.c_str(), 1);
    CConnectDatabaseDlg dlg;
    std::vector<int> shown;
    int held = -1, last = -1;
    BOOL sent = FALSE;
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        HWND list = dlg.m_listDataSources.m_hWnd;
        last = dlg.m_listDataSources.GetCount() - 1;
        // sent is chained with &&, so once one send fails the later ones are not tried and the
        // check at the end fails.
        sent = AfxWxClickListRow(list, 0);
        // Waiting for the caret at row 0 makes End start from the clicked row, not from an earlier
        // caret.
        EXPECT_TRUE(wx_test::WaitUntil([&] { return AfxWxGetNativeListCaret(list) == 0; }));
        sent = sent && AfxWxPressNamedKey("End");
        EXPECT_TRUE(wx_test::WaitUntil([&] { return AfxWxGetNativeListCaret(list) == last; }));
        // The native selection and the model's current selection are read separately, so a list
        // that shows one row while the program holds another is caught.
        shown = AfxWxGetNativeListSelection(list);
        held = dlg.m_listDataSources.GetCurSel();
        dlg.UserType(IDC_USER_ID, "geo");
        dlg.UserType(IDC_PASSWORD, "pw");
        // The Connect click ends the dialog with IDC_CONNECT, and m_strDSN is then the source that
        // was held.
        AfxWxClickControl(dlg.GetDlgItem(IDC_CONNECT)->m_hWnd);
    });
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    const INT_PTR result = dlg.DoModal();
    if (odbcIni)
        setenv("ODBCINI", saved.c_str(), 1);
    else
        unsetenv("ODBCINI");
    EXPECT_FALSE(timeout.Fired());
    EXPECT_TRUE(sent);
    EXPECT_EQ(std::vector<int>{last}, shown);
    EXPECT_EQ(last, held) << "the program holds another source than the one shown";
    EXPECT_EQ(result, IDC_CONNECT);
    EXPECT_EQ(dlg.m_strDSN, "ZZ_ZQGEOLOGY_KEYS_C");
}

// Connect's messages on the screen, each with its icon: a server's source without a password, and
// a password the server refuses.
TEST_F(StartupWxTest, ConnectMessagesShowTheirIcons)
{
    const char* pgDsn = std::getenv("XFER_TEST_PG_DSN");
    if (!pgDsn)
        GTEST_SKIP() << "PostgreSQL is not started here (run scripts/test)";
    CConnectDatabaseDlg dlg;
    std::vector<CString> told;
    std::vector<CString> icons;
    BOOL saved = FALSE;
    // Each box's text and icon are recorded, only the first is saved as a picture, and OK answers
    // it so the dialog takes the next click.
    auto record = [&] {
        told.push_back(AfxWxGetShownBoxText());
        CWxShownBox shown;
        AfxWxDescribeShownBox(shown);
        icons.push_back(shown.icon);
        if (told.size() == 1)
            saved = AfxWxSaveShownBox(wx_test::ScreenshotPath("connect-login-missing.png"));
        AfxWxAnswerShownBox(IDOK);
    };
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        // The row is found by its exact text, the source's name and its description in
        // parentheses.
        const CString entry = CString(pgDsn) + " (" + AfxGetDataSourceDescription(pgDsn) + ")";
        dlg.UserSelect(IDC_DATA_SOURCES, dlg.m_listDataSources.FindStringExact(-1, entry));
        dlg.UserType(IDC_USER_ID, "xfer");
        // First an empty password, then a wrong one; told's size before each click lets the wait
        // see that this click brought a new box.
        for (const char* password : {"", "not-the-password"}) {
            dlg.UserType(IDC_PASSWORD, password);
            AfxWxWhenBoxShows(record);
            const size_t before = told.size();
            AfxWxClickControl(dlg.GetDlgItem(IDC_CONNECT)->m_hWnd);
            EXPECT_TRUE(wx_test::WaitUntil([&] { return told.size() > before; })) << "no box was shown";
        }
        // Cleared so that no later box reaches record, whose captures end with this test.
        AfxWxWhenBoxShows(nullptr);
        dlg.EndDialog(IDCANCEL);
    });
    // Three times the usual time, as both clicks wait on the database server.
    CWxTimeout timeout(kLostEventTimeout * 3, [&] { dlg.EndDialog(-1); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(timeout.Fired());
    EXPECT_EQ((std::vector<CString>{"DB: User ID or password missing.",
                                    "DB: Invalid user ID or password or system error. Please try again."}),
              told);
    EXPECT_EQ((std::vector<CString>{"warning", "error"}), icons);
    EXPECT_TRUE(saved);
}

TEST_F(StartupWxTest, CancelOnConnectEndsStartUpWithItsMessage)
{
    BOOL saved = FALSE;
    CString shown;
    // Queued before InitInstance, so it runs inside the modal Connect loop that InitInstance
    // starts.
    AfxWxCallAfter([&] {
        // The dialog open under this id is taken to be Connect, whose Escape leads start-up to its
        // failure message.
        CDialog* connect = CDialog::FindOpen(104);
        ASSERT_NE(connect, nullptr);
        EXPECT_TRUE(AfxWxWaitUntilActive(connect->m_hWnd, wx_test::kPatienceMs));
        AfxWxWhenBoxShows([&] {
            saved = AfxWxSaveShownBox(wx_test::ScreenshotPath("connect-failed.png"));
            AfxWxAnswerShownBox(IDOK);
        });
        AfxWxPressKey(VK_ESCAPE);
    });
    // InitInstance still returns TRUE after Cancel, but it posts a quit and leaves no database.
    EXPECT_TRUE(m_app->InitInstance());
    EXPECT_TRUE(AfxIsQuitPosted());
    EXPECT_EQ(m_app->m_pDatabase, nullptr);
    ASSERT_TRUE(saved);
    CheckPicture(wx_test::ScreenshotPath("connect-failed.png"), 150, 60);
}

TEST_F(StartupWxTest, HelpViewerShowsTheConnectTopic)
{
    // The viewer is started before the dialog and ended only after DoModal returns, so F1 has a
    // viewer to show.
    AfxWxStartHelpViewer();
    m_app->m_pszHelpFilePath = XFER_HELP_FOLDER "/Manual.chm";
    CConnectDatabaseDlg dlg;
    BOOL saved = FALSE;
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        AfxWxPressKey(VK_F1);
        EXPECT_TRUE(wx_test::WaitUntil([] { return AfxWxIsHelpViewerShown(); }));
        // Half a second lets the topic page draw before the viewer is saved.
        AfxWxSettle(500);
        saved = AfxWxSaveHelpViewer(wx_test::ScreenshotPath("help-viewer.png"));
        dlg.EndDialog(IDCANCEL);
    });
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    dlg.DoModal();
    AfxWxEndHelpViewer();
    ASSERT_TRUE(saved);
    CheckPicture(wx_test::ScreenshotPath("help-viewer.png"), 300, 200);
}

// The picker over volumes of the test's own: "/" and a mounted stick.
class CTwoVolumes : public CVolumeProvider {
public:
    // Two roots, the second a removable drive, so the tree shows one fixed volume and one
    // removable volume as siblings.
    std::vector<CString> GetRoots() override { return {"/", "/media/usb/"}; }
    UINT GetDriveType(const CString& root) override { return root == "/" ? DRIVE_FIXED : DRIVE_REMOVABLE; }
    BOOL GetVolumeInformation(const CString& root, CString& label, DWORD& serial) override
    {
        label = root == "/" ? "System" : "USB DISK";
        serial = root == "/" ? 1 : 2;
        return TRUE;
    }
    BOOL ListFolders(const CString& path, std::vector<CString>& names) override
    {
        // Keys end in "/", and any other path lists no folders but still returns TRUE, so folders
        // such as "/opt/" show no children.
        static const std::map<CString, std::vector<CString>> tree = {
            {"/", {"home", "opt", "srv", "media"}},
            {"/home/", {"geo"}},
            {"/media/usb/", {"Data (old)", "Logs 2018", "Surveys"}},
            {"/media/usb/Logs 2018/", {"Core"}},
        };
        auto it = tree.find(path);
        names = it == tree.end() ? std::vector<CString>{} : it->second;
        return TRUE;
    }
    // Every path counts as a folder.
    BOOL IsFolder(const CString&) override { return TRUE; }
};

TEST_F(StartupWxTest, FolderPickerWithTwoVolumesExpanded)
{
    CTwoVolumes volumes;
    CDirectoryDialog dlg;
    dlg.m_pVolumes = &volumes;
    dlg.m_strCaption = "Choose the export folder";
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        // The first root item is "/", and its next sibling is the USB root.
        HTREEITEM root = dlg.m_tree.GetRootItem();
        HTREEITEM usb = dlg.m_tree.GetNextSiblingItem(root);
        dlg.m_tree.UserExpand(root, TVE_EXPAND);
        dlg.m_tree.UserExpand(usb, TVE_EXPAND);
        // FindSibling searches the USB root's children, from the first one, for "Logs 2018".
        dlg.m_tree.UserSelectItem(dlg.FindSibling(dlg.m_tree.GetChildItem(usb), "Logs 2018"));
        // Pending messages are run, then the dialog settles, so the expanded tree is drawn before
        // the screenshot.
        AfxPumpMessages();
        AfxWxSettle(300);
        EXPECT_TRUE(AfxWxSaveScreenshot(dlg.m_hWnd, wx_test::ScreenshotPath("folder-picker.png")));
        AfxWxPressKey(VK_RETURN);
    });
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(timeout.Fired());
    // The chosen path joins the volume root and the folder name and keeps a trailing slash.
    EXPECT_STREQ(dlg.GetPath(), "/media/usb/Logs 2018/");
    CheckPicture(wx_test::ScreenshotPath("folder-picker.png"), 300, 200);
}

TEST_F(StartupWxTest, AboutBoxTemplateRenders)
{
    // Enter closes the box with IDOK; the screenshot only checks that the template renders.
    CAboutDlg dlg;
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        EXPECT_TRUE(AfxWxSaveScreenshot(dlg.m_hWnd, wx_test::ScreenshotPath("about.png")));
        AfxWxPressKey(VK_RETURN);
    });
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    CheckPicture(wx_test::ScreenshotPath("about.png"), 200, 60);
}

} // namespace
