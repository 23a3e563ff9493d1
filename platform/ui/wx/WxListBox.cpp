// The list box kind of the native backend. The toolkit's own list box cannot show the model's
// lists faithfully (its multiple selection is extended selection, it has no tab stops and no
// caret), so every list box is one owner-drawn list: fixed row height, rows drawn from the model
// with their tab stops, the model's selection and caret shown. A click is the model's UserSelect
// (a multiple-selection row toggles, the caret moves to it; with Shift the rows from the caret to
// it are selected), a double-click its UserDblClk. The list's own keyboard handling never runs:
// every navigation key (the keypad's too) and Space go to the model's UserListBoxKey, a typed
// character to its UserListBoxChar, so the rows shown selected are always the model's.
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
        Bind(wxEVT_CHAR, &CWxListBox::OnChar, this);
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
    wxCoord OnMeasureItem(size_t) const override { return RowHeight(); }

public:
    // Every row is this high: the font's line and a little room for the focus frame.
    int RowHeight() const { return GetCharHeight() + 3; }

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
        const int rows = static_cast<int>(m_hWnd->items.size()) * RowHeight();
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
        const UINT flags = event.ShiftDown() ? MK_SHIFT : 0;
        Act([row, flags](CWnd* parent, int id) { parent->UserSelect(id, row, flags); });
    }

    void OnLeftDClick(wxMouseEvent& event) {
        int row = VirtualHitTest(event.GetPosition().y);
        if (row == wxNOT_FOUND || m_driver.IsSyncing())
            return;
        Act([row](CWnd* parent, int id) { parent->UserDblClk(id, row); });
    }

    // The model's key for a navigation key of the list (the keypad's as the main keys); 0 for others.
    static UINT NavigationKey(int code) {
        switch (code) {
        case WXK_UP: case WXK_NUMPAD_UP: return VK_UP;
        case WXK_DOWN: case WXK_NUMPAD_DOWN: return VK_DOWN;
        case WXK_HOME: case WXK_NUMPAD_HOME: return VK_HOME;
        case WXK_END: case WXK_NUMPAD_END: return VK_END;
        case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: return VK_PRIOR;
        case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: return VK_NEXT;
        case WXK_SPACE: case WXK_NUMPAD_SPACE: return VK_SPACE;
        default: return 0;
        }
    }

    void OnKeyDown(wxKeyEvent& event) {
        const UINT key = NavigationKey(event.GetKeyCode());
        if (key == 0) {
            event.Skip();   // a character comes next, or the dialog's keys (Tab)
            return;
        }
        if (event.AltDown() || m_driver.IsSyncing())
            return;   // not the list's own: it would move its selection by itself
        const UINT flags = (event.ShiftDown() ? MK_SHIFT : 0) | (event.ControlDown() ? MK_CONTROL : 0);
        m_bFollowCaret = true;
        Act([key, flags](CWnd* parent, int id) { parent->UserListBoxKey(id, key, flags); });
    }

    // A printable character typed without Ctrl or Alt: the next row it begins.
    void OnChar(wxKeyEvent& event) {
        const wxChar typed = event.GetUnicodeKey();
        if (typed == WXK_NONE || typed <= ' ' || event.ControlDown() || event.AltDown() || m_driver.IsSyncing()) {
            event.Skip();
            return;
        }
        const CString ch = Cp1252FromWx(wxString(typed));
        if (ch.GetLength() != 1)
            return;
        m_bFollowCaret = true;
        const char c = ch[0];
        Act([c](CWnd* parent, int id) { parent->UserListBoxChar(id, c); });
    }

public:
    void Shown(std::vector<int>& selected, int& caret) const {
        caret = -1;
        for (size_t i = 0; i < GetItemCount(); ++i) {
            if (HasMultipleSelection() ? IsSelected(i) : GetSelection() == static_cast<int>(i))
                selected.push_back(static_cast<int>(i));
            if (IsCurrent(i))
                caret = static_cast<int>(i);
        }
    }

    BOOL RowRect(int row, wxRect& screen) {
        const size_t count = GetItemCount();
        const size_t shown = row < 0 ? count - 1 : static_cast<size_t>(row);
        if (shown < count && !IsVisible(shown))
            ScrollToRow(shown);
        if (row < 0) {
            // A strip below the last row, when the list shows one.
            wxRect last = count > 0 ? GetItemRect(count - 1) : wxRect(0, 0, GetClientSize().x, 0);
            screen = wxRect(last.x, last.GetBottom() + 1, last.width, std::min(6, GetClientSize().y - last.GetBottom() - 2));
            if (count > 0 && last.IsEmpty())
                return FALSE;
        } else {
            if (static_cast<size_t>(row) >= count)
                return FALSE;
            screen = GetItemRect(static_cast<size_t>(row));
        }
        if (screen.IsEmpty())
            return FALSE;
        screen.SetPosition(ClientToScreen(screen.GetPosition()));
        return TRUE;
    }

    // The first and last rows drawn whole in the list's client area, from the rows' places.
    BOOL RowsShown(int& first, int& last) const {
        first = last = -1;
        const wxSize client = GetClientSize();
        for (size_t i = GetVisibleRowsBegin(); i < GetVisibleRowsEnd() && i < GetItemCount(); ++i) {
            const wxRect row = GetItemRect(i);
            if (row.IsEmpty() || row.y < 0 || row.GetBottom() >= client.y)
                continue;
            if (first < 0)
                first = static_cast<int>(i);
            last = static_cast<int>(i);
        }
        return first >= 0;
    }

    // Whether the list shows the model's selection (and, in a multiple-selection list, its caret).
    bool ShowsModel() const {
        HWND h = m_hWnd;
        if (!AfxIsWindow(h) || GetItemCount() != h->items.size())
            return false;
        if (!IsMultiple(h))
            return GetSelection() == (h->curSel >= 0 && h->curSel < static_cast<int>(h->items.size()) ? h->curSel : wxNOT_FOUND);
        for (size_t i = 0; i < h->items.size(); ++i)
            if (IsSelected(i) != (h->items[i].selected != FALSE))
                return false;
        const int caret = h->caret >= 0 && h->caret < static_cast<int>(h->items.size()) ? h->caret : wxNOT_FOUND;
        return IsCurrent(static_cast<size_t>(caret));
    }

private:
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

BOOL WxListBoxShowsModel(wxWindow* win) {
    auto* list = dynamic_cast<CWxListBox*>(win);
    return !list || list->ShowsModel();
}

BOOL WxListBoxShown(wxWindow* win, std::vector<int>& selected, int& caret) {
    auto* list = dynamic_cast<CWxListBox*>(win);
    if (list)
        list->Shown(selected, caret);
    return list != nullptr;
}

BOOL WxListBoxRowRect(wxWindow* win, int row, wxRect& screen) {
    auto* list = dynamic_cast<CWxListBox*>(win);
    return list && list->RowRect(row, screen);
}

BOOL WxListBoxRowsShown(wxWindow* win, int& first, int& last) {
    auto* list = dynamic_cast<CWxListBox*>(win);
    return list && list->RowsShown(first, last);
}

int WxListBoxRowHeight(wxWindow* win) {
    auto* list = dynamic_cast<CWxListBox*>(win);
    return list ? list->RowHeight() : 0;
}

int WxListBoxTextWidth(wxWindow* win) {
    auto* list = dynamic_cast<CWxListBox*>(win);
    return list ? list->NeededWidth() : 0;
}
