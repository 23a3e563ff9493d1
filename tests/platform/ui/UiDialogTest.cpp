// The dialog model's rules: which notifications programmatic changes send, escaping exceptions,
// the deferred end of a modal loop, nested modal dialogs, keys and focus, modeless windows.
#include "TestDialogs.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// A class-library exception with a fixed message text, so the expected box text can be matched.
class DiskException : public CException {
public:
    CString GetMessageText() const override { return "The disk is full."; }
};

// Scripts registered with OnModal run inside DoModal for their template id. TearDown checks that
// the driver was left with nothing unused.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTemplates();
        AfxSetAppName("Test Title");
    }
    void TearDown() override { EXPECT_EQ(driver.Unused(), ""); }
    CScriptedUiDriver driver;
};

TEST_F(DialogTest, ProgrammaticChangesNotifyOnlyWhereTheSystemDoes) {
    CTestDlg dlg;
    driver.OnModal(IDD_TEST, [](CDialog& d) {
        auto& t = static_cast<CTestDlg&>(d);
        t.m_log.clear();
        t.SetDlgItemText(IDC_EDIT, "a");                           // single-line: EN_CHANGE
        t.SetDlgItemText(IDC_MULTI, "a\r\nb");                     // multi-line: nothing
        auto* sorted = static_cast<CListBox*>(t.GetDlgItem(IDC_SORTED));
        sorted->AddString("x");
        sorted->AddString("y");
        sorted->SetCurSel(1);                                      // nothing
        auto* combo = static_cast<CComboBox*>(t.GetDlgItem(IDC_DROPDOWN));
        combo->AddString("one");
        combo->AddString("two");
        combo->SetCurSel(0);                                       // nothing
        static_cast<CButton*>(t.GetDlgItem(IDC_CHECK))->SetCheck(BST_CHECKED);   // nothing
        EXPECT_EQ(t.m_log, (std::vector<Note>{{IDC_EDIT, EN_CHANGE}}));

        // The focus starts on IDC_EDIT, the first tab stop, so typing in IDC_MULTI first logs
        // IDC_EDIT losing it. The combo box's focus codes are not among those CTestDlg logs, so
        // selecting in it adds only CBN_SELCHANGE and CBN_SELENDOK.
        t.m_log.clear();
        t.UserType(IDC_MULTI, "typed");
        t.UserSelect(IDC_SORTED, 0);
        t.UserSelect(IDC_DROPDOWN, 1);
        EXPECT_EQ(t.m_log, (std::vector<Note>{{IDC_EDIT, EN_KILLFOCUS}, {IDC_MULTI, EN_SETFOCUS},
                                              {IDC_MULTI, EN_CHANGE}, {IDC_MULTI, EN_KILLFOCUS},
                                              {IDC_SORTED, LBN_SELCHANGE}, {IDC_SORTED, LBN_KILLFOCUS},
                                              {IDC_DROPDOWN, CBN_SELCHANGE}, {IDC_DROPDOWN, CBN_SELENDOK}}));
        CString text;
        combo->GetWindowText(text);
        EXPECT_EQ(text, "two");
        t.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(DialogTest, AnExceptionEscapingAHandlerIsShownAndTheDialogRunsOn) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        const char* box;   // nullptr: no box
    };
    const Case cases[] = {
        {"class library exception", [] { throw DiskException(); }, "The disk is full."},
        {"standard exception", [] { throw std::runtime_error("bad state"); }, "bad state"},
        {"user abort", [] { AfxThrowUserException(); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh driver for each case keeps the box records apart, so Boxes() holds only that
        // case's box.
        CScriptedUiDriver local;
        if (c.box)
            local.ExpectBox(c.box, IDOK);
        CTestDlg dlg;
        int runs = 0;
        dlg.m_onRun = [&] {
            ++runs;
            c.raise();
        };
        local.OnModal(IDD_TEST, [&](CDialog& d) {
            d.UserClick(IDC_RUN);
            // The exception did not end the dialog, so no end is pending and IDOK still closes it.
            EXPECT_FALSE(d.IsEndPending());
            d.UserClick(IDOK);   // the dialog still answers
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(runs, 1);
        ASSERT_EQ(local.Boxes().size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(local.Boxes()[0].caption, "Test Title");
            EXPECT_EQ(local.Boxes()[0].type, MB_OK);
            EXPECT_NE(local.Boxes()[0].owner, nullptr);
        }
        EXPECT_EQ(local.Unused(), "");
    }
}

TEST_F(DialogTest, AnExceptionInOnInitDialogIsShownAndTheDialogStillRuns) {
    CTestDlg dlg;
    // m_onInit runs inside OnInitDialog, so this throw escapes it. The dialog still reaches its
    // script, where Escape ends it with IDCANCEL.
    dlg.m_onInit = [] { throw DiskException(); };
    driver.ExpectBox("The disk is full.");
    BOOL scriptRan = FALSE;
    driver.OnModal(IDD_TEST, [&](CDialog& d) {
        scriptRan = TRUE;
        d.UserKey(VK_ESCAPE);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(scriptRan);
}

TEST_F(DialogTest, EndDialogTakesEffectOnlyAfterTheOutermostHandlerReturns) {
    CTestDlg dlg;
    BOOL finished = FALSE;
    dlg.m_onRun = [&] {
        // This is pump 1, where the driver presses Cancel. The end is only recorded here, and the
        // window stays until the handler returns.
        AfxPumpMessages();                  // the user presses Cancel here
        EXPECT_TRUE(dlg.IsEndPending());
        EXPECT_FALSE(dlg.IsModalLoopDone());
        EXPECT_NE(dlg.m_hWnd, nullptr);     // the dialog is still there for the running handler
        finished = TRUE;
    };
    // The driver presses IDCANCEL on IDD_TEST at the first pump, the one inside OnRun.
    driver.PressAtPump(1, IDD_TEST, IDCANCEL);
    driver.OnModal(IDD_TEST, [&](CDialog& d) {
        d.UserClick(IDC_RUN);
        EXPECT_TRUE(finished);
        // Once UserClick returns, the outermost handler has finished and the pending end has taken
        // effect.
        EXPECT_TRUE(d.IsModalLoopDone());
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(driver.GetPumpCount(), 1);
}

TEST_F(DialogTest, NestedModalDialogsRunTheirOwnScriptsOverADisabledOwner) {
    CTestDlg outer;
    INT_PTR innerResult = 0;
    CString innerText;
    outer.m_onRun = [&] {
        // The inner dialog lives on the stack inside the outer handler, with the outer as owner.
        // Its DoModal blocks there while the IDD_TEST_DEFBUTTON script runs.
        CTestDlg inner(IDD_TEST_DEFBUTTON, &outer);
        inner.m_bExchange = TRUE;
        // The inner script never presses Run or the default button, so this callback does not run
        // and the result comes from IDOK.
        inner.m_onRun = [&inner] { inner.EndDialog(42); };
        innerResult = inner.DoModal();
        innerText = inner.m_strText;
        // Once the inner DoModal has returned, the owner is enabled again.
        EXPECT_TRUE(outer.IsWindowEnabled());
    };
    driver.OnModal(IDD_TEST, [](CDialog& d) {
        d.UserClick(IDC_RUN);
        d.UserClick(IDOK);
    });
    driver.OnModal(IDD_TEST_DEFBUTTON, [&](CDialog& d) {
        EXPECT_FALSE(outer.IsWindowEnabled());
        EXPECT_FALSE(outer.UserClick(IDOK));      // the owner takes no input
        d.UserType(IDC_EDIT, "inner");
        d.UserClick(IDOK);                        // OnOK saves the controls
    });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(innerResult, IDOK);
    EXPECT_EQ(innerText, "inner");
    // The templates are listed in the order their modal loops started, outer first.
    EXPECT_EQ(driver.ModalRuns(), (std::vector<UINT>{IDD_TEST, IDD_TEST_DEFBUTTON}));
}

TEST_F(DialogTest, KeysFollowTheDefaultButtonAndTheFocus) {
    struct Case {
        const char* name;
        UINT templ;
        int focus;      // 0: the initial focus
        UINT key;
        BOOL ended;
        INT_PTR result;
        BOOL ran;
    };
    // In the default-button case, Enter reaches IDC_DEFAULT, whose handler is OnRun. So ran
    // becomes TRUE and nothing ends until the script's EndDialog(-1).
    const Case cases[] = {
        {"Enter without a default button gives IDOK", IDD_TEST, 0, VK_RETURN, TRUE, IDOK, FALSE},
        {"Enter goes to the default button", IDD_TEST_DEFBUTTON, 0, VK_RETURN, FALSE, -1, TRUE},
        {"Enter in a want-return edit stays there", IDD_TEST, IDC_MULTI, VK_RETURN, FALSE, -1, FALSE},
        {"Enter on a focused push button presses it", IDD_TEST_DEFBUTTON, IDC_RUN, VK_RETURN, FALSE, -1, TRUE},
        {"Escape gives IDCANCEL", IDD_TEST, IDC_MULTI, VK_ESCAPE, TRUE, IDCANCEL, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestDlg dlg(c.templ);
        BOOL ran = FALSE;
        dlg.m_onRun = [&] { ran = TRUE; };
        driver.OnModal(c.templ, [&](CDialog& d) {
            if (c.focus)
                d.UserFocus(c.focus);
            d.UserKey(c.key);
            EXPECT_EQ(d.IsEndPending(), c.ended);
            // Cases that leave the dialog open end it with -1, so DoModal returns a result
            // distinct from IDOK and IDCANCEL.
            if (!d.IsEndPending())
                d.EndDialog(-1);
        });
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(ran, c.ran);
    }
}

TEST_F(DialogTest, HelpKeyNamesTheFocusedControl) {
    CTestDlg dlg;
    driver.OnModal(IDD_TEST, [](CDialog& d) {
        d.UserKey(VK_F1);                 // the first tab stop has the focus at start
        d.UserFocus(IDC_DROPDOWN);
        d.UserKey(VK_F1);
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    // These ids come from OnHelpInfo, which records the control named in each help request.
    EXPECT_EQ(dlg.m_helpIds, (std::vector<int>{IDC_EDIT, IDC_DROPDOWN}));
}

TEST_F(DialogTest, ClickingMovesTheFocusAndReachesOnlyUsableButtons) {
    CTestDlg dlg;
    driver.OnModal(IDD_TEST, [](CDialog& d) {
        auto& t = static_cast<CTestDlg&>(d);
        // Typing puts the focus in IDC_EDIT, so the first click logs IDC_EDIT's EN_KILLFOCUS
        // before the button's BN_CLICKED.
        t.UserType(IDC_EDIT, "x");
        t.m_log.clear();
        EXPECT_TRUE(t.UserClick(IDC_RUN));
        // Clicks on the hidden and the disabled button return FALSE and log nothing; once the
        // second is enabled, its click goes through.
        EXPECT_FALSE(t.UserClick(IDC_HIDDEN));
        EXPECT_FALSE(t.UserClick(IDC_DISABLED));
        t.GetDlgItem(IDC_DISABLED)->EnableWindow(TRUE);
        EXPECT_TRUE(t.UserClick(IDC_DISABLED));
        EXPECT_EQ(t.m_log, (std::vector<Note>{{IDC_EDIT, EN_KILLFOCUS}, {IDC_RUN, BN_CLICKED}, {IDC_DISABLED, BN_CLICKED}}));
        // An id with no control is a script failure: it is thrown as CUiScriptFailure rather than
        // returned as FALSE.
        EXPECT_THROW(t.UserClick(999), CUiScriptFailure);
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
}

// Deletes itself in PostNcDestroy and reports its destructor through a flag the test owns, because
// the object is gone once the window is destroyed.
class CModelessDlg : public CTestDlg {
public:
    explicit CModelessDlg(BOOL* deleted) : m_pDeleted(deleted) {}
    ~CModelessDlg() override { *m_pDeleted = TRUE; }
    void PostNcDestroy() override { delete this; }
    BOOL* m_pDeleted;
};

TEST_F(DialogTest, ModelessDialogsRunInitAndDeleteThemselvesWhenDestroyed) {
    BOOL deleted = FALSE;
    // Allocated with new because PostNcDestroy deletes it; the test never deletes it itself.
    auto* dlg = new CModelessDlg(&deleted);
    BOOL initialised = FALSE;
    dlg->m_onInit = [&] { initialised = TRUE; };
    ASSERT_TRUE(dlg->Create(IDD_TEST, nullptr));
    EXPECT_TRUE(initialised);
    EXPECT_FALSE(dlg->IsWindowVisible());   // the template has no WS_VISIBLE
    EXPECT_EQ(CDialog::FindOpen(IDD_TEST), dlg);
    dlg->ShowWindow(SW_SHOW);
    // After DestroyWindow the object is deleted, so the test afterwards reads only its own flag
    // and FindOpen, never the pointer.
    dlg->m_onRun = [dlg] { dlg->DestroyWindow(); };   // destroyed from its own handler
    dlg->UserClick(IDC_RUN);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(CDialog::FindOpen(IDD_TEST), nullptr);
}

TEST_F(DialogTest, QuitFlagAndWaitCursor) {
    // The flag is reset both before and after, so this test neither depends on a posted quit nor
    // leaves one behind.
    AfxResetQuit();
    EXPECT_FALSE(AfxIsQuitPosted());
    PostQuitMessage(0);
    EXPECT_TRUE(AfxIsQuitPosted());
    EXPECT_EQ(AfxGetQuitCode(), 0);
    AfxResetQuit();
    {
        CWaitCursor wait;
        // The depth counts live CWaitCursor objects; the count afterwards records how many were
        // shown in all, 1 here.
        EXPECT_EQ(driver.GetWaitCursorDepth(), 1);
    }
    EXPECT_EQ(driver.GetWaitCursorDepth(), 0);
    EXPECT_EQ(driver.GetWaitCursorCount(), 1);
}

}  // namespace
