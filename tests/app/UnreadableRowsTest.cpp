// One fixture through every list and every run over rows: healthy wells and logs around rows that
// another program wrote with a text the program cannot hold (a character beyond Windows-1252, a
// trailing byte that is not UTF-8, a NUL, on LATIN1 the byte a Windows-1252 program means as
// '€'). Every healthy row is shown and acted on; a bad one is shown with '?', told by its place
// when chosen and never acted on, never taken for another well.
#include "tests/app/ExportDlgTestKit.h"

#include "app/ExtOpenLog.h"
#include "app/FinderConnections.h"
#include "app/OpenLogListDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using app_test::CapturedExport;
using app_test::CTestExportDlg;
using xfer_test::DatabaseCase;
using xfer_test::DatabaseKind;

// The cases: a database, and a text the program cannot hold there as the SQL that appends it to
// a text, as another program would write it.
struct BadTextCase {
    DatabaseCase database;
    const char* sql;
};

const BadTextCase kCases[] = {
    {{DatabaseKind::SQLite, "MICROSOFT JET", "SQLite_Omega"}, "char(937)"},
    {{DatabaseKind::SQLite, "MICROSOFT JET", "SQLite_TrailingE9"}, "CAST(X'E9' AS TEXT)"},
    {{DatabaseKind::SQLite, "MICROSOFT JET", "SQLite_NUL"}, "char(0) || 'x'"},
    {{DatabaseKind::PostgreSQL, "SYBASE", "PostgreSQL_UTF8_Omega"}, "chr(937)"},
    // The byte a Windows-1252 program writes for '\x80' through a LATIN1 session: U+0080 there.
    {{DatabaseKind::PostgreSQL, "SYBASE", "PostgreSQL_LATIN1_Euro", "LATIN1"}, "chr(128)"},
};

std::vector<DatabaseCase> Cases() {
    std::vector<DatabaseCase> cases;
    for (const BadTextCase& c : kCases)
        cases.push_back(c.database);
    return cases;
}

const char* BadTextOf(const DatabaseCase& database) {
    for (const BadTextCase& c : kCases)
        if (std::string(c.database.name) == database.name)
            return c.sql;
    return nullptr;
}

// Healthy rows exactly, a bad one as '?' somewhere in it.
void ExpectShown(const std::vector<std::string>& shown, const std::vector<std::string>& healthy) {
    ASSERT_EQ(shown.size(), healthy.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        if (!healthy[i].empty())
            EXPECT_EQ(shown[i], healthy[i]);
        else
            EXPECT_NE(shown[i].find('?'), std::string::npos) << shown[i];
    }
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class UnreadableRowsTest : public app_test::ExportDlgDatabaseTest {
protected:
    std::unique_ptr<CDatabase> MakeConnection() override { return std::make_unique<CDynaDatabase>(); }
    void SetUp() override {
        ExportDlgDatabaseTest::SetUp();
        if (IsSkipped())
            return;
        m_out = m_scratch.Path() + "/out";
        std::filesystem::create_directories(m_out);
        m_cwd = std::filesystem::current_path();
        std::filesystem::current_path(m_scratch.Path());   // the error log's folder
    }
    void TearDown() override {
        CFinderThreadCount::WaitForNone();
        if (!m_cwd.empty())
            std::filesystem::current_path(m_cwd);
        ExportDlgDatabaseTest::TearDown();
    }
    // W1 with logs L1a, L1b (bad ID), L1c and curves GR, GS (bad ID), GT; W2 whose name is bad,
    // with log L2; W3 whose UWI is bad; W4 with log L4. Written by SQL, as another program would.
    void WriteRows(const std::string& b) {
        const std::string wells = "INSERT INTO ZQ_WELL (UWI, WELL_NAME, STORAGE_UNITS) VALUES ('W1', 'Well 1', 'Metric'), "
                                  "('W2', 'Well 2' || " + b + ", 'Metric'), ('W3' || " + b + ", 'Well 3', 'Metric'), "
                                  "('W4', 'Well 4', 'Metric')";
        const std::string logs = "INSERT INTO ZQ_PROJECT (ID, PRIMARY_UWI, OBJ_TYPE) VALUES ('L1a', 'W1', 'vert'), "
                                 "('L1b' || " + b + ", 'W1', 'vert'), ('L1c', 'W1', 'vert'), ('L2', 'W2', 'vert'), "
                                 "('L4', 'W4', 'vert')";
        const std::string curves = "INSERT INTO ZQ_DIGITAL_CURVE (UWI, ID) VALUES ('W1', 'GR'), ('W1', 'GS' || " + b +
                                   "), ('W1', 'GT')";
        Execute({wells.c_str(), logs.c_str(), curves.c_str()});
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : m_ui.Boxes())
            texts.push_back(box.text.GetString());
        return texts;
    }
    size_t BoxCount() { return m_ui.Boxes().size(); }
    std::string LastBox() { return m_ui.Boxes().empty() ? std::string() : m_ui.Boxes().back().text.GetString(); }

    std::string m_out;
    std::filesystem::path m_cwd;
};

TEST_P(UnreadableRowsTest, EveryListAndRunShowsAndActsOnEveryHealthyRowAndTellsTheBadOne) {
    WriteRows(BadTextOf(GetParam()));
    const char* const uwiPlace = "column UWI of table ZQ_WELL";
    const char* const namePlace = "column WELL_NAME of table ZQ_WELL";

    // The transfer parameters' well: a well whose name cannot be read is told with its well
    // and nothing of it shown; a healthy one is shown.
    {
        SCOPED_TRACE("the transfer parameters' well");
        const size_t before = BoxCount();
        CTestExportDlg dlg;
        dlg.m_strUWI = "W2";
        m_ui.AnswerBox(IDOK);
        Run(dlg, [&](CTestExportDlg& d) {
            CString name;
            d.m_editWellName.GetWindowText(name);
            EXPECT_EQ(name, "");
        });
        EXPECT_EQ(BoxCount(), before + 1);
        EXPECT_TRUE(Has(LastBox(), std::string("The text in ") + namePlace)) << LastBox();
        EXPECT_TRUE(Has(LastBox(), "well W2")) << LastBox();
        CTestExportDlg healthy;
        healthy.m_strUWI = "W4";
        Run(healthy, [&](CTestExportDlg& d) {
            CString name;
            d.m_editWellName.GetWindowText(name);
            EXPECT_EQ(name, "Well 4");
        });
        EXPECT_EQ(BoxCount(), before + 1);
    }

    // The Export window's Well List: every well shown; a bad one told when chosen and never
    // put in the window; the healthy ones after it chosen as themselves.
    {
        SCOPED_TRACE("the Well List");
        CTestExportDlg dlg;
        dlg.realLookup = TRUE;
        const size_t before = BoxCount();
        std::vector<std::string> told;
        auto choose = [&](int item, bool refused) {
            m_ui.OnModal(IDD_LOOKUP_TABLE, [&, item, refused](CDialog& lookup) {
                auto* combo = static_cast<CComboBox*>(lookup.GetDlgItem(IDC_LOOKUP_COMBO));
                std::vector<std::string> items;
                for (int i = 0; i < combo->GetCount(); ++i) {
                    CString text;
                    combo->GetLBText(i, text);
                    items.push_back(text.GetString());
                }
                ExpectShown(items, {"Well 1  [W1]", "", "", "Well 4  [W4]"});
                if (refused)
                    m_ui.AnswerBox(IDOK);
                lookup.UserSelect(IDC_LOOKUP_COMBO, item);
                lookup.UserClick(IDOK);
                if (refused) {
                    told.push_back(LastBox());
                    lookup.UserClick(IDCANCEL);
                }
            });
            dlg.UserClick(IDC_EXPORT_WELL);
        };
        Run(dlg, [&](CTestExportDlg& d) {
            choose(3, false);
            EXPECT_EQ(d.m_strUWI, "W4");
            choose(1, true);
            choose(2, true);
            EXPECT_EQ(d.m_strUWI, "W4");
            choose(0, false);
            EXPECT_EQ(d.m_strUWI, "W1");
        });
        EXPECT_EQ(BoxCount(), before + 2);
        EXPECT_EQ(told.size(), 2u);
        told.resize(2);
        EXPECT_TRUE(Has(told[0], "[W2]") && Has(told[0], namePlace)) << told[0];
        EXPECT_TRUE(Has(told[1], "Well 3  [W3") && Has(told[1], uwiPlace)) << told[1];
    }

    // The Export window's curves of its well: every one listed; the bad one, chosen, refuses the
    // export with its well; the healthy ones are exported by their IDs.
    {
        SCOPED_TRACE("the Export window's curves");
        CTestExportDlg dlg;
        dlg.m_strUWI = "W1";
        dlg.m_strLogName = "L1a";
        dlg.m_strExportFile = (m_out + "/w1.exp").c_str();
        const size_t before = BoxCount();
        Run(dlg, [&](CTestExportDlg& d) {
            CListBox& list = d.m_lbRecordData;
            const int head = list.FindStringExact(-1, "Curves");
            d.UserDblClk(IDC_EXPORT_RECORD_DATA, head);
            ExpectShown({app_test::ListText(d, IDC_EXPORT_RECORD_DATA, head + 1).GetString(),
                         app_test::ListText(d, IDC_EXPORT_RECORD_DATA, head + 2).GetString(),
                         app_test::ListText(d, IDC_EXPORT_RECORD_DATA, head + 3).GetString()},
                        {"   GR", "", "   GT"});
            for (int row = head + 1; row <= head + 3; ++row)
                list.SetSel(row, TRUE);
            m_ui.AnswerBox(IDOK);
            d.UserClick(IDC_EXPORT_START);
            EXPECT_EQ(d.exports.size(), 0u);
            EXPECT_TRUE(Has(LastBox(), "of the well W1") && Has(LastBox(), "column ID of table ZQ_DIGITAL_CURVE"))
                << LastBox();
            list.SetSel(head + 2, FALSE);
            m_ui.AnswerBox(IDOK);   // exported
            d.UserClick(IDC_EXPORT_START);
        });
        EXPECT_EQ(BoxCount(), before + 2);
        ASSERT_EQ(dlg.exports.size(), 1u);
        const std::vector<std::string>& records = dlg.exports[0].recordData;
        const auto curvesAt = std::find(records.begin(), records.end(), "Curves");
        ASSERT_NE(curvesAt, records.end());
        EXPECT_EQ(std::vector<std::string>(curvesAt + 1, curvesAt + 3), (std::vector<std::string>{"   GR", "   GT"}));
    }

    // Export all wells and Backup All: the healthy wells' logs exported, each bad well or log
    // in the error list, the run going on past it and ending as a run with failures ends.
    for (bool backup : {false, true}) {
        SCOPED_TRACE(backup ? "Backup All" : "Export all wells");
        std::filesystem::remove("errlog.txt");
        CTestExportDlg dlg;
        const size_t before = BoxCount();
        m_ui.AnswerBox(IDYES);   // the question
        m_ui.AnswerFolder(m_out.c_str());
        for (int i = 0; i < 3; ++i)
            m_ui.AnswerBox(IDYES);   // go on past each failure
        m_ui.AnswerBox(IDOK);
        if (!backup)
            m_ui.AnswerBox(IDOK);   // finished, then the error log
        Run(dlg, [&](CTestExportDlg& d) { d.UserClick(backup ? IDC_EXPORT_BACKUP_ALL : IDC_EXPORT_ALL_WELLS); });
        std::vector<std::string> exported;
        for (const CapturedExport& e : dlg.exports)
            if (!e.uwi.empty() || !e.logId.empty())
                exported.push_back(e.uwi + " " + e.logId);
        std::sort(exported.begin(), exported.end());
        EXPECT_EQ(exported, (std::vector<std::string>{"W1 L1a", "W1 L1c", "W4 L4"}));
        std::vector<std::string> texts = BoxTexts();
        texts.erase(texts.begin(), texts.begin() + static_cast<long>(before));
        EXPECT_EQ(texts.size(), backup ? 5u : 6u);
        texts.resize(6);
        std::sort(texts.begin() + 1, texts.begin() + 4);   // the failures, in the order the wells come
        EXPECT_TRUE(Has(texts[1], "Error exporting well W1\n") && Has(texts[1], "column ID of table ZQ_PROJECT"))
            << texts[1];
        EXPECT_TRUE(Has(texts[2], "Error exporting well W2\n") && Has(texts[2], namePlace)) << texts[2];
        EXPECT_TRUE(Has(texts[3], "Error exporting well W3") && Has(texts[3], uwiPlace)) << texts[3];
        if (backup) {
            EXPECT_TRUE(Has(texts[4], "Backup Export finished with errors")) << texts[4];
            EXPECT_TRUE(Has(texts[4], "errlog.txt")) << texts[4];
        } else {
            EXPECT_EQ(texts[4], "Finished exporting all wells to path " + m_out);
            EXPECT_TRUE(Has(texts[5], "An error log was created.\n")) << texts[5];
        }
        std::ifstream in("errlog.txt", std::ios::binary);
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(Has(log, "Well: Well 1 | UWI: W1 | Log Name: L1b")) << log;
        EXPECT_TRUE(Has(log, "| UWI: W2 | Log Name: \r\n")) << log;
        EXPECT_TRUE(Has(log, "Well: Well 3 | UWI: W3")) << log;
        EXPECT_EQ(dlg.m_arrErrors.GetSize(), 3);
    }

    // Open Log: every well and every log listed; the bad log and the bad well told when
    // chosen, neither opened.
    {
        SCOPED_TRACE("Open Log");
        CExtOpenLog dlg;
        dlg.m_pDatabase = static_cast<CDynaDatabase*>(&Db());
        dlg.m_strServerKind = ServerKind();
        ASSERT_TRUE(dlg.Create(IDD_EXT_OPEN_LOG, nullptr));
        dlg.ShowWindow(SW_SHOW);
        std::vector<std::string> wells;
        for (int i = 0; i < dlg.m_lcWells.GetItemCount(); ++i)
            wells.push_back(dlg.m_lcWells.GetItemText(i, 1).GetString());
        ExpectShown(wells, {"W1", "W2", "", "W4"});
        dlg.UserListClick(IDC_EOL_WELLS, 0);
        ExpectShown(app_test::ListRows(dlg.m_lbLogs), {"V  L1a", "", "V  L1c"});
        const size_t before = BoxCount();
        m_ui.AnswerBox(IDOK);
        dlg.UserSelect(IDC_EOL_LOGS, 1);
        dlg.UserClick(IDOK);
        EXPECT_EQ(BoxCount(), before + 1);
        EXPECT_TRUE(Has(LastBox(), "The log shown as L1b") && Has(LastBox(), "of the well W1")) << LastBox();
        for (const std::string& recent : app_test::ListRows(dlg.m_lbRecent))
            EXPECT_FALSE(Has(recent, "L1b")) << recent;
        m_ui.AnswerBox(IDOK);
        m_ui.AnswerBox(IDOK);
        dlg.UserListClick(IDC_EOL_WELLS, 2);
        dlg.UserClick(IDOK);
        EXPECT_EQ(BoxCount(), before + 3);
        EXPECT_TRUE(Has(LastBox(), "The UWI of the well shown as W3")) << LastBox();
        EXPECT_EQ(dlg.m_lbLogs.GetCount(), 0);
        dlg.UserListClick(IDC_EOL_WELLS, 3);
        EXPECT_EQ(app_test::ListRows(dlg.m_lbLogs), std::vector<std::string>{"V  L4"});
        dlg.DestroyWindow();
    }

    // The finder: the chosen well's logs, every one of them, the bad one told when opened.
    {
        SCOPED_TRACE("the finder");
        COpenLogListDlg dlg;
        dlg.m_pDatabase = static_cast<CDynaDatabase*>(&Db());
        dlg.m_bCountBeside = FALSE;
        dlg.m_bOrderKeys = FALSE;
        dlg.m_strServerKind = ServerKind();
        ASSERT_TRUE(dlg.Create(IDD_OPEN_LOG_LIST, nullptr));
        dlg.ShowWindow(SW_SHOW);
        dlg.m_extraConnections.WaitOpened();
        dlg.ApplyFilter("");
        int w1 = -1;
        for (int i = 0; i < dlg.m_lcWells.GetItemCount(); ++i)
            if (dlg.m_lcWells.GetItemText(i, 1) == "W1")
                w1 = i;
        ASSERT_GE(w1, 0);
        dlg.UserListClick(IDC_OLL_WELLS, w1, 0);
        ExpectShown(app_test::ListRows(dlg.m_lbLogs), {"V  L1a", "", "V  L1c"});
        const size_t before = BoxCount();
        m_ui.AnswerBox(IDOK);
        dlg.UserSelect(IDC_OLL_LOGS, 1);
        dlg.UserClick(IDOK);
        EXPECT_EQ(BoxCount(), before + 1);
        EXPECT_TRUE(Has(LastBox(), "The log shown as L1b") && Has(LastBox(), "of the well W1")) << LastBox();
        for (const std::string& recent : app_test::ListRows(dlg.m_lbRecent))
            EXPECT_FALSE(Has(recent, "L1b")) << recent;
        dlg.DestroyWindow();
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, UnreadableRowsTest, ::testing::ValuesIn(Cases()), xfer_test::DatabaseCaseName);

}  // namespace
