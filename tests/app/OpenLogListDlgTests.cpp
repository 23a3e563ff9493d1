// The "Open Well" finder over real databases: loading wells and logs by the settings, the recent
// list, Open, sorting, column widths and popups; then every search clause as its exact text per
// server kind, run on each database and checked by the wells it finds.
#include "app/OpenLogListDlg.h"
#include "app/resources/resource.h"

#include "recordsets/LogSets.h"
#include "recordsets/WellSets.h"

#include "platform/core/CLocale.h"
#include "platform/core/Time.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "platform/ui/WinApp.h"
#include "tests/app/AppTestKit.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestProxy.h"
#include "tools/SchemaSql.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using xfer_test::DatabaseTest;

// Holds the openings of the finder's connections beside its own (its open hook) until released.
class CGate {
public:
    BOOL Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_bHolding = true;
        m_released.wait(lock, [this] { return m_bReleased; });
        m_bHolding = false;
        m_bLeft = true;
        return TRUE;
    }
    void Release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bReleased = true;
        m_released.notify_all();
    }
    bool IsHolding() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bHolding;
    }
    bool WasLeft() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bLeft;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_bHolding = false, m_bReleased = false, m_bLeft = false;
};

class FinderTest : public DatabaseTest {
protected:
    std::unique_ptr<CDatabase> MakeConnection() override { return std::make_unique<CDynaDatabase>(); }
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        m_ini = app_test::UseOwnSettings(app, "finder");
        COpenLogListDlg::SortFlag() = 1;
        CTime::SetClock([] { return static_cast<time_t>(1742036400); });   // 2025-03-15
        CWellSet well(&Db());
        CProjectSet project(&Db());
        CreateTable(Db(), well);
        CreateTable(Db(), project);
        Execute({"INSERT INTO ZQ_WELL (UWI, WELL_NAME, DRILL_TOTAL_DEPTH, SPUD_DATE, WELL_NO, ASSIGNED_FIELD) VALUES "
                 "('100051004510W500', 'O''Brien 1', 1500, '2005-03-15 00:00:00', 'A12B', 'Leduc')",
                 "INSERT INTO ZQ_WELL (UWI, WELL_NAME, DRILL_TOTAL_DEPTH, SPUD_DATE, WELL_NO, CONFIDENTIAL_FORM) VALUES "
                 "('200A010B001C0100', 'Beta', 900, '1999-12-01 00:00:00', 'X99', 'FACIES')",
                 "INSERT INTO ZQ_WELL (UWI, WELL_NAME, DRILL_TOTAL_DEPTH, WELL_NO) VALUES "
                 "('102061104511E600', 'Cabc well', 1500, 'Z1')",
                 "INSERT INTO ZQ_PROJECT (ID, PRIMARY_UWI, OBJ_TYPE) VALUES ('LOG1', '100051004510W500', 'vert')",
                 "INSERT INTO ZQ_PROJECT (ID, PRIMARY_UWI, OBJ_TYPE) VALUES ('HZ', '100051004510W500', 'HORZ')",
                 "INSERT INTO ZQ_PROJECT (ID, PRIMARY_UWI, OBJ_TYPE) VALUES ('FAC', '200A010B001C0100', 'vert')"});
    }
    void TearDown() override {
        if (m_pDlg && m_pDlg->GetSafeHwnd())
            m_pDlg->DestroyWindow();
        m_pDlg.reset();
        CFinderThreadCount::WaitForNone();   // the finder's threads left to end on their own
        CTime::SetClock(nullptr);
        std::remove(m_ini.c_str());
        AfxSetAppName(nullptr);   // the resource title again for the tests that follow
        EXPECT_EQ(driver.Unused(), "");
        DatabaseTest::TearDown();
    }
    void Set(const char* key, const char* value, const char* section = "General") {
        app.WriteProfileString(section, key, value);
    }
    CString Get(const char* key, const char* section = "General") { return app.GetProfileString(section, key, "<none>"); }
    // The finder on the test's connection (or `db`); without `countBeside` its counts run on
    // that connection alone, without `orderKeys` its windows are read by the order's query alone.
    // Unless the test holds them up (m_openHook), its connections beside are ready when it
    // returns, so that its steps run beside.
    COpenLogListDlg& Open(const char* serverKind = nullptr, BOOL countBeside = TRUE, CDatabase* db = nullptr,
                          BOOL orderKeys = TRUE) {
        m_pDlg = std::make_unique<COpenLogListDlg>();
        m_pDlg->m_pDatabase = static_cast<CDynaDatabase*>(db ? db : &Db());
        m_pDlg->m_bCountBeside = countBeside;
        m_pDlg->m_bOrderKeys = orderKeys;
        m_pDlg->m_extraConnections.m_openHook = m_openHook;
        m_pDlg->m_strServerKind = serverKind ? serverKind : ServerKind();
        EXPECT_TRUE(m_pDlg->Create(IDD_OPEN_LOG_LIST, nullptr));
        m_pDlg->ShowWindow(SW_SHOW);
        if (!m_openHook)
            m_pDlg->m_extraConnections.WaitOpened();
        return *m_pDlg;
    }
    static std::vector<std::string> Column(CListCtrl& list, int column) {
        std::vector<std::string> items;
        for (int i = 0; i < list.GetItemCount(); ++i)
            items.push_back(list.GetItemText(i, column).GetString());
        return items;
    }

    // What the wells list shows: its count, its UWIs and the selected row.
    struct Seen {
        int count;
        std::vector<std::string> uwis;
        int selected;
        bool operator==(const Seen&) const = default;
    };
    friend void PrintTo(const Seen& s, std::ostream* os) {
        *os << s.count << " rows, selected " << s.selected;
    }
    // The finder's steps over FillWells' wells, with what the list shows after each: the load,
    // then for each of two searches the search, a click with no well selected, and clicks with a
    // well selected in the first window (the place it takes counted when beyond it). `before`
    // runs before each search and click.
    std::vector<Seen> RunSteps(COpenLogListDlg& dlg, const std::function<void(COpenLogListDlg&)>& before = nullptr) {
        COpenLogListDlg::SortFlag() = 1;
        std::vector<Seen> seen;
        auto look = [&] {
            seen.push_back({dlg.m_lcWells.GetItemCount(), Column(dlg.m_lcWells, 1),
                            dlg.m_lcWells.GetNextItem(-1, LVNI_SELECTED)});
        };
        auto step = [&](const std::function<void()>& act) {
            if (before)
                before(dlg);
            act();
            look();
        };
        look();
        for (const char* filter : {"", "WELL_NAME LIKE 'name 1%'"}) {
            step([&] { dlg.ApplyFilter(filter); });
            step([&] { dlg.UserColumnClick(IDC_OLL_WELLS, 0); });
            for (int click = 0; click < 3; ++click) {
                dlg.UserListClick(IDC_OLL_WELLS, 10 + click * 40, 0);
                step([&] { dlg.UserColumnClick(IDC_OLL_WELLS, click == 2 ? 4 : 1); });
            }
        }
        return seen;
    }
    // Every well's UWI in the order the finder's list has now, read by the order's own query.
    std::vector<std::string> UwisInOrder(COpenLogListDlg& dlg) {
        std::vector<std::string> uwis;
        CWellSet wells(&Db());
        wells.m_strFilter = dlg.m_strWellFilter;
        wells.m_strSort = dlg.OrderText(dlg.m_arrOrder);
        wells.Open(CRecordset::snapshot);
        for (; !wells.IsEOF(); wells.MoveNext())
            uwis.push_back(wells.m_UWI.GetString());
        return uwis;
    }
    // 3,000 wells (their number): UWI W0000 to W2999, named in another order.
    int FillThousandsOfWells() {
        Execute({"DELETE FROM ZQ_WELL"});
        Execute({IsSQLite() ? "INSERT INTO ZQ_WELL (UWI, WELL_NAME) WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL "
                              "SELECT i + 1 FROM c WHERE i < 2999) SELECT printf('W%04d', i), 'name ' || ((i * 37) % 3000) FROM c"
                            : "INSERT INTO ZQ_WELL (UWI, WELL_NAME) SELECT 'W' || lpad(i::text, 4, '0'), 'name ' || ((i * 37) % 3000) "
                              "FROM generate_series(0, 2999) i"});
        return 3000;
    }
    // 230 wells: UWI W000 to W229, named in the reverse order, two in three in the field Leduc.
    void FillWells() {
        Execute({"DELETE FROM ZQ_WELL"});
        const int wells = 230;
        for (int i = 0; i < wells; ++i)
            Db().ExecuteSQL(CString(AfxFormatC("INSERT INTO ZQ_WELL (UWI, WELL_NAME, ASSIGNED_FIELD) VALUES "
                                               "('W%03d', 'name %03d', '%s')",
                                               i, wells - 1 - i, i % 3 ? "Leduc" : "Swan")
                                        .c_str()));
    }

    CWinApp app{"Test"};
    std::string m_ini;
    std::function<BOOL()> m_openHook;   // given to the finders Open makes
    CScriptedUiDriver driver;
    std::unique_ptr<COpenLogListDlg> m_pDlg;
};

const char* const kO = "100051004510W500";
const char* const kBeta = "200A010B001C0100";
const char* const kAbc = "102061104511E600";

TEST_P(FinderTest, WellsLogsAndTheSettingsThatRuleThem) {
    COpenLogListDlg& dlg = Open();
    EXPECT_EQ(Column(dlg.m_lcWells, 0), (std::vector<std::string>{"Beta", "Cabc well", "O'Brien 1"}));
    EXPECT_EQ(dlg.m_lcWells.GetColumnHeading(0), "Well Name            ");
    EXPECT_EQ(dlg.m_lcWells.GetColumnWidth(3), 90);
    EXPECT_EQ(dlg.m_lcWells.GetImageList(LVSIL_SMALL)->GetImageCount(), 1);
    EXPECT_EQ(dlg.GetDlgItem(IDC_OLL_CASE)->IsWindowVisible(), std::string(ServerKind()) == "ORACLE");
    EXPECT_EQ(dlg.m_strUWI, kBeta);   // the first well's logs: a facies well, its log hidden
    EXPECT_EQ(dlg.m_lbLogs.GetCount(), 0);
    EXPECT_EQ(dlg.m_cbField.GetCurSel(), 0);
    EXPECT_EQ(static_cast<CComboBox*>(dlg.GetDlgItem(IDC_OLL_YEAR))->GetCount(), 2025 - 1930 + 1);

    struct Case {
        const char* showAll;
        const char* uwi;
        int row;
        std::vector<std::string> logs;
    };
    const Case cases[] = {
        {"n", kO, 2, {"V  LOG1"}},
        {"Y", kO, 2, {"H  HZ", "V  LOG1"}},
        {"n", kBeta, 0, {}},
        {"y", kBeta, 0, {"F  FAC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.showAll << " " << c.uwi);
        Set("Show All Logs", c.showAll);
        dlg.UserListClick(IDC_OLL_WELLS, c.row, 3);   // another column: nothing
        dlg.UserListClick(IDC_OLL_WELLS, -1, 0);
        dlg.UserListClick(IDC_OLL_WELLS, c.row, 0);
        EXPECT_EQ(dlg.m_strUWI, c.uwi);
        EXPECT_EQ(app_test::ListRows(dlg.m_lbLogs), c.logs);
        EXPECT_EQ(dlg.m_lbLogs.GetCurSel(), c.logs.empty() ? -1 : 0);
    }
    // A system well lists logs only when "Edit System Log" is exactly "y".
    Execute({"INSERT INTO ZQ_PROJECT (ID, PRIMARY_UWI, OBJ_TYPE) VALUES ('SYS', 'SYSTEM (M)', 'vert')"});
    Set("Edit System Log", "Y");
    dlg.FillLogList("SYSTEM (M)");
    EXPECT_EQ(dlg.m_lbLogs.GetCount(), 0);
    Set("Edit System Log", "y");
    dlg.FillLogList("SYSTEM (M)");
    EXPECT_EQ(app_test::ListRows(dlg.m_lbLogs), std::vector<std::string>{"V  SYS"});
    dlg.DestroyWindow();

    Set("AutoLoadWells", "Y");
    COpenLogListDlg& empty = Open();
    EXPECT_EQ(empty.m_lcWells.GetItemCount(), 0);
    EXPECT_EQ(empty.m_lbLogs.GetCount(), 0);
}

TEST_P(FinderTest, RecentEntriesLoadedOpenedAndSaved) {
    Set("MRU1", "V  LOG1");
    Set("MRU2", "V  OTHER");
    Set("MRU4", "H  HZ");   // a gap: the empty MRU3 is skipped
    Set("Last MRU", "v  oth");
    COpenLogListDlg& dlg = Open();
    EXPECT_EQ(app_test::ListRows(dlg.m_lbRecent), (std::vector<std::string>{"V  LOG1", "V  OTHER", "H  HZ"}));
    EXPECT_EQ(dlg.m_lbRecent.GetCurSel(), 1);
    // Exclusive selections.
    dlg.UserListClick(IDC_OLL_WELLS, 2);
    EXPECT_EQ(dlg.m_lbLogs.GetCurSel(), 0);
    EXPECT_EQ(dlg.m_lbRecent.GetCurSel(), -1);
    dlg.UserSelect(IDC_OLL_RECENT, 2);
    EXPECT_EQ(dlg.m_lbLogs.GetCurSel(), -1);
    dlg.UserSelect(IDC_OLL_LOGS, 0);
    EXPECT_EQ(dlg.m_lbRecent.GetCurSel(), -1);
    dlg.DestroyWindow();

    // Opening an entry already listed in another case moves it to the top.
    Set("MRU1", "v  log1");
    Set("Last MRU", "not listed");
    struct Run {
        std::function<void(CDialog&)> act;
        INT_PTR result;
        std::vector<std::string> mru;   // MRU1.. afterwards
        const char* last;
    };
    const Run runs[] = {
        {[](CDialog& d) { d.UserListClick(IDC_OLL_WELLS, 2); d.UserDblClk(IDC_OLL_LOGS, 0); }, IDOK,
         {"V  LOG1", "not listed", "V  OTHER", "H  HZ"}, "V  LOG1"},
        // Nothing selected: Open does nothing; the dialog stays until Cancel.
        {[](CDialog& d) { d.UserClick(IDOK); d.UserClick(IDCANCEL); }, IDCANCEL,
         {"V  LOG1", "not listed", "V  OTHER", "H  HZ"}, "V  LOG1"},
    };
    for (const Run& r : runs) {
        COpenLogListDlg modal;
        modal.m_pDatabase = static_cast<CDynaDatabase*>(&Db());
        modal.m_strServerKind = ServerKind();
        driver.OnModal(IDD_OPEN_LOG_LIST, [&](CDialog& d) {
            if (r.result == IDCANCEL)
                static_cast<COpenLogListDlg&>(d).m_lbRecent.SetCurSel(-1);
            r.act(d);
        });
        EXPECT_EQ(modal.DoModal(), r.result);
        for (size_t i = 0; i < r.mru.size(); ++i)
            EXPECT_EQ(Get(("MRU" + std::to_string(i + 1)).c_str()), r.mru[i].c_str()) << i;
        EXPECT_EQ(Get("Last MRU"), r.last);
        if (r.result == IDOK) {
            EXPECT_EQ(modal.m_strRecent, "V  LOG1");
            EXPECT_EQ(modal.m_strUWI, kO);
        }
    }
}

TEST_P(FinderTest, ColumnSortWidthsAndPopups) {
    Execute({"INSERT INTO ZQ_WELL (UWI, WELL_NAME, DRILL_TOTAL_DEPTH) VALUES ('W4', 'Zed', NULL)"});
    COpenLogListDlg& dlg = Open();
    struct Click {
        int column;
        std::vector<std::string> uwis;
    };
    const Click clicks[] = {
        // The first click of the run sorts descending; equal depths compare as -1 in either
        // direction, so the merge's order of the two 1500 wells depends on where they stand.
        {3, {kO, kAbc, kBeta, "W4"}},
        {3, {"W4", kBeta, kO, kAbc}},
        // Descending again: two empty dates compare as 1 in both directions.
        {2, {kO, kBeta, kAbc, "W4"}},
        {0, {kBeta, kAbc, kO, "W4"}},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.column);
        dlg.UserColumnClick(IDC_OLL_WELLS, c.column);
        EXPECT_EQ(Column(dlg.m_lcWells, 1), c.uwis);
    }
    EXPECT_EQ(COpenLogListDlg::SortFlag(), 1);

    // Context help: the search string and the operator have a text; other controls none.
    struct Help {
        int id;
        const char* starts;
    };
    for (const Help& h : {Help{IDC_OLL_SEARCH, "Wildcards: \nPercent ( % ) represents any characters\n\tExample: %a%"},
                          Help{IDC_OLL_OPERATOR, "Operators:\nUse these to search for records\nof ascending"},
                          Help{IDC_OLL_FIELD, nullptr}, Help{IDOK, nullptr}}) {
        size_t before = driver.Popups().size();
        dlg.UserFocus(h.id);
        dlg.UserKey(VK_F1);
        ASSERT_EQ(driver.Popups().size(), before + (h.starts ? 1 : 0)) << h.id;
        if (h.starts) {
            const auto& popup = driver.Popups().back();
            EXPECT_EQ(popup.text.Left(static_cast<int>(std::strlen(h.starts))), h.starts);
            EXPECT_EQ(popup.background, RGB(190, 240, 185));
            EXPECT_EQ(popup.margins.left, 15);
        }
    }

    dlg.UserColumnWidth(IDC_OLL_WELLS, 1, 140);
    dlg.DestroyWindow();
    EXPECT_EQ(Get("m_nUWICol", "Open Log Columns"), "140");
    EXPECT_EQ(Get("m_nLicCol", "Open Log Columns"), "90");
}

// The list reads its rows a window at a time in the order the database gives; that order must be
// the one the list's stable sort with CompareWells gave, click after click: texts ignoring case
// with NULL as empty, equal depths reversed when descending, wells without a date reversed, ties
// keeping their order, and the selected well staying selected. 260 wells with many ties and
// NULLs, more than a window, read from the end first.
TEST_P(FinderTest, PagedRowsKeepTheOrderOfTheListsOwnSort) {
    Execute({"DELETE FROM ZQ_WELL"});
    const char* names[] = {"'alpha'", "'Alpha'", "'ALPHA'", "'beta'", "'_under'", "'[brk'", "'Zed'", "''", "NULL",
                           "'a1'", "'A10'", "'a2'", "'O''Brien'"};
    const char* depths[] = {"NULL", "900", "1500", "1500.5", "0", "-5", "1500"};
    const char* dates[] = {"NULL", "'2005-03-15 00:00:00'", "'2005-03-15 10:00:00'", "'1999-12-01 00:00:00'",
                           "'0999-01-01 00:00:00'", "'2005-03-16 00:00:00'"};
    const char* fields[] = {"NULL", "'Leduc'", "'leduc'", "'Swan Hills'", "'Beaverhill'"};
    const char* pools[] = {"NULL", "'P1'", "'p1'", "'Q'"};
    const char* directions[] = {"NULL", "'V'", "'H'"};
    const char* provinces[] = {"'AB'", "'ab'", "NULL", "'BC'"};
    const char* licences[] = {"'A12B'", "NULL", "'x9'", "'X9'", "'10'", "'9'"};
    const int wells = 260;
    for (int i = 0; i < wells; ++i)
        Db().ExecuteSQL(CString(
            AfxFormatC("INSERT INTO ZQ_WELL (UWI, WELL_NAME, DRILL_TOTAL_DEPTH, SPUD_DATE, ASSIGNED_FIELD, "
                       "FIELD_POOL_WILDCAT, HOLE_DIRECTION, PROVINCE_STATE, WELL_NO) VALUES ('%c%03d', %s, %s, %s, %s, "
                       "%s, %s, %s, %s)",
                       i % 3 ? 'W' : 'w', (i * 37) % 1000, names[i % 13], depths[i % 7], dates[(i / 2) % 6],
                       fields[i % 5], pools[(i / 3) % 4], directions[i % 3], provinces[(i / 5) % 4],
                       licences[(i / 7) % 6])
                .c_str()));
    COpenLogListDlg& dlg = Open();
    ASSERT_EQ(dlg.m_lcWells.GetItemCount(), wells);
    // The rows as entries, read from the last row up.
    auto rows = [&] {
        std::vector<CWellEntry> entries(static_cast<size_t>(wells));
        for (int row = wells - 1; row >= 0; --row) {
            CWellEntry& e = entries[static_cast<size_t>(row)];
            CString* texts[] = {&e.m_strWellName, &e.m_strUWI,        &e.m_strSpudDate,     &e.m_strTotalDepth,
                                &e.m_strField,    &e.m_strPool,       &e.m_strHoleDirection, &e.m_strProvState,
                                &e.m_strLicense};
            for (int column = 0; column < 9; ++column)
                *texts[column] = dlg.m_lcWells.GetItemText(row, column);
        }
        return entries;
    };
    auto uwis = [](const std::vector<CWellEntry>& entries) {
        std::vector<std::string> out;
        for (const CWellEntry& e : entries)
            out.push_back(e.m_strUWI.GetString());
        return out;
    };
    std::vector<CWellEntry> expected = rows();
    EXPECT_EQ(expected.front().m_strWellName, "");   // the first by name ('' and NULL), UWI deciding
    const std::vector<std::string> first = uwis(expected);
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), size_t(wells));
    const int clicks[] = {3, 3, 2, 0, 3, 4, 2, 2, 1, 5, 3, 8, 6, 7, 0, 2, 3};
    int step = 0;
    for (int column : clicks) {
        SCOPED_TRACE(testing::Message() << "click " << step << " on column " << column);
        if (step % 4 == 1)
            dlg.UserListClick(IDC_OLL_WELLS, (step * 53) % wells, 0);
        const int selected = dlg.m_lcWells.GetNextItem(-1, LVNI_SELECTED);
        const CString selectedUWI = selected >= 0 ? dlg.m_lcWells.GetItemText(selected, 1) : CString();
        dlg.UserColumnClick(IDC_OLL_WELLS, column);
        AfxMergeSort(expected, [column](const CWellEntry& a, const CWellEntry& b) {
            return COpenLogListDlg::CompareWells(&a, &b, column);
        });
        EXPECT_EQ(uwis(rows()), uwis(expected));
        const int now = dlg.m_lcWells.GetNextItem(-1, LVNI_SELECTED);
        EXPECT_EQ(now >= 0 ? dlg.m_lcWells.GetItemText(now, 1) : CString(), selectedUWI);
        ++step;
    }
}

// A date click puts the wells without a shown date (NULL, or a year out of range) before or after
// the dated ones and reverses their order; the selected well, beyond the first window, must be
// found at its new place whether it has a date or not, in both directions.
TEST_P(FinderTest, DateClicksKeepTheSelectedWellAtItsPlace) {
    Execute({"DELETE FROM ZQ_WELL"});
    const char* dates[] = {"NULL", "'2005-03-15 10:00:00'", "'0999-01-01 00:00:00'", "'1999-12-01 00:00:00'",
                           "'2005-03-15 00:00:00'", "'9999-12-31 00:00:00'", "'1000-01-01 00:00:00'"};
    const int wells = 230;
    for (int i = 0; i < wells; ++i)
        Db().ExecuteSQL(CString(AfxFormatC("INSERT INTO ZQ_WELL (UWI, WELL_NAME, SPUD_DATE) VALUES ('W%03d', '%s', %s)",
                                           (i * 89) % 1000, i % 4 ? "name" : "Name", dates[i % 7])
                                    .c_str()));
    COpenLogListDlg& dlg = Open();
    ASSERT_EQ(dlg.m_lcWells.GetItemCount(), wells);
    auto rows = [&] {
        std::vector<CWellEntry> entries(static_cast<size_t>(wells));
        for (int row = 0; row < wells; ++row) {
            entries[static_cast<size_t>(row)].m_strUWI = dlg.m_lcWells.GetItemText(row, 1);
            entries[static_cast<size_t>(row)].m_strSpudDate = dlg.m_lcWells.GetItemText(row, 2);
            entries[static_cast<size_t>(row)].m_strWellName = dlg.m_lcWells.GetItemText(row, 0);
        }
        return entries;
    };
    std::vector<CWellEntry> expected = rows();
    // Each click with a well selected that the click puts beyond the first window (the first
    // click sorts descending: wells without a date last), without a date or with one.
    const struct {
        int column;
        bool dated;
    } clicks[] = {{2, false}, {2, true}, {0, true}, {2, true}, {2, false}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << (c.dated ? " dated" : " undated"));
        // The order the click gives: the list's sort with the direction flag the click sets.
        const int flag = COpenLogListDlg::SortFlag();
        COpenLogListDlg::SortFlag() = flag ? 0 : 1;
        std::vector<CWellEntry> after = expected;
        AfxMergeSort(after, [&c](const CWellEntry& a, const CWellEntry& b) {
            return COpenLogListDlg::CompareWells(&a, &b, c.column);
        });
        COpenLogListDlg::SortFlag() = flag;
        int place = wells - 1;
        while (place > 0 && after[static_cast<size_t>(place)].m_strSpudDate.IsEmpty() == c.dated)
            --place;
        ASSERT_GE(place, 100);
        const CString selectedUWI = after[static_cast<size_t>(place)].m_strUWI;
        int row = 0;
        while (expected[static_cast<size_t>(row)].m_strUWI != selectedUWI)
            ++row;
        dlg.UserListClick(IDC_OLL_WELLS, row, 0);
        dlg.UserColumnClick(IDC_OLL_WELLS, c.column);
        expected = after;
        const std::vector<CWellEntry> now = rows();
        for (int r = 0; r < wells; ++r)
            ASSERT_EQ(now[static_cast<size_t>(r)].m_strUWI, expected[static_cast<size_t>(r)].m_strUWI) << r;
        EXPECT_EQ(dlg.m_lcWells.GetNextItem(-1, LVNI_SELECTED), place);
    }
}

// The counts run beside the window on a second connection: a load, a filtered load and clicks
// with a well selected (beyond the first window or in it) or without give the count, rows and
// selection the dialog's connection alone gives.
TEST_P(FinderTest, CountsBesideTheWindowGiveWhatTheDialogsConnectionAloneGives) {
    FillWells();
    auto run = [&](BOOL beside) {
        COpenLogListDlg& dlg = Open(nullptr, beside);
            std::vector<Seen> seen = RunSteps(dlg);
        dlg.DestroyWindow();
        return seen;
    };
    const std::vector<Seen> beside = run(TRUE);
    const std::vector<Seen> alone = run(FALSE);
    EXPECT_EQ(beside, alone);
    EXPECT_EQ(alone[7].count, 100);   // the filtered load
    // The selected well's place counted, beyond the first window, at least once.
    EXPECT_TRUE(std::any_of(alone.begin(), alone.end(), [](const Seen& s) { return s.selected >= 100; }));
}

// The connections beside the dialog's fail, are lost, cannot be opened or are slow to open: each
// step still gives what the dialog's connection alone gives, and shows no message.
//   - a query that fails beside only (ZQ_WELL there a view of that session that lacks the
//     columns): the connection kept, the work done again on the dialog's;
//   - (PostgreSQL) the sessions beside ended before each step, as a restarted server or a dropped
//     link ends them: closed, the work done on the dialog's, and opened again beside;
//   - the log-ins refused: everything on the dialog's connection;
//   - a log-in that does not end: no step waits for it (each one ends while it is held).
TEST_P(FinderTest, StepsOutliveConnectionsBesideThatFailOrCannotBeHad) {
    FillWells();
    const std::vector<Seen> alone = [&] {
        COpenLogListDlg& dlg = Open(nullptr, FALSE);
        std::vector<Seen> seen = RunSteps(dlg);
        dlg.DestroyWindow();
        return seen;
    }();
    auto onEachBeside = [](COpenLogListDlg& dlg, std::initializer_list<const char*> statements) {
        dlg.m_extraConnections.WaitOpened();
        int ready = 0;
        for (size_t i = 0; i < CFinderConnections::kMaxConnections; ++i)
            if (CDatabase* db = dlg.m_extraConnections.Ready(i)) {
                ++ready;
                for (const char* sql : statements) {
                    try {
                        db->ExecuteSQL(sql);
                    } catch (CDBException&) {
                        // the session ends as the statement runs
                    }
                }
            }
        EXPECT_GE(ready, 1);
    };
    // ZQ_WELL there a view of that session whose every query fails as it runs.
    auto breakBeside = [&](COpenLogListDlg& dlg) {
        if (IsSQLite())
            onEachBeside(dlg, {"CREATE TEMP TABLE FINDER_GONE (X INTEGER)",
                               "CREATE TEMP VIEW ZQ_WELL AS SELECT X FROM FINDER_GONE", "DROP TABLE FINDER_GONE"});
        else
            onEachBeside(dlg, {"CREATE TEMP VIEW ZQ_WELL AS SELECT 1 AS X WHERE 1 / (SELECT 0) = 1"});
    };
    auto gate = std::make_shared<CGate>();
    const struct Case {
        const char* name;
        bool serverOnly;
        std::function<BOOL()> hook;
        std::function<void(COpenLogListDlg&)> setUp;   // once the finder is open
        std::function<void(COpenLogListDlg&)> before;   // before each step
        bool readyAfter;   // a connection beside ready once the openings have ended
    } cases[] = {
        {"a query fails beside", false, nullptr, breakBeside, nullptr, true},
        {"sessions beside ended", true, nullptr, nullptr,
         [&](COpenLogListDlg& dlg) { onEachBeside(dlg, {"SELECT pg_terminate_backend(pg_backend_pid())"}); }, true},
        {"log-ins refused", false, [] { return FALSE; }, nullptr, nullptr, false},
        {"a log-in held up", false, [gate] { return gate->Wait(); }, nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.serverOnly && IsSQLite())
            continue;
        m_openHook = c.hook;
        COpenLogListDlg& dlg = Open();
        if (c.setUp)
            c.setUp(dlg);
        const std::vector<Seen> seen = RunSteps(dlg, c.before);
        EXPECT_EQ(seen, alone);
        EXPECT_TRUE(driver.Boxes().empty());
        if (c.hook && c.readyAfter) {
            EXPECT_TRUE(gate->IsHolding());   // every step ended while the log-in was held
            gate->Release();
        }
        dlg.m_extraConnections.WaitOpened();
        CDatabase* beside = dlg.m_extraConnections.Ready(0);
        EXPECT_EQ(beside != nullptr, c.readyAfter);
        if (beside) {
            EXPECT_FALSE(beside->IsLost());
        }
        dlg.DestroyWindow();
        m_pDlg.reset();
    }
    m_openHook = nullptr;
}

// A search whose count fails beside the window (its filter names a table of the dialog's session
// only) is counted again on the dialog's connection: the wells it finds, and no message.
TEST_P(FinderTest, ASearchThatOnlyTheDialogsConnectionCanCountIsCountedThere) {
    Execute({IsSQLite() ? "CREATE TEMP TABLE FINDER_HERE (U VARCHAR(20))" : "CREATE TEMPORARY TABLE FINDER_HERE (U VARCHAR(20))"});
    Db().ExecuteSQL(CString("INSERT INTO FINDER_HERE (U) VALUES ('") + kBeta + "')");
    COpenLogListDlg& dlg = Open();
    ASSERT_NE(dlg.m_extraConnections.Ready(0), nullptr);
    dlg.ApplyFilter("UWI IN (SELECT U FROM FINDER_HERE)");
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_EQ(Column(dlg.m_lcWells, 1), std::vector<std::string>{kBeta});
    EXPECT_NE(dlg.m_extraConnections.Ready(0), nullptr);   // kept: the failure was the query's
}

// The finder ends at once while a connection beside is still being opened: the opening thread,
// released afterwards, closes what it opened and ends on its own.
TEST_P(FinderTest, AFinderEndsAtOnceWhileAConnectionBesideOpens) {
    auto gate = std::make_shared<CGate>();
    m_openHook = [gate] { return gate->Wait(); };
    COpenLogListDlg& dlg = Open();
    EXPECT_EQ(dlg.m_lcWells.GetItemCount(), 3);
    while (!gate->IsHolding())
        std::this_thread::yield();
    std::promise<void> ended;
    std::thread release([gate, done = ended.get_future()] {
        done.wait_for(std::chrono::seconds(20));   // no longer than that, if the end waits
        gate->Release();
    });
    dlg.DestroyWindow();
    m_pDlg.reset();
    EXPECT_TRUE(gate->IsHolding());   // ended with the log-in still held
    ended.set_value();
    release.join();
    CFinderThreadCount::WaitForNone();
    EXPECT_TRUE(gate->WasLeft());
    m_openHook = nullptr;
}

// A connection beside that could not be opened is opened again by a later step once its retry
// is due, and not before.
TEST_P(FinderTest, AConnectionBesideThatCouldNotBeOpenedIsTriedAgain) {
    auto refusals = std::make_shared<std::atomic<int>>(1);
    m_openHook = [refusals] { return (*refusals)-- > 0 ? FALSE : TRUE; };
    COpenLogListDlg& dlg = Open();
    dlg.m_extraConnections.WaitOpened();
    EXPECT_EQ(dlg.m_extraConnections.Ready(0), nullptr);
    dlg.m_extraConnections.WaitOpened();
    EXPECT_EQ(dlg.m_extraConnections.Ready(0), nullptr);   // not yet due
    dlg.m_extraConnections.m_retryAfter = std::chrono::steady_clock::duration::zero();
    dlg.ApplyFilter("");   // a step: the opening is tried again beside it
    dlg.m_extraConnections.WaitOpened();
    EXPECT_NE(dlg.m_extraConnections.Ready(0), nullptr);
    EXPECT_EQ(Column(dlg.m_lcWells, 1), (std::vector<std::string>{kO, kAbc, kBeta}));
    m_openHook = nullptr;
}

// The first connection beside runs the work it is opened with (on PostgreSQL, a read of every
// well, see StartCountDatabase) once, before it is ready: a work that takes a while (about half a
// second) has stored its row when the connection is first found ready. The others do not run it,
// and work that fails leaves the connection ready all the same.
TEST_P(FinderTest, TheFirstConnectionBesideRunsItsFirstWorkBeforeItIsReady) {
    const std::string table = xfer_test::UniqueName("ZQ_FIRST_WORK");
    Execute({("CREATE TABLE " + table + " (N INTEGER)").c_str()});
    const std::string slowOne = IsSQLite()
        ? "SELECT 1 FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000000) "
          "SELECT COUNT(*) FROM c)"
        : "SELECT 1 FROM pg_sleep(0.5)";
    CFinderConnections connections;
    connections.Start(Db(), 2, ("INSERT INTO " + table + " (N) " + slowOne).c_str());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!connections.Ready(0) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_NE(connections.Ready(0), nullptr);
    EXPECT_EQ(CountRows(table.c_str()), 1) << "ready before its first work had run";
    connections.WaitOpened();
    EXPECT_NE(connections.Ready(0), nullptr);
    EXPECT_NE(connections.Ready(1), nullptr);
    EXPECT_EQ(CountRows(table.c_str()), 1);
    connections.End();
    connections.Start(Db(), 1, "SELECT N FROM ZQ_NO_SUCH_TABLE");
    connections.WaitOpened();
    EXPECT_NE(connections.Ready(0), nullptr);
    connections.End();
    Execute({("DROP TABLE " + table).c_str()});
}

// The finder ends at once while the keys of its order are being sorted: the sort (slowed by the
// search's own condition, which costs the load as much) finishes on its own connection.
TEST_P(FinderTest, AFinderEndsAtOnceWhileItsOrdersKeysAreSorted) {
    FillWells();
    COpenLogListDlg& dlg = Open();
    const char* slow = IsSQLite()
        ? "(SELECT COUNT(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
          "WHERE x < 20000 + length(UWI)) SELECT x FROM c)) > 0"
        : "(SELECT COUNT(*) FROM generate_series(1, 200000 + length(UWI))) > 0";
    const auto loadStart = std::chrono::steady_clock::now();
    dlg.ApplyFilter(slow);
    const auto load = std::chrono::steady_clock::now() - loadStart;
    ASSERT_EQ(dlg.m_lcWells.GetItemCount(), 230);
    ASSERT_TRUE(dlg.WaitForOrderKeysReading()) << "the keys' read never began";
    const auto endStart = std::chrono::steady_clock::now();
    dlg.DestroyWindow();
    const auto end = std::chrono::steady_clock::now() - endStart;
    m_pDlg.reset();
    EXPECT_LT(end, load / 4) << std::chrono::duration<double>(load).count() << " s to load";
    CFinderThreadCount::WaitForNone();
    EXPECT_TRUE(driver.Boxes().empty());
}

// A window read by the order's query for longer than the keys wait before their read (a second):
// their read, a sort of every well, does not start beside it, only once it has ended.
TEST_P(FinderTest, AWindowReadByTheOrdersQueryHoldsTheKeysReadUntilItEnds) {
    if (IsSQLite())
        GTEST_SKIP() << "the keys' reads in progress are told by PostgreSQL's view of its sessions";
    FillWells();
    COpenLogListDlg& dlg = Open();
    // Every scan of the filter's wells sleeps 8.1 ms a well: about 1.9 s (the keys' read too). Its
    // name tells this test's queries from those of the tests running beside it on the server.
    const std::string name = xfer_test::UniqueName("held");
    dlg.ApplyFilter(CString("(SELECT 1 FROM pg_sleep(0.0081 + 0 * length(UWI))) = 1 AND UWI <> '" + name + "'"));
    dlg.UserColumnClick(IDC_OLL_WELLS, 0);   // an order no index gives: every window scans every well
    ASSERT_EQ(dlg.m_lcWells.GetItemCount(), 230);
    // The keys' reads of this test's filter running on the server, 1.4 s into the window's read.
    long reads = -1;
    std::thread watch([&] {
        CDatabase db;
        Database().Open(db);
        std::this_thread::sleep_for(std::chrono::milliseconds(1400));
        reads = xfer_test::CountRows(db, "pg_stat_activity",
                                     ("state = 'active' AND pid <> pg_backend_pid() AND query LIKE '%xfer_order_keys%' "
                                      "AND query LIKE '%" + name + "%'").c_str());
    });
    const auto start = std::chrono::steady_clock::now();
    const CString uwi = dlg.m_lcWells.GetItemText(180, 1);   // beyond the load's window
    const auto window = std::chrono::steady_clock::now() - start;
    watch.join();
    EXPECT_EQ(uwi.GetString(), UwisInOrder(dlg)[180]);
    ASSERT_GT(window, std::chrono::milliseconds(1500)) << "the window's read was not slow enough to tell";
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(dlg.WaitForOrderKeys());   // read once the step has ended
}

// A window far from both ends while the keys of the order are being read (their read held in
// progress by its hook): it is read at once by the order's query, without waiting for them, and
// their read goes on beside it (not begun again) to serve the steps that follow.
TEST_P(FinderTest, AFarWindowIsReadWhileTheOrdersKeysAreStillBeingRead) {
    const int wells = FillThousandsOfWells();   // row 1500: a thousand rows and a quarter of the list from either end
    COpenLogListDlg::SortFlag() = 1;
    COpenLogListDlg& dlg = Open();
    CGate gate;
    std::atomic<int> reads{0};
    dlg.m_orderKeysReadHook = [&] {
        ++reads;
        gate.Wait();
    };
    // Released by the test, or after a minute if the window waits for the keys (the test then fails).
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        for (auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             !done && std::chrono::steady_clock::now() < limit;)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        gate.Release();
    });
    dlg.UserColumnClick(IDC_OLL_WELLS, 0);   // by name
    ASSERT_EQ(dlg.m_lcWells.GetItemCount(), wells);
    for (auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         !gate.IsHolding() && std::chrono::steady_clock::now() < limit;)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(gate.IsHolding()) << "the keys' read did not begin";
    const std::vector<std::string> expected = UwisInOrder(dlg);
    ASSERT_EQ(expected.size(), static_cast<size_t>(wells));
    for (int row : {1500, 1475, 1574})
        EXPECT_EQ(dlg.m_lcWells.GetItemText(row, 1).GetString(), expected[static_cast<size_t>(row)]) << "row " << row;
    EXPECT_TRUE(gate.IsHolding()) << "the window waited for the keys";
    done = true;
    gate.Release();
    watchdog.join();
    EXPECT_TRUE(dlg.WaitForOrderKeys());
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(dlg.m_lcWells.GetItemText(2200, 1).GetString(), expected[2200]);
    dlg.m_orderKeysReadHook = nullptr;
}

// The steps after a jump far from both ends at once after a click (lower in the scroll bar, End;
// higher after a jump in the upper half) are read by the keys of the part of the list between the
// jump and its nearer end, read beside the jump, while the keys of the whole order are still
// being read (held by their hook): for each direction of the part, every such window by the
// part's keys, its rows those of the order. The whole order's keys are read once each.
TEST_P(FinderTest, TheStepsAfterAFarJumpAreReadByTheKeysOfItsPart) {
    const int wells = FillThousandsOfWells();
    COpenLogListDlg::SortFlag() = 1;
    COpenLogListDlg& dlg = Open();
    std::array<CGate, 2> gates;
    std::atomic<int> reads{0};
    dlg.m_orderKeysReadHook = [&] { gates[std::min(reads++, 1)].Wait(); };
    // Released by the test, or after two minutes should it hang (the test then fails).
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        for (auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
             !done && std::chrono::steady_clock::now() < limit;)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (CGate& gate : gates)
            gate.Release();
    });
    // The jump's row, then rows of the part it leads to: from the end (rows 575 on), from the
    // start (up to row 2475).
    const struct {
        int jump;
        std::vector<int> then;
    } cases[] = {{1600, {2400, 2999, 700}}, {1400, {2300, 200, 2390}}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        dlg.UserColumnClick(IDC_OLL_WELLS, 0);   // by name, then by name descending
        const std::vector<std::string> expected = UwisInOrder(dlg);
        EXPECT_EQ(dlg.m_lcWells.GetItemCount(), wells);
        EXPECT_EQ(expected.size(), static_cast<size_t>(wells));
        if (dlg.m_lcWells.GetItemCount() != wells || expected.size() != static_cast<size_t>(wells))
            break;
        EXPECT_EQ(dlg.m_lcWells.GetItemText(c.jump, 1).GetString(), expected[static_cast<size_t>(c.jump)]) << "jump " << c.jump;
        EXPECT_TRUE(dlg.WaitForOrderKeysPart()) << "jump " << c.jump;
        for (int row : c.then) {
            const int before = dlg.WindowsReadByKeys();
            EXPECT_EQ(dlg.m_lcWells.GetItemText(row, 1).GetString(), expected[static_cast<size_t>(row)]) << "row " << row;
            EXPECT_EQ(dlg.WindowsReadByKeys(), before + 1) << "row " << row << " was not read by the part's keys";
        }
        for (auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             !gates[i].IsHolding() && std::chrono::steady_clock::now() < limit;)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(gates[i].IsHolding()) << "the whole order's keys are not read beside";
        gates[i].Release();
        EXPECT_TRUE(dlg.WaitForOrderKeys()) << "jump " << c.jump;
    }
    done = true;
    watchdog.join();
    EXPECT_EQ(reads, 2);
    dlg.m_orderKeysReadHook = nullptr;
}

// A UWI holding the keys' separator and a well without a UWI: the keys are not used, and every
// window holds the rows the order's query gives there, whether read by its offset (from either
// end), as the first rows of a click's order (on SQLite in ranges of the table) or around a
// selected well.
TEST_P(FinderTest, WindowsBesideASeparatorInAUwiAndAMissingUwiAreExact) {
    FillWells();
    Execute({"INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES (NULL, 'name 040 no uwi')",
             IsSQLite() ? "INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('W' || char(1) || 'X', 'name 200 split')"
                        : "INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('W' || chr(1) || 'X', 'name 200 split')"});
    COpenLogListDlg::SortFlag() = 1;
    COpenLogListDlg& dlg = Open();
    EXPECT_FALSE(dlg.WaitForOrderKeys());
    // The rows of the window the step read (from `first`, the well without a UWI among them),
    // then every row from the end.
    auto expectRows = [&](const char* step, int first) {
        const std::vector<std::string> expected = UwisInOrder(dlg);
        ASSERT_EQ(expected.size(), 232u);
        const auto missing = std::find(expected.begin(), expected.end(), "") - expected.begin();
        ASSERT_TRUE(missing >= first && missing < first + 100) << step;
        ASSERT_EQ(dlg.m_lcWells.GetItemCount(), 232) << step;
        for (int row = first; row < std::min(first + 100, 232); ++row)
            EXPECT_EQ(dlg.m_lcWells.GetItemText(row, 1).GetString(), expected[static_cast<size_t>(row)]) << step << ", row " << row;
        for (int row = 231; row >= 0; --row)
            EXPECT_EQ(dlg.m_lcWells.GetItemText(row, 1).GetString(), expected[static_cast<size_t>(row)]) << step << ", row " << row;
    };
    expectRows("opened", 0);
    dlg.UserColumnClick(IDC_OLL_WELLS, 0);   // by name descending, then ascending
    dlg.UserColumnClick(IDC_OLL_WELLS, 0);
    expectRows("a click", 0);
    EXPECT_FALSE(dlg.WaitForOrderKeys());
    dlg.UserListClick(IDC_OLL_WELLS, 45, 0);
    dlg.UserColumnClick(IDC_OLL_WELLS, 0);
    ASSERT_EQ(dlg.m_lcWells.GetNextItem(-1, LVNI_SELECTED), 186);
    expectRows("a click with a well selected", 186 - 50);
}

// A search's first rows are read while it is counted beside them: a list shorter than a window,
// with a well without a UWI inside it or with none, shows its wells in their order.
TEST_P(FinderTest, ASearchShorterThanAWindowReadWhileItIsCountedShowsEveryWell) {
    FillWells();
    Execute({"INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES (NULL, 'name 005 no uwi')"});
    COpenLogListDlg& dlg = Open();
    ASSERT_NE(dlg.m_extraConnections.Ready(0), nullptr);
    dlg.UserType(IDC_OLL_FIELD, "well_name");   // the list by name: the well without a UWI among the others
    const struct {
        const char* filter;
        size_t wells;
    } searches[] = {{"WELL_NAME LIKE 'name 00%'", 11}, {"WELL_NAME LIKE 'name 01%'", 10}};
    for (const auto& search : searches) {
        dlg.ApplyFilter(search.filter);
        const std::vector<std::string> expected = UwisInOrder(dlg);
        ASSERT_EQ(expected.size(), search.wells) << search.filter;
        EXPECT_EQ(Column(dlg.m_lcWells, 1), expected) << search.filter;
    }
}

// Wells that share a UWI (the schema lets them), one beside its twin in the order and one far from
// it, in a window with a well without a UWI: every window read by its offset holds the rows the
// order's query gives there.
TEST_P(FinderTest, WindowsReadByTheirOffsetAreExactWhereWellsShareAUwi) {
    FillWells();
    Execute({"INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('W100', 'name 129 twin')",
             "INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('W090', 'name 000 twin')",   // W090: name 139
             "INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES (NULL, 'name 130 no uwi')"});
    COpenLogListDlg::SortFlag() = 1;
    COpenLogListDlg& dlg = Open(nullptr, TRUE, nullptr, FALSE);   // by the order's query alone
    dlg.UserColumnClick(IDC_OLL_WELLS, 0);   // by name descending, then ascending
    dlg.UserColumnClick(IDC_OLL_WELLS, 0);
    const std::vector<std::string> expected = UwisInOrder(dlg);
    ASSERT_EQ(expected.size(), 233u);
    ASSERT_EQ(dlg.m_lcWells.GetItemCount(), 233);
    for (int row = 0; row < 233; ++row)
        EXPECT_EQ(dlg.m_lcWells.GetItemText(row, 1).GetString(), expected[static_cast<size_t>(row)]) << "row " << row;
}

// Keys longer than the pieces they are read in (SQLite: 64 KiB; PostgreSQL: eight pages of the
// server's table of them, about 1,400 keys), some not ASCII: the windows read by them are those
// the order's query reads. PostgreSQL also in a read-only session (as on a standby), which keeps
// no table of the keys and gives them as one text.
TEST_P(FinderTest, KeysReadInManyPiecesGiveTheOrdersWindows) {
    Execute({"DELETE FROM ZQ_WELL"});
    const int wells = 10000;   // 17 bytes a key with its separator: three pieces of SQLite's, eight of PostgreSQL's
    const CString uwi = "'W' || CASE WHEN i % 7 = 0 THEN '\xC9' ELSE 'x' END || ";
    Execute({IsSQLite() ? "INSERT INTO ZQ_WELL (UWI, WELL_NAME) WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL "
                          "SELECT i + 1 FROM c WHERE i < 9999) SELECT " + uwi +
                              "printf('%05d', i) || 'ABCDEFGHI', 'name ' || ((i * 37) % 10000) FROM c"
                        : "INSERT INTO ZQ_WELL (UWI, WELL_NAME) SELECT " + uwi +
                              "lpad(i::text, 5, '0') || 'ABCDEFGHI', 'name ' || ((i * 37) % 10000) FROM generate_series(0, 9999) i"});
    COpenLogListDlg::SortFlag() = 1;
    auto expectWindows = [&](COpenLogListDlg& dlg, const char* session) {
        for (int step = 0; step < 2; ++step) {
            if (step == 1)
                dlg.UserColumnClick(IDC_OLL_WELLS, 1);   // by UWI: the keys not ASCII together
            ASSERT_EQ(dlg.m_lcWells.GetItemCount(), wells);
            ASSERT_TRUE(dlg.WaitForOrderKeys()) << session << ", " << step;
            const std::vector<std::string> expected = UwisInOrder(dlg);
            ASSERT_EQ(expected.size(), static_cast<size_t>(wells));
            for (int row = wells - 1; row >= 0; row -= 37)
                EXPECT_EQ(dlg.m_lcWells.GetItemText(row, 1).GetString(), expected[static_cast<size_t>(row)])
                    << session << ", " << step << ", row " << row;
        }
    };
    expectWindows(Open(), "read-write");
    if (IsSQLite())
        return;
    m_pDlg->DestroyWindow();
    m_pDlg.reset();
    CString connect = Database().GetConnect();
    const int settings = connect.Find("ConnSettings={");
    ASSERT_GE(settings, 0);
    connect.Insert(settings + 14, "SET default_transaction_read_only = on; ");
    CDynaDatabase readOnly;
    ASSERT_TRUE(readOnly.Open(nullptr, FALSE, FALSE, connect));
    expectWindows(Open(nullptr, TRUE, &readOnly), "read-only");
    m_pDlg->DestroyWindow();
    m_pDlg.reset();
}

// The dialog's own connection lost (PostgreSQL: its session ended) is told once by each step
// that meets it, in the database's words, whatever runs beside; rows that cannot be read are
// told once (scrolling), and not again by a step that tells its own.
TEST_P(FinderTest, ALostDialogConnectionIsToldOncePerStep) {
    if (IsSQLite())
        return;   // a SQLite connection is not lost
    FillWells();
    CDynaDatabase own;
    Database().Open(own);
    COpenLogListDlg& dlg = Open(nullptr, TRUE, &own);
    ASSERT_EQ(dlg.m_lcWells.GetItemCount(), 230);
    try {
        own.ExecuteSQL("SELECT pg_terminate_backend(pg_backend_pid())");
    } catch (CDBException&) {
        // the session ends as the statement runs
    }
    const std::function<void()> steps[] = {
        [&] {   // scrolling down the list, every row drawn
            for (int row = 100; row < 230; ++row)
                EXPECT_EQ(dlg.m_lcWells.GetItemText(row, 1), "");
        },
        [&] { dlg.ApplyFilter("ASSIGNED_FIELD = 'Leduc'"); },
        [&] { dlg.UserColumnClick(IDC_OLL_WELLS, 0); },
        [&] {
            dlg.UserListClick(IDC_OLL_WELLS, 10, 0);
            dlg.UserColumnClick(IDC_OLL_WELLS, 4);
        },
    };
    size_t boxes = 0;
    for (const auto& step : steps) {
        driver.AnswerBox(IDOK);
        step();
        ASSERT_EQ(driver.Boxes().size(), ++boxes);
        EXPECT_EQ(driver.Boxes().back().text, driver.Boxes().front().text);
    }
    EXPECT_FALSE(driver.Boxes().front().text.IsEmpty());
    EXPECT_TRUE(own.IsLost());
    dlg.DestroyWindow();
    m_pDlg.reset();
}

// Connections beside held by a peer that never answers (a proxy between that stops forwarding
// them; the dialog's own connection still forwarded): the work each step gave them is given up
// within the bound of work beside and done again on the dialog's connection, so that every step
// (a search, a column click with a well selected and without, a jump to the list's far end) shows
// what a finder without connections beside shows, with no message; the finder then ends at once.
TEST_P(FinderTest, WorkBesideThatAPeerHoldsIsDoneOnTheDialogsConnectionWithinItsBound) {
    if (IsSQLite())
        return;   // no peer
    FillWells();
    auto proxy = std::make_unique<xfer_test::CTestProxy>(xfer_test::PgHost(), xfer_test::PgPort());
    CDynaDatabase own;
    ASSERT_TRUE(own.Open(nullptr, FALSE, FALSE,
                         Database().GetConnect() + "Servername=127.0.0.1;Port=" + std::to_string(proxy->GetPort()).c_str() + ";"));
    auto steps = [&](COpenLogListDlg& dlg, std::vector<double>& seconds) {
        const std::function<void()> acts[] = {
            [&] { dlg.ApplyFilter("ASSIGNED_FIELD = 'Leduc'"); },
            [&] {
                dlg.UserListClick(IDC_OLL_WELLS, 10, 0);
                dlg.UserColumnClick(IDC_OLL_WELLS, 0);
            },
            [&] {
                dlg.UserListClick(IDC_OLL_WELLS, 0, 0);
                dlg.UserColumnClick(IDC_OLL_WELLS, 1);
            },
            [&] { dlg.m_lcWells.GetItemText(dlg.m_lcWells.GetItemCount() - 1, 1); },
        };
        std::vector<Seen> seen;
        for (const auto& act : acts) {
            const auto start = std::chrono::steady_clock::now();
            act();
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            seen.push_back({dlg.m_lcWells.GetItemCount(), Column(dlg.m_lcWells, 1), dlg.m_lcWells.GetNextItem(-1, LVNI_SELECTED)});
        }
        return seen;
    };
    std::vector<double> seconds;
    const std::vector<Seen> expected = [&] {
        COpenLogListDlg::SortFlag() = 1;
        COpenLogListDlg& dlg = Open(nullptr, FALSE);
        std::vector<Seen> seen = steps(dlg, seconds);
        dlg.DestroyWindow();
        return seen;
    }();
    ASSERT_EQ(expected[0].count, 153);
    COpenLogListDlg::SortFlag() = 1;
    COpenLogListDlg& dlg = Open(nullptr, TRUE, &own);
    dlg.m_extraConnections.WaitOpened();
    ASSERT_NE(dlg.m_extraConnections.Ready(0), nullptr);
    const size_t silenced = proxy->GetConnectionCount();   // the dialog's own is the first
    ASSERT_GE(silenced, 2u);
    for (size_t i = 1; i < silenced; ++i)
        proxy->Silence(i);
    seconds.clear();
    EXPECT_EQ(steps(dlg, seconds), expected);
    EXPECT_TRUE(driver.Boxes().empty());
    // Each step within the bound of work beside, with room for a loaded machine.
    for (const double s : seconds)
        EXPECT_LT(s, 45.0);
    size_t given = 0;   // silenced connections that were sent work
    for (size_t i = 1; i < silenced; ++i)
        given += proxy->GetHeldBytes(i) > 0 ? 1 : 0;
    EXPECT_GE(given, 1u);
    const auto start = std::chrono::steady_clock::now();
    dlg.DestroyWindow();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    m_pDlg.reset();
    proxy.reset();   // the work left to its threads fails, and they end
    CFinderThreadCount::WaitForNone();
}

// Where a second connection would not see the dialog's rows, the counts stay on the dialog's
// connection: inside its transaction (a well not yet committed), and on a SQLite database in
// memory.
TEST_P(FinderTest, CountsStayOnTheDialogsConnectionWhereASecondWouldNotSeeItsRows) {
    ASSERT_TRUE(Db().BeginTrans());
    Db().ExecuteSQL("INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('300', 'Uncommitted')");
    {
        COpenLogListDlg& dlg = Open();
        EXPECT_EQ(dlg.m_lcWells.GetItemCount(), 4);
        EXPECT_EQ(dlg.m_lcWells.GetItemText(3, 0), "Uncommitted");
        dlg.DestroyWindow();
    }
    Db().Rollback();
    if (!IsSQLite())
        return;
    CString connect = Database().GetConnect();
    connect = connect.Left(connect.Find("Database=")) + "Database=:memory:;";
    CDynaDatabase memory;
    ASSERT_TRUE(memory.Open(nullptr, FALSE, FALSE, connect));
    CWellSet well(&memory);
    CreateTable(memory, well);
    memory.ExecuteSQL("INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('A1', 'In memory'), ('A2', 'Also')");
    COpenLogListDlg& dlg = Open(nullptr, TRUE, &memory);
    EXPECT_EQ(Column(dlg.m_lcWells, 1), (std::vector<std::string>{"A2", "A1"}));
    dlg.ApplyFilter("WELL_NAME = 'In memory'");
    EXPECT_EQ(Column(dlg.m_lcWells, 1), std::vector<std::string>{"A1"});
    dlg.DestroyWindow();
}

// Windows read by the keys of the list's order (read beside the list) are the rows the order's
// own query reads, wherever the list jumps: after the opening, clicks on columns with ties (equal
// names, depths and missing dates, so that the earlier order decides), a click with a well
// selected, filtered searches (one on a date literal); and a well deleted after the keys were read.
TEST_P(FinderTest, WindowsReadByTheOrdersKeysAreThoseTheOrdersQueryReads) {
    Execute({"DELETE FROM ZQ_WELL"});
    const char* names[] = {"'alpha'", "'Alpha'", "NULL", "'beta'", "''", "'Zed'"};
    const char* dates[] = {"NULL", "'2005-03-15 00:00:00'", "'0999-01-01 00:00:00'", "'1999-12-01 00:00:00'"};
    const int wells = 330;
    for (int i = 0; i < wells; ++i)
        Db().ExecuteSQL(CString(AfxFormatC("INSERT INTO ZQ_WELL (UWI, WELL_NAME, DRILL_TOTAL_DEPTH, SPUD_DATE, "
                                           "ASSIGNED_FIELD) VALUES ('W%03d', %s, %s, %s, '%s')",
                                           (i * 7) % 1000, names[i % 6], i % 5 ? "1500" : "900", dates[(i / 3) % 4],
                                           i % 3 ? "Leduc" : "Swan")
                                    .c_str()));
    struct Seen {
        int count;
        int selected;
        std::vector<std::string> uwis;   // the middle row's window, the last rows, then every row up
        bool operator==(const Seen&) const = default;
    };
    auto run = [&](BOOL keys) {
        COpenLogListDlg::SortFlag() = 1;
        COpenLogListDlg& dlg = Open(nullptr, TRUE, nullptr, keys);
        std::vector<Seen> seen;
        auto look = [&] {
            if (keys) {
                EXPECT_TRUE(dlg.WaitForOrderKeys());
            }
            Seen s{dlg.m_lcWells.GetItemCount(), dlg.m_lcWells.GetNextItem(-1, LVNI_SELECTED), {}};
            for (int row : {s.count / 2, s.count - 1})
                s.uwis.push_back(dlg.m_lcWells.GetItemText(row, 1).GetString());
            for (int row = s.count - 1; row >= 0; --row)
                s.uwis.push_back(dlg.m_lcWells.GetItemText(row, 1).GetString());
            seen.push_back(s);
        };
        look();
        for (int column : {0, 3, 2, 2, 0})
            dlg.UserColumnClick(IDC_OLL_WELLS, column), look();
        dlg.UserListClick(IDC_OLL_WELLS, 250, 0);
        dlg.UserColumnClick(IDC_OLL_WELLS, 4);
        look();
        dlg.ApplyFilter("ASSIGNED_FIELD = 'Leduc'");
        look();
        dlg.UserColumnClick(IDC_OLL_WELLS, 3);
        look();
        dlg.ApplyFilter("SPUD_DATE >= #Dec 1, 1999#");
        look();
        if (keys) {
            // A well gone since the keys were read: its window, and every later one, is read by
            // the order's query.
            Execute({"DELETE FROM ZQ_WELL WHERE UWI = 'W014'"});
            std::vector<std::string> uwis;
            for (int row = dlg.m_lcWells.GetItemCount() - 1; row >= 0; --row)
                uwis.push_back(dlg.m_lcWells.GetItemText(row, 1).GetString());
            EXPECT_EQ(std::count(uwis.begin(), uwis.end(), "W014"), 0);
            Execute({"INSERT INTO ZQ_WELL (UWI, WELL_NAME, DRILL_TOTAL_DEPTH, SPUD_DATE, ASSIGNED_FIELD) VALUES "
                     "('W014', NULL, 1500, NULL, 'Leduc')"});
        }
        dlg.DestroyWindow();
        return seen;
    };
    const std::vector<Seen> alone = run(FALSE);
    const std::vector<Seen> keyed = run(TRUE);
    ASSERT_EQ(keyed.size(), alone.size());
    for (size_t i = 0; i < alone.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        EXPECT_EQ(keyed[i].count, alone[i].count);
        EXPECT_EQ(keyed[i].selected, alone[i].selected);
        EXPECT_EQ(keyed[i].uwis, alone[i].uwis);
    }
    EXPECT_EQ(alone[7].count, wells * 2 / 3);   // the filtered searches
    EXPECT_EQ(alone[9].count, wells / 2);
}

// The panel: date entry by the field combo, radios switched by typing.
TEST_P(FinderTest, PanelSwitchesEntryAndSearchKind) {
    COpenLogListDlg& dlg = Open();
    EXPECT_TRUE(dlg.GetDlgItem(IDC_OLL_SEARCH)->IsWindowVisible());
    EXPECT_FALSE(dlg.GetDlgItem(IDC_OLL_YEAR)->IsWindowVisible());
    dlg.UserSelect(IDC_OLL_FIELD, 2);
    EXPECT_FALSE(dlg.GetDlgItem(IDC_OLL_SEARCH)->IsWindowVisible());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_OLL_MONTH)->IsWindowVisible());
    CString label;
    dlg.GetDlgItemText(IDC_OLL_SEARCH_LABEL, label);
    EXPECT_EQ(label, "Enter Date");
    dlg.UserType(IDC_DLS_LSD, "5");
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_OLL_BY_LOCATION), 1u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_OLL_BY_FIELD), 0u);
    dlg.UserSelect(IDC_OLL_FIELD, 1);
    EXPECT_TRUE(dlg.GetDlgItem(IDC_OLL_SEARCH)->IsWindowVisible());
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_OLL_BY_FIELD), 1u);
    dlg.UserSelect(IDC_DLS_EW, 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_OLL_BY_LOCATION), 1u);
    dlg.UserType(IDC_OLL_SEARCH, "x");
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_OLL_BY_FIELD), 1u);
    // A location field that is no number: "Enter a number." and no search.
    dlg.UserType(IDC_DLS_SEC, "x");
    driver.ExpectBox("Enter a number.");
    dlg.UserClick(IDC_OLL_DO_SEARCH);
    EXPECT_EQ(dlg.m_lcWells.GetItemCount(), 3);
}

// Text typed into "Choose field to search" that names a field (in any case) is that field's
// pick: the item's own text, the date boxes for the spud date, the search on that field. Text that
// names none shows the search string entry, and Search then asks for a field.
TEST_P(FinderTest, TypedFieldActsAsItsPick) {
    COpenLogListDlg& dlg = Open();
    auto dateShown = [&] { return dlg.GetDlgItem(IDC_OLL_YEAR)->IsWindowVisible(); };
    auto fieldText = [&] {
        CString text;
        dlg.m_cbField.GetWindowText(text);
        return text;
    };
    dlg.UserType(IDC_DLS_LSD, "5");   // the DLS/NTS kind, which a field's pick sets back
    dlg.UserType(IDC_OLL_FIELD, "spud_date");
    EXPECT_EQ(dlg.m_cbField.GetCurSel(), 2);
    EXPECT_EQ(fieldText(), "SPUD_DATE");
    EXPECT_TRUE(dateShown());
    EXPECT_FALSE(dlg.GetDlgItem(IDC_OLL_SEARCH)->IsWindowVisible());
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_OLL_BY_FIELD), 1u);
    dlg.UserType(IDC_OLL_YEAR, "2005");
    dlg.UserClick(IDC_OLL_DO_SEARCH);
    EXPECT_EQ(dlg.m_strLastClause, std::string(ServerKind()) == "ORACLE"
                                       ? "trunc(SPUD_DATE, 'YYYY')=to_date('1-Jan-2005', 'DD-MON-YYYY')"
                                       : "Year([SPUD_DATE]) =2005");
    EXPECT_EQ(Column(dlg.m_lcWells, 1), std::vector<std::string>{kO});

    // Typed over a picked spud date: on the way, no field and the search string; then the UWI.
    dlg.UserSelect(IDC_OLL_FIELD, 2);
    dlg.UserType(IDC_OLL_FIELD, "uw");
    EXPECT_EQ(dlg.m_cbField.GetCurSel(), -1);
    EXPECT_FALSE(dateShown());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_OLL_SEARCH)->IsWindowVisible());
    dlg.UserType(IDC_OLL_FIELD, "uwi");
    EXPECT_EQ(fieldText(), "UWI");
    EXPECT_EQ(dlg.m_cbField.GetCurSel(), 0);
    EXPECT_FALSE(dateShown());
    dlg.UserType(IDC_OLL_SEARCH, "1004");
    dlg.UserClick(IDC_OLL_DO_SEARCH);
    EXPECT_EQ(dlg.m_strLastClause, std::string(ServerKind()) == "ORACLE" ? "upper(UWI)  LIKE '%1004%'"
                                                                         : "UWI LIKE '%1004%'");
    EXPECT_EQ(Column(dlg.m_lcWells, 1), std::vector<std::string>{kO});

    // No field: Search says to choose one, and the list stays.
    dlg.UserType(IDC_OLL_FIELD, "depth");
    EXPECT_EQ(fieldText(), "depth");
    dlg.m_strLastClause = "unchanged";
    driver.ExpectBox("Choose a field to search.");
    dlg.UserClick(IDC_OLL_DO_SEARCH);
    EXPECT_EQ(driver.Boxes().back().type & MB_ICONMASK, (UINT)MB_ICONEXCLAMATION);
    EXPECT_EQ(dlg.m_strLastClause, "unchanged");
    EXPECT_EQ(Column(dlg.m_lcWells, 1), std::vector<std::string>{kO});
}

// One search: what the user does, the clause per server kind, and the wells it finds.
struct Search {
    const char* name;
    std::function<void(CDialog&)> act;
    const char* jet;      // MICROSOFT JET and SYBASE
    const char* oracle;   // NULL: as jet
    std::set<std::string> found;       // same on every kind unless foundOracle is given
    std::set<std::string> foundOracle;
};

TEST_P(FinderTest, EveryClauseAsItsTextAndWhatItFinds) {
    auto field = [](int f, int op, const char* value) {
        return [=](CDialog& d) {
            d.UserSelect(IDC_OLL_FIELD, f);
            if (op >= 0)
                d.UserSelect(IDC_OLL_OPERATOR, op);
            d.UserType(IDC_OLL_SEARCH, value);
            d.UserClick(IDC_OLL_DO_SEARCH);
        };
    };
    auto date = [](int op, const char* month, const char* day, const char* year) {
        return [=](CDialog& d) {
            d.UserSelect(IDC_OLL_FIELD, 2);
            if (op >= 0)
                d.UserSelect(IDC_OLL_OPERATOR, op);
            d.UserType(IDC_OLL_MONTH, month);
            d.UserType(IDC_OLL_DAY, day);
            d.UserType(IDC_OLL_YEAR, year);
            d.UserClick(IDC_OLL_DO_SEARCH);
        };
    };
    const Search searches[] = {
        {"apostrophe", field(1, 0, "O'Brien 1"), "WELL_NAME = 'O''Brien 1'", "upper(WELL_NAME)  = 'O''BRIEN 1'", {kO}, {}},
        {"like wraps", field(8, 5, "12"), "WELL_NO LIKE '%12%'", "upper(WELL_NO)  LIKE '%12%'", {kO}, {}},
        {"wildcard forces like", field(1, 0, "%well"), "WELL_NAME LIKE '%well'", "upper(WELL_NAME)  LIKE '%WELL'", {kAbc}, {}},
        {"oracle upper", field(1, 5, "abc"), "WELL_NAME LIKE '%abc%'", "upper(WELL_NAME)  LIKE '%ABC%'", {kAbc}, {}},
        {"depth bare", field(3, 1, "1000"), "DRILL_TOTAL_DEPTH > 1000", nullptr, {kO, kAbc}, {}},
        {"field renamed", field(4, 0, "Leduc"), "ASSIGNED_FIELD = 'Leduc'", "upper(ASSIGNED_FIELD)  = 'LEDUC'", {kO}, {}},
        {"DLS", [](CDialog& d) { d.UserType(IDC_DLS_LSD, "5"); d.UserClick(IDC_OLL_DO_SEARCH); },
         "UWI LIKE '1__05___________'", nullptr, {kO}, {}},
        {"NTS letters", [](CDialog& d) {
             d.UserType(IDC_NTS_QUARTER, "a");
             d.UserType(IDC_NTS_BLOCK, "B");
             d.UserType(IDC_NTS_L_QUAD, "C");
             d.UserClick(IDC_OLL_DO_SEARCH);
         }, "UWI LIKE '2__A___B___C__0_'", nullptr, {kBeta}, {}},
        {"DLS or NTS", [](CDialog& d) {
             d.UserType(IDC_DLS_TOWNSHIP, "45");
             d.UserSelect(IDC_DLS_EW, 1);
             d.UserType(IDC_NTS_UNIT, "10");
             d.UserClick(IDC_OLL_DO_SEARCH);
         }, "UWI LIKE '1______045__E___' OR UWI LIKE '2___010_______0_'", nullptr, {kAbc, kBeta}, {}},
        {"spud after, no year", date(1, "", "", ""), "SPUD_DATE >#Jan 1, 1900 00:00:00#",
         "trunc(SPUD_DATE, 'YYYY')>to_date('1-Jan-1900', 'DD-MON-YYYY')", {kO, kBeta}, {}},
        {"spud before", date(2, "Mar", "", ""), "SPUD_DATE <#Mar 1, 2025 23:59:59#",
         "trunc(SPUD_DATE, 'MONTH')<to_date('1-Mar-2025', 'DD-MON-YYYY')", {kO, kBeta}, {}},
        {"spud equal day", date(0, "Mar", "15", "2005"), "Year([SPUD_DATE]) =2005 AND Month([SPUD_DATE]) =3 AND Day([SPUD_DATE]) =15",
         "trunc(SPUD_DATE, 'DDD')=to_date('15-Mar-2005', 'DD-MON-YYYY')", {kO}, {}},
        {"spud month typed", date(0, "dec", "", ""), "Month([SPUD_DATE]) =12", nullptr, {kBeta}, {}},
        {"clear query", [](CDialog& d) { d.UserClick(IDC_OLL_CLEAR_QUERY); }, "UWI <> ''", "", {kO, kBeta, kAbc}, {}},
    };
    const bool oracle = std::string(ServerKind()) == "ORACLE";
    for (const Search& s : searches) {
        SCOPED_TRACE(s.name);
        // Oracle has no equality by parts (a month alone without a year stops), and its upper()
        // of a number is not PostgreSQL's.
        if (oracle && (std::string(s.name) == "spud month typed" || std::string(s.name) == "depth bare"))
            continue;
        COpenLogListDlg& dlg = Open();
        s.act(dlg);
        const char* expected = oracle && s.oracle ? s.oracle : s.jet;
        EXPECT_EQ(dlg.m_strLastClause, expected);
        std::set<std::string> found;
        for (const std::string& uwi : Column(dlg.m_lcWells, 1))
            found.insert(uwi);
        EXPECT_EQ(found, oracle && !s.foundOracle.empty() ? s.foundOracle : s.found);
        dlg.DestroyWindow();
    }
}

TEST_P(FinderTest, SearchesThatStopOrAreRefused) {
    COpenLogListDlg& dlg = Open();
    // A month that is none of the list, a year of five digits: no reload.
    for (const char* month : {"Mars", ""}) {
        dlg.m_strLastClause = "unchanged";
        dlg.UserSelect(IDC_OLL_FIELD, 2);
        dlg.UserType(IDC_OLL_MONTH, month);
        dlg.UserType(IDC_OLL_YEAR, *month ? "2005" : "20055");
        dlg.UserClick(IDC_OLL_DO_SEARCH);
        EXPECT_EQ(dlg.m_strLastClause, "unchanged") << month;
    }
    // Like on the total depth: the value is no number; the reload's message, nothing reloaded.
    dlg.UserSelect(IDC_OLL_FIELD, 3);
    dlg.UserSelect(IDC_OLL_OPERATOR, 5);
    dlg.UserType(IDC_OLL_SEARCH, "15");
    driver.ExpectBox("'%15%' is not a number.");
    dlg.UserClick(IDC_OLL_DO_SEARCH);
    EXPECT_EQ(driver.Boxes().back().caption, "");
    EXPECT_EQ(dlg.m_strLastClause, "unchanged");
    EXPECT_EQ(dlg.m_lcWells.GetItemCount(), 3);
}

// Wells written by another program with a character the program cannot hold ('Ω'), one in a
// name and one in a UWI, among many: every well is shown, its neighbours intact, the character
// as '?' on screen alone; a search that finds them works with no message; the well whose UWI the
// program cannot hold is told as unusable when chosen, lists no logs and is never returned or
// looked for at a column click; the other is used as any well.
TEST_P(FinderTest, WellsWithCharactersTheProgramCannotHoldAreShownAndSearched) {
    FillWells();
    const std::string omega = IsSQLite() ? "char(937)" : "chr(937)";
    for (const std::string& sql : {"UPDATE ZQ_WELL SET WELL_NAME = 'name 129' || " + omega + " WHERE UWI = 'W100'",
                                   "UPDATE ZQ_WELL SET UWI = 'W' || " + omega + " || '150' WHERE UWI = 'W150'",
                                   "INSERT INTO ZQ_PROJECT (ID, PRIMARY_UWI, OBJ_TYPE) VALUES ('OMEGA', 'W' || " + omega +
                                       " || '150', 'vert')",
                                   std::string("INSERT INTO ZQ_PROJECT (ID, PRIMARY_UWI, OBJ_TYPE) VALUES ('L100', 'W100', 'vert')")})
        Db().ExecuteSQL(sql.c_str());
    std::set<std::string> expected;
    for (int i = 0; i < 230; ++i)
        expected.insert(i == 150 ? "W?150" : AfxFormatC("W%03d", i));
    COpenLogListDlg& dlg = Open();
    auto rowOf = [&](const char* uwi) {
        const std::vector<std::string> uwis = Column(dlg.m_lcWells, 1);
        return static_cast<int>(std::find(uwis.begin(), uwis.end(), uwi) - uwis.begin());
    };
    for (BOOL orderKeys : {TRUE, FALSE}) {
        SCOPED_TRACE(orderKeys ? "windows by the order's keys where they can be" : "windows by the order's query");
        dlg.m_bOrderKeys = orderKeys;
        dlg.ApplyFilter("");
        dlg.WaitForOrderKeys();
        // Every row, from the end back (windows read far from the first), then the names.
        std::vector<std::string> uwis;
        for (int row = dlg.m_lcWells.GetItemCount() - 1; row >= 0; --row)
            uwis.push_back(dlg.m_lcWells.GetItemText(row, 1).GetString());
        EXPECT_EQ(std::set<std::string>(uwis.begin(), uwis.end()), expected);
        EXPECT_EQ(uwis.size(), 230u);
        EXPECT_EQ(dlg.m_lcWells.GetItemText(rowOf("W100"), 0), "name 129?");
        EXPECT_EQ(dlg.m_lcWells.GetItemText(rowOf("W101"), 0), "name 128");
        EXPECT_EQ(dlg.m_lcWells.GetItemText(rowOf("W?150"), 0), "name 079");
    }
    // Searches that find them: by the name, by the UWI.
    dlg.UserSelect(IDC_OLL_FIELD, 1);
    dlg.UserSelect(IDC_OLL_OPERATOR, 5);
    dlg.UserType(IDC_OLL_SEARCH, "name 129");
    dlg.UserClick(IDC_OLL_DO_SEARCH);
    EXPECT_EQ(Column(dlg.m_lcWells, 0), (std::vector<std::string>{"name 129?"}));
    dlg.UserSelect(IDC_OLL_FIELD, 0);
    dlg.UserType(IDC_OLL_SEARCH, "150");
    dlg.UserClick(IDC_OLL_DO_SEARCH);
    EXPECT_EQ(Column(dlg.m_lcWells, 1), (std::vector<std::string>{"W?150"}));
    EXPECT_TRUE(driver.Boxes().empty());

    // Chosen: the well whose name holds it lists its logs; the other is told and lists none.
    dlg.ApplyFilter("UWI >= 'W099'");   // the UWI holding it too, beyond every other
    ASSERT_EQ(dlg.m_lcWells.GetItemCount(), 131);
    dlg.UserListClick(IDC_OLL_WELLS, rowOf("W100"), 0);
    EXPECT_EQ(app_test::ListRows(dlg.m_lbLogs), (std::vector<std::string>{"V  L100"}));
    EXPECT_EQ(dlg.m_strUWI, "W100");
    driver.ExpectBox("The UWI of the well shown as W?150 holds a character the program cannot hold ('?' stands "
                     "for it). The well cannot be opened or transferred; its UWI must be changed in the database "
                     "first.");
    const int unreadable = rowOf("W?150");
    dlg.UserListClick(IDC_OLL_WELLS, unreadable, 0);
    EXPECT_EQ(driver.Boxes().size(), 1u);
    EXPECT_TRUE(app_test::ListRows(dlg.m_lbLogs).empty());
    EXPECT_EQ(dlg.m_strUWI, "");
    // A column click with it selected orders the list from its first rows, nothing selected.
    dlg.UserColumnClick(IDC_OLL_WELLS, 0);
    EXPECT_EQ(dlg.m_lcWells.GetItemCount(), 131);
    EXPECT_EQ(dlg.m_lcWells.GetNextItem(-1, LVNI_SELECTED), -1);
    const std::string first = dlg.m_lcWells.GetItemText(0, 0).GetString();
    EXPECT_TRUE(first == "name 000" || first == "name 130") << first;
    EXPECT_EQ(driver.Boxes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Databases, FinderTest, ::testing::ValuesIn(xfer_test::AllDatabaseCases()),
                         xfer_test::DatabaseCaseName);

}  // namespace
