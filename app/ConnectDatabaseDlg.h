// CConnectDatabaseDlg: the "Connect Database" dialog (template 104). It lists the ODBC data
// sources of the suite (those whose name or description contains "ZQGEOLOGY"), takes a user ID
// and password, and opens the program's connection; it ends with 1000 when connected, and the
// application takes the connection and its settings over.
#pragma once

#include "db/Connection.h"
#include "platform/ui/CDialog.h"

#include <vector>

class CConnectDatabaseDlg : public CDialog {
public:
    explicit CConnectDatabaseDlg(CWnd* pParent = nullptr);
    ~CConnectDatabaseDlg() override;   // deletes a connection nobody took over

    BOOL OnInitDialog() override;
    void OnConnect();
    void OnChangePassword();
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;

    CListBox m_listDataSources;
    CString m_strSelection;
    CString m_strServerKind;
    CString m_strPassword;
    CString m_strUserID;
    BOOL m_bQuickDictionaryLoad = FALSE;
    BOOL m_bBackupDatabase = TRUE;
    CDataSource m_DataSources;
    CDynaDatabase* m_pDatabase = nullptr;
    CString m_strDSN;
    BOOL m_bQuickDictionaryEnabled = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Each listed entry with the data source name it was built from (the name may itself hold
    // "(", so it is not cut back out of the entry).
    struct Listed {
        CString entry;
        CString dsn;
    };
    std::vector<Listed> m_listed;
};
