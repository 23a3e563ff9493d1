// End to end under Xvfb: a well of every table exported by the real engine from one database, the
// file listed by the Import dialog, its password entered in the prompt, and the import run
// through the real engine into a second database, which then holds every row the file carries,
// as a direct import of the same file into a third database does.
#include "tests/app/AppTestKit.h"
#include "tests/platform/ui/wx/WxTestEnvironment.h"

#include "tests/app/WellRoundTripKit.h"

#include "app/ImportDlg.h"
#include "app/TransferSettings.h"
#include "app/resources/resource.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/wx/WxTesting.h"

#include <map>
#include <vector>

namespace {

const int kLostEventTimeout = 3 * wx_test::kPatienceMs;

TEST(ImportDialogEndToEndTest, AnExportedWellImportsThroughTheDialogIntoASecondDatabase) {
    XFER_REQUIRE_DISPLAY();
    app_test::CScratch scratch;
    app_test::CTestApp app(scratch, "[General]\r\nExport Directory=" + scratch.Path() + "/\r\n");

    xfer_test::CTestDatabase source(xfer_test::DatabaseKind::SQLite);
    CDatabase sourceDb;
    source.Open(sourceDb);
    app_test::CreateWholeSchema(sourceDb);
    app_test::FillWell(sourceDb);
    const CString file = scratch.File("W1.exp");
    ASSERT_TRUE(app_test::ExportWell(sourceDb, SERVER_JET, file));

    const xfer_test::DatabaseKind targetKind = xfer_test::IsAvailable(xfer_test::DatabaseKind::PostgreSQL)
                                                   ? xfer_test::DatabaseKind::PostgreSQL
                                                   : xfer_test::DatabaseKind::SQLite;
    const char* serverKind = targetKind == xfer_test::DatabaseKind::PostgreSQL ? SERVER_SYBASE : SERVER_JET;
    xfer_test::CTestDatabase target(targetKind), direct(targetKind);
    CDatabase targetDb, directDb;
    target.Open(targetDb);
    app_test::CreateWholeSchema(targetDb);
    direct.Open(directDb);
    app_test::CreateWholeSchema(directDb);
    ASSERT_EQ(1, app_test::ImportDirectly(directDb, serverKind, file, AfxGetHomeDirectory()));

    CImportDlg dlg;
    dlg.m_pDatabase = &targetDb;
    dlg.m_strServerKind = serverKind;
    dlg.m_strDatabaseUnits = "M";
    std::vector<CString> told;
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        ASSERT_EQ(1, dlg.m_lbFiles.GetCount());
        // The header needs the password: the prompt asks for it at once, with no message before
        // it (entered once it is open).
        std::function<void()> enterPassword = [&] {
            CDialog* prompt = CDialog::FindOpen(IDD_EXPORT_PASSWORD);
            if (!prompt) {
                AfxWxCallAfter(enterPassword);
                return;
            }
            prompt->UserType(IDC_PASSWORD_TEXT, app_test::kRoundTripPassword);
            prompt->UserClick(IDOK);
        };
        AfxWxWhenBoxShows([&] {
            ADD_FAILURE() << "a message box came before the password prompt";
            AfxWxWhenBoxShows(nullptr);
            AfxWxAnswerShownBox(IDOK);
        });
        AfxWxCallAfter(enterPassword);
        dlg.UserSelect(IDC_IMPORT_FILES, 0);
        // Yes to each box: the question, the engine's question before an entire well (of one
        // file, it does not offer to leave the question out for later files), then the final
        // message. A box more would be a failure the engine reported.
        std::function<void()> answerYes = [&] {
            told.push_back(AfxWxGetShownBoxText());
            if (told.back().Find("ENTIRE WELL") >= 0) {
                EXPECT_TRUE(AfxWxSaveShownBox(wx_test::ScreenshotPath("import-entire-well-one-file.png")));
            }
            AfxWxWhenBoxShows(answerYes);
            AfxWxAnswerShownBox(IDYES);
        };
        AfxWxWhenBoxShows(answerYes);
        dlg.UserClick(IDC_IMPORT_START);
        AfxWxWhenBoxShows(nullptr);
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(timeout.Fired());
    ASSERT_EQ(3u, told.size());
    EXPECT_EQ("Do you really want to IMPORT the highlighted files?", told[0]);
    EXPECT_EQ(0, told[1].Find("About to IMPORT ENTIRE WELL data."));
    EXPECT_EQ("Data has been imported successfully.", told[2]);
    const std::map<std::string, long> imported = app_test::Counts(targetDb);
    EXPECT_EQ(app_test::Counts(directDb), imported);
    const std::map<std::string, long> expected = app_test::ExpectedAfterImport(app_test::Counts(sourceDb), serverKind);
    for (const auto& [table, rows] : expected)
        EXPECT_EQ(rows, imported.at(table)) << table;
}

}  // namespace
