// The record-bound data-exchange helpers (DDX_Ext*, DDV_Ext*) and the date display and parse
// steps they share. The two combo fillers over display tables live with those tables' classes.
#include "db/ExtDataExchange.h"

#include "db/SharedHelpers.h"

#include "platform/core/CLocale.h"
#include "platform/odbc/Recordset.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/UiDriver.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <mutex>

IMPLEMENT_DYNAMIC(CNotSupportedException, CException)

void AfxThrowNotSupportedException() { throw CNotSupportedException(); }

namespace {

// A function-local static holds the one date format name for the whole process, starting as "MMM
// DD, YYYY". AfxGetDateFormatName and AfxSetDateFormatName read and write it, and SetDateCtrl,
// ParseDateCtrl and DDX_ExtDate compare it with their five known names.
CString& DateFormatName() {
    static CString name = "MMM DD, YYYY";
    return name;
}

// Indexed by month - 1. SetDateCtrl checks that the month lies in 1..12 before it reads this
// array.
const char* const kMonthAbbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The prompts of the family, registered with the string table once, on first use.
void RegisterPrompts() {
    // std::call_once runs the registration once, even when several threads show a prompt for the
    // first time together.
    static std::once_flag once;
    std::call_once(once, [] {
        struct Prompt {
            UINT id;
            const char* text;
        };
        // The ten numbered date prompts must stay in the same order as the formats array in
        // DDX_ExtDate. That function adds the format's index to the first id of the date-and-time
        // group or of the date-only group.
        static const Prompt prompts[] = {
            {IDP_EXT_DATE, "Enter a date."},
            {IDP_EXT_REQUIRED, "A value is required in this field."},
            {IDP_EXT_GREATER, "The value must be greater than its lower limit."},
            {IDP_EXT_EMPTY, "This field must be left empty."},
            {2014, "Enter a date and time as MMM DD, YYYY hh:mm."},
            {2015, "Enter a date and time as MM/DD/YYYY hh:mm."},
            {2016, "Enter a date and time as YYYY/MM/DD hh:mm."},
            {2017, "Enter a date and time as MM-DD-YYYY hh:mm."},
            {2018, "Enter a date and time as YYYY-MM-DD hh:mm."},
            {IDP_EXT_NOT_LESS, "The value may not be less than its lower limit."},
            {2020, "Enter a date as MMM DD, YYYY."},
            {2021, "Enter a date as MM/DD/YYYY."},
            {2022, "Enter a date as YYYY/MM/DD."},
            {2023, "Enter a date as MM-DD-YYYY."},
            {2024, "Enter a date as YYYY-MM-DD."},
        };
        // A text is registered only when the string table has none for the id, so a string that is
        // already loaded wins over the one written here.
        for (const Prompt& p : prompts) {
            CString existing;
            if (!AfxLoadString(p.id, existing))
                AfxRegisterString(p.id, p.text);
        }
    });
}

// The prompts are registered before the message box so that the id has a text. Fail ends the
// exchange, and the attribute means no caller code after FailWith is reached.
[[noreturn]] void FailWith(CDataExchange* pDX, UINT prompt) {
    RegisterPrompts();
    AfxMessageBox(prompt, MB_OK, prompt);
    pDX->Fail();
}

// Checks run only when asked and only while saving, from control to variable. When values are
// loaded into the controls, no check fails.
BOOL Checking(CDataExchange* pDX, BOOL check) { return check && pDX->m_bSaveAndValidate; }

CWnd* Control(HWND h) { return CWnd::FromHandle(h); }

// Each char is cast to unsigned char before isalpha, as that function requires.
// DDX_ExtFieldDecimal uses this to refuse number text holding a letter, such as "1e3", even when
// the double exchange would read it.
BOOL HasLetter(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i)
        if (std::isalpha(static_cast<unsigned char>(text[i])))
            return TRUE;
    return FALSE;
}

// The item text stands for "no selection".
BOOL IsNoneItem(const CString& text) {
    // Compared in upper case, so "none", "None" and "n/a" match. Empty text also counts as no
    // selection.
    CString upper = text;
    upper.MakeUpper();
    return upper.IsEmpty() || upper == "N/A" || upper == "NONE";
}

// The class library's field text exchange: an empty control makes a nullable column NULL, a NULL
// column shows empty.
void FieldText(CDataExchange* pDX, int nIDC, CString& text, void* field, CRecordset* pSet) {
    CWnd* control = Control(pDX->PrepareEditCtrl(nIDC));
    if (pDX->m_bSaveAndValidate) {
        control->GetWindowText(text);
        // Empty text makes the column NULL only when it is nullable. A non-nullable column keeps
        // empty text and is marked non-NULL.
        if (text.IsEmpty() && pSet->IsFieldNullable(field))
            pSet->SetFieldNull(field, TRUE);
        else
            pSet->SetFieldNull(field, FALSE);
        return;
    }
    control->SetWindowText(pSet->IsFieldNull(field) ? "" : text.GetString());
}

// The scratch double exchange on the prepared control: "Enter a number." on failure.
void RequireNumber(CDataExchange* pDX, int nIDC) {
    // The parsed double is thrown away. Only the check of the control's text matters here, and the
    // CDecimalString parses its own text afterwards.
    double scratch = 0;
    DDX_Text(pDX, nIDC, scratch);
}

// Returns -1 and leaves `data` unchanged when nothing is selected.
int SelectedData(CComboBox* combo, DWORD_PTR& data) {
    int index = combo->GetCurSel();
    if (index < 0)
        return -1;
    data = combo->GetItemData(index);
    return index;
}

// The selected item of a combo box bound to a column: FALSE when none is selected or its data
// is -1; `chosen` is FALSE for the "none" item.
BOOL SelectedItem(CComboBox* combo, DWORD_PTR& data, BOOL& chosen) {
    int index = SelectedData(combo, data);
    // Item data -1 marks an item bound to no value. The column is then left as it was.
    if (index < 0 || static_cast<int>(data) == -1)
        return FALSE;
    CString text;
    combo->GetLBText(index, text);
    chosen = !IsNoneItem(text);
    return TRUE;
}

// A chosen item makes the column non-NULL; the "none" item makes a nullable column NULL.
void MarkChosen(CRecordset* pSet, void* column, BOOL chosen) {
    // The "none" item on a non-nullable column leaves its NULL flag as it was.
    if (chosen)
        pSet->SetFieldNull(column, FALSE);
    else if (pSet->IsFieldNullable(column))
        pSet->SetFieldNull(column, TRUE);
}

// Selects the first item whose data is `value`.
void SelectItemWithData(CComboBox* combo, int value) {
    // The first item with matching data wins. With no match, the selection stays as the caller
    // left it; the callers clear it to -1 first.
    for (int i = 0; i < combo->GetCount(); ++i)
        if (static_cast<int>(combo->GetItemData(i)) == value) {
            combo->SetCurSel(i);
            break;
        }
}

// A null control gives empty text. At most 29 characters reach the date parser: longer text is
// cut, not refused.
CString WindowDateText(HWND hWnd) {
    CString text;
    if (CWnd* control = Control(hWnd))
        control->GetWindowText(text);
    return text.Left(29);
}

}  // namespace

CString AfxGetDateFormatName() { return DateFormatName(); }
// A null pointer stores an empty name. It matches none of the five formats, so SetDateCtrl then
// writes empty text.
void AfxSetDateFormatName(const char* format) { DateFormatName() = format ? format : ""; }

// ---------------------------------------------------------------- the two the dialogs use

void DDX_ExtControl(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // A control that is already attached is skipped, so repeated exchanges do not subclass it
    // twice. A subclassing failure throws CNotSupportedException.
    if (rControl.GetSafeHwnd())
        return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(h))
        AfxThrowNotSupportedException();
}

void DDX_ExtDecimal(CDataExchange* pDX, int nIDC, CDecimalString& value) {
    DDX_Text(pDX, nIDC, value.m_strText);
    // Empty text is neither checked nor parsed. Otherwise the number check comes first, because
    // the exchange fails before ParseText can run on text that is not a number.
    if (pDX->m_bSaveAndValidate && !value.m_strText.IsEmpty()) {
        RequireNumber(pDX, nIDC);
        value.ParseText();
    }
}

// ---------------------------------------------------------------- checks

void DDV_ExtGreater(CDataExchange* pDX, double value, double bound, BOOL check) {
    // Written as !(value > bound), so a NaN on either side also fails the check.
    if (Checking(pDX, check) && !(value > bound))
        FailWith(pDX, IDP_EXT_GREATER);
}

// The control is prepared first so that a failure points the dialog back at this control.
void DDV_ExtGreaterCtrl(CDataExchange* pDX, int nIDC, double value, double bound, BOOL check) {
    pDX->PrepareEditCtrl(nIDC);
    DDV_ExtGreater(pDX, value, bound, check);
}

void DDV_ExtNotLess(CDataExchange* pDX, double value, double bound, BOOL check) {
    // The comparison is DblGreaterEqual's, not a plain >=.
    if (Checking(pDX, check) && !DblGreaterEqual(value, bound))
        FailWith(pDX, IDP_EXT_NOT_LESS);
}

void DDV_ExtNotLessCtrl(CDataExchange* pDX, int nIDC, double value, double bound, BOOL check) {
    pDX->PrepareEditCtrl(nIDC);
    DDV_ExtNotLess(pDX, value, bound, check);
}

void DDV_ExtRequiredCtrl(CDataExchange* pDX, int nIDC, BOOL check) {
    CWnd* control = Control(pDX->PrepareEditCtrl(nIDC));
    // Only the control's text length is tested, so a field of blanks passes. DDV_ExtRequiredText
    // checks the variable with IsBlankText instead.
    if (Checking(pDX, check) && control->GetWindowTextLength() == 0)
        FailWith(pDX, IDP_EXT_REQUIRED);
}

void DDV_ExtRequiredText(CDataExchange* pDX, const CString& text, BOOL check) {
    if (Checking(pDX, check) && IsBlankText(text))
        FailWith(pDX, IDP_EXT_REQUIRED);
}

void DDV_ExtRequiredTextCtrl(CDataExchange* pDX, int nIDC, const CString& text, BOOL check) {
    pDX->PrepareEditCtrl(nIDC);
    DDV_ExtRequiredText(pDX, text, check);
}

// The text check runs first. FailWith does not return, so the NULL-flag check is reached only when
// the text passed.
void DDV_ExtRequiredField(CDataExchange* pDX, CString& column, CRecordset* pSet, BOOL check) {
    DDV_ExtRequiredText(pDX, column, check);
    if (Checking(pDX, check) && pSet->IsFieldNull(&column))
        FailWith(pDX, IDP_EXT_REQUIRED);
}

void DDV_ExtEmptyText(CDataExchange* pDX, const CString& text, BOOL check) {
    if (Checking(pDX, check) && !text.IsEmpty())
        FailWith(pDX, IDP_EXT_EMPTY);
}

void DDV_ExtEmptyTextCtrl(CDataExchange* pDX, int nIDC, const CString& text, BOOL check) {
    pDX->PrepareEditCtrl(nIDC);
    DDV_ExtEmptyText(pDX, text, check);
}

void DDV_ExtLengthRange(CDataExchange* pDX, double from, double to, double minimum, double maximum, BOOL check) {
    if (!Checking(pDX, check))
        return;
    // The length is taken as an absolute value and both bounds count as inside. For example, from
    // 100 to 250 with bounds 50 and 100 gives 150, which shows "The length from 100.00 to 250.00
    // must be between 50.00 and 100.00".
    double length = std::fabs(to - from);
    if (length >= minimum && length <= maximum)
        return;
    CString text(AfxFormatC("The length from %.2lf to %.2lf must be between %.2lf and %.2lf", from, to, minimum,
                            maximum).c_str());
    AfxMessageBox(text);
    pDX->Fail();
}

void DDV_ExtLengthRangeCtrl(CDataExchange* pDX, int nIDC, double from, double to, double minimum, double maximum,
                            BOOL check) {
    pDX->PrepareEditCtrl(nIDC);
    DDV_ExtLengthRange(pDX, from, to, minimum, maximum, check);
}

void DDV_ExtMinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum, BOOL check) {
    // Unlike the other checks, only `check` gates this one. What happens while loading is
    // DDV_MinMaxDouble's own rule.
    if (check)
        DDV_MinMaxDouble(pDX, value, minimum, maximum);
}

void DDV_ExtMinMaxDoubleCtrl(CDataExchange* pDX, int nIDC, double value, double minimum, double maximum,
                             BOOL check) {
    pDX->PrepareEditCtrl(nIDC);
    DDV_ExtMinMaxDouble(pDX, value, minimum, maximum, check);
}

// Always fails the exchange; the caller decides when to call it.
void DDV_ExtMaxChars(CDataExchange* pDX, int limit) {
    CString prompt;
    prompt.Format("Enter no more than %d characters.", limit);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
    pDX->Fail();
}

// ---------------------------------------------------------------- texts and numbers

void DDX_ExtText(CDataExchange* pDX, int nIDC, CString& text) {
    CWnd* control = Control(pDX->PrepareEditCtrl(nIDC));
    if (pDX->m_bSaveAndValidate) {
        CString typed;
        control->GetWindowText(typed);
        CheckText(typed, "Text Field", FALSE, FALSE);
        text = typed;
        return;
    }
    CString shown;
    control->GetWindowText(shown);
    // The text is written only when it differs, so an unchanged edit control gets no new text and
    // no change notification.
    if (shown != text)
        control->SetWindowText(text);
}

void DDX_ExtSafeText(CDataExchange* pDX, int nIDC, CString& text, BOOL punctuation) {
    CWnd* control = Control(pDX->PrepareEditCtrl(nIDC));
    if (pDX->m_bSaveAndValidate) {
        CString typed;
        control->GetWindowText(typed);
        // Refused characters fail the exchange. The variable then keeps its old text, because the
        // assignment below is not reached.
        if (!CheckForbiddenCharacters(typed, "Text Field", punctuation))
            pDX->Fail();
        text = typed;
        return;
    }
    CString shown;
    control->GetWindowText(shown);
    if (shown != text)
        control->SetWindowText(text);
}

void DDX_ExtFieldText(CDataExchange* pDX, int nIDC, CString& column, CRecordset* pSet) {
    CWnd* control = Control(pDX->PrepareEditCtrl(nIDC));
    if (!pDX->m_bSaveAndValidate) {
        control->SetWindowText(pSet->IsFieldNull(&column) ? "" : column.GetString());
        return;
    }
    CString typed;
    control->GetWindowText(typed);
    // The limit is one less than the column's maximum length. A maximum of 51 allows 50
    // characters, and a 51-character entry shows "Enter no more than 50 characters.". A maximum of
    // 0 gives -1, which skips the check.
    int limit = pSet->GetFieldMaxLength(&column) - 1;
    if (limit >= 0 && typed.GetLength() > limit)
        DDV_ExtMaxChars(pDX, limit);
    column = typed;
    // Empty text makes a nullable column NULL; on a non-nullable column the NULL flag is left as
    // it was.
    if (!typed.IsEmpty())
        pSet->SetFieldNull(&column, FALSE);
    else if (pSet->IsFieldNullable(&column))
        pSet->SetFieldNull(&column, TRUE);
}

void DDX_ExtFieldDecimal(CDataExchange* pDX, int nIDC, CDecimalString& column, CRecordset* pSet) {
    FieldText(pDX, nIDC, column.m_strText, &column, pSet);
    // Loading ends after FieldText. A column left NULL by empty text skips the number check.
    if (!pDX->m_bSaveAndValidate || pSet->IsFieldNull(&column))
        return;
    RequireNumber(pDX, nIDC);
    if (HasLetter(column.m_strText))
        pDX->Fail();
    column.ParseText();
}

// ---------------------------------------------------------------- combo boxes

void DDX_ExtCBString(CDataExchange* pDX, int nIDC, CString& text) {
    auto* combo = static_cast<CComboBox*>(Control(pDX->PrepareCtrl(nIDC)));
    if (pDX->m_bSaveAndValidate) {
        // Saving reads the edit text, not the selected item, so typed text that is not in the list
        // is kept.
        combo->GetWindowText(text);
        return;
    }
    // SelectString matches the first item that begins with the text, so "Ab" selects "Abc". With
    // no match, the selection is cleared and the text is shown in the edit part.
    if (combo->SelectString(-1, text) == CB_ERR) {
        combo->SetCurSel(-1);
        combo->SetWindowText(text);
    }
}

void DDX_ExtCBDecimal(CDataExchange* pDX, int nIDC, CDecimalString& value) {
    DDX_ExtCBString(pDX, nIDC, value.m_strText);
    if (pDX->m_bSaveAndValidate && !value.m_strText.IsEmpty()) {
        CString text = value.m_strText;
        double parsed = 0;
        char extra = 0;
        // "%lf %c" returns 1 only for a number followed by nothing but blanks. "12 m" gives 2 and
        // "abc" gives 0, and both are refused. isfinite also refuses inf and nan.
        if (AfxScanC(text, "%lf %c", &parsed, &extra) != 1 || !std::isfinite(parsed)) {
            AfxMessageBox("Enter a number.");
            pDX->Fail();
        }
        value.ParseText();
    }
}

void DDX_ExtFieldCBString(CDataExchange* pDX, int nIDC, CString& column, CRecordset* pSet) {
    auto* combo = static_cast<CComboBox*>(Control(pDX->PrepareCtrl(nIDC)));
    if (pDX->m_bSaveAndValidate) {
        CString typed;
        combo->GetWindowText(typed);
        if (!typed.IsEmpty()) {
            // A positive maximum length cuts the typed text instead of refusing it. With a maximum
            // of 10, twelve typed characters keep the first 10.
            int limit = pSet->GetFieldMaxLength(&column);
            column = limit > 0 ? typed.Left(limit) : typed;
            pSet->SetFieldNull(&column, FALSE);
            return;
        }
        column.Empty();
        // Empty text stores an empty column, which is NULL when the column is nullable and
        // non-NULL otherwise.
        pSet->SetFieldNull(&column, pSet->IsFieldNullable(&column));
        return;
    }
    if (pSet->IsFieldNull(&column) || column.IsEmpty()) {
        combo->SetCurSel(-1);
        return;
    }
    if (combo->SelectString(-1, column) == CB_ERR)
        combo->SetWindowText(column);
}

void DDX_ExtCBItemData(CDataExchange* pDX, int nIDC, int& value) {
    auto* combo = static_cast<CComboBox*>(Control(pDX->PrepareCtrl(nIDC)));
    if (pDX->m_bSaveAndValidate) {
        DWORD_PTR data = 0;
        int index = SelectedData(combo, data);
        // With nothing selected, `value` keeps its old number. An item with data -1 stores -1, and
        // the "none" item stores 0.
        if (index < 0)
            return;
        value = static_cast<int>(data);
        if (value == -1)
            return;
        CString text;
        combo->GetLBText(index, text);
        if (IsNoneItem(text))
            value = 0;
        return;
    }
    // The selection is cleared first, so a value that no item carries shows nothing selected.
    combo->SetCurSel(-1);
    SelectItemWithData(combo, value);
}

void DDX_ExtFieldCBItemDecimal(CDataExchange* pDX, int nIDC, CDecimalString& column, CRecordset* pSet) {
    auto* combo = static_cast<CComboBox*>(Control(pDX->PrepareCtrl(nIDC)));
    if (pDX->m_bSaveAndValidate) {
        DWORD_PTR data = 0;
        BOOL chosen = FALSE;
        if (!SelectedItem(combo, data, chosen))
            return;
        // The item data is written as unsigned decimal text and then parsed; data 42 becomes "42".
        column.m_strText.Format("%u", static_cast<unsigned>(data));
        column.ParseText();
        MarkChosen(pSet, &column, chosen);
        return;
    }
    combo->SetCurSel(-1);
    // A closed record set or a NULL column leaves nothing selected.
    if (!pSet->IsOpen() || pSet->IsFieldNull(&column))
        return;
    SelectItemWithData(combo, static_cast<int>(column.GetValue(0)));
}

void DDX_ExtFieldCBItemText(CDataExchange* pDX, int nIDC, CString& column, CRecordset* pSet) {
    auto* combo = static_cast<CComboBox*>(Control(pDX->PrepareCtrl(nIDC)));
    if (pDX->m_bSaveAndValidate) {
        DWORD_PTR data = 0;
        BOOL chosen = FALSE;
        if (!SelectedItem(combo, data, chosen))
            return;
        // The item data holds a pointer to a CString kept by whoever filled the combo. For the
        // "none" item or null data the column text is left as it was, and only its NULL flag
        // changes.
        if (chosen && data)
            column = *reinterpret_cast<const CString*>(data);
        MarkChosen(pSet, &column, chosen);
        return;
    }
    combo->SetCurSel(-1);
    if (!pSet->IsOpen() || pSet->IsFieldNull(&column))
        return;
    for (int i = 0; i < combo->GetCount(); ++i) {
        auto* text = reinterpret_cast<const CString*>(combo->GetItemData(i));
        // Items whose data is null or CB_ERR are skipped before the pointer is read.
        if (text && reinterpret_cast<DWORD_PTR>(text) != static_cast<DWORD_PTR>(CB_ERR) && *text == column) {
            combo->SetCurSel(i);
            break;
        }
    }
}

// ---------------------------------------------------------------- check boxes and radios

void DDX_ExtFieldCheckText(CDataExchange* pDX, int nIDC, CString& column, const char* unchecked,
                           const char* checked, const char* indeterminate, CRecordset* pSet) {
    auto* button = static_cast<CButton*>(Control(pDX->PrepareCtrl(nIDC)));
    if (pDX->m_bSaveAndValidate) {
        // Unchecked on a NULL column leaves it NULL. Otherwise the stored text decides the NULL
        // flag: an empty `unchecked` text makes the column NULL, whether or not it is nullable.
        int state = button->GetCheck();
        if (state == BST_CHECKED)
            column = checked;
        else if (state == BST_INDETERMINATE)
            column = indeterminate;
        else if (pSet->IsFieldNull(&column))
            return;
        else
            column = unchecked;
        pSet->SetFieldNull(&column, column.IsEmpty());
        return;
    }
    int state = BST_UNCHECKED;
    // Text matching none of the three strings shows as unchecked.
    if (!pSet->IsFieldNull(&column) && column != unchecked) {
        if (column == checked)
            state = BST_CHECKED;
        else if (column == indeterminate)
            state = BST_INDETERMINATE;
    }
    button->SetCheck(state);
}

void DDX_ExtFieldCheckDecimal(CDataExchange* pDX, int nIDC, CDecimalString& column, CRecordset* pSet) {
    auto* button = static_cast<CButton*>(Control(pDX->PrepareCtrl(nIDC)));
    if (pDX->m_bSaveAndValidate) {
        // Check states 0, 1 and 2 are stored as 1, 2 and 3. Loading maps 2 back to checked and 3
        // back to indeterminate, and anything else, including NULL or empty text, to unchecked.
        column.m_strText.Format("%d", button->GetCheck() + 1);
        column.ParseText();
        pSet->SetFieldNull(&column, FALSE);
        return;
    }
    int state = BST_UNCHECKED;
    if (!pSet->IsFieldNull(&column) && !column.m_strText.IsEmpty()) {
        int number = static_cast<int>(column.GetValue(0));
        state = number == 2 ? BST_CHECKED : number == 3 ? BST_INDETERMINATE : BST_UNCHECKED;
    }
    button->SetCheck(state);
}

void DDX_ExtRadioDecimal(CDataExchange* pDX, int nIDC, CDecimalString& value) {
    std::vector<HWND> group = AfxGetRadioGroup(pDX->PrepareCtrl(nIDC));
    if (pDX->m_bSaveAndValidate) {
        // The index of the last checked button in the group is stored, or -1 when none is checked.
        int number = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (group[i]->check == BST_CHECKED)
                number = static_cast<int>(i);
        value.m_strText.Format("%d", number);
        value.ParseText();
        return;
    }
    // The button at index `wanted` is checked and all the others are unchecked. An index outside
    // the group, such as -1, leaves every button unchecked.
    int wanted = static_cast<int>(value.GetValue(0));
    for (size_t i = 0; i < group.size(); ++i)
        static_cast<CButton*>(Control(group[i]))->SetCheck(static_cast<int>(i) == wanted ? BST_CHECKED : BST_UNCHECKED);
}

// ---------------------------------------------------------------- dates

BOOL GetWindowDate(HWND hWnd, TIMESTAMP_STRUCT& date) {
    CString text = WindowDateText(hWnd);
    // Parses with the current format and has no date-only rule, so any time part is handed to the
    // parser.
    return ParseDateText(Control(hWnd), text, date, AfxGetDateFormatName());
}

BOOL GetControlDate(CWnd* pControl, TIMESTAMP_STRUCT& date) {
    // A null control passes a null handle, which WindowDateText reads as empty text.
    return GetWindowDate(pControl ? pControl->GetSafeHwnd() : nullptr, date);
}

BOOL ParseDateCtrl(HWND hWnd, TIMESTAMP_STRUCT& date, BOOL dateOnly) {
    CString text = WindowDateText(hWnd);
    CString format = AfxGetDateFormatName();
    // Only "MMM DD, YYYY" has blanks among the known formats, so under the others any blank
    // refuses a date-only entry. "Jan 5, 2020 " has its third blank at the end and is cut to "Jan
    // 5, 2020", while "Jan 5, 2020 10:30" is refused.
    if (dateOnly && text.Find(' ') >= 0) {
        if (format.Find(' ') < 0)
            return FALSE;
        // The format's own two blanks may stand in a date; a third one means a time follows,
        // unless it ends the text.
        int first = text.Find(' ');
        int second = text.Find(' ', first + 1);
        int third = second >= 0 ? text.Find(' ', second + 1) : -1;
        if (third >= 0) {
            if (third != text.GetLength() - 1)
                return FALSE;
            text = text.Left(third);
        }
    }
    return ParseDateText(Control(hWnd), text, date, format);
}

void SetDateCtrl(HWND hWnd, const TIMESTAMP_STRUCT& date, BOOL dateOnly) {
    CWnd* control = Control(hWnd);
    if (!control)
        return;
    // A month outside 1..12, as in a zeroed struct, shows empty text and keeps the month array
    // index in range.
    if (date.month < 1 || date.month > 12) {
        control->SetWindowText("");
        return;
    }
    CString format = AfxGetDateFormatName();
    CString text;
    // The day and month are not padded, the time is. 5 January 2020 at 09:07 gives "Jan 5, 2020
    // 09:07", or "1/5/2020 09:07" under MM/DD/YYYY. An unknown format leaves the text empty.
    if (format == "MMM DD, YYYY")
        text.Format("%s %d, %d %02d:%02d", kMonthAbbreviations[date.month - 1], date.day, date.year, date.hour,
                    date.minute);
    else if (format == "YYYY/MM/DD")
        text.Format("%d/%d/%d %02d:%02d", date.year, date.month, date.day, date.hour, date.minute);
    else if (format == "MM/DD/YYYY")
        text.Format("%d/%d/%d %02d:%02d", date.month, date.day, date.year, date.hour, date.minute);
    else if (format == "MM-DD-YYYY")
        text.Format("%d-%d-%d %02d:%02d", date.month, date.day, date.year, date.hour, date.minute);
    else if (format == "YYYY-MM-DD")
        text.Format("%d-%d-%d %02d:%02d", date.year, date.month, date.day, date.hour, date.minute);
    if (dateOnly) {
        // Date-only cuts at the last blank, so "Jan 5, 2020 09:07" becomes "Jan 5, 2020".
        int blank = text.ReverseFind(' ');
        if (blank >= 0)
            text = text.Left(blank);
    }
    control->SetWindowText(text);
}

void SetControlDateTime(CWnd* pControl, const TIMESTAMP_STRUCT& date) {
    SetDateCtrl(pControl ? pControl->GetSafeHwnd() : nullptr, date, FALSE);
}

void DDX_ExtDate(CDataExchange* pDX, int nIDC, TIMESTAMP_STRUCT& date, BOOL dateOnly) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        SetDateCtrl(h, date, dateOnly);
        return;
    }
    if (ParseDateCtrl(h, date, dateOnly))
        return;
    // On failure the prompt names the current format. "YYYY/MM/DD" is index 2, which gives the
    // date-only first id + 2. An unknown format keeps the plain "Enter a date." prompt.
    static const char* const formats[] = {"MMM DD, YYYY", "MM/DD/YYYY", "YYYY/MM/DD", "MM-DD-YYYY", "YYYY-MM-DD"};
    UINT prompt = IDP_EXT_DATE;
    CString format = AfxGetDateFormatName();
    for (UINT i = 0; i < 5; ++i)
        if (format == formats[i])
            prompt = (dateOnly ? IDP_EXT_DATEONLY_FIRST : IDP_EXT_DATETIME_FIRST) + i;
    FailWith(pDX, prompt);
}

namespace {

void FieldDate(CDataExchange* pDX, int nIDC, TIMESTAMP_STRUCT& column, CRecordset* pSet, BOOL dateOnly) {
    CWnd* control = Control(pDX->PrepareEditCtrl(nIDC));
    if (pDX->m_bSaveAndValidate) {
        // An empty control makes a nullable column a zeroed, NULL date. A non-nullable column is
        // left unchanged, with no error.
        if (control->GetWindowTextLength() == 0) {
            if (pSet->IsFieldNullable(&column)) {
                column = TIMESTAMP_STRUCT{};
                pSet->SetFieldNull(&column, TRUE);
            }
            return;
        }
        // A date that fails to parse ends the exchange here, before the NULL flag is cleared.
        DDX_ExtDate(pDX, nIDC, column, dateOnly);
        pSet->SetFieldNull(&column, FALSE);
        return;
    }
    // A NULL column shows empty text; any other column goes through the date display.
    if (pSet->IsFieldNull(&column)) {
        control->SetWindowText("");
        return;
    }
    DDX_ExtDate(pDX, nIDC, column, dateOnly);
}

}  // namespace

void DDX_ExtFieldDateTime(CDataExchange* pDX, int nIDC, TIMESTAMP_STRUCT& column, CRecordset* pSet) {
    // Both date and time are exchanged.
    FieldDate(pDX, nIDC, column, pSet, FALSE);
}

void DDX_ExtFieldDate(CDataExchange* pDX, int nIDC, TIMESTAMP_STRUCT& column, CRecordset* pSet) {
    // Only the date part is exchanged: ParseDateCtrl refuses an entry with a time, and SetDateCtrl
    // drops the time when displaying.
    FieldDate(pDX, nIDC, column, pSet, TRUE);
}
