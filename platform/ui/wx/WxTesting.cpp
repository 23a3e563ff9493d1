// Test hooks of the native backend: native geometry, label fit, synthesised clicks and
// screenshots of dialogs and message boxes.
#include "platform/ui/wx/WxTesting.h"

#include "platform/ui/wx/WxInternal.h"

#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include <cairo.h>

#include <algorithm>
#include <map>
#include <optional>
#include <thread>

// The few GDK and GTK calls that read a window's pixels and answer a native box.
extern "C" {
// The GDK window type is only named, never defined here, so its pointers can only be handed back
// into the calls declared with it.
struct _GdkWindow;
_GdkWindow* gtk_widget_get_window(GtkWidget* widget);
int gdk_window_get_width(_GdkWindow* window);
int gdk_window_get_height(_GdkWindow* window);
void gdk_cairo_set_source_window(cairo_t* cr, _GdkWindow* window, double x, double y);
char* gtk_file_chooser_get_current_folder(GtkWidget* chooser);
GtkWidget* gtk_dialog_get_widget_for_response(GtkWidget* dialog, int response);
int gtk_widget_is_sensitive(GtkWidget* widget);
void g_free(void* memory);
}

namespace {

constexpr int kGtkResponseAccept = -3;   // the file chooser's Open or Save button

// Maps a model window to its native counterpart. It gives NULL when no driver is found or the
// handle is no longer a window, so each caller below treats a stale handle like a control with no
// native.
wxWindow* Native(HWND h) {
    CWxUiDriver* driver = WxDriver();
    return driver && AfxIsWindow(h) ? driver->NativeOf(h) : nullptr;
}

// Shared by every helper that calls InputSent and read back by AfxWxLastInputSent. It holds the
// clock's epoch until the first input is sent.
std::chrono::steady_clock::time_point s_lastInputSent;

// Notes the moment an input leaves for the display server.
bool InputSent() {
    // Returns true so that it can sit inside an && chain between a pointer move and the click. The
    // time is then noted only once the move went out, just before the click.
    s_lastInputSent = std::chrono::steady_clock::now();
    return true;
}

}  // namespace

std::chrono::steady_clock::time_point AfxWxLastInputSent() { return s_lastInputSent; }

// Paints the GDK window's current pixels through cairo into an image surface of the same size and
// writes it as PNG. FALSE when the widget has no GDK window, the window has no area, or the write
// fails.
BOOL WxSaveWindowPixels(GtkWidget* widget, const CString& path) {
    _GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window)
        return FALSE;
    int width = gdk_window_get_width(window);
    int height = gdk_window_get_height(window);
    if (width <= 0 || height <= 0)
        return FALSE;
    // RGB24 keeps no alpha channel, so the PNG holds the opaque colours as shown.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    gdk_cairo_set_source_window(cr, window, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The status is kept before the surface is destroyed, so the surface is freed whether the
    // write succeeded or not.
    cairo_status_t status = cairo_surface_write_to_png(surface, path.GetString());
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS;
}

namespace {

// Greedy word wrap of a static's text: the lines it takes at this width, or -1 when a word alone
// is wider.
int WrappedLines(wxWindow* win, const wxString& text, int width) {
    int lines = 0;
    for (const wxString& paragraph : wxSplit(text, '\n', '\0')) {
        // Each paragraph split at LF starts a new line of its own, whatever the last line of the
        // paragraph before used.
        ++lines;
        int used = 0;
        for (const wxString& word : wxSplit(paragraph, ' ', '\0')) {
            int w = win->GetTextExtent(word).x;
            // A word wider than the whole width cannot be wrapped, so the caller fails the fit on
            // width.
            if (w > width)
                return -1;
            // The first word of a line takes no space before it.
            int withSpace = used == 0 ? w : used + win->GetTextExtent(" ").x + w;
            if (withSpace > width) {
                ++lines;
                used = w;
            } else {
                used = withSpace;
            }
        }
    }
    return lines;
}

}  // namespace

CRect AfxWxGetNativeRect(HWND h) {
    wxWindow* win = Native(h);
    if (!win)
        return CRect();
    // A dialog answers with its client area at the origin, so its controls' rectangles below
    // compare with it directly.
    if (win->IsTopLevel()) {
        wxSize size = win->GetClientSize();
        return CRect(0, 0, size.x, size.y);
    }
    // For a child control, GetRect is in its parent's client coordinates.
    wxRect r = win->GetRect();
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

CRect AfxWxGetNativeScreenRect(HWND h) {
    wxWindow* win = Native(h);
    if (!win)
        return CRect();
    const wxRect r = win->GetScreenRect();
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

CRect AfxWxGetFrameRect(HWND h) {
    wxWindow* win = Native(h);
    // A window that is not top level gets the same empty rectangle as a missing one.
    const wxRect r = win && win->IsTopLevel() ? WxFrameRect(win) : wxRect();
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

CRect AfxWxGetWorkArea() {
    CWxUiDriver* driver = WxDriver();
    return driver ? driver->GetScreenRect() : CRect();
}

// Grabs the cell's pixels from the screen and takes the commonest colour as background. It then
// scans columns left to right and each column top to bottom. A column with any pixel far enough
// from the background is ink: the first such column sets first, every later one moves last.
BOOL AfxWxGetListCellInk(HWND h, int row, int column, CRect& cell, int& first, int& last) {
    auto* list = dynamic_cast<wxListCtrl*>(Native(h));
    wxRect r;
    if (!list || !list->IsShownOnScreen() || !list->GetSubItemRect(row, column, r) || r.IsEmpty())
        return FALSE;
    cell = CRect(r.x, r.y, r.x + r.width, r.y + r.height);
    // GetSubItemRect answers in client coordinates, so its corner is turned into screen
    // coordinates for the grab. The pixels come row by row, r.width to a row, which the index y *
    // r.width + x relies on.
    const std::vector<uint32_t> pixels = WxScreenPixels(wxRect(list->ClientToScreen(r.GetPosition()), r.GetSize()));
    if (pixels.empty())
        return FALSE;
    // The background is the cell's commonest colour; ink differs from it clearly.
    std::map<uint32_t, int> counts;
    for (uint32_t p : pixels)
        ++counts[p];
    // Among equal counts, max_element keeps the first, which in the map's order is the smallest
    // colour value.
    const uint32_t background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    // Sums the absolute differences of the low three bytes (bits 0 to 23) and ignores the top
    // byte. White against black gives 3 × 255 = 765, while the threshold of 96 averages 32 per
    // channel.
    auto distance = [](uint32_t a, uint32_t b) {
        int sum = 0;
        for (int shift : {0, 8, 16})
            sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        return sum;
    };
    first = last = -1;
    for (int x = 0; x < r.width; ++x)
        for (int y = 0; y < r.height; ++y)
            if (distance(pixels[static_cast<size_t>(y * r.width + x)], background) > 96) {
                if (first < 0)
                    first = x;
                last = x;
                // One inked pixel marks the column, so the scan moves on to the next column.
                break;
            }
    return first >= 0;
}

int AfxWxGetTextWidth(HWND h, const CString& text) {
    wxWindow* win = Native(h);
    // The model's Windows-1252 text is converted before it is measured in the control's own font.
    return win ? win->GetTextExtent(WxFromCp1252(text)).x : 0;
}

BOOL AfxWxLabelFits(HWND h, CString& why) {
    wxWindow* win = Native(h);
    if (!win) {
        why = "no native control";
        return FALSE;
    }
    auto* control = dynamic_cast<wxControl*>(win);
    wxString label = control ? control->GetLabelText() : wxString();   // without mnemonics
    // An empty label always fits, and the text of edits and custom controls is not checked as a
    // label.
    if (label.empty() || h->kind == UI_EDIT || h->kind == UI_CUSTOM)
        return TRUE;
    wxSize own = win->GetSize();
    wxSize need;
    if (h->kind == UI_STATIC) {
        int lines = WrappedLines(win, label, own.x);
        // Each wrapped line takes the font's character height, so 3 lines at 17 pixels need 51. A
        // word too wide for any line sets the needed width one pixel past the control's, so the
        // check fails on width.
        need = wxSize(lines < 0 ? own.x + 1 : own.x, std::max(lines, 1) * win->GetCharHeight());
    } else if (dynamic_cast<wxStaticBox*>(win)) {
        // A group box needs its caption on one line, plus one character width on each side.
        need = wxSize(win->GetTextExtent(label).x + 2 * win->GetCharWidth(), win->GetCharHeight());
    } else {
        need = win->GetBestSize();   // buttons are exact-fit: text plus the theme's padding
        // The best size's height is capped at one line of text plus 4 pixels, so a taller theme
        // padding alone cannot fail the check.
        need.y = std::min(need.y, win->GetCharHeight() + 4);
    }
    if (need.x <= own.x && need.y <= own.y)
        return TRUE;
    // The label in the message is converted back to Windows-1252 like the model's text.
    why.Format("\"%s\" needs %d x %d pixels, has %d x %d", Cp1252FromWx(label).GetString(), need.x, need.y, own.x, own.y);
    return FALSE;
}

int AfxWxGetListTextWidth(HWND h) { return WxListBoxTextWidth(Native(h)); }

BOOL AfxWxClickControl(HWND h) {
    wxWindow* win = Native(h);
    if (!win || !win->IsShownOnScreen())
        return FALSE;
    wxUIActionSimulator sim;
    // The centre is the screen position of the top left corner plus half the window's size.
    wxPoint centre = win->GetScreenRect().GetPosition() + win->GetSize() / 2;
    // The chain stops at the first failure, so the time is noted only after a successful move and
    // the click is sent only after it.
    return sim.MouseMove(centre) && InputSent() && sim.MouseClick();
}

namespace {

// Maps just these eight virtual keys. Any other key gives 0, so the callers return FALSE without
// sending anything.
int WxKeyOf(UINT nVirtKey) {
    switch (nVirtKey) {
    case VK_RETURN: return WXK_RETURN;
    case VK_ESCAPE: return WXK_ESCAPE;
    case VK_F1: return WXK_F1;
    case VK_F4: return WXK_F4;
    case VK_PRIOR: return WXK_PAGEUP;
    case VK_NEXT: return WXK_PAGEDOWN;
    case VK_UP: return WXK_UP;
    case VK_DOWN: return WXK_DOWN;
    default: return 0;
    }
}

}  // namespace

BOOL AfxWxPressKey(UINT nVirtKey) {
    const int key = WxKeyOf(nVirtKey);
    wxUIActionSimulator sim;
    return key && sim.Char(key);
}

BOOL AfxWxPressAltKey(UINT nVirtKey) {
    const int key = WxKeyOf(nVirtKey);
    wxUIActionSimulator sim;
    return key && sim.Char(key, wxMOD_ALT);
}

BOOL AfxWxTypeText(const char* text) {
    wxUIActionSimulator sim;
    // Typed text does not update the time AfxWxLastInputSent reports.
    return sim.Text(text);
}

void AfxWxCloseBox(HWND h) {
    // Close sends the same close event as the close box does, so the window's own handler decides
    // what happens.
    if (wxWindow* win = Native(h))
        win->Close();
}

CString AfxWxGetNativeText(HWND h) {
    wxWindow* win = Native(h);
    // An edit answers with its value, any other control with its label. No native counterpart
    // gives an empty string.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(win))
        return Cp1252FromWx(edit->GetValue());
    return win ? Cp1252FromWx(win->GetLabel()) : CString();
}

BOOL AfxWxIsNativeEnabled(HWND h) {
    wxWindow* win = Native(h);
    return win && win->IsEnabled();
}

// Counts the toolkit's list of top-level windows, which keeps a window until it is actually
// deleted.
int AfxWxCountNativeWindows() { return static_cast<int>(wxTopLevelWindows.GetCount()); }

void AfxWxCallAfter(std::function<void()> action) {
    // Without an application object the action is dropped and never runs.
    if (wxTheApp)
        wxTheApp->CallAfter(std::move(action));
}

// With no loop active, as when a test calls it outside any dialog, a loop of its own is made and
// activated for the call. The activator puts the previous state back when it goes out of scope on
// return.
void AfxWxSettle(int ms) {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::optional<wxGUIEventLoop> own;
    std::optional<wxEventLoopActivator> activate;
    if (!loop) {
        own.emplace();
        loop = &*own;
        activate.emplace(loop);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Each round dispatches everything pending until the time is up, handles queued events
    // (CallAfter's among them), then sleeps 5 ms. The call can therefore run up to one round past
    // `ms`.
    while (std::chrono::steady_clock::now() < end) {
        while (loop->Pending() && std::chrono::steady_clock::now() < end)
            loop->Dispatch();
        if (wxTheApp)
            wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The driver syncs after the events, even when `ms` is zero or negative and no round ran.
    if (CWxUiDriver* driver = WxDriver())
        driver->SyncAll();
}

BOOL AfxWxWaitForInput(int ms) {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::optional<wxGUIEventLoop> own;
    std::optional<wxEventLoopActivator> activate;
    if (!loop) {
        own.emplace();
        loop = &*own;
        activate.emplace(loop);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Only Pending is polled, every 2 ms, and nothing is dispatched, so the events stay for the
    // next pump. With `ms` of zero or less it returns FALSE at once unless an event already waits.
    while (!loop->Pending()) {
        if (std::chrono::steady_clock::now() >= end)
            return FALSE;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return TRUE;
}

BOOL AfxWxWaitUntilActive(HWND h, int ms) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(Native(h));
    if (!top)
        return FALSE;
    // Settles in 20 ms steps, so `ms` 100 allows five settles. The check after the loop counts the
    // last settle's outcome.
    for (int waited = 0; waited < ms; waited += 20) {
        if (top->IsShownOnScreen() && top->IsActive())
            return TRUE;
        AfxWxSettle(20);
    }
    return top->IsShownOnScreen() && top->IsActive();
}

// Heap-held so that the timer's handler can capture a pointer that stays valid while the object
// lives.
struct CWxTimeout::Impl {
    wxTimer timer;
    std::function<void()> action;
    BOOL fired = FALSE;
};

CWxTimeout::CWxTimeout(int ms, std::function<void()> action) : m_pImpl(new Impl) {
    m_pImpl->action = std::move(action);
    Impl* impl = m_pImpl;
    // The flag is set before the action runs, so Fired is TRUE even while the action is still
    // running, for example inside a modal loop it started.
    impl->timer.Bind(wxEVT_TIMER, [impl](wxTimerEvent&) {
        impl->fired = TRUE;
        impl->action();
    });
    // One shot: it fires once, from whichever event loop dispatches timers after `ms`.
    impl->timer.StartOnce(ms);
}

CWxTimeout::~CWxTimeout() {
    // The timer is stopped before Impl is freed, so its handler cannot run on a freed object
    // afterwards.
    m_pImpl->timer.Stop();
    delete m_pImpl;
}

BOOL CWxTimeout::Fired() const { return m_pImpl->fired; }

namespace {

// The shown dialog of `h`, painted now; NULL when it is not on the screen.
wxWindow* PaintedDialog(HWND h) {
    wxWindow* win = Native(h);
    if (!win || !win->IsTopLevel() || !win->IsShownOnScreen())
        return nullptr;
    // Refresh marks the whole window for painting and Update paints it now; the settle then lets
    // the display catch up.
    win->Refresh();
    win->Update();
    AfxWxSettle(100);
    return win;
}

}  // namespace

BOOL AfxWxSaveScreenshot(HWND h, const CString& pngPath) {
    wxWindow* win = PaintedDialog(h);
    // The GDK window of the dialog's widget covers its client area only; the frame version below
    // takes the window manager's frame as well.
    return win && WxSaveWindowPixels(win->GetHandle(), pngPath);
}

BOOL AfxWxSaveFrameScreenshot(HWND h, const CString& pngPath) {
    wxWindow* win = PaintedDialog(h);
    return win && WxSaveFramePixels(win, pngPath);
}

void AfxWxWhenBoxShows(std::function<void()> action) {
    // A watcher set earlier and not yet run is replaced.
    if (CWxUiDriver* driver = WxDriver())
        driver->m_boxWatcher = std::move(action);
}

BOOL AfxWxSaveShownBox(const CString& pngPath) {
    CWxUiDriver* driver = WxDriver();
    if (!driver || !driver->m_pShownBox)
        return FALSE;
    // The window manager frames and maps the box a little after it is shown: its frame and title
    // bar are read once it is the active window and has been painted.
    CWxMessageBox* box = driver->m_pShownBox;
    // Waits up to 3000 ms in 20 ms steps; the box is saved even if it never became active.
    for (int waited = 0; waited < 3000 && !box->IsActive(); waited += 20)
        AfxWxSettle(20);
    box->Refresh();
    box->Update();
    AfxWxSettle(200);
    return WxSaveFramePixels(box, pngPath);
}

BOOL AfxWxSaveShownPopup(const CString& pngPath) {
    CWxUiDriver* driver = WxDriver();
    if (!driver || !driver->m_pShownPopup || !driver->m_pShownPopup->IsShownOnScreen())
        return FALSE;
    driver->m_pShownPopup->Refresh();
    driver->m_pShownPopup->Update();
    AfxWxSettle(100);
    return WxSaveWindowPixels(driver->m_pShownPopup->GetHandle(), pngPath);
}

void AfxWxAnswerShownBox(int answer) {
    CWxUiDriver* driver = WxDriver();
    // Nothing happens when no box shows.
    if (driver && driver->m_pShownBox)
        driver->m_pShownBox->Press(answer);
}

BOOL AfxWxDescribeShownBox(CWxShownBox& shown) {
    CWxUiDriver* driver = WxDriver();
    CWxMessageBox* box = driver ? driver->m_pShownBox : nullptr;
    if (!box)
        return FALSE;
    shown.title = Cp1252FromWx(box->GetTitle());
    shown.buttons = box->ButtonLabels();
    const wxArtID icon = box->ShownIcon();
    // Any other art id gives an empty icon name.
    shown.icon = icon == wxART_ERROR ? "error" : icon == wxART_QUESTION ? "question" : icon == wxART_WARNING ? "warning"
                 : icon == wxART_INFORMATION ? "information" : "";
    // The focus is read across the whole process and not checked to lie in the box. A focused
    // window that is not a control gives an empty label.
    const wxWindow* focus = wxWindow::FindFocus();
    const auto* focusedControl = dynamic_cast<const wxControl*>(focus);
    shown.focused = focusedControl ? Cp1252FromWx(focusedControl->GetLabelText()) : CString();
    int titleWidth = 0, titleHeight = 0;
    // The title is measured in a bold copy of the box's own font.
    const wxFont bold = box->GetFont().Bold();
    box->GetTextExtent(box->GetTitle(), &titleWidth, &titleHeight, nullptr, nullptr, &bold);
    shown.titleWidth = titleWidth;
    shown.width = box->GetSize().x;
    shown.windowManagerActions = WxWindowManagerActions(box);
    WxMotifHints(box, shown.hintsMinimize, shown.hintsMaximize);
    const wxRect frame = WxFrameRect(box);
    shown.frame = CRect(frame.x, frame.y, frame.x + frame.width, frame.y + frame.height);
    return TRUE;
}

CString AfxWxGetShownFileDialogFolder() {
    CWxUiDriver* driver = WxDriver();
    // A dialog that has been answered is no longer on the screen, though its loop has not returned.
    if (!driver || !driver->m_pShownFileDialog || !driver->m_pShownFileDialog->IsModal())
        return CString();
    // The chooser's own current folder, not the one the dialog was created with.
    char* folder = gtk_file_chooser_get_current_folder(driver->m_pShownFileDialog->GetHandle());
    // The chooser hands back a newly allocated string that is owned here and freed with g_free,
    // which also accepts NULL.
    CString shown(folder ? folder : "");
    g_free(folder);
    return shown;
}

BOOL AfxWxIsShownFileDialogOpenEnabled() {
    CWxUiDriver* driver = WxDriver();
    if (!driver || !driver->m_pShownFileDialog)
        return FALSE;
    // The button is found by its accept response, whichever label it carries.
    GtkWidget* open = gtk_dialog_get_widget_for_response(driver->m_pShownFileDialog->GetHandle(), kGtkResponseAccept);
    return open && gtk_widget_is_sensitive(open);
}

CString AfxWxWaitForShownFileDialogFolder(int ms) {
    CString shown;
    // Each round settles 100 ms before it asks, so at least that long passes. With `ms` of zero or
    // less it returns empty without asking.
    for (int waited = 0; waited < ms && shown.IsEmpty(); waited += 100) {
        AfxWxSettle(100);
        shown = AfxWxGetShownFileDialogFolder();
    }
    return shown;
}

void AfxWxTypeFolderIntoShownFileDialog(const char* path) {
    // The trailing slash types the path as a folder.
    AfxWxTypeText((CString(path) + "/").GetString());
    AfxWxSettle(500);
    AfxWxPressKey(VK_RETURN);
    AfxWxSettle(500);
    // A dialog still on the screen after the first Enter means Enter went into the folder, so a
    // second Enter lets Open take it. An empty folder means the dialog has already been answered.
    if (!AfxWxGetShownFileDialogFolder().IsEmpty())
        AfxWxPressKey(VK_RETURN);
}

void AfxWxCancelShownFileDialog() {
    CWxUiDriver* driver = WxDriver();
    if (driver && driver->m_pShownFileDialog)
        driver->m_pShownFileDialog->EndModal(wxID_CANCEL);
}

BOOL AfxWxSaveScreen(const CString& pngPath) {
    AfxWxSettle(100);
    // A NULL window gives the whole screen.
    return WxSaveFramePixels(nullptr, pngPath);
}

CString AfxWxGetShownBoxText() {
    CWxUiDriver* driver = WxDriver();
    if (!driver || !driver->m_pShownBox)
        return CString();
    return Cp1252FromWx(driver->m_pShownBox->GetMessage());
}

// ---- Lists: real keys and clicks into the native lists, and what they show.

namespace {

// Names are matched exactly and case-sensitively. Otherwise a single ASCII letter or digit is sent
// as its own code, with a lower-case letter staying lower case, and anything else gives 0.
int WxKeyNamed(const CString& name) {
    static const struct {
        const char* name;
        int key;
    } keys[] = {
        {"Home", WXK_HOME}, {"End", WXK_END}, {"PageUp", WXK_PAGEUP}, {"PageDown", WXK_PAGEDOWN},
        {"Up", WXK_UP}, {"Down", WXK_DOWN}, {"Space", WXK_SPACE}, {"KP_Home", WXK_NUMPAD_HOME},
        {"KP_End", WXK_NUMPAD_END}, {"KP_PageUp", WXK_NUMPAD_PAGEUP}, {"KP_PageDown", WXK_NUMPAD_PAGEDOWN},
        {"KP_Up", WXK_NUMPAD_UP}, {"KP_Down", WXK_NUMPAD_DOWN},
    };
    for (const auto& k : keys)
        if (name == k.name)
            return k.key;
    if (name.GetLength() == 1 && isalnum(static_cast<unsigned char>(name[0])))
        return static_cast<unsigned char>(name[0]);
    return 0;
}

BOOL NativeListRow(HWND h, int row, int column, wxRect& screen) {
    wxWindow* win = Native(h);
    // Tries a list box first, then a list view; each fills `screen` with the row's rectangle on
    // the screen.
    return win && win->IsShownOnScreen() &&
           (WxListBoxRowRect(win, row, screen) || WxListViewRowRect(win, row, column, screen));
}

// 12 pixels in from the left edge, or half the width for a narrower row, at mid-height. A 200 by
// 20 row at (10, 50) gives (22, 60).
wxPoint RowPoint(const wxRect& row) { return wxPoint(row.x + std::min(12, row.width / 2), row.y + row.height / 2); }

}  // namespace

BOOL AfxWxPressNamedKey(const char* key) {
    CString name(key);
    int modifiers = wxMOD_NONE;
    // Prefixes are taken in any order and may repeat: "Ctrl+Shift+End" gives Control and Shift
    // with End. A bare "Shift+" is not stripped, matches no name and gives FALSE.
    for (;;) {
        if (name.Left(6) == "Shift+" && name.GetLength() > 6) {
            modifiers |= wxMOD_SHIFT;
            name = name.Mid(6);
        } else if (name.Left(5) == "Ctrl+" && name.GetLength() > 5) {
            modifiers |= wxMOD_CONTROL;
            name = name.Mid(5);
        } else {
            break;
        }
    }
    const int code = WxKeyNamed(name);
    wxUIActionSimulator sim;
    // The time is noted only for a key it knows, just before the key is sent.
    return code && InputSent() && sim.Char(code, modifiers);
}

BOOL AfxWxClickListRow(HWND h, int row, const char* how, int column) {
    wxRect rect;
    if (!NativeListRow(h, row, column, rect))
        return FALSE;
    // A NULL `how` counts as "", and any value not listed below is a plain left click.
    const CString kind(how ? how : "");
    wxUIActionSimulator sim;
    if (!sim.MouseMove(RowPoint(rect)) || !InputSent())
        return FALSE;
    if (kind == "Right")
        return sim.MouseClick(wxMOUSE_BTN_RIGHT);
    if (kind == "Double")
        return sim.MouseDblClick();
    // Shift or Ctrl is held around the click and released whether the click was sent or not.
    const int key = kind == "Shift" ? WXK_SHIFT : kind == "Ctrl" ? WXK_CONTROL : 0;
    if (key)
        sim.KeyDown(key);
    BOOL clicked = sim.MouseClick();
    if (key)
        sim.KeyUp(key);
    return clicked;
}

BOOL AfxWxDragListRows(HWND h, int from, int to) {
    wxRect first, last;
    if (!NativeListRow(h, from, 0, first) || !NativeListRow(h, to, 0, last))
        return FALSE;
    wxUIActionSimulator sim;
    // After the press, a 3 pixel move still over the pressed row comes before the jump to the
    // target row. Each step runs only when the one before it was sent.
    return sim.MouseMove(RowPoint(first)) && sim.MouseDown() && sim.MouseMove(RowPoint(first) + wxPoint(0, 3)) &&
           sim.MouseMove(RowPoint(last)) && sim.MouseUp();
}

namespace {

// Without a native, or for neither kind of list, the outputs stay as the caller set them: empty
// and -1.
void NativeListShown(HWND h, std::vector<int>& selected, int& caret) {
    if (wxWindow* win = Native(h))
        if (!WxListBoxShown(win, selected, caret))
            WxListViewShown(win, selected, caret);
}

}  // namespace

std::vector<int> AfxWxGetNativeListSelection(HWND h) {
    std::vector<int> selected;
    int caret = -1;
    NativeListShown(h, selected, caret);
    return selected;
}

int AfxWxGetNativeListCaret(HWND h) {
    std::vector<int> selected;
    int caret = -1;
    NativeListShown(h, selected, caret);
    return caret;
}

BOOL AfxWxGetNativeListRowsShown(HWND h, int& first, int& last) {
    // Both are reset first, so a FALSE answer always leaves -1 in them.
    first = last = -1;
    wxWindow* win = Native(h);
    return win && win->IsShownOnScreen() && (WxListBoxRowsShown(win, first, last) || WxListViewRowsShown(win, first, last));
}

BOOL AfxWxClickListHeader(HWND h, int column) {
    auto* list = dynamic_cast<wxListCtrl*>(Native(h));
    if (!list || !list->IsShownOnScreen() || column < 0 || column >= list->GetColumnCount())
        return FALSE;
    int x = 0;
    // The header's x is the sum of the earlier columns' widths, plus half this column's width, at
    // most 20. With widths 100 and 80, column 1 is clicked at x 120, 8 pixels below the list's
    // top.
    for (int c = 0; c < column; ++c)
        x += list->GetColumnWidth(c);
    return AfxWxClickControlAt(h, x + std::min(list->GetColumnWidth(column) / 2, 20), 8);
}

int AfxWxGetNativeCheck(HWND h) {
    auto* check = dynamic_cast<wxCheckBox*>(Native(h));
    // Anything other than a check box reads as unchecked.
    if (!check)
        return BST_UNCHECKED;
    const wxCheckBoxState state = check->Get3StateValue();
    return state == wxCHK_CHECKED ? BST_CHECKED : state == wxCHK_UNDETERMINED ? BST_INDETERMINATE : BST_UNCHECKED;
}

// ---------------------------------------------------------------- focus, combo boxes, scroll bars

extern "C" {
// Walked directly over the list gtk_container_get_children returns, so the fields must keep GLib's
// order: data, next, prev.
struct _GList {
    void* data;
    _GList* next;
    _GList* prev;
};
// Filled by gtk_widget_get_allocation, in the order x, y, width, height.
struct _GtkAllocation {
    int x, y, width, height;
};
void* gtk_combo_box_get_popup_accessible(GtkWidget* combo);
GtkWidget* gtk_accessible_get_widget(void* accessible);
_GList* gtk_container_get_children(GtkWidget* container);
void g_list_free(_GList* list);
int gtk_widget_get_mapped(GtkWidget* widget);
void gtk_widget_get_allocation(GtkWidget* widget, _GtkAllocation* allocation);
int gdk_window_get_origin(_GdkWindow* window, int* x, int* y);
void* gtk_settings_get_default();
GtkWidget* gtk_bin_get_child(GtkWidget* bin);
void g_object_get(void* object, const char* first, ...);
void g_object_set(void* object, const char* first, ...);
}

namespace {

const char kWarpsSetting[] = "gtk-primary-button-warps-slider";

// The menu a drop-down combo box drops (the toolkit's popup in its menu form), or NULL.
GtkWidget* DroppedMenu(HWND h) {
    auto* combo = dynamic_cast<wxComboBox*>(Native(h));
    void* accessible = combo ? gtk_combo_box_get_popup_accessible(combo->GetHandle()) : nullptr;
    return accessible ? gtk_accessible_get_widget(accessible) : nullptr;
}

}  // namespace

HWND AfxWxGetNativeFocus() {
    CWxUiDriver* driver = WxDriver();
    // The driver maps the focused native window back to its model control.
    return driver ? driver->ModelOf(wxWindow::FindFocus()) : nullptr;
}

BOOL AfxWxIsNativeShown(HWND h) {
    wxWindow* win = Native(h);
    return win && win->IsShownOnScreen();
}

BOOL AfxWxClickControlAt(HWND h, int x, int y) {
    wxWindow* win = Native(h);
    if (!win || !win->IsShownOnScreen())
        return FALSE;
    wxUIActionSimulator sim;
    return sim.MouseMove(win->GetScreenRect().GetPosition() + wxPoint(x, y)) && InputSent() && sim.MouseClick();
}

BOOL AfxWxDragControl(HWND h, int fromX, int fromY, int toX, int toY) {
    wxWindow* win = Native(h);
    if (!win || !win->IsShownOnScreen())
        return FALSE;
    const wxPoint origin = win->GetScreenRect().GetPosition();
    wxUIActionSimulator sim;
    if (!sim.MouseMove(origin + wxPoint(fromX, fromY)) || !sim.MouseDown())
        return FALSE;
    AfxWxSettle(50);
    // The pointer moves in five equal steps, each followed by a 30 ms settle; 0 to 100 passes
    // through 20, 40, 60, 80 and 100. Integer division can leave a step a pixel short, and only
    // the press and release decide the result.
    const int steps = 5;
    for (int i = 1; i <= steps; ++i) {
        sim.MouseMove(origin + wxPoint(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps));
        AfxWxSettle(30);
    }
    return sim.MouseUp();
}

BOOL AfxWxPressCtrlKey(char letter) {
    wxUIActionSimulator sim;
    // This key does not update the time AfxWxLastInputSent reports.
    return sim.Char(static_cast<unsigned char>(letter), wxMOD_CONTROL);
}

BOOL AfxWxGetNativeCombo(HWND h, CString& text, int& active) {
    auto* combo = dynamic_cast<wxComboBox*>(Native(h));
    if (!combo)
        return FALSE;
    text = Cp1252FromWx(combo->GetValue());
    // GetSelection answers -1 (wxNOT_FOUND) when no list item is active.
    active = combo->GetSelection();
    return TRUE;
}

int AfxWxGetComboTextScroll(HWND h) {
    auto* combo = dynamic_cast<wxComboBox*>(Native(h));
    // The combo's edit is the GTK entry it holds as its child.
    GtkWidget* entry = combo ? gtk_bin_get_child(combo->GetHandle()) : nullptr;
    if (!entry)
        return -1;
    int offset = -1;
    // The offset stays -1 when the property is not read.
    g_object_get(entry, "scroll-offset", &offset, nullptr);
    return offset;
}

BOOL AfxWxIsComboDropped(HWND h) {
    GtkWidget* menu = DroppedMenu(h);
    return menu && gtk_widget_get_mapped(menu);
}

BOOL AfxWxClickDroppedItem(HWND h, int index) {
    GtkWidget* menu = DroppedMenu(h);
    if (!menu || !gtk_widget_get_mapped(menu) || index < 0)
        return FALSE;
    _GList* items = gtk_container_get_children(menu);
    _GList* node = items;
    // Walks the menu's children to the index; too few children leave the node NULL, and the click
    // is then not sent.
    for (int i = 0; node && i < index; ++i)
        node = node->next;
    auto* item = node ? static_cast<GtkWidget*>(node->data) : nullptr;
    BOOL clicked = FALSE;
    if (item && gtk_widget_get_mapped(item)) {
        _GtkAllocation at{};
        gtk_widget_get_allocation(item, &at);
        int x = 0, y = 0;
        gdk_window_get_origin(gtk_widget_get_window(item), &x, &y);
        wxUIActionSimulator sim;
        // The item's allocation is relative to its GDK window, so the window's screen origin is
        // added to reach the item's centre on the screen.
        clicked = sim.MouseMove(x + at.x + at.width / 2, y + at.y + at.height / 2) && sim.MouseClick();
    }
    // The list is freed on every path; g_list_free frees only the nodes, not the widgets they
    // point to.
    g_list_free(items);
    return clicked;
}

BOOL AfxWxTroughClickWarps() {
    int warps = 0;
    g_object_get(gtk_settings_get_default(), kWarpsSetting, &warps, nullptr);
    return warps != 0;
}

void AfxWxSetTroughClickWarps(BOOL bWarps) {
    // The setting belongs to the default GTK settings object, so every scroll bar in the process
    // follows it.
    g_object_set(gtk_settings_get_default(), kWarpsSetting, bWarps ? 1 : 0, nullptr);
}

BOOL AfxWxGetNativeScrollBar(HWND h, int& position, int& range, int& pageStep) {
    auto* bar = dynamic_cast<wxScrollBar*>(Native(h));
    if (!bar)
        return FALSE;
    // A control that is not a scroll bar leaves all three outputs untouched and gives FALSE.
    position = bar->GetThumbPosition();
    range = bar->GetRange();
    pageStep = bar->GetPageSize();
    return TRUE;
}
