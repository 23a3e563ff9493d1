// Dialog positions kept in the settings file between runs, placing a window relative to its
// parent or keeping coordinates inside a window, and freeing the CString objects that list and
// combo boxes carry as item data.
//
// Positions live in the section "Dialog positions": for dialog id n the key "<n>x" holds the
// left edge and "<n>y" the top edge, in screen pixels (id 137: keys 137x and 137y).
#pragma once

#include "platform/core/WinTypes.h"

class CComboBox;
class CListBox;
class CWnd;

#define DIALOG_POSITIONS_SECTION "Dialog positions"

// Moves the dialog to the stored position, keeping its size and z-order. A missing key gives 10;
// a stored value below 1 becomes 10.
void RestoreDialogPosition(CWnd* dialog, UINT id);
// Stores the dialog's position, kept so that it ends inside the main window's width and above its
// bottom edge: x := min(left, main width - dialog width), y := min(top, main bottom - dialog
// height). Nothing without a main window.
void SaveDialogPosition(CWnd* dialog, UINT id);
// Moves the window, keeping its size and repainting, so that its top left corner lies at its
// parent's top left corner plus (x, y) dialog units. Nothing without a parent.
void PlaceInParent(CWnd* window, int x, int y);
// x := min(x, window right edge - 300), y := min(y, window bottom edge - 300), screen pixels.
// Nothing without a window.
void LimitToWindow(CWnd* window, int* x, int* y);
void LimitToWindow(CWnd* window, long* x, long* y);
// Destroys the CString each item's data points to and sets that data to 0; items stay.
void FreeComboItemStrings(CComboBox* combo);
void FreeListItemStrings(CListBox* list);
