// The Lookup dialog, the "Open Well" finder and the "Open Log" dialog as native windows over a
// small SQLite database: screenshots of a page with typed text, the morning-report lookup, the
// finder in text and date mode, with location patterns filled in, and its context popup; "Open
// Log" with a page of wells, paged by a key pressed in the native list.
#include "tests/app/wx/WxDatabaseFixture.h"

#include "app/ExtOpenLog.h"
#include "app/LookupTable.h"
#include "app/OpenLogListDlg.h"
#include "app/WellRecordBoxes.h"
#include "app/resources/resource.h"

#include "recordsets/LogSets.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/wx/WxTesting.h"
#include "tests/support/TestDatabase.h"
#include "tools/SchemaSql.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// A fixture that opens a SQLite database with the well, morning-report and project tables and
// fills them. It adds 40 wells, 12 morning reports for the first well and two project rows for
// that same well, so the tests can count rows and logs exactly. Shoot captures a shown window and
// checks the picture.
class LookupAndFinderScreenshots : public ::testing::Test, protected wx_test::CWxDatabaseFixture {
protected:
    LookupAndFinderScreenshots() : CWxDatabaseFixture("Screenshots") {}
    void SetUp() override {
        XFER_REQUIRE_DISPLAY();
        OpenDatabase<CWellSet, CMorningReportSet, CProjectSet>(xfer_test::DatabaseKind::SQLite, "shots",
                                                               "[General]\nMRU1=V  LOG-A\nMRU2=V  CORE-7\nLast MRU=V  CORE\n");
        for (int n = 1; n <= 40; ++n) {
            // Worked for n = 1: UWI '1' + '101' + '05104510W500' = '110105104510W500', name 'Leduc
            // 1', depth 1025, spud month 1 + 1 % 9 = 2. The month stays between 1 and 9, so the
            // fixed "2004-0" prefix always gives a valid two-digit month.
            std::string sql = "INSERT INTO ZQ_WELL (UWI, WELL_NAME, DRILL_TOTAL_DEPTH, SPUD_DATE, ASSIGNED_FIELD) VALUES ('1" +
                              std::to_string(100 + n) + "05104510W500', 'Leduc " + std::to_string(n) + "', " +
                              std::to_string(1000 + 25 * n) + ", '2004-0" + std::to_string(1 + n % 9) +
                              "-11 00:00:00', 'Leduc-Woodbend')";
            m_db.ExecuteSQL(sql.c_str());
        }
        for (int d = 1; d <= 12; ++d) {
            // Every report carries well 1's UWI. Dates run from 2004-02-11 to 2004-02-22 and
            // depths from 200 to 2400, which gives the 12 rows the morning lookup later counts.
            std::string sql = "INSERT INTO ZQ_MORNING_REPORT (UWI, REPORT_DATE, REPORT_DEPTH) VALUES ('1101051"
                              "04510W500', '2004-02-" + std::to_string(10 + d) + " 00:00:00', " + std::to_string(200 * d) + ")";
            m_db.ExecuteSQL(sql.c_str());
        }
        // Both rows point at well 1's UWI, which is why the tests expect two logs once Leduc 1 is
        // picked.
        m_db.ExecuteSQL("INSERT INTO ZQ_PROJECT (ID, PRIMARY_UWI, OBJ_TYPE) VALUES ('LOG-A', '110105104510W500', 'vert')");
        m_db.ExecuteSQL("INSERT INTO ZQ_PROJECT (ID, PRIMARY_UWI, OBJ_TYPE) VALUES ('LOG-B', '110105104510W500', 'vert')");
    }
    void TearDown() override { CloseDatabase(); }
    // Pending messages are pumped and the display is given 150 ms so that drawing lands before the
    // capture. The PNG is then read back, so a capture that is too small or a single flat colour
    // fails the test instead of passing silently.
    static void Shoot(HWND h, const char* name, int minWidth, int minHeight) {
        AfxPumpMessages();
        AfxWxSettle(150);
        const CString path = wx_test::ScreenshotPath(name);
        ASSERT_TRUE(AfxWxSaveScreenshot(h, path)) << name;
        wx_test::PngInfo png;
        ASSERT_TRUE(wx_test::ReadPng(path, png));
        EXPECT_GE(png.width, minWidth);
        EXPECT_GE(png.height, minHeight);
        EXPECT_GE(png.colours, 3) << "a blank picture";
    }
};

TEST_F(LookupAndFinderScreenshots, LookupPagesWellsAndMorningReports) {
    {
        CRecWellBox box;
        box.m_set.m_pDatabase = &m_db;
        CLookupTable dlg;
        dlg.m_pComboBox = &box;
        dlg.m_strCaption = "Well List";
        RunShown(dlg, [&] {
            EXPECT_GT(box.GetCount(), 3);
            // The box holds at most one page of the 40 wells, not the whole table.
            EXPECT_LE(box.GetCount(), box.m_nPageSize);
            // A page down and typed text come before the shot, so the picture shows a paged, typed
            // state.
            dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_PAGEDOWN);
            dlg.UserType(IDC_LOOKUP_COMBO, "Leduc 3");
            Shoot(dlg.m_hWnd, "lookup-well-list.png", 250, 300);
            EXPECT_EQ(AfxWxGetNativeText(dlg.m_hWnd), "Well List");
            dlg.EndDialog(IDCANCEL);
        });
    }
    CRecMorningReportBox box;
    box.m_set.m_pDatabase = &m_db;
    // The box is limited to well 1, and all 12 reports carry that UWI, so the count is exact.
    box.m_strUWI = "110105104510W500";
    CLookupTable dlg;
    dlg.m_pComboBox = &box;
    dlg.m_strCaption = "Morning Date From";
    RunShown(dlg, [&] {
        EXPECT_EQ(box.GetCount(), 12);
        dlg.UserSelect(IDC_LOOKUP_COMBO, 2);
        Shoot(dlg.m_hWnd, "lookup-morning-date-from.png", 250, 300);
        // The dialog is closed by OK here rather than EndDialog, so the selection path runs too.
        dlg.UserClick(IDOK);
    });
}

TEST_F(LookupAndFinderScreenshots, FinderModesPatternsAndPopup) {
    COpenLogListDlg dlg;
    dlg.m_pDatabase = &m_db;
    dlg.m_strServerKind = "MICROSOFT JET";
    RunShown(dlg, [&] {
        // Row 1 is clicked before row 0, so the log list is refilled on a change of well; row 0
        // must then show the two logs.
        dlg.UserListClick(IDC_OLL_WELLS, 1, 0);
        dlg.UserListClick(IDC_OLL_WELLS, 0, 0);
        EXPECT_EQ(dlg.m_lbLogs.GetCount(), 2);
        dlg.UserType(IDC_OLL_SEARCH, "Leduc%");
        Shoot(dlg.m_hWnd, "open-well-text.png", 500, 400);
        dlg.UserSelect(IDC_OLL_FIELD, 2);
        dlg.UserType(IDC_OLL_YEAR, "2004");
        Shoot(dlg.m_hWnd, "open-well-date.png", 500, 400);
        dlg.UserType(IDC_DLS_LSD, "5");
        dlg.UserType(IDC_DLS_TOWNSHIP, "45");
        dlg.UserSelect(IDC_DLS_EW, 0);
        dlg.UserType(IDC_NTS_QUARTER, "a");
        dlg.UserType(IDC_NTS_BLOCK, "b");
        Shoot(dlg.m_hWnd, "open-well-dls-nts.png", 500, 400);
        // The search box gets the focus again after the field selection moves it, so F1 goes to
        // the search box, which raises the popup.
        dlg.UserFocus(IDC_OLL_SEARCH);
        dlg.UserSelect(IDC_OLL_FIELD, 1);
        dlg.UserFocus(IDC_OLL_SEARCH);
        dlg.UserKey(VK_F1);
        const CString path = wx_test::ScreenshotPath("open-well-popup.png");
        // The save is retried until a popup is shown, because the popup appears asynchronously
        // after the key.
        EXPECT_TRUE(wx_test::WaitUntil([&] { return AfxWxSaveShownPopup(path); }));
        wx_test::PngInfo png;
        EXPECT_TRUE(wx_test::ReadPng(path, png));
        EXPECT_GE(png.colours, 2);
        dlg.EndDialog(IDCANCEL);
    });
}

TEST_F(LookupAndFinderScreenshots, OpenLogWithAPage) {
    CExtOpenLog dlg;
    dlg.m_pDatabase = &m_db;
    dlg.m_strServerKind = "MICROSOFT JET";
    RunShown(dlg, [&] {
        // The first page is measured without rows and holds every well; a query measures the
        // native rows and pages at their height.
        EXPECT_EQ(dlg.m_lcWells.GetItemCount(), 40);
        dlg.UserType(IDC_EOL_SEARCH, "leduc");
        dlg.UserClick(IDC_EOL_QUERY);
        const int page = dlg.m_lcWells.m_nPageSize;
        EXPECT_GT(page, 3);
        EXPECT_LT(page, 40);
        EXPECT_EQ(dlg.m_lcWells.GetItemCount(), page);
        dlg.UserListClick(IDC_EOL_WELLS, 0, 0);
        EXPECT_EQ(dlg.m_lbLogs.GetCount(), 2);
        Shoot(dlg.m_hWnd, "open-log-page.png", 500, 300);
        // Page Down pressed in the native list reaches the model's paging.
        const CString first = dlg.m_lcWells.GetItemText(0, 0);
        ASSERT_TRUE(AfxWxClickControl(dlg.m_lcWells.m_hWnd));
        EXPECT_TRUE(wx_test::WaitUntil([&] { return AfxWxGetNativeFocus() == dlg.m_lcWells.m_hWnd; }));
        // VK_NEXT is Page Down; the first row's text changing shows the list moved to the next
        // page.
        ASSERT_TRUE(AfxWxPressKey(VK_NEXT));
        EXPECT_TRUE(wx_test::WaitUntil([&] { return dlg.m_lcWells.GetItemText(0, 0) != first; }))
            << "Page Down did not reach the paging";
        dlg.EndDialog(IDCANCEL);
    });
}

// A well deselected in the native list, by a click below the rows or by Ctrl+Space, is deselected
// in the program too: its logs go, and OK then opens nothing.
TEST_F(LookupAndFinderScreenshots, OpenLogOpensNothingOnceTheWellIsDeselected) {
    CExtOpenLog dlg;
    dlg.m_pDatabase = &m_db;
    dlg.m_strServerKind = "MICROSOFT JET";
    // One snapshot after an input. `native` is the list's own selection, `selected` is the
    // program's first selected row (-2 means it was never read) and `logs` is the log count.
    struct Seen {
        std::vector<int> native;
        int selected = -2;
        int logs = -1;
        BOOL sent = FALSE;
    };
    Seen clicked, below, again, ctrlSpace;
    // What the list and the program show once the input has arrived (the list's selection is
    // `native`).
    auto look = [&](Seen& seen, BOOL sent, std::vector<int> native) {
        // The wait for the native selection to match comes before anything is read, so the
        // program's state is compared after the input has arrived, not while it is still on its
        // way.
        EXPECT_TRUE(wx_test::WaitUntil([&] { return AfxWxGetNativeListSelection(dlg.m_lcWells.m_hWnd) == native; }));
        seen.native = AfxWxGetNativeListSelection(dlg.m_lcWells.m_hWnd);
        seen.selected = dlg.m_lcWells.GetNextItem(-1, LVNI_SELECTED);
        seen.logs = dlg.m_lbLogs.GetCount();
        seen.sent = sent;
    };
    INT_PTR result = 0;
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        dlg.UserType(IDC_EOL_SEARCH, "*c 1");   // Leduc 1 alone, which has two logs
        dlg.UserClick(IDC_EOL_QUERY);
        AfxWxSettle(150);
        HWND wells = dlg.m_lcWells.m_hWnd;
        look(clicked, AfxWxClickListRow(wells, 0), {0});
        // Row -1 clicks in the empty area below the last row, which must clear the selection.
        look(below, AfxWxClickListRow(wells, -1), {});
        AfxWxSettle(450);   // two clicks closer than the double-click time would be a double-click
        look(again, AfxWxClickListRow(wells, 0), {0});
        look(ctrlSpace, AfxWxPressNamedKey("Ctrl+Space"), {});
        Shoot(dlg.m_hWnd, "open-log-well-deselected.png", 500, 300);
        dlg.UserClick(IDOK);
    });
    // The timeout ends the dialog with -1 if the queued script stalls, so DoModal cannot hang the
    // run.
    CWxTimeout timeout(3 * wx_test::kPatienceMs, [&] { dlg.EndDialog(-1); });
    result = dlg.DoModal();
    EXPECT_FALSE(timeout.Fired());
    // The two clicks on row 0 must select it in both views and show its two logs.
    for (const Seen* seen : {&clicked, &again}) {
        EXPECT_TRUE(seen->sent);
        EXPECT_EQ(std::vector<int>{0}, seen->native);
        EXPECT_EQ(0, seen->selected);
        EXPECT_EQ(2, seen->logs);
    }
    // The click below the rows and Ctrl+Space must both leave nothing selected in the list and in
    // the program, with no logs.
    for (const Seen* seen : {&below, &ctrlSpace}) {
        EXPECT_TRUE(seen->sent);
        EXPECT_EQ(std::vector<int>{}, seen->native);
        EXPECT_EQ(-1, seen->selected) << "the program keeps a well the list does not show selected";
        EXPECT_EQ(0, seen->logs);
    }
    // With no well selected, the final OK is expected to end the dialog as IDCANCEL and leave no
    // log ID.
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(CString(), dlg.m_strLogID);
}

}  // namespace
