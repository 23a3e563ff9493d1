// The Connect Database dialog's template and strings.
#include "app/resources/resource.h"
#include "platform/ui/DialogTemplate.h"

namespace {

const DWORD kChild = WS_CHILD | WS_VISIBLE;
// This style has no WS_VISIBLE, so the three controls built with it start hidden. They are the
// Change Password button and the two check boxes, and they stay unseen until code shows them.
const DWORD kHidden = WS_CHILD;

// DS_CENTER centres the box. The visible fields end at 104 + 13 = 117, and the hidden check boxes
// at 124 and the hidden button at 139 to 153 fill the rest of the 160 height. The sources list has
// LBS_SORT, so an item's index follows alphabetical place, not the order in which strings were
// added.
const CDialogTemplate kConnectDatabase{
    IDD_CONNECT_DATABASE, "Connect Database",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | WS_VISIBLE | DS_SETFONT, 210, 160,
    "MS Sans Serif", 8,
    {
        {IDC_CONNECT_LABEL_SOURCES, UI_STATIC, kChild, "Databases:", 7, 7, 100, 8},
        {IDC_DATA_SOURCES, UI_LISTBOX,
         kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY | LBS_HASSTRINGS, "", 7, 17, 196, 62},
        {IDC_CONNECT_LABEL_USER, UI_STATIC, kChild, "User ID:", 7, 88, 40, 8},
        {IDC_USER_ID, UI_EDIT, kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, "", 50, 86, 96, 13},
        {IDC_CONNECT_LABEL_PASSWORD, UI_STATIC, kChild, "Password:", 7, 106, 40, 8},
        {IDC_PASSWORD, UI_EDIT, kChild | WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, "", 50, 104, 96, 13},
        {IDC_CONNECT, UI_BUTTON, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, "Connect", 153, 85, 50, 14},
        {IDCANCEL, UI_BUTTON, kChild | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 153, 103, 50, 14},
        {IDC_CHANGE_PASSWORD, UI_BUTTON, kHidden | WS_TABSTOP | BS_PUSHBUTTON, "Change Password...", 123, 139, 80, 14},
        {IDC_QUICK_DICTIONARY_LOAD, UI_BUTTON, kHidden | WS_TABSTOP | BS_AUTOCHECKBOX, "Quick Dictionary Load", 7, 124, 100, 10},
        {IDC_BACKUP_DATABASE, UI_BUTTON, kHidden | WS_TABSTOP | BS_AUTOCHECKBOX, "Backup Database", 112, 124, 85, 10},
    }};

} // namespace

void RegisterConnectDatabaseDlgResources()
{
    AfxRegisterDialogTemplate(&kConnectDatabase);
    // These four messages are found by id. Their text can change freely, but the ids must keep
    // matching resource.h.
    AfxRegisterString(IDS_DB_NOT_SELECTED, "DB: Data source not selected or selected data source already opened.");
    AfxRegisterString(IDS_DB_LOGIN_MISSING, "DB: User ID or password missing.");
    AfxRegisterString(IDS_DB_LOGIN_CANCELLED, "DB: Operation cancelled by user.");
    AfxRegisterString(IDS_DB_LOGIN_FAILED, "DB: Invalid user ID or password or system error. Please try again.");
}
