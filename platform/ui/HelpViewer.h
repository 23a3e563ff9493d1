// The help viewer: the one place where the program's help requests go (a dialog's F1 topic, the
// help index, the quit at exit). The program installs the native viewer (a window that shows the
// manual's pages); tests install a recorder. Without a viewer no help is shown.
#pragma once

#include "platform/core/CString.h"
#include "platform/ui/UiTypes.h"

class CHelpViewer {
public:
    virtual ~CHelpViewer() = default;
    // Shows the topic ("<help file>::/<page>#<anchor>>window", see platform/os/HelpFile.h), or
    // the manual's start page when the text names only the help file. FALSE when it cannot.
    virtual BOOL DisplayTopic(HWND hOwner, const CString& pathAndTopic) = 0;
    // Closes what the viewer shows for that help file.
    virtual void Quit(const CString& helpFile) = 0;
};

// Installs a viewer (NULL: none); returns the one installed before.
CHelpViewer* AfxSetHelpViewer(CHelpViewer* viewer);
CHelpViewer* AfxGetHelpViewer();

// The help service calls of the class library, through the installed viewer.
constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
constexpr UINT HELP_CONTEXT = 0x0001, HELP_QUIT = 0x0002, HELP_INDEX = 0x0003, HELP_FINDER = 0x000B;
// HTML Help: only HH_DISPLAY_TOPIC is known; FALSE without a viewer or when it fails.
BOOL HtmlHelp(HWND hOwner, const CString& pathAndTopic, UINT command, DWORD_PTR data = 0);
// WinHelp: HELP_QUIT closes the viewer's window of that file (TRUE); every other command shows
// the manual's start page.
BOOL WinHelp(HWND hOwner, const CString& helpFile, UINT command, DWORD_PTR data = 0);
