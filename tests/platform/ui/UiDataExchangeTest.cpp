// Data exchange: every exchange in both directions, and the refusals that stop an exchange with
// the class library's message and the focus on the control.
#include "TestDialogs.h"

#include <gtest/gtest.h>

namespace {

// Every test turns the exchange on before the dialog exists. Open is kept apart from SetUp so a
// test can set members and callbacks first. AfxSetAppName sets the caption that refusal boxes are
// checked against.
class DataExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTemplates();
        AfxSetAppName("Test Title");
        dlg.m_bExchange = TRUE;
    }
    void Open() {
        ASSERT_TRUE(dlg.Create(IDD_TEST, nullptr));
        dlg.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        dlg.DestroyWindow();
        EXPECT_EQ(driver.Unused(), "");
    }
    CString Text(int id) {
        CString text;
        dlg.GetDlgItemText(id, text);
        return text;
    }
    CScriptedUiDriver driver;
    CTestDlg dlg;
};

TEST_F(DataExchangeTest, MembersGoIntoControlsAndBack) {
    dlg.m_strText = "well";
    dlg.m_dNumber = 0.1;
    dlg.m_nCheck = 1;
    dlg.m_nRadio = 1;
    dlg.m_strListText = "BR";
    dlg.m_strComboText = "not listed";
    dlg.m_nComboIndex = 1;
    // The lists are filled in m_onInit, after the controls exist. UpdateData(FALSE) is called
    // there so that the selections are made against filled lists.
    dlg.m_onInit = [this] {
        for (const char* text : {"alpha", "bravo", "charlie"}) {
            static_cast<CListBox*>(dlg.GetDlgItem(IDC_SORTED))->AddString(text);
            static_cast<CComboBox*>(dlg.GetDlgItem(IDC_DROPLIST))->AddString(text);
            static_cast<CComboBox*>(dlg.GetDlgItem(IDC_DROPDOWN))->AddString(text);
        }
        dlg.UpdateData(FALSE);
    };
    Open();
    EXPECT_EQ(Text(IDC_EDIT), "well");
    EXPECT_EQ(Text(IDC_UPPER), "0.1");               // %.15g
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_CHECK), 1u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RADIO_A), 0u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RADIO_B), 1u);   // index 1 of the group: ids 110, 120
    // DDX_LBString selects by prefix with case ignored, so "BR" selects bravo.
    EXPECT_EQ(static_cast<CListBox*>(dlg.GetDlgItem(IDC_SORTED))->GetCurSel(), 1);   // prefix "BR"
    // A drop-down keeps a text that is not in its list. The drop-down list is set by index, and
    // index 1 is bravo.
    EXPECT_EQ(Text(IDC_DROPDOWN), "not listed");
    EXPECT_EQ(Text(IDC_DROPLIST), "bravo");

    dlg.UserType(IDC_EDIT, "log");
    // Blanks around the number are accepted, as the refusal test also shows with " -3 ".
    dlg.UserType(IDC_UPPER, " 1e3 ");
    dlg.UserClick(IDC_CHECK);
    dlg.UserClick(IDC_RADIO_A);
    dlg.UserSelect(IDC_SORTED, 2);
    dlg.UserSelect(IDC_DROPDOWN, 0);
    dlg.UserSelect(IDC_DROPLIST, 2);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_strText, "log");
    EXPECT_EQ(dlg.m_dNumber, 1000.0);
    EXPECT_EQ(dlg.m_nCheck, 0);
    EXPECT_EQ(dlg.m_nRadio, 0);
    // The saved text is the selected row's full text, not a prefix.
    EXPECT_EQ(dlg.m_strListText, "charlie");
    EXPECT_EQ(dlg.m_strComboText, "alpha");
    EXPECT_EQ(dlg.m_nComboIndex, 2);

    // Loading an empty text keeps the list's selection; no checked radio saves -1.
    dlg.m_strListText.Empty();
    dlg.UpdateData(FALSE);
    EXPECT_EQ(static_cast<CListBox*>(dlg.GetDlgItem(IDC_SORTED))->GetCurSel(), 2);
    // Passing 0 as the id to check unchecks every radio in the range.
    dlg.CheckRadioButton(IDC_RADIO_A, IDC_RADIO_B, 0);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_nRadio, -1);
}

TEST_F(DataExchangeTest, ANumberExchangeRefusesAnythingButANumber) {
    Open();
    struct Case {
        const char* text;
        BOOL ok;
        double value;
    };
    const Case cases[] = {
        {"12.5", TRUE, 12.5}, {" -3 ", TRUE, -3.0}, {"", FALSE, 0}, {"abc", FALSE, 0},
        {"12x", FALSE, 0}, {"1,5", FALSE, 0}, {"NAN", FALSE, 0}, {"1 2", FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Resetting to 99 before each case means an unchanged 99 shows that a refused exchange
        // left the member alone.
        dlg.m_dNumber = 99;
        // The focus is first moved away to IDC_EDIT, so a refusal can be seen moving it to
        // IDC_UPPER.
        dlg.UserFocus(IDC_EDIT);
        dlg.SetDlgItemText(IDC_UPPER, c.text);
        // The box is expected before UpdateData, which shows it while it runs.
        if (!c.ok)
            driver.ExpectBox("Enter a number.");
        EXPECT_EQ(dlg.UpdateData(TRUE), c.ok);
        EXPECT_EQ(dlg.m_dNumber, c.ok ? c.value : 99);
        if (!c.ok) {
            EXPECT_EQ(driver.Boxes().back().caption, "Test Title");
            EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(IDC_UPPER));   // the refused control
        }
    }
}

TEST_F(DataExchangeTest, MaxCharsLimitsTypingAndRefusesALongerText) {
    dlg.m_nMaxChars = 5;
    Open();
    // With m_nMaxChars set before Open, typing is already cut at 5 of the 7 characters once the
    // dialog is up.
    dlg.UserType(IDC_EDIT, "1234567");
    EXPECT_EQ(Text(IDC_EDIT), "12345");
    // Programmatic text is not cut, so the save finds 7 characters and refuses.
    dlg.SetDlgItemText(IDC_EDIT, "1234567");
    driver.ExpectBox("Enter no more than 5 characters.");
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_EQ(driver.Boxes().back().type, MB_ICONEXCLAMATION);
}

}  // namespace
