// The native help viewer and the raise requests of other copies; see WxProgram.h.
#include "platform/ui/wx/WxProgram.h"

#include "platform/os/HelpFile.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/wx/WxInternal.h"

#include <wx/evtloop.h>
#include <wx/html/htmlwin.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <fstream>
#include <string>

namespace {

// The page's text, or FALSE when it cannot be read.
BOOL ReadPage(const CString& page, wxString& text)
{
    std::ifstream in(page.GetString(), std::ios::binary);
    if (!in)
        return FALSE;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text = wxString::FromUTF8(bytes);
    if (text.empty() && !bytes.empty())
        text = WxFromCp1252(CString(bytes.c_str()));
    return TRUE;
}

// The HTML window of the viewer: pages are read from the manual's folder and links between them
// stay inside it.
class CWxHelpHtml : public wxHtmlWindow {
public:
    // Made at the frame's client size: at the toolkit's default size its scroll bars would not fit,
    // which the toolkit reports on the terminal.
    explicit CWxHelpHtml(wxWindow* parent)
        : wxHtmlWindow(parent, wxID_ANY, wxDefaultPosition, parent->GetClientSize()) {}

    BOOL Show(const CString& helpFile, const CString& page, const CString& anchor)
    {
        wxString text;
        if (!ReadPage(page, text))
            return FALSE;
        m_helpFile = helpFile;
        SetPage(text);
        if (!anchor.IsEmpty())
            ScrollToAnchor(WxFromCp1252(anchor));
        return TRUE;
    }

protected:
    void OnLinkClicked(const wxHtmlLinkInfo& link) override
    {
        CString href = Cp1252FromWx(link.GetHref());
        CString anchor;
        int hash = href.Find('#');
        if (hash >= 0) {
            anchor = href.Mid(hash + 1);
            href = href.Left(hash);
        }
        if (href.IsEmpty()) {
            ScrollToAnchor(WxFromCp1252(anchor));
            return;
        }
        CHelpTopic topic;
        topic.file = m_helpFile;
        topic.entry = href;
        CString page = AfxFindHelpPage(topic);
        if (!page.IsEmpty())
            Show(m_helpFile, page, anchor);
    }

private:
    CString m_helpFile;
};

// The GTK calls that take the help window out of the dialogs' modal grab and window group.
extern "C" {
struct _GtkWindowGroup;
struct _GtkWindow;
struct _GdkWindow;
_GtkWindowGroup* gtk_window_group_new();
void gtk_window_group_add_window(_GtkWindowGroup* group, _GtkWindow* window);
void g_object_unref(void* object);
void gtk_widget_realize(GtkWidget* widget);
_GdkWindow* gtk_widget_get_window(GtkWidget* widget);
void gdk_window_set_group(_GdkWindow* window, _GdkWindow* leader);
}

// The help window stays usable while a modal dialog or a message box runs, as the system's help
// window does: the modal loops' disabling passes it by, the modal grab does not reach it (a window
// group of its own) and the window manager does not keep the program's dialogs above it (it
// leads its own group of windows). It is never taken as the implicit owner of a dialog. Its close
// box, the window manager's close key and Escape close it then too: the toolkit ignores a close
// request to a frame while a modal dialog runs, but not to a window that counts as a dialog (set
// after creation, so that the window manager still sees a normal window).
class CWxHelpFrame : public wxFrame {
public:
    CWxHelpFrame(const wxString& title, const wxSize& size) {
        SetExtraStyle(wxWS_EX_TRANSIENT);
        Create(nullptr, wxID_ANY, title, wxDefaultPosition, size);
        SetExtraStyle(GetExtraStyle() | wxTOPLEVEL_EX_DIALOG);
        GtkWidget* widget = GetHandle();
        _GtkWindowGroup* group = gtk_window_group_new();
        gtk_window_group_add_window(group, reinterpret_cast<_GtkWindow*>(widget));
        g_object_unref(group);   // the window holds it
        gtk_widget_realize(widget);
        if (_GdkWindow* window = gtk_widget_get_window(widget))
            gdk_window_set_group(window, window);
        Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
            if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers())
                Close();
            else
                event.Skip();
        });
    }

    bool Enable(bool enable = true) override { return enable ? wxFrame::Enable(true) : false; }
};

// One non-modal frame with an HTML window; it shows one page at a time.
class CWxHelpViewer : public CHelpViewer {
public:
    ~CWxHelpViewer() override { Close(); }

    BOOL DisplayTopic(HWND, const CString& pathAndTopic) override
    {
        CHelpTopic topic = AfxParseHelpTopic(pathAndTopic);
        CString page = AfxFindHelpPage(topic);
        if (page.IsEmpty())
            return FALSE;
        if (!m_frame) {
            // A window of its own (no parent): it stays when the dialog that asked ends.
            m_frame = new CWxHelpFrame(WxFromCp1252(AfxGetAppName() + " Help"), wxSize(720, 560));
            m_html = new CWxHelpHtml(m_frame);
            m_html->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
                event.Skip();
                ++m_nClicks;
            });
        }
        if (!m_html->Show(topic.file, page, topic.anchor))
            return FALSE;
        m_frame->Show();
        m_frame->Raise();
        return TRUE;
    }

    void Quit(const CString&) override { Close(); }

    wxFrame* Frame() const { return m_frame.get(); }
    wxWindow* Page() const { return m_html.get(); }
    int Clicks() const { return m_nClicks; }

private:
    void Close()
    {
        if (wxFrame* frame = m_frame.get()) {
            m_frame = nullptr;
            frame->Destroy();
        }
    }

    // Weak: the user may close the window at any time.
    wxWeakRef<wxFrame> m_frame;
    wxWeakRef<CWxHelpHtml> m_html;
    int m_nClicks = 0;
};

CWxHelpViewer* g_viewer = nullptr;
CHelpViewer* g_previousViewer = nullptr;

void Raise(wxWindow* win)
{
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(win); top && top->IsIconized())
        top->Iconize(false);
    win->Raise();
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(win))
        top->RequestUserAttention();
}

} // namespace

void AfxWxStartHelpViewer()
{
    if (g_viewer)
        return;
    g_viewer = new CWxHelpViewer;
    g_previousViewer = AfxSetHelpViewer(g_viewer);
}

void AfxWxEndHelpViewer()
{
    if (!g_viewer)
        return;
    AfxSetHelpViewer(g_previousViewer);
    delete g_viewer;
    g_viewer = nullptr;
    g_previousViewer = nullptr;
}

BOOL AfxWxRaiseFromOtherThread(const CString& caption)
{
    if (!wxTheApp)
        return FALSE;
    wxTheApp->CallAfter([caption] {
        CWxUiDriver* driver = WxDriver();
        if (!driver)
            return;
        const std::vector<HWND>& tops = AfxGetTopLevelWindows();
        HWND shown = nullptr;
        for (HWND h : tops)
            if (h->text == caption)
                shown = h;
        if (!shown)
            return;
        if (wxWindow* win = driver->NativeOf(shown))
            Raise(win);
        // The newest window above it (a box or a nested dialog) comes to the front last.
        HWND newest = tops.back();
        if (newest != shown)
            if (wxWindow* win = driver->NativeOf(newest))
                Raise(win);
    });
    return TRUE;
}

BOOL AfxWxSaveHelpViewer(const CString& pngPath)
{
    wxFrame* frame = g_viewer ? g_viewer->Frame() : nullptr;
    if (!frame || !frame->IsShownOnScreen())
        return FALSE;
    frame->Refresh();
    frame->Update();
    for (int i = 0; i < 20; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxMilliSleep(10);
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            while (loop->Pending())
                loop->Dispatch();
    }
    return WxSaveWindowPixels(frame->GetHandle(), pngPath);
}

BOOL AfxWxIsHelpViewerAbove(HWND hDialog)
{
    wxFrame* frame = g_viewer ? g_viewer->Frame() : nullptr;
    CWxUiDriver* driver = WxDriver();
    wxWindow* dialog = driver ? driver->NativeOf(hDialog) : nullptr;
    if (!frame || !dialog || !frame->IsShownOnScreen())
        return FALSE;
    const int help = WxStackingIndex(frame);
    return help >= 0 && help > WxStackingIndex(dialog);
}

BOOL AfxWxClickHelpViewerOver(HWND hDialog)
{
    wxWindow* page = g_viewer ? g_viewer->Page() : nullptr;
    CWxUiDriver* driver = WxDriver();
    wxWindow* dialog = hDialog && driver ? driver->NativeOf(hDialog) : nullptr;
    if (!page || (hDialog && !dialog))
        return FALSE;
    const wxRect both = dialog ? page->GetScreenRect().Intersect(dialog->GetScreenRect()) : page->GetScreenRect();
    if (both.IsEmpty())
        return FALSE;
    wxUIActionSimulator sim;
    return sim.MouseMove(both.GetPosition() + both.GetSize() / 2) && sim.MouseClick();
}

int AfxWxHelpViewerClicks()
{
    return g_viewer ? g_viewer->Clicks() : 0;
}

BOOL AfxWxCloseHelpViewer()
{
    wxFrame* frame = g_viewer ? g_viewer->Frame() : nullptr;
    return frame ? frame->Close() : FALSE;
}

BOOL AfxWxClickHelpViewerCloseBox()
{
    wxFrame* frame = g_viewer ? g_viewer->Frame() : nullptr;
    const wxRect title = frame ? WxTitleBarRect(frame) : wxRect();
    if (title.IsEmpty())
        return FALSE;
    // The close box is the last of the title bar's buttons, a square as high as the bar.
    wxUIActionSimulator sim;
    return sim.MouseMove(wxPoint(title.GetRight() - title.height / 2, title.y + title.height / 2)) && sim.MouseClick();
}

BOOL AfxWxIsHelpViewerActive()
{
    wxFrame* frame = g_viewer ? g_viewer->Frame() : nullptr;
    return frame && frame->IsShownOnScreen() && frame->IsActive();
}

BOOL AfxWxIsHelpViewerShown()
{
    wxFrame* frame = g_viewer ? g_viewer->Frame() : nullptr;
    return frame && frame->IsShownOnScreen();
}

