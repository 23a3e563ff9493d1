// The context-help text popup: black text on the given background with margins, at a screen
// point, gone at the next click or key.
#include "platform/ui/wx/WxInternal.h"

#include <wx/popupwin.h>

// Climbs hOwner's parent chain to its top-level window and parents the popup to that window's
// native counterpart, or to the application's top window when there is none.
void CWxUiDriver::ShowTextPopup(HWND hOwner, const CString& text, POINT at, COLORREF background, const RECT& margins) {
    HWND top = hOwner;
    while (top && top->parent)
        top = top->parent;
    wxWindow* owner = top ? NativeOf(top) : nullptr;
    // Destroying the remembered popup first keeps at most one popup shown.
    if (m_pShownPopup) {
        m_pShownPopup->Destroy();
        m_pShownPopup = nullptr;
    }
    auto* popup = new wxPopupTransientWindow(owner ? owner : wxTheApp->GetTopWindow(), wxBORDER_SIMPLE);
    popup->SetBackgroundColour(wxColour(GetRValue(background), GetGValue(background), GetBValue(background)));
    wxString body = WxFromCp1252(text);
    auto* label = new wxStaticText(popup, wxID_ANY, body);
    label->SetForegroundColour(*wxBLACK);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The margins become spacers around the label: margins of 4, 2, 4, 2 (left, top, right,
    // bottom) make the popup 8 pixels wider and 4 taller than the text.
    sizer->AddSpacer(margins.top);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(margins.left);
    row->Add(label);
    row->AddSpacer(margins.right);
    sizer->Add(row);
    sizer->AddSpacer(margins.bottom);
    popup->SetSizerAndFit(sizer);
    // A zero-sized reference rectangle places the popup at the point itself.
    popup->Position(wxPoint(at.x, at.y), wxSize(0, 0));
    popup->Popup();
    m_pShownPopup = popup;
}
