// The native list box: one owner-drawn list over the model's items. The model owns the items,
// their order and the selection; a click or double-click on a row goes to the model as the user's
// action, and the rows are drawn from the model's state (single selection, or each item's own
// flag in a multiple-selection list).
#include "platform/ui/wx/WxInternal.h"

#include <wx/vlbox.h>

namespace {

BOOL IsMultiple(HWND h) { return (h->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

BOOL IsRowSelected(HWND h, size_t row)
{
    if (row >= h->items.size())
        return FALSE;
    return IsMultiple(h) ? h->items[row].selected : static_cast<int>(row) == h->curSel;
}

class CWxListBox : public wxVListBox {
public:
    CWxListBox(CWxUiDriver& driver, wxWindow* parent, HWND h)
        : wxVListBox(parent, wxID_ANY, wxPoint(h->rect.left, h->rect.top), wxSize(h->rect.Width(), h->rect.Height()),
                     wxBORDER_SUNKEN),
          m_driver(driver), m_hWnd(h)
    {
        SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
        Bind(wxEVT_LEFT_DOWN, &CWxListBox::OnClick, this);
        Bind(wxEVT_LEFT_DCLICK, &CWxListBox::OnDoubleClick, this);
    }

    void Push()
    {
        if (!AfxIsWindow(m_hWnd))
            return;
        size_t count = m_hWnd->items.size();
        if (GetItemCount() != count)
            SetItemCount(count);
        if (!IsMultiple(m_hWnd) && m_hWnd->curSel >= 0 && static_cast<size_t>(m_hWnd->curSel) < count)
            ScrollToRow(static_cast<size_t>(m_hWnd->curSel) < GetVisibleRowsBegin() ||
                                static_cast<size_t>(m_hWnd->curSel) >= GetVisibleRowsEnd()
                            ? static_cast<size_t>(m_hWnd->curSel)
                            : GetVisibleRowsBegin());
        RefreshAll();
    }

protected:
    wxCoord OnMeasureItem(size_t) const override { return GetCharHeight() + 3; }

    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override
    {
        if (!AfxIsWindow(m_hWnd))
            return;
        if (IsRowSelected(m_hWnd, n)) {
            dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(rect);
        }
        if (static_cast<int>(n) == m_hWnd->caret && IsMultiple(m_hWnd)) {
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT), 1, wxPENSTYLE_DOT));
            dc.DrawRectangle(rect);
        }
    }

    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override
    {
        if (!AfxIsWindow(m_hWnd) || n >= m_hWnd->items.size())
            return;
        wxString text = WxFromCp1252(m_hWnd->items[n].text);
        text.Replace("\t", "    ");
        dc.SetTextForeground(wxSystemSettings::GetColour(IsRowSelected(m_hWnd, n) ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                                                                   : wxSYS_COLOUR_LISTBOXTEXT));
        dc.DrawText(text, rect.x + 2, rect.y + 1);
    }

private:
    void Act(wxMouseEvent& event, BOOL dbl)
    {
        int row = VirtualHitTest(event.GetPosition().y);
        if (m_driver.IsSyncing() || row == wxNOT_FOUND || !AfxIsWindow(m_hWnd))
            return;
        HWND h = m_hWnd;
        m_driver.Dispatch([h, row, dbl] {
            if (!AfxIsWindow(h) || !h->parent)
                return;
            CWnd* target = CWnd::FromHandle(h->parent);
            if (dbl)
                target->UserDblClk(static_cast<int>(h->id), row);
            else
                target->UserSelect(static_cast<int>(h->id), row);
        });
    }
    void OnClick(wxMouseEvent& event)
    {
        SetFocus();
        Act(event, FALSE);
    }
    void OnDoubleClick(wxMouseEvent& event) { Act(event, TRUE); }

    CWxUiDriver& m_driver;
    HWND m_hWnd;
};

} // namespace

wxWindow* WxCreateListBox(CWxUiDriver& driver, HWND h, wxWindow* parent)
{
    return new CWxListBox(driver, parent, h);
}

void WxPushListBox(HWND, wxWindow* win)
{
    if (auto* list = dynamic_cast<CWxListBox*>(win))
        list->Push();
}
