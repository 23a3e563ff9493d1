// The native input hooks the finder bench drives, for an earlier tree (bench/app/finder builds
// that tree's copy with XFER_FINDER_BASELINE, which compiles FinderBaselineInput.cpp into its
// platform_ui_wx). They are today's hooks of WxTesting.h, over the public list control alone, in
// a namespace of their own, so that they build beside whichever of them, in whichever form, that
// tree's backend already has; and they note the moment each input is sent as today's do, so that
// a step is timed from the same moment on both trees.
#pragma once

#include "platform/core/CString.h"
#include "platform/ui/WndState.h"

#include <chrono>

namespace finder_input {

// When the last click or key below was sent to the display server.
std::chrono::steady_clock::time_point AfxWxLastInputSent();
// Moves the pointer to a point of the control (pixels from its top left corner) and clicks there.
BOOL AfxWxClickControlAt(HWND hWnd, int x, int y);
// Presses one key ("Home", "End", "PageUp", "PageDown", "Up", "Down") into the focused window.
BOOL AfxWxPressNamedKey(const char* key);
// Clicks a row of a list view near the left end of its first column, scrolled into view first.
BOOL AfxWxClickListRow(HWND hList, int nRow);
// Clicks the header of a column of a list view, near its left end.
BOOL AfxWxClickListHeader(HWND hList, int column);
// The first and last rows the list view draws whole; FALSE (both -1) when it shows none.
BOOL AfxWxGetNativeListRowsShown(HWND hList, int& first, int& last);
// Gives the control's native window the keyboard focus (today's backend follows the model's focus
// itself; that tree's did only when a dialog opened).
void AfxWxSetNativeFocus(HWND hWnd);
// Whether a click in a scroll bar's trough moves the thumb to the point clicked (the process's
// toolkit setting).
void AfxWxSetTroughClickWarps(BOOL bWarps);

}  // namespace finder_input
