// Template of the Export dialog (102).
#include "app/resources/resource.h"
#include "platform/ui/DialogTemplate.h"

namespace {

const DWORD kChild = WS_CHILD | WS_VISIBLE;
// Push buttons, check boxes and editable fields take WS_TABSTOP, so Tab reaches each of them.
// Labels and the group box lack it and are skipped.
const DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;
const DWORD kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
const DWORD kEdit = kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
// Read-only fields show values that only code can fill. Most sit right of the push button of their
// row, such as Log..., Well..., Date... and File Name....
const DWORD kReadOnly = kEdit | ES_READONLY;
// The two category lists take this style. They are sorted, let several items be selected at once,
// and keep their full 74-unit height instead of being shrunk to a whole number of rows. Their All
// and None buttons sit just above them.
const DWORD kCategories =
    kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_MULTIPLESEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
// This one value is shared by every label and by the Export File group box, so none of them can be
// told apart by id. A label whose text code must change needs an id of its own.
const UINT kLabel = 0xFFFF;

// The box is 363 by 321. The Export File group box spans 212 to 316 down and frames the file name,
// password and comments fields. Beside it, the column of action buttons at 243 steps by 13 from
// 212 to 303, ending at 315. Both password edits use ES_UPPERCASE, so whatever case is typed, each
// reads back in uppercase. The dialog style has WS_MINIMIZEBOX, unlike the other templates here.
const CDialogTemplate kExport{
    IDD_EXPORT, "Export V3.3", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT,
    363, 321, "MS Sans Serif", 8,
    {
        {kLabel, UI_BUTTON, kChild | BS_GROUPBOX, "Export File", 7, 212, 230, 104},
        {IDC_EXPORT_LOG, UI_BUTTON, kPush, "Log...", 7, 7, 40, 14},
        {IDC_EXPORT_LOG_NAME, UI_EDIT, kReadOnly, "", 50, 7, 150, 13},
        {IDC_EXPORT_LOG_TYPE, UI_EDIT, kReadOnly, "", 203, 7, 40, 13},
        {IDC_EXPORT_WELL, UI_BUTTON, kPush, "Well...", 7, 24, 40, 14},
        {IDC_EXPORT_WELL_NAME, UI_EDIT, kReadOnly, "", 50, 24, 150, 13},
        {IDC_EXPORT_UNITS, UI_EDIT, kReadOnly, "", 203, 24, 20, 13},
        {kLabel, UI_STATIC, kChild, "UWI:", 7, 43, 40, 8},
        {IDC_EXPORT_UWI, UI_EDIT, kReadOnly, "", 50, 41, 193, 13},
        {IDC_EXPORT_LOG_CONFIGURATION, UI_BUTTON, kCheck, "Log Configuration", 250, 7, 106, 10},
        {IDC_EXPORT_ENTIRE_WELL, UI_BUTTON, kCheck, "Entire Well ", 250, 19, 106, 10},
        {IDC_EXPORT_TODAYS_INTERVAL, UI_BUTTON, kCheck, "Today's Interval", 250, 31, 106, 10},
        {IDC_EXPORT_TODAY_TOP, UI_EDIT, kEdit, "", 250, 43, 45, 13},
        {kLabel, UI_STATIC, kChild, "to", 298, 45, 10, 8},
        {IDC_EXPORT_TODAY_BASE, UI_EDIT, kEdit, "", 311, 43, 45, 13},
        {IDC_EXPORT_MORNING_REPORT, UI_BUTTON, kCheck, "Morning Report", 7, 60, 70, 10},
        {IDC_EXPORT_DATE_FROM, UI_BUTTON, kPush, "Date...", 80, 58, 40, 14},
        {IDC_EXPORT_MORNING_FROM, UI_EDIT, kReadOnly, "", 123, 58, 68, 13},
        {IDC_EXPORT_DATE_TO, UI_BUTTON, kPush, "to...", 194, 58, 30, 14},
        {IDC_EXPORT_MORNING_TO, UI_EDIT, kReadOnly, "", 227, 58, 68, 13},
        {kLabel, UI_STATIC, kChild, "Export Interval", 7, 78, 70, 8},
        {IDC_EXPORT_INTERVAL_FROM, UI_EDIT, kEdit, "", 7, 88, 50, 13},
        {kLabel, UI_STATIC, kChild, "to", 60, 90, 10, 8},
        {IDC_EXPORT_INTERVAL_TO, UI_EDIT, kEdit, "", 72, 88, 50, 13},
        {IDC_EXPORT_INTERVALS, UI_LISTBOX, kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
         "", 130, 76, 120, 42},
        {IDC_EXPORT_DELETE_INTERVAL, UI_BUTTON, kPush, "Delete", 255, 76, 40, 14},
        {kLabel, UI_STATIC, kChild, "Interval Based Data:", 7, 124, 100, 8},
        {IDC_EXPORT_INTERVAL_ALL, UI_BUTTON, kPush, "All", 109, 122, 30, 12},
        {IDC_EXPORT_INTERVAL_NONE, UI_BUTTON, kPush, "None", 141, 122, 38, 12},
        {IDC_EXPORT_INTERVAL_DATA, UI_LISTBOX, kCategories, "", 7, 136, 170, 74},
        {kLabel, UI_STATIC, kChild, "Record Based Data:", 186, 124, 88, 8},
        {IDC_EXPORT_RECORD_ALL, UI_BUTTON, kPush, "All", 276, 122, 34, 12},
        {IDC_EXPORT_RECORD_NONE, UI_BUTTON, kPush, "None", 312, 122, 38, 12},
        {IDC_EXPORT_RECORD_DATA, UI_LISTBOX, kCategories, "", 186, 136, 170, 74},
        {IDC_EXPORT_FILE_NAME, UI_BUTTON, kPush, "File Name...", 13, 224, 58, 13},
        {IDC_EXPORT_FILE, UI_EDIT, kReadOnly, "", 74, 224, 157, 13},
        {kLabel, UI_STATIC, kChild, "Password:", 13, 243, 40, 8},
        {IDC_EXPORT_PASSWORD, UI_EDIT, kEdit | ES_PASSWORD | ES_UPPERCASE, "", 55, 241, 60, 13},
        {kLabel, UI_STATIC, kChild, "Again:", 120, 243, 26, 8},
        {IDC_EXPORT_PASSWORD_AGAIN, UI_EDIT, kEdit | ES_PASSWORD | ES_UPPERCASE, "", 148, 241, 83, 13},
        {kLabel, UI_STATIC, kChild, "Comments:", 13, 258, 45, 8},
        {IDC_EXPORT_COMMENTS, UI_EDIT,
         kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, "", 13, 268, 218,
         42},
        {IDC_EXPORT_START, UI_BUTTON, kPush, "Start Export", 243, 212, 113, 12},
        {IDC_EXPORT_GENERIC_CATEGORIES, UI_BUTTON, kPush, "Export all Generic Categories", 243, 225, 113, 12},
        {IDC_EXPORT_ALL_WELLS, UI_BUTTON, kPush, "Export all wells", 243, 238, 113, 12},
        {IDC_EXPORT_SYMBOLS, UI_BUTTON, kPush, "Export Symbols", 243, 251, 113, 12},
        {IDC_EXPORT_GEOLOGY_DICTIONARY, UI_BUTTON, kPush, "Export Geology Dictionary", 243, 264, 113, 12},
        {IDC_EXPORT_BACKUP_ALL, UI_BUTTON, kPush, "Backup All", 243, 277, 113, 12},
        {IDC_EXPORT_GO_TO_IMPORT, UI_BUTTON, kPush, "Go to Import", 243, 290, 113, 12},
        {IDCANCEL, UI_BUTTON, kPush, "Exit", 243, 303, 113, 12},
    }};

}  // namespace

// This is called from RegisterResources when the resources library's static initialisation runs.
void RegisterExportDlgResources() { AfxRegisterDialogTemplate(&kExport); }
