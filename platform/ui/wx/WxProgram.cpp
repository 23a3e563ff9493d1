// The native help viewer and the raise requests of other copies; see WxProgram.h.
#include "platform/ui/wx/WxProgram.h"

#include "platform/os/HelpFile.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/wx/WxInternal.h"

#include <wx/html/htmlwin.h>

namespace {

// One non-modal frame with an HTML window; it shows one page at a time.
class CWxHelpViewer : public CHelpViewer {
public:
    ~CWxHelpViewer() override { Close(); }

    BOOL DisplayTopic(HWND hOwner, const CString& pathAndTopic) override
    {
        CHelpTopic topic = AfxParseHelpTopic(pathAndTopic);
        CString page = AfxFindHelpPage(topic);
        if (page.IsEmpty())
            return FALSE;
        if (!m_frame) {
            wxWindow* owner = nullptr;
            if (CWxUiDriver* driver = WxDriver(); driver && hOwner)
                owner = driver->NativeOf(hOwner);
            m_frame = new wxFrame(owner, wxID_ANY, WxFromCp1252(AfxGetAppName() + " Help"), wxDefaultPosition,
                                  wxSize(720, 560), wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT);
            m_html = new wxHtmlWindow(m_frame, wxID_ANY);
            m_frame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
                event.Skip();
                m_frame = nullptr;
                m_html = nullptr;
            });
        }
        wxString location = wxString::FromUTF8(page.GetString());
        if (!topic.anchor.IsEmpty())
            location += "#" + WxFromCp1252(topic.anchor);
        if (!m_html->LoadPage(location))
            return FALSE;
        m_frame->Show();
        m_frame->Raise();
        return TRUE;
    }

    void Quit(const CString&) override { Close(); }

    wxFrame* Frame() const { return m_frame; }

private:
    void Close()
    {
        if (m_frame) {
            wxFrame* frame = m_frame;
            m_frame = nullptr;
            m_html = nullptr;
            frame->Destroy();
        }
    }

    wxFrame* m_frame = nullptr;
    wxHtmlWindow* m_html = nullptr;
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
