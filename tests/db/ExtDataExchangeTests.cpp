// The record-bound exchange helpers: saving and loading, NULL as an empty control, and what a bad
// entry shows, one table of cases per helper family.
#include "db/ExtDataExchange.h"

#include "recordsets/WellSets.h"

#include "platform/ui/ScriptedUiDriver.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

enum : UINT {
    IDD_EXCHANGE = 7100, IDC_X_EDIT = 100, IDC_X_COMBO = 101, IDC_X_CHECK = 102, IDC_X_RADIO_A = 110,
    IDC_X_RADIO_B = 111, IDC_X_RADIO_C = 112, IDC_X_AFTER = 113
};

const DWORD kChild = WS_CHILD | WS_VISIBLE;
// The check box is BS_AUTO3STATE so the tests can set the indeterminate state, and WS_GROUP on
// radio A and on "Next group" makes A, B and C one group of three.
const CDialogTemplate kExchange{
    IDD_EXCHANGE, "Exchange", WS_POPUP | WS_CAPTION, 200, 120, "MS Sans Serif", 8,
    {
        {IDC_X_EDIT, UI_EDIT, kChild | WS_TABSTOP | ES_AUTOHSCROLL, "", 5, 5, 100, 12},
        {IDC_X_COMBO, UI_COMBOBOX, kChild | WS_TABSTOP | CBS_DROPDOWN, "", 5, 20, 100, 60},
        {IDC_X_CHECK, UI_BUTTON, kChild | WS_TABSTOP | BS_AUTO3STATE, "Check", 5, 40, 60, 10},
        {IDC_X_RADIO_A, UI_BUTTON, kChild | WS_GROUP | BS_AUTORADIOBUTTON, "A", 5, 55, 30, 10},
        {IDC_X_RADIO_B, UI_BUTTON, kChild | BS_AUTORADIOBUTTON, "B", 40, 55, 30, 10},
        {IDC_X_RADIO_C, UI_BUTTON, kChild | BS_AUTORADIOBUTTON, "C", 75, 55, 30, 10},
        {IDC_X_AFTER, UI_BUTTON, kChild | WS_GROUP | BS_AUTORADIOBUTTON, "Next group", 5, 70, 60, 10},
    }};

// DoDataExchange runs whatever function the test has placed in m_exchange, so each test can
// exchange a single control in either direction.
class CExchangeDlg : public CDialog {
public:
    CExchangeDlg() : CDialog(IDD_EXCHANGE) {}
    std::function<void(CDataExchange*)> m_exchange;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        if (m_exchange)
            m_exchange(pDX);
    }
};

class ExtDataExchangeTest : public ::testing::Test {
protected:
    // The template is registered before Create, which builds the dialog from IDD_EXCHANGE. The
    // application name and date format are set to fixed values because the prompts and the date
    // texts below depend on them.
    void SetUp() override {
        AfxRegisterDialogTemplate(&kExchange);
        AfxSetAppName("Test Title");
        AfxSetDateFormatName("MMM DD, YYYY");
        ASSERT_TRUE(dlg.Create(IDD_EXCHANGE, nullptr));
        dlg.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        dlg.DestroyWindow();
        // The date test switches formats, so the format is restored here whatever that test left
        // behind.
        AfxSetDateFormatName("MMM DD, YYYY");
        // Unused() must be empty, so every box a test queued with ExpectBox or AnswerBox has to
        // have been shown by the time the test ends.
        EXPECT_EQ(driver.Unused(), "");
    }
    // Runs one exchange in the direction given; TRUE when it did not fail.
    BOOL Exchange(BOOL save, std::function<void(CDataExchange*)> fn) {
        // UpdateData(TRUE) saves from the controls into the variables and UpdateData(FALSE) loads
        // them. It returns FALSE when a helper failed the exchange.
        dlg.m_exchange = std::move(fn);
        BOOL ok = dlg.UpdateData(save);
        // The function is cleared because the lambdas capture test locals by reference, and those
        // locals are gone once the test body returns.
        dlg.m_exchange = nullptr;
        return ok;
    }
    CString Text(int id) {
        CString text;
        dlg.GetDlgItemText(id, text);
        return text;
    }
    CComboBox& Combo() { return *static_cast<CComboBox*>(dlg.GetDlgItem(IDC_X_COMBO)); }

    // The driver is declared before dlg, so it is constructed first and destroyed last. It is
    // therefore live for the whole time the dialog exists.
    CScriptedUiDriver driver;
    CExchangeDlg dlg;
};

TEST_F(ExtDataExchangeTest, DecimalSavesTextAndValue) {
    struct Case {
        const char* typed;
        BOOL ok;
        const char* text;   // the value's text afterwards
        double value;
    };
    // Empty text saves as NULL: m_strText becomes empty and m_dValue stays -1. Blanks around " 7 "
    // stay in the text, yet the value parses as 7. A refused "abc" still stores its text but
    // leaves the value at -1.
    const Case cases[] = {
        {"", TRUE, "", -1},            // NULL, the value untouched, no number check
        {"12.50", TRUE, "12.50", 12.5},
        {" 7 ", TRUE, " 7 ", 7},
        {"abc", FALSE, "abc", -1},     // "Enter a number."
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh value with a -1 sentinel in each case shows whether the save wrote m_dValue.
        CDecimalString value;
        value.m_dValue = -1;
        dlg.UserType(IDC_X_EDIT, c.typed);
        // The box is queued before the exchange, since the exchange is what shows it.
        if (!c.ok)
            driver.ExpectBox("Enter a number.");
        EXPECT_EQ(Exchange(TRUE, [&](CDataExchange* pDX) { DDX_ExtDecimal(pDX, IDC_X_EDIT, value); }), c.ok);
        EXPECT_EQ(value.m_strText, c.text);
        EXPECT_EQ(value.m_dValue, c.value);
    }
    // Loading shows m_strText as it is, so the trailing zero of "3.250" stays.
    CDecimalString shown("3.250");
    Exchange(FALSE, [&](CDataExchange* pDX) { DDX_ExtDecimal(pDX, IDC_X_EDIT, shown); });
    EXPECT_EQ(Text(IDC_X_EDIT), "3.250");
}

TEST_F(ExtDataExchangeTest, ControlIsSubclassedOnce) {
    CComboBox combo;
    // The second load with the same object succeeds, so a control that is already attached is not
    // subclassed again.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(Exchange(FALSE, [&](CDataExchange* pDX) { DDX_ExtControl(pDX, IDC_X_COMBO, combo); }));
    EXPECT_EQ(combo.GetSafeHwnd(), dlg.GetDlgItem(IDC_X_COMBO)->GetSafeHwnd());
    CComboBox second;
    // Binding a different CComboBox to the same control throws CNotSupportedException.
    EXPECT_THROW(Exchange(FALSE, [&](CDataExchange* pDX) { DDX_ExtControl(pDX, IDC_X_COMBO, second); }),
                 CNotSupportedException);
    // Detach releases the window from combo before combo goes out of scope, while the dialog still
    // owns the control.
    combo.Detach();
}

TEST_F(ExtDataExchangeTest, ChecksFailWithTheirPrompts) {
    struct Case {
        const char* name;
        std::function<void(CDataExchange*)> check;
        const char* prompt;   // NULL: passes
    };
    // Greater is strict, so 5 against 5 fails. A FALSE last argument skips the check. For "not
    // less", 10.000000000001 is about 9e-12 below its limit and still passes. A text of only
    // blanks and tabs counts as missing. The span from 1200 to 1000, which is 200, lies inside
    // 100..300 but outside 100..150, and the prompt shows the numbers with two decimals.
    const Case cases[] = {
        {"greater, equal", [](CDataExchange* p) { DDV_ExtGreater(p, 5, 5, TRUE); }, "The value must be greater than its lower limit."},
        {"greater", [](CDataExchange* p) { DDV_ExtGreater(p, 5.000001, 5, TRUE); }, nullptr},
        {"greater, not checked", [](CDataExchange* p) { DDV_ExtGreater(p, 1, 5, FALSE); }, nullptr},
        {"not less, tolerant", [](CDataExchange* p) { DDV_ExtNotLess(p, 10.000000000001, 10.00000000001, TRUE); }, nullptr},
        {"not less", [](CDataExchange* p) { DDV_ExtNotLessCtrl(p, IDC_X_EDIT, 9.9, 10, TRUE); }, "The value may not be less than its lower limit."},
        {"required blank", [](CDataExchange* p) { DDV_ExtRequiredText(p, "  \t", TRUE); }, "A value is required in this field."},
        {"required", [](CDataExchange* p) { DDV_ExtRequiredTextCtrl(p, IDC_X_EDIT, "x", TRUE); }, nullptr},
        {"required control", [](CDataExchange* p) { DDV_ExtRequiredCtrl(p, IDC_X_EDIT, TRUE); }, "A value is required in this field."},
        {"empty", [](CDataExchange* p) { DDV_ExtEmptyText(p, "x", TRUE); }, "This field must be left empty."},
        {"length inside", [](CDataExchange* p) { DDV_ExtLengthRange(p, 1200, 1000, 100, 300, TRUE); }, nullptr},
        {"length outside", [](CDataExchange* p) { DDV_ExtLengthRangeCtrl(p, IDC_X_EDIT, 1200, 1000, 100, 150, TRUE); },
         "The length from 1200.00 to 1000.00 must be between 100.00 and 150.00"},
        {"min max", [](CDataExchange* p) { DDV_ExtMinMaxDouble(p, 11, 0, 10, TRUE); }, "Enter a number between 0 and 10."},
        {"max chars", [](CDataExchange* p) { DDV_ExtMaxChars(p, 8); }, "Enter no more than 8 characters."},
    };
    // The edit is emptied first, so DDV_ExtRequiredCtrl reads an empty control and fails.
    dlg.UserType(IDC_X_EDIT, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prompt)
            driver.ExpectBox(c.prompt);
        // A check passes exactly when it has no prompt, so a passing case shows no box.
        EXPECT_EQ(Exchange(TRUE, c.check), c.prompt == nullptr);
    }
    // Loading never checks.
    EXPECT_TRUE(Exchange(FALSE, [](CDataExchange* p) { DDV_ExtGreater(p, 1, 5, TRUE); }));
    // The box text matches the string loaded for IDP_EXT_GREATER.
    EXPECT_EQ(AfxLoadString(IDP_EXT_GREATER), "The value must be greater than its lower limit.");
}

TEST_F(ExtDataExchangeTest, FieldTextAndDecimalFollowTheNullRules) {
    // The set gets no database; only its field members and NULL flags are used.
    CWellSet set(nullptr);
    // An empty control makes a nullable column NULL; a NULL column shows empty.
    set.m_WELL_NAME = "stale";
    dlg.UserType(IDC_X_EDIT, "");
    // After an empty save the column is NULL, whatever text the member held before.
    ASSERT_TRUE(Exchange(TRUE, [&](CDataExchange* p) { DDX_ExtFieldText(p, IDC_X_EDIT, set.m_WELL_NAME, &set); }));
    EXPECT_TRUE(set.IsFieldNull(&set.m_WELL_NAME));
    dlg.UserType(IDC_X_EDIT, "Alpha 1");
    ASSERT_TRUE(Exchange(TRUE, [&](CDataExchange* p) { DDX_ExtFieldText(p, IDC_X_EDIT, set.m_WELL_NAME, &set); }));
    EXPECT_EQ(set.m_WELL_NAME, "Alpha 1");
    EXPECT_FALSE(set.IsFieldNull(&set.m_WELL_NAME));
    set.SetFieldNull(&set.m_WELL_NAME, TRUE);
    // The member still holds "Alpha 1", but the NULL flag alone makes the load show an empty
    // control.
    ASSERT_TRUE(Exchange(FALSE, [&](CDataExchange* p) { DDX_ExtFieldText(p, IDC_X_EDIT, set.m_WELL_NAME, &set); }));
    EXPECT_EQ(Text(IDC_X_EDIT), "");
    // Longer than the binding maximum less one.
    int limit = set.GetFieldMaxLength(&set.m_WELL_NAME) - 1;
    // If the binding maximum were 41, limit would be 40, so 41 x's are typed and the box reads
    // "Enter no more than 40 characters."
    dlg.UserType(IDC_X_EDIT, CString('x', limit + 1));
    CString prompt;
    prompt.Format("Enter no more than %d characters.", limit);
    driver.ExpectBox(prompt);
    EXPECT_FALSE(Exchange(TRUE, [&](CDataExchange* p) { DDX_ExtFieldText(p, IDC_X_EDIT, set.m_WELL_NAME, &set); }));

    struct Case {
        const char* typed;
        BOOL ok;
        const char* box;
    };
    // No box is queued for "1e3", so the save must fail without showing one. The final empty case
    // leaves GROUND_ELEV NULL, which the check after the loop relies on.
    const Case cases[] = {{"1500.25", TRUE, nullptr}, {"abc", FALSE, "Enter a number."},
                          {"1e3", FALSE, nullptr},    // a letter: refused without a message of its own
                          {"", TRUE, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dlg.UserType(IDC_X_EDIT, c.typed);
        if (c.box)
            driver.ExpectBox(c.box);
        EXPECT_EQ(Exchange(TRUE, [&](CDataExchange* p) { DDX_ExtFieldDecimal(p, IDC_X_EDIT, set.m_GROUND_ELEV, &set); }),
                  c.ok);
    }
    EXPECT_TRUE(set.IsFieldNull(&set.m_GROUND_ELEV));
}

TEST_F(ExtDataExchangeTest, ComboExchanges) {
    // Item data is 9, 7, -1 and 4 for "N/A", "Shale", "Sand" and the empty item.
    for (const char* text : {"N/A", "Shale", "Sand", ""})
        Combo().AddString(text);
    Combo().SetItemData(0, 9);
    Combo().SetItemData(1, 7);
    Combo().SetItemData(2, static_cast<DWORD_PTR>(-1));
    Combo().SetItemData(3, 4);
    struct Case {
        int select;   // -1: none
        int value;    // after saving from 42
    };
    // "N/A" saves 0 even though its data is 9, and the empty item saves 0 even though its data is
    // 4. The other items save their data: 7, and -1 cast back. With no selection the value keeps
    // 42.
    const Case cases[] = {{0, 0}, {1, 7}, {2, -1}, {3, 0}, {-1, 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        Combo().SetCurSel(c.select);
        int value = 42;
        ASSERT_TRUE(Exchange(TRUE, [&](CDataExchange* p) { DDX_ExtCBItemData(p, IDC_X_COMBO, value); }));
        EXPECT_EQ(value, c.value);
    }
    int wanted = 7;
    // The load selects the item whose data is 7, which is index 1. A value of 99 matches no item,
    // so the selection is cleared to -1.
    Exchange(FALSE, [&](CDataExchange* p) { DDX_ExtCBItemData(p, IDC_X_COMBO, wanted); });
    EXPECT_EQ(Combo().GetCurSel(), 1);
    wanted = 99;
    Exchange(FALSE, [&](CDataExchange* p) { DDX_ExtCBItemData(p, IDC_X_COMBO, wanted); });
    EXPECT_EQ(Combo().GetCurSel(), -1);

    // Text: a prefix selects, anything else is shown as typed.
    CString text = "sh";
    // "sh" selects "Shale", so the prefix match ignores case.
    Exchange(FALSE, [&](CDataExchange* p) { DDX_ExtCBString(p, IDC_X_COMBO, text); });
    EXPECT_EQ(Combo().GetCurSel(), 1);
    text = "Limestone";
    Exchange(FALSE, [&](CDataExchange* p) { DDX_ExtCBString(p, IDC_X_COMBO, text); });
    EXPECT_EQ(Combo().GetCurSel(), -1);
    EXPECT_EQ(Text(IDC_X_COMBO), "Limestone");
    CDecimalString number;
    // A combo's edit text is checked as a number just as an edit control's is.
    dlg.UserType(IDC_X_COMBO, "x1");
    driver.ExpectBox("Enter a number.");
    EXPECT_FALSE(Exchange(TRUE, [&](CDataExchange* p) { DDX_ExtCBDecimal(p, IDC_X_COMBO, number); }));
    dlg.UserType(IDC_X_COMBO, "2.5");
    EXPECT_TRUE(Exchange(TRUE, [&](CDataExchange* p) { DDX_ExtCBDecimal(p, IDC_X_COMBO, number); }));
    EXPECT_EQ(number.m_dValue, 2.5);
}

TEST_F(ExtDataExchangeTest, CheckBoxesAndRadioGroups) {
    CWellSet set(nullptr);
    struct Case {
        int state;
        BOOL wasNull;
        const char* text;     // saved
        BOOL null;
    };
    // The third, fourth and fifth arguments are the texts for unchecked, checked and
    // indeterminate. Saving writes those texts and clears the NULL flag, except that an unchecked
    // box on a NULL column leaves it NULL.
    const Case cases[] = {
        {BST_CHECKED, TRUE, "Y", FALSE},
        {BST_INDETERMINATE, FALSE, "?", FALSE},
        {BST_UNCHECKED, FALSE, "N", FALSE},
        {BST_UNCHECKED, TRUE, "", TRUE},   // an unchecked box leaves a NULL column NULL
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // A NULL case starts with empty text so the member matches its flag.
        set.m_DISCOVERY_IND = c.wasNull ? "" : "old";
        set.SetFieldNull(&set.m_DISCOVERY_IND, c.wasNull);
        static_cast<CButton*>(dlg.GetDlgItem(IDC_X_CHECK))->SetCheck(c.state);
        Exchange(TRUE, [&](CDataExchange* p) { DDX_ExtFieldCheckText(p, IDC_X_CHECK, set.m_DISCOVERY_IND, "N", "Y", "?", &set); });
        EXPECT_EQ(set.m_DISCOVERY_IND, c.text);
        EXPECT_EQ(set.IsFieldNull(&set.m_DISCOVERY_IND), c.null);
    }
    struct Load {
        const char* text;
        int state;
    };
    // "y" leaves the box unchecked, so the match against "Y" is case-sensitive.
    for (const Load& l : {Load{"Y", BST_CHECKED}, Load{"?", BST_INDETERMINATE}, Load{"y", BST_UNCHECKED}, Load{"N", BST_UNCHECKED}}) {
        set.m_DISCOVERY_IND = l.text;
        set.SetFieldNull(&set.m_DISCOVERY_IND, FALSE);
        Exchange(FALSE, [&](CDataExchange* p) { DDX_ExtFieldCheckText(p, IDC_X_CHECK, set.m_DISCOVERY_IND, "N", "Y", "?", &set); });
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_X_CHECK), static_cast<UINT>(l.state)) << l.text;
    }
    // Decimal check: 1, 2, 3.
    static_cast<CButton*>(dlg.GetDlgItem(IDC_X_CHECK))->SetCheck(BST_INDETERMINATE);
    // Indeterminate saves "3", and a loaded "2" checks the box.
    Exchange(TRUE, [&](CDataExchange* p) { DDX_ExtFieldCheckDecimal(p, IDC_X_CHECK, set.m_CONF_INDEX_LEVEL, &set); });
    EXPECT_EQ(set.m_CONF_INDEX_LEVEL.m_strText, "3");
    set.m_CONF_INDEX_LEVEL = "2";
    set.m_CONF_INDEX_LEVEL.ParseText();
    Exchange(FALSE, [&](CDataExchange* p) { DDX_ExtFieldCheckDecimal(p, IDC_X_CHECK, set.m_CONF_INDEX_LEVEL, &set); });
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_X_CHECK), static_cast<UINT>(BST_CHECKED));

    // Radio group: the group ends at the next WS_GROUP button; none checked gives -1.
    CDecimalString radio("2");
    radio.ParseText();
    // Radios count from 0 at A, so "2" checks C.
    Exchange(FALSE, [&](CDataExchange* p) { DDX_ExtRadioDecimal(p, IDC_X_RADIO_A, radio); });
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_X_RADIO_C), 1u);
    // Checking "Next group" and clearing C leaves nothing checked in A..C. The button after the
    // group boundary is not counted, so the save gives -1.
    dlg.CheckDlgButton(IDC_X_AFTER, BST_CHECKED);
    dlg.CheckDlgButton(IDC_X_RADIO_C, BST_UNCHECKED);
    Exchange(TRUE, [&](CDataExchange* p) { DDX_ExtRadioDecimal(p, IDC_X_RADIO_A, radio); });
    EXPECT_EQ(radio.m_strText, "-1");
}

TEST_F(ExtDataExchangeTest, DatesShowAndParseInTheApplicationFormat) {
    const TIMESTAMP_STRUCT date{2020, 3, 5, 14, 7, 0, 0};
    struct Case {
        const char* format;
        const char* full;
        const char* dateOnly;
        UINT fullPrompt, datePrompt;
    };
    // Each known format shows month and day without leading zeros, and the full form adds HH:MM.
    // Each format has its own prompt IDs for the full and date-only forms. "DD/MM/YYYY" shows
    // nothing, and both of its failures use 2001.
    const Case cases[] = {
        {"MMM DD, YYYY", "Mar 5, 2020 14:07", "Mar 5, 2020", 2014, 2020},
        {"MM/DD/YYYY", "3/5/2020 14:07", "3/5/2020", 2015, 2021},
        {"YYYY/MM/DD", "2020/3/5 14:07", "2020/3/5", 2016, 2022},
        {"MM-DD-YYYY", "3-5-2020 14:07", "3-5-2020", 2017, 2023},
        {"YYYY-MM-DD", "2020-3-5 14:07", "2020-3-5", 2018, 2024},
        {"DD/MM/YYYY", "", "", 2001, 2001},
    };
    // SetDateCtrl and ParseDateCtrl take a raw window handle.
    HWND edit = dlg.GetDlgItem(IDC_X_EDIT)->GetSafeHwnd();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        AfxSetDateFormatName(c.format);
        SetDateCtrl(edit, date, FALSE);
        EXPECT_EQ(Text(IDC_X_EDIT), c.full);
        SetDateCtrl(edit, date, TRUE);
        EXPECT_EQ(Text(IDC_X_EDIT), c.dateOnly);
        TIMESTAMP_STRUCT read{};
        // Parsing is checked only for formats that produce text.
        if (*c.full) {
            SetDateCtrl(edit, date, FALSE);
            EXPECT_TRUE(ParseDateCtrl(edit, read, FALSE));
            EXPECT_EQ(read.day, 5);
            EXPECT_EQ(read.minute, 7);
        }
        for (BOOL dateOnly : {FALSE, TRUE}) {
            dlg.UserType(IDC_X_EDIT, "not a date");
            // IDOK dismisses the error box; the test then reads that box's text from Boxes().
            driver.AnswerBox(IDOK);
            TIMESTAMP_STRUCT value{};
            EXPECT_FALSE(Exchange(TRUE, [&](CDataExchange* p) { DDX_ExtDate(p, IDC_X_EDIT, value, dateOnly); }));
            EXPECT_EQ(driver.Boxes().back().text, AfxLoadString(dateOnly ? c.datePrompt : c.fullPrompt));
            // A non-empty text keeps the equality above from passing on two empty strings.
            EXPECT_FALSE(driver.Boxes().back().text.IsEmpty());
        }
    }
    // Date only: the format's own two blanks pass, a time after them fails, a format without
    // blanks refuses any blank.
    AfxSetDateFormatName("MMM DD, YYYY");
    TIMESTAMP_STRUCT read{};
    dlg.UserType(IDC_X_EDIT, "Mar 5, 2020");
    EXPECT_TRUE(ParseDateCtrl(edit, read, TRUE));
    dlg.UserType(IDC_X_EDIT, "Mar 5, 2020 14:07");
    EXPECT_FALSE(ParseDateCtrl(edit, read, TRUE));
    // A trailing blank with no time after it still passes.
    dlg.UserType(IDC_X_EDIT, "Mar 6, 2020 ");
    EXPECT_TRUE(ParseDateCtrl(edit, read, TRUE));
    EXPECT_EQ(read.day, 6);   // read, not left as it was
    AfxSetDateFormatName("YYYY-MM-DD");
    // This format has no blanks, so the blank before the time refuses the entry.
    dlg.UserType(IDC_X_EDIT, "2020-3-5 10:00");
    EXPECT_FALSE(ParseDateCtrl(edit, read, TRUE));
    // A month out of range empties the control; a NULL column shows empty and an empty control
    // saves NULL.
    SetDateCtrl(edit, TIMESTAMP_STRUCT{2020, 13, 1, 0, 0, 0, 0}, FALSE);
    EXPECT_EQ(Text(IDC_X_EDIT), "");
    CWellSet set(nullptr);
    set.m_SPUD_DATE = date;
    set.SetFieldNull(&set.m_SPUD_DATE, FALSE);
    dlg.UserType(IDC_X_EDIT, "");
    // An empty control saves NULL even though the column held a date.
    ASSERT_TRUE(Exchange(TRUE, [&](CDataExchange* p) { DDX_ExtFieldDate(p, IDC_X_EDIT, set.m_SPUD_DATE, &set); }));
    EXPECT_TRUE(set.IsFieldNull(&set.m_SPUD_DATE));
}

}  // namespace
