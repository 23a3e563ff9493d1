// The record-paging wells list over real tables on each database: the first page measured
// without rows, RequeryAll's page at the row height, every scroll code, the end flag, refused
// records, start mode 3, column widths in the settings file, refused columns and queries, and
// the row matching rules.
#include "app/WellListCtrl.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "platform/ui/WinApp.h"
#include "tests/app/AppTestKit.h"
#include "tests/support/TestDatabase.h"
#include "tools/SchemaSql.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using xfer_test::DatabaseTest;

// Two hosts for the list: 80 dialog units high (130 pixels headless) and 5 (9 pixels).
constexpr UINT IDD_TALL_LIST = 9201;
constexpr UINT IDD_SHORT_LIST = 9202;
constexpr UINT IDC_LIST = 5001;

void RegisterListHosts() {
    static const CDialogTemplate tall{
        IDD_TALL_LIST, "Wells", WS_POPUP | WS_CAPTION | DS_SETFONT, 300, 100, "MS Sans Serif", 8,
        {{IDC_LIST, UI_LISTVIEW, WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL, "", 7, 7, 280, 80}}};
    static const CDialogTemplate shortList{
        IDD_SHORT_LIST, "Wells", WS_POPUP | WS_CAPTION | DS_SETFONT, 300, 30, "MS Sans Serif", 8,
        {{IDC_LIST, UI_LISTVIEW, WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL, "", 7, 7, 280, 5}}};
    AfxRegisterDialogTemplate(&tall);
    AfxRegisterDialogTemplate(&shortList);
}

std::string Name(int n) {
    char text[16];
    std::snprintf(text, sizeof(text), "Well %02d", n);
    return text;
}

std::vector<std::string> Wells(int first, int last) {
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n)
        names.push_back(Name(n));
    return names;
}

std::vector<std::string> Rows(CListCtrl& list, int column = 0) {
    std::vector<std::string> rows;
    for (int i = 0; i < list.GetItemCount(); ++i)
        rows.push_back(list.GetItemText(i, column).GetString());
    return rows;
}

// A list that refuses the records whose well number is odd (or even).
class CRefusingList : public CWellListCtrl {
public:
    explicit CRefusingList(int refusedRemainder) : m_nRefused(refusedRemainder) {}
    BOOL AddRow(CString& work, int item) override {
        int number = atoi(m_setWells.m_WELL_NAME.Mid(5));
        if (number % 2 == m_nRefused)
            return FALSE;
        return CWellListCtrl::AddRow(work, item);
    }
    int m_nRefused;
};

// A list whose filter hook asks for the last page.
class CLastPageList : public CWellListCtrl {
public:
    void SetFilter() override { m_nStartMode = 3; }
};

class WellListTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        RegisterListHosts();
        m_ini = app_test::UseOwnSettings(app, "welllist", "[WellList Setup]\nColumn2=75\nColumn3=0\n");
        CWellSet well(&Db());
        CreateTable(Db(), well);
    }
    void TearDown() override {
        if (m_pHost && m_pHost->GetSafeHwnd())
            m_pHost->DestroyWindow();
        m_pHost.reset();
        std::remove(m_ini.c_str());
        AfxSetAppName(nullptr);   // the resource title again for the tests that follow
        EXPECT_EQ(driver.Unused(), "");
        DatabaseTest::TearDown();
    }
    // Wells "Well 01" ... in one statement; well 1 has a spud date and a depth.
    void AddWells(int count) {
        std::string sql = "INSERT INTO ZQ_WELL (UWI, WELL_NAME, SPUD_DATE, DRILL_TOTAL_DEPTH) VALUES ";
        for (int n = 1; n <= count; ++n) {
            sql += n > 1 ? ", " : "";
            sql += "('U" + std::to_string(n) + "', '" + Name(n) + "', " +
                   (n == 1 ? "'2005-03-15 00:00:00', 1234.5" : "NULL, NULL") + ")";
        }
        Execute({sql.c_str()});
    }
    // Attaches the list to a host window and gives it the four columns the Open Log dialog gives.
    void Attach(CWellListCtrl& list, UINT host = IDD_TALL_LIST) {
        m_pHost = std::make_unique<CDialog>(host);
        ASSERT_TRUE(m_pHost->Create(host));
        m_pHost->ShowWindow(SW_SHOW);
        ASSERT_TRUE(list.SubclassDlgItem(IDC_LIST, m_pHost.get()));
        int column = 0;
        for (const char* heading : {"Well Name", "UWI", "Spud Date", "Well Depth"}) {
            list.InsertColumnEx(heading, column, column, 70, LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM,
                                LVCFMT_LEFT);
            ++column;
        }
        list.m_pDatabase = &Db();
        list.m_strListSort = "WELL_NAME";
    }
    CString Setting(const char* key) { return app.GetProfileString("WellList Setup", key, "<none>"); }

    CWinApp app{"Test"};
    std::string m_ini;
    CScriptedUiDriver driver;
    std::unique_ptr<CDialog> m_pHost;
};

TEST_P(WellListTest, RefreshMeasuresWithoutRowsAndRequeryAllPagesAtTheRowHeight) {
    AddWells(12);
    CWellListCtrl list;
    Attach(list);
    list.Refresh();
    // Measured with no row: the page is the list's height in pixels less one, so every well fits.
    EXPECT_EQ(list.m_rcList.Height(), 130);
    EXPECT_EQ(list.m_nPageSize, 129);
    EXPECT_EQ(Rows(list), Wells(1, 12));
    EXPECT_TRUE(list.m_bAtEnd);
    EXPECT_FALSE(list.m_bFirstFill);
    EXPECT_EQ(Rows(list, 1)[0], "U1");
    EXPECT_EQ(Rows(list, 2), (std::vector<std::string>{"Mar 15, 2005", "", "", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(Rows(list, 3)[0], "1234.5");
    list.ScrollRecords(SB_PAGEDOWN);
    EXPECT_EQ(Rows(list).size(), 12u);

    // Measured again with 16-pixel rows: (130 - 16) / 17 - 1 = 5 rows, and the rows past the
    // first page are reachable.
    list.RequeryAll();
    EXPECT_EQ(list.m_nPageSize, 5);
    EXPECT_EQ(Rows(list), Wells(1, 5));
    EXPECT_FALSE(list.m_bAtEnd);
    struct Step {
        int code;
        std::vector<std::string> rows;
    };
    const Step steps[] = {
        {SB_PAGEDOWN, Wells(6, 10)},
        {SB_PAGEDOWN, Wells(11, 12)},   // a short last page: the set is at its end
        {SB_PAGEDOWN, Wells(11, 12)},   // at the end: nothing
        {SB_LINEDOWN, Wells(11, 12)},
        {SB_BOTTOM, Wells(11, 12)},
        {SB_PAGEUP, Wells(3, 7)},       // twice the page back from after the end
        {SB_LINEUP, Wells(2, 6)},       // back by the rows shown plus one
        {SB_LINEUP, Wells(1, 5)},
        {SB_LINEUP, Wells(1, 5)},       // before the first row: the first page again
        {SB_LINEDOWN, Wells(2, 6)},
        {SB_BOTTOM, Wells(8, 12)},
        {SB_TOP, Wells(1, 5)},
        {SB_THUMBPOSITION, Wells(1, 5)},   // other codes do nothing
        {SB_ENDSCROLL, Wells(1, 5)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "code " << step.code);
        list.ScrollRecords(step.code);
        EXPECT_EQ(Rows(list), step.rows);
    }

    // A filter that finds nothing: no rows, and scrolling does nothing.
    list.m_strListFilter = "WELL_NAME = 'none'";
    list.RequeryAll();
    EXPECT_TRUE(list.m_bEmpty);
    EXPECT_EQ(list.GetItemCount(), 0);
    list.ScrollRecords(SB_BOTTOM);
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_P(WellListTest, FirstPagesRefusedRecordsAndStartMode) {
    AddWells(10);
    {
        // 9 pixels: a refresh pages by 8 rows.
        CWellListCtrl list;
        Attach(list, IDD_SHORT_LIST);
        list.Refresh();
        EXPECT_EQ(list.m_nPageSize, 8);
        EXPECT_EQ(Rows(list), Wells(1, 8));
        EXPECT_FALSE(list.m_bAtEnd);
        list.ScrollRecords(SB_PAGEDOWN);
        EXPECT_EQ(Rows(list), Wells(9, 10));
        list.ScrollRecords(SB_LINEUP);
        EXPECT_EQ(Rows(list), Wells(8, 10));
        m_pHost->DestroyWindow();
    }
    {
        CLastPageList list;
        Attach(list, IDD_SHORT_LIST);
        list.Refresh();
        EXPECT_EQ(Rows(list), Wells(3, 10));
        EXPECT_EQ(list.m_nStartMode, 3);
        m_pHost->DestroyWindow();
    }
    // A refused record does not count towards the page, except a refused first one.
    struct Case {
        int refused;
        std::vector<std::string> rows;
        int counted;
    };
    const Case cases[] = {
        {0, {Name(1), Name(3), Name(5), Name(7), Name(9)}, 5},
        {1, {Name(2), Name(4), Name(6), Name(8), Name(10)}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        CRefusingList list(c.refused);
        Attach(list, IDD_SHORT_LIST);
        list.Refresh();
        EXPECT_EQ(Rows(list), c.rows);
        EXPECT_EQ(list.m_nRow, c.counted);
        EXPECT_TRUE(list.m_bAtEnd);
        m_pHost->DestroyWindow();
    }
}

TEST_P(WellListTest, SpudDatesOutOfRangeShowEmptyCells) {
    CWellListCtrl list;
    Attach(list);
    struct Case {
        TIMESTAMP_STRUCT date;
        const char* text;
    };
    const Case cases[] = {
        {{2018, 3, 5, 0, 0, 0, 0}, "Mar 5, 2018"},
        {{0, 0, 0, 0, 0, 0, 0}, ""},   // NULL
        {{2018, 13, 5, 0, 0, 0, 0}, ""},
        {{2018, 12, 32, 0, 0, 0, 0}, ""},
    };
    CString work;
    for (const Case& c : cases) {
        list.m_setWells.m_SPUD_DATE = c.date;
        list.m_setWells.m_WELL_NAME = "W";
        EXPECT_TRUE(list.AddRow(work, 0));
        ASSERT_EQ(list.GetItemCount(), 1);
        EXPECT_EQ(list.GetItemText(0, 2), c.text);
    }
}

TEST_P(WellListTest, ColumnWidthsLiveInTheSettingsFile) {
    CWellListCtrl list;
    Attach(list);
    list.Refresh();
    // A missing or zero width is a number of average characters (6 pixels headless).
    EXPECT_EQ(list.GetColumnWidth(0), 240);
    EXPECT_EQ(list.GetColumnWidth(1), 75);
    EXPECT_EQ(list.GetColumnWidth(2), 180);
    EXPECT_EQ(list.GetColumnWidth(3), 90);
    EXPECT_EQ(Setting("Column1"), "240");
    EXPECT_EQ(Setting("Column3"), "180");
    // A width the user dragged is saved by the close message.
    m_pHost->UserColumnWidth(IDC_LIST, 3, 111);
    EXPECT_EQ(Setting("Column4"), "90");
    list.SendMessage(WM_CLOSE);
    EXPECT_EQ(Setting("Column4"), "111");
    EXPECT_EQ(list.GetSafeHwnd(), nullptr);
}

TEST_P(WellListTest, RefusedColumnsAndQueriesAreShownThenPassedOn) {
    AddWells(3);
    CWellListCtrl list;
    Attach(list);
    list.InsertColumnEx("", 4, 4, 70, LVCF_TEXT, LVCFMT_LEFT);   // an empty heading adds nothing
    EXPECT_EQ(list.GetColumnCount(), 4);
    driver.ExpectBox("oops");
    list.InsertColumnEx("Extra", 4, -1, 70, LVCF_TEXT, LVCFMT_LEFT);
    EXPECT_EQ(driver.Boxes().back().type, static_cast<UINT>(MB_ICONSTOP | MB_TASKMODAL));
    EXPECT_EQ(driver.Boxes().back().caption, "");

    list.Refresh();
    EXPECT_EQ(list.GetItemCount(), 3);
    list.m_strListFilter = "NO_SUCH_COLUMN = 1";
    driver.AnswerBox(IDOK);
    EXPECT_THROW(list.RequeryAll(), CDBException);
    ASSERT_FALSE(driver.Boxes().empty());
    EXPECT_EQ(driver.Boxes().back().type, static_cast<UINT>(MB_ICONEXCLAMATION | MB_TASKMODAL));
    EXPECT_EQ(driver.Boxes().back().caption, "");
    EXPECT_FALSE(driver.Boxes().back().text.IsEmpty());
    EXPECT_TRUE(list.m_bEmpty);
    EXPECT_FALSE(list.m_bFirstFill);
    list.ScrollRecords(SB_PAGEUP);   // acts as a list without rows
    EXPECT_EQ(list.GetItemCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, WellListTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

// Row matching needs no database.
TEST(WellListMatchTest, MatchTextRules) {
    struct Case {
        const char* pattern;
        int enabled;   // the holder's flag; -1: no flag
        const char* text;
        BOOL wild;
        BOOL result;
        const char* core;
    };
    const Case cases[] = {
        {"", 0, "anything", TRUE, TRUE, ""},
        {"abc", 0, "xxABCxx", FALSE, TRUE, "abc"},      // compared in lower case
        {"abc", -1, "xxABCxx", FALSE, TRUE, "abc"},
        {"abc", 1, "xxABCxx", FALSE, FALSE, "abc"},     // enabled: the case counts
        {"ABC", 1, "xxABCxx", FALSE, TRUE, "ABC"},
        {"ab*", 0, "Abcd", TRUE, TRUE, "ab"},           // the start
        {"ab*", 0, "xabcd", TRUE, FALSE, "ab"},
        {"*cd", 0, "abCD", TRUE, TRUE, "cd"},           // the end
        {"*cd", 0, "abcdx", TRUE, FALSE, "cd"},
        {"*b*", 0, "bxx", TRUE, TRUE, "b"},             // both: the start wins
        {"*b*", 0, "xxb", TRUE, FALSE, "b"},
        {"abc*", 0, "ab", TRUE, FALSE, "abc"},          // shorter than the core
        {"a?c", 0, "abc", TRUE, FALSE, "a?c"},          // no "*": nothing to compare with
        {"*", 0, "abc", TRUE, TRUE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " / " << c.text);
        CWellListCtrl list;
        int enabled = c.enabled;
        list.m_pMatchEnabled = c.enabled < 0 ? nullptr : &enabled;
        list.m_strPattern = c.pattern;
        EXPECT_EQ(list.MatchText(c.text, c.wild), c.result);
        EXPECT_EQ(list.m_strCore, c.core);
        EXPECT_EQ(list.m_strPattern, c.pattern);
    }
}

TEST(WellListMatchTest, MatchRowAndWildcards) {
    CWellListCtrl list;
    list.m_setWells.m_WELL_NAME = "Leduc 7";
    list.m_setWells.m_UWI = "100051004510W500";
    int enabled = 1;
    int byUWI = 0;
    list.m_strPattern = "Red*";
    EXPECT_TRUE(list.MatchRow());   // no flag yet
    list.m_pMatchEnabled = &enabled;
    EXPECT_TRUE(list.MatchRow());   // no match-by pointer
    list.m_pMatchByUWI = &byUWI;
    EXPECT_FALSE(list.MatchRow());
    list.m_strPattern = "Leduc*";
    EXPECT_TRUE(list.MatchRow());
    byUWI = 1;
    EXPECT_FALSE(list.MatchRow());
    list.m_strPattern = "*W500";
    EXPECT_TRUE(list.MatchRow());
    list.m_strPattern = "0510";
    EXPECT_FALSE(list.HasWildcard());
    EXPECT_TRUE(list.MatchRow());
    enabled = 0;
    list.m_strPattern = "nothing";
    EXPECT_TRUE(list.MatchRow());   // matching disabled
    list.m_strPattern = "a?b";
    EXPECT_TRUE(list.HasWildcard());
}

}  // namespace
