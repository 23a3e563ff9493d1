// The Export dialog's runs through the scripted driver on a real database, with the engine's
// export replaced by a capture of what the dialog hands it: Start Export, Export all wells with
// its file names, questions and error log, Backup All with its names and the settings copy, and
// the library exports.
#include "tests/app/ExportDlgTestKit.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Time.h"
#include "recordsets/Catalog.h"
#include "tests/app/WellRoundTripKit.h"
#include "tests/transfer/ExportFileTestSupport.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <map>

namespace {

using app_test::CapturedExport;
using app_test::CTestExportDlg;

// Reads the whole file as raw bytes, so CRLF line ends stay as written; a file that cannot be
// opened gives an empty string, on which every find() returns npos.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Keeps what follows the last '/' or '\\'; with neither, npos + 1 wraps to 0 and the whole string
// comes back. For example, m_out + "\\L_1.exp" gives "L_1.exp", which matters because the
// all-wells run joins folder and name with a backslash.
std::string NameOf(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

// Adds an output folder under the scratch directory and moves the process into that directory, so
// the error log the dialog writes to the current folder lands in scratch and not where the test
// binary was started.
class ExportRunsTest : public app_test::ExportDlgDatabaseTest {
protected:
    // The base fixture runs first; when it skips for a missing database, no folder is made and the
    // current directory is left alone.
    void SetUp() override {
        ExportDlgDatabaseTest::SetUp();
        if (IsSkipped())
            return;
        m_out = m_scratch.Path() + "/out";
        std::filesystem::create_directories(m_out);
        // The error log goes to the current folder.
        m_cwd = std::filesystem::current_path();
        // The old directory is saved before the change, so TearDown can go back to it even when a
        // test fails partway.
        std::filesystem::current_path(m_scratch.Path());
    }
    // m_cwd stays empty when SetUp skipped, so the directory is only restored when it was changed,
    // and that happens before the base fixture tears down.
    void TearDown() override {
        if (!m_cwd.empty())
            std::filesystem::current_path(m_cwd);
        ExportDlgDatabaseTest::TearDown();
    }
    // Collects the text of each message box the driver has shown so far, in the order they
    // appeared; index 0 is usually the opening question of a run.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& box : m_ui.Boxes())
            texts.push_back(box.text.GetString());
        return texts;
    }
    // Gives only the file name of each captured export, in run order; tests sort the result where
    // the order of wells is not fixed.
    std::vector<std::string> Files(const CTestExportDlg& dlg) {
        std::vector<std::string> files;
        for (const CapturedExport& e : dlg.exports)
            files.push_back(NameOf(e.file));
        return files;
    }

    std::string m_out;
    std::filesystem::path m_cwd;
};

// One Start Export run with every choice made through the controls. The captured export is then
// checked field by field against what was clicked and typed.
TEST_P(ExportRunsTest, StartExportHandsTheEngineTheDialogsChoices) {
    AddWell("W1", "Well One", "metric");
    AddLog("LOG1", "W1");
    Execute({"INSERT INTO ZQ_WELL_CORE (UWI, ID, TOP_DEPTH, BASE_DEPTH) VALUES ('W1', 'C1', 1200, 1250.5)"});
    CTestExportDlg dlg;
    dlg.m_strUWI = "W1";
    dlg.m_strLogName = "LOG1";
    dlg.m_strWellName = "Well One";
    dlg.m_strExportFile = "/data/w1.exp";
    // A second run started from inside this one's message pump does nothing.
    m_ui.AtPump(1, [&] { dlg.UserClick(IDC_EXPORT_SYMBOLS); });
    Run(dlg, [&](CTestExportDlg& d) {
        // The click clears Entire Well, so the capture has entireWell FALSE.
        d.UserClick(IDC_EXPORT_ENTIRE_WELL);
        d.UserClick(IDC_EXPORT_TODAYS_INTERVAL);
        d.UserType(IDC_EXPORT_TODAY_TOP, "10");
        d.UserType(IDC_EXPORT_TODAY_BASE, "20.5");
        // From 1300 and To 1200 come back as a top of 1200.00 and a base of 1300.00: the interval
        // is stored low to high with two decimals.
        d.UserType(IDC_EXPORT_INTERVAL_FROM, "1300");
        d.UserType(IDC_EXPORT_INTERVAL_TO, "1200");
        d.UserFocus(IDC_EXPORT_COMMENTS);
        d.UserType(IDC_EXPORT_COMMENTS, "first line\r\nsecond");
        // Record None clears the list. The double click picks Core, the next row is its core C1
        // indented beneath it, and Survey Graphics is added, giving three record entries in list
        // order.
        d.UserClick(IDC_EXPORT_RECORD_NONE);
        CListBox& records = d.m_lbRecordData;
        int core = records.FindStringExact(-1, "Core");
        d.UserDblClk(IDC_EXPORT_RECORD_DATA, core);
        records.SetSel(core + 1, TRUE);
        records.SetSel(records.FindStringExact(-1, "Survey Graphics"), TRUE);
        m_ui.ExpectBox("Data has been exported successfully.", IDOK);
        d.UserClick(IDC_EXPORT_START);
    });
    ASSERT_EQ(1u, dlg.exports.size());
    const CapturedExport& e = dlg.exports[0];
    EXPECT_EQ("/data/w1.exp", e.file);
    EXPECT_EQ("W1", e.uwi);
    EXPECT_EQ("LOG1", e.logId);
    EXPECT_EQ("Well One", e.wellName);
    // The well row says "metric" while the engine gets "M", the same text the fixture set as
    // database units.
    EXPECT_EQ("M", e.storageUnits);
    EXPECT_EQ("M", e.databaseUnits);
    EXPECT_EQ(ServerKind(), e.serverKind);
    EXPECT_EQ("first line\r\nsecond", e.description);
    // The test app's settings give "/home/geo\\"; the engine receives the folder without the
    // trailing backslash.
    EXPECT_EQ("/home/geo", e.home);
    EXPECT_TRUE(e.logConfiguration);
    EXPECT_FALSE(e.entireWell);
    EXPECT_TRUE(e.todaysInterval);
    EXPECT_EQ(10.0, e.todayTop);
    EXPECT_EQ(20.5, e.todayBase);
    EXPECT_EQ(std::vector<std::string>{"1200.00"}, e.tops);
    EXPECT_EQ(std::vector<std::string>{"1300.00"}, e.bases);
    EXPECT_EQ(18u, e.intervalData.size());
    ASSERT_EQ(3u, e.recordData.size());
    EXPECT_EQ("Core", e.recordData[0]);
    EXPECT_EQ("   C1 (", e.recordData[1].substr(0, 7));
    EXPECT_EQ("Survey Graphics", e.recordData[2]);
    EXPECT_TRUE(e.surveyViews);
    EXPECT_EQ("LOG1", e.subject);
    EXPECT_EQ(1u, m_ui.Boxes().size());   // no question of the symbols run
    // Today's top and base typed in the dialog are also saved to the well's section row.
    EXPECT_EQ(1, CountRows("ZQ_WELL_SECTION", "UWI = 'W1' AND TODAY_PRINT_TOP_DEPTH = 10 AND TODAY_PRINT_BASE_DEPTH = 20.5"));
}

// Shows which lists the dialog fills for each mix of Entire Well, an interval in the list and Log
// Configuration. The interval case gets its row by adding it straight to the list box.
TEST_P(ExportRunsTest, WhatStartExportCollects) {
    AddWell("W1", "Well One");
    struct Case {
        const char* what;
        BOOL entireWell;
        BOOL interval;
        BOOL logConfiguration;
        size_t intervalData;
        size_t recordData;
    } cases[] = {
        {"entire well", TRUE, FALSE, TRUE, 0, 24},
        {"an interval", FALSE, TRUE, TRUE, 18, 24},
        {"log configuration only", FALSE, FALSE, TRUE, 0, 0},
        {"neither", FALSE, FALSE, FALSE, 0, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestExportDlg dlg;
        dlg.m_strUWI = "W1";
        dlg.m_strLogName = "LOG1";
        dlg.m_strExportFile = "/data/w1.exp";
        dlg.m_bEntireWell = c.entireWell;
        dlg.m_bLogConfiguration = c.logConfiguration;
        Run(dlg, [&](CTestExportDlg& d) {
            if (c.interval)
                d.m_lbIntervals.AddString("1.00 - 2.00");
            // Answers the closing message of the run.
            m_ui.AnswerBox(IDOK);
            d.UserClick(IDC_EXPORT_START);
        });
        ASSERT_EQ(1u, dlg.exports.size());
        EXPECT_EQ(c.intervalData, dlg.exports[0].intervalData.size());
        EXPECT_EQ(c.recordData, dlg.exports[0].recordData.size());
        // Today's Interval is never clicked here, so the capture keeps it off with a top of zero.
        EXPECT_FALSE(dlg.exports[0].todaysInterval);
        EXPECT_EQ(0.0, dlg.exports[0].todayTop);
    }
    // Today's Interval off: the well's stored interval is left alone.
    EXPECT_EQ(0, CountRows("ZQ_WELL_SECTION"));
}

// An all-wells run. Log ids become file names (L/1 gives L_1, L2. gives L2), and the well without
// logs is named after the well. The SYSTEM-W well's log gives no file, and the well named ../x is
// refused.
TEST_P(ExportRunsTest, ExportAllWellsNamesFilesAndLogsErrors) {
    AddWell("W1", "Well One", "Metric");
    AddLog("L/1", "W1");
    AddLog("L2.", "W1");
    AddWell("SYSTEM-W", "System");
    AddLog("S1", "SYSTEM-W");
    AddWell("W3", "../x");         // a name that would leave the folder
    AddWell("W4", "Plain", "Imperial");
    CTestExportDlg dlg;
    // The export of L2. is cancelled in its progress dialog: a failure like any other.
    dlg.onExport = [](const CapturedExport& e) -> BOOL {
        if (e.logId == "L2.")
            throw CUserException();
        return TRUE;
    };
    m_ui.ExpectBox("Warning: All well files in the selected directory previously\nexported using this feature will be "
                   "overwritten\n\nDo you wish to continue?",
                   IDYES);
    m_ui.AnswerFolder(m_out.c_str());
    for (int i = 0; i < 4; ++i)
        m_ui.AnswerBox(i < 2 ? IDYES : IDOK);   // two error questions, then the closing messages
    Run(dlg, [&](CTestExportDlg& d) { d.UserClick(IDC_EXPORT_ALL_WELLS); });

    std::vector<std::string> files = Files(dlg);
    std::sort(files.begin(), files.end());
    EXPECT_EQ((std::vector<std::string>{"L2.exp", "L_1.exp", "Plain.exp"}), files);
    for (const CapturedExport& e : dlg.exports) {
        // Every file sits directly in the chosen folder, joined with a backslash.
        EXPECT_EQ(m_out + "\\", e.file.substr(0, m_out.size() + 1));
        EXPECT_TRUE(e.entireWell && e.logConfiguration && !e.todaysInterval && !e.morningReport);
        EXPECT_EQ(e.uwi == "W4" ? "Imperial" : "Metric", e.storageUnits);   // each well's own units
    }
    std::vector<std::string> texts = Texts();
    ASSERT_EQ(5u, texts.size());
    // Boxes 1 and 2 are the two error questions. Their order follows the order of the wells, which
    // is not fixed, so they are sorted.
    std::vector<std::string> questions(texts.begin() + 1, texts.begin() + 3);
    std::sort(questions.begin(), questions.end());
    EXPECT_EQ((std::vector<std::string>{"Error exporting well W1\nDo you wish to continue?",
                                        "Error exporting well W3\nDo you wish to continue?"}),
              questions);
    EXPECT_EQ("Database Error", m_ui.Boxes()[1].caption);
    EXPECT_EQ((UINT)(MB_YESNOCANCEL | MB_ICONERROR), m_ui.Boxes()[1].type);
    EXPECT_EQ("Finished exporting all wells to path " + m_out, texts[3]);
    // The error log's full path: it is written in the current folder.
    const std::string log = (std::filesystem::current_path() / "errlog.txt").string();
    EXPECT_EQ("An error log was created.\n" + log, texts[4]);
    // Every failed well has its line, a well without logs as well (no log name).
    std::string lines = ReadAll(log);
    EXPECT_NE(std::string::npos, lines.find("Well: Well One | UWI: W1 | Log Name: L2.\r\n")) << lines;
    EXPECT_NE(std::string::npos, lines.find("Well: ../x | UWI: W3 | Log Name: \r\n")) << lines;
    // After the run the two failures stay in m_arrErrors. The batch flag is cleared, and the Start
    // Export run state has no cancel state and no progress dialog.
    EXPECT_EQ(2, dlg.m_arrErrors.GetSize());
    EXPECT_FALSE(dlg.m_bBatch);
    EXPECT_EQ(0, CExportDlg::s_runStates[CExportDlg::runStartExport].nCancelState);
    EXPECT_EQ(nullptr, CExportDlg::s_runStates[CExportDlg::runStartExport].pProgress);
}

// Duplicate names get " (2)" before the extension: two wells called Twin, and L/1 and L_1, which
// are both L_1 once sanitised. A file error on W4 fails only that well.
TEST_P(ExportRunsTest, ExportAllWellsKeepsEveryFileAndNamesFileFailures) {
    AddWell("W1", "Twin");
    AddWell("W2", "Twin");          // a second well of the same name
    AddWell("W3", "Logs");
    AddLog("L/1", "W3");
    AddLog("L_1", "W3");            // the same file name once sanitised
    AddWell("W4", "Long");
    CTestExportDlg dlg;
    const std::string tooLong = m_out + "/" + std::string(300, 'x') + ".exp";
    // A non-empty text makes RunExport store it as the engine's file error and return FALSE before
    // onExport is asked.
    dlg.fileError = [&](const CapturedExport& e) {
        return e.uwi == "W4" ? CString(("Failed to Create the export file.\n" + tooLong + ": File name too long").c_str())
                             : CString();
    };
    m_ui.AnswerBox(IDYES);
    m_ui.AnswerFolder(m_out.c_str());
    m_ui.ExpectBox("Error exporting well W4\nDo you wish to continue?", IDYES);
    m_ui.AnswerBox(IDOK);   // finished
    m_ui.AnswerBox(IDOK);   // the error log
    Run(dlg, [&](CTestExportDlg& d) { d.UserClick(IDC_EXPORT_ALL_WELLS); });

    std::vector<std::string> files = Files(dlg);
    std::sort(files.begin(), files.end());
    EXPECT_EQ((std::vector<std::string>{"L_1 (2).exp", "L_1.exp", "Long.exp", "Twin (2).exp", "Twin.exp"}), files);
    // A file that could not be written is not called a database error.
    const auto& question = m_ui.Boxes()[1];
    // Box 0 is the opening warning and box 1 is the question about W4; a file failure is captioned
    // Export Failure rather than Database Error.
    EXPECT_EQ("Export Failure", question.caption);
    EXPECT_EQ(std::string::npos, ReadAll("errlog.txt").find("W1")) << "only the failed well is listed";
    EXPECT_NE(std::string::npos, ReadAll("errlog.txt").find("Well: Long | UWI: W4 | Log Name: \r\n"));
}

// The engine's own export in an all-wells run over the whole schema.
class RealExportRunsTest : public ExportRunsTest {
protected:
    // Drops each of the six tables the dialog fixture made, found through the catalog by class
    // name and its default SQL. CreateWholeSchema then builds the full schema without meeting them
    // already there.
    void SetUp() override {
        ExportRunsTest::SetUp();
        if (IsSkipped())
            return;
        // The dialog's tables give way to the whole schema, which the engine's export reads.
        for (const char* table :
             {"CWellSet", "CWellSectionSet", "CProjectSet", "CWellCoreSet", "CDigitalCurveSet", "CFormationSet"}) {
            std::unique_ptr<CExtRecordset> set(CRecordsetCatalog::FindClass(table)->Create(&Db()));
            Execute({(CString("DROP TABLE ") + set->GetDefaultSQL()).GetString()});
        }
        app_test::CreateWholeSchema(Db());
    }
};

// A name the file system cannot take: the engine's box names the file and the cause, the
// question says which well failed, and the error log lists it; the other wells are written.
TEST_P(RealExportRunsTest, ANameTooLongIsNamedWithTheFileAndTheCause) {
    // A well name of 255 characters fits the column, but with ".exp" the file name goes past what
    // the file system takes for one name, which gives "File name too long".
    const std::string tooLong(255, 'x');   // the column's width; the file's name is longer
    AddWell("W1", "Good");
    AddWell("W2", tooLong.c_str());
    CTestExportDlg dlg;
    dlg.realExport = TRUE;
    m_ui.AnswerBox(IDYES);
    m_ui.AnswerFolder(m_out.c_str());
    // Answers in order: OK to the engine's own box, Yes to the question about W2, then OK to the
    // finished message and the error-log message.
    for (int answer : {IDOK, IDYES, IDOK, IDOK})
        m_ui.AnswerBox(answer);   // the engine's box, the question (go on), the closing messages
    Run(dlg, [&](CTestExportDlg& d) { d.UserClick(IDC_EXPORT_ALL_WELLS); });

    EXPECT_TRUE(std::filesystem::exists(m_out + "/Good.exp"));
    const std::vector<std::string> texts = Texts();
    ASSERT_EQ(5u, texts.size());
    EXPECT_EQ("Failed to Create the export file.\n" + m_out + "/" + tooLong + ".exp: File name too long", texts[1]);
    EXPECT_EQ((UINT)MB_ICONERROR, m_ui.Boxes()[1].type & MB_ICONMASK);
    EXPECT_EQ("Error exporting well W2\nDo you wish to continue?", texts[2]);
    EXPECT_EQ("Export Failure", m_ui.Boxes()[2].caption);
    EXPECT_NE(std::string::npos, ReadAll("errlog.txt").find("Well: " + tooLong + " | UWI: W2 | Log Name: \r\n"));
}

// A disk that fills during the run: each well that can no longer be written is named with the
// cause, listed in the error log and asked about, like any other failed well; the file written
// before stays whole. The disk is a small file system of its own, holding the run's temporary
// stream and the well files.
TEST_P(RealExportRunsTest, AFullDiskFailsEachWellThatMeetsIt) {
    // A 1 MiB tmpfs mounted inside scratch stands for the disk. The mount needs privileges, and
    // without them the test skips with the cause.
    const std::string disk = m_scratch.Path() + "/disk";
    std::filesystem::create_directories(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0)
        GTEST_SKIP() << "no small file system to fill here: " << std::strerror(errno);
    // The guard's destructor runs at scope exit, even when an assertion ends the test. It puts
    // TMPDIR back exactly as it was, set or unset, and detaches the mount.
    struct Unmount {
        std::string path;
        std::string tmpdir;
        bool hadTmpdir;
        ~Unmount() {
            if (hadTmpdir)
                setenv("TMPDIR", tmpdir.c_str(), 1);
            else
                unsetenv("TMPDIR");
            umount2(path.c_str(), MNT_DETACH);
        }
    } unmount{disk, getenv("TMPDIR") ? getenv("TMPDIR") : "", getenv("TMPDIR") != nullptr};
    std::filesystem::create_directories(disk + "/tmp");
    std::filesystem::create_directories(disk + "/out");
    // Points temporary files at the small disk, so the run's temporary stream also meets the full
    // disk.
    setenv("TMPDIR", (disk + "/tmp").c_str(), 1);

    AddWell("W1", "A1");
    AddWell("W2", "A2");
    AddWell("W3", "A3");
    CTestExportDlg dlg;
    dlg.realExport = TRUE;
    // After the first well the disk fills up.
    dlg.onExport = [&](const CapturedExport& e) -> BOOL {
        if (e.uwi != "W1" && !std::filesystem::exists(disk + "/filler")) {
            std::ofstream filler(disk + "/filler", std::ios::binary);
            const std::string block(64 * 1024, 'f');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
                ;
        }
        return TRUE;
    };
    m_ui.AnswerBox(IDYES);
    m_ui.AnswerFolder((disk + "/out").c_str());
    // Each failed well brings two boxes: the engine's message (OK) and the question (Yes). The two
    // closing messages follow.
    for (int answer : {IDOK, IDYES, IDOK, IDYES, IDOK, IDOK})
        m_ui.AnswerBox(answer);   // two failures (the engine's box, the question), the closing messages
    Run(dlg, [&](CTestExportDlg& d) { d.UserClick(IDC_EXPORT_ALL_WELLS); });

    ASSERT_EQ(3u, dlg.exports.size());
    const std::vector<std::string> texts = Texts();
    ASSERT_EQ(7u, texts.size());
    // Boxes 1 and 3 are the engine's messages with the folder and the cause. Boxes 2 and 4 are the
    // questions, both captioned Export Failure.
    for (size_t n : {1, 3}) {
        EXPECT_EQ(0u, texts[n].find("Failed to Create the export file.\n" + disk + "/out/")) << texts[n];
        EXPECT_NE(std::string::npos, texts[n].find("No space left on device")) << texts[n];
        EXPECT_EQ("Export Failure", m_ui.Boxes()[n + 1].caption);
    }
    EXPECT_EQ("Error exporting well W2\nDo you wish to continue?", texts[2]);
    EXPECT_EQ("Error exporting well W3\nDo you wish to continue?", texts[4]);
    const std::string log = ReadAll("errlog.txt");
    EXPECT_NE(std::string::npos, log.find("Well: A2 | UWI: W2 | Log Name: \r\n")) << log;
    EXPECT_NE(std::string::npos, log.find("Well: A3 | UWI: W3 | Log Name: \r\n")) << log;
    EXPECT_EQ(std::string::npos, log.find("W1")) << log;
    // The well written before the disk filled is whole, and nothing else was left there.
    EXPECT_EQ((std::vector<std::string>{"A1.exp"}), export_test::Entries(disk + "/out"));
    CImportExport check;
    EXPECT_TRUE(check.CheckPackedFile((disk + "/out/A1.exp").c_str()));
}

// A chosen folder that does not exist is reported once with its cause, before any well is
// exported. No error log is written and the backup folder stays empty.
TEST_P(ExportRunsTest, AFolderThatTakesNoFileIsNamedOnceWithTheCause) {
    AddWell("W1", "Well One");
    AddWell("W2", "Well Two");
    const std::string folder = m_out + "/gone";
    CTestExportDlg dlg;
    m_ui.AnswerBox(IDYES);
    m_ui.AnswerFolder(folder.c_str());
    m_ui.ExpectBox(("Cannot write the well files to the folder " + folder + ": No such file or directory").c_str());
    Run(dlg, [&](CTestExportDlg& d) { d.UserClick(IDC_EXPORT_ALL_WELLS); });
    EXPECT_TRUE(dlg.exports.empty());
    EXPECT_EQ("Export Failure", m_ui.Boxes().back().caption);
    EXPECT_EQ((UINT)(MB_OK | MB_ICONERROR), m_ui.Boxes().back().type);
    EXPECT_EQ("", dlg.m_strBackupFolder);
    EXPECT_FALSE(m_scratch.Exists("errlog.txt"));
}

// No to the first error question ends the batch. The second log, B, is never exported, and neither
// the finished message nor the error log appears, though the one failure is still kept.
TEST_P(ExportRunsTest, NoEndsTheBatchWithoutMessageOrLog) {
    AddWell("W1", "Well One");
    AddLog("A", "W1");
    AddLog("B", "W1");
    CTestExportDlg dlg;
    dlg.onExport = [](const CapturedExport&) { return FALSE; };
    m_ui.AnswerBox(IDYES);
    m_ui.AnswerFolder(m_out.c_str());
    m_ui.ExpectBox("Error exporting well W1\nDo you wish to continue?", IDNO);
    Run(dlg, [&](CTestExportDlg& d) { d.UserClick(IDC_EXPORT_ALL_WELLS); });
    EXPECT_EQ(1u, dlg.exports.size());
    EXPECT_EQ(2u, m_ui.Boxes().size());
    EXPECT_FALSE(m_scratch.Exists("errlog.txt"));
    EXPECT_EQ("", dlg.m_strBackupFolder);
    EXPECT_EQ(1, dlg.m_arrErrors.GetSize());
}

// Two all-wells runs in one dialog: the first fails and is answered through to its error log, the
// second succeeds. The empty error list at the end shows each run starts with no earlier failures.
TEST_P(ExportRunsTest, EachRunsErrorLogHoldsItsOwnFailures) {
    AddWell("W1", "Well One");
    AddLog("A", "W1");
    CTestExportDlg dlg;
    BOOL fail = TRUE;
    dlg.onExport = [&](const CapturedExport&) { return !fail; };
    Run(dlg, [&](CTestExportDlg& d) {
        for (int run = 0; run < 2; ++run) {
            // Answers are queued before each click: the warning and the folder, then the error
            // question and the finished message, then the error-log message when the run fails.
            m_ui.AnswerBox(IDYES);
            m_ui.AnswerFolder(m_out.c_str());
            if (fail)
                m_ui.AnswerBox(IDYES);
            m_ui.AnswerBox(IDOK);
            if (fail)
                m_ui.AnswerBox(IDOK);
            d.UserClick(IDC_EXPORT_ALL_WELLS);
            fail = FALSE;
        }
    });
    EXPECT_EQ(0, dlg.m_arrErrors.GetSize());
}

// Backup All with one well, comparing against the settings file as it stood before the run.
class BackupAllTest : public ExportRunsTest {
protected:
    void SetUp() override {
        ExportRunsTest::SetUp();
        if (IsSkipped())
            return;
        AddWell("W1", "Well One");
        m_settings = ReadAll(m_scratch.Path() + "/ZQGEOLOGY32.INI");
    }
    static constexpr const char* kQuestion =
        "This will export all the information of your current setup,\nincluding wells, symbols, dictionary terms and "
        "user created items.\n\n Warning: All well files in the selected directory previously\nexported using this "
        "feature will be overwritten\n\nDo you wish to continue?";
    // 5 March 2018, noon UTC: the same day in every time zone the tests run in.
    export_test::FixedClock m_clock{1520251200};
    std::string m_settings;
};

// The backup writes the well, then the symbols, generic categories and dictionary files, each
// named with the fixed clock's day, and copies the settings to a dated .ibf file.
TEST_P(BackupAllTest, WritesEveryFileWithTheDaysNames) {
    CTestExportDlg dlg;
    m_ui.ExpectBox(kQuestion, IDYES);
    m_ui.AnswerFolder(m_out.c_str());
    m_ui.ExpectBox("Backup Export finished successfully", IDOK);
    Run(dlg, [&](CTestExportDlg& d) { d.UserClick(IDC_EXPORT_BACKUP_ALL); });
    EXPECT_EQ((std::vector<std::string>{"Well One.exp", "OmbrasuiteSymbols-Mar05-18.exp", "GenericCategories-Mar05-18.exp",
                                        "GeoDictionary-Mar05-18.exp"}),
              Files(dlg));
    ASSERT_EQ(4u, dlg.exports.size());
    const CapturedExport& symbols = dlg.exports[1];
    EXPECT_TRUE(symbols.systemSymbols);
    // Library exports tell the engine what they are through storageUnits: SYS_SYM, GEN_CAT or
    // GEO_DIC.
    EXPECT_EQ("SYS_SYM", symbols.storageUnits);
    EXPECT_EQ("System Symbols", symbols.description);
    EXPECT_EQ("/home/geo", symbols.home);
    EXPECT_TRUE(dlg.exports[2].genericCategories);
    EXPECT_EQ("GEN_CAT", dlg.exports[2].storageUnits);
    EXPECT_EQ("Generic Category Data", dlg.exports[2].description);
    EXPECT_EQ("Generic Categories", dlg.exports[2].subject);
    EXPECT_TRUE(dlg.exports[3].geologyDictionary);
    EXPECT_EQ("GEO_DIC", dlg.exports[3].storageUnits);
    EXPECT_EQ(m_settings, ReadAll(m_out + "/zqgeology32-Mar05-18.ibf"));
    EXPECT_EQ((UINT)MB_OK, m_ui.Boxes().back().type);
    EXPECT_EQ("Export Backup Finished", m_ui.Boxes().back().caption);
    EXPECT_FALSE(dlg.m_bBackupAll);
    EXPECT_EQ("", dlg.m_strBackupFolder);
}

// Each case sets how a step fails and the boxes that follow the opening question. exports counts
// the captured runs: a failing symbols export stops after 2, and mismatched passwords stop after
// the well alone.
TEST_P(BackupAllTest, StopsOrStaysSilentWhenAStepFails) {
    struct Case {
        const char* what;
        const char* folder;
        std::function<BOOL(const CapturedExport&)> onExport;
        const char* passwordAgain;
        std::vector<std::string> boxes;   // after the question
        size_t exports;
        bool settingsCopied;
    } cases[] = {
        {"no folder picked", "", nullptr, "", {"Exporting All Wells failed, Backup will now exit"}, 0, false},
        {"the symbols export fails", "out", [](const CapturedExport& e) { return !e.systemSymbols; }, "",
         {"Exporting Symbols failed, Backup will now exit"}, 2, false},
        {"passwords differ", "out", nullptr, "X",
         {"Password not matched.", "Exporting Symbols failed, Backup will now exit"}, 1, false},
        {"the dictionary fails: no success", "out", [](const CapturedExport& e) { return !e.geologyDictionary; }, "",
         {"Backup Export finished with errors: the backup is incomplete."}, 4, true},
        {"a well fails and the user goes on: no success", "out",
         [](const CapturedExport& e) { return e.uwi != "W1"; }, "",
         {"Error exporting well W1\nDo you wish to continue?",
          "Backup Export finished with errors: the backup is incomplete.\nThe wells that failed are listed in " +
              (std::filesystem::current_path() / "errlog.txt").string()},
         4, true},
        // The stop after the symbols says where the error log of the wells went.
        {"a well fails, the user goes on, then the symbols export fails", "out",
         [](const CapturedExport& e) { return e.uwi != "W1" && !e.systemSymbols; }, "",
         {"Error exporting well W1\nDo you wish to continue?",
          "Exporting Symbols failed, Backup will now exit\nThe wells that failed are listed in " +
              (std::filesystem::current_path() / "errlog.txt").string()},
         2, false},
        {"a folder that takes no file", "out/gone", nullptr, "",
         {"Cannot write the well files to the folder " + m_out + "/gone: No such file or directory",
          "Exporting All Wells failed, Backup will now exit"}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings copy is removed first, so settingsCopied reflects only the current case.
        std::filesystem::remove(m_out + "/zqgeology32-Mar05-18.ibf");
        CTestExportDlg dlg;
        dlg.onExport = c.onExport;
        dlg.m_strPasswordAgain = c.passwordAgain;
        m_ui.ExpectBox(kQuestion, IDYES);
        // An empty folder entry answers the folder picker with an empty string, as a cancel would.
        m_ui.AnswerFolder(*c.folder ? CString((m_scratch.Path() + "/" + c.folder).c_str()) : CString());
        for (const std::string& text : c.boxes)
            m_ui.ExpectBox(text.c_str(), text.rfind("Error exporting", 0) == 0 ? IDYES : IDOK);
        size_t before = m_ui.Boxes().size();
        Run(dlg, [&](CTestExportDlg& d) { d.UserClick(IDC_EXPORT_BACKUP_ALL); });
        // The extra 1 is the opening question, counted on top of the listed boxes.
        EXPECT_EQ(before + 1 + c.boxes.size(), m_ui.Boxes().size());
        EXPECT_EQ(c.exports, dlg.exports.size());
        EXPECT_EQ(c.settingsCopied, std::filesystem::exists(m_out + "/zqgeology32-Mar05-18.ibf"));
        EXPECT_FALSE(dlg.m_bBackupAll);
        // A message that names the error log names one that lists the well.
        if (c.boxes.back().find("are listed in ") != std::string::npos) {
            EXPECT_NE(std::string::npos, ReadAll("errlog.txt").find("| UWI: W1 |"));
        }
    }
}

// Backup All exports two wells (W1, and W2 through its log L2) plus the three library files.
// Afterwards the visible fields, the file, the units and the unchecked Entire Well box are as they
// were before.
TEST_P(BackupAllTest, TheFieldsShowAfterwardsWhatTheyShowedBefore) {
    AddWell("W2", "Well Two", "METRIC");
    AddLog("L2", "W2");
    CTestExportDlg dlg;
    dlg.m_strUnits = "M";
    dlg.m_strExportFile = "/data/mine.exp";
    dlg.m_strLogName = "MINE";
    dlg.m_bEntireWell = FALSE;
    std::map<int, CString> before, after;
    const int fields[] = {IDC_EXPORT_UNITS, IDC_EXPORT_FILE, IDC_EXPORT_LOG_NAME, IDC_EXPORT_WELL_NAME, IDC_EXPORT_UWI,
                          IDC_EXPORT_LOG_TYPE, IDC_EXPORT_COMMENTS};
    Run(dlg, [&](CTestExportDlg& d) {
        for (int id : fields)
            d.GetDlgItemText(id, before[id]);
        m_ui.ExpectBox(kQuestion, IDYES);
        m_ui.AnswerFolder(m_out.c_str());
        m_ui.ExpectBox("Backup Export finished successfully", IDOK);
        d.UserClick(IDC_EXPORT_BACKUP_ALL);
        for (int id : fields)
            d.GetDlgItemText(id, after[id]);
        EXPECT_EQ((UINT)BST_UNCHECKED, d.IsDlgButtonChecked(IDC_EXPORT_ENTIRE_WELL));
    });
    EXPECT_EQ(4u + 1u, dlg.exports.size());
    for (int id : fields)
        EXPECT_EQ(before[id], after[id]) << "field " << id;
    EXPECT_EQ("/data/mine.exp", dlg.m_strExportFile);
    EXPECT_EQ("M", dlg.m_strUnits);
}

// Library exports ask first. No skips the dictionary without an export, Yes runs the generic
// categories, and an empty file box stops the symbols after its question, leaving a single export.
TEST_P(ExportRunsTest, LibraryRunsAskAndCheckFirst) {
    CTestExportDlg dlg;
    dlg.m_strExportFile = "/data/dict.exp";
    Run(dlg, [&](CTestExportDlg& d) {
        m_ui.ExpectBox("Do you really want to EXPORT the geology dictionary?", IDNO);
        d.UserClick(IDC_EXPORT_GEOLOGY_DICTIONARY);
        m_ui.ExpectBox("Do you really want to EXPORT the Generic Categories?", IDYES);
        m_ui.ExpectBox("Data has been exported successfully.", IDOK);
        d.UserClick(IDC_EXPORT_GENERIC_CATEGORIES);
        d.SetDlgItemText(IDC_EXPORT_FILE, "");
        m_ui.ExpectBox("Do you really want to EXPORT the System Symbols?", IDYES);
        m_ui.ExpectBox("Export file not given.", IDOK);
        d.UserClick(IDC_EXPORT_SYMBOLS);
    });
    // The first question defaults to No, so pressing Enter does not start a library export.
    EXPECT_EQ((UINT)(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), m_ui.Boxes()[0].type);
    ASSERT_EQ(1u, dlg.exports.size());
    EXPECT_EQ("/data/dict.exp", dlg.exports[0].file);
    EXPECT_EQ("", dlg.exports[0].serverKind);   // library runs leave the server kind unset
}

// Works in place on m_strExportFile. Characters no file name may hold become '_', and one trailing
// dot is dropped ("x.." gives "x."). A backslash is kept, and an empty name stays empty.
TEST(SanitizeFileName, ReplacesWhatNoFileNameMayHold) {
    struct Case {
        const char* id;
        const char* name;
    } cases[] = {
        {"L/1", "L_1"}, {"L2.", "L2"}, {"a:b*c?d<e>f|g\"h", "a_b_c_d_e_f_g_h"}, {"x..", "x."}, {"back\\slash", "back\\slash"},
        {"", ""},
    };
    for (const Case& c : cases) {
        CExportDlg dlg;
        dlg.m_strExportFile = c.id;
        dlg.SanitizeFileName();
        EXPECT_EQ(c.name, dlg.m_strExportFile) << c.id;
    }
}

// Each suite runs once for every database kind the transfer tests list, named by DatabaseCaseName.
INSTANTIATE_TEST_SUITE_P(Databases, ExportRunsTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);
INSTANTIATE_TEST_SUITE_P(Databases, RealExportRunsTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);
INSTANTIATE_TEST_SUITE_P(Databases, BackupAllTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

}  // namespace
