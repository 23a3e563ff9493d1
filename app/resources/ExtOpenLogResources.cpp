// The "Open Log" template: the paged wells list with its pager scroll bar on the left, the recent
// logs and the well's logs on the right, the query panel below the list.
#include "app/resources/resource.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/ScrollBar.h"

namespace {

const DWORD kChild = WS_CHILD | WS_VISIBLE;
// SS_NOPREFIX shows an & in label text as itself instead of underlining the next letter.
const DWORD kLabel = kChild | SS_LEFT | SS_NOPREFIX;
// This value is shared by the labels and the Query group box, which no code needs to reach by id.
constexpr UINT kStatic = 0xFFFF;

// The pager scroll bar sits at 288, just past the list's right edge of 7 + 280 = 287, and shares
// its top of 16 and height of 150 so the two line up. WS_GROUP on Search Well Name opens a radio
// group that Search UWI joins, and WS_GROUP on Case Sensitive closes it. Case Sensitive also lacks
// WS_VISIBLE, so it starts hidden.
const CDialogTemplate kExtOpenLog{
    IDD_EXT_OPEN_LOG, "Open Log", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    440, 236, "MS Sans Serif", 8,
    {
        {kStatic, UI_STATIC, kLabel, "Well List", 7, 6, 100, 9},
        {IDC_EOL_WELLS, UI_LISTVIEW, kChild | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, "", 7, 16, 280, 150},
        {IDC_EOL_SCROLL, UI_SCROLLBAR, kChild | SBS_VERT, "", 288, 16, 10, 150},
        {kStatic, UI_STATIC, kLabel, "Recent Logs", 306, 6, 127, 9},
        {IDC_EOL_RECENT, UI_LISTBOX, kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, "", 306, 16, 127, 66},
        {kStatic, UI_STATIC, kLabel, "Log List", 306, 88, 127, 9},
        {IDC_EOL_LOGS, UI_LISTBOX, kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT, "", 306, 98, 127, 68},
        {kStatic, UI_BUTTON, kChild | BS_GROUPBOX, "Query", 7, 172, 291, 58},
        {IDC_EOL_SEARCH, UI_EDIT, kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, "", 14, 184, 150, 13},
        {IDC_EOL_QUERY, UI_BUTTON, kChild | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, "Query", 172, 183, 50, 14},
        {IDC_EOL_CLEAR_QUERY, UI_BUTTON, kChild | WS_TABSTOP | BS_PUSHBUTTON, "Clear Query", 228, 183, 62, 14},
        {IDC_EOL_BY_NAME, UI_BUTTON, kChild | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, "Search Well Name", 14, 204, 84, 10},
        {IDC_EOL_BY_UWI, UI_BUTTON, kChild | BS_AUTORADIOBUTTON, "Search UWI", 104, 204, 60, 10},
        {IDC_EOL_CASE, UI_BUTTON, WS_CHILD | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, "Case Sensitive", 172, 204, 70, 10},
        {IDOK, UI_BUTTON, kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, "Open", 306, 190, 60, 14},
        {IDCANCEL, UI_BUTTON, kChild | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 373, 190, 60, 14},
    }};

}  // namespace

// This is called from RegisterResources during the resources library's static initialisation.
void RegisterExtOpenLogResources() { AfxRegisterDialogTemplate(&kExtOpenLog); }
