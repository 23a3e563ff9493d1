// Dialog positions and window helpers.
#include "suiteutil/DialogPositions.h"

#include "db/DecimalString.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndState.h"

#include <algorithm>

namespace {

constexpr int kDefaultPosition = 10;
// Distance in pixels that LimitTo keeps a coordinate to the left of the window's right edge and
// above its bottom edge.
constexpr int kWindowMargin = 300;

// "<id>x" or "<id>y", the id written as an unsigned number.
CString PositionKey(UINT id, char axis)
{
    // The id passes through a double with no decimals, which holds every UINT value exactly, so
    // the key is its plain digits.
    CDecimalString digits(static_cast<double>(id), 0);
    return digits.m_strText + axis;
}

int ReadPosition(UINT id, char axis)
{
    CWinApp* app = AfxGetApp();
    const int value = app ? static_cast<int>(app->GetProfileInt(DIALOG_POSITIONS_SECTION, PositionKey(id, axis),
                                                                kDefaultPosition))
                          : kDefaultPosition;
    // Without an application object the default is used as well, so the result is always at least
    // 1.
    return value < 1 ? kDefaultPosition : value;
}

template <class Box>
void FreeItemStrings(Box* box)
{
    for (int i = 0; i < box->GetCount(); ++i) {
        auto* text = static_cast<CString*>(box->GetItemDataPtr(i));
        if (text) {
            delete text;
            // The pointer is cleared after the delete, so a second call over the same box frees
            // nothing twice.
            box->SetItemDataPtr(i, nullptr);
        }
    }
}

} // namespace

void RestoreDialogPosition(CWnd* dialog, UINT id)
{
    const int x = ReadPosition(id, 'x');
    const int y = ReadPosition(id, 'y');
    CRect rect;
    dialog->GetWindowRect(&rect);
    dialog->MoveWindow(x, y, rect.Width(), rect.Height(), TRUE);
}

void SaveDialogPosition(CWnd* dialog, UINT id)
{
    CWnd* main = AfxGetMainWnd();
    CWinApp* app = AfxGetApp();
    if (!main || !app)
        return;
    CRect own;
    CRect frame;
    dialog->GetWindowRect(&own);
    main->GetWindowRect(&frame);
    // x is bounded by the main window's width and y by its bottom edge: with width 800, bottom 700
    // and a 300 by 200 dialog at (600, 600), the stored position is (500, 500).
    const int x = std::min(static_cast<int>(own.left), frame.Width() - own.Width());
    const int y = std::min(static_cast<int>(own.top), static_cast<int>(frame.bottom) - own.Height());
    app->WriteProfileInt(DIALOG_POSITIONS_SECTION, PositionKey(id, 'x'), x);
    app->WriteProfileInt(DIALOG_POSITIONS_SECTION, PositionKey(id, 'y'), y);
}

void PlaceInParent(CWnd* window, int x, int y)
{
    CWnd* parent = window->GetParent();
    if (!parent)
        return;
    // MapDialogRect turns the dialog-unit offset into pixels using the window's own dialog base
    // units.
    CRect offset(x, y, x, y);
    window->MapDialogRect(&offset);
    CRect own;
    CRect outer;
    window->GetWindowRect(&own);
    parent->GetWindowRect(&outer);
    // Right and bottom are set next from the window's current size, so only the top left corner
    // moves.
    CRect target(outer.left + offset.left, outer.top + offset.top, 0, 0);
    target.right = target.left + own.Width();
    target.bottom = target.top + own.Height();
    // A child window is placed in its parent's client coordinates, a top-level one on the screen.
    if (window->m_hWnd->parent)
        parent->ScreenToClient(&target);
    window->MoveWindow(&target, TRUE);
}

namespace {

template <class Number>
void LimitTo(CWnd* window, Number* x, Number* y)
{
    if (!window)
        return;
    CRect rect;
    // Both coordinates are only ever lowered; a value already inside the margin is kept as it is.
    window->GetWindowRect(&rect);
    *x = std::min<Number>(*x, static_cast<Number>(rect.right) - kWindowMargin);
    *y = std::min<Number>(*y, static_cast<Number>(rect.bottom) - kWindowMargin);
}

} // namespace

void LimitToWindow(CWnd* window, int* x, int* y)
{
    LimitTo(window, x, y);
}

void LimitToWindow(CWnd* window, long* x, long* y)
{
    LimitTo(window, x, y);
}

void FreeComboItemStrings(CComboBox* combo)
{
    FreeItemStrings(combo);
}

void FreeListItemStrings(CListBox* list)
{
    FreeItemStrings(list);
}
