// The native controls: one toolkit control per model control, placed at the model's pixel
// rectangle (template dialog units through the GTK font's base units), its user events turned into
// the model's user actions, and the model's state pushed back without echo events.
#include "platform/ui/wx/WxInternal.h"

#include "platform/ui/Controls.h"

#include <cairo.h>

#include <algorithm>

namespace {

DWORD ButtonType(HWND h) { return h->style & BS_TYPEMASK; }

BOOL IsCheckType(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

BOOL IsRadioType(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

wxRect ToWx(const CRect& r) { return wxRect(r.left, r.top, r.Width(), r.Height()); }

// The model's parent of a control as the window its user actions go to.
CWnd* ActionTarget(HWND h) { return AfxIsWindow(h) && h->parent ? CWnd::FromHandle(h->parent) : nullptr; }

// Edit text: the model keeps CRLF line ends, the toolkit LF.
wxString EditTextToWx(const CString& text) {
    wxString s = WxFromCp1252(text);
    s.Replace("\r\n", "\n");
    return s;
}

CString EditTextFromWx(HWND h, const wxString& value) {
    wxString s = value;
    if (h->style & ES_MULTILINE) {
        s.Replace("\r\n", "\n");
        s.Replace("\n", "\r\n");
    }
    return Cp1252FromWx(s);
}

// A custom child (the progress dialog's status bar): the model paints its backing surface with the
// cairo device context; the native window shows those pixels.
class CWxCustomWindow : public wxWindow {
public:
    CWxCustomWindow(wxWindow* parent, HWND h)
        : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE),
          m_hWnd(h) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &CWxCustomWindow::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent&) {
        wxPaintDC dc(this);
        if (!AfxIsWindow(m_hWnd))
            return;
        if (!m_hWnd->backing) {
            m_hWnd->invalid = TRUE;
            m_hWnd->erase = TRUE;
        }
        if (m_hWnd->invalid)
            AfxPaintWindow(m_hWnd);
        if (!AfxIsWindow(m_hWnd) || !m_hWnd->backing)
            return;
        auto* cr = static_cast<cairo_t*>(dc.GetImpl()->GetCairoContext());
        if (!cr)
            return;
        cairo_surface_t* pixels = m_hWnd->backing->GetCairoSurface();
        cairo_surface_flush(pixels);
        cairo_save(cr);
        cairo_set_source_surface(cr, pixels, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    HWND m_hWnd;
};

void BindUserEvents(CWxUiDriver& driver, HWND h, wxWindow* win) {
    CWxUiDriver* d = &driver;
    auto click = [d, h](wxCommandEvent&) {
        if (d->IsSyncing())
            return;
        d->Dispatch([h] {
            if (CWnd* target = ActionTarget(h))
                target->UserClick(static_cast<int>(h->id));
        });
    };
    switch (h->kind) {
    case UI_BUTTON: {
        DWORD type = ButtonType(h);
        if (IsCheckType(type))
            win->Bind(wxEVT_CHECKBOX, click);
        else if (IsRadioType(type))
            win->Bind(wxEVT_RADIOBUTTON, click);
        else if (type != BS_GROUPBOX)
            win->Bind(wxEVT_BUTTON, click);
        break;
    }
    case UI_EDIT:
        win->Bind(wxEVT_TEXT, [d, h, win](wxCommandEvent&) {
            if (d->IsSyncing())
                return;
            CString typed = EditTextFromWx(h, static_cast<wxTextCtrl*>(win)->GetValue());
            d->Dispatch([h, typed] {
                if (CWnd* target = ActionTarget(h))
                    target->UserType(static_cast<int>(h->id), typed);
            });
        });
        break;
    default: break;
    }
    // The focus moving to a control, or into a part of a compound one (a simple combo's edit or
    // list), is a user action too: the old control hears of the loss.
    auto focus = [d, h](wxFocusEvent& event) {
        event.Skip();
        if (d->IsSyncing() || !AfxIsWindow(h) || !h->parent || h->parent->focus == h)
            return;
        d->Dispatch([h] {
            if (CWnd* target = ActionTarget(h))
                target->UserFocus(static_cast<int>(h->id));
        });
    };
    std::vector<wxWindow*> parts{win};
    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i]->Bind(wxEVT_SET_FOCUS, focus);
        for (wxWindow* part : parts[i]->GetChildren())
            parts.push_back(part);
    }
}

}  // namespace

wxWindow* WxCreateControl(CWxUiDriver& driver, HWND h, wxWindow* parent) {
    const wxPoint pos(h->rect.left, h->rect.top);
    const wxSize size(h->rect.Width(), h->rect.Height());
    wxWindow* win = nullptr;
    switch (h->kind) {
    case UI_BUTTON: {
        DWORD type = ButtonType(h);
        if (type == BS_GROUPBOX) {
            win = new wxStaticBox(parent, wxID_ANY, wxString(), pos, size);
        } else if (IsCheckType(type)) {
            long style = (type == BS_3STATE || type == BS_AUTO3STATE) ? wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER : 0;
            win = new wxCheckBox(parent, wxID_ANY, wxString(), pos, size, style);
        } else if (IsRadioType(type)) {
            win = new wxRadioButton(parent, wxID_ANY, wxString(), pos, size, (h->style & WS_GROUP) ? wxRB_GROUP : 0);
        } else {
            auto* button = new wxButton(parent, wxID_ANY, wxString(), pos, size, wxBU_EXACTFIT);
            if (type == BS_DEFPUSHBUTTON)
                button->SetDefault();
            win = button;
        }
        break;
    }
    case UI_STATIC: {
        long style = wxST_NO_AUTORESIZE;
        DWORD align = h->style & 0x3;
        style |= align == SS_CENTER ? wxALIGN_CENTRE_HORIZONTAL : align == SS_RIGHT ? wxALIGN_RIGHT : wxALIGN_LEFT;
        win = new wxStaticText(parent, wxID_ANY, wxString(), pos, size, style);
        break;
    }
    case UI_EDIT: {
        long style = 0;
        if (h->style & ES_MULTILINE)
            style |= wxTE_MULTILINE;
        if (h->style & ES_PASSWORD)
            style |= wxTE_PASSWORD;
        if (h->style & ES_READONLY)
            style |= wxTE_READONLY;
        if (h->style & ES_RIGHT)
            style |= wxTE_RIGHT;
        else if (h->style & ES_CENTER)
            style |= wxTE_CENTRE;
        auto* edit = new wxTextCtrl(parent, wxID_ANY, wxString(), pos, size, style);
        win = edit;
        break;
    }
    case UI_CUSTOM: win = new CWxCustomWindow(parent, h); break;
    case UI_SCROLLBAR:
    case UI_COMBOBOX:
    case UI_LISTVIEW: win = WxCreateListKind(driver, h, parent); break;
    case UI_LISTBOX: win = WxCreateListBox(driver, h, parent); break;
    case UI_TREEVIEW: win = WxCreateTree(driver, h, parent); break;
    default: break;
    }
    if (!win) {
        // Kinds whose native form comes with the dialogs that use them: a plain framed area
        // keeps the layout visible meanwhile.
        win = new wxWindow(parent, wxID_ANY, pos, size, wxBORDER_SIMPLE);
    }
    win->SetSize(ToWx(h->rect));
    // A drop-down combo's rectangle includes its dropped list: the closed box keeps its own height.
    if (h->kind == UI_COMBOBOX && (h->style & CBS_TYPEMASK) != CBS_SIMPLE)
        win->SetSize(h->rect.left, h->rect.top, h->rect.Width(), win->GetBestSize().y);
    WxPushControl(h, win);
    BindUserEvents(driver, h, win);
    return win;
}

void WxPushControl(HWND h, wxWindow* win) {
    switch (h->kind) {
    case UI_BUTTON: {
        wxString label = WxFromCp1252(h->text);
        if (win->GetLabel() != label)
            win->SetLabel(label);
        if (auto* check = dynamic_cast<wxCheckBox*>(win)) {
            wxCheckBoxState state = h->check == BST_CHECKED ? wxCHK_CHECKED
                                    : h->check == BST_INDETERMINATE && check->Is3State() ? wxCHK_UNDETERMINED
                                                                                          : wxCHK_UNCHECKED;
            if (check->Get3StateValue() != state)
                check->Set3StateValue(state);
        } else if (auto* radio = dynamic_cast<wxRadioButton*>(win)) {
            if (radio->GetValue() != (h->check == BST_CHECKED))
                radio->SetValue(h->check == BST_CHECKED);
        }
        break;
    }
    case UI_STATIC: {
        auto* label = static_cast<wxStaticText*>(win);
        wxString text = WxFromCp1252(h->text);
        if (h->style & SS_NOPREFIX) {
            if (label->GetLabelText() != text)
                label->SetLabelText(text);
        } else if (label->GetLabel() != text) {
            label->SetLabel(text);
        }
        break;
    }
    case UI_EDIT: {
        auto* edit = static_cast<wxTextCtrl*>(win);
        wxString text = EditTextToWx(h->text);
        wxString shown = edit->GetValue();
        if (shown != text) {
            // A text the model only transformed (upper case) keeps the caret where the user typed.
            long caret = edit->GetInsertionPoint();
            edit->ChangeValue(text);
            if (shown.length() == text.length())
                edit->SetInsertionPoint(caret);
            else
                edit->SetInsertionPointEnd();
        }
        // The limit binds typing only: a longer text the program set stays whole.
        if (!(h->style & ES_MULTILINE))
            edit->SetMaxLength(h->limit > 0 ? std::max<unsigned long>(h->limit, text.length()) : 0);
        edit->SetEditable(!(h->style & ES_READONLY));
        break;
    }
    case UI_CUSTOM:
        if (h->invalid)
            win->Refresh(false);
        break;
    case UI_LISTBOX: WxPushListBox(h, win); break;
    case UI_TREEVIEW: WxPushTree(h, win); break;
    default: WxPushListKind(h, win); break;
    }
}
