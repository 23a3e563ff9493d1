// The native file dialogs: the folder they open in (the caller's, else the last one used, else the
// home folder; never the working folder), the folder browser's (the last one picked, else the
// file dialogs'), and a run without a session bus that leaves nothing on the terminal.
#include "tests/platform/ui/wx/WxTestEnvironment.h"

#include "platform/ui/FileDialog.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/wx/WxTesting.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const int kLostEventTimeout = 20000;

std::string MakeFolder(const std::string& path) {
    std::filesystem::create_directories(path);
    return path;
}

std::string ScratchRoot() {
    const char* scratch = std::getenv("XFER_TEST_SCRATCH");
    std::string pattern = std::string(scratch && *scratch ? scratch : "/tmp") + "/wxfile.XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Opens a file dialog through the model and cancels it once it shows; the folder it showed.
CString ShownStartFolder(BOOL open, const CString& asked) {
    CString shown;
    CWxTimeout timeout(kLostEventTimeout, [] { AfxWxCancelShownFileDialog(); });
    CWxTimeout look(300, [&] {
        shown = AfxWxWaitForShownFileDialogFolder(5000);
        AfxWxCancelShownFileDialog();
    });
    CFileDialog dlg(open, open ? nullptr : "exp", "*.exp", OFN_HIDEREADONLY, "Export files (*.exp) | *.exp ||");
    dlg.m_ofn.lpstrInitialDir = asked;
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(timeout.Fired());
    return shown;
}

TEST(WxFileDialogTest, StartsInTheAskedFolderElseTheLastUsedElseHome) {
    XFER_REQUIRE_DISPLAY();
    const std::string root = ScratchRoot();
    ASSERT_FALSE(root.empty());
    const std::string exports = MakeFolder(root + "/Exports");
    const std::string last = MakeFolder(root + "/last");
    const char* home = std::getenv("HOME");
    AfxSetFileDialogFolder(last.c_str());
    struct Case {
        const char* what;
        BOOL open;
        CString asked;
        std::string shown;
    } cases[] = {
        {"the asked folder", TRUE, (exports + "/").c_str(), exports},
        {"written the system's way, in another letter case", FALSE, ("C:" + root + "\\exports\\").c_str(), exports},
        {"none asked: the last folder used", FALSE, "", last},
        {"a missing folder: the last folder used", TRUE, (root + "/gone/").c_str(), last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString asked = c.asked;
        asked.Replace('/', c.open ? '/' : '\\');
        EXPECT_EQ(CString(c.shown.c_str()), ShownStartFolder(c.open, asked));
    }
    AfxSetFileDialogFolder("");
    if (home && *home) {
        SCOPED_TRACE("nothing known: the home folder");
        EXPECT_EQ(CString(std::filesystem::canonical(home).c_str()), ShownStartFolder(FALSE, ""));
    }
    std::filesystem::remove_all(root);
}

// The folder browser opens in a folder with Open usable: before any pick in the file dialogs'
// folder (the settings' export folder), then in the folder last picked, which the user typed.
TEST(WxFileDialogTest, FolderBrowserStartsInTheLastFolderPickedWithOpenUsable) {
    XFER_REQUIRE_DISPLAY();
    const std::string root = ScratchRoot();
    ASSERT_FALSE(root.empty());
    const std::string exports = MakeFolder(root + "/Exports");
    const std::string backups = MakeFolder(root + "/Backups");
    AfxResetFolderBrowser();
    AfxSetFileDialogFolder((exports + "/").c_str());
    struct Shown {
        CString folder;
        BOOL openEnabled = FALSE;
    } first, second;
    CString picked;
    {
        CWxTimeout timeout(kLostEventTimeout, [] { AfxWxCancelShownFileDialog(); });
        CWxTimeout act(300, [&] {
            first.folder = AfxWxWaitForShownFileDialogFolder(5000);
            first.openEnabled = AfxWxIsShownFileDialogOpenEnabled();
            AfxWxTypeFolderIntoShownFileDialog(backups.c_str());
        });
        EXPECT_TRUE(AfxBrowseForFolder(nullptr, "Select the Backup Directory of your choice", picked));
        EXPECT_FALSE(timeout.Fired());
    }
    EXPECT_EQ(CString(backups.c_str()), picked);
    {
        CWxTimeout timeout(kLostEventTimeout, [] { AfxWxCancelShownFileDialog(); });
        CWxTimeout act(300, [&] {
            second.folder = AfxWxWaitForShownFileDialogFolder(5000);
            second.openEnabled = AfxWxIsShownFileDialogOpenEnabled();
            AfxWxCancelShownFileDialog();
        });
        CString untouched = "untouched";
        EXPECT_FALSE(AfxBrowseForFolder(nullptr, "Select the Backup Directory of your choice", untouched));
        EXPECT_EQ("untouched", untouched);
        EXPECT_FALSE(timeout.Fired());
    }
    EXPECT_EQ(CString(exports.c_str()), first.folder);
    EXPECT_TRUE(first.openEnabled);
    EXPECT_EQ(CString(backups.c_str()), second.folder);
    EXPECT_TRUE(second.openEnabled);
    AfxResetFolderBrowser();
    AfxSetFileDialogFolder("");
    std::filesystem::remove_all(root);
}

// Run by the test below in a process of its own: file dialogs and a box, as a session uses them.
TEST(WxQuietChild, DISABLED_FileDialogsAndABox) {
    XFER_REQUIRE_DISPLAY();
    ShownStartFolder(TRUE, "");
    ShownStartFolder(FALSE, "");
    AfxWxWhenBoxShows([] { AfxWxAnswerShownBox(IDNO); });
    EXPECT_EQ(IDNO, ::MessageBox(nullptr, "Continue?", "System Message", MB_YESNO | MB_ICONQUESTION));
}

// The child above with the environment of a machine without a session bus; what it wrote on
// stderr and its exit status.
std::string RunQuietChild(const char* settingsBackend, int& status) {
    const std::string root = ScratchRoot();
    const std::string runtime = MakeFolder(root + "/runtime");
    chmod(runtime.c_str(), 0700);
    std::vector<std::string> add = {"XDG_RUNTIME_DIR=" + runtime};
    if (settingsBackend)
        add.push_back(std::string("GSETTINGS_BACKEND=") + settingsBackend);
    const std::string text = wx_test::RunChildTests(
        "WxQuietChild.*", {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "GSETTINGS_BACKEND"}, add, status);
    std::filesystem::remove_all(root);
    return text;
}

TEST(WxFileDialogTest, WithoutASessionBusNothingIsWrittenToTheTerminal) {
    XFER_REQUIRE_DISPLAY();
    int status = -1;
    const std::string quiet = RunQuietChild(nullptr, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ("", quiet);
    // A settings service the user chose is kept: without a bus it warns (this is what the run
    // above would have shown).
    const std::string chosen = RunQuietChild("dconf", status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE("", chosen);
}

}  // namespace
