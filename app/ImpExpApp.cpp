// The application object: start-up, the connection from the transfer parameters, the dialog loop,
// help without a main window, and the commands of the never-created frame.
#include "app/ImpExpApp.h"

#include "app/AboutDlg.h"
#include "app/CommandLine.h"
#include "app/ConnectDatabaseDlg.h"
#include "app/SettingsFile.h"
#include "app/TransferSettings.h"
#include "app/resources/resource.h"
#include "db/ConnectText.h"
#include "db/Connection.h"
#include "db/PostConnect.h"
#include "db/SharedHelpers.h"
#include "platform/os/SingleInstance.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/UiDriver.h"
#include "recordsets/SystemSets.h"

#include <cctype>
#include <string_view>

// Sets up the single application object, which makes sure one copy runs, connects to the database
// and then alternates between the Export and Import dialogs. Connections come from AfxNewDatabase,
// so an installed factory replaces every plain CDynaDatabase, and the dynaset and cursor-library
// choices come from the settings with a default per server kind. While a dialog runs, its caption
// is kept under a mutex so that the single-instance listening thread can raise it when a second
// copy asks. Help goes to the Manual.chm beside the program and is reached through the message
// filter, because there is never a main window.
IMPLEMENT_DYNAMIC(CImpExpApp, CWinApp)

namespace {

const char kServerJet[] = "MICROSOFT JET";
const char kServerOracle[] = "ORACLE";
const char kFailedToConnect[] = "Failed to connect to database.";
const char kMissingParameters[] = "Missing one or more database connection parameters.";

// Empty until AfxSetDatabaseFactory installs a factory; an empty function makes AfxNewDatabase
// fall back to new CDynaDatabase.
std::function<CDynaDatabase*()> g_databaseFactory;

} // namespace

CImpExpApp* AfxGetImpExpApp()
{
    return dynamic_cast<CImpExpApp*>(AfxGetApp());
}

void AfxSetDatabaseFactory(std::function<CDynaDatabase*()> factory)
{
    g_databaseFactory = std::move(factory);
}

CDynaDatabase* AfxNewDatabase()
{
    return g_databaseFactory ? g_databaseFactory() : new CDynaDatabase;
}

BOOL AfxUseDynasetSetting(const CString& serverKind)
{
    CWinApp* app = AfxGetApp();
    // The default is "y" only for a Jet server, so a Jet connection uses dynasets unless the
    // settings say otherwise. Any stored value other than exactly "y" counts as no.
    const char* byKind = serverKind == kServerJet ? "y" : "n";
    // Without an application object the setting cannot be read, so the per-kind default decides on
    // its own.
    return (app ? app->GetProfileString(INI_GENERAL, INI_DYNASET, byKind) : CString(byKind)) == "y";
}

BOOL AfxUseCursorLibSetting(const CString& serverKind)
{
    CWinApp* app = AfxGetApp();
    // The cursor library is on by default only for an Oracle server.
    const char* byKind = serverKind == kServerOracle ? "y" : "n";
    return (app ? app->GetProfileString(INI_GENERAL, INI_CURSOR_LIB, byKind) : CString(byKind)) == "y";
}

CImpExpApp::CImpExpApp() : CWinApp(nullptr) {}

CImpExpApp::~CImpExpApp()
{
    // The listening thread asks this object; it stops first.
    m_instance.reset();
    m_hInstanceMutex = nullptr;
    delete m_pDatabase;
    m_pDatabase = nullptr;
    // HELP_QUIT is sent only once InitInstance has set a help path.
    if (!m_pszHelpFilePath.IsEmpty())
        ::WinHelp(nullptr, m_pszHelpFilePath, HELP_QUIT, 0);
}

void CImpExpApp::SetDialogRunners(ExportDialogRunner exportRunner, ImportDialogRunner importRunner)
{
    m_runExport = std::move(exportRunner);
    m_runImport = std::move(importRunner);
}

// ---------------------------------------------------------------- single instance

void CImpExpApp::SetShownCaption(const CString& caption)
{
    std::lock_guard<std::mutex> hold(m_captionLock);
    m_strShownCaption = caption;
}

BOOL CImpExpApp::RaiseForOtherCopy(const CString& caption)
{
    {
        std::lock_guard<std::mutex> hold(m_captionLock);
        // An empty caption means no dialog is showing, so the request is refused. Otherwise only
        // an exact match of the caption is raised.
        if (m_strShownCaption.IsEmpty() || caption != m_strShownCaption)
            return FALSE;
    }
    // Without an installed m_raiseWindow the answer is always FALSE.
    return m_raiseWindow && m_raiseWindow(caption);
}

BOOL CImpExpApp::CheckSingleInstance()
{
    // m_hInstanceMutex is only a borrowed view of the object that m_instance owns.
    m_instance = std::make_unique<CSingleInstance>(APP_INSTANCE_NAME, m_strInstanceFolder);
    m_hInstanceMutex = m_instance.get();
    // The callback answers other copies' raise requests on the lock's listening thread. Claim's
    // result is TRUE when another copy already holds the lock.
    BOOL existed = m_instance->Claim([this](const CString& caption) { return RaiseForOtherCopy(caption); });
    if (!existed)
        return TRUE;
    // Another copy runs: its Import window first, then its Export window; while it shows only its
    // Connect dialog, neither is found and this copy starts normally.
    CString title = AfxGetAppName();
    // The captions are built exactly as RunImportDialog and RunExportDialog build them, so they
    // match what the other copy stored with SetShownCaption.
    for (const char* suffix : {APP_IMPORT_CAPTION_SUFFIX, APP_EXPORT_CAPTION_SUFFIX})
        if (m_instance->AskToRaise(title + suffix))
            return FALSE;
    return TRUE;
}

// ---------------------------------------------------------------- start-up

void CImpExpApp::EndWithMessage(const char* text)
{
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    PostQuitMessage(0);
}

void CImpExpApp::ReadTransferParameters(const CString& commandLine, CString& dsn, CString& serverKind,
                                        CString& userID, CString& password, CString& transferType,
                                        CString& logName, CString& logType, CString& uwi, CString& wellName,
                                        BOOL& backup, CString& exportFile)
{
    dsn = GetProfileString(INI_TRANSFER, INI_TRANSFER_DSN, "");
    serverKind = GetProfileString(INI_TRANSFER, INI_TRANSFER_SERVER, "");
    userID = GetProfileString(INI_TRANSFER, INI_TRANSFER_USER, "");
    transferType = GetProfileString(INI_TRANSFER, INI_TRANSFER_TYPE, "");
    logName = GetProfileString(INI_TRANSFER, INI_TRANSFER_PROJECT, "");
    logType = GetProfileString(INI_TRANSFER, INI_TRANSFER_LOG_TYPE, "");
    uwi = GetProfileString(INI_TRANSFER, INI_TRANSFER_UWI, "");
    wellName = GetProfileString(INI_TRANSFER, INI_TRANSFER_WELL_NAME, "");
    // Only an exact "y" turns backup on; a missing entry reads as "n".
    backup = GetProfileString(INI_TRANSFER, INI_TRANSFER_BACKUP, "n") == "y";
    exportFile = GetProfileString(INI_TRANSFER, INI_TRANSFER_FILE, "");
    // The password is the only parameter taken from the command line and not from the settings
    // file.
    password = AfxCommandLinePassword(commandLine);
}

BOOL CImpExpApp::ConnectFromParameters(const CString& dsn, const CString& serverKind, const CString& userID,
                                       const CString& password)
{
    // The object is created before the parameters are checked, so on failure it stays in
    // m_pDatabase and is deleted by the destructor.
    m_pDatabase = AfxNewDatabase();
    m_pDatabase->m_bUseDynaset = serverKind == kServerJet;
    m_pDatabase->m_bUseDynaset = AfxUseDynasetSetting(serverKind);
    BOOL useCursorLib = AfxUseCursorLibSetting(serverKind);
    // Each of the three values must be non-empty; the server kind may be empty, and then both
    // settings use their non-Jet, non-Oracle defaults.
    if (dsn.IsEmpty() || userID.IsEmpty() || password.IsEmpty()) {
        EndWithMessage(kMissingParameters);
        return FALSE;
    }
    BOOL opened = FALSE;
    // A name that AfxIsSafeDataSourceName rejects is never opened and is reported as a failed
    // connection.
    if (AfxIsSafeDataSourceName(dsn)) {
        try {
            opened = m_pDatabase->Open(dsn, FALSE, FALSE, AfxBuildConnectText(userID, password), useCursorLib);
        } catch (CException&) {
            opened = FALSE;
        }
    }
    if (!opened) {
        EndWithMessage(kFailedToConnect);
        return FALSE;
    }
    // The connection details are stored only after Open has succeeded.
    m_strDSN = dsn;
    m_strServerKind = serverKind;
    m_strUserID = userID;
    m_strPassword = password;
    return TRUE;
}

void CImpExpApp::ReadStorageUnits()
{
    m_strStorageUnits.Empty();
    try {
        CSystemSetupSet set(m_pDatabase);
        if (set.Open(CRecordset::snapshot) && !set.IsEOF() && !set.m_MEASURE_UNITS.IsEmpty())
            m_strStorageUnits = set.m_MEASURE_UNITS.Left(1);
        if (set.IsOpen())
            set.Close();
    } catch (CDBException&) {
        // No row to read: the units stay the default.
    }
    // A missing row, an empty column or a database error all leave the units at "M".
    if (m_strStorageUnits.IsEmpty())
        m_strStorageUnits = "M";
}

BOOL CImpExpApp::InitInstance()
{
    if (!CheckSingleInstance())
        return FALSE;

    // The folder ends in a separator, so the file name is appended directly.
    CString folder = m_strProgramFolder.IsEmpty() ? AfxGetProgramFolder() : m_strProgramFolder;
    m_pszHelpFilePath = folder + "Manual.chm";
    // The settings file must be set before the profile calls below, since every one of them reads
    // or writes it.
    m_pszProfileName = m_strSettingsFile.IsEmpty() ? AfxResolveSettingsFile(folder) : m_strSettingsFile;
    WriteProfileString(INI_GENERAL, INI_PRINTER_SETTINGS_PATH, folder);
    // File dialogs open in the folder of the export files until the user picks in another one.
    AfxSetFileDialogFolder(AfxGetExportDirectory());

    CString hash = GetProfileString(INI_GENERAL, STEERING_LAUNCH_HASH_KEY, kDefaultSteeringLaunchHash);
    // Steering mode needs both a non-empty command line and a match against the stored hash, or
    // the default hash when none is stored.
    if (!m_lpCmdLine.IsEmpty() && AfxIsSteeringLaunch(m_lpCmdLine, hash))
        m_bSteeringMode = TRUE;

    CString transferType, logName, logType, uwi, wellName, exportFile;
    BOOL backup = FALSE;
    // With no command line the user connects through the Connect dialog; any command line means a
    // calling program left transfer parameters in the settings file.
    if (m_lpCmdLine.IsEmpty()) {
        CConnectDatabaseDlg dlg(nullptr);
        if (dlg.DoModal() != IDD_CONNECTED) {
            EndWithMessage(kFailedToConnect);
            // TRUE is returned because EndWithMessage has already posted the quit message.
            return TRUE;
        }
        m_pDatabase = dlg.m_pDatabase;
        // The connection's ownership moves to the application; clearing the dialog's pointer
        // leaves the application as its only holder.
        dlg.m_pDatabase = nullptr;
        m_strDSN = dlg.m_strDSN;
        m_strServerKind = dlg.m_strServerKind;
        m_strUserID = dlg.m_strUserID;
        m_strPassword = dlg.m_strPassword;
    } else {
        CString dsn, serverKind, userID, password;
        ReadTransferParameters(m_lpCmdLine, dsn, serverKind, userID, password, transferType, logName, logType, uwi,
                               wellName, backup, exportFile);
        // On failure ConnectFromParameters has already shown the message and posted quit.
        if (!ConnectFromParameters(dsn, serverKind, userID, password))
            return TRUE;
    }

    try {
        if (!CheckDatabaseAccess(m_pDatabase))
            return FALSE;
    } catch (CDBException& e) {
        // The setup table could not be read: the database is not one of the suite's.
        EndWithMessage(e.m_strError.IsEmpty() ? CString(kFailedToConnect) : e.m_strError);
        return FALSE;
    }
    ReadStorageUnits();

    // Only the exact text "import" starts with the Import dialog; an empty or any other value
    // starts with Export.
    int code = transferType == "import" ? IDD_GO_TO_IMPORT : IDD_GO_TO_EXPORT;
    // Each dialog's result picks the next one. Any other result, such as IDCANCEL from a missing
    // runner, ends the loop, so without runners only one pass runs.
    for (;;) {
        if (code == IDD_GO_TO_IMPORT)
            code = RunImportDialog(logName, uwi, wellName);
        else if (code == IDD_GO_TO_EXPORT)
            code = RunExportDialog(logName, logType, uwi, wellName, backup, exportFile);
        else
            break;
    }
    PostQuitMessage(0);
    return TRUE;
}

// ---------------------------------------------------------------- the dialogs

int CImpExpApp::RunExportDialog(const CString& logName, const CString& logType, const CString& uwi,
                                const CString& wellName, BOOL backup, const CString& exportFile)
{
    CExportParameters params;
    params.strLogName = logName;
    params.strLogType = logType;
    params.strUWI = uwi;
    params.strWellName = wellName;
    params.bBackup = backup;
    // The export file name is passed on only for a backup export.
    if (backup)
        params.strFileName = exportFile;
    // The caption is set only while the runner runs, so another copy can raise this dialog only in
    // that time.
    SetShownCaption(AfxGetAppName() + APP_EXPORT_CAPTION_SUFFIX);
    int result = m_runExport ? m_runExport(m_pDatabase, params) : IDCANCEL;
    SetShownCaption(CString());
    return result;
}

int CImpExpApp::RunImportDialog(const CString&, const CString&, const CString&)
{
    SetShownCaption(AfxGetAppName() + APP_IMPORT_CAPTION_SUFFIX);
    int result = m_runImport ? m_runImport(m_pDatabase) : IDCANCEL;
    SetShownCaption(CString());
    return result;
}

// ---------------------------------------------------------------- help

// F1 in a dialog while there is no main window: the active window and then its owners are asked
// for help on the command (WM_COMMANDHELP); when none answers, the help index shows.
BOOL CImpExpApp::ProcessMessageFilter(int code, MSG* pMsg)
{
    auto keyDown = [this](UINT vk) { return m_keyState && m_keyState(vk); };
    // The test requires a plain first press of F1: bit 30 of lParam marks a repeated key, and any
    // held Shift, Ctrl or Alt stops the filter from acting. Without m_keyState every modifier
    // counts as up.
    if (pMsg && code == MSGF_DIALOGBOX && AfxGetMainWnd() == nullptr && pMsg->message == WM_KEYDOWN &&
        pMsg->wParam == VK_F1 && !(pMsg->lParam & (1L << 30)) && !keyDown(VK_SHIFT) && !keyDown(VK_CONTROL) &&
        !keyDown(VK_MENU)) {
        const std::vector<HWND>& tops = AfxGetTopLevelWindows();
        // The search starts at the newest top-level window, or at the message's own window when
        // none is listed.
        HWND window = tops.empty() ? pMsg->hwnd : tops.back();
        while (window) {
            CWnd* wnd = CWnd::FromHandle(window);
            // A non-zero reply means that window handled help, and the search stops.
            if (wnd && wnd->SendMessage(WM_COMMANDHELP, 0, 0) != 0)
                return TRUE;
            // The parent is tried before the owner; the loop ends when a window has neither.
            window = window->parent ? window->parent : window->owner;
        }
        // Calls the member WinHelp below, with the path and the failure message, not the system
        // function.
        WinHelp(0, HELP_INDEX);
        return TRUE;
    }
    return FALSE;
}

void CImpExpApp::WinHelp(DWORD_PTR data, UINT command)
{
    CWaitCursor wait;
    // A failed launch shows the string resource IDS_HELP_LAUNCH_FAILED.
    if (!::WinHelp(nullptr, m_pszHelpFilePath, command, data))
        AfxMessageBox(IDS_HELP_LAUNCH_FAILED);
}

void CImpExpApp::GetModuleVersionText(CString& text, char separator)
{
    text.Empty();
    const CString version = GetModuleFileVersion();
    // Each non-digit that is not white space becomes one separator, so "2016, 0" with '-' gives
    // "2016-0": the comma turns into '-' and the space is dropped.
    for (char c : std::string_view(version.GetString())) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            text += c;
        else if (!std::isspace(static_cast<unsigned char>(c)))
            text += separator;
    }
}

// ---------------------------------------------------------------- frame commands

void CImpExpApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}

void CImpExpApp::OnExport()
{
    // Empty parameters with backup off, so no export file name reaches the dialog.
    RunExportDialog("", "", "", "", FALSE, "");
}

void CImpExpApp::OnImport()
{
    RunImportDialog("", "", "");
}
