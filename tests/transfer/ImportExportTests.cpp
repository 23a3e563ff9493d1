// The engine object and the export driver: the container's start and stop per object, an export
// of an empty body end to end, Cancel from the progress dialog, the failure paths of the driver,
// and the engine's small services (echo line, survey-view test, one-statement transaction).
#include "transfer/ImportExport.h"

#include "tests/transfer/ExportFileTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "db/SharedHelpers.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/crush/Crush.h"
#include "platform/odbc/Database.h"
#include "platform/os/Path.h"
#include "platform/os/TempFolder.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "platform/ui/WinApp.h"
#include "transfer/ProgressDlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace export_test;

namespace {

TEST(ImportExportLifeTest, EachObjectStartsAndStopsTheContainerOnce) {
    const int before = CrushStartCount();
    {
        CImportExport first;
        EXPECT_EQ(CrushStartCount(), before + 1);
        {
            CImportExport second;
            EXPECT_EQ(CrushStartCount(), before + 2);
        }
        EXPECT_EQ(CrushStartCount(), before + 1);
    }
    EXPECT_EQ(CrushStartCount(), before);
    {
        CImportExport third;
        EXPECT_EQ(CrushStartCount(), before + 1);
    }
    EXPECT_EQ(CrushStartCount(), before);
    EXPECT_STREQ(CImportExport::classCImportExport.m_lpszClassName, "CImportExport");
}

class ExportDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Create("drv-test."));
        m_dir = m_folder.GetPath().str();
        m_exp = m_dir + "/W-1.exp";
    }
    void TearDown() override { EXPECT_EQ(ui.Unused(), ""); }

    // A run's engine with the settings the export dialog would give it.
    // Exports the survey views of `engine`'s well into a stream of their own and reads back its
    // [VIEWS] blocks into `blocks`, each "tag name bytes;" (without the tag unless `tags`); what
    // ExportSurveyViews answered.
    BOOL ExportedViews(CImportExport& engine, std::string& blocks, BOOL tags)
    {
        const std::string stream = m_dir + "/views.stream";
        BOOL written = FALSE;
        {
            CFile file(stream.c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            written = engine.ExportSurveyViews(ar);
            ar.Close();
        }
        CFile file(stream.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        blocks.clear();
        for (ar.Flush(); file.GetPosition() < file.GetLength(); ar.Flush()) {
            CString tag, name;
            CByteArray bytes;
            ar >> tag >> name;
            bytes.Serialize(ar);
            blocks += (tags ? tag.str() + " " : std::string()) + name.str() + " " +
                      std::string(reinterpret_cast<const char*>(bytes.GetData()), static_cast<size_t>(bytes.GetSize())) + ";";
        }
        return written;
    }
    std::unique_ptr<CImportExport> NewEngine(const char* description)
    {
        auto e = std::make_unique<CImportExport>();
        e->m_strExportFile = m_exp.c_str();
        e->m_strPassword = "Pa55word";
        e->m_strDescription = description;
        e->m_strStorageUnits = "M";
        return e;
    }

    // The progress dialog as a handler opens it for a run.
    CProgressDlg* OpenProgress(int* cancelState)
    {
        CProgressDlg* dlg = new CProgressDlg(nullptr);
        dlg->m_bModeless = TRUE;
        dlg->m_strCaption = "Exporting...";
        dlg->m_pCancelState = cancelState;
        EXPECT_TRUE(dlg->Create(nullptr));
        return dlg;
    }

    // The stream inside the export file, unpacked by another engine object.
    std::string Unpacked(const char* password)
    {
        CImportExport reader;
        CString stream;
        if (!reader.ExpandExportFile(m_exp.c_str(), stream, password, TRUE, nullptr))
            return "<invalid>";
        std::string path = AfxMapPath(stream).str();
        return Exists(path) ? ReadFile(path) : "<none>";
    }

    HeaderValues Header(const char* description)
    {
        HeaderValues v;
        v.description = description;
        v.appVersion = GetModuleFileVersion().str();
        return v;
    }

    FixedClock clock{kExportTime};
    CScriptedUiDriver ui;
    CTempFolder m_folder;
    std::string m_dir;
    std::string m_exp;
};

TEST_F(ExportDriverTest, EmptyBodyGivesSignatureHeaderAndEnd) {
    auto engine = NewEngine("first run");
    std::string streamFolder = engine->GetTempDirectory().str();
    EXPECT_TRUE(engine->Export());
    EXPECT_EQ(Unpacked("Pa55word"), ExpectedHeader(Header("first run")).Text("[END]").str());
    // The stream is gone; only the export file is in its folder.
    EXPECT_EQ(Entries(streamFolder), std::vector<std::string>{});
    EXPECT_EQ(Entries(m_dir), std::vector<std::string>{"W-1.exp"});
    // The password stays inside the container: it is nowhere in the file.
    EXPECT_EQ(ReadFile(m_exp).find("Pa55word"), std::string::npos);
    EXPECT_EQ(Unpacked("pa55word"), "<none>");
}

TEST_F(ExportDriverTest, CancelLeavesTheExistingExportFileAndNoStream) {
    int cancelState = 0;
    CProgressDlg* dlg = OpenProgress(&cancelState);

    auto first = NewEngine("kept");
    first->m_pProgressDlg = dlg;
    first->m_pCancelState = &cancelState;
    ASSERT_TRUE(first->Export());
    const std::string kept = ReadFile(m_exp);
    // The first export passed all its cancel tests; Cancel is pressed at the first pump of the
    // second export, whose body then stops it.
    const int firstRunPumps = ui.GetPumpCount();
    ui.PressAtPump(firstRunPumps + 1, CProgressDlg::IDD, IDCANCEL);

    auto second = NewEngine("cancelled");
    second->m_pProgressDlg = dlg;
    second->m_pCancelState = &cancelState;
    std::string streamFolder = second->GetTempDirectory().str();
    EXPECT_THROW(second->Export(), CUserException);
    EXPECT_EQ(cancelState, 2);
    EXPECT_EQ(ui.GetPumpCount(), firstRunPumps + 1);
    EXPECT_EQ(ReadFile(m_exp), kept);
    EXPECT_EQ(Entries(m_dir), std::vector<std::string>{"W-1.exp"});
    EXPECT_EQ(Entries(streamFolder), std::vector<std::string>{});
    EXPECT_EQ(Unpacked("Pa55word"), ExpectedHeader(Header("kept")).Text("[END]").str());
    dlg->OnOK();
}

TEST_F(ExportDriverTest, FailedPackingGivesFalseAndRemovesTheStream) {
    m_exp = m_dir + "/missing-folder/W-1.exp";
    auto engine = NewEngine("nowhere to go");
    std::string streamFolder = engine->GetTempDirectory().str();
    ui.ExpectBox(("Failed to generate compressed file.\n" + m_exp + ": No such file or directory").c_str());
    EXPECT_FALSE(engine->Export());
    EXPECT_EQ(Entries(streamFolder), std::vector<std::string>{});
    EXPECT_EQ(Entries(m_dir), std::vector<std::string>{});
}

TEST_F(ExportDriverTest, StreamThatCannotBeCreatedTouchesNothing) {
    WriteFile(m_exp, "an older export");
    auto engine = NewEngine("no stream");
    ASSERT_EQ(rmdir(engine->GetTempDirectory().GetString()), 0);
    ui.ExpectBox("Unable to open file");
    EXPECT_FALSE(engine->Export());
    EXPECT_EQ(ui.Boxes().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(ReadFile(m_exp), "an older export");
}

TEST_F(ExportDriverTest, StatusTextAndRecordLineGoToTheProgressDialog) {
    auto engine = NewEngine("status");
    EXPECT_EQ(engine->GetRecordLine(), nullptr);
    engine->SetStatusText("Well header");   // no dialog: nothing happens
    int cancelState = 0;
    CProgressDlg* dlg = OpenProgress(&cancelState);
    engine->m_pProgressDlg = dlg;
    engine->SetStatusText("Well header");
    EXPECT_EQ(dlg->m_wndStatus.GetText(), "Well header");
    EXPECT_EQ(engine->GetRecordLine(), &dlg->m_wndRecord);
    dlg->OnOK();
}

TEST_F(ExportDriverTest, CancelTestPumpsFirstAndNeverResetsTheState) {
    auto engine = NewEngine("cancel test");
    engine->TestCancel();   // no cancel state: only the pump
    int cancelState = 0;
    engine->m_pCancelState = &cancelState;
    ui.AtPump(3, [&] { cancelState = 2; });
    engine->TestCancel();
    EXPECT_THROW(engine->TestCancel(), CUserException);
    EXPECT_THROW(engine->TestCancel(), CUserException);
    EXPECT_EQ(cancelState, 2);
    EXPECT_EQ(ui.GetPumpCount(), 4);
}

TEST_F(ExportDriverTest, AppendLogEchoesIntoTheHeaderWindowOnly) {
    auto engine = NewEngine("echo");
    engine->AppendLog("Product: OMBRA*SUITE");   // no window: nothing happens
    int cancelState = 0;
    CProgressDlg* dlg = OpenProgress(&cancelState);
    CWnd echo;
    ASSERT_TRUE(echo.Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), dlg, 4000));
    engine->m_pHeaderEdit = &echo;
    engine->AppendLog("Time of Export: 2019/06/14 11:30");
    engine->AppendLog("Product: OMBRA*SUITE");
    CString text;
    echo.GetWindowText(text);
    EXPECT_EQ(text, "Time of Export: 2019/06/14 11:30\r\nProduct: OMBRA*SUITE\r\n");
    dlg->OnOK();
}

TEST_F(ExportDriverTest, SurveyViewsAreFoundUnderTheHomeDirectoryOfTheSettings) {
    std::string home = m_dir + "/home";
    std::string views = home + "/SurveyViews/W 1";
    ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((home + "/SurveyViews").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(views.c_str(), 0700), 0);
    WriteFile(m_dir + "/settings.ini", "[General]\r\nHome Directory=" + home + "\r\n");
    auto engine = NewEngine("views");
    engine->m_strUWI = "W 1";
    EXPECT_FALSE(engine->HasSurveyViews());   // no application object: no home directory

    CWinApp app("test");
    app.m_pszProfileName = (m_dir + "/settings.ini").c_str();
    EXPECT_FALSE(engine->HasSurveyViews());
    WriteFile(views + "/notes.txt", "x");
    EXPECT_FALSE(engine->HasSurveyViews());
    WriteFile(views + "/PLAN.BMP", "x");
    EXPECT_TRUE(engine->HasSurveyViews());
    engine->m_strUWI = "W 2";
    EXPECT_FALSE(engine->HasSurveyViews());
}

// A well's views are those of the folder that names it exactly, as the import writes them: wells
// whose UWI differs from W2 in letter case or by a separator at an end (wells of their own) have
// none, and W2's travel only with W2, byte for byte.
TEST_F(ExportDriverTest, SurveyViewsAreThoseOfTheFolderThatNamesTheWellExactly) {
    const std::string home = m_dir + "/home";
    for (const std::string& folder : {home, home + "/SurveyViews", home + "/SurveyViews/W2", home + "/SurveyViews/A",
                                      home + "/SurveyViews/A/B"})
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    WriteFile(home + "/SurveyViews/W2/v.bmp", std::string("BM\0\xFF W2", 6));
    WriteFile(home + "/SurveyViews/A/B/n.bmp", "nested");
    WriteFile(m_dir + "/settings.ini", "[General]\r\nHome Directory=" + home + "\r\n");
    CWinApp app("test");
    app.m_pszProfileName = (m_dir + "/settings.ini").c_str();
    auto engine = NewEngine("views");
    // The [VIEWS] blocks the export writes of the engine's well: its names and bytes.
    auto exported = [&](std::string& blocks) { return ExportedViews(*engine, blocks, TRUE); };
    std::string blocks;
    for (const char* uwi : {"w2", "W2/", "W2\\", "/W2", "W2//", "a/b", "A//B"}) {
        SCOPED_TRACE(uwi);
        engine->m_strUWI = uwi;
        EXPECT_FALSE(engine->HasSurveyViews());
        EXPECT_FALSE(exported(blocks));
        EXPECT_EQ(blocks, "");
    }
    engine->m_strUWI = "W2";
    EXPECT_TRUE(engine->HasSurveyViews());
    EXPECT_TRUE(exported(blocks));
    EXPECT_EQ(blocks, "[VIEWS] v.bmp " + std::string("BM\0\xFF W2", 6) + ";");
    engine->m_strUWI = "A\\B";
    EXPECT_TRUE(exported(blocks));
    EXPECT_EQ(blocks, "[VIEWS] n.bmp nested;");
}

// A well's views are read only from its own folder: where a link stands for its folder (to
// another well's, or to a folder outside the store) or for one of its bitmaps, or its UWI holds a
// NUL (which would name the folder before it), nothing of that is read, and the export says so
// naming the well. The well's other bitmaps still travel.
TEST_F(ExportDriverTest, SurveyViewsAreNeverReadThroughALinkOrForAUwiHoldingANul) {
    const std::string home = m_dir + "/home";
    const std::string views = home + "/SurveyViews";
    for (const std::string& folder : {home, views, views + "/W2", views + "/W5", m_dir + "/outside"})
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    WriteFile(views + "/W2/v.bmp", "W2's view");
    WriteFile(views + "/W5/own.bmp", "W5's own");
    WriteFile(m_dir + "/outside/o.bmp", "outside");
    ASSERT_EQ(symlink((views + "/W2").c_str(), (views + "/W3").c_str()), 0);
    ASSERT_EQ(symlink((m_dir + "/outside").c_str(), (views + "/W4").c_str()), 0);
    ASSERT_EQ(symlink((views + "/W2/v.bmp").c_str(), (views + "/W5/linked.bmp").c_str()), 0);
    WriteFile(m_dir + "/settings.ini", "[General]\r\nHome Directory=" + home + "\r\n");
    CWinApp app("test");
    app.m_pszProfileName = (m_dir + "/settings.ini").c_str();
    auto engine = NewEngine("views");
    // The [VIEWS] blocks' names and bytes the export writes of the engine's well.
    auto exported = [&](std::string& blocks) { return ExportedViews(*engine, blocks, FALSE); };
    struct Case {
        CString uwi;
        const char* told;
    };
    for (const Case& c : {Case{"W3", "'W3'"}, Case{"W4", "'W4'"}, Case{CString("W2\0x", 4), "'W2\\x00x'"}}) {
        SCOPED_TRACE(c.told);
        engine->m_strUWI = c.uwi;
        EXPECT_TRUE(engine->HasSurveyViews());   // so that the export runs and tells
        ui.AnswerBox(IDOK);
        const size_t boxes = ui.Boxes().size();
        std::string blocks;
        EXPECT_FALSE(exported(blocks));
        EXPECT_EQ(blocks, "");
        ASSERT_EQ(ui.Boxes().size(), boxes + 1);
        EXPECT_EQ(ui.Boxes().back().text, "The survey views of the well " + std::string(c.told) +
                                          " were not exported: its UWI holds a NUL, or a link stands for its folder "
                                          "below " + home + "\\SurveyViews.");
        EXPECT_EQ(ui.Boxes().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    }
    engine->m_strUWI = "W5";
    ui.AnswerBox(IDOK);
    const size_t boxes = ui.Boxes().size();
    std::string blocks;
    EXPECT_FALSE(exported(blocks));
    EXPECT_EQ(blocks, "own.bmp W5's own;");
    ASSERT_EQ(ui.Boxes().size(), boxes + 1);
    EXPECT_EQ(ui.Boxes().back().text, "The survey view " + views + "/W5\\linked.bmp of the well 'W5' was not exported: "
                                  "it is a link or not a file.");
}

class ExecuteInTransactionTest : public xfer_test::DatabaseTest {};

TEST_P(ExecuteInTransactionTest, CommitsOrRollsBackAndShowsTheError) {
    Execute({"CREATE TABLE ZQ_T (ID VARCHAR(10))"});
    CScriptedUiDriver ui;
    CImportExport engine;
    engine.m_pDatabase = &Db();
    EXPECT_TRUE(engine.ExecuteInTransaction("INSERT INTO ZQ_T (ID) VALUES ('a')"));
    EXPECT_EQ(CountRows("ZQ_T"), 1);

    ui.AnswerBox(IDOK);
    EXPECT_FALSE(engine.ExecuteInTransaction("INSERT INTO ZQ_NO_SUCH_TABLE (ID) VALUES ('b')"));
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].owner, nullptr);
    EXPECT_EQ(ui.Boxes()[0].type & MB_ICONMASK, 0u);
    CString text = ui.Boxes()[0].text;
    text.MakeUpper();
    EXPECT_NE(text.Find("ZQ_NO_SUCH_TABLE"), -1) << text.GetString();
    // The connection is usable and out of the transaction afterwards.
    EXPECT_TRUE(engine.ExecuteInTransaction("INSERT INTO ZQ_T (ID) VALUES ('c')"));
    EXPECT_EQ(CountRows("ZQ_T"), 2);

    // Inside another transaction it runs nothing, and that transaction stays the caller's.
    ASSERT_TRUE(Db().BeginTrans());
    Db().ExecuteSQL("INSERT INTO ZQ_T (ID) VALUES ('d')");
    ui.AnswerBox(IDOK);
    EXPECT_FALSE(engine.ExecuteInTransaction("INSERT INTO ZQ_T (ID) VALUES ('e')"));
    EXPECT_TRUE(Db().IsInTransaction());
    Db().Rollback();
    EXPECT_EQ(CountRows("ZQ_T"), 2);
    EXPECT_EQ(ui.Unused(), "");
}

INSTANTIATE_TEST_SUITE_P(Databases, ExecuteInTransactionTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
