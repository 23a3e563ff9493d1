// Help requests through the installed viewer; see HelpViewer.h.
#include "platform/ui/HelpViewer.h"

namespace {

// Not owned here; whoever installs a viewer keeps it alive and can put back the previous one that
// AfxSetHelpViewer returns.
CHelpViewer* g_viewer = nullptr;

} // namespace

CHelpViewer* AfxSetHelpViewer(CHelpViewer* viewer)
{
    CHelpViewer* previous = g_viewer;
    g_viewer = viewer;
    return previous;
}

CHelpViewer* AfxGetHelpViewer()
{
    return g_viewer;
}

BOOL HtmlHelp(HWND hOwner, const CString& pathAndTopic, UINT command, DWORD_PTR)
{
    if (!g_viewer || command != HH_DISPLAY_TOPIC)
        return FALSE;
    return g_viewer->DisplayTopic(hOwner, pathAndTopic);
}

BOOL WinHelp(HWND hOwner, const CString& helpFile, UINT command, DWORD_PTR)
{
    if (!g_viewer)
        return FALSE;
    // HELP_QUIT reports TRUE whatever the viewer does; every other command passes only the file
    // name, so the viewer shows the start page.
    if (command == HELP_QUIT) {
        g_viewer->Quit(helpFile);
        return TRUE;
    }
    return g_viewer->DisplayTopic(hOwner, helpFile);
}
