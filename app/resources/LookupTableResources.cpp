// The Lookup dialog's template: the caption line, the simple combo box with the paging scroll
// bar at its right, and the buttons in a row below.
#include "app/resources/resource.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ScrollBar.h"

namespace {

const DWORD kChild = WS_CHILD | WS_VISIBLE;

const CDialogTemplate kLookupTable{
    IDD_LOOKUP_TABLE, "Lookup Table", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    230, 243, "MS Sans Serif", 8,
    {
        {IDC_LOOKUP_CAPTION, UI_STATIC, kChild | SS_LEFT | SS_NOPREFIX, "", 7, 7, 216, 9},
        {IDC_LOOKUP_COMBO, UI_COMBOBOX, kChild | WS_TABSTOP | WS_VSCROLL | CBS_SIMPLE | CBS_AUTOHSCROLL, "", 7, 18, 204, 196},
        {IDC_LOOKUP_SCROLL, UI_SCROLLBAR, kChild | SBS_VERT, "", 212, 18, 11, 196},
        {IDC_LOOKUP_QUERY, UI_BUTTON, kChild | WS_TABSTOP | BS_PUSHBUTTON, "Query", 7, 222, 52, 14},
        {IDOK, UI_BUTTON, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, "Select", 63, 222, 52, 14},
        {IDC_LOOKUP_CLEAR, UI_BUTTON, kChild | WS_TABSTOP | BS_PUSHBUTTON, "Clear Field", 119, 222, 52, 14},
        {IDCANCEL, UI_BUTTON, kChild | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 175, 222, 48, 14},
    }};

}  // namespace

void RegisterLookupTableResources() { AfxRegisterDialogTemplate(&kLookupTable); }
