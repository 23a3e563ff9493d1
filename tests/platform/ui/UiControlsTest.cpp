// The controls' model: sorted lists, selection and caret, searches, combo edit text, the
// upper-case rule of edits and the typing limit.
#include "TestDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Reads every row's text by index, so the result shows the list's current order, sorted or not.
std::vector<CString> Items(CListBox* list) {
    std::vector<CString> items;
    for (int i = 0; i < list->GetCount(); ++i) {
        CString text;
        list->GetText(i, text);
        items.push_back(text);
    }
    return items;
}

// Each test gets a fresh dialog created from IDD_TEST and shown, because the template is not
// visible. The driver member is declared first, so it is constructed before the dialog and
// destroyed after it.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTemplates();
        ASSERT_TRUE(dlg.Create(IDD_TEST, nullptr));
        dlg.ShowWindow(SW_SHOW);
    }
    void TearDown() override { dlg.DestroyWindow(); }
    // The static casts rely on the template giving these ids the matching control kind.
    CListBox* List(int id) { return static_cast<CListBox*>(dlg.GetDlgItem(id)); }
    CComboBox* Combo(int id) { return static_cast<CComboBox*>(dlg.GetDlgItem(id)); }
    CScriptedUiDriver driver;
    CTestDlg dlg;
};

TEST_F(ControlsTest, SortedListsIgnoreCaseAndInsertStringDoesNotSort) {
    CListBox* list = List(IDC_SORTED);
    for (const char* text : {"delta", "Bravo", "alpha", "bravo", "\xC9t\xE9", "Echo", "charlie"})
        list->AddString(text);
    // "\xC9t\xE9" (E acute) sorts after every ASCII letter; equal texts keep their order of arrival.
    EXPECT_EQ(Items(list), (std::vector<CString>{"alpha", "Bravo", "bravo", "charlie", "delta", "Echo", "\xC9t\xE9"}));
    // InsertString places the row at the given index even in a sorted list, and returns that
    // index.
    EXPECT_EQ(list->InsertString(1, "   sub-row"), 1);
    // AddString still sorts. "Beta" lands after "alpha" and the inserted row, and before "Bravo",
    // at 2.
    EXPECT_EQ(list->AddString("Beta"), 2);
    EXPECT_EQ(Items(list)[1], "   sub-row");

    // The list now runs alpha, sub-row, Beta, Bravo, bravo, charlie, delta, Echo, then the
    // accented row; Beta at 2 is the first match.
    EXPECT_EQ(list->FindString(-1, "B"), 2);          // prefix, case ignored
    EXPECT_EQ(list->FindString(3, "b"), 4);           // the search starts after index 3
    EXPECT_EQ(list->FindStringExact(-1, "BRAVO"), 3);
    EXPECT_EQ(list->FindStringExact(3, "BRAVO"), 4);  // after index 3 comes the second "bravo"
    EXPECT_EQ(list->FindStringExact(4, "BRAVO"), 3);  // and the search wraps around
    EXPECT_EQ(list->FindString(-1, "zulu"), LB_ERR);

    // SetCurSel(5) selects charlie. Deleting row 1, above it, moves charlie and the selection to
    // 4. Deleting row 4 then removes the selected row itself, leaving no selection.
    list->SetCurSel(5);
    list->DeleteString(1);                            // the selection follows its item
    EXPECT_EQ(list->GetCurSel(), 4);
    list->DeleteString(4);
    EXPECT_EQ(list->GetCurSel(), LB_ERR);
}

TEST_F(ControlsTest, MultipleSelectionListsToggleOnClickAndKeepTheCaret) {
    CListBox* list = List(IDC_MULTISEL);
    for (const char* text : {"one", "two", "three"})
        list->AddString(text);
    // UserSelect acts as a click: in a multiple-selection list it toggles a row instead of
    // replacing the selection.
    dlg.UserSelect(IDC_MULTISEL, 0);
    dlg.UserSelect(IDC_MULTISEL, 2);
    dlg.UserSelect(IDC_MULTISEL, 0);   // a second click deselects, and the row is still the caret
    EXPECT_EQ(list->GetSel(0), 0);
    EXPECT_EQ(list->GetSel(2), 1);
    EXPECT_EQ(list->GetCaretIndex(), 0);
    EXPECT_EQ(list->GetSelCount(), 1);
    EXPECT_EQ(list->SetCurSel(1), LB_ERR);     // single-selection call on a multiple list
    // SetSel with index -1 applies to every row, so all three become selected.
    list->SetSel(-1, TRUE);
    int selected[3];
    EXPECT_EQ(list->GetSelItems(3, selected), 3);
    // ResetContent clears the caret along with the rows; -1 means no caret.
    list->ResetContent();
    EXPECT_EQ(list->GetCaretIndex(), -1);
}

// Keys in list boxes: single-selection lists move their selection and notify as a click does;
// multiple-selection lists move the caret only, Shift adds the rows passed over, Space toggles.
// The headless list is 97 pixels high, 7 rows of 13: a page key moves 6.
TEST_F(ControlsTest, ListBoxKeysMoveTheSelectionOrTheCaretAndNotifyOnlyAChange) {
    // Each case starts from the same ten unsorted rows and no selection. It states the rows
    // selected afterwards, the caret, and how many LBN_SELCHANGE notifications the actions caused.
    struct Case {
        const char* name;
        int id;
        std::function<void(CTestDlg&, int)> act;
        std::vector<int> selected;   // rows selected after
        int caret;
        int notifications;           // LBN_SELCHANGE received
    };
    // Modifier masks for the keys' third argument; the lambdas that use them capture by reference.
    const UINT shift = MK_SHIFT, ctrl = MK_CONTROL;
    // Two traces. Home, Page Down and Down select rows 0, 6 and 7 in turn, with one notification
    // each. In the Shift+Home case the caret is on 2 after the second click, so Shift+Home adds 0
    // and 1 and keeps 8.
    const Case cases[] = {
        {"single: End", IDC_SORTED, [](CTestDlg& d, int id) { d.UserListBoxKey(id, VK_END); }, {9}, 9, 1},
        {"single: Home, Page Down, Down", IDC_SORTED,
         [](CTestDlg& d, int id) { d.UserListBoxKey(id, VK_HOME); d.UserListBoxKey(id, VK_NEXT); d.UserListBoxKey(id, VK_DOWN); },
         {7}, 7, 3},
        {"single: Up at the top changes nothing", IDC_SORTED,
         [](CTestDlg& d, int id) { d.UserSelect(id, 0); d.UserListBoxKey(id, VK_UP); }, {0}, 0, 1},
        {"single: Ctrl and Shift move as plain keys", IDC_SORTED,
         [&](CTestDlg& d, int id) { d.UserListBoxKey(id, VK_END, ctrl); d.UserListBoxKey(id, VK_PRIOR, shift); }, {3}, 3, 2},
        {"single: a letter, again the next row of it", IDC_SORTED,
         [](CTestDlg& d, int id) { d.UserListBoxChar(id, 'b'); d.UserListBoxChar(id, 'B'); }, {2}, 2, 2},
        {"single: a letter no row begins with", IDC_SORTED,
         [](CTestDlg& d, int id) { d.UserSelect(id, 3); d.UserListBoxChar(id, 'q'); }, {3}, 3, 1},
        {"multiple: End moves the caret only", IDC_MULTISEL,
         [](CTestDlg& d, int id) { d.UserSelect(id, 1); d.UserListBoxKey(id, VK_END); }, {1}, 9, 1},
        {"multiple: Shift+End selects from the caret to the end", IDC_MULTISEL,
         [&](CTestDlg& d, int id) { d.UserSelect(id, 6); d.UserListBoxKey(id, VK_END, shift); }, {6, 7, 8, 9}, 9, 2},
        {"multiple: Shift+Home keeps other rows", IDC_MULTISEL,
         [&](CTestDlg& d, int id) { d.UserSelect(id, 8); d.UserSelect(id, 2); d.UserListBoxKey(id, VK_HOME, shift); },
         {0, 1, 2, 8}, 0, 3},
        {"multiple: Ctrl+Down moves the caret, Space toggles it", IDC_MULTISEL,
         [&](CTestDlg& d, int id) { d.UserSelect(id, 3); d.UserListBoxKey(id, VK_DOWN, ctrl); d.UserListBoxKey(id, VK_SPACE); },
         {3, 4}, 4, 2},
        {"multiple: Space twice", IDC_MULTISEL,
         [](CTestDlg& d, int id) { d.UserListBoxKey(id, VK_NEXT); d.UserListBoxKey(id, VK_SPACE); d.UserListBoxKey(id, VK_SPACE); },
         {}, 0, 2},
        {"multiple: Shift+click selects from the caret", IDC_MULTISEL,
         [&](CTestDlg& d, int id) { d.UserSelect(id, 2); d.UserSelect(id, 5, shift); }, {2, 3, 4, 5}, 5, 2},
        {"multiple: a letter moves the caret", IDC_MULTISEL,
         [](CTestDlg& d, int id) { d.UserListBoxChar(id, 'd'); }, {}, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CListBox* list = List(c.id);
        list->ResetContent();
        // Index -1 appends, so even the sorted list keeps this order and the expected indexes
        // match the array.
        for (const char* text : {"alpha", "bravo", "beta", "delta", "echo", "fox", "golf", "hotel", "india", "juliet"})
            list->InsertString(-1, text);
        dlg.m_log.clear();
        c.act(dlg, c.id);
        std::vector<int> selected;
        for (int i = 0; i < list->GetCount(); ++i)
            if (c.id == IDC_MULTISEL ? list->GetSel(i) > 0 : list->GetCurSel() == i)
                selected.push_back(i);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(list->GetCaretIndex(), c.caret);
        // Only selection-change notifications from the case's own list are counted, so focus and
        // click entries in the log do not change the tally.
        EXPECT_EQ(std::count(dlg.m_log.begin(), dlg.m_log.end(), std::make_pair(static_cast<UINT>(c.id), static_cast<UINT>(LBN_SELCHANGE))),
                  c.notifications);
    }
    EXPECT_FALSE(dlg.UserListBoxKey(IDC_SORTED, VK_LEFT));   // not a key the list takes
}

TEST_F(ControlsTest, ComboEditTextFollowsTheSelectionAndTheStyle) {
    CComboBox* dropDown = Combo(IDC_DROPDOWN);
    dropDown->AddString("first");
    dropDown->AddString("second");
    dropDown->SetCurSel(1);
    CString text;
    dropDown->GetWindowText(text);
    EXPECT_EQ(text, "second");
    dropDown->SetCurSel(-1);                   // no selection empties the edit
    dropDown->GetWindowText(text);
    EXPECT_EQ(text, "");
    dropDown->SetWindowText("typed");          // a drop-down takes any text
    dropDown->GetWindowText(text);
    EXPECT_EQ(text, "typed");

    CComboBox* dropList = Combo(IDC_DROPLIST);
    dropList->AddString("b");
    dropList->AddString("A");
    // The drop-down list sorts, so "A" comes before "b" and the match is at index 1.
    EXPECT_EQ(dropList->SelectString(-1, "b"), 1);
    dropList->SetWindowText("not an item");    // a drop-down list shows only its items
    dropList->GetWindowText(text);
    EXPECT_EQ(text, "b");
    // UserType is refused on a drop-down list, which takes no typed text.
    EXPECT_FALSE(dlg.UserType(IDC_DROPLIST, "x"));

    CRect dropped;
    dropDown->GetDroppedControlRect(&dropped);
    EXPECT_EQ(dropped.Height(), MulDiv(60, 13, 8));   // the template's height at 13-pixel units
    EXPECT_EQ(dropDown->GetItemHeight(0), 13);
}

TEST_F(ControlsTest, UpperCaseEditsUseTheWindows1252Rule) {
    struct Case {
        const char* given;
        const char* shown;
    };
    const Case cases[] = {
        {"secret", "SECRET"},
        {"\xE9t\xE9", "\xC9T\xC9"},                  // accented letters
        {"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"},   // s caron, oe, z caron, y diaeresis
        {"\xB5\xDF\xF7", "\xB5\xDF\xF7"},           // micro sign, sharp s and division sign stay
        {"a1-b", "A1-B"},
    };
    // Each text goes through the same edit twice, once set by the program and once typed; both
    // paths must give the same upper-case result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        CString text;
        dlg.SetDlgItemText(IDC_UPPER, c.given);      // programmatic
        // The edit also has ES_PASSWORD, yet GetDlgItemText returns the stored letters rather than
        // a mask.
        dlg.GetDlgItemText(IDC_UPPER, text);
        EXPECT_EQ(text, c.shown);
        dlg.UserType(IDC_UPPER, c.given);            // typed
        dlg.GetDlgItemText(IDC_UPPER, text);
        EXPECT_EQ(text, c.shown);
    }
}

TEST_F(ControlsTest, TheLimitCutsTypingButNotProgrammaticText) {
    auto* edit = static_cast<CEdit*>(dlg.GetDlgItem(IDC_EDIT));
    // The limit of 4 applies to typing: only the first 4 of the 8 typed characters stay.
    edit->LimitText(4);
    dlg.UserType(IDC_EDIT, "abcdefgh");
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, "abcd");
    // SetWindowText is not cut, which leaves the edit at twice its limit.
    edit->SetWindowText("abcdefgh");
    edit->GetWindowText(text);
    EXPECT_EQ(text, "abcdefgh");
    // ReplaceSel at the end goes past the limit as well, so a programmatic insertion is not cut
    // either.
    edit->SetSel(8, 8);
    edit->ReplaceSel("\r\nend");
    edit->GetWindowText(text);
    EXPECT_EQ(text, "abcdefgh\r\nend");
}

TEST_F(ControlsTest, AutoRadioButtonsCheckOnlyWithinTheirGroup) {
    dlg.UserClick(IDC_RADIO_A);
    // B is in A's group, so checking B clears A.
    dlg.UserClick(IDC_RADIO_B);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RADIO_A), 0u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RADIO_B), 1u);
    // The check box is outside the group, so it keeps its state when A is clicked again.
    dlg.UserClick(IDC_CHECK);
    dlg.UserClick(IDC_RADIO_A);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_CHECK), 1u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RADIO_B), 0u);
}

}  // namespace
