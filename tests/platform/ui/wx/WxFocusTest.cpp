// The keyboard focus has one truth: a control the program focuses (a failed exchange focuses its
// edit after "Enter a number.") takes the native focus with its text selected, so that what the
// user then types and Enter go where the screen shows the focus.
#include "tests/platform/ui/wx/WxTestEnvironment.h"

#include "platform/ui/CDialog.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/wx/WxTesting.h"

#include <sys/wait.h>

#include <string>

namespace {

using wx_test::Settle;

enum : UINT { IDD_FOCUS = 9121, IDC_DEPTH = 131, IDC_APPLY = 132 };

const DWORD kChild = WS_CHILD | WS_VISIBLE;
const CDialogTemplate kFocus{
    IDD_FOCUS, "Focus", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 170, 50, "MS Sans Serif", 8,
    {
        {IDC_DEPTH, UI_EDIT, kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, "", 7, 7, 80, 13},
        {IDC_APPLY, UI_BUTTON, kChild | WS_TABSTOP | BS_PUSHBUTTON, "Apply", 95, 7, 50, 14},
        {IDOK, UI_BUTTON, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 7, 30, 50, 14},
        {IDCANCEL, UI_BUTTON, kChild | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 62, 30, 50, 14},
    }};
[[maybe_unused]] const int kRegistered = (AfxRegisterDialogTemplate(&kFocus), 0);

class CFocusDlg : public CDialog {
public:
    CFocusDlg() : CDialog(IDD_FOCUS) { ON_BN_CLICKED(IDC_APPLY, &CFocusDlg::OnApply); }
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Text(pDX, IDC_DEPTH, m_dDepth);
    }
    void OnApply() {
        if (UpdateData(TRUE))
            ++m_nApplied;
    }
    double m_dDepth = 0;
    int m_nApplied = 0;
};

TEST(WxFocusTest, EnterAndTypingGoWhereTheProgramMovedTheFocus) {
    XFER_REQUIRE_DISPLAY();
    CFocusDlg dlg;
    int boxes = 0;
    CWxTimeout timeout(20000, [&] {
        AfxWxAnswerShownBox(IDOK);
        dlg.EndDialog(-1);
    });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        HWND depth = dlg.GetDlgItem(IDC_DEPTH)->m_hWnd;
        HWND apply = dlg.GetDlgItem(IDC_APPLY)->m_hWnd;
        ASSERT_TRUE(AfxWxClickControl(depth));
        Settle();
        AfxWxTypeText("x");
        Settle();
        // Apply with no number: the box, then the program focuses the edit with its text selected.
        AfxWxWhenBoxShows([&] {
            ++boxes;
            EXPECT_EQ(AfxWxGetShownBoxText(), "Enter a number.");
            AfxWxAnswerShownBox(IDOK);
        });
        ASSERT_TRUE(AfxWxClickControl(apply));
        Settle(300);
        AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs);
        Settle(300);
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(CWnd::GetFocus()->m_hWnd, depth);
        EXPECT_EQ(AfxWxGetNativeFocus(), depth) << "the focus the program set does not show";
        const CString path = wx_test::ScreenshotPath("focus-after-enter-a-number.png");
        EXPECT_TRUE(AfxWxSaveScreenshot(dlg.m_hWnd, path));
        // Typed over the selected text; Enter is the default button's (OK), not Apply's again.
        AfxWxTypeText("12.5");
        Settle();
        EXPECT_EQ(AfxWxGetNativeText(depth), "12.5");
        AfxWxPressKey(VK_RETURN);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(timeout.Fired()) << "a synthesised event never arrived, or a box stayed";
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(dlg.m_nApplied, 0);
    EXPECT_EQ(dlg.m_dDepth, 12.5);
}

// The same in a process of its own: the toolkit writes no warning on the terminal meanwhile.
TEST(WxFocusTest, MovingTheFocusWritesNoToolkitWarning) {
    XFER_REQUIRE_DISPLAY();
    int status = -1;
    std::string output;
    const std::string errors =
        wx_test::RunChildTests("WxFocusTest.EnterAndTypingGoWhereTheProgramMovedTheFocus", {}, {}, status, &output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(std::string::npos, output.find("[  PASSED  ] 1 test")) << output;
    for (const char* source : {"Gtk-", "Gdk-", "GLib-", "GLib-GObject-", "Pango-"})
        EXPECT_EQ(std::string::npos, errors.find(source)) << errors;
}

}  // namespace
