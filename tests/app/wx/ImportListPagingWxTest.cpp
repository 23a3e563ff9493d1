// The Import dialog's file list as a native window, at the ordinary font scale and at a large one
// (each in a process of its own, as the scale is read when the toolkit starts): Shift+Page Down
// moves the caret by the rows the list draws whole, less one, so pressed twice after a click it
// selects only rows that came on screen, and the list shows selected what the dialog acts on.
#include "tests/app/ImportDlgTestKit.h"
#include "tests/platform/ui/wx/WxTestEnvironment.h"

#include "platform/ui/wx/WxTesting.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(ImportListPagingWx, DISABLED_ShiftPageDownSelectsOnlyRowsShownAtThisFontScale) {
    XFER_REQUIRE_DISPLAY();
    const char* scale = std::getenv("GDK_DPI_SCALE");
    ASSERT_TRUE(scale);
    app_test::CScratch scratch;
    app_test::CTestApp app(scratch, "[General]\r\nExport Directory=" + scratch.Path() + "/\r\n");
    app_test::CTestImportDlg dlg;
    const int files = 40;
    for (int i = 0; i < files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "well%02d.exp", i);
        scratch.Write(name);
        dlg.files[scratch.Path() + "/" + name] = {};
    }
    // One Shift+Page Down: the caret before and after, and the rows drawn whole before it.
    struct Move {
        int from = -1, to = -1, first = -1, last = -1;
        bool landsShown = false;
    };
    std::vector<Move> moves;
    std::vector<bool> cameOnScreen(files, false);
    std::vector<int> shown, held;
    int caret = -1;
    BOOL sent = TRUE, shot = FALSE;
    CWxTimeout timeout(3 * wx_test::kPatienceMs, [&] { dlg.EndDialog(-1); });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        // Every row read first, so that a row read again keeps its place in the sorted list.
        dlg.UserClick(IDC_IMPORT_ALL);
        dlg.UserClick(IDC_IMPORT_TIME_OF_EXPORT);
        dlg.UserClick(IDC_IMPORT_NONE);
        const HWND list = dlg.m_lbFiles.m_hWnd;
        int first = -1, last = -1;
        EXPECT_TRUE(wx_test::WaitUntil([&] { return AfxWxGetNativeListRowsShown(list, first, last); }));
        auto look = [&](int& first, int& last) {
            AfxWxGetNativeListRowsShown(list, first, last);
            for (int r = std::max(first, 0); r <= last && r < files; ++r)
                cameOnScreen[static_cast<size_t>(r)] = true;
        };
        look(first, last);
        sent = AfxWxClickListRow(list, 1);
        EXPECT_TRUE(wx_test::WaitUntil([&] { return AfxWxGetNativeListCaret(list) == 1; })) << "the click did not arrive";
        for (int press = 0; press < 2; ++press) {
            Move move;
            move.from = AfxWxGetNativeListCaret(list);
            look(move.first, move.last);
            sent = sent && AfxWxPressNamedKey("Shift+PageDown");
            EXPECT_TRUE(wx_test::WaitUntil([&] { return AfxWxGetNativeListCaret(list) != move.from; }))
                << "the key did not arrive";
            AfxWxSettle(50);
            move.to = AfxWxGetNativeListCaret(list);
            look(first, last);
            move.landsShown = move.to >= first && move.to <= last;
            moves.push_back(move);
        }
        shown = AfxWxGetNativeListSelection(list);
        for (int i = 0; i < dlg.m_lbFiles.GetCount(); ++i)
            if (dlg.m_lbFiles.GetSel(i) > 0)
                held.push_back(i);
        caret = dlg.m_lbFiles.GetCaretIndex();
        shot = AfxWxSaveScreenshot(dlg.m_hWnd, wx_test::ScreenshotPath((std::string("import-paged-at-") + scale + ".png").c_str()));
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(timeout.Fired());
    EXPECT_TRUE(sent);
    EXPECT_TRUE(shot);
    ASSERT_EQ(moves.size(), 2u);
    for (const Move& move : moves) {
        EXPECT_EQ(move.to - move.from, move.last - move.first)
            << "from row " << move.from << " to " << move.to << " with rows " << move.first << " to " << move.last
            << " drawn whole";
        EXPECT_TRUE(move.landsShown) << "the caret went to a row the list does not show";
    }
    EXPECT_EQ(shown, held) << "the list shows other rows than the dialog acts on";
    EXPECT_EQ(caret, moves.back().to);
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(held.front(), 1);
    EXPECT_EQ(held.back(), moves.back().to);
    EXPECT_EQ(static_cast<int>(held.size()), held.back() - held.front() + 1) << "the rows passed are not all selected";
    for (int row : held)
        EXPECT_TRUE(cameOnScreen[static_cast<size_t>(row)]) << "row " << row << " was selected but never came on screen";
}

TEST(ImportListPagingWx, ShiftPageDownSelectsOnlyRowsShownAtEachFontScale) {
    XFER_REQUIRE_DISPLAY();
    wx_test::ExpectPassesAtEachFontScale("ImportListPagingWx.DISABLED_ShiftPageDownSelectsOnlyRowsShownAtThisFontScale", {"import-paged"});
}

}  // namespace
