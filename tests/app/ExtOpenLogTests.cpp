// The "Open Log" dialog over real databases: the query's filter text, paging by keys, scroll bar
// and column clicks, its own logs list, the recent list, how Open ends, and the failures.
#include "app/ExtOpenLog.h"
#include "app/resources/resource.h"

#include "recordsets/LogSets.h"

#include "platform/ui/ScriptedUiDriver.h"
#include "platform/ui/WinApp.h"
#include "tests/app/AppTestKit.h"
#include "tests/support/TestDatabase.h"
#include "tools/SchemaSql.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using xfer_test::DatabaseTest;

TEST(ExtOpenLogQueryTest, BuildQueryQuotesTheTextAndReplacesTheFirstStar) {
    struct Case {
        int searchBy;
        const char* search;
        const char* query;
        const char* searchAfter;
    };
    const Case cases[] = {
        {0, "", "WELL_NAME LIKE '%%'", ""},
        {0, "abc", "WELL_NAME LIKE '%abc%'", "abc"},
        {1, "AB*", "UWI LIKE 'AB%'", "AB%"},
        {0, "a*b*", "WELL_NAME LIKE 'a%b*'", "a%b*"},
        {0, "o'brien", "WELL_NAME LIKE '%o''brien%'", "o'brien"},
        {1, "x' OR '1'='1", "UWI LIKE '%x'' OR ''1''=''1%'", "x' OR '1'='1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        CExtOpenLog dlg;
        dlg.m_nSearchBy = c.searchBy;
        dlg.m_strSearch = c.search;
        dlg.BuildQuery();
        EXPECT_EQ(dlg.m_strQuery, c.query);
        EXPECT_EQ(dlg.m_strSearch, c.searchAfter);
    }
}

std::string Name(int n) {
    char text[16];
    std::snprintf(text, sizeof(text), "leduc %02d", n);
    return text;
}

std::vector<std::string> Wells(int first, int last) {
    std::vector<std::string> names;
    for (int n = first; first <= last ? n <= last : n >= last; n += first <= last ? 1 : -1)
        names.push_back(Name(n));
    return names;
}

class ExtOpenLogTest : public DatabaseTest {
protected:
    std::unique_ptr<CDatabase> MakeConnection() override { return std::make_unique<CDynaDatabase>(); }
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        m_ini = app_test::UseOwnSettings(app, "openlog");
    }
    void TearDown() override {
        if (m_pDlg && m_pDlg->GetSafeHwnd())
            m_pDlg->DestroyWindow();
        m_pDlg.reset();
        std::remove(m_ini.c_str());
        AfxSetAppName(nullptr);   // the resource title again for the tests that follow
        EXPECT_EQ(driver.Unused(), "");
        DatabaseTest::TearDown();
    }
    // 30 wells "leduc 01" ... whose spud dates run backwards; logs of wells 1 and 7, and of a
    // system well.
    void AddWellsAndLogs() {
        CWellSet well(&Db());
        CProjectSet project(&Db());
        CreateTable(Db(), well);
        CreateTable(Db(), project);
        std::string sql = "INSERT INTO ZQ_WELL (UWI, WELL_NAME, SPUD_DATE, DRILL_TOTAL_DEPTH, CONFIDENTIAL_FORM) VALUES ";
        for (int n = 1; n <= 30; ++n) {
            char row[160];
            std::snprintf(row, sizeof(row), "%s('U%02d', '%s', '2000-01-%02d 00:00:00', %d, 'Facies')", n > 1 ? ", " : "",
                          n, Name(n).c_str(), 31 - n, n * 100);
            sql += row;
        }
        Execute({sql.c_str(),
                 "INSERT INTO ZQ_PROJECT (ID, PRIMARY_UWI, OBJ_TYPE) VALUES ('L1', 'U01', 'vert'), ('H1', 'U01', 'HORZ'), "
                 "('A0', 'U01', 'other'), ('L7', 'U07', 'vert'), ('SYS', 'SYSTEM (M)', 'vert')"});
    }
    CExtOpenLog& Open(const char* serverKind = nullptr) {
        m_pDlg = std::make_unique<CExtOpenLog>();
        m_pDlg->m_pDatabase = static_cast<CDynaDatabase*>(&Db());
        m_pDlg->m_strServerKind = serverKind ? serverKind : ServerKind();
        EXPECT_TRUE(m_pDlg->Create(IDD_EXT_OPEN_LOG, nullptr));
        m_pDlg->ShowWindow(SW_SHOW);
        return *m_pDlg;
    }
    static std::vector<std::string> Rows(CListCtrl& list) {
        std::vector<std::string> rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.push_back(list.GetItemText(i, 0).GetString());
        return rows;
    }
    void Set(const char* key, const char* value, const char* section = "General") {
        app.WriteProfileString(section, key, value);
    }
    CString Get(const char* key, const char* section = "General") { return app.GetProfileString(section, key, "<none>"); }

    CWinApp app{"Test"};
    std::string m_ini;
    CScriptedUiDriver driver;
    std::unique_ptr<CExtOpenLog> m_pDlg;
};

TEST_P(ExtOpenLogTest, QueryPagesThroughTheWellsByKeysScrollBarAndColumns) {
    AddWellsAndLogs();
    CExtOpenLog& dlg = Open();
    // The first page is measured without rows: every well fits, sorted by name.
    EXPECT_EQ(Rows(dlg.m_lcWells), Wells(1, 30));
    EXPECT_TRUE(dlg.m_lcWells.m_bAtEnd);
    EXPECT_EQ(dlg.m_lcWells.GetColumnHeading(3), "Well Depth");
    EXPECT_EQ(dlg.m_lcWells.GetImageList(LVSIL_SMALL)->GetImageCount(), 1);
    EXPECT_EQ(dlg.m_lcWells.m_pMatchEnabled, &dlg.m_bOracle);
    EXPECT_EQ(dlg.m_sbPage.GetScrollPos(), 5);

    // A query measures again: pages of 12 rows. On a server other than ORACLE the text is
    // lower-cased first.
    dlg.UserType(IDC_EOL_SEARCH, "LEDUC");
    dlg.UserClick(IDC_EOL_QUERY);
    EXPECT_EQ(dlg.m_strQuery, "WELL_NAME LIKE '%leduc%'");
    EXPECT_EQ(dlg.m_lcWells.m_strPattern, "leduc");
    EXPECT_EQ(dlg.m_lcWells.m_pMatchByUWI, &dlg.m_nSearchBy);
    EXPECT_FALSE(dlg.m_bQuerying);
    ASSERT_EQ(dlg.m_lcWells.m_nPageSize, 12);
    EXPECT_EQ(Rows(dlg.m_lcWells), Wells(1, 12));

    struct Step {
        std::function<void(CExtOpenLog&)> act;
        std::vector<std::string> rows;
        int selected;   // the selected row afterwards, -1 for none
    };
    const Step steps[] = {
        {[](CExtOpenLog& d) { d.m_lcWells.SetFocus(); d.UserListKey(IDC_EOL_WELLS, VK_NEXT); }, Wells(13, 24), -1},
        {[](CExtOpenLog& d) { d.UserListKey(IDC_EOL_WELLS, VK_PRIOR); }, Wells(1, 12), -1},
        {[](CExtOpenLog& d) { d.UserListKey(IDC_EOL_WELLS, VK_NEXT); }, Wells(13, 24), -1},
        // Up on the first row scrolls one well back and keeps the first row selected.
        {[](CExtOpenLog& d) { d.UserListClick(IDC_EOL_WELLS, 0); d.UserListKey(IDC_EOL_WELLS, VK_UP); }, Wells(12, 23), 0},
        {[](CExtOpenLog& d) { d.UserListKey(IDC_EOL_WELLS, VK_UP); }, Wells(11, 22), 0},
        // Up on another row, Down on a row before the last: nothing.
        {[](CExtOpenLog& d) { d.UserListClick(IDC_EOL_WELLS, 3); d.UserListKey(IDC_EOL_WELLS, VK_UP); }, Wells(11, 22), 3},
        {[](CExtOpenLog& d) { d.UserListKey(IDC_EOL_WELLS, VK_DOWN); }, Wells(11, 22), 3},
        // Down on the last row of the page scrolls one well on.
        {[](CExtOpenLog& d) { d.UserListClick(IDC_EOL_WELLS, 11); d.UserListKey(IDC_EOL_WELLS, VK_DOWN); }, Wells(12, 23), -1},
        // The scroll bar: the thumb at either end jumps to the first or the last page.
        {[](CExtOpenLog& d) { d.UserScroll(IDC_EOL_SCROLL, SB_THUMBPOSITION, 10); }, Wells(19, 30), -1},
        {[](CExtOpenLog& d) { d.UserScroll(IDC_EOL_SCROLL, SB_PAGEDOWN); }, Wells(19, 30), -1},
        {[](CExtOpenLog& d) { d.UserScroll(IDC_EOL_SCROLL, SB_THUMBPOSITION, 0); }, Wells(1, 12), -1},
        {[](CExtOpenLog& d) { d.UserScroll(IDC_EOL_SCROLL, SB_LINEDOWN); }, Wells(2, 13), -1},
        {[](CExtOpenLog& d) { d.UserScroll(IDC_EOL_SCROLL, SB_THUMBPOSITION, 5); }, Wells(2, 13), -1},
        // Released in between: the page it lands on, a page per step from the middle.
        {[](CExtOpenLog& d) { d.UserScroll(IDC_EOL_SCROLL, SB_THUMBPOSITION, 6); }, Wells(14, 25), -1},
        {[](CExtOpenLog& d) { d.UserScroll(IDC_EOL_SCROLL, SB_THUMBPOSITION, 4); }, Wells(2, 13), -1},
        // Column clicks requery sorted by that column: spud dates run backwards.
        {[](CExtOpenLog& d) { d.UserColumnClick(IDC_EOL_WELLS, 2); }, Wells(30, 19), -1},
        {[](CExtOpenLog& d) { d.UserColumnClick(IDC_EOL_WELLS, 3); }, Wells(1, 12), -1},
    };
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        step.act(dlg);
        EXPECT_EQ(Rows(dlg.m_lcWells), step.rows);
        EXPECT_EQ(dlg.m_lcWells.GetNextItem(-1, LVNI_SELECTED), step.selected);
        EXPECT_EQ(dlg.m_sbPage.GetScrollPos(), 5);
    }
    EXPECT_EQ(dlg.m_strSortColumn, "DRILL_TOTAL_DEPTH");
    dlg.UserColumnClick(IDC_EOL_WELLS, 2);
    EXPECT_EQ(dlg.m_lcWells.m_setWells.m_strSort, "SPUD_DATE");
    // The selected row after Up is the well whose logs are listed.
    dlg.UserListClick(IDC_EOL_WELLS, 0);
    EXPECT_EQ(dlg.m_strWellName, "leduc 30");

    // By UWI with a star: the pattern as typed, the first "*" made "%"; Clear Query lists all.
    dlg.UserType(IDC_EOL_SEARCH, "U0*");
    dlg.UserClick(IDC_EOL_BY_UWI);
    dlg.UserClick(IDC_EOL_QUERY);
    EXPECT_EQ(dlg.m_strQuery, "UWI LIKE 'u0%'");
    if (IsSQLite()) {
        EXPECT_EQ(Rows(dlg.m_lcWells).size(), 9u);   // SQLite's LIKE ignores case
    }
    dlg.UserClick(IDC_EOL_CLEAR_QUERY);
    EXPECT_EQ(dlg.m_strQuery, "UWI LIKE '%%'");
    EXPECT_EQ(dlg.m_strSearch, "");
    EXPECT_EQ(dlg.m_lcWells.m_nPageSize, 12);
    EXPECT_EQ(Rows(dlg.m_lcWells).size(), 12u);
}

TEST_P(ExtOpenLogTest, OracleKeepsTheTextsCase) {
    AddWellsAndLogs();
    CExtOpenLog& dlg = Open("ORACLE");
    EXPECT_TRUE(dlg.m_bOracle);
    dlg.UserType(IDC_EOL_SEARCH, "Leduc 0*");
    dlg.UserClick(IDC_EOL_QUERY);
    EXPECT_EQ(dlg.m_strQuery, "WELL_NAME LIKE 'Leduc 0%'");
    dlg.UserType(IDC_EOL_SEARCH, "leduc 0*");
    dlg.UserClick(IDC_EOL_QUERY);
    EXPECT_EQ(Rows(dlg.m_lcWells), Wells(1, 9));
}

TEST_P(ExtOpenLogTest, LogsOfTheSelectedWellAndTheRecentList) {
    AddWellsAndLogs();
    Set("MRU1", "V  OLD");
    Set("MRU2", "V  L7");
    Set("Last MRU", "v  l7");
    Set("Show All Logs", "y");   // the finder's rule; this dialog lists no "F  " entries anyway
    CExtOpenLog& dlg = Open();
    EXPECT_EQ(app_test::ListRows(dlg.m_lbRecent), (std::vector<std::string>{"V  OLD", "V  L7"}));
    EXPECT_EQ(dlg.m_lbRecent.GetCurSel(), 1);
    EXPECT_EQ(dlg.m_lbLogs.GetCount(), 0);

    dlg.UserListClick(IDC_EOL_WELLS, 0);
    EXPECT_EQ(dlg.m_strUWI, "U01");
    EXPECT_EQ(dlg.m_strWellName, "leduc 01");
    EXPECT_EQ(dlg.m_nSelectedRow, 1);
    EXPECT_EQ(app_test::ListRows(dlg.m_lbLogs), (std::vector<std::string>{"H  H1", "V  A0", "V  L1"}));
    EXPECT_EQ(dlg.m_lbLogs.GetCurSel(), 0);
    EXPECT_EQ(dlg.m_lbRecent.GetCurSel(), -1);   // exclusive selections
    EXPECT_EQ(dlg.m_strLog, "H  H1");
    dlg.UserSelect(IDC_EOL_RECENT, 0);
    EXPECT_EQ(dlg.m_lbLogs.GetCurSel(), -1);
    dlg.UserSelect(IDC_EOL_LOGS, 2);
    EXPECT_EQ(dlg.m_lbRecent.GetCurSel(), -1);
    dlg.UserListDblClk(IDC_EOL_WELLS, 6);
    EXPECT_EQ(dlg.m_strUWI, "U07");
    EXPECT_EQ(dlg.m_strLogID, "L7");

    // A system well's logs only with "Edit System Log" exactly "y".
    Execute({"INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('SYSTEM (M)', 'aaa system')"});
    dlg.UserClick(IDC_EOL_QUERY);
    Set("Edit System Log", "Y");
    dlg.UserListClick(IDC_EOL_WELLS, 0);
    EXPECT_EQ(dlg.m_strUWI, "SYSTEM (M)");
    EXPECT_EQ(dlg.m_lbLogs.GetCount(), 0);
    Set("Edit System Log", "y");
    dlg.UserListClick(IDC_EOL_WELLS, 0);
    EXPECT_EQ(app_test::ListRows(dlg.m_lbLogs), std::vector<std::string>{"V  SYS"});
}

// Wells written by another program with a character the program cannot hold ('Ω') in a name
// and in a UWI: every well is shown, the character as '?'; the well whose UWI it cannot hold is
// told once when chosen and again at Open, lists no logs and is never returned; the other is used
// as any well.
TEST_P(ExtOpenLogTest, WellsWithCharactersTheProgramCannotHoldAreShown) {
    AddWellsAndLogs();
    const std::string omega = IsSQLite() ? "char(937)" : "chr(937)";
    Db().ExecuteSQL(("UPDATE ZQ_WELL SET WELL_NAME = WELL_NAME || " + omega + " WHERE UWI = 'U01'").c_str());
    Db().ExecuteSQL(("UPDATE ZQ_WELL SET UWI = 'U' || " + omega + " || '02' WHERE UWI = 'U02'").c_str());
    Db().ExecuteSQL(("INSERT INTO ZQ_PROJECT (ID, PRIMARY_UWI, OBJ_TYPE) VALUES ('OMEGA', 'U' || " + omega +
                     " || '02', 'vert'), ('BLANK', '', 'vert')").c_str());
    CExtOpenLog& dlg = Open();
    std::vector<std::string> names = Wells(1, 30);
    names[0] += "?";
    EXPECT_EQ(Rows(dlg.m_lcWells), names);
    EXPECT_EQ(dlg.m_lcWells.GetItemText(1, 1), "U?02");
    dlg.UserListClick(IDC_EOL_WELLS, 0);
    EXPECT_EQ(dlg.m_strUWI, "U01");
    EXPECT_EQ(app_test::ListRows(dlg.m_lbLogs), (std::vector<std::string>{"H  H1", "V  A0", "V  L1"}));
    driver.ExpectBox("The UWI of the well shown as U?02 holds a character the program cannot hold ('?' stands for "
                     "it). The well cannot be opened or transferred; its UWI must be changed in the database first.");
    dlg.UserListClick(IDC_EOL_WELLS, 1);
    EXPECT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(dlg.m_strUWI, "");
    EXPECT_EQ(dlg.m_strWellName, "");
    EXPECT_EQ(dlg.m_lbLogs.GetCount(), 0);
    // Open with it selected and no log chosen tells it again and returns no well.
    driver.AnswerBox(IDOK);
    dlg.UserClick(IDOK);
    EXPECT_EQ(driver.Boxes().size(), 2u);
    EXPECT_EQ(driver.Boxes().back().text, driver.Boxes().front().text);
    EXPECT_EQ(dlg.m_strUWI, "");
}

TEST_P(ExtOpenLogTest, OpenEndsWithTheChosenLogOrAsCancel) {
    AddWellsAndLogs();
    struct Run {
        const char* name;
        std::function<void(CExtOpenLog&)> act;
        INT_PTR result;
        const char* wellName;
        const char* uwi;
        const char* logID;
        const char* mru1;   // afterwards
    };
    const Run runs[] = {
        {"a log", [](CExtOpenLog& d) { d.UserListClick(IDC_EOL_WELLS, 6); d.UserClick(IDOK); }, IDOK, "leduc 07", "U07",
         "L7", "V  L7"},
        {"a log by double-click",
         [](CExtOpenLog& d) { d.UserListClick(IDC_EOL_WELLS, 0); d.UserDblClk(IDC_EOL_LOGS, 2); }, IDOK, "leduc 01",
         "U01", "L1", "V  L1"},
        {"a recent entry", [](CExtOpenLog& d) { d.UserListClick(IDC_EOL_WELLS, 0); d.UserSelect(IDC_EOL_RECENT, 1); d.UserClick(IDOK); },
         IDOK, "leduc 01", "", "L1", "V  L1"},
        {"a recent entry by double-click", [](CExtOpenLog& d) { d.UserDblClk(IDC_EOL_RECENT, 1); }, IDOK, "", "", "L1",
         "V  L1"},
        // The log chosen stays the result after its row scrolled out of the page.
        {"a log, then the page scrolled",
         [](CExtOpenLog& d) {
             d.UserListClick(IDC_EOL_WELLS, 6);
             d.UserClick(IDC_EOL_QUERY);
             d.UserScroll(IDC_EOL_SCROLL, SB_PAGEDOWN);
             d.UserClick(IDOK);
         },
         IDOK, "", "", "L7", "V  L7"},
        {"nothing chosen", [](CExtOpenLog& d) { d.m_lbRecent.SetCurSel(-1); d.UserClick(IDOK); }, IDCANCEL, "", "", "",
         "V  L7"},
        {"Cancel", [](CExtOpenLog& d) { d.UserListClick(IDC_EOL_WELLS, 0); d.UserClick(IDCANCEL); }, IDCANCEL, "leduc 01",
         "U01", "", "V  L7"},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        Set("MRU1", "V  L7");
        Set("MRU2", "V  L1");
        Set("Last MRU", "");
        CExtOpenLog dlg;
        dlg.m_pDatabase = static_cast<CDynaDatabase*>(&Db());
        dlg.m_strServerKind = ServerKind();
        driver.OnModal(IDD_EXT_OPEN_LOG, [&](CDialog& d) { r.act(static_cast<CExtOpenLog&>(d)); });
        EXPECT_EQ(dlg.DoModal(), r.result);
        EXPECT_EQ(dlg.m_strWellName, r.wellName);
        EXPECT_EQ(dlg.m_strUWI, r.uwi);
        EXPECT_EQ(dlg.m_strLogID, r.logID);
        EXPECT_EQ(Get("MRU1"), r.mru1);
        EXPECT_EQ(Get("Column1", "WellList Setup"), "240");   // the widths are saved on every end
        if (r.result == IDOK) {
            EXPECT_EQ(Get("Last MRU"), r.mru1);
            CString other = CString(r.mru1) == "V  L7" ? "V  L1" : "V  L7";
            EXPECT_EQ(Get("MRU2"), other);
        }
    }
}

TEST_P(ExtOpenLogTest, NoDatabaseAndARefusedWellsQuery) {
    {
        CExtOpenLog dlg;
        ASSERT_TRUE(dlg.Create(IDD_EXT_OPEN_LOG, nullptr));
        EXPECT_FALSE(dlg.GetInitResult());
        EXPECT_EQ(dlg.m_lcWells.GetColumnCount(), 0);
        EXPECT_EQ(dlg.m_lbRecent.GetCount(), 0);
        dlg.UserClick(IDC_EOL_QUERY);   // no connection: nothing to list, no box
        EXPECT_EQ(dlg.m_lcWells.GetItemCount(), 0);
        dlg.DestroyWindow();
    }
    // No ZQ_WELL table: the list's box, then the dialog's, and the dialog runs on.
    driver.AnswerBox(IDOK);
    driver.AnswerBox(IDOK);
    CExtOpenLog& dlg = Open();
    const auto& boxes = driver.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONEXCLAMATION | MB_TASKMODAL));
    EXPECT_EQ(boxes[1].caption, "Test Title");
    EXPECT_EQ(boxes[0].text, boxes[1].text);
    EXPECT_TRUE(dlg.m_lcWells.m_bEmpty);
    dlg.UserScroll(IDC_EOL_SCROLL, SB_BOTTOM);
    EXPECT_EQ(dlg.m_lcWells.GetItemCount(), 0);
    dlg.DestroyWindow();

    // Wells without a ZQ_PROJECT table: listing a well's logs shows the database's error with the
    // well, once for a click (not again for the selection's change).
    CWellSet well(&Db());
    CreateTable(Db(), well);
    Execute({"INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('U1', 'one')"});
    CExtOpenLog& wells = Open();
    driver.AnswerBox(IDOK);
    wells.UserListClick(IDC_EOL_WELLS, 0);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].caption, "");
    EXPECT_EQ(boxes[2].type, static_cast<UINT>(MB_OK | MB_TASKMODAL));
    EXPECT_EQ(boxes[2].text.Find("The logs of the well U1 could not be listed: "), 0) << boxes[2].text;
    EXPECT_GT(boxes[2].text.GetLength(), 45);
    EXPECT_EQ(wells.m_lbLogs.GetCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, ExtOpenLogTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

}  // namespace
