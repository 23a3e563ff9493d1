// CImpExpApp: the program's one application object. Its start-up makes sure one copy runs, sets
// the help and settings files, connects (from the transfer parameters a calling program left in
// the settings file, or through the Connect dialog), checks the database, reads its storage units
// and runs the Export and Import dialogs one after the other until neither asks for the other. No
// main window, frame or view is ever created. The application object owns the connection.
//
// The two dialogs are reached through runners the program installs (SetDialogRunners): they
// create the dialog with no parent, hand it the connection and the parameters, run it modally and
// return its result. Without a runner the dialog's result is IDCANCEL.
#pragma once

#include "app/ExportDlg.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/WinApp.h"

#include <functional>
#include <memory>
#include <mutex>

class CDynaDatabase;
class CSingleInstance;

// Results of the two dialogs that steer the loop.
#define IDD_GO_TO_IMPORT 1026   // the Export dialog's "Go to Import"
#define IDD_GO_TO_EXPORT 1039   // the Import dialog's "Go to Export"
// The Connect dialog's result when it connected.
#define IDD_CONNECTED 1000

// The single-instance mutex name, which names the lock file.
#define APP_INSTANCE_NAME "CImpExpApp_PreventSecondInstance"
// What the two dialogs' captions add to the application title.
#define APP_IMPORT_CAPTION_SUFFIX ": Import V2018"
#define APP_EXPORT_CAPTION_SUFFIX ": Export V2018"

using ExportDialogRunner = std::function<int(CDynaDatabase* database, const CExportParameters& params)>;
using ImportDialogRunner = std::function<int(CDynaDatabase* database)>;

// A message as the filter sees it.
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
constexpr UINT WM_KEYDOWN = 0x0100, WM_CANCELMODE = 0x001F, WM_COMMANDHELP = 0x0365;
constexpr int MSGF_DIALOGBOX = 0;
// The help index command, and the state of the modifier keys the filter asks for.
constexpr UINT ID_HELP_INDEX = 57666;
using KeyStateFn = std::function<BOOL(UINT virtKey)>;   // TRUE while the key is down
constexpr UINT VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12;

class CImpExpApp : public CWinApp {
    DECLARE_DYNAMIC(CImpExpApp)
public:
    CImpExpApp();
    ~CImpExpApp() override;   // deletes the connection, closes the help viewer's window

    // Start-up; FALSE when another copy was brought forward or the post-connect check failed.
    // Otherwise the quit message is posted and the result is TRUE.
    virtual BOOL InitInstance();
    // FALSE when another copy's Import or Export window was found and brought forward.
    BOOL CheckSingleInstance();
    void ReadTransferParameters(const CString& commandLine, CString& dsn, CString& serverKind, CString& userID,
                                CString& password, CString& transferType, CString& logName, CString& logType,
                                CString& uwi, CString& wellName, BOOL& backup, CString& exportFile);
    int RunExportDialog(const CString& logName, const CString& logType, const CString& uwi, const CString& wellName,
                        BOOL backup, const CString& exportFile);
    // The three texts are accepted and not used.
    int RunImportDialog(const CString& logName, const CString& uwi, const CString& wellName);

    // F1 without a main window: see the source.
    BOOL ProcessMessageFilter(int code, MSG* pMsg);
    void WinHelp(DWORD_PTR data, UINT command);
    // The program's file version (GetModuleFileVersion), digits kept, white space dropped and
    // every other character replaced by `separator`: "2016.0.2.0" with '-' is "2016-0-2-0".
    void GetModuleVersionText(CString& text, char separator);

    // Commands of the frame's menu and tool bar, which are never created.
    void OnAppAbout();
    void OnExport();
    void OnImport();

    void SetDialogRunners(ExportDialogRunner exportRunner, ImportDialogRunner importRunner);

    CDynaDatabase* m_pDatabase = nullptr;
    CString m_strDSN;
    CString m_strServerKind;
    CString m_strStorageUnits;
    CString m_strUserID;
    CString m_strPassword;
    CSingleInstance* m_hInstanceMutex = nullptr;
    BOOL m_bSteeringMode = FALSE;

    // Set by the program before InitInstance: the command line (AfxTakeCommandLine), the
    // program's folder (native, ending in "/"; empty: the running program's), the settings file
    // (empty: resolved by AfxResolveSettingsFile) and the single-instance lock's folder (empty:
    // the default).
    CString m_lpCmdLine;
    CString m_strProgramFolder;
    CString m_strSettingsFile;
    CString m_strInstanceFolder;
    // Whether a modifier key is down (the filter's F1 test); none by default.
    KeyStateFn m_keyState;

    // Raises the shown dialog of that caption in this copy, for another copy's request; called
    // on the lock's listening thread. The program installs the toolkit's; none by default.
    std::function<BOOL(const CString& caption)> m_raiseWindow;

private:
    BOOL ConnectFromParameters(const CString& dsn, const CString& serverKind, const CString& userID,
                               const CString& password);
    void ReadStorageUnits();
    void EndWithMessage(const char* text);

    // The caption of the dialog the loop shows now (empty: none), read by the listening thread.
    void SetShownCaption(const CString& caption);
    BOOL RaiseForOtherCopy(const CString& caption);

    ExportDialogRunner m_runExport;
    ImportDialogRunner m_runImport;
    std::unique_ptr<CSingleInstance> m_instance;
    std::mutex m_captionLock;
    CString m_strShownCaption;
};

// The application object as CImpExpApp; NULL when there is none or it is another kind.
CImpExpApp* AfxGetImpExpApp();

// The connections the program opens (start-up and the Connect dialog) come from here, so tests
// can hand in connections that fail as a driver would. NULL restores plain CDynaDatabase objects.
void AfxSetDatabaseFactory(std::function<CDynaDatabase*()> factory);
CDynaDatabase* AfxNewDatabase();

// The use-dynaset and cursor-library choices of a connection of that server kind, from the
// settings ("General"/"Dynaset", "General"/"CursorLib") with their defaults per server kind.
BOOL AfxUseDynasetSetting(const CString& serverKind);
BOOL AfxUseCursorLibSetting(const CString& serverKind);
