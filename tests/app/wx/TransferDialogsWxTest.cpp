// The Import and Export dialogs as native windows under Xvfb: screenshots of the Import dialog
// with its kinds of rows and the header echo, of the password prompt and of "Importing..."; of
// the Export dialog with a well, Core expanded, an interval and a file name, of "Exporting..."
// and of the Backup All question. A real click on a list row must toggle it through the model.
// Help asked for in the modal Export window shows above it and takes input.
#include "tests/app/ExportDlgTestKit.h"
#include "platform/ui/UiDriver.h"
#include "tests/app/ImportDlgTestKit.h"
#include "tests/platform/ui/wx/WxTestEnvironment.h"

#include "app/ExportPasswordDlg.h"
#include "platform/ui/wx/WxProgram.h"
#include "platform/ui/wx/WxTesting.h"
#include "transfer/ProgressDlg.h"

namespace {

// A synthesised event that never arrives ends the dialog after this long.
const int kLostEventTimeout = 20000;

void Shoot(HWND hWnd, const char* name) {
    SCOPED_TRACE(name);
    AfxWxSettle(100);
    const CString path = wx_test::ScreenshotPath(name);
    ASSERT_TRUE(AfxWxSaveScreenshot(hWnd, path));
    wx_test::PngInfo png;
    ASSERT_TRUE(wx_test::ReadPng(path, png));
    EXPECT_EQ(png.width, AfxWxGetNativeRect(hWnd).Width());
    EXPECT_GE(png.colours, 3) << "a blank picture";
}

class TransferDialogsWxTest : public ::testing::Test {
protected:
    void SetUp() override {
        XFER_REQUIRE_DISPLAY();
        m_app = std::make_unique<app_test::CTestApp>(m_scratch, "[General]\r\nExport Directory=" + m_scratch.Path() + "/\r\n");
    }
    app_test::CScratch m_scratch;
    std::unique_ptr<app_test::CTestApp> m_app;
};

TEST_F(TransferDialogsWxTest, ImportDialogRowsPromptAndProgress) {
    app_test::CTestImportDlg dlg;
    const std::string folder = m_scratch.Path() + "/";
    for (const char* name : {"Alberta 7-12.exp", "Banff 3-4.exp", "Cardium 1-1.exp", "Zama 2-2.exp"}) {
        m_scratch.Write(name);
        dlg.files[folder + name] = {"PW"};
    }
    BOOL progressShot = FALSE;
    dlg.onImport = [&](CImportExport&) {
        if (progressShot)
            return;
        progressShot = TRUE;
        CDialog* progress = CDialog::FindOpen(IDD_PROGRESS);
        ASSERT_NE(nullptr, progress);
        EXPECT_TRUE(AfxWxWaitUntilActive(progress->m_hWnd, 5000));
        Shoot(progress->m_hWnd, "import-progress.png");
    };
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, 5000));
        CListBox& list = dlg.m_lbFiles;
        // Banff and Cardium through Time of Export with the empty password: "need password".
        list.SetSel(1, TRUE);
        list.SetSel(2, TRUE);
        dlg.UserClick(IDC_IMPORT_TIME_OF_EXPORT);
        // Alberta selected: the prompt, then its time and its header.
        AfxWxCallAfter([&] {
            CDialog* prompt = CDialog::FindOpen(IDD_EXPORT_PASSWORD);
            ASSERT_NE(nullptr, prompt);
            EXPECT_TRUE(AfxWxWaitUntilActive(prompt->m_hWnd, 5000));
            prompt->UserType(IDC_PASSWORD_TEXT, "PW");
            Shoot(prompt->m_hWnd, "import-password.png");
            prompt->UserClick(IDOK);
        });
        dlg.UserSelect(IDC_IMPORT_FILES, list.FindString(-1, "Not Open"));
        EXPECT_EQ("PW", dlg.m_strCurrentPassword);
        Shoot(dlg.m_hWnd, "import-rows.png");
        // Import everything: the question, the run (shot at its first file), the final message.
        dlg.UserClick(IDC_IMPORT_ALL);
        AfxWxWhenBoxShows([&] {
            AfxWxWhenBoxShows([&] { AfxWxAnswerShownBox(IDOK); });
            AfxWxAnswerShownBox(IDYES);
        });
        dlg.UserClick(IDC_IMPORT_START);
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(timeout.Fired());
    EXPECT_TRUE(progressShot);
    int imports = 0;
    for (const app_test::Call& call : dlg.calls)
        imports += call.headerOnly ? 0 : 1;
    EXPECT_EQ(4, imports);
}

TEST_F(TransferDialogsWxTest, AClickOnARowTogglesItAndMovesTheCaret) {
    app_test::CTestImportDlg dlg;
    for (int i = 0; i < 30; ++i) {
        std::string name = "well" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".exp";
        m_scratch.Write(name);
        dlg.files[m_scratch.Path() + "/" + name] = {};
    }
    int selectedAfterClick = -1, caretAfterClick = -1, selectedAfterSecond = -1;
    CString header;
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, 5000));
        // Every row read first, so that a row read again keeps its place in the sorted list.
        dlg.UserClick(IDC_IMPORT_ALL);
        dlg.UserClick(IDC_IMPORT_TIME_OF_EXPORT);
        dlg.UserClick(IDC_IMPORT_NONE);
        ASSERT_TRUE(AfxWxClickControl(dlg.m_lbFiles.m_hWnd));
        AfxWxSettle(300);
        selectedAfterClick = dlg.m_lbFiles.GetSelCount();
        caretAfterClick = dlg.m_lbFiles.GetCaretIndex();
        dlg.GetDlgItemText(IDC_IMPORT_HEADER, header);
        AfxWxSettle(500);   // two clicks closer than the double-click time would be a double-click
        ASSERT_TRUE(AfxWxClickControl(dlg.m_lbFiles.m_hWnd));
        AfxWxSettle(300);
        selectedAfterSecond = dlg.m_lbFiles.GetSelCount();
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(timeout.Fired());
    EXPECT_EQ(1, selectedAfterClick);
    EXPECT_GT(caretAfterClick, 0);
    EXPECT_EQ("Time of Export: 2019/06/14 09:30\r\n", header);   // the selection change was notified
    EXPECT_EQ(0, selectedAfterSecond);                              // a second click deselects
}

class ExportDialogWxTest : public app_test::ExportDlgDatabaseTest {
protected:
    void SetUp() override {
        XFER_REQUIRE_DISPLAY();
        ExportDlgDatabaseTest::SetUp();
        if (IsSkipped())
            return;
        AfxSetUiDriver(m_ui.GetPrevious());   // the native driver, not the kit's scripted one
        AddWell("100/07-12-045-21W4", "Velmorant 7-12", "Metric");
        AddLog("VEL-712", "100/07-12-045-21W4");
        Execute({"INSERT INTO ZQ_WELL_CORE (UWI, ID, TOP_DEPTH, BASE_DEPTH) VALUES ('100/07-12-045-21W4', 'Core 1', 1200, 1250.5)",
                 "INSERT INTO ZQ_WELL_CORE (UWI, ID, TOP_DEPTH, BASE_DEPTH) VALUES ('100/07-12-045-21W4', 'Core 2', 1300, 1318)"});
    }
    void TearDown() override {
        AfxSetUiDriver(&m_ui);
        ExportDlgDatabaseTest::TearDown();
    }
};

TEST_P(ExportDialogWxTest, ExportWithAWellCoreExpandedAndTheBackupQuestion) {
    app_test::CTestExportDlg dlg;
    dlg.m_pDatabase = &Db();
    dlg.m_strServerKind = ServerKind();
    dlg.m_strUWI = "100/07-12-045-21W4";
    dlg.m_strLogName = "VEL-712";
    dlg.m_strWellName = "Velmorant 7-12";
    dlg.m_strExportFile = (m_scratch.Path() + "/VEL-712.exp").c_str();
    BOOL progressShot = FALSE;
    dlg.onExport = [&](const app_test::CapturedExport&) -> BOOL {
        CDialog* progress = CDialog::FindOpen(IDD_PROGRESS);
        if (!progress)
            return FALSE;
        EXPECT_TRUE(AfxWxWaitUntilActive(progress->m_hWnd, 5000));
        Shoot(progress->m_hWnd, "export-progress.png");
        progressShot = TRUE;
        return TRUE;
    };
    BOOL questionSaved = FALSE;
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, 5000));
        int core = dlg.m_lbRecordData.FindStringExact(-1, "Core");
        dlg.UserDblClk(IDC_EXPORT_RECORD_DATA, core);
        dlg.UserSelect(IDC_EXPORT_RECORD_DATA, core + 1);   // Core 1: its interval
        Shoot(dlg.m_hWnd, "export-dialog.png");
        AfxWxWhenBoxShows([] { AfxWxAnswerShownBox(IDOK); });
        dlg.UserClick(IDC_EXPORT_START);
        AfxWxWhenBoxShows([&] {
            questionSaved = AfxWxSaveShownBox(wx_test::ScreenshotPath("export-backup-question.png"));
            AfxWxAnswerShownBox(IDNO);
        });
        dlg.UserClick(IDC_EXPORT_BACKUP_ALL);
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(timeout.Fired());
    EXPECT_TRUE(progressShot);
    EXPECT_TRUE(questionSaved);
    ASSERT_EQ(1u, dlg.exports.size());
    EXPECT_EQ(std::vector<std::string>{"1200.00"}, dlg.exports[0].tops);
}

// F1 in the modal Export window: the help window comes up above it, takes a click where it
// covers the Export window (the modal grab does not hold it), and closes; the Export window runs on.
TEST_P(ExportDialogWxTest, HelpOverTheModalExportWindowIsRaisedUsableAndClosable) {
    AfxWxStartHelpViewer();
    m_app.App().m_pszHelpFilePath = XFER_HELP_FOLDER "/Manual.chm";
    app_test::CTestExportDlg dlg;
    dlg.m_pDatabase = &Db();
    dlg.m_strServerKind = ServerKind();
    dlg.m_strUWI = "100/07-12-045-21W4";
    dlg.m_strWellName = "Velmorant 7-12";
    BOOL shown = FALSE, above = FALSE, clicked = FALSE, saved = FALSE, closed = FALSE, exportRunsOn = FALSE;
    int clicks = 0;
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, 5000));
        AfxWxPressKey(VK_F1);
        for (int waited = 0; waited < 5000 && !AfxWxIsHelpViewerShown(); waited += 50)
            AfxWxSettle(50);
        AfxWxSettle(500);
        shown = AfxWxIsHelpViewerShown();
        above = AfxWxIsHelpViewerAbove(dlg.m_hWnd);
        saved = AfxWxSaveScreen(wx_test::ScreenshotPath("help-over-export.png"));
        clicked = AfxWxClickHelpViewerOver(dlg.m_hWnd);
        AfxWxSettle(500);
        clicks = AfxWxHelpViewerClicks();
        AfxWxCloseHelpViewer();
        AfxWxSettle(300);
        closed = !AfxWxIsHelpViewerShown();
        exportRunsOn = dlg.IsWindowVisible() && AfxWxGetNativeRect(dlg.m_hWnd).Width() > 0;
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    AfxWxEndHelpViewer();
    EXPECT_FALSE(timeout.Fired());
    EXPECT_TRUE(shown);
    EXPECT_TRUE(above) << "the help window is behind the Export window";
    EXPECT_TRUE(clicked) << "the help window does not overlap the Export window";
    EXPECT_GE(clicks, 1) << "the help window took no click";
    EXPECT_TRUE(closed);
    EXPECT_TRUE(exportRunsOn);
    ASSERT_TRUE(saved);
    wx_test::PngInfo png;
    ASSERT_TRUE(wx_test::ReadPng(wx_test::ScreenshotPath("help-over-export.png"), png));
    EXPECT_GE(png.colours, 3) << "a blank picture";
}

INSTANTIATE_TEST_SUITE_P(Databases, ExportDialogWxTest, ::testing::Values(xfer_test::DatabaseKindCases().front()),
                         xfer_test::DatabaseCaseName);

}  // namespace
