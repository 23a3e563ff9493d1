// The "Open Well" finder's template: the recent and available logs on top, the wells list, and the
// search panel (field search on the left, DLS and NTS location patterns on the right).
#include "app/resources/resource.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ListCtrl.h"

namespace {

const DWORD kChild = WS_CHILD | WS_VISIBLE;
// Every free-text field in the search panel uses this style or kNumber. ES_AUTOHSCROLL lets text
// run past the field's width.
const DWORD kEdit = kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
// The DLS and NTS fields use this style, so letters typed into a location pattern read back in
// uppercase. Both grids have five columns at 207, 243, 279, 315 and 351, each 34 wide and so 36
// apart. Each label is 17 high and its edit sits 18 below it; for example, Survey System is at 218
// and its field at 236.
const DWORD kNumber = kEdit | ES_UPPERCASE;
// SS_NOPREFIX keeps an & in label text literal. The Search and Clear Query buttons do use & to
// mark Alt shortcuts, S and Q.
const DWORD kLabel = kChild | SS_LEFT | SS_NOPREFIX;
// WS_GROUP on By Field opens the By Field / By DLS/NTS radio group. WS_GROUP on the Field group
// box closes it, so the two radio buttons toggle each other and nothing else.
const DWORD kGroup = kChild | BS_GROUPBOX;
// This value is shared by every label and group box, none of which is reached by id.
constexpr UINT kStatic = 0xFFFF;

// The wells list has LVS_OWNERDATA, so it holds no rows of its own: the owner sets the item count
// and supplies each row's text when asked. DS_CONTEXTHELP adds a question-mark button to the
// caption. The heights of 90 on the drop-down combos include their dropped lists. The month, day
// and year combos at 20, 54 and 84 span the same 20 to 120 as the search field above them. The NTS
// grid's last row holds, in its fourth slot, a read-only edit preset to "0" with no label.
const CDialogTemplate kOpenLogList{
    IDD_OPEN_LOG_LIST, "Open Well", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CONTEXTHELP,
    400, 386, "MS Sans Serif", 8,
    {
        {kStatic, UI_STATIC, kLabel, "Most Recently Opened Logs", 7, 6, 150, 9},
        {IDC_OLL_RECENT, UI_LISTBOX, kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, "", 7, 16, 150, 52},
        {kStatic, UI_STATIC, kLabel, "Available Logs", 165, 6, 150, 9},
        {IDC_OLL_LOGS, UI_LISTBOX, kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT, "", 165, 16, 150, 52},
        {IDOK, UI_BUTTON, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, "Open", 333, 16, 60, 14},
        {IDCANCEL, UI_BUTTON, kChild | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 333, 34, 60, 14},
        {IDC_OLL_WELLS, UI_LISTVIEW, kChild | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA, "", 7, 74, 386, 108},
        {kStatic, UI_BUTTON, kGroup, "Search Wells by Field or DLS/NTS", 7, 186, 386, 194},
        {IDC_OLL_BY_FIELD, UI_BUTTON, kChild | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, "By Field", 14, 197, 60, 10},
        {IDC_OLL_BY_LOCATION, UI_BUTTON, kChild | BS_AUTORADIOBUTTON, "By DLS/NTS", 202, 197, 70, 10},
        {kStatic, UI_BUTTON, kGroup | WS_GROUP, "Field ", 14, 208, 182, 168},
        {kStatic, UI_STATIC, kLabel, "Choose field to search", 20, 219, 100, 9},
        {IDC_OLL_FIELD, UI_COMBOBOX, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, "", 20, 229, 100, 90},
        {IDC_OLL_CASE, UI_BUTTON, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, "Case Sensitive", 126, 230, 66, 10},
        {IDC_OLL_SEARCH_LABEL, UI_STATIC, kLabel, "Enter Search String ", 20, 250, 100, 9},
        {IDC_OLL_SEARCH, UI_EDIT, kEdit, "", 20, 260, 100, 13},
        {IDC_OLL_MONTH, UI_COMBOBOX, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, "", 20, 280, 32, 90},
        {IDC_OLL_DAY, UI_COMBOBOX, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, "", 54, 280, 28, 90},
        {IDC_OLL_YEAR, UI_COMBOBOX, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, "", 84, 280, 36, 90},
        {kStatic, UI_STATIC, kLabel, "Operator", 126, 250, 66, 9},
        {IDC_OLL_OPERATOR, UI_COMBOBOX, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, "", 126, 260, 66, 90},
        {kStatic, UI_STATIC, kLabel, "Note: Wildcards : % = any range, _ = single character", 20, 300, 172, 18},
        {IDC_OLL_DO_SEARCH, UI_BUTTON, kChild | WS_TABSTOP | BS_PUSHBUTTON, "&Search", 20, 324, 60, 14},
        {IDC_OLL_CLEAR_QUERY, UI_BUTTON, kChild | WS_TABSTOP | BS_PUSHBUTTON, "Clear &Query", 86, 324, 60, 14},
        {kStatic, UI_BUTTON, kGroup, "DLS (Dominion Land Survey System)", 202, 208, 185, 82},
        {kStatic, UI_STATIC, kLabel, "Survey System", 207, 218, 34, 17},
        {IDC_DLS_SURVEY, UI_EDIT, kNumber, "", 207, 236, 34, 12},
        {kStatic, UI_STATIC, kLabel, "Loc. Ex.", 243, 218, 34, 17},
        {IDC_DLS_LOC_EX, UI_EDIT, kNumber, "", 243, 236, 34, 12},
        {kStatic, UI_STATIC, kLabel, "LSD", 279, 218, 34, 17},
        {IDC_DLS_LSD, UI_EDIT, kNumber, "", 279, 236, 34, 12},
        {kStatic, UI_STATIC, kLabel, "Sec.", 315, 218, 34, 17},
        {IDC_DLS_SEC, UI_EDIT, kNumber, "", 315, 236, 34, 12},
        {kStatic, UI_STATIC, kLabel, "Township", 351, 218, 34, 17},
        {IDC_DLS_TOWNSHIP, UI_EDIT, kNumber, "", 351, 236, 34, 12},
        {kStatic, UI_STATIC, kLabel, "Range", 207, 254, 34, 17},
        {IDC_DLS_RANGE, UI_EDIT, kNumber, "", 207, 272, 34, 12},
        {kStatic, UI_STATIC, kLabel, "E/W", 243, 254, 34, 17},
        {IDC_DLS_EW, UI_COMBOBOX, kChild | WS_TABSTOP | CBS_DROPDOWNLIST, "", 243, 272, 34, 40},
        {kStatic, UI_STATIC, kLabel, "Mer.", 279, 254, 34, 17},
        {IDC_DLS_MER, UI_EDIT, kNumber, "", 279, 272, 34, 12},
        {kStatic, UI_STATIC, kLabel, "0/A", 315, 254, 34, 17},
        {IDC_DLS_OA, UI_EDIT, kNumber, "", 315, 272, 34, 12},
        {kStatic, UI_STATIC, kLabel, "E.S.", 351, 254, 34, 17},
        {IDC_DLS_ES, UI_EDIT, kNumber, "", 351, 272, 34, 12},
        {kStatic, UI_BUTTON, kGroup, "NTS (National Topographic Series System)", 202, 294, 185, 82},
        {kStatic, UI_STATIC, kLabel, "Survey System", 207, 304, 34, 17},
        {IDC_NTS_SURVEY, UI_EDIT, kNumber, "", 207, 322, 34, 12},
        {kStatic, UI_STATIC, kLabel, "Loc. Ex.", 243, 304, 34, 17},
        {IDC_NTS_LOC_EX, UI_EDIT, kNumber, "", 243, 322, 34, 12},
        {kStatic, UI_STATIC, kLabel, "1/4", 279, 304, 34, 17},
        {IDC_NTS_QUARTER, UI_EDIT, kNumber, "", 279, 322, 34, 12},
        {kStatic, UI_STATIC, kLabel, "Unit", 315, 304, 34, 17},
        {IDC_NTS_UNIT, UI_EDIT, kNumber, "", 315, 322, 34, 12},
        {kStatic, UI_STATIC, kLabel, "Block", 351, 304, 34, 17},
        {IDC_NTS_BLOCK, UI_EDIT, kNumber, "", 351, 322, 34, 12},
        {kStatic, UI_STATIC, kLabel, "P. Quad.", 207, 340, 34, 17},
        {IDC_NTS_P_QUAD, UI_EDIT, kNumber, "", 207, 358, 34, 12},
        {kStatic, UI_STATIC, kLabel, "L. Quad.", 243, 340, 34, 17},
        {IDC_NTS_L_QUAD, UI_EDIT, kNumber, "", 243, 358, 34, 12},
        {kStatic, UI_STATIC, kLabel, "Sixteenth", 279, 340, 34, 17},
        {IDC_NTS_SIXTEENTH, UI_EDIT, kNumber, "", 279, 358, 34, 12},
        {IDC_NTS_FIXED, UI_EDIT, kEdit | ES_READONLY, "0", 315, 358, 34, 12},
        {kStatic, UI_STATIC, kLabel, "E.S.", 351, 340, 34, 17},
        {IDC_NTS_ES, UI_EDIT, kNumber, "", 351, 358, 34, 12},
    }};

}  // namespace

// This is called once from RegisterResources during static initialisation. The template must be
// registered before any dialog is built from IDD_OPEN_LOG_LIST.
void RegisterOpenLogListResources() { AfxRegisterDialogTemplate(&kOpenLogList); }
