// The driver behind the model: it runs modal loops, shows message boxes, pumps messages and
// supplies display metrics. The backend is chosen once at start-up: the program starts the native
// one (platform/ui/wx/WxUi.h, AfxWxStartUi, which installs itself here); tests install the scripted
// one (ScriptedUiDriver.h) and need no display. Also here: the message-box functions, the pump,
// the quit flag and the wait cursor.
#pragma once

#include "platform/core/CString.h"
#include "platform/ui/UiTypes.h"

#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>

class CDialog;
class CWnd;
struct CFileDialogRequest;

// A script asked the model for something it cannot do, or the model met a box or dialog that
// nothing answers. Handlers never swallow it, so it ends the test that caused it.
class CUiScriptFailure : public std::runtime_error {
public:
    explicit CUiScriptFailure(const CString& what) : std::runtime_error(what.GetString()) {}
};

class CUiDriver {
public:
    virtual ~CUiDriver() = default;

    // Runs `dlg` modally: calls dlg.RunInitDialog(), then lets the user act until
    // dlg.IsModalLoopDone(); returns dlg.GetModalResult().
    virtual INT_PTR RunModal(CDialog& dlg) = 0;
    // Shows a box and returns the id of the button pressed.
    virtual int MessageBox(HWND hOwner, const CString& text, const CString& caption, UINT nType) = 0;
    // Dispatches whatever the user did since the last pump; may run any handler, re-entrantly.
    virtual void PumpMessages() = 0;
    // Runs `action` once the event in hand has been handled (a message box asked for while a
    // control draws itself); headless: at once.
    virtual void RunLater(std::function<void()> action) { action(); }
    // Runs `action` on the window's thread at its next pump, whatever thread calls it (work done
    // on a thread of its own brings its result back so). Default: queued, and run by
    // AfxPumpMessages after the driver's pump (RunPosted).
    virtual void Post(std::function<void()> action);
    // Runs what Post queued, in order (on the window's thread).
    void RunPosted();

    // A top-level window or custom child was created or is being destroyed.
    virtual void WindowCreated(HWND) {}
    virtual void WindowDestroyed(HWND) {}
    // Paints an invalid window now (default: into its backing surface).
    virtual void UpdateWindow(HWND hWnd);
    // A context-help text popup at a screen point: text in black on the background colour, with
    // the margins (pixels) around it; it goes at the next click or key.
    virtual void ShowTextPopup(HWND, const CString&, POINT, COLORREF, const RECT&) {}
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    // The system's file-open or file-save dialog (FileDialog.h): IDOK with the picked paths in
    // request.paths, or IDCANCEL. Default: refused with CUiScriptFailure, as a modal dialog is.
    virtual INT_PTR RunFileDialog(CFileDialogRequest& request);
    // The folder browser, opened in the folder `folder` names on entry (empty: the driver's
    // choice): TRUE with the picked folder's path, FALSE when nothing was picked.
    // Default: refused with CUiScriptFailure.
    virtual BOOL BrowseForFolder(HWND hOwner, const CString& title, CString& folder);

    // Metrics, pinned for headless use: dialog base units 6 x 13 pixels, list items 13 pixels,
    // list-view rows 16 pixels, average character width 6 pixels, a 1280 x 1024 screen.
    virtual CSize GetDialogBaseUnits() const { return CSize(6, 13); }
    virtual int GetItemHeight(HWND) const { return 13; }
    virtual int GetListViewRowHeight(HWND) const { return 16; }
    virtual int GetAverageCharWidth(HWND) const { return 6; }
    // A list view's column width that shows the text whole in a cell: headless, an average
    // character for each of its characters and one at either side.
    virtual int GetListColumnWidthFor(HWND, const CString& text) const { return 6 * (text.GetLength() + 2); }
    // The screen's work area: dialogs are kept inside it.
    virtual CRect GetScreenRect() const { return CRect(0, 0, 1280, 1024); }
    // A window's client area: its own size, from the origin.
    virtual CRect GetClientRect(HWND hWnd) const;
    // A combo's dropped-list rectangle in screen pixels (default: its window rectangle).
    virtual CRect GetDroppedControlRect(HWND hCombo) const;

private:
    std::mutex m_postedMutex;
    std::deque<std::function<void()>> m_posted;
};

// Installs a driver (NULL: the default one, which refuses every box and modal dialog with
// CUiScriptFailure); returns the one installed before.
CUiDriver* AfxSetUiDriver(CUiDriver* driver);
CUiDriver* AfxGetUiDriver();

// Message boxes. A NULL caption shows the application's title; an empty one stays empty.
int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType);
// Caption: the application's title; owner: the newest open top-level window.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// Lets the user's actions run: the engine calls it between steps so that Cancel can be pressed.
// Then runs what was posted to the window's thread (CUiDriver::Post).
void AfxPumpMessages();

// Marks the program to end with `nExitCode`; the dialog loop tests AfxIsQuitPosted.
void PostQuitMessage(int nExitCode);
BOOL AfxIsQuitPosted();
int AfxGetQuitCode();
void AfxResetQuit();

// The wait cursor for the object's lifetime.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore() {}
};
