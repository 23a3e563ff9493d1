// The native message box: a dialog of our own rather than the toolkit's message dialog, so that a
// box shows what its type asks for and nothing else: exactly its buttons, in the system's order
// (OK, Cancel; Abort, Retry, Ignore; Yes, No, Cancel; Yes, No; Retry, Cancel), the named default
// button, the icon of its icon kind, its whole caption (the box is at least as wide as the title
// needs) and a close box only where the box has a way out (Cancel, or OK alone); no minimize or
// maximize buttons.
#include "platform/ui/wx/WxInternal.h"

#include <wx/artprov.h>
#include <wx/statbmp.h>

#include <algorithm>

// The window manager's hints of a window (the Motif hints that window managers read): which
// functions and decorations the box offers.
extern "C" {
struct _GdkWindow;
_GdkWindow* gtk_widget_get_window(GtkWidget* widget);
void gtk_widget_realize(GtkWidget* widget);
void gdk_window_set_functions(_GdkWindow* window, int functions);
void gdk_window_set_decorations(_GdkWindow* window, int decorations);
}

namespace {

constexpr int kFunctionMove = 4, kFunctionClose = 32;                      // GdkWMFunction
constexpr int kDecorationBorder = 2, kDecorationTitle = 8, kDecorationMenu = 16;   // GdkWMDecoration

// What a title bar takes besides the caption: the close box, the window menu and the margins.
constexpr int kTitleBarRoom = 96;

// The widest a box's text runs before it wraps, as a native box's does.
constexpr int kTextWidth = 480;

// Where a word too long for a line may break: after a path separator or a punctuation mark.
bool BreaksAfter(wxUniChar c) {
    return c == '/' || c == '\\' || c == '_' || c == '-' || c == '.' || c == ',' || c == ';' || c == ':';
}

// The text with its lines wrapped at `width` pixels of the window's font: at blanks, and a word
// wider than a line at its last break point that fits (else at the last character that fits).
wxString WrapText(const wxWindow& win, const wxString& text, int width) {
    auto fits = [&](const wxString& s) { return win.GetTextExtent(s).x <= width; };
    wxString out;
    for (const wxString& paragraph : wxSplit(text, '\n', '\0')) {
        if (!out.empty())
            out += '\n';
        wxString line;
        for (wxString word : wxSplit(paragraph, ' ', '\0')) {
            if (!line.empty() && fits(line + ' ' + word)) {
                line += ' ' + word;
                continue;
            }
            if (!line.empty()) {
                out += line + '\n';
                line.clear();
            }
            while (!fits(word)) {
                size_t cut = 1;
                while (cut < word.length() && fits(word.Left(cut + 1)))
                    ++cut;
                size_t at = cut;
                while (at > 1 && !BreaksAfter(word[at - 1]))
                    --at;
                if (at > 1)
                    cut = at;
                out += word.Left(cut) + '\n';
                word = word.Mid(cut);
            }
            line = word;
        }
        out += line;
    }
    return out;
}

struct BoxButton {
    int answer;
    const char* label;
};

std::vector<BoxButton> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

wxArtID WxBoxIconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONSTOP: return wxART_ERROR;
    case MB_ICONQUESTION: return wxART_QUESTION;
    case MB_ICONEXCLAMATION: return wxART_WARNING;
    case MB_ICONASTERISK: return wxART_INFORMATION;
    default: return wxArtID();
    }
}

}  // namespace

CWxMessageBox::CWxMessageBox(wxWindow* owner, const wxString& text, const wxString& caption, UINT type)
    : m_icon(WxBoxIconOf(type)), m_message(text) {
    const std::vector<BoxButton> buttons = ButtonsOf(type);
    // The answer of Escape and of the close box: Cancel, or OK when it is the only button.
    for (const BoxButton& button : buttons)
        if (button.answer == IDCANCEL || (buttons.size() == 1 && button.answer == IDOK))
            m_escapeAnswer = button.answer;
    long style = wxCAPTION | wxSYSTEM_MENU;
    if (m_escapeAnswer)
        style |= wxCLOSE_BOX;
    Create(owner, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style);
    SetEscapeId(wxID_NONE);   // Escape is ours: a box without Cancel ignores it
    // A box is moved and, where it has a way out, closed: never minimized, maximized or resized.
    gtk_widget_realize(GetHandle());
    if (_GdkWindow* window = gtk_widget_get_window(GetHandle())) {
        gdk_window_set_functions(window, kFunctionMove | (m_escapeAnswer ? kFunctionClose : 0));
        gdk_window_set_decorations(window, kDecorationBorder | kDecorationTitle | kDecorationMenu);
    }

    const int margin = FromDIP(12);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    if (!m_icon.empty()) {
        wxBitmap bitmap = wxArtProvider::GetBitmap(m_icon, wxART_MESSAGE_BOX);
        if (bitmap.IsOk()) {
            m_pIcon = new wxStaticBitmap(this, wxID_ANY, bitmap);
            top->Add(m_pIcon, 0, wxALIGN_TOP | wxRIGHT, margin);
        }
    }
    // The text lies in a pane of its own, which scrolls when the whole text would make the box
    // taller than the screen's work area.
    auto* pane = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
    auto* message = new wxStaticText(pane, wxID_ANY, wxString());
    // "&" is shown as it stands; long lines wrap at a box's usual width, a long file name too.
    message->SetLabelText(WrapText(*message, text, std::min(FromDIP(kTextWidth), wxGetDisplaySize().x / 2)));
    auto* paneSizer = new wxBoxSizer(wxVERTICAL);
    paneSizer->Add(message, 1, wxEXPAND);
    pane->SetSizer(paneSizer);
    top->Add(pane, 1, wxALIGN_CENTRE_VERTICAL);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    UINT def = (type & MB_DEFMASK) >> 8;
    wxButton* defaultButton = nullptr;
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto* button = new wxButton(this, wxID_ANY, buttons[i].label);
        button->SetMinSize(wxSize(std::max(button->GetBestSize().x, FromDIP(80)), -1));
        const int answer = buttons[i].answer;
        button->Bind(wxEVT_BUTTON, [this, answer](wxCommandEvent&) { EndModal(answer); });
        row->Add(button, 0, i ? wxLEFT : 0, FromDIP(6));
        m_buttons.push_back({button, answer});
        if (i == def || !defaultButton)
            defaultButton = button;
    }
    defaultButton->SetDefault();
    m_pDefault = defaultButton;

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 1, wxEXPAND | wxALL, margin);
    all->Add(row, 0, wxALIGN_CENTRE_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, margin);
    // The title bar shows the whole caption: the box is as wide as the caption in the title's bold
    // face, with room for the close box and the frame's margins.
    const wxFont bold = GetFont().Bold();
    int titleWidth = 0, titleHeight = 0;
    GetTextExtent(caption, &titleWidth, &titleHeight, nullptr, nullptr, &bold);
    all->SetMinSize(wxSize(titleWidth + FromDIP(kTitleBarRoom), -1));
    SetSizerAndFit(all);
    const int room = WxDriver() ? WxDriver()->GetScreenRect().Height() : wxGetClientDisplayRect().height;
    // What the box needs, not its size: the toolkit keeps a window no taller than the screen.
    const int excess = all->GetMinSize().y + WxFrameAllowance(*this).y - room;
    if (excess > 0) {
        const wxSize whole = message->GetBestSize();
        const wxSize shown(whole.x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, pane),
                           std::max(whole.y - excess, 3 * message->GetCharHeight()));
        pane->SetMinSize(shown);
        pane->SetMaxSize(shown);
        pane->SetScrollRate(0, message->GetCharHeight());
        all->SetSizeHints(this);   // the box's least size was the whole text's
    }

    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
            if (m_escapeAnswer)
                EndModal(m_escapeAnswer);
            return;
        }
        event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (m_escapeAnswer)
            EndModal(m_escapeAnswer);
        else if (event.CanVeto())
            event.Veto();
    });
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        event.Skip();
        m_pDefault->SetFocus();
    });
    CentreOnParent();
}

std::vector<CString> CWxMessageBox::ButtonLabels() const {
    std::vector<CString> labels;
    for (const auto& button : m_buttons)
        labels.push_back(Cp1252FromWx(button.first->GetLabelText()));
    return labels;
}

BOOL CWxMessageBox::Press(int answer) {
    const std::pair<wxButton*, int>* pressed = nullptr;
    for (const auto& button : m_buttons)
        if (button.second == answer)
            pressed = &button;
    if (!pressed) {
        // No such button: the box goes as its close box takes it (Cancel, or OK alone), a box
        // without one by its last button.
        for (const auto& button : m_buttons)
            if (button.second == m_escapeAnswer || (!m_escapeAnswer && &button == &m_buttons.back()))
                pressed = &button;
    }
    wxCommandEvent click(wxEVT_BUTTON, pressed->first->GetId());
    click.SetEventObject(pressed->first);
    pressed->first->GetEventHandler()->ProcessEvent(click);
    return pressed->second == answer;
}
