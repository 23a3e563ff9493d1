// Every registered dialog template, built as a native dialog with the GTK font: each control lies
// inside the client area, no two overlap (group boxes frame others and may), and every label fits.
// At the ordinary font scale and at a large one, each dialog with its frame lies inside the
// screen's work area.
#include "tests/platform/ui/wx/WxTestEnvironment.h"

#include "platform/ui/CDialog.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/wx/WxTesting.h"

#include <cstdlib>
#include <string>

namespace {

BOOL IsGroupBox(HWND h) { return h->kind == UI_BUTTON && (h->style & BS_TYPEMASK) == BS_GROUPBOX; }

// The checks of one template's dialog as built (not shown).
void CheckControls(CDialog& dlg) {
    const CRect client = AfxWxGetNativeRect(dlg.m_hWnd);
    ASSERT_FALSE(client.IsRectEmpty());
    std::vector<HWND> controls;
    for (const auto& child : dlg.m_hWnd->children)
        controls.push_back(child.get());
    for (size_t i = 0; i < controls.size(); ++i) {
        HWND c = controls[i];
        SCOPED_TRACE(::testing::Message() << "control " << c->id);
        const CRect r = AfxWxGetNativeRect(c);
        EXPECT_FALSE(r.IsRectEmpty());
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
            << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ") outside " << client.right
            << " x " << client.bottom;
        CString why;
        EXPECT_TRUE(AfxWxLabelFits(c, why)) << why.GetString();
        for (size_t j = i + 1; j < controls.size(); ++j) {
            HWND other = controls[j];
            if (IsGroupBox(c) || IsGroupBox(other))
                continue;
            CRect overlap;
            const CRect o = AfxWxGetNativeRect(other);
            EXPECT_FALSE(overlap.IntersectRect(&r, &o) && !overlap.IsRectEmpty()) << "overlaps control " << other->id;
        }
    }
}

TEST(WxLayoutTest, EveryTemplateKeepsItsControlsInsideApartAndReadable) {
    XFER_REQUIRE_DISPLAY();
    const std::vector<UINT> ids = AfxGetDialogTemplateIds();
    ASSERT_FALSE(ids.empty());
    for (UINT id : ids) {
        SCOPED_TRACE(::testing::Message() << "template " << id);
        CDialog dlg(id);
        ASSERT_TRUE(dlg.Create(id));
        AfxWxSettle(30);
        CheckControls(dlg);
        dlg.DestroyWindow();
    }
}

// Run by the next test in a process of its own, at the font scale it is given: each template's
// dialog, shown centred, keeps the checks above and lies with its frame inside the work area; a
// screenshot of each, frame included.
TEST(WxLayoutTest, DISABLED_EveryTemplateFitsTheWorkAreaAtThisFontScale) {
    XFER_REQUIRE_DISPLAY();
    const char* scale = std::getenv("GDK_DPI_SCALE");
    ASSERT_TRUE(scale);
    const CRect area = AfxWxGetWorkArea();
    ASSERT_FALSE(area.IsRectEmpty());
    for (UINT id : AfxGetDialogTemplateIds()) {
        SCOPED_TRACE(::testing::Message() << "template " << id << " at font scale " << scale);
        CDialog dlg(id);
        ASSERT_TRUE(dlg.Create(id));
        dlg.CenterWindow();
        dlg.ShowWindow(SW_SHOW);
        AfxPumpMessages();
        ASSERT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        AfxWxSettle(100);
        CheckControls(dlg);
        const CRect frame = AfxWxGetFrameRect(dlg.m_hWnd);
        EXPECT_GT(frame.Height(), AfxWxGetNativeRect(dlg.m_hWnd).Height());   // a title bar
        EXPECT_TRUE(frame.left >= area.left && frame.top >= area.top && frame.right <= area.right &&
                    frame.bottom <= area.bottom)
            << "frame (" << frame.left << "," << frame.top << ")-(" << frame.right << "," << frame.bottom
            << ") outside the work area (" << area.left << "," << area.top << ")-(" << area.right << ","
            << area.bottom << ")";
        const CString png = wx_test::ScreenshotPath(("layout-" + std::to_string(id) + "-scale-" + scale + ".png").c_str());
        EXPECT_TRUE(AfxWxSaveFrameScreenshot(dlg.m_hWnd, png));
        wx_test::PngInfo info;
        EXPECT_TRUE(wx_test::ReadPng(png, info));
        EXPECT_EQ(info.width, frame.Width());
        EXPECT_GT(info.colours, 2);
        dlg.DestroyWindow();
        AfxWxSettle(30);
    }
}

TEST(WxLayoutTest, EveryTemplateFitsTheWorkAreaAtEachFontScale) {
    XFER_REQUIRE_DISPLAY();
    wx_test::ExpectPassesAtEachFontScale("WxLayoutTest.DISABLED_EveryTemplateFitsTheWorkAreaAtThisFontScale");
}

// Run by the next test at each font scale: a box whose text runs longer than the screen is high
// (the account of a run over many files) keeps its frame, title bar and buttons inside the work
// area; its text scrolls.
TEST(WxLayoutTest, DISABLED_ALongMessageBoxFitsTheWorkAreaAtThisFontScale) {
    XFER_REQUIRE_DISPLAY();
    const char* scale = std::getenv("GDK_DPI_SCALE");
    ASSERT_TRUE(scale);
    CString text = "Import terminated by user. Data may be missing.\n";
    for (int n = 1; n <= 150; ++n)
        text += "\nImported: /home/geo/exports/well-" + CString(std::to_string(n).c_str()) + ".exp";
    const CRect area = AfxWxGetWorkArea();
    CWxShownBox shown;
    BOOL described = FALSE;
    AfxWxWhenBoxShows([&] {
        AfxWxSettle(100);
        described = AfxWxDescribeShownBox(shown);
        AfxWxSaveShownBox(wx_test::ScreenshotPath((std::string("box-long-account-scale-") + scale + ".png").c_str()));
        AfxWxAnswerShownBox(IDOK);
    });
    EXPECT_EQ(IDOK, ::MessageBox(nullptr, text, "System Message", MB_OK | MB_ICONEXCLAMATION));
    ASSERT_TRUE(described);
    EXPECT_EQ(std::vector<CString>{"OK"}, shown.buttons);
    EXPECT_TRUE(shown.frame.left >= area.left && shown.frame.top >= area.top && shown.frame.right <= area.right &&
                shown.frame.bottom <= area.bottom)
        << "frame (" << shown.frame.left << "," << shown.frame.top << ")-(" << shown.frame.right << ","
        << shown.frame.bottom << ") outside the work area " << area.right << " x " << area.bottom;
    EXPECT_GT(shown.frame.Height(), area.Height() / 2);   // the text takes the room there is
}

TEST(WxLayoutTest, ALongMessageBoxFitsTheWorkAreaAtEachFontScale) {
    XFER_REQUIRE_DISPLAY();
    wx_test::ExpectPassesAtEachFontScale("WxLayoutTest.DISABLED_ALongMessageBoxFitsTheWorkAreaAtThisFontScale");
}

}  // namespace
