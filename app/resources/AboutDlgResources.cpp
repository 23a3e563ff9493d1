// The About box's template and the never-created frame's resources: menu 2, the status-line
// prompts of its own two commands, and the document string.
#include "app/resources/resource.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/DocView.h"

namespace {

// Every control built with this style starts shown, since it carries WS_VISIBLE.
const DWORD kChild = WS_CHILD | WS_VISIBLE;

// The last four numbers of each entry are left, top, width and height in template units. For
// example, the OK button spans 170 to 210 across, inside the box's width of 217.
const CDialogTemplate kAbout{
    IDD_ABOUTBOX, "About", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE | DS_SETFONT, 217, 55,
    "MS Sans Serif", 8,
    {
        {IDC_ABOUT_ICON, UI_STATIC, kChild | SS_ICON, "", 11, 17, 20, 20},
        {IDC_ABOUT_TITLE, UI_STATIC, kChild | SS_NOPREFIX, "Ombra*Log Data Transfer V10", 40, 20, 119, 8},
        {IDOK, UI_BUTTON, kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, "OK", 170, 16, 40, 14},
    }};

// The {0, nullptr} entries carry no command and split a menu into groups, for example Exit from
// Import and Export.
const CMenuTemplate kMainMenu{
    IDR_MAINFRAME,
    {
        {"&File", {{ID_FILE_IMPORT, "Import..."}, {ID_FILE_EXPORT, "Export..."}, {0, nullptr}, {ID_APP_EXIT, "E&xit"}}},
        {"&View", {{ID_VIEW_TOOLBAR, "&Toolbar"}, {ID_VIEW_STATUS_BAR, "&Status Bar"}}},
        {"&Help", {{ID_HELP_INDEX_CMD, "&Index"}, {ID_HELP_USING, "&Using Help"}, {0, nullptr}, {ID_APP_ABOUT, "&About..."}}},
    }};

} // namespace

void RegisterAboutDlgResources()
{
    AfxRegisterDialogTemplate(&kAbout);
    AfxRegisterMenu(&kMainMenu);
    // These prompts are keyed by the same ids as the File menu's Import and Export items. Changing
    // either id in resource.h therefore moves the menu item and its prompt together.
    AfxRegisterString(ID_FILE_IMPORT, "Import information from file to database");
    AfxRegisterString(ID_FILE_EXPORT, "Export information from database to file");
    // The newline-separated fields are positional, so the empty ones must stay as empty slots.
    // Dropping a newline would shift every later field into the wrong place.
    AfxRegisterString(IDR_IMPEXPTYPE, "\nImpexp\nImpexp Document\n\n\nImpexp.Document\nImpexp Document");
}
