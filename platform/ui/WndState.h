// The model's window: everything a window or control shows and holds, kept without any display.
// Drivers read it to show the model and write it only through CWnd and the control classes.
#pragma once

#include "platform/core/CString.h"
#include "platform/gdi/CDC.h"
#include "platform/ui/UiTypes.h"

#include <memory>
#include <vector>

class CWnd;

// What kind of window a state is; a template names one of these for each control.
enum UiKind : UINT {
    UI_DIALOG, UI_CUSTOM, UI_STATIC, UI_BUTTON, UI_EDIT, UI_LISTBOX, UI_COMBOBOX, UI_SCROLLBAR,
    UI_LISTVIEW, UI_TREEVIEW
};

struct CListItem {
    CString text;
    DWORD_PTR data = 0;
    BOOL selected = FALSE;   // multiple-selection lists; list views: the row's selection
    std::vector<CString> subItems;   // list views: the texts of columns 1 and on
};

// A list view's column.
struct CListColumn {
    CString heading;
    int width = 0;           // pixels
    int format = 0;          // LVCFMT_LEFT ...
    int subItem = 0;
};

struct CWndState {
    CWndState() = default;
    ~CWndState();
    CWndState(const CWndState&) = delete;
    CWndState& operator=(const CWndState&) = delete;

    UINT kind = UI_CUSTOM;
    UINT id = 0;                   // control id; a dialog's template id
    DWORD style = 0;
    CString text;
    CRect rect;                    // pixels, in the parent's client coordinates (top level: screen)
    BOOL enabled = TRUE;
    BOOL visible = FALSE;
    BOOL redraw = TRUE;

    CWndState* parent = nullptr;   // child windows: the window they lie in
    CWndState* owner = nullptr;    // top-level windows: the window they belong to, if any
    std::vector<std::unique_ptr<CWndState>> children;   // in creation (tab) order
    CWnd* object = nullptr;        // the C++ object attached to the window, if any
    std::unique_ptr<CWnd> wrapper; // object handed out by CWnd::FromHandle when none is attached
    CWndState* focus = nullptr;    // top level: the child that has the focus

    // Control data.
    std::vector<CListItem> items;  // list and combo items, in display order
    int curSel = -1;               // single-selection list or combo: the selected item
    int caret = -1;                // list: the item with the focus rectangle
    int topIndex = 0;
    int check = BST_UNCHECKED;     // buttons
    int limit = 0;                 // edits: most characters the user may type (0: no limit)
    int selStart = 0;              // edits: the selection
    int selEnd = 0;
    std::vector<int> tabStops;     // list boxes, in dialog units
    std::vector<CListColumn> columns;   // list views
    void* smallImages = nullptr;   // list views: the CImageList of small images
    int scrollMin = 0;             // scroll bars: range and thumb position
    int scrollMax = 100;
    int scrollPos = 0;

    // Painting: the window's pixels, painted by OnEraseBkgnd and OnPaint when invalid.
    BOOL invalid = FALSE;
    BOOL erase = FALSE;
    std::unique_ptr<CSurface> backing;

    std::shared_ptr<void> kindData; // what a kind keeps beyond the fields above (a tree's items)

    DWORD changes = 0;             // bumped whenever something a display shows changes
    void* driverData = nullptr;    // the driver's own data for this window
};

// Top-level windows still open, oldest first.
const std::vector<HWND>& AfxGetTopLevelWindows();
// TRUE while the window exists.
BOOL AfxIsWindow(HWND hWnd);
