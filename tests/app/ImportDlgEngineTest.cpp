// The Import dialog with the real engine, through the scripted driver: a well of every table,
// exported by the engine, imported by Start Import into the test's database. The run must leave
// what a direct import of the file with the same settings leaves, and must not end with the
// success message when a table of the file could not be stored.
#include "tests/app/WellRoundTripKit.h"

#include "app/ImportDlg.h"
#include "app/TransferSettings.h"
#include "app/resources/resource.h"
#include "tests/app/AppTestKit.h"
#include "transfer/ImportExport.h"
#include "transfer/ProgressDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
    void Run(const std::function<void(CImportDlg&)>& script, const CString& password = app_test::kRoundTripPassword) {
        CImportDlg dlg;
        dlg.m_pDatabase = &Db();
        dlg.m_strServerKind = ServerKind();
        dlg.m_strDatabaseUnits = "M";
        dlg.m_strCurrentPassword = password;
        m_ui.OnModal(IDD_IMPORT, [&](CDialog&) {
            ASSERT_GE(dlg.m_lbFiles.GetCount(), 1);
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
        // The body failed: no password is asked for; the final message is that error.
        m_ui.AnswerBox(IDOK);
        d.UserClick(IDC_IMPORT_START);
    });
    const std::vector<CScriptedUiDriver::Box>& boxes = m_ui.Boxes();
    ASSERT_GE(boxes.size(), 2u);
    const CScriptedUiDriver::Box& error = boxes[boxes.size() - 2];
    EXPECT_FALSE(error.text.IsEmpty());
    EXPECT_EQ(error.text, boxes.back().text);
    EXPECT_EQ("System Message", boxes.back().caption);
    // The sections before the failed one stay; none after it was read.
    EXPECT_EQ(1, CountRows("ZQ_WELL"));
    EXPECT_EQ(0, CountRows("ZQ_LOG_LAYER"));
}

// The export upper-cases every password: the one typed in lower case opens the file, and the
// dialog keeps the form that did. A password that opens it in neither form is told each time
// before the prompt comes back.
TEST_P(ImportDlgEngineTest, PasswordsTriedAsTypedAndInUpperCase) {
    CString kept;
    Run(
        [&](CImportDlg& d) {
            d.UserClick(IDC_IMPORT_ALL);
            m_ui.ExpectBox(kQuestion, IDYES);
            m_ui.ExpectBox(kEntireWell, IDYES);
            m_ui.ExpectBox(kIgnoreLater, IDNO);
            m_ui.ExpectBox("Data has been imported successfully.", IDOK);
            d.UserClick(IDC_IMPORT_START);
            kept = d.m_strCurrentPassword;
        },
        "pw");
    EXPECT_EQ("PW", kept);
    EXPECT_EQ(1, CountRows("ZQ_WELL"));

    int prompts = 0;
    Run(
        [&](CImportDlg& d) {
            m_ui.ExpectBox(EXP_WRONG_PASSWORD, IDOK);
            m_ui.OnModal(IDD_EXPORT_PASSWORD, [&](CDialog& prompt) {
                ++prompts;
                prompt.UserType(IDC_PASSWORD_TEXT, "wrong");
                prompt.UserClick(IDOK);
            });
            m_ui.ExpectBox(EXP_WRONG_PASSWORD, IDOK);
            m_ui.OnModal(IDD_EXPORT_PASSWORD, [&](CDialog& prompt) {
                ++prompts;
                prompt.UserType(IDC_PASSWORD_TEXT, "pw");
                prompt.UserClick(IDOK);
            });
            d.UserSelect(IDC_IMPORT_FILES, 0);
            kept = d.m_strCurrentPassword;
        },
        "bad");
    EXPECT_EQ(2, prompts);
    EXPECT_EQ("PW", kept);
}

// A file that is no export file, or a damaged one, is said to be so and ends the run as a
// failure with that text; no password is asked for.
TEST_P(ImportDlgEngineTest, AFileThatIsNoExportFileIsToldAndNotAskedForAPassword) {
    struct Case {
        const char* name;
        std::function<void(const CString&)> spoil;
        const char* text;
    } cases[] = {
        {"a text file", [](const CString& file) { std::ofstream(file.GetString(), std::ios::trunc) << "just some notes\n"; },
         "Invalid export file."},
        {"a cut file", [](const CString& file) { std::filesystem::resize_file(file.GetString(), std::filesystem::file_size(file.GetString()) / 2); },
         "Corrupted export file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(app_test::ExportWell(m_sourceDb, SERVER_JET, m_file));
        c.spoil(m_file);
        Run([&](CImportDlg& d) {
            d.UserClick(IDC_IMPORT_ALL);
            m_ui.ExpectBox(kQuestion, IDYES);
            m_ui.ExpectBox(c.text, IDOK);   // the engine's box
            m_ui.ExpectBox(c.text, IDOK);   // the final message
            d.UserClick(IDC_IMPORT_START);
        });
        EXPECT_EQ(0, CountRows("ZQ_WELL"));
    }
}

// Cancel inside a long table section: the run stops at the engine's next test in that section;
// that table is rolled back (it keeps the rows it had), the tables committed before stay as in
// the file, and the final message says so. Meanwhile the bar shows the share of the file read.
TEST_P(ImportDlgEngineTest, CancelInsideALongSectionLeavesEachTableAsBeforeOrAsInTheFile) {
    // Before: the well as the small file has it, one row in each table.
    ASSERT_EQ(1, app_test::ImportDirectly(Db(), ServerKind(), m_file, AfxGetHomeDirectory()));
    const std::map<std::string, long> before = app_test::Counts(Db());
    // The file: the same well with many survey points.
    const char* kLong = "ZQ_DIRECTIONAL_SURVEY_POINT";
    app_test::AddGeneratedRows(m_sourceDb, kLong, 30000);
    // "As in the file": what a whole import of the file leaves over the same rows.
    xfer_test::CTestDatabase reference(Kind());
    CDatabase referenceDb;
    reference.Open(referenceDb);
    app_test::CreateWholeSchema(referenceDb);
    ASSERT_EQ(1, app_test::ImportDirectly(referenceDb, ServerKind(), m_file, AfxGetHomeDirectory()));
    ASSERT_TRUE(app_test::ExportWell(m_sourceDb, SERVER_JET, m_file));
    ASSERT_EQ(1, app_test::ImportDirectly(referenceDb, ServerKind(), m_file, AfxGetHomeDirectory()));
    const std::map<std::string, long> inFile = app_test::Counts(referenceDb);
    referenceDb.Close();
    ASSERT_NE(before.at(kLong), inFile.at(kLong));

    std::vector<int> percents;
    BOOL cancelled = FALSE;
    CString recordAtCancel;
    m_ui.OnEachPump([&] {
        CProgressDlg* progress = CImportDlg::s_pImportProgress;
        if (!progress || cancelled)
            return;
        percents.push_back(progress->m_wndStatus.GetPercent());
        CString record;
        progress->m_wndRecord.GetWindowText(record);
        if (progress->m_wndStatus.GetText() == kLong && record.Find("Inserting Record [") == 0 &&
            record != "Inserting Record [1]...") {
            recordAtCancel = record;
            cancelled = TRUE;
            progress->UserClick(IDCANCEL);
        }
    });
    Run([&](CImportDlg& d) {
        d.UserClick(IDC_IMPORT_ALL);
        m_ui.ExpectBox(kQuestion, IDYES);
        m_ui.ExpectBox(kEntireWell, IDYES);
        m_ui.ExpectBox(kIgnoreLater, IDNO);
        m_ui.AnswerBox(IDOK);
        d.UserClick(IDC_IMPORT_START);
    });
    m_ui.OnEachPump(nullptr);
    ASSERT_TRUE(cancelled) << "the run never reached the long section between two records";
    const CString final = m_ui.Boxes().back().text;
    EXPECT_EQ(0, final.Find("Import terminated by user. Data may be missing.\n\nPartly imported: ")) << final;
    EXPECT_GE(final.Find(CString("; ") + kLong + ", being read, was left as it was."), 0) << final;

    const std::map<std::string, long> after = app_test::Counts(Db());
    EXPECT_EQ(before.at(kLong), after.at(kLong)) << "stopped at " << recordAtCancel;
    for (const auto& [table, rows] : after)
        EXPECT_TRUE(rows == before.at(table) || rows == inFile.at(table))
            << table << ": " << rows << " rows, before " << before.at(table) << ", in the file " << inFile.at(table);
    // The bar only moves forward and stood inside the run at the cancel.
    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_GT(percents.back(), 0);
    EXPECT_LT(percents.back(), 100);
}

INSTANTIATE_TEST_SUITE_P(Databases, ImportDlgEngineTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

}  // namespace
