// The Import dialog through the scripted driver, with an engine whose files are a table: which
// password opens each, its time of export, and what its import gives. What is checked is the
// dialog's part: rows and their texts, password prompts and the password kept, the mapping of
// results to the final message, the run state's clean-up, and which file each action reaches.
#include "app/ExportPasswordDlg.h"
#include "tests/app/ImportDlgTestKit.h"
#include "transfer/ImportExport.h"
#include "transfer/ProgressDlg.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using app_test::CScratch;
using app_test::CTestApp;
using app_test::ListRows;

using app_test::Call;
using app_test::CTestImportDlg;
using app_test::FakeFile;

class ImportDlgTest : public ::testing::Test {
protected:
    void SetUp() override { m_app = std::make_unique<CTestApp>(m_scratch, "[General]\r\nExport Directory=" + m_scratch.Path() + "/\r\n"); }

    std::string Path(const std::string& name) { return m_scratch.Path() + "/" + name; }
    // A file on disk and in the engine's table.
    void AddFile(CTestImportDlg& dlg, const std::string& name, FakeFile file = FakeFile()) {
        m_scratch.Write(name);
        dlg.files[Path(name)] = file;
    }
    // Runs the dialog; `script` acts on it and the dialog is then ended with Exit.
    void Run(CTestImportDlg& dlg, const std::function<void(CTestImportDlg&)>& script) {
        m_ui.OnModal(IDD_IMPORT, [&](CDialog&) {
            script(dlg);
            m_rows = ListRows(dlg, IDC_IMPORT_FILES);
            dlg.UserClick(IDCANCEL);
        });
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_EQ("", m_ui.Unused());
    }
    void Prompt(const CString& password, int button = IDOK, CString* shownFile = nullptr) {
        m_ui.OnModal(IDD_EXPORT_PASSWORD, [=](CDialog& prompt) {
            if (shownFile) {
                prompt.GetDlgItemText(IDC_PASSWORD_FILE, *shownFile);
            }
            prompt.UserType(IDC_PASSWORD_TEXT, password);
            prompt.UserClick(button);
        });
    }
    std::string Lower(std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    CScratch m_scratch;
    std::unique_ptr<CTestApp> m_app;
    CScriptedUiDriver m_ui;
    std::vector<std::string> m_rows;   // the file list as the dialog ended
};

TEST_F(ImportDlgTest, StartListsExportFilesOfAnyCaseSortedAndKeepsTheFolder) {
    CTestImportDlg dlg;
    for (const char* name : {"b.EXP", "a.exp", "C.Exp", "notes.txt", "d.exp.bak"})
        m_scratch.Write(name);
    CString caption;
    Run(dlg, [&](CTestImportDlg& d) {
        d.GetWindowText(caption);
        EXPECT_EQ(std::vector<int>{34}, d.m_lbFiles.m_hWnd->tabStops);
    });
    EXPECT_EQ("Ombra*Log Data Transfer: Import V2018", caption);
    const std::string folder = m_scratch.Path() + "/";
    EXPECT_EQ((std::vector<std::string>{"Not Open \t" + folder + "a.exp", "Not Open \t" + folder + "b.EXP",
                                        "Not Open \t" + folder + "C.Exp"}),
              m_rows);
    EXPECT_TRUE(dlg.calls.empty());
}

TEST_F(ImportDlgTest, ExportFolderFromTheSettings) {
    struct Case {
        const char* settings;
        const char* folder;
    } cases[] = {
        {"Home Directory=/home/geo\\\r\n", "/home/geo"},                                 // default: the home folder
        {"Home Directory=/home/geo\r\nExport Directory=A:\\exports\\\r\n", "/home/geo"},   // a floppy drive
        {"Home Directory=/home/geo\r\nExport Directory=B:\\x\r\n", "/home/geo"},
        {"Home Directory=/home/geo\r\nExport Directory=a:\\exports\\\r\n", "a:\\exports\\"},   // case counts
        {"Export Directory=/data/exp/\r\n", "/data/exp/"},
    };
    for (const Case& c : cases) {
        CTestApp app(m_scratch, std::string("[General]\r\n") + c.settings);
        CTestImportDlg dlg;
        Run(dlg, [](CTestImportDlg&) {});
        EXPECT_EQ(c.folder, dlg.m_strExportFolder) << c.settings;
    }
}

TEST_F(ImportDlgTest, FileListTexts) {
    struct Case {
        const char* text;
        int n;
        const char* file;
    } cases[] = {
        {"C:\\exp\\a.exp", 1, "C:\\exp\\a.exp"},
        {"C:\\exp\\a.exp", 2, ""},
        {"C:\\exp|a.exp|b.exp|", 1, "C:\\exp\\a.exp"},
        {"C:\\exp|a.exp|b.exp|", 2, "C:\\exp\\b.exp"},
        {"C:\\exp|a.exp|b.exp|", 3, ""},
        {"C:\\exp\\|a.exp|", 1, "C:\\exp\\a.exp"},   // no second separator
        {"|a.exp|", 1, "a.exp"},                     // no folder, no separator
        {"C:\\exp|a.exp", 1, ""},                    // the closing "|" missing
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.file, CImportDlg::GetFileFromList(c.text, c.n)) << c.text << " " << c.n;

    CImportDlg dlg;
    CString text;
    CFileDialog none(TRUE);
    EXPECT_FALSE(dlg.GetSelectedFileList(text, none));
    for (auto [paths, expected] : std::vector<std::pair<std::vector<CString>, const char*>>{
             {{"/e/One.EXP"}, "/e/One.EXP"},
             {{"/e/a.exp", "/e/b|c.exp"}, "/e|a.exp|b|c.exp|"},
         }) {
        m_ui.AnswerFileDialog(paths);
        CFileDialog pick(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT);
        ASSERT_EQ(IDOK, pick.DoModal());
        ASSERT_TRUE(dlg.GetSelectedFileList(text, pick));
        EXPECT_EQ(expected, text);
    }
}

TEST_F(ImportDlgTest, FilesPromptsUntilThePasswordOpensTheFirstFileAndListsTheOthersBare) {
    CTestImportDlg dlg;
    AddFile(dlg, "pick/First.EXP", {"SECRET"});
    AddFile(dlg, "pick/odd|name\\x.exp", {"SECRET"});
    AddFile(dlg, "pick/Third.exp", {"SECRET"});
    m_ui.AnswerFileDialog({Path("pick/First.EXP").c_str(), Path("pick/odd|name\\x.exp").c_str(), Path("pick/Third.exp").c_str()});
    CString shown;
    Prompt("wrong", IDOK, &shown);
    Prompt("SECRET");
    // The first prompt comes at once; the password typed there that does not open the file is
    // said to be wrong before the prompt comes back.
    m_ui.ExpectBox(app_test::kWrongPassword);
    CString header;
    Run(dlg, [&](CTestImportDlg& d) {
        d.UserClick(IDC_IMPORT_PICK_FILES);
        d.GetDlgItemText(IDC_IMPORT_HEADER, header);
        EXPECT_EQ(3, d.m_lbFiles.GetSelCount());
    });
    const CFileDialogRequest& request = m_ui.FileDialogs().at(0);
    EXPECT_EQ("Import From", request.title);
    EXPECT_EQ("*.exp", request.fileName);
    EXPECT_TRUE(request.flags & OFN_ALLOWMULTISELECT);
    EXPECT_EQ(m_scratch.Path() + "/", std::string(request.initialFolder));
    EXPECT_EQ(m_scratch.Path() + "/pick", std::string(shown));   // several files: the prompt names their folder
    EXPECT_EQ("SECRET", dlg.m_strCurrentPassword);
    EXPECT_EQ("Time of Export: 2019/06/14 09:30\r\n", header);
    // The first file's row in lower case with its time; the others as picked, case and all.
    std::vector<std::string> rows = m_rows;
    std::vector<std::string> expected = {Path("pick/odd|name\\x.exp"), Path("pick/Third.exp"),
                                         Lower("2019/06/14 09:30\t" + Path("pick/First.EXP"))};
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return AfxCompareListText(a.c_str(), b.c_str()) < 0;
    });
    EXPECT_EQ(expected, rows);
    ASSERT_EQ(3u, dlg.calls.size());   // three header reads of the first file only
    for (const Call& call : dlg.calls) {
        EXPECT_EQ(Path("pick/First.EXP"), call.path);
        EXPECT_TRUE(call.headerOnly && call.quiet && call.echo);
    }
    EXPECT_EQ("wrong", dlg.calls[1].password);
}

TEST_F(ImportDlgTest, FilesGivesUpOnARejectedHeaderOrACancelledPrompt) {
    for (BOOL rejected : {TRUE, FALSE}) {
        CTestApp app(m_scratch, "[General]\r\nExport Directory=" + m_scratch.Path() + "/\r\n");
        CTestImportDlg dlg;
        AddFile(dlg, "pick/a.exp", {"PW", "2019/06/14 09:30", 1, rejected});
        m_ui.AnswerFileDialog({Path("pick/a.exp").c_str()});
        if (!rejected)
            Prompt("x", IDCANCEL);   // asked at once, without a message before
        Run(dlg, [](CTestImportDlg& d) { d.UserClick(IDC_IMPORT_PICK_FILES); });
        EXPECT_EQ(std::vector<std::string>{}, m_rows);
        EXPECT_EQ(1u, dlg.calls.size());
        EXPECT_EQ(m_scratch.Path() + "/pick/", std::string(dlg.m_strExportFolder));
    }
}

TEST_F(ImportDlgTest, AFileHasOneRowHoweverItWasReached) {
    // The export folder remembered from the last session is a link to "exp", written without its
    // closing separator; "exp" also holds a link to one of its files.
    m_scratch.Write("exp/Well.exp");
    m_scratch.Write("exp/Other.exp");
    m_scratch.Write("pick/New.exp");
    ASSERT_EQ(0, symlink("Well.exp", (m_scratch.Path() + "/exp/Well_copy.exp").c_str()));
    ASSERT_EQ(0, symlink("exp", (m_scratch.Path() + "/linked").c_str()));
    CTestApp app(m_scratch, "[General]\r\nExport Directory=" + m_scratch.Path() + "/linked\r\n");
    CTestImportDlg dlg;
    dlg.files[Path("exp//Well.exp")] = {""};
    dlg.files[Path("exp/./Other.exp")] = {""};
    // Picked through other texts of the same folder: the first file's row is replaced by its read
    // row, a file listed already is highlighted on its row, a new one gets a row.
    m_ui.AnswerFileDialog({Path("exp//Well.exp").c_str(), Path("exp/./Other.exp").c_str(), Path("pick/New.exp").c_str()});
    // A file picked again: its read row replaces the one it has.
    m_ui.AnswerFileDialog({Path("exp/./Other.exp").c_str()});
    std::vector<std::string> listed;
    Run(dlg, [&](CTestImportDlg& d) {
        listed = ListRows(d, IDC_IMPORT_FILES);
        d.UserClick(IDC_IMPORT_PICK_FILES);
        EXPECT_EQ(3, d.m_lbFiles.GetCount());
        EXPECT_EQ(3, d.m_lbFiles.GetSelCount());
        d.UserClick(IDC_IMPORT_PICK_FILES);
        EXPECT_EQ(3, d.m_lbFiles.GetSelCount());
    });
    // The folder's files, joined as the system joins them ("\" after a folder without separator).
    EXPECT_EQ((std::vector<std::string>{"Not Open \t" + Path("linked\\Other.exp"), "Not Open \t" + Path("linked\\Well.exp")}),
              listed);
    std::vector<std::string> expected = {Lower("2019/06/14 09:30\t" + Path("exp//Well.exp")),
                                         Lower("2019/06/14 09:30\t" + Path("exp/./Other.exp")), Path("pick/New.exp")};
    std::vector<std::string> rows = m_rows;
    std::sort(expected.begin(), expected.end());
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(expected, rows);
}

TEST_F(ImportDlgTest, SelectingReadsTheHeaderAndDeselectingClearsIt) {
    CTestImportDlg dlg;
    AddFile(dlg, "Open.exp", {""});
    AddFile(dlg, "Locked.exp", {"PW"});
    Prompt("PW");
    Run(dlg, [&](CTestImportDlg& d) {
        // Rows: Locked, Open. Selecting Open reads it with the empty password.
        d.UserSelect(IDC_IMPORT_FILES, 1);
        CString header;
        d.GetDlgItemText(IDC_IMPORT_HEADER, header);
        EXPECT_EQ("Time of Export: 2019/06/14 09:30\r\n", header);
        int caret = d.m_lbFiles.GetCaretIndex();
        EXPECT_EQ(Lower("2019/06/14 09:30\t" + Path("Open.exp")), std::string(app_test::ListText(d, IDC_IMPORT_FILES, caret)));
        EXPECT_GT(d.m_lbFiles.GetSel(caret), 0);
        // Deselecting clears the header and reads nothing.
        size_t reads = d.calls.size();
        d.UserSelect(IDC_IMPORT_FILES, caret);
        d.GetDlgItemText(IDC_IMPORT_HEADER, header);
        EXPECT_EQ("", header);
        EXPECT_EQ(reads, d.calls.size());
        // Locked needs the prompt; the row shows "need password" until it opens.
        int locked = d.m_lbFiles.FindString(-1, "Not Open");
        d.UserSelect(IDC_IMPORT_FILES, locked);
        EXPECT_FALSE(d.calls.back().quiet);
        EXPECT_EQ("PW", d.m_strCurrentPassword);
    });
    EXPECT_EQ("PW", dlg.calls.back().password);
    std::vector<std::string> rows = m_rows;
    EXPECT_EQ(Lower("2019/06/14 09:30\t" + Path("Locked.exp")), rows[0]);
}

TEST_F(ImportDlgTest, TimeOfExportMarksRowsWithoutPrompting) {
    CTestImportDlg dlg;
    AddFile(dlg, "A.exp", {""});
    AddFile(dlg, "B.exp", {"OTHER"});
    AddFile(dlg, "C.exp", {""});
    Run(dlg, [&](CTestImportDlg& d) {
        d.UserClick(IDC_IMPORT_ALL);
        d.UserClick(IDC_IMPORT_TIME_OF_EXPORT);
        EXPECT_EQ(3, d.m_lbFiles.GetSelCount());
    });
    EXPECT_EQ((std::vector<std::string>{Lower("2019/06/14 09:30\t" + Path("A.exp")),
                                        Lower("2019/06/14 09:30\t" + Path("C.exp")),
                                        Lower("need password\t" + Path("B.exp"))}),
              m_rows);
    for (const Call& call : dlg.calls)
        EXPECT_TRUE(call.headerOnly && call.quiet && !call.echo);
}

TEST_F(ImportDlgTest, DeleteFilesRemovesTheListedFileAfterItsRowWasLowerCased) {
    CTestImportDlg dlg;
    for (int i = 0; i < 10; ++i)
        AddFile(dlg, "Well" + std::to_string(i) + ".EXP", {""});
    Run(dlg, [&](CTestImportDlg& d) {
        d.UserSelect(IDC_IMPORT_FILES, 5);   // read: the row is now lower case
        d.m_lbFiles.SetSel(6, TRUE);
        m_ui.ExpectBox("Do you really want to PERMANENTLY DELETE the highlighted files from your disk?", IDYES);
        d.UserClick(IDC_IMPORT_DELETE);
    });
    EXPECT_EQ((UINT)(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), m_ui.Boxes().back().type);
    EXPECT_EQ("System Message", m_ui.Boxes().back().caption);
    EXPECT_FALSE(m_scratch.Exists("Well5.EXP"));
    EXPECT_FALSE(m_scratch.Exists("Well6.EXP"));
    EXPECT_TRUE(m_scratch.Exists("Well4.EXP"));
    EXPECT_TRUE(m_scratch.Exists("Well7.EXP"));
    EXPECT_EQ(8u, m_rows.size());
}

TEST_F(ImportDlgTest, ExcludeRemovesRowsOnly) {
    CTestImportDlg dlg;
    AddFile(dlg, "a.exp");
    AddFile(dlg, "b.exp");
    Run(dlg, [&](CTestImportDlg& d) {
        d.m_lbFiles.SetSel(0, TRUE);
        d.UserClick(IDC_IMPORT_EXCLUDE);
    });
    EXPECT_EQ(std::vector<std::string>{"Not Open \t" + Path("b.exp")}, m_rows);
    EXPECT_TRUE(m_scratch.Exists("a.exp"));
}

// The final message: the last error (or the success, or the user's end), and when a file was not
// imported, one line for each file of the run saying whether it was imported and, if not, why.
TEST_F(ImportDlgTest, StartImportFinalMessages) {
    const char* const kNoPassword = "no password was given that opens it";
    struct Case {
        const char* name;
        std::vector<int> results;   // per file, in list order
        std::vector<int> prompts;   // answers to password prompts, in order
        const char* message;
        std::vector<std::string> why;   // per file: empty when imported, else why not
        BOOL engineTexts = TRUE;    // the engine gives "error of f<n>" with a failure
        BOOL damaged = FALSE;       // a -2 is a damaged stream
    } cases[] = {
        {"all imported", {1, 1, 1}, {}, "Data has been imported successfully.", {}},
        {"unit conflict in the middle", {1, -3, 1}, {}, "Metric/Imperial Unit Conflict",
         {"", "Metric/Imperial Unit Conflict", ""}},
        {"last error text wins", {-3, -2, 1}, {}, "File Format Not Recognized",
         {"Metric/Imperial Unit Conflict", "File Format Not Recognized", ""}},
        // A damaged or cut file ends with the engine's own text; only a file whose format is not
        // recognised keeps the dialog's.
        {"damaged file", {1, -2, 1}, {}, "error of f1", {"", "error of f1", ""}, TRUE, TRUE},
        // A container refused or not unpacked (a full disk) is a failure with the engine's text,
        // not a user's cancel, and no password is asked for.
        {"container rejected", {1, 0, 1}, {}, "error of f1", {"", "error of f1", ""}},
        // A failed body has shown its error: no password prompt, and its text ends the run.
        {"body failed", {1, -4, 1}, {}, "error of f1", {"", "error of f1", ""}},
        {"failed body, then a unit conflict", {-4, -3, 1}, {}, "Metric/Imperial Unit Conflict",
         {"error of f0", "Metric/Imperial Unit Conflict", ""}},
        // The user declined the entire-well question: no text of the engine.
        {"header declined", {1, -4, 1}, {}, "Import terminated by user. Data may be missing.",
         {"", "the import of the entire well was declined", ""}, FALSE},
        // Files 2 and 3 need another password: once entered, it is kept for file 3.
        {"wrong password, then the right one", {1, -1, -1}, {IDOK}, "Data has been imported successfully.", {}},
        {"wrong password, prompts cancelled", {1, -1, -1}, {IDCANCEL, IDCANCEL},
         "Import terminated by user. Data may be missing.", {"", kNoPassword, kNoPassword}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestImportDlg dlg;
        for (int i = 0; i < 3; ++i) {
            FakeFile file;
            file.importResult = c.results[i] == -1 ? 1 : c.results[i];
            file.password = c.results[i] == -1 ? "NEW" : "";
            if (c.engineTexts)
                file.error = ("error of f" + std::to_string(i)).c_str();
            file.damaged = c.damaged;
            AddFile(dlg, "f" + std::to_string(i) + ".exp", file);
        }
        for (int answer : c.prompts)
            Prompt("NEW", answer);
        std::string text = c.message;
        if (!c.why.empty())
            text += "\n";
        for (size_t i = 0; i < c.why.size(); ++i) {
            const std::string path = Path("f" + std::to_string(i) + ".exp");
            text += c.why[i].empty() ? "\nImported: " + path : "\nNot imported: " + path + ": " + c.why[i] + ".";
        }
        Run(dlg, [&](CTestImportDlg& d) {
            d.UserClick(IDC_IMPORT_ALL);
            m_ui.ExpectBox("Do you really want to IMPORT the highlighted files?", IDYES);
            m_ui.ExpectBox(text.c_str(), IDOK);
            d.UserClick(IDC_IMPORT_START);
        });
        // Success informs, an error is an error, a run the user ended warns.
        const CString message = c.message;
        const UINT icon = message == "Data has been imported successfully."                  ? MB_ICONINFORMATION
                          : message == "Import terminated by user. Data may be missing." ? MB_ICONEXCLAMATION
                                                                                            : MB_ICONERROR;
        EXPECT_EQ((UINT)(MB_OK | icon), m_ui.Boxes().back().type);
        std::vector<std::string> imported;
        for (const Call& call : dlg.calls)
            if (!call.headerOnly)
                imported.push_back(call.path.substr(call.path.size() - 6));
        std::vector<std::string> expected = {"f0.exp", "f1.exp", "f2.exp"};
        if (!c.prompts.empty() && c.prompts[0] == IDOK)
            expected.insert(expected.begin() + 1, "f1.exp");   // the same file again
        EXPECT_EQ(expected, imported);
        // The run state is clean again.
        EXPECT_EQ(nullptr, CImportDlg::s_pImportProgress);
        EXPECT_EQ(0, CImportDlg::s_nImportCancelState);
        EXPECT_EQ(nullptr, CDialog::FindOpen(IDD_PROGRESS));
    }
}

// A file that is no export file (or is damaged) is said to be so and never asked for a password,
// whichever way it is read; a wrong password is told each time before the prompt comes back.
TEST_F(ImportDlgTest, HeaderReadsTellAFileThatIsNoExportFileFromAWrongPassword) {
    CTestImportDlg dlg;
    FakeFile text;
    text.headerResult = 0;
    text.importResult = 0;
    text.error = "Invalid export file.";
    AddFile(dlg, "notes.exp", text);
    AddFile(dlg, "pick/notes2.exp", text);
    AddFile(dlg, "zlocked.exp", {"PW"});
    // Files...: the engine's text (the read is quiet), no prompt; the file is listed as the
    // folder's listing shows it, not highlighted.
    m_ui.AnswerFileDialog({Path("pick/notes2.exp").c_str()});
    Run(dlg, [&](CTestImportDlg& d) {
        m_ui.ExpectBox("Invalid export file.", IDOK);
        d.UserClick(IDC_IMPORT_PICK_FILES);
        EXPECT_EQ(3, d.m_lbFiles.GetCount());
        const int picked = d.m_lbFiles.GetCaretIndex();
        EXPECT_EQ(Lower("invalid file\t" + Path("pick/notes2.exp")),
                  std::string(app_test::ListText(d, IDC_IMPORT_FILES, picked)));
        EXPECT_EQ(0, d.m_lbFiles.GetSelCount());
        // Selected: the engine shows its own message (not quiet); the row says so, no prompt.
        d.UserSelect(IDC_IMPORT_FILES, d.m_lbFiles.FindString(-1, ("Not Open \t" + Path("notes.exp")).c_str()));
        EXPECT_FALSE(d.calls.back().quiet);
        // Time of Export marks it without a prompt; the locked file needs its password.
        d.UserClick(IDC_IMPORT_ALL);
        d.UserClick(IDC_IMPORT_TIME_OF_EXPORT);
    });
    EXPECT_EQ((std::vector<std::string>{Lower("invalid file\t" + Path("notes.exp")),
                                        Lower("invalid file\t" + Path("pick/notes2.exp")),
                                        Lower("need password\t" + Path("zlocked.exp"))}),
              m_rows);
}

TEST_F(ImportDlgTest, ThePasswordThatOpenedAFileIsKeptInTheFormThatOpenedIt) {
    // The engine tries the typed password in upper case: the dialog keeps the form it used.
    CTestImportDlg dlg;
    AddFile(dlg, "a.exp", {""});
    dlg.onImport = [](CImportExport& engine) { engine.m_strPassword = "SECRET"; };
    dlg.m_strCurrentPassword = "";
    Run(dlg, [&](CTestImportDlg& d) {
        d.UserClick(IDC_IMPORT_ALL);
        m_ui.ExpectBox("Do you really want to IMPORT the highlighted files?", IDYES);
        m_ui.ExpectBox("Data has been imported successfully.", IDOK);
        d.UserClick(IDC_IMPORT_START);
    });
    EXPECT_EQ("SECRET", dlg.m_strCurrentPassword);
}

TEST_F(ImportDlgTest, CancelInTheProgressDialogEndsTheRunAndASecondStartIsRefused) {
    CTestImportDlg dlg;
    for (const char* name : {"a.exp", "b.exp", "c.exp"})
        AddFile(dlg, name);
    int importsAtCancel = -1;
    // What file b left: two tables stored, the third rolled back at the cancel.
    dlg.onImport = [&](CImportExport& engine) {
        if (engine.m_strExportFile.Right(5) != "b.exp")
            return;
        engine.m_arrStoredTables.Add("ZQ_WELL");
        engine.m_arrStoredTables.Add("ZQ_LOG_CONFIGURATION");
        engine.m_strTableRolledBack = "ZQ_DIRECTIONAL_SURVEY_POINT";
        engine.m_arrViewsWritten.Add("plan.bmp");
        engine.m_arrViewsWritten.Add("side.bmp");
    };
    const CString final = "Import terminated by user. Data may be missing.\n\nImported: " + CString(Path("a.exp").c_str()) +
                          "\nPartly imported: " + Path("b.exp").c_str() +
                          ": stopped by the user; 2 tables stored: ZQ_WELL, ZQ_LOG_CONFIGURATION; "
                          "ZQ_DIRECTIONAL_SURVEY_POINT, being "
                          "read, was left as it was; the rest of the file was not read; survey views written: "
                          "plan.bmp, side.bmp.\nNot imported: " +
                          Path("c.exp").c_str() + ": not reached.";
    m_ui.AtPump(1, [&] {
        // A second Start Import while the first runs: asked, then refused.
        m_ui.ExpectBox("Do you really want to IMPORT the highlighted files?", IDYES);
        dlg.UserClick(IDC_IMPORT_START);
        m_ui.ExpectBox(final, IDOK);
        EXPECT_STREQ("Importing...", CDialog::FindOpen(IDD_PROGRESS)->m_hWnd->text.GetString());
        // Escape and Enter pressed on the Import dialog during the run reach nothing.
        EXPECT_FALSE(dlg.UserKey(VK_ESCAPE));
        EXPECT_FALSE(dlg.UserKey(VK_RETURN));
        EXPECT_FALSE(dlg.IsEndPending());
    });
    m_ui.AtPump(2, [&] {
        importsAtCancel = static_cast<int>(dlg.calls.size());
        // Escape in the progress window is its Cancel; the window stays open.
        EXPECT_TRUE(CDialog::FindOpen(IDD_PROGRESS)->UserKey(VK_ESCAPE));
        EXPECT_NE(nullptr, CDialog::FindOpen(IDD_PROGRESS));
    });
    BOOL endPending = TRUE;
    Run(dlg, [&](CTestImportDlg& d) {
        d.UserClick(IDC_IMPORT_ALL);
        m_ui.ExpectBox("Do you really want to IMPORT the highlighted files?", IDYES);
        d.UserClick(IDC_IMPORT_START);
        endPending = d.IsEndPending();
    });
    EXPECT_FALSE(endPending);   // the dialog behind the run did not end
    EXPECT_EQ(2, importsAtCancel);
    EXPECT_EQ(2u, dlg.calls.size());   // the third file is never imported
    EXPECT_EQ(nullptr, CImportDlg::s_pImportProgress);
    EXPECT_EQ(0, CImportDlg::s_nImportCancelState);
    EXPECT_EQ(nullptr, CDialog::FindOpen(IDD_PROGRESS));
}

// A run in which a file failed inside its tables ends with the last error and then what each file
// left: why (the first line of its error), the tables stored, the one that failed and was left as
// it was, and whether the rest of the file was read (a failed last commit has read it all). A
// table that stands at two places of a file, the first stored and the second failed, is named
// with its parts, and a closing note says what the table holds.
TEST_F(ImportDlgTest, AFailureInsideTheTablesEndsWithWhatEachFileLeft) {
    CTestImportDlg dlg;
    AddFile(dlg, "a.exp");
    AddFile(dlg, "b.exp", {"", "2019/06/14 09:30", -4, FALSE, 1, "The table ZQ_PROJECT was not imported."});
    AddFile(dlg, "c.exp", {"", "2019/06/14 09:30", -3});
    AddFile(dlg, "d.exp", {"", "2019/06/14 09:30", -4, FALSE, 1, "could not serialize access"});
    AddFile(dlg, "e.exp", {"", "2019/06/14 09:30", -4, FALSE, 1, "annotations are frozen\nline 2 of the trigger"});
    dlg.onImport = [&](CImportExport& engine) {
        const CString name = engine.m_strExportFile.Right(5);
        engine.m_strSectionTag = name == "d.exp" ? "[END]" : "[TABLE]";
        if (name == "b.exp") {
            engine.m_arrStoredTables.Add("ZQ_WELL");
            engine.m_arrStoredTables.Add("ZQ_WELL_SECTION");
            engine.m_strTableRolledBack = "ZQ_PROJECT";
            engine.m_nTablePartRolledBack = 1;
        } else if (name == "d.exp") {
            engine.m_strTableRolledBack = "ZQ_WELL";
            engine.m_nTablePartRolledBack = 1;
        } else if (name == "e.exp") {
            for (const char* table : {"ZQ_WELL", "ZQ_RTF_ANNOTATION", "ZQ_FORMATION"})
                engine.m_arrStoredTables.Add(table);
            engine.m_strTableRolledBack = "ZQ_RTF_ANNOTATION";
            engine.m_nTablePartRolledBack = 2;
        }
    };
    const CString e = Path("e.exp").c_str();
    const CString final =
        "annotations are frozen\nline 2 of the trigger\n\nImported: " + CString(Path("a.exp").c_str()) +
        "\nPartly imported: " + Path("b.exp").c_str() +
        ": The table ZQ_PROJECT was not imported; 2 tables stored: ZQ_WELL, ZQ_WELL_SECTION; ZQ_PROJECT failed and "
        "was left as it was; the rest of the file was not read.\nNot imported: " + Path("c.exp").c_str() +
        ": Metric/Imperial Unit Conflict.\nNot imported: " + Path("d.exp").c_str() +
        ": could not serialize access; nothing stored; ZQ_WELL failed and was left as it was.\nPartly imported: " + e +
        ": annotations are frozen; 3 tables stored: ZQ_WELL, ZQ_RTF_ANNOTATION (part 1), ZQ_FORMATION; "
        "ZQ_RTF_ANNOTATION (part 2) failed and was left as it was; the rest of the file was not read.\n\n"
        "ZQ_RTF_ANNOTATION stands at more than one place of " + e +
        ", each place stored on its own: the table now holds part 1 as in the file and the rest as it was. Once the "
        "cause is removed, importing the file again makes the table as in the file.";
    Run(dlg, [&](CTestImportDlg& d) {
        d.UserClick(IDC_IMPORT_ALL);
        m_ui.ExpectBox("Do you really want to IMPORT the highlighted files?", IDYES);
        m_ui.ExpectBox(final, IDOK);
        d.UserClick(IDC_IMPORT_START);
    });
    EXPECT_EQ("System Message", m_ui.Boxes().back().caption);
}

// With no row highlighted, whether the list has rows or none, Delete Files and Start Import say so
// and ask nothing; no file is touched or read.
TEST_F(ImportDlgTest, NothingHighlightedIsToldAndNothingIsAskedOrDone) {
    for (BOOL listed : {FALSE, TRUE}) {
        SCOPED_TRACE(listed ? "rows listed" : "no rows");
        CTestImportDlg dlg;
        if (listed)
            AddFile(dlg, "a.exp");
        Run(dlg, [&](CTestImportDlg& d) {
            EXPECT_EQ(listed ? 1 : 0, d.m_lbFiles.GetCount());
            for (int button : {IDC_IMPORT_DELETE, IDC_IMPORT_START}) {
                m_ui.ExpectBox("No files are highlighted.", IDOK);
                d.UserClick(button);
                EXPECT_EQ((UINT)(MB_OK | MB_ICONEXCLAMATION), m_ui.Boxes().back().type);
                EXPECT_EQ("System Message", m_ui.Boxes().back().caption);
            }
        });
        EXPECT_TRUE(dlg.calls.empty());
        EXPECT_TRUE(!listed || m_scratch.Exists("a.exp"));
    }
}

TEST_F(ImportDlgTest, GoToExportEndsWith1039AndTheFolderIsWrittenBack) {
    {
        CTestImportDlg dlg;
        m_ui.OnModal(IDD_IMPORT, [&](CDialog& d) {
            dlg.m_strExportFolder = "/elsewhere/";
            d.UserClick(IDC_IMPORT_GO_TO_EXPORT);
        });
        EXPECT_EQ(1039, dlg.DoModal());
    }
    EXPECT_EQ("/elsewhere/", AfxGetApp()->GetProfileString("General", "Export Directory", ""));
}

TEST(ExportPasswordDlgTest, OkNeedsAPasswordWhichIsTakenAsTyped) {
    CScriptedUiDriver ui;
    CExportPasswordDlg prompt;
    prompt.m_strFileName = "/data/a.exp";
    ui.OnModal(IDD_EXPORT_PASSWORD, [](CDialog& d) {
        CString file;
        d.GetDlgItemText(IDC_PASSWORD_FILE, file);
        EXPECT_EQ("/data/a.exp", file);
        d.UserClick(IDOK);   // empty: nothing happens
        EXPECT_FALSE(d.IsEndPending());
        d.UserType(IDC_PASSWORD_TEXT, "miXed");
        d.UserClick(IDOK);
    });
    EXPECT_EQ(IDOK, prompt.DoModal());
    EXPECT_EQ("miXed", prompt.m_strPassword);
}

}  // namespace
