// The Import dialog with the real engine, through the scripted driver: a well of every table,
// exported by the engine, imported by Start Import into the test's database. The run must leave
// what a direct import of the file with the same settings leaves, and must not end with the
// success message when a table of the file could not be stored.
#include "tests/app/WellRoundTripKit.h"

#include "app/ImportDlg.h"
#include "app/TransferSettings.h"
#include "app/resources/resource.h"
#include "tests/app/AppTestKit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

const char kQuestion[] = "Do you really want to IMPORT the highlighted files?";
const char kEntireWell[] = "About to IMPORT ENTIRE WELL data. All information associated with this well in the "
                           "database will be OVERWRITTEN. Continue?";
const char kIgnoreLater[] = "Do you wish to ignore 'IMPORT ENTIRE WELL...' message for subsequent wells if two or "
                            "more export files are selected?";

class ImportDlgEngineTest : public xfer_test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        m_source = std::make_unique<xfer_test::CTestDatabase>(xfer_test::DatabaseKind::SQLite);
        m_source->Open(m_sourceDb);
        app_test::CreateWholeSchema(m_sourceDb);
        app_test::FillWell(m_sourceDb);
        ASSERT_TRUE(app_test::ExportWell(m_sourceDb, SERVER_JET, m_file));
        app_test::CreateWholeSchema(Db());
    }
    void TearDown() override {
        if (m_sourceDb.IsOpen())
            m_sourceDb.Close();
        m_source.reset();
        DatabaseTest::TearDown();
    }
    // Runs the dialog on the test's database with the file's password already entered; `script`
    // acts on it, then Exit ends it.
    void Run(const std::function<void(CImportDlg&)>& script) {
        CImportDlg dlg;
        dlg.m_pDatabase = &Db();
        dlg.m_strServerKind = ServerKind();
        dlg.m_strDatabaseUnits = "M";
        dlg.m_strCurrentPassword = app_test::kRoundTripPassword;
        m_ui.OnModal(IDD_IMPORT, [&](CDialog&) {
            ASSERT_EQ(1, dlg.m_lbFiles.GetCount());
            script(dlg);
            dlg.UserClick(IDCANCEL);
        });
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_EQ("", m_ui.Unused());
        EXPECT_TRUE(m_ui.TakeFailures().empty());
    }

    app_test::CScratch m_scratch;
    app_test::CTestApp m_app{m_scratch, "[General]\r\nExport Directory=" + m_scratch.Path() + "/\r\n"};
    CScriptedUiDriver m_ui;
    const CString m_file = m_scratch.File("W1.exp");
    std::unique_ptr<xfer_test::CTestDatabase> m_source;
    CDatabase m_sourceDb;
};

TEST_P(ImportDlgEngineTest, StartImportLeavesWhatADirectImportLeaves) {
    xfer_test::CTestDatabase direct(Kind());
    CDatabase directDb;
    direct.Open(directDb);
    app_test::CreateWholeSchema(directDb);
    ASSERT_EQ(1, app_test::ImportDirectly(directDb, ServerKind(), m_file, AfxGetHomeDirectory()));

    Run([&](CImportDlg& d) {
        d.UserClick(IDC_IMPORT_ALL);
        m_ui.ExpectBox(kQuestion, IDYES);
        m_ui.ExpectBox(kEntireWell, IDYES);
        m_ui.ExpectBox(kIgnoreLater, IDNO);
        m_ui.ExpectBox("Data has been imported successfully.", IDOK);
        d.UserClick(IDC_IMPORT_START);
    });
    const std::map<std::string, long> imported = app_test::Counts(Db());
    EXPECT_EQ(app_test::Counts(directDb), imported);
    const std::map<std::string, long> expected = app_test::ExpectedAfterImport(app_test::Counts(m_sourceDb), ServerKind());
    for (const auto& [table, rows] : expected)
        EXPECT_EQ(rows, imported.at(table)) << table;
    directDb.Close();
}

TEST_P(ImportDlgEngineTest, ATableThatCannotBeStoredIsNotReportedAsSuccess) {
    Execute({"DROP TABLE ZQ_FORMATION"});
    Run([&](CImportDlg& d) {
        d.UserClick(IDC_IMPORT_ALL);
        m_ui.ExpectBox(kQuestion, IDYES);
        m_ui.ExpectBox(kEntireWell, IDYES);
        m_ui.ExpectBox(kIgnoreLater, IDNO);
        m_ui.AnswerBox(IDOK);   // the database's own error text
        // The body failed: the file is offered again under another password, which is declined.
        m_ui.OnModal(IDD_EXPORT_PASSWORD, [](CDialog& prompt) { prompt.UserClick(IDCANCEL); });
        m_ui.ExpectBox("Import terminated by user. Data may be missing.", IDOK);
        d.UserClick(IDC_IMPORT_START);
    });
    // The sections before the failed one stay; none after it was read.
    EXPECT_EQ(1, CountRows("ZQ_WELL"));
    EXPECT_EQ(0, CountRows("ZQ_LOG_LAYER"));
}

INSTANTIATE_TEST_SUITE_P(Databases, ImportDlgEngineTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

}  // namespace
