// The Import and Export dialogs as native windows under Xvfb: screenshots of the Import dialog
// with its kinds of rows and the header echo, of the password prompt and of "Importing..." (also
// mid-import with its bar partly filled, then cancelled through the real Cancel button); of
// the Export dialog with a well, Core expanded, an interval and a file name, of "Exporting..."
// and of the Backup All question. A real click on a list row must toggle it through the model.
// Nothing highlighted is told by the Import dialog's buttons; a log the database does not hold,
// opened in the real finder, is named alone.
// Help asked for in the modal Export window shows above it, takes input and closes as a window does.
#include "tests/app/ExportDlgTestKit.h"
#include "platform/ui/UiDriver.h"
#include "tests/app/ImportDlgTestKit.h"
#include "tests/app/WellRoundTripKit.h"
#include "tests/platform/ui/wx/WxTestEnvironment.h"

#include "app/TransferSettings.h"
#include "platform/ui/FileDialog.h"

#include "app/ExportPasswordDlg.h"
#include "platform/ui/wx/WxProgram.h"
#include "platform/ui/wx/WxTesting.h"
#include "transfer/ProgressDlg.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A synthesised event that never arrives ends the dialog after this long.
const int kLostEventTimeout = 3 * wx_test::kPatienceMs;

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
    CRect promptPlace, ownerPlace;
    dlg.onImport = [&](CImportExport&) {
        if (progressShot)
            return;
        progressShot = TRUE;
        CDialog* progress = CDialog::FindOpen(IDD_PROGRESS);
        ASSERT_NE(nullptr, progress);
        EXPECT_TRUE(AfxWxWaitUntilActive(progress->m_hWnd, wx_test::kPatienceMs));
        Shoot(progress->m_hWnd, "import-progress.png");
    };
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        CListBox& list = dlg.m_lbFiles;
        // Banff and Cardium through Time of Export with the empty password: "need password".
        list.SetSel(1, TRUE);
        list.SetSel(2, TRUE);
        dlg.UserClick(IDC_IMPORT_TIME_OF_EXPORT);
        // Alberta selected: the prompt, then its time and its header.
        AfxWxCallAfter([&] {
            CDialog* prompt = CDialog::FindOpen(IDD_EXPORT_PASSWORD);
            ASSERT_NE(nullptr, prompt);
            EXPECT_TRUE(AfxWxWaitUntilActive(prompt->m_hWnd, wx_test::kPatienceMs));
            prompt->UserType(IDC_PASSWORD_TEXT, "PW");
            promptPlace = AfxWxGetNativeScreenRect(prompt->m_hWnd);
            ownerPlace = AfxWxGetNativeScreenRect(dlg.m_hWnd);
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
    // The password prompt opens over the Import window, not at the screen's edge.
    EXPECT_TRUE(promptPlace.PtInRect(ownerPlace.CenterPoint())) << promptPlace.left << "," << promptPlace.top;
    int imports = 0;
    for (const app_test::Call& call : dlg.calls)
        imports += call.headerOnly ? 0 : 1;
    EXPECT_EQ(4, imports);
}

// Every row read first, so that a row read again keeps its place in the sorted list.
void ReadEveryRow(CImportDlg& dlg) {
    dlg.UserClick(IDC_IMPORT_ALL);
    dlg.UserClick(IDC_IMPORT_TIME_OF_EXPORT);
    dlg.UserClick(IDC_IMPORT_NONE);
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
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        ReadEveryRow(dlg);
        ASSERT_TRUE(AfxWxClickControl(dlg.m_lbFiles.m_hWnd));
        EXPECT_TRUE(wx_test::WaitUntil([&] { return dlg.m_lbFiles.GetSelCount() > 0; })) << "the click did not arrive";
        selectedAfterClick = dlg.m_lbFiles.GetSelCount();
        caretAfterClick = dlg.m_lbFiles.GetCaretIndex();
        dlg.GetDlgItemText(IDC_IMPORT_HEADER, header);
        AfxWxSettle(500);   // two clicks closer than the double-click time would be a double-click
        ASSERT_TRUE(AfxWxClickControl(dlg.m_lbFiles.m_hWnd));
        EXPECT_TRUE(wx_test::WaitUntil([&] { return dlg.m_lbFiles.GetSelCount() != selectedAfterClick; }))
            << "the second click did not arrive";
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

// The rows a list shows selected, as the model's texts; and whether they are the model's.
std::vector<CString> HighlightedRows(CListBox& list, BOOL& sameAsModel) {
    std::vector<int> rows = AfxWxGetNativeListSelection(list.m_hWnd), held;
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetSel(i) > 0)
            held.push_back(i);
    sameAsModel = rows == held;
    std::vector<CString> texts;
    for (int row : rows) {
        CString text;
        list.GetText(row, text);
        texts.push_back(text);
    }
    return texts;
}

// Delete Files and Exclude Files after the rows were picked by real keys and clicks: each acts on
// the rows the list shows selected, and only on them.
TEST_F(TransferDialogsWxTest, DeleteAndExcludeFilesActOnTheHighlightedRowsOnly) {
    app_test::CTestImportDlg dlg;
    std::vector<std::string> paths;
    for (int i = 0; i < 8; ++i) {
        paths.push_back(m_scratch.Path() + "/file" + std::to_string(i) + ".exp");
        m_scratch.Write("file" + std::to_string(i) + ".exp");
        dlg.files[paths.back()] = {};
    }
    // A row shows its path in lower case.
    auto pathOf = [](const CString& row) { return std::string(row.Mid(row.Find('\t') + 1).GetString()); };
    auto lower = [](std::string path) {
        std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
        return path;
    };
    std::vector<CString> toDelete, toExclude, listedAfter;
    BOOL deleteSame = FALSE, excludeSame = FALSE, sent = TRUE;
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        ReadEveryRow(dlg);
        HWND files = dlg.m_lbFiles.m_hWnd;
        // One input, and the caret it leaves with the row that it selects (-1: none).
        struct Step {
            const char* key;   // "": a click on the row of the caret
            int caret, selected;
        };
        auto work = [&](std::initializer_list<Step> steps) {
            for (const Step& step : steps) {
                sent = sent && (*step.key ? AfxWxPressNamedKey(step.key) : AfxWxClickListRow(files, step.caret));
                EXPECT_TRUE(wx_test::WaitUntil([&] {
                    const std::vector<int> shown = AfxWxGetNativeListSelection(files);
                    return AfxWxGetNativeListCaret(files) == step.caret &&
                           (step.selected < 0 || std::find(shown.begin(), shown.end(), step.selected) != shown.end());
                })) << step.key << " did not arrive";
            }
        };
        // Rows 1 to 3 and 6: a click, Shift+Down twice, Ctrl+End, Up, Space.
        work({{"", 1, 1}, {"Shift+Down", 2, 2}, {"Shift+Down", 3, 3}, {"Ctrl+End", 7, -1}, {"Up", 6, -1}, {"Space", 6, 6}});
        toDelete = HighlightedRows(dlg.m_lbFiles, deleteSame);
        AfxWxWhenBoxShows([] { AfxWxAnswerShownBox(IDYES); });
        dlg.UserClick(IDC_IMPORT_DELETE);
        // Of the four left: the first by a click, the last by End, Space, then the caret Home.
        work({{"", 0, 0}, {"End", 3, -1}, {"Space", 3, 3}, {"KP_Home", 0, -1}});
        toExclude = HighlightedRows(dlg.m_lbFiles, excludeSame);
        dlg.UserClick(IDC_IMPORT_EXCLUDE);
        for (int i = 0; i < dlg.m_lbFiles.GetCount(); ++i) {
            CString text;
            dlg.m_lbFiles.GetText(i, text);
            listedAfter.push_back(text);
        }
        Shoot(dlg.m_hWnd, "import-after-exclude.png");
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(timeout.Fired());
    EXPECT_TRUE(sent);
    EXPECT_TRUE(deleteSame) << "the list showed other rows than the program deleted";
    EXPECT_TRUE(excludeSame) << "the list showed other rows than the program excluded";
    ASSERT_EQ(4u, toDelete.size());
    ASSERT_EQ(2u, toExclude.size());
    std::vector<std::string> deleted, excluded;
    for (const CString& row : toDelete)
        deleted.push_back(pathOf(row));
    for (const CString& row : toExclude)
        excluded.push_back(pathOf(row));
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const bool wasDeleted = std::find(deleted.begin(), deleted.end(), lower(path)) != deleted.end();
        EXPECT_EQ(!wasDeleted, std::filesystem::exists(path));
        const bool wasExcluded = std::find(excluded.begin(), excluded.end(), lower(path)) != excluded.end();
        const bool listed = std::any_of(listedAfter.begin(), listedAfter.end(),
                                        [&](const CString& row) { return pathOf(row) == lower(path); });
        EXPECT_EQ(!wasDeleted && !wasExcluded, listed);
    }
}

// Delete Files and Start Import clicked with no row highlighted, in an empty list and in one with
// rows: the box says nothing is highlighted, with its icon, and nothing is asked or done.
TEST_F(TransferDialogsWxTest, NothingHighlightedIsToldByDeleteAndStartImport) {
    for (BOOL listed : {FALSE, TRUE}) {
        SCOPED_TRACE(listed ? "rows listed" : "no rows");
        if (listed)
            m_scratch.Write("kept.exp");
        app_test::CTestImportDlg dlg;
        dlg.files[m_scratch.Path() + "/kept.exp"] = {};
        std::vector<CString> told;
        std::vector<CWxShownBox> shown;
        CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
        AfxWxCallAfter([&] {
            EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
            EXPECT_EQ(listed ? 1 : 0, dlg.m_lbFiles.GetCount());
            for (int button : {IDC_IMPORT_DELETE, IDC_IMPORT_START}) {
                AfxWxWhenBoxShows([&, button] {
                    told.push_back(AfxWxGetShownBoxText());
                    shown.emplace_back();
                    AfxWxDescribeShownBox(shown.back());
                    if (listed && button == IDC_IMPORT_START) {
                        EXPECT_TRUE(AfxWxSaveShownBox(wx_test::ScreenshotPath("import-nothing-highlighted.png")));
                    }
                    AfxWxAnswerShownBox(IDOK);
                });
                const size_t before = told.size();
                EXPECT_TRUE(AfxWxClickControl(dlg.GetDlgItem(button)->m_hWnd));
                EXPECT_TRUE(wx_test::WaitUntil([&] { return told.size() > before; })) << "no box was shown";
            }
            AfxWxWhenBoxShows(nullptr);
            dlg.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_FALSE(timeout.Fired());
        EXPECT_EQ((std::vector<CString>{"No files are highlighted.", "No files are highlighted."}), told);
        for (const CWxShownBox& box : shown) {
            EXPECT_EQ("System Message", box.title);
            EXPECT_EQ("warning", box.icon);
            EXPECT_EQ(std::vector<CString>{"OK"}, box.buttons);
        }
        EXPECT_TRUE(dlg.calls.empty());
        EXPECT_TRUE(!listed || std::filesystem::exists(m_scratch.Path() + "/kept.exp"));
    }
}

// The run of Start Import as native windows: Cancel clicked on the real progress window while
// the Import dialog is modal behind it stops the run at the engine's next test.
TEST_F(TransferDialogsWxTest, CancelClickedOnTheProgressWindowStopsTheRun) {
    app_test::CTestImportDlg dlg;
    for (const char* name : {"a.exp", "b.exp"}) {
        m_scratch.Write(name);
        dlg.files[m_scratch.Path() + "/" + name] = {""};
    }
    double secondsToStop = -1;
    int tests = 0;
    dlg.onImport = [&](CImportExport& engine) {
        CDialog* progress = CDialog::FindOpen(IDD_PROGRESS);
        ASSERT_NE(nullptr, progress);
        EXPECT_TRUE(AfxWxWaitUntilActive(progress->m_hWnd, wx_test::kPatienceMs));
        ASSERT_TRUE(AfxWxClickControl(progress->GetDlgItem(IDCANCEL)->m_hWnd));
        const auto clicked = std::chrono::steady_clock::now();
        // A long step: the engine's test every 20 ms, for at most 5 s.
        for (; std::chrono::steady_clock::now() - clicked < std::chrono::seconds(5); ++tests) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            try {
                engine.TestCancel();
            } catch (CUserException&) {
                secondsToStop = std::chrono::duration<double>(std::chrono::steady_clock::now() - clicked).count();
                throw;
            }
        }
    };
    CString final;
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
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
    std::printf("stopped %.3f s after the click, %d tests\n", secondsToStop, tests);
    EXPECT_GE(secondsToStop, 0.0);
}

// A whole well imported through the dialog into SQLite with the real engine: mid-run the bar is
// partly filled (screenshot), Escape pressed in the Import dialog behind does nothing, and Cancel
// clicked on the real button stops the run inside its long table section. The database then holds
// each table as before or as in the file; the time from the click to the final message is printed.
TEST_F(TransferDialogsWxTest, AWellImportCancelledMidRunThroughTheProgressWindow) {
    xfer_test::CTestDatabase source(xfer_test::DatabaseKind::SQLite), target(xfer_test::DatabaseKind::SQLite);
    CDatabase sourceDb, targetDb;
    source.Open(sourceDb);
    app_test::CreateWholeSchema(sourceDb);
    app_test::FillWell(sourceDb);
    const CString file = m_scratch.File("W1.exp");
    ASSERT_TRUE(app_test::ExportWell(sourceDb, SERVER_JET, file));
    target.Open(targetDb);
    app_test::CreateWholeSchema(targetDb);
    ASSERT_EQ(1, app_test::ImportDirectly(targetDb, SERVER_JET, file, AfxGetHomeDirectory()));
    const std::map<std::string, long> before = app_test::Counts(targetDb);
    const char* kLong = "ZQ_DIRECTIONAL_SURVEY_POINT";
    app_test::AddGeneratedRows(sourceDb, kLong, 60000);
    // "As in the file": what a whole import of the file leaves over the same rows.
    xfer_test::CTestDatabase reference(xfer_test::DatabaseKind::SQLite);
    CDatabase referenceDb;
    reference.Open(referenceDb);
    app_test::CreateWholeSchema(referenceDb);
    ASSERT_EQ(1, app_test::ImportDirectly(referenceDb, SERVER_JET, file, AfxGetHomeDirectory()));
    ASSERT_TRUE(app_test::ExportWell(sourceDb, SERVER_JET, file));
    ASSERT_EQ(1, app_test::ImportDirectly(referenceDb, SERVER_JET, file, AfxGetHomeDirectory()));
    const std::map<std::string, long> inFile = app_test::Counts(referenceDb);
    referenceDb.Close();

    CImportDlg dlg;
    dlg.m_pDatabase = &targetDb;
    dlg.m_strServerKind = SERVER_JET;
    dlg.m_strDatabaseUnits = "M";
    dlg.m_strCurrentPassword = app_test::kRoundTripPassword;
    int percentShot = -1;
    BOOL clicked = FALSE, endPendingAfterEscape = TRUE;
    std::chrono::steady_clock::time_point clickTime;
    double secondsToMessage = -1;
    CString final;
    // Every 50 ms, from the run's own message pumps: once the bar is well into the long table,
    // the screenshot, Escape into the dialog behind, then Cancel.
    std::vector<std::unique_ptr<CWxTimeout>> polls;
    std::function<void()> poll = [&] {
        CProgressDlg* progress = CImportDlg::s_pImportProgress;
        const int percent = progress ? progress->m_wndStatus.GetPercent() : 0;
        if (!clicked && progress && progress->m_wndStatus.GetText() == kLong && percent >= 35 && percent <= 90) {
            clicked = TRUE;
            percentShot = percent;
            AfxWxSettle(50);
            const CString path = wx_test::ScreenshotPath("import-progress-bar.png");
            EXPECT_TRUE(AfxWxSaveScreenshot(progress->m_hWnd, path));
            wx_test::PngInfo png;
            EXPECT_TRUE(wx_test::ReadPng(path, png));
            EXPECT_GE(png.colours, 3);
            // Escape in the Import dialog (its header box focused by a click) reaches nothing.
            EXPECT_TRUE(AfxWxClickControl(dlg.m_editHeader.m_hWnd));
            AfxWxSettle(100);
            EXPECT_TRUE(AfxWxPressKey(VK_ESCAPE));
            AfxWxSettle(100);
            endPendingAfterEscape = dlg.IsEndPending();
            EXPECT_TRUE(AfxWxClickControl(progress->GetDlgItem(IDCANCEL)->m_hWnd));
            clickTime = std::chrono::steady_clock::now();
            return;
        }
        if (!clicked)
            polls.push_back(std::make_unique<CWxTimeout>(50, poll));
    };
    CWxTimeout timeout(3 * wx_test::kPatienceMs, [&] { dlg.EndDialog(-1); });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        dlg.UserClick(IDC_IMPORT_ALL);
        // The question, the entire-well question (one file: none about later files), then the
        // final message.
        std::vector<int> answers = {IDYES, IDYES};
        std::function<void()> answer = [&] {
            if (!answers.empty()) {
                const int next = answers.front();
                answers.erase(answers.begin());
                AfxWxWhenBoxShows(answer);
                if (answers.empty())
                    polls.push_back(std::make_unique<CWxTimeout>(50, poll));
                AfxWxAnswerShownBox(next);
                return;
            }
            secondsToMessage = std::chrono::duration<double>(std::chrono::steady_clock::now() - clickTime).count();
            final = AfxWxGetShownBoxText();
            AfxWxAnswerShownBox(IDOK);
        };
        AfxWxWhenBoxShows(answer);
        dlg.UserClick(IDC_IMPORT_START);
        AfxWxWhenBoxShows(nullptr);
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(timeout.Fired());
    ASSERT_TRUE(clicked) << "the run never reached the long table with the bar inside it";
    EXPECT_FALSE(endPendingAfterEscape);
    std::printf("bar at %d%% in the screenshot; final message %.3f s after the Cancel click\n", percentShot,
                secondsToMessage);
    EXPECT_EQ(0, final.Find("Import terminated by user. Data may be missing.")) << final;
    EXPECT_GE(final.Find(CString(kLong) + ", being read, was left as it was; "), 0) << final;
    const std::map<std::string, long> after = app_test::Counts(targetDb);
    EXPECT_EQ(before.at(kLong), after.at(kLong));
    for (const auto& [table, rows] : after)
        EXPECT_TRUE(rows == before.at(table) || rows == inFile.at(table)) << table;
    targetDb.Close();
    sourceDb.Close();
}

// Items read through the real engine as native windows: a text file named .exp is said to be no
// export file and is not asked for a password; a file the current password does not open brings
// the prompt at once, and the password typed in lower case opens the file exported under its upper
// case; a body that fails on the database ends the run with that error and what the file stored,
// without a prompt.
TEST_F(TransferDialogsWxTest, EveryResultOfTheEngineIsToldAsWhatItIs) {
    xfer_test::CTestDatabase source(xfer_test::DatabaseKind::SQLite), target(xfer_test::DatabaseKind::SQLite);
    CDatabase sourceDb, targetDb;
    source.Open(sourceDb);
    app_test::CreateWholeSchema(sourceDb);
    app_test::FillWell(sourceDb);
    ASSERT_TRUE(app_test::ExportWell(sourceDb, SERVER_JET, m_scratch.File("W1.exp")));
    m_scratch.Write("notes.exp", "not an export file\n");
    target.Open(targetDb);
    app_test::CreateWholeSchema(targetDb);
    targetDb.ExecuteSQL("DROP TABLE ZQ_FORMATION");

    CImportDlg dlg;
    dlg.m_pDatabase = &targetDb;
    dlg.m_strServerKind = SERVER_JET;
    dlg.m_strDatabaseUnits = "M";
    dlg.m_strCurrentPassword = "bad";
    std::vector<CString> boxes;
    BOOL promptAfterInvalid = TRUE;
    CString invalidRow, keptPassword;
    // The prompt: "pw" typed once it is open.
    std::function<void()> enterPassword = [&] {
        CDialog* prompt = CDialog::FindOpen(IDD_EXPORT_PASSWORD);
        if (!prompt) {
            AfxWxCallAfter(enterPassword);
            return;
        }
        prompt->UserType(IDC_PASSWORD_TEXT, "pw");
        prompt->UserClick(IDOK);
    };
    // Every box is read, then answered: Yes to the questions, OK to the rest.
    BOOL accountSaved = FALSE;   // the final message, with what the file stored
    std::function<void()> answer = [&] {
        boxes.push_back(AfxWxGetShownBoxText());
        AfxWxWhenBoxShows(answer);
        const CString text = boxes.back();
        if (text.Find("\n\nPartly imported: ") >= 0)
            accountSaved = AfxWxSaveShownBox(wx_test::ScreenshotPath("import-account.png"));
        AfxWxAnswerShownBox(text.Find("Continue?") >= 0 || text.Find("really want") >= 0 ? IDYES : IDOK);
    };
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        AfxWxWhenBoxShows(answer);
        // The text file: the engine's box, the row says so, no prompt.
        dlg.UserSelect(IDC_IMPORT_FILES, dlg.m_lbFiles.FindString(-1, "Not Open \t" + m_scratch.File("notes.exp")));
        promptAfterInvalid = CDialog::FindOpen(IDD_EXPORT_PASSWORD) != nullptr;
        invalidRow = app_test::ListText(dlg, IDC_IMPORT_FILES, dlg.m_lbFiles.GetCaretIndex());
        // The export file: the prompt at once, where "pw" is typed.
        AfxWxCallAfter(enterPassword);
        dlg.UserSelect(IDC_IMPORT_FILES, dlg.m_lbFiles.FindString(-1, "Not Open"));
        keptPassword = dlg.m_strCurrentPassword;
        dlg.UserClick(IDC_IMPORT_NONE);
        dlg.UserSelect(IDC_IMPORT_FILES, dlg.m_lbFiles.FindString(-1, "20"));
        dlg.UserClick(IDC_IMPORT_START);
        AfxWxWhenBoxShows(nullptr);
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(timeout.Fired());
    EXPECT_FALSE(promptAfterInvalid);
    CString expectedRow = "invalid file\t" + m_scratch.File("notes.exp");
    expectedRow.MakeLower();
    EXPECT_EQ(expectedRow, invalidRow);
    EXPECT_EQ("PW", keptPassword);
    ASSERT_GE(boxes.size(), 5u);
    EXPECT_EQ("Invalid export file.", boxes[0]);
    // No message before the prompt: the question, the entire-well question (one file: not the
    // one about later files), the database's error, the final message.
    EXPECT_EQ("Do you really want to IMPORT the highlighted files?", boxes[1]);
    const CString& error = boxes[boxes.size() - 2];
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(0, boxes.back().Find(error + "\n\nPartly imported: ")) << boxes.back();
    EXPECT_TRUE(accountSaved);
    targetDb.Close();
    sourceDb.Close();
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
    // The Export window over the test's database, on its well.
    void OnTheWell(app_test::CTestExportDlg& dlg) {
        dlg.m_pDatabase = &Db();
        dlg.m_strServerKind = ServerKind();
        dlg.m_strUWI = "100/07-12-045-21W4";
        dlg.m_strWellName = "Velmorant 7-12";
    }
};

TEST_P(ExportDialogWxTest, ExportWithAWellCoreExpandedAndTheBackupQuestion) {
    app_test::CTestExportDlg dlg;
    OnTheWell(dlg);
    dlg.m_strLogName = "VEL-712";
    dlg.m_strExportFile = (m_scratch.Path() + "/VEL-712.exp").c_str();
    BOOL progressShot = FALSE;
    dlg.onExport = [&](const app_test::CapturedExport&) -> BOOL {
        CDialog* progress = CDialog::FindOpen(IDD_PROGRESS);
        if (!progress)
            return FALSE;
        EXPECT_TRUE(AfxWxWaitUntilActive(progress->m_hWnd, wx_test::kPatienceMs));
        Shoot(progress->m_hWnd, "export-progress.png");
        progressShot = TRUE;
        return TRUE;
    };
    BOOL questionSaved = FALSE;
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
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

// An export after the record categories were picked by real keys: the file holds the categories
// the list shows selected, after Home (the caret moves, "Core" stays), and after Shift+End (every
// row from the caret to the end).
TEST_P(ExportDialogWxTest, AnExportHoldsTheCategoriesTheListShowsSelected) {
    app_test::CTestExportDlg dlg;
    OnTheWell(dlg);
    dlg.m_strLogName = "VEL-712";
    dlg.m_strExportFile = (m_scratch.Path() + "/VEL-712.exp").c_str();
    std::vector<std::vector<CString>> shown;
    BOOL same = TRUE, sent = TRUE;
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        HWND records = dlg.m_lbRecordData.m_hWnd;
        dlg.m_lbRecordData.SetSel(-1, FALSE);   // the entire well: the record categories only
        const int core = dlg.m_lbRecordData.FindStringExact(-1, "Core");
        const int last = dlg.m_lbRecordData.GetCount() - 1;
        // Each key, and the caret it leaves.
        const std::vector<std::vector<std::pair<const char*, int>>> picks = {{{"Home", 0}}, {{"Shift+End", last}}};
        EXPECT_TRUE(wx_test::WaitUntil([&] { return AfxWxGetNativeListSelection(records).empty(); }));
        sent = AfxWxClickListRow(records, core);
        EXPECT_TRUE(wx_test::WaitUntil([&] { return AfxWxGetNativeListSelection(records) == std::vector<int>{core}; }))
            << "the click did not arrive";
        for (const auto& keys : picks) {
            // The export before took the focus to its button, as a click on it does: the keys go
            // to the list again.
            dlg.m_lbRecordData.SetFocus();
            dlg.Invalidate();
            dlg.UpdateWindow();
            EXPECT_TRUE(wx_test::WaitUntil([&] { return AfxWxGetNativeFocus() == records; }));
            for (const auto& [key, caret] : keys) {
                sent = sent && AfxWxPressNamedKey(key);
                EXPECT_TRUE(wx_test::WaitUntil([&, caret = caret] { return AfxWxGetNativeListCaret(records) == caret; }))
                    << key << " did not arrive";
            }
            BOOL sameNow = FALSE;
            shown.push_back(HighlightedRows(dlg.m_lbRecordData, sameNow));
            same = same && sameNow;
            AfxWxWhenBoxShows([] { AfxWxAnswerShownBox(IDOK); });
            dlg.UserClick(IDC_EXPORT_START);
            AfxWxWhenBoxShows(nullptr);
        }
        Shoot(dlg.m_hWnd, "export-categories-after-keys.png");
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(timeout.Fired());
    EXPECT_TRUE(sent);
    EXPECT_TRUE(same) << "the list showed other rows than the model held";
    ASSERT_EQ(2u, shown.size());
    ASSERT_EQ(2u, dlg.exports.size());
    EXPECT_EQ(std::vector<CString>{"Core"}, shown[0]);
    EXPECT_GT(shown[1].size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        std::vector<std::string> expected;
        for (const CString& row : shown[i])
            expected.push_back(row.GetString());
        EXPECT_EQ(expected, dlg.exports[i].recordData);
    }
}

// F1 in the modal Export window: the help window comes up above it, takes a click where it
// covers the Export window (the modal grab does not hold it), and closes; the Export window runs on.
TEST_P(ExportDialogWxTest, HelpOverTheModalExportWindowIsRaisedUsableAndClosable) {
    AfxWxStartHelpViewer();
    m_app.App().m_pszHelpFilePath = XFER_HELP_FOLDER "/Manual.chm";
    app_test::CTestExportDlg dlg;
    OnTheWell(dlg);
    BOOL shown = FALSE, above = FALSE, clicked = FALSE, saved = FALSE, closed = FALSE, exportRunsOn = FALSE;
    int clicks = 0;
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        AfxWxPressKey(VK_F1);
        shown = wx_test::WaitUntil([] { return AfxWxIsHelpViewerShown(); });
        above = wx_test::WaitUntil([&] { return AfxWxIsHelpViewerAbove(dlg.m_hWnd); });
        saved = AfxWxSaveScreen(wx_test::ScreenshotPath("help-over-export.png"));
        clicked = AfxWxClickHelpViewerOver(dlg.m_hWnd);
        wx_test::WaitUntil([] { return AfxWxHelpViewerClicks() >= 1; });
        clicks = AfxWxHelpViewerClicks();
        AfxWxCloseHelpViewer();
        closed = wx_test::WaitUntil([] { return !AfxWxIsHelpViewerShown(); });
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

// The help window over the modal Export window closes as any window does: by a click on the close
// box of its title bar, by Alt+F4 (the window manager's close key) and by Escape, each sent through
// the display server; the Export window runs on after each.
TEST_P(ExportDialogWxTest, HelpOverTheModalExportWindowClosesByItsCloseBoxAltF4AndEscape) {
    AfxWxStartHelpViewer();
    m_app.App().m_pszHelpFilePath = XFER_HELP_FOLDER "/Manual.chm";
    app_test::CTestExportDlg dlg;
    OnTheWell(dlg);
    struct Way {
        const char* name;
        std::function<BOOL()> close;
        BOOL shown = FALSE, active = FALSE, sent = FALSE, closed = FALSE, exportRunsOn = FALSE;
    };
    std::vector<Way> ways = {
        {"close box", [] { return AfxWxClickHelpViewerCloseBox(); }},
        {"Alt+F4", [] { return AfxWxPressAltKey(VK_F4); }},
        {"Escape", [] { return AfxWxPressKey(VK_ESCAPE); }},
    };
    auto waitFor = [](BOOL shown) { return wx_test::WaitUntil([&] { return AfxWxIsHelpViewerShown() == shown; }); };
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        for (Way& way : ways) {
            // F1 pressed in the Export window, which has the keyboard again once help is gone.
            AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs);
            AfxWxPressKey(VK_F1);
            way.shown = waitFor(TRUE);
            // The help window takes the keys once clicked (the window manager may need a moment
            // to map and place it first).
            way.active = wx_test::WaitUntil([] {
                AfxWxClickHelpViewerOver(nullptr);
                return wx_test::WaitUntil([] { return AfxWxIsHelpViewerActive(); }, 500);
            });
            way.sent = way.close();
            way.closed = waitFor(FALSE);
            way.exportRunsOn = !dlg.IsEndPending() && dlg.IsWindowVisible();
        }
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    AfxWxEndHelpViewer();
    EXPECT_FALSE(timeout.Fired());
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        EXPECT_TRUE(way.shown);
        EXPECT_TRUE(way.active) << "the help window never took the keyboard";
        EXPECT_TRUE(way.sent);
        EXPECT_TRUE(way.closed) << "the help window stayed";
        EXPECT_TRUE(way.exportRunsOn);
    }
}

// A recent log that the database does not hold, opened in the real finder over the Export window:
// the message names the log alone, without the type letter the recent list shows.
TEST_P(ExportDialogWxTest, ALogNotInTheDatabaseIsNamedAlone) {
    AfxGetApp()->WriteProfileString("General", "MRU1", "V  BRAVO-LOG-2");
    app_test::CTestExportDlg dlg;
    OnTheWell(dlg);
    dlg.realFinder = TRUE;
    BOOL picked = FALSE, saved = FALSE;
    CString told;
    CWxTimeout timeout(kLostEventTimeout * 3, [&] { dlg.EndDialog(-1); });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        AfxWxCallAfter([&] {
            CDialog* finder = CDialog::FindOpen(IDD_OPEN_LOG_LIST);
            ASSERT_NE(nullptr, finder);
            EXPECT_TRUE(AfxWxWaitUntilActive(finder->m_hWnd, wx_test::kPatienceMs));
            const HWND recent = finder->GetDlgItem(IDC_OLL_RECENT)->m_hWnd;
            picked = AfxWxClickListRow(recent, 0) &&
                     wx_test::WaitUntil([&] { return AfxWxGetNativeListSelection(recent) == std::vector<int>{0}; });
            AfxWxWhenBoxShows([&] {
                told = AfxWxGetShownBoxText();
                saved = AfxWxSaveShownBox(wx_test::ScreenshotPath("export-log-not-in-database.png"));
                AfxWxAnswerShownBox(IDOK);
            });
            EXPECT_TRUE(AfxWxClickControl(finder->GetDlgItem(IDOK)->m_hWnd));
        });
        dlg.UserClick(IDC_EXPORT_LOG);
        EXPECT_TRUE(wx_test::WaitUntil([&] { return !told.IsEmpty(); })) << "no message was shown";
        AfxWxWhenBoxShows(nullptr);
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(timeout.Fired());
    EXPECT_TRUE(picked);
    EXPECT_EQ("The log BRAVO-LOG-2 is not in the database.\nPlease choose from an existing well", told);
    EXPECT_TRUE(saved);
}

// "Export All Wells" asks for the folder in the chooser: the first time it opens in the settings'
// export folder with Open usable; the folder typed there is where the next run's chooser opens.
TEST_P(ExportDialogWxTest, AllWellsFolderChooserOpensInTheLastFolderUsed) {
    const std::string exports = m_scratch.Path() + "/Exports", backups = m_scratch.Path() + "/Backups";
    std::filesystem::create_directories(exports);
    std::filesystem::create_directories(backups);
    AfxResetFolderBrowser();
    AfxSetFileDialogFolder((exports + "/").c_str());   // as start-up sets it from the settings
    app_test::CTestExportDlg dlg;
    OnTheWell(dlg);
    struct Chooser {
        CString folder;
        BOOL openEnabled = FALSE;
    } first, second;
    std::vector<CString> boxes;
    std::unique_ptr<CWxTimeout> act;
    // Each run: the warning answered Yes, then the chooser acted on once it shows.
    auto run = [&](std::function<void()> onChooser) {
        AfxWxWhenBoxShows([&, onChooser] {
            boxes.push_back(AfxWxGetShownBoxText());
            act = std::make_unique<CWxTimeout>(300, onChooser);
            AfxWxAnswerShownBox(IDYES);
        });
        dlg.UserClick(IDC_EXPORT_ALL_WELLS);
    };
    CWxTimeout timeout(kLostEventTimeout, [&] {
        AfxWxCancelShownFileDialog();
        dlg.EndDialog(-1);
    });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        run([&] {
            first.folder = AfxWxWaitForShownFileDialogFolder(wx_test::kPatienceMs);
            first.openEnabled = AfxWxIsShownFileDialogOpenEnabled();
            AfxWxWhenBoxShows([&] {
                boxes.push_back(AfxWxGetShownBoxText());
                AfxWxAnswerShownBox(IDOK);
            });
            AfxWxTypeFolderIntoShownFileDialog(backups.c_str());
        });
        run([&] {
            second.folder = AfxWxWaitForShownFileDialogFolder(wx_test::kPatienceMs);
            second.openEnabled = AfxWxIsShownFileDialogOpenEnabled();
            AfxWxCancelShownFileDialog();
        });
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(timeout.Fired());
    EXPECT_EQ(CString(exports.c_str()), first.folder);
    EXPECT_TRUE(first.openEnabled);
    EXPECT_EQ(CString(backups.c_str()), second.folder);
    EXPECT_TRUE(second.openEnabled);
    ASSERT_EQ(1u, dlg.exports.size());
    EXPECT_EQ(0u, dlg.exports[0].file.find(backups)) << dlg.exports[0].file;
    ASSERT_EQ(3u, boxes.size());
    EXPECT_EQ("Finished exporting all wells to path " + CString(backups.c_str()), boxes[1]);
    AfxResetFolderBrowser();
    AfxSetFileDialogFolder("");
}

INSTANTIATE_TEST_SUITE_P(Databases, ExportDialogWxTest, ::testing::Values(xfer_test::DatabaseKindCases().front()),
                         xfer_test::DatabaseCaseName);

}  // namespace
