// The program's dialog templates and string table, registered with the user-interface model when
// the program starts. Linking the resources library always links this file (see CMakeLists.txt).
#include "app/resources/resource.h"
#include "platform/ui/DialogTemplate.h"

void RegisterLookupTableResources();
void RegisterOpenLogListResources();
void RegisterConnectDatabaseDlgResources();
void RegisterAboutDlgResources();
void RegisterDirectoryDialogResources();
void RegisterImportDlgResources();
void RegisterExportDlgResources();
void RegisterExtOpenLogResources();

namespace {

const DWORD kChild = WS_CHILD | WS_VISIBLE;

const CDialogTemplate kProgress{
    IDD_PROGRESS, "Job in progress...", WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE | DS_SETFONT,
    187, 76, "MS Sans Serif", 8,
    {
        {IDCANCEL, UI_BUTTON, kChild | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 68, 59, 50, 14},
        {IDC_PROGRESS_STATUS, UI_EDIT, kChild | WS_TABSTOP | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL, "", 7, 28, 172, 13},
        {IDC_PROGRESS_SUBJECT, UI_STATIC, kChild | WS_GROUP | SS_CENTER, "", 7, 8, 172, 8},
        {IDC_PROGRESS_RECORD, UI_STATIC, kChild | WS_GROUP | SS_CENTER, "", 5, 45, 175, 8},
    }};

int RegisterResources() {
    AfxRegisterDialogTemplate(&kProgress);
    RegisterLookupTableResources();
    RegisterOpenLogListResources();
    RegisterImportDlgResources();
    RegisterExportDlgResources();
    AfxRegisterString(IDS_APP_TITLE, "Ombra*Log Data Transfer");
    AfxRegisterString(IDS_HELP_LAUNCH_FAILED, "Failed to launch help.");
    RegisterConnectDatabaseDlgResources();
    RegisterAboutDlgResources();
    RegisterDirectoryDialogResources();
    RegisterExtOpenLogResources();
    return 1;
}

}  // namespace

// Referenced by the linker option of the resources library, so that static initialisation
// registers everything above in every program that links it.
extern "C" int xfer_resources_registered;
int xfer_resources_registered = RegisterResources();
