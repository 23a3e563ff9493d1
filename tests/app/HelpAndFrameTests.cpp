// Help without a main window, the manual's pages, and the never-created frame: its classes and
// resources exist, and the three commands of its menu run against the dialog runners.
#include "tests/app/AppTestSupport.h"

#include "app/ImpExpDocView.h"
#include "db/SharedHelpers.h"
#include "platform/os/HelpFile.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/HelpViewer.h"

using namespace app_test;

namespace {

// Records every topic and every quit the framework hands the viewer, and answers DisplayTopic with
// `answer`, so a test can make showing help succeed or fail without any real viewer.
class CHelpRecorder : public CHelpViewer {
public:
    BOOL DisplayTopic(HWND, const CString& topic) override
    {
        topics.push_back(topic);
        return answer;
    }
    void Quit(const CString& file) override { quits.push_back(file); }
    std::vector<CString> topics;
    std::vector<CString> quits;
    BOOL answer = TRUE;
};

class HelpTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The recorder replaces the installed viewer for the whole test; the one it replaced is
        // kept so TearDown can put it back.
        m_previous = AfxSetHelpViewer(&m_help);
        m_app->m_pszHelpFilePath = "/opt/zq/Manual.chm";
    }
    void TearDown() override
    {
        // The previous viewer is restored only after this, so the quit sent at the application's
        // end reaches the recorder and not the viewer that was there before.
        AppTest::TearDown();   // the application's end tells the viewer to quit
        AfxSetHelpViewer(m_previous);
    }
    CHelpRecorder m_help;
    CHelpViewer* m_previous = nullptr;
};

TEST_F(HelpTest, F1WithoutAMainWindowShowsTheHelpIndex)
{
    MSG f1;
    f1.message = WM_KEYDOWN;
    f1.wParam = VK_F1;
    EXPECT_TRUE(m_app->ProcessMessageFilter(MSGF_DIALOGBOX, &f1));
    ASSERT_EQ(m_help.topics.size(), 1u);
    EXPECT_STREQ(m_help.topics[0], "/opt/zq/Manual.chm");

    // Not ours: a repeat, a modifier, another filter code or key.
    MSG repeat = f1;
    // Bit 30 of a WM_KEYDOWN lParam is set when the key was already down, which makes this message
    // an auto-repeat of F1.
    repeat.lParam = 1L << 30;
    EXPECT_FALSE(m_app->ProcessMessageFilter(MSGF_DIALOGBOX, &repeat));
    EXPECT_FALSE(m_app->ProcessMessageFilter(2, &f1));
    EXPECT_FALSE(m_app->ProcessMessageFilter(MSGF_DIALOGBOX, nullptr));
    MSG other = f1;
    other.wParam = VK_F1 + 1;
    EXPECT_FALSE(m_app->ProcessMessageFilter(MSGF_DIALOGBOX, &other));
    // Only Control now reads as held, so F1 arrives with a modifier; it is not taken and the topic
    // count stays at the one from the first press.
    m_app->m_keyState = [](UINT vk) { return vk == VK_CONTROL; };
    EXPECT_FALSE(m_app->ProcessMessageFilter(MSGF_DIALOGBOX, &f1));
    EXPECT_EQ(m_help.topics.size(), 1u);

    // A viewer that cannot show it: the framework's message.
    m_help.answer = FALSE;
    m_driver.ExpectBox("Failed to launch help.");
    // With the viewer refusing, WinHelp shows the expected box; a wait-cursor depth of zero
    // afterwards shows the cursor was released on the failing path too.
    m_app->WinHelp(0, HELP_INDEX);
    EXPECT_EQ(m_driver.GetWaitCursorDepth(), 0);
}

TEST_F(HelpTest, TheApplicationsEndClosesTheViewer)
{
    // Destroying the application alone must send the quit, once, naming the help file set in
    // SetUp.
    m_app.reset();
    ASSERT_EQ(m_help.quits.size(), 1u);
    EXPECT_STREQ(m_help.quits[0], "/opt/zq/Manual.chm");
}

TEST(HelpFileTest, TopicsAndPagesOfTheManual)
{
    struct Case {
        const char* request;
        const char* file;
        const char* entry;
        const char* anchor;
    };
    // In each request the text after "::/" is the entry and the text after '#' is the anchor, so
    // "#a>..." gives the anchor "a"; a request without "::" is the file alone, with entry and
    // anchor both empty.
    const Case cases[] = {
        {"/p/Manual.chm::/Chapter One-File Menu.htm#a>OmbraSuite Help", "/p/Manual.chm", "Chapter One-File Menu.htm", "a"},
        {"/p/Manual.chm::/Chapter One-File Menu.htm#o", "/p/Manual.chm", "Chapter One-File Menu.htm", "o"},
        {"/p/Manual.chm", "/p/Manual.chm", "", ""},
    };
    for (const Case& c : cases) {
        CHelpTopic topic = AfxParseHelpTopic(c.request);
        EXPECT_STREQ(topic.file, c.file);
        EXPECT_STREQ(topic.entry, c.entry);
        EXPECT_STREQ(topic.anchor, c.anchor);
    }
    // The pages come from the manual folder beside the help file, in any letter case.
    TempFolder folder;
    mkdir(folder.Path("manual").c_str(), 0755);
    WriteWholeFile(folder.Path("manual/chapter one-file menu.htm"), "<html></html>");
    CString helpFile = (folder.Path() + "/Manual.chm").c_str();
    EXPECT_STREQ(AfxFindHelpPage(AfxParseHelpTopic(helpFile + "::/Chapter One-File Menu.htm#n")),
                 folder.Path("manual/chapter one-file menu.htm").c_str());
    EXPECT_STREQ(AfxFindHelpPage(AfxParseHelpTopic(helpFile + "::/Missing.htm")), "");
    // A topic that climbs out of the manual folder with ".." finds no page, just as a missing page
    // does.
    EXPECT_STREQ(AfxFindHelpPage(AfxParseHelpTopic(helpFile + "::/../../etc/passwd")), "");
}

TEST_F(AppTest, TheFramesCommandsRunTheDialogsWithEmptyParameters)
{
    m_app->OnExport();
    m_app->OnImport();
    ASSERT_EQ(m_exports.size(), 1u);
    EXPECT_STREQ(m_exports[0].params.strUWI, "");
    EXPECT_FALSE(m_exports[0].params.bBackup);
    EXPECT_EQ(m_imports.size(), 1u);
    // The About box runs as the modal 100; the handler checks its caption and one label, then
    // closes it with OK, and ModalRuns confirms it was the only modal run.
    m_driver.OnModal(100, [](CDialog& dlg) {
        EXPECT_STREQ(dlg.m_hWnd->text, "About");
        EXPECT_STREQ(dlg.GetDlgItem(10511)->m_hWnd->text, "Ombra*Log Data Transfer V10");
        dlg.UserClick(IDOK);
    });
    m_app->OnAppAbout();
    EXPECT_EQ(m_driver.ModalRuns(), std::vector<UINT>{100});
}

// The program's version with every character between its numbers made the separator.
TEST_F(AppTest, ModuleVersionTextIsTheProgramsVersion)
{
    const CString version = GetModuleFileVersion();
    ASSERT_FALSE(version.IsEmpty());
    CString expected = version;
    expected.Replace('.', ',');
    CString text = "stale";
    m_app->GetModuleVersionText(text, ',');
    EXPECT_STREQ(text, expected);
    m_app->GetModuleVersionText(text, '.');
    EXPECT_STREQ(text, version);
}

TEST_F(AppTest, TheFrameAndItsResources)
{
    // Document and view can be created by name, as a document template would.
    std::unique_ptr<CObject> doc(CRuntimeClass::CreateObject("CImpExpDoc"));
    std::unique_ptr<CObject> view(CRuntimeClass::CreateObject("CImpExpView"));
    ASSERT_NE(dynamic_cast<CImpExpDoc*>(doc.get()), nullptr);
    ASSERT_NE(dynamic_cast<CImpExpView*>(view.get()), nullptr);
    EXPECT_TRUE(static_cast<CImpExpDoc*>(doc.get())->OnNewDocument());

    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(2));
    EXPECT_EQ(frame.m_wndToolBar.GetButtons(), (std::vector<UINT>{32771, 32772, 0, 57664, 57669}));
    EXPECT_EQ(frame.m_wndToolBar.GetBitmapId(), 2u);
    EXPECT_EQ(frame.m_wndStatusBar.GetIndicators(), (std::vector<UINT>{0, 59137, 59138, 59139}));
    frame.DestroyWindow();

    const CMenuTemplate* menu = AfxFindMenu(2);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->popups.size(), 3u);
    EXPECT_STREQ(menu->popups[0].items[1].text, "Export...");
    // The third popup's fourth item carries the same command, 57664, as the toolbar's fourth
    // button.
    EXPECT_EQ(menu->popups[2].items[3].id, 57664u);
    EXPECT_STREQ(AfxLoadString(32771), "Import information from file to database");
    // The whole string is compared as stored, its fields separated by '\n', empty fields included.
    EXPECT_STREQ(AfxLoadString(3), "\nImpexp\nImpexp Document\n\n\nImpexp.Document\nImpexp Document");
}

} // namespace
