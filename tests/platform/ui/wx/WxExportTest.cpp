// A real export of a small fixture well with the progress dialog shown as a native window:
// screenshots of the bar at 0 %, mid-run and 100 %, then Cancel pressed by a click the display
// server delivers to the real button. The run must end as the headless test of the same case:
// the user abort, the earlier export file intact, no stream left behind.
#include "tests/platform/ui/wx/WxTestEnvironment.h"

#include "tests/support/TestDatabase.h"
#include "tests/transfer/ExportFileTestSupport.h"
#include "db/SharedHelpers.h"
#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "platform/os/Path.h"
#include "platform/os/TempFolder.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/wx/WxTesting.h"
#include "recordsets/Catalog.h"
#include "recordsets/WellSets.h"
#include "tools/SchemaSql.h"
#include "transfer/ImportExport.h"
#include "transfer/ProgressDlg.h"

#include <memory>

using namespace export_test;

namespace {

class WxExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        XFER_REQUIRE_DISPLAY();
        ASSERT_TRUE(m_folder.Create("wx-export."));
        m_exp = m_folder.GetPath().str() + "/W-1.exp";
    }

    std::unique_ptr<CImportExport> NewEngine(const char* description, CProgressDlg* dlg, int* cancelState) {
        auto e = std::make_unique<CImportExport>();
        e->m_strExportFile = m_exp.c_str();
        e->m_strPassword = "Pa55word";
        e->m_strDescription = description;
        e->m_strStorageUnits = "M";
        e->m_strUWI = m_uwi;
        e->m_strWellName = m_wellName;
        e->m_pDatabase = m_db;
        e->m_pProgressDlg = dlg;
        e->m_pCancelState = cancelState;
        return e;
    }

    std::string Unpacked() {
        CImportExport reader;
        CString stream;
        if (!reader.ExpandExportFile(m_exp.c_str(), stream, "Pa55word", TRUE, nullptr))
            return "<invalid>";
        std::string path = AfxMapPath(stream).str();
        return Exists(path) ? ReadFile(path) : "<none>";
    }

    // Saves the dialog and checks the picture: the dialog's client size, and drawn.
    void Shoot(CProgressDlg* dlg, const char* name) {
        SCOPED_TRACE(name);
        const CString path = wx_test::ScreenshotPath(name);
        ASSERT_TRUE(AfxWxSaveScreenshot(dlg->m_hWnd, path));
        wx_test::PngInfo png;
        ASSERT_TRUE(wx_test::ReadPng(path, png));
        const CRect client = AfxWxGetNativeRect(dlg->m_hWnd);
        EXPECT_EQ(png.width, client.Width());
        EXPECT_EQ(png.height, client.Height());
        EXPECT_GE(png.colours, 3) << "a blank picture";
    }

    FixedClock clock{kExportTime};
    CTempFolder m_folder;
    std::string m_exp;
    CString m_uwi;
    CString m_wellName;
    CDatabase* m_db = nullptr;
};

TEST_F(WxExportTest, ProgressShowsTheRunAndARealClickOnCancelStopsIt) {
    // The fixture well, read back through the well family.
    xfer_test::CTestDatabase database(xfer_test::DatabaseKind::SQLite);
    CDatabase db;
    database.Open(db);
    m_db = &db;
    CWellSet well(&db);
    CreateTable(db, well);
    CWellSectionSet sections(&db);
    CreateTable(db, sections);
    // The rest of the schema, as a real database has it: the export's well-symbols step reads
    // the symbol and lithology tables.
    for (const CRecordsetClass* entry : CRecordsetCatalog::GetClasses()) {
        std::unique_ptr<CExtRecordset> set(entry->Create(&db));
        if (entry->m_bDefinesTable && set->GetDefaultSQL() != well.GetDefaultSQL() &&
            set->GetDefaultSQL() != sections.GetDefaultSQL())
            CreateTable(db, *set);
    }
    database.Execute({"INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('100/07-12-045-21W4', 'Velmorant 7-12')"});
    well.m_strFilter = "UWI = '100/07-12-045-21W4'";
    ASSERT_TRUE(well.Open(CRecordset::dynaset));
    ASSERT_FALSE(well.IsEOF());
    m_uwi = well.m_UWI;
    m_wellName = well.m_WELL_NAME;

    int cancelState = 0;
    auto* dlg = new CProgressDlg(nullptr);
    dlg->m_bModeless = TRUE;
    dlg->m_strCaption = "Exporting...";
    dlg->m_strSubject = m_wellName;
    dlg->m_pCancelState = &cancelState;
    ASSERT_TRUE(dlg->Create(nullptr));
    AfxPumpMessages();
    EXPECT_TRUE(AfxWxWaitUntilActive(dlg->m_hWnd, wx_test::kPatienceMs));
    dlg->SetStatusText("Well header");
    dlg->SetPercent(0);
    Shoot(dlg, "progress-000.png");

    // The first run goes through: its well section is written with the dialog's record line as
    // the status window, then the export file is packed.
    auto first = NewEngine("kept", dlg, &cancelState);
    {
        CTempFolder streamFolder;
        ASSERT_TRUE(streamFolder.Create("wx-section."));
        CFile file((streamFolder.GetPath().str() + "/section").c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        EXPECT_TRUE(well.ExportTable(&ar, FALSE, first->GetRecordLine()));
        ar.Close();
        file.Close();
    }
    dlg->SetStatusText("Exporting well Velmorant 7-12");
    dlg->SetPercent(50);
    Shoot(dlg, "progress-050.png");
    ASSERT_TRUE(first->Export());
    dlg->SetPercent(100);
    Shoot(dlg, "progress-100.png");
    const std::string kept = ReadFile(m_exp);

    // Cancel, clicked on the real button; the click reaches the model at the run's next pump.
    CWnd* cancel = dlg->GetDlgItem(IDCANCEL);
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(AfxWxClickControl(cancel->m_hWnd));
    auto second = NewEngine("cancelled", dlg, &cancelState);
    const std::string streamFolder = second->GetTempDirectory().str();
    // The click's events are on their way back from the display server; the run's cancel test
    // dispatches them and stops the run.
    ASSERT_TRUE(AfxWxWaitForInput(2000));
    EXPECT_THROW(second->Export(), CUserException);
    EXPECT_EQ(cancelState, EXP_CANCEL_REQUESTED);
    EXPECT_EQ(CDialog::FindOpen(CProgressDlg::IDD), dlg);   // Cancel leaves the window open
    EXPECT_EQ(Entries(streamFolder), std::vector<std::string>{});
    dlg->OnOK();
    EXPECT_EQ(CDialog::FindOpen(CProgressDlg::IDD), nullptr);
    well.Close();
    db.Close();

    // The export file is the one the first run wrote; the cancelled run left nothing.
    EXPECT_EQ(Entries(m_folder.GetPath().str()), std::vector<std::string>{"W-1.exp"});
    EXPECT_EQ(ReadFile(m_exp), kept);
    HeaderValues v;
    v.description = "kept";
    v.uwi = m_uwi.GetString();
    v.wellName = m_wellName.GetString();
    v.appVersion = GetModuleFileVersion().GetString();
    // The header, the well's two sections, the end marker.
    const std::string stream = Unpacked();
    const std::string header = ExpectedHeader(v).str();
    EXPECT_EQ(stream.substr(0, header.size()), header);
    EXPECT_NE(stream.find("ZQ_WELL_SECTION"), std::string::npos);
    const std::string end = ExpectedHeader(HeaderValues{}).Text("[END]").str();
    EXPECT_EQ(stream.substr(stream.size() - 6), end.substr(end.size() - 6));
}

}  // namespace
