// Inside the native backend only: the driver object, the native counterpart of a model window,
// and the one text converter between the model's Windows-1252 bytes and the toolkit's Unicode.
#pragma once

#include "platform/core/Codepage.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/WndState.h"

#include <wx/artprov.h>
#include <wx/wx.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class CWxMessageBox;

// Windows-1252 <-> UTF-8 at the edge; a character Windows-1252 cannot hold becomes "?".
inline wxString WxFromCp1252(const CString& text) { return wxString::FromUTF8(Utf8FromCp1252(text.GetString())); }
inline CString Cp1252FromWx(const wxString& text) { return CString(Cp1252FromUtf8(text.utf8_string()).c_str()); }

// What the driver last pushed to a native window, so that a sync changes only what moved.
struct CWxNative {
    HWND hWnd = nullptr;
    wxWindow* win = nullptr;
    DWORD changes = ~0u;
    BOOL enabled = -1;
    BOOL visible = -1;
    CRect rect;
    unsigned long createdIn = 0;   // the model call that built it (0: none was running)
    CSize baseUnits;               // a dialog shrunk into the work area: its own; else 0 x 0
    HWND focus = nullptr;          // top level: the model's focus last given to its native control
};

class CWxUiDriver : public CUiDriver {
public:
    CWxUiDriver();
    ~CWxUiDriver() override;

    INT_PTR RunModal(CDialog& dlg) override;
    int MessageBox(HWND hOwner, const CString& text, const CString& caption, UINT nType) override;
    void PumpMessages() override;
    void RunLater(std::function<void()> action) override;
    void Post(std::function<void()> action) override;
    void WindowCreated(HWND hWnd) override;
    void WindowDestroyed(HWND hWnd) override;
    void UpdateWindow(HWND hWnd) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    INT_PTR RunFileDialog(CFileDialogRequest& request) override;        // WxFileDialog.cpp
    BOOL BrowseForFolder(HWND hOwner, const CString& title, CString& folder) override;
    CSize GetDialogBaseUnits() const override;
    int GetAverageCharWidth(HWND) const override;
    CRect GetScreenRect() const override;
    CRect GetClientRect(HWND hWnd) const override;
    int GetItemHeight(HWND hWnd) const override;
    int GetListViewRowHeight(HWND hWnd) const override;
    int GetListColumnWidthFor(HWND hWnd, const CString& text) const override;
    void ShowTextPopup(HWND hOwner, const CString& text, POINT at, COLORREF background, const RECT& margins) override;

    // The native window of a model window, or NULL.
    wxWindow* NativeOf(HWND hWnd) const;
    // The dialog units of the window's dialog in pixels: GetDialogBaseUnits, or the smaller ones
    // of a dialog shrunk into the screen's work area.
    CSize BaseUnitsOf(HWND hWnd) const;
    // The model window whose native window is `win` or holds it (a compound control's part), or NULL.
    HWND ModelOf(wxWindow* win) const;
    // Runs a model call for a user event: counts the nesting, keeps an escaping exception for the
    // code that started the loop, then pushes changed states and ends finished modal loops.
    void Dispatch(const std::function<void()>& call);
    // Pushes every changed model state to its native window, without echo events.
    void SyncAll();
    BOOL IsSyncing() const { return m_nSyncing > 0; }

    // Test hooks (WxTesting.h).
    std::function<void()> m_boxWatcher;
    CWxMessageBox* m_pShownBox = nullptr;
    wxWindow* m_pShownPopup = nullptr;       // the last text popup, until the next one
    wxDialog* m_pShownFileDialog = nullptr;   // a file or folder dialog

private:
    void Build(HWND hWnd);
    void FitIntoWorkArea(HWND hWnd, wxDialog& dlg);
    void FitToContents(HWND hWnd);
    // Where a dialog's frame goes for a model position: inside the work area as far as it fits.
    wxPoint FramePosition(wxWindow* win, const CRect& rect) const;
    void BuildChild(HWND hChild, wxWindow* parent);
    void Sync(HWND hWnd);
    void SyncFocus(HWND hTop, CWxNative& native);
    void EndFinishedModalLoops();
    void DestroyDeferred();
    void RethrowPending();
    // Marks the start of a native loop (modal, pump or box) for escaping exceptions; restores on exit.
    struct LoopScope {
        explicit LoopScope(CWxUiDriver& d) : driver(d), saved(d.m_nLoopBase) { d.m_nLoopBase = d.m_nDispatch; }
        ~LoopScope() { driver.m_nLoopBase = saved; }
        CWxUiDriver& driver;
        int saved;
    };
    void Forget(HWND hWnd);

    std::unordered_map<HWND, CWxNative> m_natives;
    std::vector<CDialog*> m_modal;             // running modal loops, innermost last
    std::vector<wxWindow*> m_toDestroy;        // natives whose model went while their events ran
    std::exception_ptr m_pending;              // escaped a model call inside a native loop
    int m_nDispatch = 0;                       // model calls of user events running now
    std::vector<unsigned long> m_dispatching;  // those calls, innermost last (numbered from 1)
    unsigned long m_nLastDispatch = 0;
    int m_nLoopBase = 0;                       // m_nDispatch when the innermost loop began
    int m_nSyncing = 0;
    int m_nPumpDepth = 0;
    int m_nBusy = 0;
    mutable CSize m_baseUnits;
    std::unique_ptr<wxEventLoopBase> m_pumpLoop;
    std::chrono::steady_clock::time_point m_lastPaintYield;
};

// A message box of the model's type (WxMessageBox.cpp); ShowModal answers the model's button id.
class CWxMessageBox : public wxDialog {
public:
    CWxMessageBox(wxWindow* owner, const wxString& text, const wxString& caption, UINT type);
    // The buttons' labels without mnemonics, in their order on the screen.
    std::vector<CString> ButtonLabels() const;
    // The icon shown (wxART_ERROR, ...), empty when none.
    wxArtID ShownIcon() const { return m_pIcon ? m_icon : wxArtID(); }
    // Clicks the button of that answer. A box without one goes as its close box takes it (Cancel,
    // or OK alone), or by its last button: FALSE then.
    BOOL Press(int answer);
    // The message as given.
    const wxString& GetMessage() const { return m_message; }

private:
    wxArtID m_icon;
    wxString m_message;
    wxWindow* m_pIcon = nullptr;
    wxButton* m_pDefault = nullptr;
    int m_escapeAnswer = 0;
    std::vector<std::pair<wxButton*, int>> m_buttons;
};

CWxUiDriver* WxDriver();   // the installed native driver, NULL before start-up
// What a top-level window's frame adds to its client size: as the toolkit knows it, and at least a
// title bar of two lines of the window's font (the window manager tells only once it is shown).
wxSize WxFrameAllowance(wxTopLevelWindow& win);

// Builds the native control for a model control inside `parent` and binds its events.
wxWindow* WxCreateControl(CWxUiDriver& driver, HWND hControl, wxWindow* parent);
// Pushes a control's state (text, check) to its native window.
void WxPushControl(HWND hControl, wxWindow* win);
// The scroll bar, combo box and list view kinds (WxListKinds.cpp): the native control, NULL for
// another kind; pushing the model's state, FALSE for another kind; the row height in pixels of a
// list box or of a simple combo's list, 0 for other windows.
wxWindow* WxCreateListKind(CWxUiDriver& driver, HWND hControl, wxWindow* parent);
BOOL WxPushListKind(HWND hControl, wxWindow* win);
int WxListRowHeight(wxWindow* win);
// Whether a list box or list view shows the model's selection (TRUE for other windows): compared
// on every sync, so that a list never shows a selection the program does not act on.
BOOL WxListBoxShowsModel(wxWindow* win);
BOOL WxListViewShowsModel(wxWindow* win);
// What a list box or list view shows (the test hooks): its selected rows in order and its caret
// (the focused row, -1 for none); a row's rectangle in screen pixels (row -1: a strip below the
// last row), for a list view that of one column of it, the list scrolled to show it first. FALSE
// for another window, or a row (or strip) the list cannot show.
BOOL WxListBoxShown(wxWindow* win, std::vector<int>& selected, int& caret);
BOOL WxListBoxRowRect(wxWindow* win, int row, wxRect& screen);
BOOL WxListViewShown(wxWindow* win, std::vector<int>& selected, int& caret);
BOOL WxListViewRowRect(wxWindow* win, int row, int column, wxRect& screen);
// The first and last rows a list box or list view draws whole (what a user sees of it, scrolled as
// it is); FALSE for another window or when it shows no row whole.
BOOL WxListBoxRowsShown(wxWindow* win, int& first, int& last);
BOOL WxListViewRowsShown(wxWindow* win, int& first, int& last);
// A list view's row height in pixels; 0 when the window is no list view.
int WxListViewRowHeight(wxWindow* win);
// The model's column width (template pixels, rounded up) that shows the text whole in a cell of
// the list view; 0 when the window is no list view.
int WxListViewColumnWidthFor(wxWindow* win, const CString& text);
// Whether the window is a list view, whose column widths are in the template font's pixels: an
// average character that many pixels wide.
BOOL WxIsListView(wxWindow* win);
int WxTemplateCharWidth();
// Saves a native window's pixels as a PNG file (the test hooks' screenshots).
BOOL WxSaveWindowPixels(GtkWidget* widget, const CString& path);
// The window manager's view of a top-level window (WxWindowManager.cpp): the actions it allows
// (_NET_WM_ALLOWED_ACTIONS, without the "_NET_WM_ACTION_" prefix); its place in the stacking
// order of the managed windows, bottom first (-1 when not managed); its pixels with the frame and
// title bar as a PNG file (NULL: the whole screen).
std::vector<CString> WxWindowManagerActions(wxWindow* top);
// Whether the window's hints to the window manager (the Motif hints most of them read) leave it a
// minimize or a maximize button and function.
void WxMotifHints(wxWindow* top, BOOL& offersMinimize, BOOL& offersMaximize);
int WxStackingIndex(wxWindow* top);
// The title bar the window manager put above a top-level window, in screen pixels: the frame's
// part above the client area, within the frame's borders; empty when it has none.
wxRect WxTitleBarRect(wxWindow* top);
// The whole frame the window manager put around a top-level window, in screen pixels.
wxRect WxFrameRect(wxWindow* top);
BOOL WxSaveFramePixels(wxWindow* top, const CString& path);
// The screen's pixels (0xRRGGBB) in a rectangle of it, row by row; empty when they cannot be read.
std::vector<uint32_t> WxScreenPixels(const wxRect& area);
// The native kinds of their own files: list boxes and trees.
wxWindow* WxCreateListBox(CWxUiDriver& driver, HWND hControl, wxWindow* parent);
void WxPushListBox(HWND hControl, wxWindow* win);
// A list box's row height in pixels (every row is as high); 0 for another window.
int WxListBoxRowHeight(wxWindow* win);
// The width in pixels a list box needs to show its widest row whole (frame and scroll bar
// included); 0 for another window.
int WxListBoxTextWidth(wxWindow* win);
wxWindow* WxCreateTree(CWxUiDriver& driver, HWND hControl, wxWindow* parent);
void WxPushTree(HWND hControl, wxWindow* win);
