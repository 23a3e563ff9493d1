// Dialog data exchange: moving member values into controls and back, with the class library's
// validation messages ("Enter a number." and the like) and the failure that stops an exchange.
#include "platform/ui/CDialog.h"

#include "platform/core/CLocale.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/UiDriver.h"

#include <cmath>

// m_bSaveAndValidate sets the direction for every DDX and DDV call made with this object: TRUE
// copies controls into members and validates them, FALSE copies members into controls.
CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

// Each DDX routine starts here, and the handle it records is the one that later DDV routines and
// Fail act on, so a DDV call has to follow the DDX call for its own control.
HWND CDataExchange::PrepareCtrl(int nIDC) {
    CWnd* item = m_pDlgWnd->GetDlgItem(nIDC);
    // A missing control ends the whole exchange with a failure that names the control id and the
    // dialog's window id, which is 0 when the dialog has no window.
    if (!item) {
        CString what;
        what.Format("data exchange with control %d, which dialog %u does not have", nIDC,
                    m_pDlgWnd->m_hWnd ? m_pDlgWnd->m_hWnd->id : 0u);
        throw CUiScriptFailure(what);
    }
    m_hWndLastControl = item->m_hWnd;
    // Cleared for every control, so an edit flag left by an earlier control cannot make Fail
    // select text in a control that is not an edit.
    m_bEditLastControl = FALSE;
    return m_hWndLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND h = PrepareCtrl(nIDC);
    // Only a control of kind UI_EDIT is marked, so Fail selects its text; a combo box prepared
    // here is not marked.
    m_bEditLastControl = h->kind == UI_EDIT;
    return h;
}

void CDataExchange::Fail() {
    // Focus goes back to the control that failed before the user exception ends the exchange.
    if (AfxIsWindow(m_hWndLastControl)) {
        CWnd* control = CWnd::FromHandle(m_hWndLastControl);
        control->SetFocus();
        // Checked again after SetFocus, so the selection is set only on a control that still
        // exists; SetSel(0, -1) selects the whole text so it can be retyped.
        if (m_bEditLastControl && AfxIsWindow(m_hWndLastControl))
            static_cast<CEdit*>(control)->SetSel(0, -1);
    }
    AfxThrowUserException();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // An object that already has a window is left alone, so calling this on every exchange
    // attaches it only the first time.
    if (rControl.m_hWnd)
        return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(h)) {
        CString what;
        what.Format("control %d already has an object attached", nIDC);
        throw CUiScriptFailure(what);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    CWnd* control = CWnd::FromHandle(pDX->PrepareEditCtrl(nIDC));
    if (pDX->m_bSaveAndValidate)
        control->GetWindowText(value);
    else
        control->SetWindowText(value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    CWnd* control = CWnd::FromHandle(pDX->PrepareEditCtrl(nIDC));
    if (!pDX->m_bSaveAndValidate) {
        // %.15g writes at most 15 significant digits, so 0.1 shows as "0.1" and 1e20 as "1e+20".
        control->SetWindowText(AfxFormatC("%.15g", value).c_str());
        return;
    }
    CString text;
    control->GetWindowText(text);
    double parsed = 0;
    char extra = 0;
    // The pattern reads a number and then one more non-blank character, and only a count of
    // exactly 1 is accepted: "2.5" passes, while "2.5x" (count 2) and an empty text fail;
    // infinities and NaN are refused too.
    if (AfxScanC(text, "%lf %c", &parsed, &extra) != 1 || !std::isfinite(parsed)) {
        AfxMessageBox("Enter a number.");
        pDX->Fail();
    }
    value = parsed;
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    // Read before the branch because the limit belongs to the control prepared by the DDX call
    // just before this one.
    HWND last = pDX->m_hWndLastControl;
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars) {
            CString prompt;
            prompt.Format("Enter no more than %d characters.", nChars);
            AfxMessageBox(prompt, MB_ICONEXCLAMATION);
            pDX->Fail();
        }
    } else if (AfxIsWindow(last)) {
        // On load the limit goes into the control itself, and only into an edit or a combo box;
        // other kinds get no limit.
        if (last->kind == UI_EDIT)
            static_cast<CEdit*>(CWnd::FromHandle(last))->LimitText(nChars);
        else if (last->kind == UI_COMBOBOX)
            static_cast<CComboBox*>(CWnd::FromHandle(last))->LimitText(nChars);
    }
}

void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) {
    // The bounds are inclusive: with 0 and 10, a value of 10 passes and 10.5 fails; a NaN fails
    // both comparisons and is refused.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString prompt;
    prompt.Format("Enter a number between %.15g and %.15g.", minVal, maxVal);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
    pDX->Fail();
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    CButton* button = static_cast<CButton*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (pDX->m_bSaveAndValidate) {
        value = button->GetCheck();
        return;
    }
    // An out-of-range member such as 5 is rewritten to unchecked before it is shown, so loading
    // can change the member itself.
    if (value < BST_UNCHECKED || value > BST_INDETERMINATE)
        value = BST_UNCHECKED;
    button->SetCheck(value);
}

// The group runs from `first` through the following siblings, up to but not including the next one
// with WS_GROUP. Other controls in between are skipped without ending the group, so the indices
// count radio buttons only. `first` must be one of its parent's children.
std::vector<HWND> AfxGetRadioGroup(HWND first) {
    std::vector<HWND> group;
    const auto& siblings = first->parent->children;
    size_t at = 0;
    while (siblings[at].get() != first)
        ++at;
    for (size_t i = at; i < siblings.size(); ++i) {
        HWND h = siblings[i].get();
        if (i > at && (h->style & WS_GROUP))
            break;
        DWORD type = h->style & BS_TYPEMASK;
        if (h->kind == UI_BUTTON && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON))
            group.push_back(h);
    }
    return group;
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    std::vector<HWND> group = AfxGetRadioGroup(pDX->PrepareCtrl(nIDC));
    if (pDX->m_bSaveAndValidate) {
        // -1 when no button in the group is checked; if several are checked, the index of the last
        // one wins.
        value = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (group[i]->check == BST_CHECKED)
                value = static_cast<int>(i);
        return;
    }
    // Every button of the group is set, so a value outside 0 .. size-1 leaves them all unchecked.
    for (size_t i = 0; i < group.size(); ++i)
        static_cast<CButton*>(CWnd::FromHandle(group[i]))->SetCheck(static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    CListBox* list = static_cast<CListBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (pDX->m_bSaveAndValidate) {
        int index = list->GetCurSel();
        if (index >= 0)
            list->GetText(index, value);
        else
            value.Empty();
        return;
    }
    // An empty member leaves the list's selection as it is; SelectString with -1 searches from the
    // first entry.
    if (!value.IsEmpty())
        list->SelectString(-1, value);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    CListBox* list = static_cast<CListBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    // GetCurSel gives -1 when nothing is selected, and that -1 is stored in the member.
    if (pDX->m_bSaveAndValidate)
        index = list->GetCurSel();
    else
        list->SetCurSel(index);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    CComboBox* combo = static_cast<CComboBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (pDX->m_bSaveAndValidate) {
        combo->GetWindowText(value);
        return;
    }
    // With an empty member or no matching entry, the text goes straight into the combo's edit
    // field.
    if (value.IsEmpty() || combo->SelectString(-1, value) == CB_ERR)
        combo->SetWindowText(value);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    CComboBox* combo = static_cast<CComboBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (pDX->m_bSaveAndValidate)
        index = combo->GetCurSel();
    else
        combo->SetCurSel(index);
}
