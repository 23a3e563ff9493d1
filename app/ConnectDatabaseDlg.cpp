// The Connect Database dialog: data-source list, log-in and the connection's settings.
#include "app/ConnectDatabaseDlg.h"

#include "app/ImpExpApp.h"
#include "app/SettingsFile.h"
#include "app/resources/resource.h"
#include "db/ConnectText.h"
#include "platform/odbc/Database.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/UiDriver.h"

namespace {

const char kHelpTopic[] = "::/Chapter One-File Menu.htm#a>OmbraSuite Help";
// DoDataExchange's DDV_MaxChars checks cap both the password and the user ID at this many
// characters.
const int kMaxLogInChars = 20;
const DWORD kLoginTimeoutSeconds = 30;

// The data source's entry as listed: its name, a blank and its own description in parentheses.
CString EntryOf(const CString& dsn)
{
    // For a data source "Geo" described as "ZQGEOLOGY SQLite" this gives "Geo (ZQGEOLOGY SQLite)".
    // OnConnect gets the name back from m_listed, not by cutting this text.
    return dsn + " (" + AfxGetDataSourceDescription(dsn) + ")";
}

// Decides by the whole entry, description included, in capitals: "Geo (Oracle driver)" gives
// "ORACLE". Sybase wins when both names appear, and an entry naming neither falls to "MICROSOFT
// JET".
CString ServerKindOf(const CString& entry)
{
    CString upper = entry;
    upper.MakeUpper();
    if (upper.Find("SYBASE") >= 0)
        return "SYBASE";
    if (upper.Find("ORACLE") >= 0)
        return "ORACLE";
    return "MICROSOFT JET";
}

} // namespace

CConnectDatabaseDlg::CConnectDatabaseDlg(CWnd* pParent)
    : CDialog(IDD_CONNECT_DATABASE, pParent), m_strUserID("zqgeology")
{
    ON_BN_CLICKED(IDC_CONNECT, &CConnectDatabaseDlg::OnConnect);
    ON_BN_CLICKED(IDC_CHANGE_PASSWORD, &CConnectDatabaseDlg::OnChangePassword);
}

CConnectDatabaseDlg::~CConnectDatabaseDlg()
{
    delete m_pDatabase;
}

void CConnectDatabaseDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DATA_SOURCES, m_listDataSources);
    DDX_LBString(pDX, IDC_DATA_SOURCES, m_strSelection);
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
    DDV_MaxChars(pDX, m_strPassword, kMaxLogInChars);
    DDX_Text(pDX, IDC_USER_ID, m_strUserID);
    DDV_MaxChars(pDX, m_strUserID, kMaxLogInChars);
    // DDX_Check works on an int, so the BOOL member passes through a BST_ value in both
    // directions.
    int backup = m_bBackupDatabase ? BST_CHECKED : BST_UNCHECKED;
    DDX_Check(pDX, IDC_BACKUP_DATABASE, backup);
    m_bBackupDatabase = backup == BST_CHECKED;
    // While quick loading is not enabled, its check box is not exchanged and the member keeps its
    // value.
    if (m_bQuickDictionaryEnabled) {
        int quick = m_bQuickDictionaryLoad ? BST_CHECKED : BST_UNCHECKED;
        DDX_Check(pDX, IDC_QUICK_DICTIONARY_LOAD, quick);
        m_bQuickDictionaryLoad = quick == BST_CHECKED;
    }
}

BOOL CConnectDatabaseDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();

    // The suite's data sources: "ZQGEOLOGY" anywhere in the entry, in any letter case.
    m_listDataSources.ResetContent();
    // m_listed is rebuilt alongside the list box, so each visible entry keeps its data source
    // name.
    m_listed.clear();
    // The listing's entries carry the driver; each entry is built again from the data source's
    // own description.
    CString enumerated, dsn;
    for (BOOL more = m_DataSources.GetFirstDataSource(enumerated, &dsn); more;
         more = m_DataSources.GetNextDataSource(enumerated, &dsn)) {
        CString entry = EntryOf(dsn);
        CString upper = entry;
        upper.MakeUpper();
        if (upper.Find("ZQGEOLOGY") < 0)
            continue;
        m_listDataSources.AddString(entry);
        m_listed.push_back({entry, dsn});
    }

    m_bQuickDictionaryLoad = FALSE;
    CWinApp* app = AfxGetApp();
    // Quick loading starts off at every opening. Backup is on unless the stored setting is
    // something other than "y". A missing key counts as "y", and no application object turns
    // backup off.
    m_bBackupDatabase = app && app->GetProfileString(INI_GENERAL, INI_BACKUP_DATABASE, "y") == "y";
    CString last = app ? app->GetProfileString(INI_GENERAL, INI_DATABASE_NAME, "") : CString();
    if (!last.IsEmpty())
        m_listDataSources.SelectString(-1, last);
    // When no saved entry got selected, the first listed one is.
    if (m_listDataSources.GetCurSel() < 0 && m_listDataSources.GetCount() > 0)
        m_listDataSources.SetCurSel(0);
    UpdateData(FALSE);
    return TRUE;
}

void CConnectDatabaseDlg::OnConnect()
{
    if (!UpdateData(TRUE))
        return;
    if (m_strSelection.IsEmpty()) {
        AfxMessageBox(IDS_DB_LOGIN_MISSING, MB_ICONEXCLAMATION);
        return;
    }
    // The entry's own data source name: a name holding "(" still opens.
    int open = m_strSelection.Find('(');
    // This is the fallback name cut from the text. For "Geo (desc)" the "(" is at 4, and Left(3)
    // gives "Geo" without the blank. A "(" at 0 leaves the name empty. An exact match in m_listed
    // replaces the fallback.
    CString dsn = open >= 1 ? m_strSelection.Left(open - 1) : CString();
    for (const Listed& listed : m_listed)
        if (listed.entry == m_strSelection) {
            dsn = listed.dsn;
            break;
        }
    // A server needs both; a SQLite file has no log-in, and connects with whatever is typed.
    if ((m_strUserID.IsEmpty() || m_strPassword.IsEmpty()) && AfxDataSourceTakesLogIn(dsn)) {
        AfxMessageBox(IDS_DB_LOGIN_MISSING, MB_ICONEXCLAMATION);
        return;
    }
    // Text without "(" is no listed entry, so nothing opens and no message is shown.
    if (open < 0)
        return;
    m_strServerKind = ServerKindOf(m_strSelection);
    CString connect = AfxBuildConnectText(m_strUserID, m_strPassword);

    // The dialog owns the new connection until the application takes it over after EndDialog. Each
    // failure path deletes it and resets the pointer, so the destructor never deletes it a second
    // time.
    m_pDatabase = AfxNewDatabase();
    m_pDatabase->m_bUseDynaset = m_strServerKind == "MICROSOFT JET";
    m_pDatabase->m_bUseDynaset = AfxUseDynasetSetting(m_strServerKind);
    BOOL useCursorLib = AfxUseCursorLibSetting(m_strServerKind);
    m_pDatabase->SetLoginTimeout(kLoginTimeoutSeconds);
    BOOL opened = FALSE;
    try {
        // A refused name throws into the same handler as a failed Open, so both end in the
        // login-failed message.
        if (!AfxIsSafeDataSourceName(dsn))
            AfxThrowDBException(AFX_SQL_ERROR_CONNECT_FAIL, "The data source name cannot be used.");
        // Logging in may wait: for the server, or for a database another program holds.
        CWaitCursor wait;
        opened = m_pDatabase->Open(dsn, FALSE, FALSE, connect, useCursorLib);
    } catch (CException&) {
        delete m_pDatabase;
        m_pDatabase = nullptr;
        // The connect text, built from the user ID and password, is emptied on the failure path as
        // well as after a successful Open.
        connect.Empty();
        AfxMessageBox(IDS_DB_LOGIN_FAILED, MB_ICONSTOP);
        return;
    }
    connect.Empty();
    // Open returning FALSE without throwing is reported as a cancelled login rather than a
    // failure.
    if (!opened) {
        delete m_pDatabase;
        m_pDatabase = nullptr;
        AfxMessageBox(IDS_DB_LOGIN_CANCELLED, MB_ICONEXCLAMATION);
        return;
    }
    // m_strDSN is set only after a successful open.
    m_strDSN = dsn;
    if (CWinApp* app = AfxGetApp()) {
        // The entry text, not the data source name, is saved, since OnInitDialog selects by entry.
        app->WriteProfileString(INI_GENERAL, INI_DATABASE_NAME, m_strSelection);
        app->WriteProfileString(INI_GENERAL, INI_QUICK_DICTIONARY_LOAD, m_bQuickDictionaryLoad ? "y" : "n");
    }
    EndDialog(IDC_CONNECT);
}

void CConnectDatabaseDlg::OnChangePassword() {}

BOOL CConnectDatabaseDlg::OnHelpInfo(HELPINFO*)
{
    CWinApp* app = AfxGetApp();
    // Without an application object, only the topic text is passed as the help path.
    HtmlHelp(m_hWnd, (app ? app->m_pszHelpFilePath : CString()) + kHelpTopic, HH_DISPLAY_TOPIC);
    return TRUE;
}
