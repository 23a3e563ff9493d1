// The finder bench's native input hooks for an earlier tree (see FinderBaselineInput.h): built
// into that tree's wx backend, never into this one's, which has them in WxTesting.cpp.
#include "bench/app/FinderBaselineInput.h"

#include "platform/ui/wx/WxInternal.h"

#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include <algorithm>

extern "C" {
// Declared by hand rather than taken from the toolkit's headers; only AfxWxSetTroughClickWarps
// calls them.
void* gtk_settings_get_default();
void g_object_set(void* object, const char* first, ...);
}

namespace {

// Holds the epoch until the first input is sent, so a caller that takes the later of this and its
// own start keeps its start.
std::chrono::steady_clock::time_point s_lastInputSent;

// Returns true so it can sit inside an && chain: the time is noted only after the pointer move
// succeeds and just before the click or key goes out.
bool InputSent() {
    s_lastInputSent = std::chrono::steady_clock::now();
    return true;
}

// Null when there is no wx driver or when h is not a live window.
wxWindow* Native(HWND h) {
    CWxUiDriver* driver = WxDriver();
    return driver && AfxIsWindow(h) ? driver->NativeOf(h) : nullptr;
}

// Also null when the widget is not a wxListCtrl or is not on screen, so every list hook below
// refuses a hidden list.
wxListCtrl* ShownList(HWND h) {
    auto* list = dynamic_cast<wxListCtrl*>(Native(h));
    return list && list->IsShownOnScreen() ? list : nullptr;
}

}  // namespace

namespace finder_input {

std::chrono::steady_clock::time_point AfxWxLastInputSent() { return s_lastInputSent; }

BOOL AfxWxClickControlAt(HWND h, int x, int y) {
    wxWindow* win = Native(h);
    if (!win || !win->IsShownOnScreen())
        return FALSE;
    wxUIActionSimulator sim;
    return sim.MouseMove(win->GetScreenRect().GetPosition() + wxPoint(x, y)) && InputSent() && sim.MouseClick();
}

// An unknown name returns FALSE without noting a time, and names match case-sensitively.
BOOL AfxWxPressNamedKey(const char* key) {
    static const struct {
        const char* name;
        int key;
    } keys[] = {{"Home", WXK_HOME}, {"End", WXK_END}, {"PageUp", WXK_PAGEUP}, {"PageDown", WXK_PAGEDOWN},
                {"Up", WXK_UP},     {"Down", WXK_DOWN}};
    const auto* named = std::find_if(std::begin(keys), std::end(keys), [&](const auto& k) { return CString(key) == k.name; });
    wxUIActionSimulator sim;
    return named != std::end(keys) && InputSent() && sim.Char(named->key, wxMOD_NONE);
}

// A row still partly outside the client area after EnsureVisible gives FALSE. The click lands 12
// px from the row's left edge, or at half the width when the row is narrower than 24 px.
BOOL AfxWxClickListRow(HWND h, int row) {
    wxListCtrl* list = ShownList(h);
    if (!list || row < 0 || row >= list->GetItemCount())
        return FALSE;
    list->EnsureVisible(row);
    wxRect rect;
    if (!list->GetItemRect(row, rect) || rect.IsEmpty() || rect.y < 0 || rect.GetBottom() >= list->GetClientSize().y)
        return FALSE;
    const wxPoint at = list->ClientToScreen(wxPoint(rect.x + std::min(12, rect.width / 2), rect.y + rect.height / 2));
    wxUIActionSimulator sim;
    return sim.MouseMove(at) && InputSent() && sim.MouseClick();
}

// x is the sum of the earlier columns' widths. For example, widths 100 and 80 followed by a 30 px
// column 2 give 180 + 15 = 195, at 8 px down.
BOOL AfxWxClickListHeader(HWND h, int column) {
    wxListCtrl* list = ShownList(h);
    if (!list || column < 0 || column >= list->GetColumnCount())
        return FALSE;
    int x = 0;
    for (int c = 0; c < column; ++c)
        x += list->GetColumnWidth(c);
    return AfxWxClickControlAt(h, x + std::min(list->GetColumnWidth(column) / 2, 20), 8);
}

BOOL AfxWxGetNativeListRowsShown(HWND h, int& first, int& last) {
    first = last = -1;
    wxListCtrl* list = ShownList(h);
    if (!list)
        return FALSE;
    // The rows' own window: the tallest part of the list (the headings are the other).
    const wxWindow* rows = nullptr;
    for (const wxWindow* child : list->GetChildren())
        if (!rows || child->GetSize().y > rows->GetSize().y)
            rows = child;
    if (!rows)
        return FALSE;
    const wxRect area(rows->ClientToScreen(wxPoint(0, 0)), rows->GetClientSize());
    const long count = list->GetItemCount();
    // Starts at the top item and stops at the first row below the area. Rows cut off at either
    // edge are skipped, so first and last are whole rows only.
    for (long i = std::max(0L, list->GetTopItem()); i < count; ++i) {
        wxRect row;
        if (!list->GetItemRect(i, row))
            break;
        row.SetPosition(list->ClientToScreen(row.GetPosition()));
        if (row.y > area.GetBottom())
            break;
        if (row.y < area.y || row.GetBottom() > area.GetBottom())
            continue;
        if (first < 0)
            first = static_cast<int>(i);
        last = static_cast<int>(i);
    }
    return first >= 0;
}

void AfxWxSetNativeFocus(HWND h) {
    if (wxWindow* win = Native(h))
        win->SetFocus();
}

void AfxWxSetTroughClickWarps(BOOL bWarps) {
    // Changes the process-wide GTK setting; the trailing nullptr ends g_object_set's property
    // list.
    g_object_set(gtk_settings_get_default(), "gtk-primary-button-warps-slider", bWarps ? 1 : 0, nullptr);
}

}  // namespace finder_input
