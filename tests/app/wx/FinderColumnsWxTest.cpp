// The "Open Well" finder's wells list as a native window, at the ordinary font scale and at a large
// one (each in a process of its own, as the scale is read when the toolkit starts): a UWI of 16
// characters shows whole in its column, even where a narrower width was saved, and the first
// column's text starts as far in from its edge as the other columns' do.
#include "tests/platform/ui/wx/WxTestEnvironment.h"

#include "app/OpenLogListDlg.h"
#include "app/resources/resource.h"

#include "recordsets/LogSets.h"
#include "recordsets/WellSets.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/wx/WxTesting.h"
#include "tests/support/TestDatabase.h"
#include "tools/SchemaSql.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Each well's name starts with the same character as its UWI, so that the two columns' texts
// start with the same glyph and their insets compare pixel for pixel.
const char* const kWells[][2] = {{"100072104512W500", "1 Leduc"}, {"200D096H094A1500", "2 Zama"}};

TEST(FinderColumnsWx, DISABLED_AUwiShowsWholeAtThisFontScale) {
    XFER_REQUIRE_DISPLAY();
    const char* scale = std::getenv("GDK_DPI_SCALE");
    ASSERT_TRUE(scale);
    xfer_test::CTestDatabase database(xfer_test::DatabaseKind::SQLite);
    CDynaDatabase db;
    database.Open(db);
    CWellSet well(&db);
    CreateTable(db, well);
    CProjectSet project(&db);
    CreateTable(db, project);
    for (const auto& [uwi, name] : kWells)
        db.ExecuteSQL((std::string("INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('") + uwi + "', '" + name + "')").c_str());
    // A UWI column narrower than a UWI, saved by an earlier session.
    const std::string ini = xfer_test::ScratchFolder() + "/" + xfer_test::UniqueName("columns") + ".ini";
    std::ofstream(ini) << "[Open Log Columns]\nm_nUWICol=40\n";
    CWinApp app("Columns");
    app.m_pszProfileName = ini.c_str();

    COpenLogListDlg dlg;
    dlg.m_pDatabase = &db;
    dlg.m_strServerKind = "MICROSOFT JET";
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        HWND list = dlg.m_lcWells.m_hWnd;
        // The wells read and drawn.
        EXPECT_TRUE(wx_test::WaitUntil([&] {
            CRect cell;
            int first = 0, last = 0;
            return dlg.m_lcWells.GetItemCount() == 2 && AfxWxGetListCellInk(list, 1, 1, cell, first, last);
        }));
        ASSERT_EQ(dlg.m_lcWells.GetItemCount(), 2);
        for (int row = 0; row < 2; ++row) {
            const CString uwi = dlg.m_lcWells.GetItemText(row, 1);
            SCOPED_TRACE(::testing::Message() << uwi.GetString() << " at font scale " << scale);
            CRect nameCell, uwiCell;
            int nameFirst = 0, nameLast = 0, uwiFirst = 0, uwiLast = 0;
            ASSERT_TRUE(AfxWxGetListCellInk(list, row, 0, nameCell, nameFirst, nameLast));
            ASSERT_TRUE(AfxWxGetListCellInk(list, row, 1, uwiCell, uwiFirst, uwiLast));
            // Whole: the ink is as wide as the text (a cut text ends in "..." well before its
            // width), and ends inside the column.
            EXPECT_GE(uwiLast - uwiFirst + 1, AfxWxGetTextWidth(list, uwi) - 3)
                << "ink " << uwiFirst << ".." << uwiLast << " in a column " << uwiCell.Width() << " wide";
            EXPECT_LT(uwiLast, uwiCell.Width() - 1);
            EXPECT_EQ(nameFirst, uwiFirst) << "the first column's text starts " << nameFirst << " px in, the UWI's "
                                           << uwiFirst;
        }
        const CString png = wx_test::ScreenshotPath((std::string("open-well-uwi-scale-") + scale + ".png").c_str());
        EXPECT_TRUE(AfxWxSaveScreenshot(dlg.m_hWnd, png));
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    CFinderThreadCount::WaitForNone();
    db.Close();
    std::remove(ini.c_str());
}

TEST(FinderColumnsWx, AUwiShowsWholeAtEachFontScale) {
    XFER_REQUIRE_DISPLAY();
    wx_test::ExpectPassesAtEachFontScale("FinderColumnsWx.DISABLED_AUwiShowsWholeAtThisFontScale");
}

}  // namespace
