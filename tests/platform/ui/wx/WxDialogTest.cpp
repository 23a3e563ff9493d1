// Dialogs and message boxes as native windows: the model stays the truth (typed text reaches it
// first and comes back transformed, programmatic changes show without echo notifications), modal
// loops end on the model's deferred EndDialog, Enter, Escape and the close box, and every icon kind
// of box shows, maps its answer and leaves a screenshot.
#include "tests/platform/ui/wx/WxTestEnvironment.h"

#include "platform/ui/CDialog.h"
#include "platform/ui/UiDriver.h"
#include "db/ShowMessage.h"
#include "platform/ui/wx/WxTesting.h"

#include <functional>
#include <vector>

namespace {

enum : UINT {
    IDD_NATIVE = 9101,
    IDC_UPPER = 101,
    IDC_NOTES = 102,
    IDC_CHECK = 103,
    IDC_RADIO_A = 104,
    IDC_RADIO_B = 105,
    IDC_GROUP = 106,
    IDC_LABEL = 107,
    IDC_FINISH = 108,
    IDC_BREAK = 109,
};

const DWORD kChild = WS_CHILD | WS_VISIBLE;
// A synthesised event that never arrives ends the dialog after this long, so the test fails
// instead of hanging.
const int kLostEventTimeout = 20000;
const CDialogTemplate kNative{
    IDD_NATIVE, "Native dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 220, 130,
    "MS Sans Serif", 8,
    {
        {IDC_GROUP, UI_BUTTON, kChild | BS_GROUPBOX, "Depth units", 7, 7, 100, 44},
        {IDC_RADIO_A, UI_BUTTON, kChild | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, "&Metres", 14, 19, 80, 10},
        {IDC_RADIO_B, UI_BUTTON, kChild | BS_AUTORADIOBUTTON, "&Feet", 14, 33, 80, 10},
        {IDC_CHECK, UI_BUTTON, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, "&Entire well", 110, 10, 50, 10},
        {IDC_LABEL, UI_STATIC, kChild, "Well name:", 115, 27, 90, 8},
        {IDC_UPPER, UI_EDIT, kChild | WS_TABSTOP | WS_BORDER | ES_UPPERCASE | ES_AUTOHSCROLL, "", 115, 37, 98, 13},
        {IDC_NOTES, UI_EDIT, kChild | WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_WANTRETURN, "", 7, 56, 206, 40},
        {IDOK, UI_BUTTON, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 53, 107, 50, 14},
        {IDCANCEL, UI_BUTTON, kChild | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 110, 107, 50, 14},
        {IDC_FINISH, UI_BUTTON, kChild | WS_TABSTOP | BS_PUSHBUTTON, "Finish", 163, 107, 50, 14},
        {IDC_BREAK, UI_BUTTON, kChild | BS_PUSHBUTTON, "Break", 163, 10, 50, 14},
    }};
[[maybe_unused]] const int kRegistered = (AfxRegisterDialogTemplate(&kNative), 0);

class CNativeDlg : public CDialog {
public:
    CNativeDlg() : CDialog(IDD_NATIVE) {
        ON_EN_CHANGE(IDC_UPPER, &CNativeDlg::OnUpperChange);
        ON_BN_CLICKED(IDC_FINISH, &CNativeDlg::OnFinish);
        ON_BN_CLICKED(IDC_BREAK, &CNativeDlg::OnBreak);
    }
    // What the model's dispatcher lets through (a script failure) must leave the native loop and
    // reach the caller of DoModal, not cross the toolkit's frames.
    void OnBreak() { throw CUiScriptFailure("broken on purpose"); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        CheckRadioButton(IDC_RADIO_A, IDC_RADIO_B, IDC_RADIO_B);
        return TRUE;
    }
    void OnUpperChange() { ++m_nChanges; }
    // F1 asks for help on the focused control.
    BOOL OnHelpInfo(HELPINFO* info) override {
        m_nHelpControl = info->iCtrlId;
        EndDialog(IDHELP);
        return TRUE;
    }
    // Ends the dialog, then lets messages through: the loop must not end under this handler.
    void OnFinish() {
        EndDialog(7);
        AfxPumpMessages();
        m_bShownAfterEnd = AfxWxGetNativeRect(m_hWnd).Width() > 0 && IsWindowVisible();
    }
    int m_nChanges = 0;
    int m_nHelpControl = 0;
    BOOL m_bShownAfterEnd = FALSE;
};

TEST(WxDialogTest, KeysCloseBoxAndDeferredEndFinishTheModalLoop) {
    XFER_REQUIRE_DISPLAY();
    struct Case {
        const char* name;
        std::function<void(CNativeDlg&)> act;
        INT_PTR result;
    };
    const Case cases[] = {
        {"Escape", [](CNativeDlg&) { AfxWxPressKey(VK_ESCAPE); }, IDCANCEL},
        {"Enter: the default button", [](CNativeDlg&) { AfxWxPressKey(VK_RETURN); }, IDOK},
        {"close box", [](CNativeDlg& d) { AfxWxCloseBox(d.m_hWnd); }, IDCANCEL},
        {"F1: help on the focused control", [](CNativeDlg&) { AfxWxPressKey(VK_F1); }, IDHELP},
        {"click, EndDialog, pump", [](CNativeDlg& d) { AfxWxClickControl(d.GetDlgItem(IDC_FINISH)->m_hWnd); }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNativeDlg dlg;
        AfxWxCallAfter([&] {
            EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
            c.act(dlg);
        });
        CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_FALSE(timeout.Fired()) << "the synthesised event never arrived";
        if (c.result == 7) {
            EXPECT_TRUE(dlg.m_bShownAfterEnd);
        }
        if (c.result == IDHELP) {
            EXPECT_EQ(dlg.m_nHelpControl, static_cast<int>(IDC_RADIO_A));   // the first tab stop
        }
    }
}

// A handler that opens and closes modeless windows one after the other, as a batch of export runs
// does with its progress windows, leaves none of them behind while it runs on: each native goes
// when the model closes its window.
enum : UINT { IDD_RUNS = 9102, IDD_RUN_WINDOW = 9103, IDC_RUNS = 110 };
const CDialogTemplate kRuns{IDD_RUNS, "Runs", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 120, 40,
                            "MS Sans Serif", 8, {{IDC_RUNS, UI_BUTTON, kChild | WS_TABSTOP | BS_PUSHBUTTON, "Run", 35, 13, 50, 14}}};
const CDialogTemplate kRunWindow{IDD_RUN_WINDOW, "Working...", WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT,
                                 187, 76, "MS Sans Serif", 8,
                                 {{IDCANCEL, UI_BUTTON, kChild | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 68, 59, 50, 14}}};
[[maybe_unused]] const int kRunsRegistered = (AfxRegisterDialogTemplate(&kRuns), AfxRegisterDialogTemplate(&kRunWindow), 0);

class CRunWindow : public CDialog {
public:
    explicit CRunWindow(CWnd* parent) : CDialog(IDD_RUN_WINDOW, parent) {}

protected:
    void PostNcDestroy() override { delete this; }
};

class CRunsDlg : public CDialog {
public:
    static const int kRunCount = 20;
    CRunsDlg() : CDialog(IDD_RUNS) { ON_BN_CLICKED(IDC_RUNS, &CRunsDlg::OnRuns); }
    void OnRuns() {
        for (int run = 0; run < kRunCount; ++run) {
            auto* window = new CRunWindow(this);
            window->Create(IDD_RUN_WINDOW, this);
            AfxPumpMessages();
            m_natives.push_back(AfxWxCountNativeWindows());
            window->DestroyWindow();
        }
        m_natives.push_back(AfxWxCountNativeWindows());
        EndDialog(IDOK);
    }
    std::vector<int> m_natives;   // while each run's window is open, then after the last
};

TEST(WxDialogTest, ModelessWindowsClosedByARunningHandlerLeaveNoNativeBehind) {
    XFER_REQUIRE_DISPLAY();
    CRunsDlg dlg;
    int before = -1;
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        before = AfxWxCountNativeWindows();
        AfxWxClickControl(dlg.GetDlgItem(IDC_RUNS)->m_hWnd);   // a user's click: the handler runs inside its event
    });
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_FALSE(timeout.Fired());
    ASSERT_EQ(static_cast<size_t>(CRunsDlg::kRunCount + 1), dlg.m_natives.size());
    for (int run = 0; run < CRunsDlg::kRunCount; ++run)
        EXPECT_EQ(before + 1, dlg.m_natives[run]) << "run " << run;
    EXPECT_EQ(before, dlg.m_natives.back());
}

TEST(WxDialogTest, AnExceptionEscapingAHandlerEndsTheLoopAndReachesTheCaller) {
    XFER_REQUIRE_DISPLAY();
    CNativeDlg dlg;
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        AfxWxClickControl(dlg.GetDlgItem(IDC_BREAK)->m_hWnd);
    });
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    EXPECT_THROW(dlg.DoModal(), CUiScriptFailure);
    EXPECT_FALSE(timeout.Fired());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST(WxDialogTest, UserInputReachesTheModelFirstAndStatesComeBackWithoutEcho) {
    XFER_REQUIRE_DISPLAY();
    CNativeDlg dlg;
    CWxTimeout timeout(kLostEventTimeout, [&] { dlg.EndDialog(-1); });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        // Without an owner the dialog is centred on the screen.
        CRect own;
        dlg.GetWindowRect(&own);
        EXPECT_EQ(own.left, (1280 - own.Width()) / 2);
        EXPECT_EQ(own.top, (1024 - own.Height()) / 2);
        // Typed text: the model upper-cases it by its own rule and the edit shows the result.
        AfxWxClickControl(dlg.GetDlgItem(IDC_UPPER)->m_hWnd);
        AfxWxSettle(100);
        AfxWxTypeText("ab");
        AfxWxSettle(200);
        CString text;
        dlg.GetDlgItemText(IDC_UPPER, text);
        EXPECT_EQ(text, "AB");
        EXPECT_EQ(AfxWxGetNativeText(dlg.GetDlgItem(IDC_UPPER)->m_hWnd), "AB");
        EXPECT_EQ(dlg.m_nChanges, 2);

        // A click on a radio and on the check box changes the model's checks.
        AfxWxClickControl(dlg.GetDlgItem(IDC_RADIO_A)->m_hWnd);
        AfxWxClickControl(dlg.GetDlgItem(IDC_CHECK)->m_hWnd);
        AfxWxSettle(200);
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RADIO_A), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RADIO_B), static_cast<UINT>(BST_UNCHECKED));
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_CHECK), static_cast<UINT>(BST_CHECKED));

        // Programmatic changes: one EN_CHANGE from the model, none echoed by the native edit.
        dlg.SetDlgItemText(IDC_UPPER, "\xB5m caf\xE9");   // micro sign stays, e-acute goes upper
        dlg.GetDlgItem(IDC_CHECK)->EnableWindow(FALSE);
        AfxPumpMessages();
        AfxWxSettle(100);
        EXPECT_EQ(dlg.m_nChanges, 3);
        EXPECT_EQ(AfxWxGetNativeText(dlg.GetDlgItem(IDC_UPPER)->m_hWnd), "\xB5M CAF\xC9");
        EXPECT_FALSE(AfxWxIsNativeEnabled(dlg.GetDlgItem(IDC_CHECK)->m_hWnd));
        dlg.SetDlgItemText(IDC_NOTES, "line 1\r\nline 2");
        AfxPumpMessages();
        EXPECT_EQ(AfxWxGetNativeText(dlg.GetDlgItem(IDC_NOTES)->m_hWnd), "line 1\nline 2");   // LF natively
        CString notes;
        dlg.GetDlgItemText(IDC_NOTES, notes);
        EXPECT_EQ(notes, "line 1\r\nline 2");
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Every kind of box shows exactly the buttons of its type in the system's order, the default
// button focused, the icon of its kind, a title bar wide enough for its whole caption and no
// minimize or maximize; Escape answers Cancel (OK when alone) and does nothing in a box without
// either; the answer of the button pressed comes back.
TEST(WxMessageBoxTest, EveryKindShowsItsButtonsIconAndWholeTitle) {
    XFER_REQUIRE_DISPLAY();
    using Labels = std::vector<CString>;
    struct Case {
        const char* name;
        const char* caption;
        UINT type;
        Labels buttons;
        const char* icon;
        const char* focused;
        UINT key;     // pressed first: VK_ESCAPE, or 0
        int press;    // then the button pressed, when the key did not answer
        int result;   // what the caller gets
    };
    const Case cases[] = {
        {"box-error.png", "System Validation", MB_OK | MB_ICONSTOP, {"OK"}, "error", "OK", VK_ESCAPE, 0, IDOK},
        {"box-question.png", "System Message", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {"Yes", "No"}, "question",
         "No", VK_ESCAPE, IDYES, IDYES},
        {"box-warning.png", "Database Error", MB_OKCANCEL | MB_ICONEXCLAMATION, {"OK", "Cancel"}, "warning", "OK",
         VK_ESCAPE, 0, IDCANCEL},
        {"box-information.png", "Ombra*Log Data Transfer", MB_OK | MB_ICONINFORMATION, {"OK"}, "information", "OK", 0,
         IDOK, IDOK},
        {"box-retry.png", "Database Error", MB_RETRYCANCEL | MB_ICONEXCLAMATION, {"Retry", "Cancel"}, "warning",
         "Retry", 0, IDRETRY, IDRETRY},
        {"box-plain.png", "Symbol File Import Options and a Caption Longer Than Its Text", MB_YESNOCANCEL,
         {"Yes", "No", "Cancel"}, "", "Yes", 0, IDNO, IDNO},
        {"box-abort.png", "System Message", MB_ABORTRETRYIGNORE | MB_ICONSTOP | MB_DEFBUTTON3,
         {"Abort", "Retry", "Ignore"}, "error", "Ignore", VK_ESCAPE, IDIGNORE, IDIGNORE},
    };
    // An owner-less box keeps every other window from input while it shows.
    CDialog other(IDD_NATIVE);
    ASSERT_TRUE(other.Create(IDD_NATIVE));
    other.ShowWindow(SW_SHOW);
    AfxPumpMessages();
    ASSERT_TRUE(AfxWxIsNativeEnabled(other.m_hWnd));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = wx_test::ScreenshotPath(c.name);
        BOOL saved = FALSE;
        BOOL otherEnabled = TRUE;
        CWxShownBox shown;
        BOOL described = FALSE;
        AfxWxWhenBoxShows([&] {
            described = AfxWxDescribeShownBox(shown);
            saved = AfxWxSaveShownBox(path);
            otherEnabled = AfxWxIsNativeEnabled(other.m_hWnd);
            if (c.key) {
                AfxWxPressKey(c.key);
                AfxWxSettle(300);
            }
            if (c.press)
                AfxWxAnswerShownBox(c.press);
        });
        EXPECT_EQ(::MessageBox(nullptr, "Export of well 100/07-12-045-21W4 finished.\r\nTables written: 12", c.caption,
                               c.type),
                  c.result);
        ASSERT_TRUE(described);
        EXPECT_EQ(CString(c.caption), shown.title);
        EXPECT_EQ(c.buttons, shown.buttons);
        EXPECT_EQ(CString(c.icon), shown.icon);
        EXPECT_EQ(CString(c.focused), shown.focused);
        EXPECT_GE(shown.width, shown.titleWidth + 60) << "the title bar cuts the caption";
        // The box asks for neither minimize nor maximize; the window manager of the tests keeps
        // its minimize button on every window by its own rule, but offers no maximize.
        EXPECT_FALSE(shown.hintsMinimize);
        EXPECT_FALSE(shown.hintsMaximize);
        EXPECT_FALSE(shown.windowManagerActions.empty()) << "no window manager";
        for (const CString& action : shown.windowManagerActions) {
            EXPECT_NE("MAXIMIZE_HORZ", action);
            EXPECT_NE("MAXIMIZE_VERT", action);
            EXPECT_NE("RESIZE", action);
        }
        ASSERT_TRUE(saved);
        EXPECT_FALSE(otherEnabled);
        EXPECT_TRUE(AfxWxIsNativeEnabled(other.m_hWnd));
        wx_test::PngInfo png;
        ASSERT_TRUE(wx_test::ReadPng(path, png));
        EXPECT_GE(png.width, 150);
        EXPECT_GE(png.height, 60);
        EXPECT_LE(png.width, 1280);
        EXPECT_LE(png.height, 1024);
        EXPECT_GE(png.colours, 3) << "a blank picture";
    }
    other.DestroyWindow();
}

// Every way a box is raised shows a title: a box without a caption (the engine's boxes for a
// refused table, a database error, a locked database) shows the application's title. A long text
// without blanks (a long file name) wraps at a box's usual width instead of widening the box.
TEST(WxMessageBoxTest, EveryBoxHasATitleAndLongTextsWrap) {
    XFER_REQUIRE_DISPLAY();
    AfxSetAppName("Well Data Transfer");
    const CString longName = "Failed to Create the export file /home/geo/exports/" + CString('W', 240) +
                             ".exp: File name too long";
    struct Case {
        const char* name;
        std::function<void()> raise;
        const char* title;
    } cases[] = {
        {"empty caption", [] { ::MessageBox(nullptr, "ZQ_FORMATION was refused.", "", MB_OK | MB_ICONWARNING); },
         "Well Data Transfer"},
        {"no caption", [] { ::MessageBox(nullptr, "database is locked", nullptr, MB_OK); }, "Well Data Transfer"},
        {"the data layer's box", [] { ShowMessage(nullptr, "Connection failed.", "", MB_ICONWARNING); },
         "Well Data Transfer"},
        {"the class library's box", [] { AfxMessageBox("Enter a number.", MB_ICONERROR); }, "Well Data Transfer"},
        {"a long file name",
         [&] { ::MessageBox(nullptr, longName, "Export Failure", MB_OK | MB_ICONERROR); }, "Export Failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWxShownBox shown;
        BOOL described = FALSE;
        AfxWxWhenBoxShows([&] {
            described = AfxWxDescribeShownBox(shown);
            if (CString(c.name) == "a long file name")
                AfxWxSaveShownBox(wx_test::ScreenshotPath("box-long-file-name.png"));
            AfxWxAnswerShownBox(IDOK);
        });
        c.raise();
        ASSERT_TRUE(described);
        EXPECT_EQ(CString(c.title), shown.title);
        EXPECT_LE(shown.width, 640) << "the text does not wrap";
    }
    AfxSetAppName(nullptr);
}

}  // namespace
