// The folder picker's template.
#include "app/resources/resource.h"
#include "platform/ui/DialogTemplate.h"

namespace {

const DWORD kChild = WS_CHILD | WS_VISIBLE;
// The tree's styles: expand buttons, lines, lines at the root.
const DWORD kTreeStyles = 0x0001 | 0x0002 | 0x0004;

// The tree fills the top, from 7 to 133 down, and the buttons sit below it at 140. OK spans 87 to
// 137 and Cancel 150 to 200, so the gap between them lies around the middle of the 287-wide box.
const CDialogTemplate kDirectory{
    IDD_DIRECTORY, "Title", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE | DS_SETFONT, 287, 161,
    "MS Sans Serif", 8,
    {
        {IDC_DIRECTORY_TREE, UI_TREEVIEW, kChild | WS_TABSTOP | WS_BORDER | kTreeStyles, "", 7, 7, 273, 126},
        {IDOK, UI_BUTTON, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 87, 140, 50, 14},
        {IDCANCEL, UI_BUTTON, kChild | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 150, 140, 50, 14},
    }};

} // namespace

void RegisterDirectoryDialogResources()
{
    AfxRegisterDialogTemplate(&kDirectory);
}
