// What the program adds to the native backend beyond the dialogs: the help viewer (a window that
// shows the manual's pages, see platform/os/HelpFile.h) and bringing a shown dialog forward when
// another copy of the program asks.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/WndState.h"

// Installs the native help viewer (AfxSetHelpViewer); the toolkit must be started.
void AfxWxStartHelpViewer();
// Closes the viewer's window and puts the previous viewer back.
void AfxWxEndHelpViewer();
// For tests: the viewer's window as a PNG file; FALSE when it is not shown.
BOOL AfxWxSaveHelpViewer(const CString& pngPath);
// For tests: whether the viewer's window is shown, whether it is the active window (it takes the
// keys), and stacked above the dialog's; a click through the display server on the viewer's page
// where it lies over the dialog (FALSE when they do not overlap; NULL: on the middle of the page),
// and the clicks the page has received; the window manager's close request; a click on the close
// box of its title bar.
BOOL AfxWxIsHelpViewerShown();
BOOL AfxWxIsHelpViewerActive();
BOOL AfxWxIsHelpViewerAbove(HWND hDialog);
BOOL AfxWxClickHelpViewerOver(HWND hDialog);
int AfxWxHelpViewerClicks();
BOOL AfxWxCloseHelpViewer();
BOOL AfxWxClickHelpViewerCloseBox();

// Callable from any thread: brings the shown top-level window of that caption forward (restored
// when minimised), then the newest window above it (its last active pop-up), on the toolkit's
// thread. TRUE when the request was queued.
BOOL AfxWxRaiseFromOtherThread(const CString& caption);
