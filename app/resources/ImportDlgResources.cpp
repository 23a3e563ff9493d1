// Templates of the Import dialog (109) and of its password prompt (103).
#include "app/resources/resource.h"
#include "platform/ui/DialogTemplate.h"

namespace {

const DWORD kChild = WS_CHILD | WS_VISIBLE;
const DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;
const UINT kLabel = 0xFFFF;   // labels have no id of their own

// The file list allows several selections and honours tab characters, so items can line up in
// columns. The right-hand buttons are 78 wide and step down by 16 from 17, so the ninth, Exit,
// sits at 17 + 8 × 16 = 145. Dir. Only lacks WS_VISIBLE, so it starts hidden. It sits at 130 on
// the File Name label's row, just right of that label's end at 127.
const CDialogTemplate kImport{
    IDD_IMPORT, "Import V3.3", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT,
    300, 230, "MS Sans Serif", 8,
    {
        {kLabel, UI_STATIC, kChild, "File Name", 7, 7, 120, 8},
        {IDC_IMPORT_FILES, UI_LISTBOX,
         kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_SORT | LBS_MULTIPLESEL | LBS_USETABSTOPS |
             LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
         "", 7, 17, 200, 130},
        {kLabel, UI_STATIC, kChild, "File Header:", 7, 152, 120, 8},
        {IDC_IMPORT_HEADER, UI_EDIT, kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY, "", 7,
         162, 286, 61},
        {IDC_IMPORT_START, UI_BUTTON, kPush, "Start Import", 215, 17, 78, 14},
        {IDC_IMPORT_PICK_FILES, UI_BUTTON, kPush, "Files...", 215, 33, 78, 14},
        {IDC_IMPORT_ALL, UI_BUTTON, kPush, "All", 215, 49, 78, 14},
        {IDC_IMPORT_NONE, UI_BUTTON, kPush, "None", 215, 65, 78, 14},
        {IDC_IMPORT_TIME_OF_EXPORT, UI_BUTTON, kPush, "Time of Export", 215, 81, 78, 14},
        {IDC_IMPORT_EXCLUDE, UI_BUTTON, kPush, "Exclude Files", 215, 97, 78, 14},
        {IDC_IMPORT_DELETE, UI_BUTTON, kPush, "Delete Files", 215, 113, 78, 14},
        {IDC_IMPORT_GO_TO_EXPORT, UI_BUTTON, kPush, "Go to Export", 215, 129, 78, 14},
        {IDCANCEL, UI_BUTTON, kPush, "Exit", 215, 145, 78, 14},
        {IDC_IMPORT_DIR_ONLY, UI_BUTTON, WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, "Dir. Only", 130, 5, 60, 10},
    }};

// The file name field is read-only and has no WS_TABSTOP, so Tab skips it and reaches the password
// edit first. OK is the default button, so Enter in the password edit presses it.
const CDialogTemplate kExportPassword{
    IDD_EXPORT_PASSWORD, "Password for Export File", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    230, 70, "MS Sans Serif", 8,
    {
        {kLabel, UI_STATIC, kChild, "Export File:", 7, 9, 48, 8},
        {IDC_PASSWORD_FILE, UI_EDIT, kChild | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL, "", 58, 7, 165, 13},
        {kLabel, UI_STATIC, kChild, "Password:", 7, 28, 48, 8},
        {IDC_PASSWORD_TEXT, UI_EDIT, kChild | WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, "", 58, 26, 165, 13},
        {IDOK, UI_BUTTON, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 58, 48, 50, 14},
        {IDCANCEL, UI_BUTTON, kPush, "Cancel", 116, 48, 50, 14},
    }};

}  // namespace

// This is called from RegisterResources, which registers both templates here in one step.
void RegisterImportDlgResources() {
    AfxRegisterDialogTemplate(&kImport);
    AfxRegisterDialogTemplate(&kExportPassword);
}
