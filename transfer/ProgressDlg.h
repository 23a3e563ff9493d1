// CProgressDlg: the small modeless window of every export and import run: the subject line, the
// drawn status bar the engine writes its steps into, the record line the table-section code
// writes per row, and a Cancel button that only sets the run's cancel state to 2. The engine
// lets messages through between steps (AfxPumpMessages), then raises the user abort when the
// state holds 2.
#pragma once

#include "platform/ui/CDialog.h"
#include "transfer/Status.h"

class CProgressDlg : public CDialog {
    DECLARE_DYNAMIC(CProgressDlg)
public:
    enum { IDD = 10400 };

    explicit CProgressDlg(CWnd* pParent = nullptr);

    // Creates the window modeless from template 10400.
    BOOL Create(CWnd* pParent);
    // Sets the status bar's text and repaints the bar at once.
    void SetStatusText(const CString& text);
    // Sets the status bar's percentage and repaints it at once (a 0 replacing a 0 does nothing).
    void SetPercent(int percent);

    CStatic m_wndRecord;          // 10603: the record line
    CStatic m_wndSubject;         // 1041: the subject line
    CString m_strCaption;         // window caption
    CString m_strSubject;         // initial text of the subject line
    CString m_strCancelText;      // text of the Cancel button
    CStatus m_wndStatus;          // the drawn bar, child window 1000 over the placeholder edit
    CButton m_btnCancel;          // 2
    BOOL m_bModeless;             // created modeless: deletes itself once its window is destroyed
    int* m_pCancelState;          // the run's cancel state, not owned
    char m_cPlacement;            // 'c' centres over the owner; 't' and 'b' align top or bottom

    // Cancel and Escape: the cancel state becomes 2; the window stays open.
    void OnCancel() override;
    // Modeless: destroys the window (and so the object); otherwise ends the dialog with IDOK.
    // Only the handler that started the run calls it: the window has no OK button.
    void OnOK() override;
    // The OK command that Return sends is ignored: the engine and the handler hold the window
    // until the run ends, so the user can only cancel.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void PostNcDestroy() override;
    BOOL OnInitDialog() override;
    void OnSysCommand(UINT nID, LPARAM lParam) override;

private:
    void PlaceWindow();
};
