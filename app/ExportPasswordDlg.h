// CExportPasswordDlg: the prompt for the password of an export file (template 103). The caller
// sets m_strFileName, runs it and reads m_strPassword after OK; OK with an empty password does
// nothing. The password is taken as typed (no upper case).
#pragma once

#include "platform/ui/CDialog.h"

class CExportPasswordDlg : public CDialog {
    DECLARE_DYNAMIC(CExportPasswordDlg)
public:
    enum { IDD = 103 };
    explicit CExportPasswordDlg(CWnd* pParent = nullptr);

    CString m_strFileName;
    CString m_strPassword;

    BOOL OnInitDialog() override;   // the class library's initialisation, then centred on the desktop
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
