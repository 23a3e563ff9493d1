// The "Open Well" finder's wells list as a user moves through it on the screen, on SQLite and
// PostgreSQL: a column click with a well selected that the new order puts far down shows that well
// selected and in view, with the rows of the new order around it; End and Home pressed at once
// after a click show the last and the first rows of the new order.
#include "tests/app/wx/WxDatabaseFixture.h"

#include "app/OpenLogListDlg.h"
#include "app/resources/resource.h"

#include "recordsets/LogSets.h"
#include "recordsets/WellSets.h"
#include "platform/core/CLocale.h"
#include "platform/ui/wx/WxTesting.h"
#include "tests/support/TestDatabase.h"

#include <string>
#include <vector>

namespace {

using wx_test::Settle;

const int kLostEventTimeout = 120000;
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
};

TEST_P(FinderPlaceWxTest, ASelectedWellLandsInViewAndEndAndHomeShowTheNewOrdersEnds) {
    COpenLogListDlg::SortFlag() = 1;
    COpenLogListDlg dlg;
    dlg.m_pDatabase = &m_db;
    dlg.m_strServerKind = GetParam().serverKind;
    const INT_PTR result = RunShown(
        dlg,
        [&] {
            HWND list = dlg.m_lcWells.m_hWnd;
            ASSERT_EQ(dlg.m_lcWells.GetItemCount(), kWells);
            // Spud Date (every date empty: the order reversed), then the second row selected.
            std::vector<CWellEntry> order = Clicked(Rows(dlg), 2);
            ASSERT_TRUE(AfxWxClickListHeader(list, 2));
            Settle(300);
            ASSERT_TRUE(AfxWxClickListRow(list, 1));
            Settle(300);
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
            Settle(300);
            EXPECT_EQ(AfxWxGetNativeListSelection(list), std::vector<int>{place});
            EXPECT_EQ(dlg.m_lcWells.GetNextItem(-1, LVNI_SELECTED), place);
            const int top = ExpectShown(dlg, order);
            int shownTop = 0, shownLast = 0;
            ASSERT_TRUE(AfxWxGetNativeListRowsShown(list, shownTop, shownLast));
            EXPECT_LE(top, place);
            EXPECT_LE(place, shownLast) << "the selected well is not in view";
            EXPECT_TRUE(AfxWxSaveScreenshot(dlg.m_hWnd, wx_test::ScreenshotPath(
                                                            (std::string("open-well-selected-far-down-") +
                                                             (GetParam().kind == xfer_test::DatabaseKind::SQLite ? "sqlite" : "postgresql") +
                                                             ".png")
                                                                .c_str())));
            // Well Name, then End and Home at once, each with the keys of that order not read.
            order = Clicked(order, 0);
            ASSERT_TRUE(AfxWxClickListHeader(list, 0));
            AfxWxSettle(100);
            ASSERT_TRUE(AfxWxPressNamedKey("End"));
            AfxWxSettle(150);
            EXPECT_EQ(AfxWxGetNativeListCaret(list), kWells - 1);
            EXPECT_GT(ExpectShown(dlg, order), place);
            ASSERT_TRUE(AfxWxPressNamedKey("Home"));
            AfxWxSettle(150);
            EXPECT_EQ(AfxWxGetNativeListCaret(list), 0);
            EXPECT_EQ(ExpectShown(dlg, order), 0);
        },
        TRUE, kLostEventTimeout);
    EXPECT_EQ(result, IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(Databases, FinderPlaceWxTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

}  // namespace
