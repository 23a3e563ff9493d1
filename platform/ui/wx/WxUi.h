// The native user interface: the model's windows shown as GTK windows through wxWidgets. The
// program chooses it at start-up; tests install the scripted driver (ScriptedUiDriver.h) instead
// and never start the toolkit.
//
// Start-up runs the toolkit's initialisation without its main loop: every loop is a modal dialog's
// or the message pump's. Afterwards numbers, times and collation follow the C locale again
// (LC_NUMERIC, LC_TIME, LC_COLLATE "C"; LC_CTYPE "C.UTF-8"), whatever the user's locale says, so
// nothing the engine writes changes with it.
#pragma once

#include "platform/core/WinTypes.h"

// Starts the toolkit and installs the native driver; FALSE (and nothing installed) when there is
// no display or the toolkit refuses. argv may be changed by the toolkit.
BOOL AfxWxStartUi(int& argc, char** argv);
// Destroys what is left of the native windows, puts the previous driver back and shuts the
// toolkit down. Nothing when it was not started.
void AfxWxEndUi();
BOOL AfxWxIsStarted();
