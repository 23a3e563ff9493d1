// The import driver up to the table sections: the header read by position with its version gates
// and echo lines, the version refusals and whole-well questions, the result codes of files that
// are not ours, the units test, and the survey views written into the home directory.
#include "tests/transfer/ImportTestSupport.h"

#include "db/SharedHelpers.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "platform/ui/WinApp.h"
#include "transfer/ProgressDlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

using namespace import_test;
using export_test::Exists;
using export_test::ReadFile;
using export_test::WriteFile;

namespace {

class ImportHeaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Times are echoed in local time: the tests run in UTC.
        const char* tz = std::getenv("TZ");
        m_savedTz = tz ? tz : "";
        m_hadTz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
        ASSERT_TRUE(m_folder.Create("import-test."));
        m_dir = m_folder.GetPath().str();
        m_exp = m_dir + "/well.exp";
        engine.m_strExportFile = m_exp.c_str();
        engine.m_strPassword = "pw";
        engine.m_strDatabaseUnits = "M";
    }
    void TearDown() override
    {
        EXPECT_EQ(ui.Unused(), "");
        if (m_hadTz)
            setenv("TZ", m_savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // Packs the stream and imports it; afterwards no stream file is left, whatever the result.
    int Import(const std::string& stream, BOOL headerOnly, BOOL quiet = TRUE, CString* error = nullptr)
    {
        Pack(stream, m_exp);
        const int result = engine.Import(headerOnly, quiet, error);
        EXPECT_FALSE(StreamLeft(engine));
        return result;
    }

    // The header echo window in a progress dialog, as the Import dialog gives it.
    CString Echoed() const
    {
        CString text;
        m_echo.GetWindowText(text);
        return text;
    }
    void AttachEcho()
    {
        m_dlg = new CProgressDlg(nullptr);
        m_dlg->m_bModeless = TRUE;
        m_dlg->m_pCancelState = &m_cancel;
        ASSERT_TRUE(m_dlg->Create(nullptr));
        ASSERT_TRUE(m_echo.Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), m_dlg, 4000));
        engine.m_pHeaderEdit = &m_echo;
    }

    CScriptedUiDriver ui;
    CTempFolder m_folder;
    std::string m_dir;
    std::string m_exp;
    CImportExport engine;
    CProgressDlg* m_dlg = nullptr;
    CWnd m_echo;
    int m_cancel = 0;
    std::string m_savedTz;
    bool m_hadTz = false;
};

TEST_F(ImportHeaderTest, HeaderOnlyReadEchoesTheGoldenLines) {
    // A header as the export writes it.
    CImportExport writer;
    writer.m_strDescription = "Core run";
    writer.m_strLogID = "L1";
    writer.m_strWellName = "Brandvlei 3";
    writer.m_strUWI = "W1";
    writer.m_strStorageUnits = "Imperial";
    writer.m_bEntireWell = TRUE;
    writer.m_bTodaysInterval = TRUE;
    writer.m_dTodayTop = 100.5;
    writer.m_dTodayBase = 200.25;
    writer.m_arrIntervalData.Add("Lithology");
    writer.m_arrRecordData.Add("Curves");
    writer.m_arrRecordData.Add("  GR");
    std::string stream;
    {
        export_test::FixedClock clock(export_test::kExportTime);
        const std::string path = m_dir + "/written";
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        writer.SerializeHeader(ar, FALSE, FALSE);
        writer.SerializeEnd(ar);
        ar.Close();
        file.Close();
        stream = ReadFile(path);
    }
    AttachEcho();
    engine.m_pHeaderEdit->SetWindowText("text of the file before");
    EXPECT_EQ(Import(stream, TRUE, FALSE), 1);   // header only: no question for the whole well
    EXPECT_EQ(Echoed(), "Time of Export: 2019/06/14 09:30\r\n"
                        "Product: OMBRA*SUITE\r\n"
                        "Version: 2016.0.2.0\r\n"
                        "Description: Core run\r\n"
                        "Log: L1\r\n"
                        "Well Name: Brandvlei 3\r\n"
                        "UWI: W1\r\n"
                        "App Ver: " + GetModuleFileVersion() + "\r\n"
                        "Storage Units: Imperial\r\n"
                        "[EXPORT OPTIONS]\r\n"
                        "Log Configuration: No\r\n"
                        "Entire Well: Yes\r\n"
                        "Today's Interval: Yes\r\n"
                        "  100.50 to 200.25\r\n"
                        "Morning Report: \r\n"
                        "Interval: \r\n"
                        "Interval Data:\r\n"
                        "   Lithology\r\n"
                        "Record Data:\r\n"
                        "   Curves\r\n"
                        "     GR\r\n");
    EXPECT_EQ(engine.m_strStorageUnits, "I");
    EXPECT_EQ(engine.m_strTimeOfExport, "2019/06/14 09:30");
    EXPECT_TRUE(engine.m_bEntireWell);
    EXPECT_FALSE(engine.m_bLogConfiguration);
    EXPECT_EQ(engine.m_strUWI, "W1");
    // The selections are appended to by every header read.
    EXPECT_EQ(Import(stream, TRUE), 1);
    EXPECT_EQ(engine.m_arrRecordData.GetSize(), 4);
    m_dlg->OnOK();
}

TEST_F(ImportHeaderTest, OlderVersionsCarryOnlyTheirFields) {
    struct Case {
        const char* version;
        bool appVersion, units, todaysInterval;
        const char* unitsLetter;
        const char* unitsEcho;
    };
    const Case cases[] = {
        {"1.91", false, false, false, "M", "Storage Units: Metric"},
        {"3.0.5.0", false, false, true, "M", "Storage Units: Metric"},
        {"3.1", false, true, true, "I", "Storage Units: Imperial"},
        {"9.1.0.0", false, true, true, "I", "Storage Units: Imperial"},   // 9.1.0.0 >= 9.0.1.9 is FALSE
        {"9.0.1.9", true, true, true, "I", "Storage Units: Imperial"},
        {"2016.0.9.9", true, true, true, "I", "Storage Units: Imperial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Header h;
        h.version = c.version;
        h.appVersion = c.appVersion;
        h.units = c.units;
        h.unitsValue = "Imperial";
        h.todaysInterval = c.todaysInterval;
        h.recordData = {"Cores"};
        CImportExport reader;
        reader.m_strExportFile = m_exp.c_str();
        reader.m_strPassword = "pw";
        reader.m_dTodayTop = 7.0;   // kept when the file has no Today's Interval
        Pack(h.Write().Text("[END]").str(), m_exp);
        ASSERT_EQ(reader.Import(TRUE, TRUE, nullptr), 1);
        EXPECT_EQ(reader.m_strStorageUnits, c.unitsLetter);
        EXPECT_EQ(reader.m_dTodayTop, c.todaysInterval ? 100.5 : 7.0);
        EXPECT_EQ(reader.m_bTodaysInterval, c.todaysInterval ? TRUE : FALSE);
        ASSERT_EQ(reader.m_arrRecordData.GetSize(), 1);
        EXPECT_EQ(reader.m_arrRecordData[0], "Cores");
    }
    // The echo of a file without units names them.
    AttachEcho();
    Header h;
    h.version = "3.0.5.0";
    h.appVersion = h.units = false;
    EXPECT_EQ(Import(h.Write().Text("[END]").str(), TRUE), 1);
    EXPECT_NE(Echoed().Find("\r\nStorage Units: Metric\r\n[EXPORT OPTIONS]\r\n"), -1) << Echoed().GetString();
    m_dlg->OnOK();
}

TEST_F(ImportHeaderTest, OneExtraPairMayStandBeforeTheDescription) {
    Header h;
    h.extraLabel = "Comment: ";
    h.description = "the description";
    EXPECT_EQ(Import(h.Write().Text("[END]").str(), TRUE), 1);
    EXPECT_EQ(engine.m_strDescription, "the description");
    // The label is compared without regard to case.
    Header lower;
    lower.descriptionLabel = "DESCRIPTION: ";
    EXPECT_EQ(Import(lower.Write().Text("[END]").str(), TRUE), 1);
    EXPECT_EQ(engine.m_strDescription, "Test file");
    EXPECT_EQ(engine.m_strLogID, "L1");
}

TEST_F(ImportHeaderTest, VersionRefusalsAreShownEvenWhenQuiet) {
    Header newer;
    newer.version = "2017.0.0.0";
    const CString refused = "Export file is of a newer version, or a restricted BETA file. Importing this file will "
                            "CORRUPT the database.\nPlease update to be able to import exp files of version 2017.0.0.0";
    ui.ExpectBox(refused);
    CString error;
    EXPECT_EQ(Import(newer.Write().Text("[END]").str(), TRUE, TRUE, &error), -4);
    EXPECT_EQ(error, refused);   // the caller's final message can say why
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].caption, "Version Error: 2016.0.2.0  restricted");
    EXPECT_EQ(ui.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(ui.Boxes()[0].owner, nullptr);

    // Version 6.0.0.0 made up to 10 August 2004 was a development file.
    struct Case {
        int month, day;
        int result;
    };
    for (const Case& c : {Case{8, 10, -4}, Case{8, 11, 1}, Case{9, 1, 1}, Case{1, 10, -4}}) {
        Header beta;
        beta.version = "6.0.0.0";
        beta.appVersion = false;
        struct tm t = {};
        t.tm_year = 104;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        t.tm_hour = 12;
        beta.time = timegm(&t);
        if (c.result < 0)
            ui.ExpectBox("Export file was made during development (BETA) of version 6, cannot import");
        EXPECT_EQ(Import(beta.Write().Text("[END]").str(), TRUE), c.result) << c.month << "/" << c.day;
    }
    EXPECT_EQ(ui.Boxes().back().caption, "File could corrupt database");

    // A 7.0.0.0 file of the development goes on after a warning.
    Header warned;
    warned.version = "7.0.0.0";
    warned.appVersion = false;
    warned.description = "[BETA] cores";
    ui.ExpectBox("Warning: The following file was created during BETA development.");
    EXPECT_EQ(Import(warned.Write().Text("[END]").str(), TRUE), 1);
    EXPECT_EQ(ui.Boxes().back().caption, "BETA EXP FILE WARNING");
}

TEST_F(ImportHeaderTest, BetaSettingReplacesTheFilesVersion) {
    CWinApp app("test");
    const std::string ini = m_dir + "/settings.ini";
    WriteFile(ini, "[BETA ONLY]\nVersion=2017.1.0.0\n");
    app.m_pszProfileName = ini.c_str();
    ui.AnswerBox(IDOK);
    EXPECT_EQ(Import(Header().Write().Text("[END]").str(), TRUE), -4);
    EXPECT_EQ(engine.m_strVersion, "2017.1.0.0");
    WriteFile(ini, "[BETA ONLY]\nVersion=1.91\n");
    // Read as 1.91: the fields after the UWI are taken for fields of that version, and the
    // stream no longer matches: the file is damaged for this reader.
    EXPECT_EQ(Import(Header().Write().Text("[END]").str(), TRUE), -2);
}

TEST_F(ImportHeaderTest, WholeWellQuestionsAreAskedOncePerPressWhenTheUserSaysSo) {
    // An imperial file into a metric database stops after the header with -3.
    Header h;
    h.entireWell = "Yes";
    h.unitsValue = "Imperial";
    const std::string stream = h.Write().Text("[END]").str();
    const char* const entireWell = "About to IMPORT ENTIRE WELL data. All information associated with this well in the "
                                   "database will be OVERWRITTEN. Continue?";
    // A run of one file is not offered to leave the question out for later files.
    ui.ExpectBox(entireWell, IDYES);
    ui.ExpectBox("Import failed due to imcompatible database units.");
    EXPECT_EQ(Import(stream, FALSE, FALSE), -3);
    EXPECT_TRUE(engine.m_bAskEntireWell);
    engine.m_bSeveralFiles = TRUE;
    ui.ExpectBox(entireWell, IDYES);
    ui.ExpectBox("Do you wish to ignore 'IMPORT ENTIRE WELL...' message for subsequent wells if two or more export "
                 "files are selected?",
                 IDNO);
    ui.ExpectBox("Import failed due to imcompatible database units.");
    EXPECT_EQ(Import(stream, FALSE, FALSE), -3);
    // Asked again; this time the user silences the first question.
    ui.AnswerBox(IDYES);
    ui.AnswerBox(IDYES);
    ui.AnswerBox(IDOK);
    EXPECT_EQ(Import(stream, FALSE, FALSE), -3);
    ui.AnswerBox(IDOK);   // only the units message
    EXPECT_EQ(Import(stream, FALSE, FALSE), -3);
    EXPECT_EQ(ui.Boxes().size(), 2u + 7u);
    // No to the first question refuses the file.
    engine.m_bAskEntireWell = TRUE;
    ui.AnswerBox(IDNO);
    EXPECT_EQ(Import(stream, FALSE, FALSE), -4);
    // Quiet and header-only reads never ask.
    EXPECT_EQ(Import(stream, FALSE, TRUE), -3);
    EXPECT_EQ(Import(stream, TRUE, FALSE), 1);
}

TEST_F(ImportHeaderTest, UnitsAreComparedWithoutCaseAndLibrariesSuitEveryDatabase) {
    struct Case {
        const char* fileUnits;
        const char* databaseUnits;
        int result;
    };
    const Case cases[] = {
        {"Metric", "M", 1}, {"Metric", "m", 1}, {"Imperial", "i", 1}, {"Imperial", "M", -3},
        {"Metric", "I", -3}, {"GEO_DIC", "I", 1}, {"SYS_SYM", "M", 1},  {"GEN_CAT", "m", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fileUnits) + " into " + c.databaseUnits);
        Header h;
        h.unitsValue = c.fileUnits;
        engine.m_strDatabaseUnits = c.databaseUnits;
        EXPECT_EQ(Import(h.Write().Text("[END]").str(), FALSE), c.result);
    }
}

TEST_F(ImportHeaderTest, FilesThatAreNotOursGiveTheirCodes) {
    CString error;
    // Not a container, and a name that is no regular file: refused at once (a pipe would block).
    WriteFile(m_exp, "plain text");
    EXPECT_EQ(engine.Import(FALSE, TRUE, &error), 0);
    EXPECT_EQ(error, "Invalid export file.");
    const std::string pipe = m_dir + "/pipe.exp";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {pipe, m_dir}) {
        engine.m_strExportFile = path.c_str();
        error.Empty();
        EXPECT_EQ(engine.Import(FALSE, TRUE, &error), 0) << path;
        EXPECT_EQ(error, "Invalid export file.");
    }
    engine.m_strExportFile = m_exp.c_str();

    // A wrong password leaves no stream: -1, with its text and no message (the caller asks for
    // the password).
    Pack(Header().Write().Text("[END]").str(), m_exp, "right");
    EXPECT_EQ(engine.Import(FALSE, FALSE, &error), -1);
    EXPECT_EQ(error, "Wrong password. Password may be case sensitive.");
    EXPECT_TRUE(ui.Boxes().empty());

    // A stream of another program: no signature in its first bytes; not a damaged stream.
    ui.ExpectBox("File format not recognized.");
    EXPECT_EQ(Import(Bytes().Text("SOMEONE ELSE'S FORMAT, NOT OURS").str(), FALSE, FALSE, &error), -2);
    EXPECT_EQ(error, "File format not recognized.");
    EXPECT_FALSE(engine.m_bDamagedStream);

    // Streams that end early or hold something else after the header.
    const std::string header = Header().Write().str();
    struct Case {
        const char* what;
        std::string stream;
    };
    const Case damaged[] = {
        {"header cut short", header.substr(0, header.size() - 3)},
        {"no end marker", header},
        {"another tag", Bytes().Raw(header).Text("[JUNK]").str()},
        {"view cut short", Bytes().Raw(header).Text("[VIEWS]").Text("a.bmp").Word(10).Raw("abc").str()},
        {"table name cut short", Bytes().Raw(header).Text("[TABLE]").Byte(40).Raw("ZQ_").str()},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.what);
        error.Empty();
        EXPECT_EQ(Import(c.stream, FALSE, TRUE, &error), -2);
        EXPECT_EQ(error, "Export file is damaged or incomplete.");
        EXPECT_TRUE(engine.m_bDamagedStream);
    }
}

class SurveyViewImportTest : public ImportHeaderTest {
protected:
    void SetUp() override
    {
        ImportHeaderTest::SetUp();
        m_home = m_dir + "/home";
        ASSERT_EQ(mkdir(m_home.c_str(), 0700), 0);
        engine.m_strHomeDirectory = m_home.c_str();
    }
    std::string Views(const std::string& uwi, const std::vector<std::pair<std::string, std::string>>& views)
    {
        Header h;
        h.uwi = uwi;
        Bytes b = h.Write();
        for (const auto& [name, content] : views)
            View(b, name, content);
        return b.Text("[END]").str();
    }
    std::string m_home;
};

TEST_F(SurveyViewImportTest, ViewsAreWrittenWholeIntoTheWellsFolder) {
    const std::string folder = m_home + "/SurveyViews/W1";
    ASSERT_EQ(mkdir((m_home + "/SurveyViews").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    WriteFile(folder + "/plan.bmp", "an older and much longer drawing");
    EXPECT_EQ(Import(Views("W1", {{"plan.bmp", "BM new"}, {"side.bmp", std::string("BM\0\xFF", 4)}}), FALSE), 1);
    EXPECT_EQ(ReadFile(folder + "/plan.bmp"), "BM new");
    EXPECT_EQ(ReadFile(folder + "/side.bmp"), std::string("BM\0\xFF", 4));
    // A UWI with separators names nested folders inside the survey-views folder.
    EXPECT_EQ(Import(Views("100/01-02\\W5", {{"a.bmp", "x"}}), FALSE), 1);
    EXPECT_EQ(ReadFile(m_home + "/SurveyViews/100/01-02/W5/a.bmp"), "x");
}

TEST_F(SurveyViewImportTest, NamesThatLeaveTheFolderAreSkippedAndTheRestIsRead) {
    CString error;
    struct Case {
        const char* uwi;
        const char* name;
    };
    for (const Case& c : {Case{"W1", "../x.bmp"}, Case{"W1", ".."}, Case{"..", "x.bmp"}, Case{"../..", "x.bmp"},
                          Case{"W1/../..", "x.bmp"}, Case{"", "x.bmp"}, Case{"W1", "a\\..\\..\\x.bmp"}}) {
        SCOPED_TRACE(std::string(c.uwi) + " " + c.name);
        error.Empty();
        // The next block is still read; the file is imported in part, and its text names the
        // views not written: the second as well where the UWI leaves the folder.
        EXPECT_EQ(Import(Views(c.uwi, {{c.name, "evil"}, {"ok.bmp", "fine"}}), FALSE, TRUE, &error), -4);
        EXPECT_EQ(error.Find("The survey view "), 0) << error.GetString();
        EXPECT_NE(error.Find("was not written"), -1) << error.GetString();
        EXPECT_EQ(error.Find("ok.bmp") >= 0, std::string(c.uwi) != "W1") << error.GetString();
    }
    EXPECT_FALSE(Exists(m_home + "/x.bmp"));
    EXPECT_FALSE(Exists(m_dir + "/x.bmp"));
    EXPECT_FALSE(Exists(m_home + "/SurveyViews/x.bmp"));
    EXPECT_EQ(ReadFile(m_home + "/SurveyViews/W1/ok.bmp"), "fine");
    // A link planted in the well's folder is not followed.
    ASSERT_EQ(symlink((m_dir + "/target.bmp").c_str(), (m_home + "/SurveyViews/W1/link.bmp").c_str()), 0);
    ui.AnswerBox(IDOK);
    EXPECT_EQ(Import(Views("W1", {{"link.bmp", "evil"}}), FALSE, FALSE), -4);
    EXPECT_FALSE(Exists(m_dir + "/target.bmp"));
    // Without a home directory nothing is written, and the import says so, once for each view,
    // in a box of its own unless quiet.
    engine.m_strHomeDirectory.Empty();
    error.Empty();
    ui.AnswerBox(IDOK);
    ui.AnswerBox(IDOK);
    EXPECT_EQ(Import(Views("W1", {{"b.bmp", "x"}, {"c.bmp", "y"}}), FALSE, FALSE, &error), -4);
    const std::string home = "\\SurveyViews\\W1\\";
    EXPECT_EQ(error, ("Failed to open " + home + "b.bmp: no home directory is set. Failed to open " + home +
                      "c.bmp: no home directory is set.").c_str());
    EXPECT_EQ(ui.Boxes().back().text, ("Failed to open " + home + "c.bmp: no home directory is set.").c_str());
}

// Every table compares UWIs exactly: a view goes only into the folder that names the file's well
// so. Wells whose UWI differs from W2 in letter case or by a separator at an end are wells of
// their own; their views are told and skipped, and W2's view stays as it was.
TEST_F(SurveyViewImportTest, ViewsOfAnotherWellNeverReplaceAWellsViews) {
    ASSERT_EQ(Import(Views("W2", {{"v.bmp", "W2's own"}}), FALSE), 1);
    EXPECT_EQ(engine.m_arrViewsWritten.GetSize(), 1);
    for (const char* uwi : {"w2", "W2/", "W2\\", "/W2", "W2//x", "w2/x"}) {
        SCOPED_TRACE(uwi);
        CString error;
        EXPECT_EQ(Import(Views(uwi, {{"v.bmp", "another well's"}, {"V.BMP", "and again"}}), FALSE, TRUE, &error), -4);
        EXPECT_NE(error.Find("v.bmp was not written"), -1) << error.GetString();
        EXPECT_NE(error.Find("V.BMP was not written"), -1) << error.GetString();
        EXPECT_EQ(engine.m_arrViewsWritten.GetSize(), 0);
    }
    EXPECT_EQ(ReadFile(m_home + "/SurveyViews/W2/v.bmp"), "W2's own");
    EXPECT_FALSE(Exists(m_home + "/SurveyViews/W2/x"));
    // The well's own views are still written, in any letter case of their names.
    ASSERT_EQ(Import(Views("W2", {{"V.bmp", "replaced"}, {"w.bmp", "new"}}), FALSE), 1);
    ASSERT_EQ(engine.m_arrViewsWritten.GetSize(), 2);
    EXPECT_EQ(engine.m_arrViewsWritten[1], "w.bmp");
    EXPECT_EQ(ReadFile(m_home + "/SurveyViews/W2/v.bmp"), "replaced");
}

TEST_F(SurveyViewImportTest, LargeViewsAreCopiedWholeAndOnesLongerThanTheStreamAreRefused) {
    // A view of several pieces arrives byte for byte.
    std::string large(300000, '\0');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7 + i / 1000);
    EXPECT_EQ(Import(Views("W1", {{"large.bmp", large}}), FALSE), 1);
    EXPECT_EQ(ReadFile(m_home + "/SurveyViews/W1/large.bmp"), large);

    // A view that declares 2 GiB but is followed by a few bytes: the file is damaged, and nothing
    // of that view is written (the views before it are); an existing file of its name is kept.
    WriteFile(m_home + "/SurveyViews/W1/kept.bmp", "older");
    for (const char* name : {"huge.bmp", "kept.bmp"}) {
        SCOPED_TRACE(name);
        Header h;
        h.uwi = "W1";
        Bytes b = h.Write();
        View(b, "before.bmp", "first");
        b.Text("[VIEWS]").Text(name).Word(0xFFFF).Dword(0x7FFFFFFF).Raw(std::string(4096, 'x'));
        CString error;
        EXPECT_EQ(Import(b.Text("[END]").str(), FALSE, TRUE, &error), -2);
        EXPECT_EQ(error, "Export file is damaged or incomplete.");
        EXPECT_EQ(ReadFile(m_home + "/SurveyViews/W1/before.bmp"), "first");
        EXPECT_FALSE(Exists(m_home + "/SurveyViews/W1/huge.bmp"));
        EXPECT_EQ(ReadFile(m_home + "/SurveyViews/W1/kept.bmp"), "older");
    }
}

TEST_F(SurveyViewImportTest, CancelEndsTheFileAndRemovesTheStream) {
    engine.m_pCancelState = &m_cancel;
    ui.AtPump(1, [this] { m_cancel = EXP_CANCEL_REQUESTED; });
    Pack(Views("W1", {{"a.bmp", "x"}}), m_exp);
    EXPECT_THROW(engine.Import(FALSE, TRUE, nullptr), CUserException);
    EXPECT_FALSE(StreamLeft(engine));
    EXPECT_FALSE(Exists(m_home + "/SurveyViews/W1/a.bmp"));
}

} // namespace
