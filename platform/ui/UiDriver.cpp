// The installed driver, message boxes, the message pump, the quit flag and the wait cursor.
#include "platform/ui/UiDriver.h"

#include "platform/ui/CDialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/WndState.h"

namespace {

// Without a driver nothing can answer: every box and modal dialog is refused loudly.
class CRefusingUiDriver : public CUiDriver {
public:
    // Throws with the dialog's template id, so a test that opens a dialog without a driver fails
    // and shows which dialog it was.
    INT_PTR RunModal(CDialog& dlg) override {
        CString what;
        what.Format("dialog %u run with no user-interface driver installed", dlg.GetTemplateId());
        throw CUiScriptFailure(what);
    }
    int MessageBox(HWND, const CString& text, const CString&, UINT) override {
        throw CUiScriptFailure("message box with no user-interface driver installed: " + text);
    }
    // There is nothing to dispatch, so pumping does nothing.
    void PumpMessages() override {}
};

// Returns a reference so that AfxSetUiDriver can assign through it. The pointer is not owned.
CUiDriver*& Installed() {
    static CUiDriver* driver = nullptr;
    return driver;
}

CUiDriver& Refusing() {
    static CRefusingUiDriver driver;
    return driver;
}

struct QuitState {
    BOOL posted = FALSE;
    int code = 0;
};

QuitState& Quit() {
    static QuitState state;
    return state;
}

}  // namespace

void CUiDriver::UpdateWindow(HWND hWnd) { AfxPaintWindow(hWnd); }

INT_PTR CUiDriver::RunFileDialog(CFileDialogRequest& request) {
    throw CUiScriptFailure("file dialog \"" + request.title + "\" run with no answer");
}

BOOL CUiDriver::BrowseForFolder(HWND, const CString& title, CString&) {
    throw CUiScriptFailure("folder browser \"" + title + "\" run with no answer");
}

CRect CUiDriver::GetClientRect(HWND hWnd) const {
    // The client area is the window's own width and height at the origin; a NULL handle gives an
    // empty rectangle.
    return hWnd ? CRect(0, 0, hWnd->rect.Width(), hWnd->rect.Height()) : CRect();
}

CRect CUiDriver::GetDroppedControlRect(HWND hCombo) const {
    CRect rect;
    // A handle with no CWnd gives an empty rectangle.
    if (CWnd* wnd = CWnd::FromHandle(hCombo))
        wnd->GetWindowRect(&rect);
    return rect;
}

CUiDriver* AfxSetUiDriver(CUiDriver* driver) {
    CUiDriver* previous = Installed();
    Installed() = driver;
    return previous;
}

// Callers never get NULL: with nothing installed they get the refusing driver.
CUiDriver* AfxGetUiDriver() { return Installed() ? Installed() : &Refusing(); }

int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType) {
    // Only a NULL caption falls back to the application name; an empty string stays as it is.
    CString caption = lpCaption ? CString(lpCaption) : AfxGetAppName();
    return AfxGetUiDriver()->MessageBox(hWnd, CString(lpText), caption, uType);
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT) {
    const auto& windows = AfxGetTopLevelWindows();
    // The newest top-level window is taken to be the last in the list. With no windows open, the
    // owner is NULL.
    HWND owner = windows.empty() ? nullptr : windows.back();
    return ::MessageBox(owner, lpszText, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    return AfxMessageBox(AfxLoadString(nIDPrompt), nType, nIDHelp);
}

void AfxPumpMessages() {
    CUiDriver* driver = AfxGetUiDriver();
    // The driver's pump runs first, then the posted actions, so actions posted by handlers during
    // the pump run in this same call.
    driver->PumpMessages();
    driver->RunPosted();
}

void CUiDriver::Post(std::function<void()> action) {
    std::lock_guard lock(m_postedMutex);
    m_posted.push_back(std::move(action));
}

void CUiDriver::RunPosted() {
    for (;;) {
        std::function<void()> action;
        {
            // The lock is held only while one action is taken out. Running the action outside the
            // lock lets it Post again without deadlock, and anything it posts runs before this
            // loop returns.
            std::lock_guard lock(m_postedMutex);
            if (m_posted.empty())
                return;
            action = std::move(m_posted.front());
            m_posted.pop_front();
        }
        action();
    }
}

void PostQuitMessage(int nExitCode) {
    // This only records the request; a later call overwrites the exit code.
    Quit().posted = TRUE;
    Quit().code = nExitCode;
}

BOOL AfxIsQuitPosted() { return Quit().posted; }
int AfxGetQuitCode() { return Quit().code; }
// Back to not posted, with exit code 0.
void AfxResetQuit() { Quit() = QuitState{}; }

// Construction and destruction pair BeginWaitCursor with EndWaitCursor on whichever driver is
// current at each moment.
CWaitCursor::CWaitCursor() { AfxGetUiDriver()->BeginWaitCursor(); }
CWaitCursor::~CWaitCursor() { AfxGetUiDriver()->EndWaitCursor(); }
