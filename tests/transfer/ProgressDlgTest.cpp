// The progress dialog and its drawn status bar: the bar's pixels, the window set up over the
// placeholder, repainting at once, and Cancel setting the run's cancel state, also from inside
// the engine's message pump.
#include "transfer/ProgressDlg.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "platform/ui/WndState.h"

#include <gtest/gtest.h>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kShadow = RGB(128, 128, 128);

COLORREF Inverted(COLORREF c) { return c ^ 0x00FFFFFF; }

// Client area 100 x 20, drawn in its rectangle shrunk by one pixel as the paint handler does:
// L = 1, T = 1, R = 99, B = 19.
const CRect kBar(1, 1, 99, 19);

TEST(StatusBarTest, FrameAndInvertedPartFollowThePercentage) {
    struct Case {
        int percent;
        int invertedWidth;   // trunc(min(percent, 100) / 100 * (R - L))
    };
    const Case cases[] = {{0, 0}, {50, 49}, {33, 32}, {100, 98}, {150, 98}, {-10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        CSurface surface(100, 20);
        CDC dc;
        dc.Attach(&surface);
        CStatus status;
        status.m_nPercent = c.percent;
        status.Draw(&dc, &kBar, "");
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 100; ++x) {
                COLORREF expected = kWhite;
                if ((y == 18 && x >= 2 && x <= 98) || (x == 98 && y >= 2 && y <= 18))
                    expected = kWhite;           // highlight: white in the classic scheme
                if ((y == 1 && x >= 1 && x <= 98) || (x == 1 && y >= 1 && y <= 18))
                    expected = kShadow;
                if (x >= 1 && x < 1 + c.invertedWidth && y >= 1 && y < 18)
                    expected = Inverted(expected);
                ASSERT_EQ(surface.GetPixel(x, y), expected) << "at " << x << "," << y;
            }
        }
    }
}

TEST(StatusBarTest, TextIsBottomAlignedAndClippedInsideTheFrame) {
    CSurface surface(100, 20);
    CDC dc;
    dc.Attach(&surface);
    CStatus status;
    status.Draw(&dc, &kBar, "Exporting the well's digital curves and their header");
    const CRect textRect(3, 2, 97, 18);
    int rightmostInk = -1;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 100; ++x) {
            BOOL frame = (y == 1 && x >= 1 && x <= 98) || (x == 1 && y >= 1 && y <= 18);
            COLORREF px = surface.GetPixel(x, y);
            if (frame || px == kWhite)
                continue;
            ASSERT_TRUE(textRect.PtInRect(CPoint(x, y))) << "ink outside the text at " << x << "," << y;
            EXPECT_GE(y, 18 - 13) << "ink above the 13-pixel cell on the bottom edge";
            rightmostInk = std::max(rightmostInk, x);
        }
    }
    EXPECT_GE(rightmostInk, 90);   // the long text runs to the clip
}

class ProgressDlgTest : public ::testing::Test {
protected:
    CProgressDlg* Open(int* cancelState) {
        auto* dlg = new CProgressDlg(nullptr);
        dlg->m_bModeless = TRUE;
        dlg->m_strCaption = "Exporting...";
        dlg->m_pCancelState = cancelState;
        EXPECT_TRUE(dlg->Create(nullptr));
        dlg->m_wndSubject.SetWindowText("Well 7-12");
        return dlg;
    }
    void TearDown() override { EXPECT_EQ(driver.Unused(), ""); }
    CScriptedUiDriver driver;
};

TEST_F(ProgressDlgTest, WindowShowsCaptionSubjectAndTheBarOverThePlaceholder) {
    int state = 0;
    CProgressDlg* dlg = Open(&state);
    CString text;
    dlg->GetWindowText(text);
    EXPECT_EQ(text, "Exporting...");
    dlg->m_wndSubject.GetWindowText(text);
    EXPECT_EQ(text, "Well 7-12");
    dlg->GetDlgItemText(IDCANCEL, text);
    EXPECT_EQ(text, "Cancel");
    EXPECT_TRUE(dlg->IsWindowVisible());
    CRect own;
    dlg->GetWindowRect(&own);
    EXPECT_EQ(own.left, (1280 - own.Width()) / 2);    // centred (no owner: on the screen)
    EXPECT_EQ(own.top, (1024 - own.Height()) / 2);

    CStatus& bar = dlg->m_wndStatus;
    ASSERT_NE(bar.m_hWnd, nullptr);
    EXPECT_EQ(bar.GetDlgCtrlID(), 1000);
    bar.GetWindowText(text);
    EXPECT_EQ(text, "Velmorant");
    CRect barRect, placeholder;
    bar.GetWindowRect(&barRect);
    dlg->GetDlgItem(1000)->GetWindowRect(&placeholder);
    EXPECT_EQ(barRect, placeholder);
    EXPECT_NE(dlg->GetDlgItem(1000), &bar);         // the id finds the placeholder; the bar is kept by pointer

    // The status text is painted at once, without a pump.
    dlg->SetStatusText("Writing Wells");
    CSurface* pixels = bar.m_hWnd->backing.get();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->GetPixel(1, 1), kShadow);
    int ink = 0;
    for (int x = 3; x < 60; ++x)
        for (int y = 2; y < 19; ++y)
            ink += pixels->GetPixel(x, y) != kWhite;
    EXPECT_GT(ink, 0);
    EXPECT_EQ(bar.GetText(), "Writing Wells");

    // A 0 replacing a 0 paints nothing; 50 inverts the left half at once.
    DWORD changes = bar.m_hWnd->changes;
    dlg->SetPercent(0);
    EXPECT_EQ(bar.m_hWnd->changes, changes);
    EXPECT_EQ(pixels->GetPixel(10, 3), kWhite);
    dlg->SetPercent(50);
    EXPECT_EQ(bar.m_hWnd->backing->GetPixel(10, 3), RGB(0, 0, 0));
    EXPECT_EQ(driver.GetPumpCount(), 0);

    dlg->OnOK();                                     // destroys the window and the object
    EXPECT_EQ(CDialog::FindOpen(CProgressDlg::IDD), nullptr);
    EXPECT_EQ(state, 0);
}

TEST_F(ProgressDlgTest, CancelSetsTheStateToTwoAndLeavesTheWindowOpen) {
    struct Case {
        const char* name;
        std::function<void(CProgressDlg*)> act;
    };
    const Case cases[] = {
        {"Cancel button", [](CProgressDlg* d) { d->UserClick(IDCANCEL); }},
        {"Escape", [](CProgressDlg* d) { d->UserKey(VK_ESCAPE); }},
        {"close box", [](CProgressDlg* d) { d->UserClose(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int state = 0;
        CProgressDlg* dlg = Open(&state);
        c.act(dlg);
        EXPECT_EQ(state, 2);
        c.act(dlg);                                  // pressed again: still 2
        EXPECT_EQ(state, 2);
        EXPECT_EQ(CDialog::FindOpen(CProgressDlg::IDD), dlg);
        dlg->OnOK();
    }
    CProgressDlg* detached = Open(nullptr);          // no cancel state: nothing to set
    detached->UserClick(IDCANCEL);
    EXPECT_EQ(CDialog::FindOpen(CProgressDlg::IDD), detached);
    detached->OnOK();
}

TEST_F(ProgressDlgTest, ReturnLeavesTheWindowToTheRunThatHoldsIt) {
    // The window has no OK button: Return on the placeholder edit comes as OK. The engine and the
    // handler still hold the window, so it stays, and the run goes on.
    int state = 0;
    CProgressDlg* dlg = Open(&state);
    ASSERT_TRUE(dlg->UserFocus(1000));
    dlg->UserKey(VK_RETURN);
    EXPECT_EQ(CDialog::FindOpen(CProgressDlg::IDD), dlg);
    EXPECT_EQ(state, 0);
    dlg->SetStatusText("still here");
    dlg->OnOK();
    EXPECT_EQ(CDialog::FindOpen(CProgressDlg::IDD), nullptr);
}

TEST_F(ProgressDlgTest, CancelPressedInsideAPumpEndsTheRunAtTheNextCancelTest) {
    int state = 0;
    CProgressDlg* dlg = Open(&state);
    driver.PressAtPump(3, CProgressDlg::IDD, IDCANCEL);
    // The engine's cancel test: let messages through, then abort when cancel was asked for.
    auto cancelTest = [&state] {
        AfxPumpMessages();
        if (state == 2)
            AfxThrowUserException();
    };
    int steps = 0;
    try {
        for (;;) {
            cancelTest();
            dlg->SetStatusText("step");
            ++steps;
        }
    } catch (CUserException&) {
    }
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(CDialog::FindOpen(CProgressDlg::IDD), dlg);   // the handler closes it
    dlg->OnOK();
    EXPECT_EQ(CDialog::FindOpen(CProgressDlg::IDD), nullptr);
}

}  // namespace
