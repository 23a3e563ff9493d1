// The "Open Well" finder's wells list as a user moves through it on the screen, on SQLite and
// PostgreSQL: a column click with a well selected that the new order puts far down shows that well
// selected and in view, with the rows of the new order around it; End and Home pressed at once
// after a click show the last and the first rows of the new order; a header clicked as soon as the
// wells are drawn sorts. Page Down and Up move by the rows drawn whole, at each font scale.
#include "tests/app/wx/WxDatabaseFixture.h"

#include "app/OpenLogListDlg.h"
#include "app/resources/resource.h"

#include "recordsets/LogSets.h"
#include "recordsets/WellSets.h"
#include "platform/core/CLocale.h"
#include "platform/ui/wx/WxTesting.h"
#include "tests/support/TestDatabase.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {


const int kLostEventTimeout = 3 * wx_test::kPatienceMs;
const int kWells = 400;

class FinderPlaceWxTest : public ::testing::TestWithParam<xfer_test::DatabaseCase>,
                          protected wx_test::CWxDatabaseFixture {
protected:
    FinderPlaceWxTest() : CWxDatabaseFixture("Finder place") {}
    void SetUp() override {
        XFER_REQUIRE_DISPLAY();
        if (!xfer_test::IsAvailable(GetParam().kind))
            GTEST_SKIP() << "no PostgreSQL here";
        OpenDatabase<CWellSet, CProjectSet>(GetParam().kind, "place");
        // Names in the reverse order of the UWIs; fields in runs that mix both orders.
        m_db.BeginTrans();
        for (int i = 0; i < kWells; ++i)
            m_db.ExecuteSQL(CString(AfxFormatC("INSERT INTO ZQ_WELL (UWI, WELL_NAME, ASSIGNED_FIELD) VALUES "
                                               "('W%03d', 'name %03d', 'Field %d')",
                                               i, kWells - 1 - i, (i * 7) % 5)
                                        .c_str()));
        m_db.CommitTrans();
    }
    void TearDown() override { CloseDatabase(); }

    // The rows of the list in its order, as entries (UWI, name, field), read through the model.
    static std::vector<CWellEntry> Rows(COpenLogListDlg& dlg) {
        std::vector<CWellEntry> rows(static_cast<size_t>(dlg.m_lcWells.GetItemCount()));
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            CWellEntry& e = rows[static_cast<size_t>(row)];
            e.m_strWellName = dlg.m_lcWells.GetItemText(row, 0);
            e.m_strUWI = dlg.m_lcWells.GetItemText(row, 1);
            e.m_strField = dlg.m_lcWells.GetItemText(row, 4);
        }
        return rows;
    }
    // The order a click on `column` gives the rows (the direction flag as the click sets it).
    static std::vector<CWellEntry> Clicked(std::vector<CWellEntry> rows, int column) {
        const int flag = COpenLogListDlg::SortFlag();
        COpenLogListDlg::SortFlag() = flag ? 0 : 1;
        AfxMergeSort(rows, [column](const CWellEntry& a, const CWellEntry& b) {
            return COpenLogListDlg::CompareWells(&a, &b, column);
        });
        COpenLogListDlg::SortFlag() = flag;
        return rows;
    }
    // The rows the native list shows whole hold the UWIs of `expected` at their places; the
    // first shown row.
    static int ExpectShown(COpenLogListDlg& dlg, const std::vector<CWellEntry>& expected) {
        int top = -1, last = -1;
        EXPECT_TRUE(AfxWxGetNativeListRowsShown(dlg.m_lcWells.m_hWnd, top, last));
        EXPECT_GT(last - top + 1, 3);
        for (int row = top; row <= last && row < static_cast<int>(expected.size()); ++row)
            EXPECT_EQ(dlg.m_lcWells.GetItemText(row, 1), expected[static_cast<size_t>(row)].m_strUWI) << "row " << row;
        return top;
    }
    // Runs the finder, its direction flag as before a first click; `act` runs once every well is
    // drawn.
    void RunFinder(const std::function<void(COpenLogListDlg&, HWND)>& act) {
        COpenLogListDlg::SortFlag() = 1;
        COpenLogListDlg dlg;
        dlg.m_pDatabase = &m_db;
        dlg.m_strServerKind = GetParam().serverKind;
        const INT_PTR result = RunShown(
            dlg,
            [&] {
                HWND list = dlg.m_lcWells.m_hWnd;
                ASSERT_TRUE(wx_test::WaitUntil([&] {
                    CRect cell;
                    int first = 0, last = 0;
                    return dlg.m_lcWells.GetItemCount() == kWells && AfxWxGetListCellInk(list, 0, 1, cell, first, last);
                })) << "the wells were not drawn";
                act(dlg, list);
            },
            TRUE, kLostEventTimeout);
        EXPECT_EQ(result, IDCANCEL);
    }
    // Saves the finder as `name`-sqlite.png or -postgresql.png.
    void Shoot(COpenLogListDlg& dlg, const char* name) {
        const std::string kind = GetParam().kind == xfer_test::DatabaseKind::SQLite ? "sqlite" : "postgresql";
        EXPECT_TRUE(AfxWxSaveScreenshot(dlg.m_hWnd, wx_test::ScreenshotPath((name + ("-" + kind) + ".png").c_str())));
    }
    // Waits until the rows the native list shows whole hold the UWIs of `expected`.
    static bool WaitForOrder(COpenLogListDlg& dlg, const std::vector<CWellEntry>& expected) {
        return wx_test::WaitUntil([&] {
            int top = -1, last = -1;
            if (!AfxWxGetNativeListRowsShown(dlg.m_lcWells.m_hWnd, top, last))
                return false;
            for (int row = top; row <= last && row < static_cast<int>(expected.size()); ++row)
                if (dlg.m_lcWells.GetItemText(row, 1) != expected[static_cast<size_t>(row)].m_strUWI)
                    return false;
            return true;
        });
    }
};

TEST_P(FinderPlaceWxTest, ASelectedWellLandsInViewAndEndAndHomeShowTheNewOrdersEnds) {
    RunFinder([&](COpenLogListDlg& dlg, HWND list) {
            // Spud Date (every date empty: the order reversed), then the second row selected.
            std::vector<CWellEntry> order = Clicked(Rows(dlg), 2);
            ASSERT_TRUE(AfxWxClickListHeader(list, 2));
            EXPECT_TRUE(WaitForOrder(dlg, order)) << "the header click did not sort";
            ASSERT_TRUE(AfxWxClickListRow(list, 1));
            EXPECT_TRUE(wx_test::WaitUntil([&] { return AfxWxGetNativeListSelection(list) == std::vector<int>{1}; }));
            ASSERT_EQ(AfxWxGetNativeListSelection(list), std::vector<int>{1});
            const CString uwi = order[1].m_strUWI;
            ASSERT_EQ(dlg.m_lcWells.GetItemText(1, 1), uwi);
            // Field: the well goes far down, and the list goes with it.
            order = Clicked(order, 4);
            int place = 0;
            while (order[static_cast<size_t>(place)].m_strUWI != uwi)
                ++place;
            ASSERT_GE(place, 150);
            ASSERT_TRUE(AfxWxClickListHeader(list, 4));
            EXPECT_TRUE(wx_test::WaitUntil([&] { return AfxWxGetNativeListSelection(list) == std::vector<int>{place}; }))
                << "the selected well did not go with the new order";
            EXPECT_EQ(AfxWxGetNativeListSelection(list), std::vector<int>{place});
            EXPECT_EQ(dlg.m_lcWells.GetNextItem(-1, LVNI_SELECTED), place);
            const int top = ExpectShown(dlg, order);
            int shownTop = 0, shownLast = 0;
            ASSERT_TRUE(AfxWxGetNativeListRowsShown(list, shownTop, shownLast));
            EXPECT_LE(top, place);
            EXPECT_LE(place, shownLast) << "the selected well is not in view";
            Shoot(dlg, "open-well-selected-far-down");
            // Well Name, then End and Home at once, each with the keys of that order not read.
            order = Clicked(order, 0);
            ASSERT_TRUE(AfxWxClickListHeader(list, 0));
            AfxWxSettle(100);
            ASSERT_TRUE(AfxWxPressNamedKey("End"));
            wx_test::WaitUntil([&] { return AfxWxGetNativeListCaret(list) == kWells - 1; });
            EXPECT_EQ(AfxWxGetNativeListCaret(list), kWells - 1);
            EXPECT_GT(ExpectShown(dlg, order), place);
            ASSERT_TRUE(AfxWxPressNamedKey("Home"));
            wx_test::WaitUntil([&] { return AfxWxGetNativeListCaret(list) == 0; });
            EXPECT_EQ(AfxWxGetNativeListCaret(list), 0);
            EXPECT_EQ(ExpectShown(dlg, order), 0);
    });
}

// A header clicked as soon as the wells are drawn sorts, and a second click turns the order round:
// no click is lost while the finder is still starting its work beside the list.
TEST_P(FinderPlaceWxTest, EveryClickOnADrawnHeaderSorts) {
    RunFinder([&](COpenLogListDlg& dlg, HWND list) {
            std::vector<CWellEntry> order = Rows(dlg);
            for (int click = 0; click < 2; ++click) {
                SCOPED_TRACE(click == 0 ? "first click" : "second click");
                order = Clicked(order, 0);
                ASSERT_TRUE(AfxWxClickListHeader(list, 0));
                EXPECT_TRUE(WaitForOrder(dlg, order)) << "the header click did not sort";
                ExpectShown(dlg, order);
                AfxWxSettle(500);   // two clicks closer than the double-click time would be a double-click
            }
            Shoot(dlg, "open-well-header-clicked-twice");
    });
}

INSTANTIATE_TEST_SUITE_P(Databases, FinderPlaceWxTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

// The well list's Page Down and Page Up at the font scale of the process: each moves the caret
// by the rows drawn whole less one (a row cut by a pixel counts as not shown) and lands on a row
// drawn whole.
class FinderPageKeysWx : public ::testing::Test, protected wx_test::CWxDatabaseFixture {
protected:
    FinderPageKeysWx() : CWxDatabaseFixture("Finder page keys") {}
    void SetUp() override {
        XFER_REQUIRE_DISPLAY();
        OpenDatabase<CWellSet, CProjectSet>(xfer_test::DatabaseKind::SQLite, "pages");
        m_db.BeginTrans();
        for (int i = 0; i < 60; ++i)
            m_db.ExecuteSQL(CString(AfxFormatC("INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('W%03d', 'name %03d')", i, i).c_str()));
        m_db.CommitTrans();
    }
    void TearDown() override { CloseDatabase(); }
};

TEST_F(FinderPageKeysWx, DISABLED_PageKeysMoveByTheRowsDrawnWholeAtThisFontScale) {
    const char* scale = std::getenv("GDK_DPI_SCALE");
    ASSERT_TRUE(scale);
    COpenLogListDlg dlg;
    dlg.m_pDatabase = &m_db;
    dlg.m_strServerKind = "MICROSOFT JET";
    struct Move {
        const char* key;
        int from = -1, to = -1, first = -1, last = -1;
        bool landsShown = false;
    };
    std::vector<Move> moves = {{"PageDown"}, {"PageDown"}, {"PageUp"}};
    RunShown(
        dlg,
        [&] {
            HWND list = dlg.m_lcWells.m_hWnd;
            int first = -1, last = -1;
            ASSERT_TRUE(wx_test::WaitUntil([&] {
                return dlg.m_lcWells.GetItemCount() == 60 && AfxWxGetNativeListRowsShown(list, first, last);
            }));
            ASSERT_TRUE(AfxWxClickListRow(list, 0));
            ASSERT_TRUE(wx_test::WaitUntil([&] { return AfxWxGetNativeListSelection(list) == std::vector<int>{0}; }));
            for (Move& move : moves) {
                move.from = AfxWxGetNativeListCaret(list);
                AfxWxGetNativeListRowsShown(list, move.first, move.last);
                ASSERT_TRUE(AfxWxPressNamedKey(move.key));
                EXPECT_TRUE(wx_test::WaitUntil([&] { return AfxWxGetNativeListCaret(list) != move.from; }))
                    << move.key << " did not arrive";
                AfxWxSettle(100);
                move.to = AfxWxGetNativeListCaret(list);
                AfxWxGetNativeListRowsShown(list, first, last);
                move.landsShown = move.to >= first && move.to <= last;
                EXPECT_EQ(AfxWxGetNativeListSelection(list), std::vector<int>{move.to});
                EXPECT_EQ(dlg.m_lcWells.GetNextItem(-1, LVNI_SELECTED), move.to) << "the program holds another well";
            }
            EXPECT_TRUE(AfxWxSaveScreenshot(
                dlg.m_hWnd, wx_test::ScreenshotPath((std::string("open-well-paged-at-") + scale + ".png").c_str())));
        },
        TRUE, kLostEventTimeout);
    for (const Move& move : moves) {
        SCOPED_TRACE(move.key);
        EXPECT_EQ(std::abs(move.to - move.from), move.last - move.first)
            << "from row " << move.from << " to " << move.to << " with rows " << move.first << " to " << move.last
            << " drawn whole";
        EXPECT_TRUE(move.landsShown) << "the caret went to a row the list does not show whole";
    }
}

TEST(FinderPageKeysAtEachFontScaleWx, PageKeysMoveByTheRowsDrawnWhole) {
    XFER_REQUIRE_DISPLAY();
    wx_test::ExpectPassesAtEachFontScale("FinderPageKeysWx.DISABLED_PageKeysMoveByTheRowsDrawnWholeAtThisFontScale",
                                         {"open-well-paged"});
}

}  // namespace
