// ShowMessage: the one message box of the data layer, the record-set classes and most dialogs.
// Every box it shows is task-modal, so that a box without an owner still blocks the program's
// other windows while it is open.
#pragma once

#include "platform/ui/UiDriver.h"

// Shows `text` with `caption` (an empty caption stays empty) and the caller's icon and buttons,
// adding MB_TASKMODAL to `flags`; returns the id of the button pressed.
int ShowMessage(HWND hWnd, LPCTSTR text, LPCTSTR caption, UINT flags);
