// The Lookup and "Open Log" windows under a real display, worked by mouse and keys over a SQLite
// database: a click into the Lookup's edit gives the simple combo box the focus, so that Enter
// then selects (not Query again); the pager scroll bars page by a page for a click in the trough,
// whether the desktop makes such a click page or move the thumb to the point, and a thumb
// released in between goes to the page it lands on, at an end to the first or the last rows. None
// of it makes the toolkit write a warning.
#include "tests/app/wx/WxDatabaseFixture.h"

#include "app/ExtOpenLog.h"
#include "app/LookupTable.h"
#include "app/WellRecordBoxes.h"
#include "app/resources/resource.h"

#include "recordsets/LogSets.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/wx/WxTesting.h"
#include "tests/support/TestDatabase.h"
#include "tools/SchemaSql.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using wx_test::Settle;

const int kWells = 80;

// The scroll codes (and thumb positions) a dialog's pager reported to the program.
using Scrolls = std::vector<std::pair<UINT, UINT>>;

// A dialog that records what its pager reports before it acts on it.
template <class TDialog>
class CRecordingPager : public TDialog {
public:
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override {
        if (nSBCode != SB_ENDSCROLL)
            m_scrolls.emplace_back(nSBCode, nSBCode == SB_THUMBPOSITION ? nPos : 0);
        TDialog::OnVScroll(nSBCode, nPos, pScrollBar);
    }
    Scrolls m_scrolls;
};

class FocusAndPagerWxTest : public ::testing::Test, protected wx_test::CWxDatabaseFixture {
protected:
    FocusAndPagerWxTest() : CWxDatabaseFixture("Focus and pager") {}
    void SetUp() override {
        XFER_REQUIRE_DISPLAY();
        OpenDatabase<CWellSet, CProjectSet>(xfer_test::DatabaseKind::SQLite, "pager");
        // Well n sorts n-th by name and by UWI.
        for (int n = 1; n <= kWells; ++n) {
            char sql[256];
            std::snprintf(sql, sizeof sql,
                          "INSERT INTO ZQ_WELL (UWI, WELL_NAME, SPUD_DATE) VALUES ('1%03d05104510W500', 'Leduc %03d', "
                          "'2004-01-11 00:00:00')", n, n);
            m_db.ExecuteSQL(sql);
        }
        m_warps = AfxWxTroughClickWarps();
    }
    void TearDown() override {
        if (wx_test::Started())
            AfxWxSetTroughClickWarps(m_warps);
        CloseDatabase();
    }
    static int WellNumber(const CString& text) {
        const int at = text.Find("educ ");   // as listed, or lower-cased
        return at < 0 ? 0 : std::atoi(text.Mid(at + 5).GetString());
    }

    // Works a pager scroll bar by mouse: `firstRow` reads the number of the first well shown,
    // `page` is the rows a page holds. The bar's thumb rests in the middle after every action.
    void WorkPager(HWND bar, const Scrolls& scrolls, const std::function<int()>& firstRow, int page, const char* shot) {
        const CRect at = AfxWxGetNativeRect(bar);
        const int middle = at.Height() / 2;
        // The scroll the input makes, once it has arrived (and any other it makes with it).
        size_t seen = scrolls.size();
        auto scrolled = [&](UINT last) {
            EXPECT_TRUE(wx_test::WaitUntil([&] { return scrolls.size() > seen && scrolls.back().first == last; }))
                << "the pager reported no scroll " << last;
            Settle(300);
        };
        auto thumbRests = [&] {
            int position = -1, range = 0, step = 0;
            ASSERT_TRUE(AfxWxGetNativeScrollBar(bar, position, range, step));
            EXPECT_EQ(position, 5);
            EXPECT_EQ(range, 11);
            EXPECT_EQ(step, 2);
        };
        ASSERT_EQ(firstRow(), 1);
        thumbRests();
        // A click in the trough, the desktop making it page: one page on, one back.
        AfxWxSetTroughClickWarps(FALSE);
        ASSERT_TRUE(AfxWxClickControlAt(bar, at.Width() / 2, at.Height() - 12));
        scrolled(SB_PAGEDOWN);
        EXPECT_EQ(Scrolls(scrolls.begin() + seen, scrolls.end()), (Scrolls{{SB_PAGEDOWN, 0}}));
        EXPECT_EQ(firstRow(), 1 + page);
        thumbRests();
        if (shot) {
            const CString path = wx_test::ScreenshotPath(shot);
            EXPECT_TRUE(AfxWxSaveScreenshot(GetParent(bar), path));
        }
        seen = scrolls.size();
        ASSERT_TRUE(AfxWxClickControlAt(bar, at.Width() / 2, 12));
        scrolled(SB_PAGEUP);
        EXPECT_EQ(Scrolls(scrolls.begin() + seen, scrolls.end()), (Scrolls{{SB_PAGEUP, 0}}));
        EXPECT_EQ(firstRow(), 1);
        thumbRests();
        // The desktop moving the thumb to the point clicked: the thumb is released where it
        // landed, and the page it landed on shows, a page per step from the middle.
        AfxWxSetTroughClickWarps(TRUE);
        seen = scrolls.size();
        ASSERT_TRUE(AfxWxClickControlAt(bar, at.Width() / 2, middle + at.Height() / 6));
        scrolled(SB_THUMBPOSITION);
        ASSERT_EQ(scrolls.size(), seen + 1);
        EXPECT_EQ(scrolls.back().first, static_cast<UINT>(SB_THUMBPOSITION));
        const int landed = static_cast<int>(scrolls.back().second);
        EXPECT_GT(landed, 5);
        EXPECT_LT(landed, 10);
        EXPECT_EQ(firstRow(), 1 + (landed - 5) * page);
        thumbRests();
        // The thumb dragged to the bottom: the last rows; to the top: the first.
        seen = scrolls.size();
        ASSERT_TRUE(AfxWxDragControl(bar, at.Width() / 2, middle, at.Width() / 2, at.Height() + 40));
        EXPECT_TRUE(wx_test::WaitUntil([&] {
            return scrolls.size() > seen && scrolls.back() == std::pair<UINT, UINT>{SB_THUMBPOSITION, 10};
        })) << "the thumb was not released at 10";
        EXPECT_EQ(firstRow(), kWells - page + 1);
        thumbRests();
        seen = scrolls.size();
        ASSERT_TRUE(AfxWxDragControl(bar, at.Width() / 2, middle, at.Width() / 2, -40));
        EXPECT_TRUE(wx_test::WaitUntil([&] {
            return scrolls.size() > seen && scrolls.back() == std::pair<UINT, UINT>{SB_THUMBPOSITION, 0};
        })) << "the thumb was not released at 0";
        EXPECT_EQ(firstRow(), 1);
        thumbRests();
    }
    static HWND GetParent(HWND h) { return h->parent; }

    BOOL m_warps = TRUE;
};

TEST_F(FocusAndPagerWxTest, EnterAfterAClickIntoTheLookupsEditSelects) {
    CRecWellBox box;
    box.m_set.m_pDatabase = &m_db;
    CLookupTable dlg;
    dlg.m_pComboBox = &box;
    dlg.m_strCaption = "Well List";
    CString picked;
    const INT_PTR result = RunShown(dlg, [&] {
        HWND combo = box.m_hWnd;
        HWND query = dlg.GetDlgItem(IDC_LOOKUP_QUERY)->m_hWnd;
        ASSERT_TRUE(AfxWxClickControl(query));
        EXPECT_TRUE(wx_test::WaitUntil([&] { return AfxWxGetNativeFocus() == query; }));
        EXPECT_EQ(CWnd::GetFocus()->m_hWnd, query);
        // A click into the edit at the top of the box: the box has the focus, in both views.
        ASSERT_TRUE(AfxWxClickControlAt(combo, 20, 8));
        EXPECT_TRUE(wx_test::WaitUntil([&] { return AfxWxGetNativeFocus() == combo; }));
        EXPECT_EQ(CWnd::GetFocus()->m_hWnd, combo);
        box.SetCurSel(2);
        box.GetLBText(2, picked);
        Settle();
        const CString path = wx_test::ScreenshotPath("lookup-focus-in-edit.png");
        EXPECT_TRUE(AfxWxSaveScreenshot(dlg.m_hWnd, path));
        AfxWxPressKey(VK_RETURN);
    });
    EXPECT_EQ(result, IDOK) << "Enter did not select";
    EXPECT_EQ(picked, box.m_set.m_WELL_NAME + "  [" + box.m_set.m_UWI + "]");
}

TEST_F(FocusAndPagerWxTest, LookupPagerPagesByAPageAndGoesWhereTheThumbLands) {
    CRecWellBox box;
    box.m_set.m_pDatabase = &m_db;
    CRecordingPager<CLookupTable> dlg;
    dlg.m_pComboBox = &box;
    dlg.m_strCaption = "Well List";
    RunShown(dlg, [&] {
        const int page = box.m_nPageSize;
        ASSERT_GT(page, 3);
        ASSERT_LE(page * 5, kWells) << "every page the thumb reaches must be full";
        WorkPager(dlg.m_scrollBar.m_hWnd, dlg.m_scrolls, [&] {
            CString first;
            box.GetLBText(0, first);
            return WellNumber(first);
        }, page, "lookup-pager-paged.png");
    }, TRUE);
}

TEST_F(FocusAndPagerWxTest, OpenLogPagerPagesByAPageAndGoesWhereTheThumbLands) {
    CRecordingPager<CExtOpenLog> dlg;
    dlg.m_pDatabase = &m_db;
    dlg.m_strServerKind = "MICROSOFT JET";
    RunShown(dlg, [&] {
        // A query measures the native rows and pages at their height.
        dlg.UserType(IDC_EOL_SEARCH, "leduc");
        dlg.UserClick(IDC_EOL_QUERY);
        const int page = dlg.m_lcWells.m_nPageSize;
        ASSERT_GT(page, 3);
        ASSERT_LE(page * 5, kWells) << "every page the thumb reaches must be full";
        WorkPager(dlg.m_sbPage.m_hWnd, dlg.m_scrolls, [&] { return WellNumber(dlg.m_lcWells.GetItemText(0, 0)); },
                  page, "open-log-pager-paged.png");
    }, TRUE);
}

}  // namespace

namespace {

// The finder's boxes dropped and picked, the Lookup's focus and both pagers worked, in a process of
// their own: the toolkit writes no warning on the terminal meanwhile.
TEST(BoxesFocusAndPagerQuietWxTest, WorkingThemWritesNoToolkitWarning) {
    XFER_REQUIRE_DISPLAY();
    int status = -1;
    std::string output;
    const std::string errors =
        wx_test::RunChildTests("*FinderSearchBoxesWxTest.EachFieldPickedByMouse*/SQLite_JET"
                               ":*FinderSearchBoxesWxTest.TypedText*/SQLite_JET"
                               ":FocusAndPagerWxTest.*",
                               {}, {}, status, &output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the tests failed:\n" << output;
    EXPECT_NE(std::string::npos, output.find("[  PASSED  ] 5 tests")) << output;
    for (const char* source : {"Gtk-", "Gdk-", "GLib-", "GLib-GObject-", "Pango-"})
        EXPECT_EQ(std::string::npos, errors.find(source)) << errors;
}

}  // namespace
