// What the program adds to the native backend beyond the dialogs: the help viewer (a window that
// shows the manual's pages, see platform/os/HelpFile.h) and bringing a shown dialog forward when
// another copy of the program asks.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

// Installs the native help viewer (AfxSetHelpViewer); the toolkit must be started.
void AfxWxStartHelpViewer();
// Closes the viewer's window and puts the previous viewer back.
void AfxWxEndHelpViewer();
// For tests: the viewer's window as a PNG file; FALSE when it is not shown.
BOOL AfxWxSaveHelpViewer(const CString& pngPath);

// Callable from any thread: brings the shown top-level window of that caption forward (restored
// when minimised), then the newest window above it (its last active pop-up), on the toolkit's
// thread. TRUE when the request was queued.
BOOL AfxWxRaiseFromOtherThread(const CString& caption);
