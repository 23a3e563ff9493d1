// The password prompt of the Import dialog.
#include "app/ExportPasswordDlg.h"

#include "app/resources/resource.h"
#include "db/SharedHelpers.h"

IMPLEMENT_DYNAMIC(CExportPasswordDlg, CDialog)

CExportPasswordDlg::CExportPasswordDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CExportPasswordDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PASSWORD_FILE, m_strFileName);
    DDX_Text(pDX, IDC_PASSWORD_TEXT, m_strPassword);
}

BOOL CExportPasswordDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterOnDesktop(this);
    return TRUE;
}

// UpdateData(TRUE) failing keeps the dialog open, and so does an empty password, with no message,
// so OK ends the dialog with IDOK only once m_strPassword holds at least one character.
void CExportPasswordDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (!m_strPassword.IsEmpty())
        EndDialog(IDOK);
}
