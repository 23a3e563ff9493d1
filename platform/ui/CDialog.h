// CDialog: a dialog built from its template (DialogTemplate.h), run modally through the driver
// or created modeless, with data exchange between members and controls.
//
// EndDialog only marks the dialog: the modal loop ends once every handler of the dialog that is
// running has returned, so a button pressed inside a run's message pump never ends the dialog
// under the handler that runs. OnInitDialog runs through the dispatcher like any handler.
#pragma once

#include "platform/ui/CWnd.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"

#include <vector>

class CDataExchange;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Builds the window and its controls, runs it through the driver and destroys it; the code given
    // to EndDialog, or -1 when the template is unknown.
    virtual INT_PTR DoModal();
    // Builds the window modeless and runs OnInitDialog; FALSE when the template is unknown.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);

    // Exchange between members and controls: FALSE (load) writes members into controls, TRUE
    // (save) reads them back and validates. FALSE when an exchange failed; the failing control
    // then has the focus and the user has been told.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    virtual BOOL OnInitDialog();       // UpdateData(FALSE); TRUE
    virtual void OnOK();               // UpdateData(TRUE), then EndDialog(IDOK) when it succeeded
    virtual void OnCancel();           // EndDialog(IDCANCEL)
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;           // as Cancel

    UINT GetTemplateId() const { return m_nIDTemplate; }
    CWnd* GetOwnerWnd() const { return m_pParentWnd; }
    // The id of the default push button, or IDOK when the template has none.
    int GetDefID() const;

    // For drivers: runs OnInitDialog through the dispatcher (the initial focus follows), and tells
    // when the modal loop may end and with what.
    void RunInitDialog();
    BOOL IsEndPending() const { return m_bEndPending; }
    BOOL IsModalLoopDone() const;
    INT_PTR GetModalResult() const { return m_nModalResult; }
    BOOL IsModal() const { return m_bModal; }
    BOOL GetInitResult() const { return m_bInitResult; }

    // The newest open dialog built from that template, or NULL.
    static CDialog* FindOpen(UINT nIDTemplate);

protected:
    virtual void DoDataExchange(CDataExchange* pDX);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    BOOL CreateFromTemplate(BOOL bModal);

    BOOL m_bModal = FALSE;
    BOOL m_bEndPending = FALSE;
    BOOL m_bInitResult = FALSE;
    INT_PTR m_nModalResult = -1;
};

// One exchange: the direction, the dialog, and the control last prepared (focused on failure).
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control of that id (CUiScriptFailure when the dialog has none); remembered for Fail.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Focuses the prepared control and ends the exchange (a CUserException UpdateData catches).
    [[noreturn]] void Fail();

    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

// Attaches `rControl` to the control nIDC (once: an attached object stays).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// Window text.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// A number: loaded with "%.15g"; saved from the text in the C locale, blanks around it allowed.
// Anything else (an empty text too) shows "Enter a number." (OK, no icon) and fails.
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
// Load: limits the edit (or combo edit) to nChars. Save: a longer value shows "Enter no more
// than <n> characters." (exclamation icon) and fails.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
// Save: a value outside [minVal, maxVal] shows "Enter a number between <min> and <max>." and fails.
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);
// Check state (0, 1, 2).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Radio group from nIDC (which starts it) through the following radio buttons in template order,
// up to the next control with WS_GROUP: the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// The radio buttons of the group `first` starts, in template order (what DDX_Radio indexes).
std::vector<HWND> AfxGetRadioGroup(HWND first);
// Load: selects the first item beginning with the text (case ignored); an empty text leaves the
// selection alone. Save: the selected item's text, empty when none.
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
// Load: selects the first item beginning with the text, else (an empty text too) sets the edit
// text, which a drop-down list ignores. Save: the edit text (a drop-down list's selected item).
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
