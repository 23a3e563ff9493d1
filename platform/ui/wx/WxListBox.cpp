// The list box kind of the native backend. The toolkit's own list box cannot show the model's
// lists faithfully (its multiple selection is extended selection, it has no tab stops and no
// caret), so every list box is one owner-drawn list: fixed row height, rows drawn from the model
// with their tab stops, the model's selection and caret shown. A click is the model's UserSelect
// (a multiple-selection row toggles, the caret moves to it), a double-click its UserDblClk; Up and
// Down move the caret (and the selection of a single-selection list), Space toggles the caret row.
#include "platform/ui/wx/WxInternal.h"

#include <wx/vlbox.h>

namespace {

CWnd* ParentOf(HWND h) { return AfxIsWindow(h) && h->parent ? CWnd::FromHandle(h->parent) : nullptr; }

BOOL IsMultiple(HWND h) { return (h->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

class CWxListBox : public wxVListBox {
public:
    CWxListBox(CWxUiDriver& driver, HWND h, wxWindow* parent)
        : wxVListBox(parent, wxID_ANY, wxPoint(h->rect.left, h->rect.top), wxSize(h->rect.Width(), h->rect.Height()),
                     (IsMultiple(h) ? wxLB_MULTIPLE : 0) | wxBORDER_SUNKEN),
          m_driver(driver), m_hWnd(h) {
        Bind(wxEVT_LEFT_DOWN, &CWxListBox::OnLeftDown, this);
        Bind(wxEVT_LEFT_DCLICK, &CWxListBox::OnLeftDClick, this);
        Bind(wxEVT_KEY_DOWN, &CWxListBox::OnKeyDown, this);
    }

    void Push() {
        HWND h = m_hWnd;
        size_t count = h->items.size();
        if (GetItemCount() != count)
            SetItemCount(count);
        // Selecting rows moves the toolkit's current row and scrolls to it; the model's list
        // scrolls only when asked (its top index) or when the user moves the caret by a key.
        const size_t top = GetVisibleRowsBegin();
        const bool followCaret = m_bFollowCaret;
        m_bFollowCaret = false;
        if (IsMultiple(h)) {
            for (size_t i = 0; i < count; ++i)
                if (IsSelected(i) != (h->items[i].selected != FALSE))
                    Select(i, h->items[i].selected != FALSE);
        } else if (GetSelection() != h->curSel) {
            SetSelection(h->curSel);
        }
        // In a single-selection list the current row is the selection: only a multiple-selection
        // list shows a caret of its own (one that the model cleared must stay unselected).
        if (IsMultiple(h)) {
            const int caret = h->caret >= 0 && h->caret < static_cast<int>(count) ? h->caret : wxNOT_FOUND;
            DoSetCurrent(caret);   // nothing when it is the current row already
            if (!followCaret && top < count && GetVisibleRowsBegin() != top)
                ScrollToRow(top);
        }
        if (h->topIndex != m_lastTop && h->topIndex >= 0 && h->topIndex < static_cast<int>(count)) {
            ScrollToRow(h->topIndex);
            m_lastTop = h->topIndex;
        }
        if (h->redraw)
            RefreshAll();
    }

protected:
    wxCoord OnMeasureItem(size_t) const override { return GetCharHeight() + 3; }

public:
    // The width a row's text needs, margins included: what the list must be wide to show it whole.
    int RowWidth(size_t n) const {
        wxClientDC dc(const_cast<CWxListBox*>(this));
        dc.SetFont(GetFont());
        return LayOutRow(dc, wxRect(0, 0, 0, 0), n, false) + kTextMargin;
    }

    // The width the list needs to show every row whole: the widest row, the frame and, when the
    // rows do not all fit, the vertical scroll bar.
    int NeededWidth() const {
        if (!AfxIsWindow(m_hWnd))
            return 0;
        int widest = 0;
        for (size_t n = 0; n < m_hWnd->items.size(); ++n)
            widest = std::max(widest, RowWidth(n));
        const wxSize border = GetWindowBorderSize();
        const int rows = static_cast<int>(m_hWnd->items.size()) * OnMeasureItem(0);
        const int scrollBar = rows > GetSize().y - border.y ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) : 0;
        return widest + border.x + scrollBar;
    }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override {
        if (!AfxIsWindow(m_hWnd) || n >= m_hWnd->items.size())
            return;
        dc.SetFont(GetFont());
        dc.SetTextForeground(IsSelected(n) ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)
                                           : GetForegroundColour());
        LayOutRow(dc, rect, n, true);
    }

private:
    // Text starts this far inside a row, clear of the focus frame the theme draws around it.
    static constexpr int kTextMargin = 4;

    // Places the row's text parts at its tab stops (drawing them when asked); the right end of the
    // text.
    int LayOutRow(wxDC& dc, const wxRect& rect, size_t n, bool draw) const {
        if (!AfxIsWindow(m_hWnd) || n >= m_hWnd->items.size())
            return 0;
        // Tab stops are in dialog units: a quarter of the base width each. Without stops given, a
        // stop every 32 units.
        int unit = m_driver.BaseUnitsOf(m_hWnd).cx;
        const CString& text = m_hWnd->items[n].text;
        int x = rect.x + kTextMargin, start = 0, tab = 0;
        for (;;) {
            int end = text.Find('\t', start);
            CString part = end < 0 ? text.Mid(start) : text.Mid(start, end - start);
            const int width = dc.GetTextExtent(WxFromCp1252(part)).x;
            if (draw)
                dc.DrawText(WxFromCp1252(part), x, rect.y + 1);
            if (end < 0)
                return x + width - rect.x;
            // One stop given: a stop every so many units; several: at those places.
            const std::vector<int>& stops = m_hWnd->tabStops;
            int stop = stops.empty()       ? 32 * (tab + 1)
                       : stops.size() == 1 ? stops[0] * (tab + 1)
                       : tab < static_cast<int>(stops.size()) ? stops[tab]
                                                              : stops.back() + 32 * (tab + 1 - static_cast<int>(stops.size()));
            int next = rect.x + kTextMargin + stop * unit / 4;
            x = std::max(next, x + width + unit);
            ++tab;
            start = end + 1;
        }
    }

    void Act(const std::function<void(CWnd*, int)>& action) {
        HWND h = m_hWnd;
        m_driver.Dispatch([h, action] {
            if (CWnd* parent = ParentOf(h))
                action(parent, static_cast<int>(h->id));
        });
    }

    void OnLeftDown(wxMouseEvent& event) {
        SetFocus();
        int row = VirtualHitTest(event.GetPosition().y);
        if (row == wxNOT_FOUND || m_driver.IsSyncing())
            return;
        Act([row](CWnd* parent, int id) { parent->UserSelect(id, row); });
    }

    void OnLeftDClick(wxMouseEvent& event) {
        int row = VirtualHitTest(event.GetPosition().y);
        if (row == wxNOT_FOUND || m_driver.IsSyncing())
            return;
        Act([row](CWnd* parent, int id) { parent->UserDblClk(id, row); });
    }

    void OnKeyDown(wxKeyEvent& event) {
        HWND h = m_hWnd;
        int count = static_cast<int>(h->items.size());
        int key = event.GetKeyCode();
        if (count == 0 || (key != WXK_UP && key != WXK_DOWN && key != WXK_SPACE)) {
            event.Skip();
            return;
        }
        int at = IsMultiple(h) ? h->caret : h->curSel;
        if (key == WXK_SPACE) {
            if (IsMultiple(h) && at >= 0)
                Act([at](CWnd* parent, int id) { parent->UserSelect(id, at); });
            return;
        }
        int next = std::clamp(at < 0 ? 0 : at + (key == WXK_UP ? -1 : 1), 0, count - 1);
        if (IsMultiple(h)) {
            h->caret = next;
            ++h->changes;
            m_bFollowCaret = true;
            m_driver.SyncAll();
        } else if (next != at) {
            Act([next](CWnd* parent, int id) { parent->UserSelect(id, next); });
        }
    }

    CWxUiDriver& m_driver;
    HWND m_hWnd;
    int m_lastTop = 0;
    bool m_bFollowCaret = false;   // the next push shows the caret row (a key moved it)
};

}  // namespace

wxWindow* WxCreateListBox(CWxUiDriver& driver, HWND h, wxWindow* parent) { return new CWxListBox(driver, h, parent); }

void WxPushListBox(HWND, wxWindow* win) {
    if (auto* list = dynamic_cast<CWxListBox*>(win))
        list->Push();
}

int WxListBoxTextWidth(wxWindow* win) {
    auto* list = dynamic_cast<CWxListBox*>(win);
    return list ? list->NeededWidth() : 0;
}
