// Native forms of the scroll bar, the combo boxes and the list view. The model keeps the items,
// the selection and the order; these controls show what the model holds (a record combo box's
// list only ever holds the page the model filled) and turn the user's actions into the model's:
//   simple combo     an edit over a list; a click copies the item into the edit, a double-click
//                    is the combo's double-click, typing is the edit's change;
//   drop-down        wxComboBox; picking an item (mouse or keys) gives CBN_SELCHANGE then
//                    CBN_SELENDOK, typing CBN_EDITCHANGE (the model selects the item typed whole);
//   drop-down list   wxChoice;
//   scroll bar       range and thumb as the model holds them, a page step of its own; line, page,
//                    top, bottom and thumb release reach the parent as scroll codes, and the
//                    thumb goes back to where the model keeps it;
//   list view        report view; a click (left or right) selects and gives NM_CLICK with the
//                    column under the pointer, a click below the rows deselects, a double-click
//                    gives NM_DBLCLK, a heading click LVN_COLUMNCLICK, a dragged border the new
//                    width, a key LVN_KEYDOWN (the list then moves its own selection by the key,
//                    as a native list does, and the model follows every row the list selects or
//                    deselects). Space selects the focused row; an owner-data list's holder finds
//                    no row for a typed letter, so the list reads none.
#include "platform/ui/wx/WxInternal.h"

#include "platform/ui/ListCtrl.h"
#include "platform/ui/ScrollBar.h"

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/scrolbar.h>

#include <algorithm>

// The GTK calls that set an owner-data list's scroll bar.
extern "C" {
struct _GtkAdjustment;
using GtkAdjustment = _GtkAdjustment;
unsigned long gtk_scrolled_window_get_type();
int g_type_check_instance_is_a(void* instance, unsigned long type);
unsigned long g_signal_connect_data(void* instance, const char* signal, void (*handler)(), void* data,
                                    void (*destroy)(void*, void*), int flags);
GtkWidget* gtk_scrolled_window_get_vscrollbar(GtkWidget* scrolled);
GtkAdjustment* gtk_range_get_adjustment(GtkWidget* range);
double gtk_adjustment_get_lower(GtkAdjustment* adjustment);
double gtk_adjustment_get_upper(GtkAdjustment* adjustment);
double gtk_adjustment_get_page_size(GtkAdjustment* adjustment);
void gtk_adjustment_set_value(GtkAdjustment* adjustment, double value);
}

namespace {

CWnd* Target(HWND h) { return AfxIsWindow(h) && h->parent ? CWnd::FromHandle(h->parent) : nullptr; }
int Id(HWND h) { return static_cast<int>(h->id); }

wxArrayString ItemTexts(HWND h) {
    wxArrayString texts;
    for (const CListItem& item : h->items)
        texts.Add(WxFromCp1252(item.text));
    return texts;
}

// The model's items, rewritten whole when they differ.
template <class TList>
void PushItemTexts(TList* list, HWND h) {
    wxArrayString texts = ItemTexts(h);
    bool same = list->GetCount() == texts.size();
    for (unsigned i = 0; same && i < texts.size(); ++i)
        same = list->GetString(i) == texts[i];
    if (!same) {
        list->Clear();
        if (!texts.empty())
            list->Append(texts);
    }
}

template <class TList>
void PushItems(TList* list, HWND h) {
    PushItemTexts(list, h);
    int sel = h->curSel;
    if (list->GetSelection() != sel)
        list->SetSelection(sel >= 0 && sel < static_cast<int>(list->GetCount()) ? sel : wxNOT_FOUND);
}

// The drop-down combo's native. Its list opens on the item it last had active, even once none is
// (typing clears it), until its items are set again.
class CWxDropDown : public wxComboBox {
public:
    using wxComboBox::wxComboBox;
    bool m_bListHadActive = false;   // an item was active since the items were last set
};

// The drop-down combo: its list's active item is the model's selection when the edit shows that
// item's text as it stands, none otherwise (a typed "uwi" selects "UWI" in the model, while the
// edit keeps what was typed), and the list then opens on none. Setting the active item writes its
// text into the edit; the text is written only when it still differs. Either way the caret goes to
// its end, so that typing goes on after it.
void PushDropDown(CWxDropDown* combo, HWND h) {
    PushItemTexts(combo, h);
    const wxString text = WxFromCp1252(h->text);
    const int sel = h->curSel;
    const int active = sel >= 0 && sel < static_cast<int>(combo->GetCount()) && combo->GetString(sel) == text ? sel : wxNOT_FOUND;
    if (active == wxNOT_FOUND && combo->m_bListHadActive) {
        const long caret = combo->GetInsertionPoint();
        const wxArrayString items = combo->GetStrings();
        combo->Clear();   // the edit's text too
        if (!items.empty())
            combo->Append(items);
        combo->ChangeValue(text);
        combo->SetInsertionPoint(std::min<long>(caret, combo->GetLastPosition()));
        combo->m_bListHadActive = false;
    }
    combo->m_bListHadActive = combo->m_bListHadActive || active != wxNOT_FOUND;
    if (combo->GetSelection() != active) {
        combo->SetSelection(active);   // none keeps the edit's text
        if (active != wxNOT_FOUND)
            combo->SetInsertionPointEnd();
    }
    if (combo->GetValue() != text) {
        combo->ChangeValue(text);
        combo->SetInsertionPointEnd();
    }
}

// The simple combo box: an edit over a list.
class CWxSimpleCombo : public wxPanel {
public:
    CWxSimpleCombo(CWxUiDriver& driver, wxWindow* parent, HWND h, const wxPoint& pos, const wxSize& size)
        : wxPanel(parent, wxID_ANY, pos, size), m_hWnd(h) {
        CWxUiDriver* d = &driver;
        m_edit = new wxTextCtrl(this, wxID_ANY);
        m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               wxLB_SINGLE | wxLB_NEEDED_SB);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_edit, 0, wxEXPAND);
        sizer->Add(m_list, 1, wxEXPAND);
        // Laid out at once: a list first shown at the toolkit's default size is too small for its
        // scroll bar, which the toolkit reports on the terminal.
        SetSizer(sizer);
        Layout();
        m_edit->Bind(wxEVT_TEXT, [d, h, this](wxCommandEvent&) {
            if (d->IsSyncing())
                return;
            CString typed = Cp1252FromWx(m_edit->GetValue());
            d->Dispatch([h, typed] {
                if (CWnd* t = Target(h))
                    t->UserType(Id(h), typed);
            });
        });
        m_list->Bind(wxEVT_LISTBOX, [d, h](wxCommandEvent& event) {
            if (d->IsSyncing() || event.GetSelection() < 0)
                return;
            int index = event.GetSelection();
            d->Dispatch([h, index] {
                if (CWnd* t = Target(h); t && index < static_cast<int>(h->items.size()))
                    t->UserSelect(Id(h), index);
            });
        });
        m_list->Bind(wxEVT_LISTBOX_DCLICK, [d, h](wxCommandEvent& event) {
            if (d->IsSyncing() || event.GetSelection() < 0)
                return;
            int index = event.GetSelection();
            d->Dispatch([h, index] {
                if (CWnd* t = Target(h); t && index < static_cast<int>(h->items.size()))
                    t->UserDblClk(Id(h), index);
            });
        });
    }
    void Push() {
        wxString text = WxFromCp1252(m_hWnd->text);
        if (m_edit->GetValue() != text)
            m_edit->ChangeValue(text);
        PushItems(m_list, m_hWnd);
    }
    int RowHeight() const { return m_list->GetCharHeight() + 8; }

private:
    HWND m_hWnd;
    wxTextCtrl* m_edit;
    wxListBox* m_list;
};

// A scroll bar's page step: unlike its line step (one position), so that the toolkit reports a
// click in the trough as paging (SB_PAGEUP, SB_PAGEDOWN) and never as a line. The model's pager
// bars rest in the middle of their range, where a page step always moves the whole step.
constexpr int kScrollPageStep = 2;

void PushScrollBar(HWND h, wxScrollBar* bar) {
    int low = std::min(h->scrollMin, h->scrollMax);
    int high = std::max(h->scrollMin, h->scrollMax);
    int position = h->scrollPos - low;
    if (bar->GetRange() != high - low + 1 || bar->GetThumbPosition() != position ||
        bar->GetPageSize() != kScrollPageStep)
        bar->SetScrollbar(position, 1, high - low + 1, kScrollPageStep);
}

wxWindow* CreateScrollBar(CWxUiDriver& driver, HWND h, wxWindow* parent, const wxPoint& pos, const wxSize& size) {
    auto* bar = new wxScrollBar(parent, wxID_ANY, pos, size, (h->style & SBS_VERT) ? wxSB_VERTICAL : wxSB_HORIZONTAL);
    CWxUiDriver* d = &driver;
    auto bind = [d, h, bar](const auto& type, UINT code) {
        bar->Bind(type, [d, h, bar, code](wxScrollEvent& event) {
            if (d->IsSyncing())
                return;
            int low = std::min(h->scrollMin, h->scrollMax);
            int pos = event.GetPosition() + low;
            d->Dispatch([h, code, pos] {
                if (CWnd* t = Target(h))
                    t->UserScroll(Id(h), code, pos);
            });
            // The thumb goes back to where the model keeps it.
            if (AfxIsWindow(h))
                bar->CallAfter([h, bar] {
                    if (AfxIsWindow(h))
                        PushScrollBar(h, bar);
                });
        });
    };
    bind(wxEVT_SCROLL_LINEUP, SB_LINEUP);
    bind(wxEVT_SCROLL_LINEDOWN, SB_LINEDOWN);
    bind(wxEVT_SCROLL_PAGEUP, SB_PAGEUP);
    bind(wxEVT_SCROLL_PAGEDOWN, SB_PAGEDOWN);
    bind(wxEVT_SCROLL_TOP, SB_TOP);
    bind(wxEVT_SCROLL_BOTTOM, SB_BOTTOM);
    bind(wxEVT_SCROLL_THUMBRELEASE, SB_THUMBPOSITION);
    return bar;
}

wxWindow* CreateCombo(CWxUiDriver& driver, HWND h, wxWindow* parent, const wxPoint& pos, const wxSize& size) {
    CWxUiDriver* d = &driver;
    DWORD type = h->style & CBS_TYPEMASK;
    if (type == CBS_SIMPLE)
        return new CWxSimpleCombo(driver, parent, h, pos, size);
    auto select = [d, h](wxCommandEvent& event) {
        if (d->IsSyncing() || event.GetSelection() < 0)
            return;
        int index = event.GetSelection();
        d->Dispatch([h, index] {
            if (CWnd* t = Target(h); t && index < static_cast<int>(h->items.size()))
                t->UserSelect(Id(h), index);
        });
    };
    if (type == CBS_DROPDOWNLIST) {
        auto* choice = new wxChoice(parent, wxID_ANY, pos, wxDefaultSize);
        choice->Bind(wxEVT_CHOICE, select);
        return choice;
    }
    auto* combo = new CWxDropDown(parent, wxID_ANY, wxString(), pos, wxSize(size.x, -1));
    // An item picked from the list (mouse or keys) writes its text into the edit before the pick
    // itself is reported: that text is the pick's, not typing, and either event takes the pick
    // once; the edit then shows it whole from its start, selected, as typing replaces it. Typing
    // leaves the list without an active item.
    auto pick = [d, h](int index) {
        d->Dispatch([h, index] {
            CWnd* t = Target(h);
            if (!t || index >= static_cast<int>(h->items.size()))
                return;
            if (h->curSel == index && h->text == h->items[static_cast<size_t>(index)].text)
                return;   // taken already, by the other event of the same pick
            t->UserSelect(Id(h), index);
        });
    };
    combo->Bind(wxEVT_COMBOBOX, [d, pick, combo](wxCommandEvent& event) {
        if (d->IsSyncing() || event.GetSelection() < 0)
            return;
        pick(event.GetSelection());
        if (combo->GetSelection() == event.GetSelection())
            combo->SelectAll();   // the caret at the start (the toolkit's selection ends there)
    });
    combo->Bind(wxEVT_TEXT, [d, h, combo, pick](wxCommandEvent&) {
        if (d->IsSyncing())
            return;
        const wxString value = combo->GetValue();
        const int active = combo->GetSelection();
        if (active >= 0 && combo->GetString(active) == value) {
            pick(active);
            return;
        }
        CString typed = Cp1252FromWx(value);
        d->Dispatch([h, typed] {
            if (CWnd* t = Target(h))
                t->UserType(Id(h), typed);
        });
    });
    return combo;
}

// The keys a list view reports to the model, as virtual keys; 0 for the others.
UINT VirtualKey(int code) {
    switch (code) {
    case WXK_PAGEUP: return VK_PRIOR;
    case WXK_PAGEDOWN: return VK_NEXT;
    case WXK_UP: return VK_UP;
    case WXK_DOWN: return VK_DOWN;
    default: return 0;
    }
}

// The main key of a keypad navigation key, which the list itself does not take; 0 for others.
int MainKeyOfKeypad(int code) {
    switch (code) {
    case WXK_NUMPAD_UP: return WXK_UP;
    case WXK_NUMPAD_DOWN: return WXK_DOWN;
    case WXK_NUMPAD_HOME: return WXK_HOME;
    case WXK_NUMPAD_END: return WXK_END;
    case WXK_NUMPAD_PAGEUP: return WXK_PAGEUP;
    case WXK_NUMPAD_PAGEDOWN: return WXK_PAGEDOWN;
    default: return 0;
    }
}

// The characters the list's own type-ahead search takes.
bool IsSearchCharacter(int code) {
    return (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') ||
           code == '_' || code == '+' || code == '*' || code == '-';
}

// A list view's column widths are the template font's pixels, as the program's widths and the
// settings' are (an average character 6 pixels wide); the native list shows them in its own font's.
constexpr int kTemplateCharWidth = 6;

int NativeCharWidth(HWND h) { return WxDriver() ? WxDriver()->BaseUnitsOf(h).cx : kTemplateCharWidth; }
int NativeWidth(HWND h, int width) { return MulDiv(width, NativeCharWidth(h), kTemplateCharWidth); }
int ModelWidth(HWND h, int width) { return MulDiv(width, kTemplateCharWidth, NativeCharWidth(h)); }

// What a cell takes besides its text: the list draws the text a little in from the column's left
// edge, and only when it ends some pixels before the right one (otherwise it cuts it).
constexpr int kCellMargins = 8;

// The column under a point of the list view, from the column widths.
int ColumnAt(HWND h, int x) {
    int right = 0;
    for (size_t i = 0; i < h->columns.size(); ++i) {
        right += NativeWidth(h, h->columns[i].width);
        if (x < right)
            return static_cast<int>(i);
    }
    return 0;
}

// The scroll bar of an owner-data list moves to where it is sent at once: a click in its trough
// would otherwise glide there through the frames of an animation, each showing rows the list
// must ask its holder for, however far apart (a database query each, for the finder's wells).
int SetScrollValueAtOnce(GtkWidget* range, int, double value, void*) {
    GtkAdjustment* adjustment = gtk_range_get_adjustment(range);
    const double last = gtk_adjustment_get_upper(adjustment) - gtk_adjustment_get_page_size(adjustment);
    gtk_adjustment_set_value(adjustment, std::clamp(value, gtk_adjustment_get_lower(adjustment),
                                                    std::max(last, gtk_adjustment_get_lower(adjustment))));
    return TRUE;   // the range's own handler would animate
}

void MoveAtOnce(GtkWidget* scrolled) {
    if (!scrolled || !g_type_check_instance_is_a(scrolled, gtk_scrolled_window_get_type()))
        return;
    if (GtkWidget* bar = gtk_scrolled_window_get_vscrollbar(scrolled))
        g_signal_connect_data(bar, "change-value", reinterpret_cast<void (*)()>(&SetScrollValueAtOnce), nullptr, nullptr, 0);
}

class CWxReportList : public wxListCtrl {
    enum class Input { Click, DoubleClick, Key };

public:
    CWxReportList(CWxUiDriver& driver, wxWindow* parent, HWND h, const wxPoint& pos, const wxSize& size)
        : wxListCtrl(parent, wxID_ANY, pos, size,
                     wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN | ((h->style & LVS_OWNERDATA) ? wxLC_VIRTUAL : 0)),
          m_hWnd(h) {
        CWxUiDriver* d = &driver;
        // Which input the list's next selection changes come from: a click reports the column
        // under the pointer, a key only the row.
        auto pointer = [this](wxMouseEvent& event, Input input) {
            m_lastX = CalcUnscrolledPosition(event.GetPosition()).x;
            m_input = input;
            event.Skip();
        };
        Bind(wxEVT_LEFT_DOWN, [d, h, this, pointer](wxMouseEvent& event) {
            pointer(event, Input::Click);
            int flags = 0;
            if (d->IsSyncing() || HitTest(event.GetPosition(), flags) != wxNOT_FOUND)
                return;
            // Below the rows: the model deselects every row, and the list shows it.
            event.Skip(false);
            int column = ColumnAt(h, m_lastX);
            d->Dispatch([h, column] {
                if (CWnd* t = Target(h))
                    t->UserListClick(Id(h), -1, column);
            });
        });
        Bind(wxEVT_RIGHT_DOWN, [pointer](wxMouseEvent& event) { pointer(event, Input::Click); });
        Bind(wxEVT_LEFT_DCLICK, [pointer](wxMouseEvent& event) { pointer(event, Input::DoubleClick); });
        Bind(wxEVT_KEY_DOWN, [d, h, this](wxKeyEvent& event) {
            m_input = Input::Key;
            const int key = event.GetKeyCode();
            if (d->IsSyncing() || event.AltDown()) {
                event.Skip();
                return;
            }
            // Space selects the focused row (the list would take it for a double-click); with Ctrl
            // the list toggles the row itself.
            if ((key == WXK_SPACE || key == WXK_NUMPAD_SPACE) && !event.ControlDown()) {
                long focused = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
                if (focused >= 0)
                    d->Dispatch([h, focused] {
                        if (CWnd* t = Target(h))
                            t->UserListSelect(Id(h), static_cast<int>(focused), TRUE);
                    });
                return;
            }
            // A keypad navigation key goes as its main key: reported, then moved by the list.
            const int main = MainKeyOfKeypad(key);
            wxWindow* rows = wxWindow::FindFocus();
            if (main == 0 || !rows || rows->GetParent() != this) {
                event.Skip();
                return;
            }
            if (UINT vk = VirtualKey(main))
                d->Dispatch([h, vk] {
                    if (CWnd* t = Target(h))
                        t->UserListKey(Id(h), vk);
                });
            wxKeyEvent moved(event);
            moved.SetEventType(wxEVT_CHAR);
            moved.m_keyCode = main;
            moved.SetEventObject(rows);
            rows->GetEventHandler()->ProcessEvent(moved);
        });
        Bind(wxEVT_CHAR, [this](wxKeyEvent& event) {
            m_input = Input::Key;
            const int code = event.GetKeyCode();
            if ((code == WXK_PAGEDOWN || code == WXK_PAGEUP) && !event.AltDown() && PageCaret(code == WXK_PAGEDOWN))
                return;
            // The list's own search would read the text of every row of an owner-data list.
            if (IsVirtual() && !event.HasModifiers() && IsSearchCharacter(event.GetKeyCode()))
                return;
            event.Skip();
        });
        Bind(wxEVT_LIST_ITEM_SELECTED, [d, h, this](wxListEvent& event) {
            if (d->IsSyncing())
                return;
            int item = static_cast<int>(event.GetIndex());
            int column = ColumnAt(h, m_lastX);
            bool click = m_input != Input::Key;
            d->Dispatch([h, item, column, click] {
                if (CWnd* t = Target(h))
                    click ? t->UserListClick(Id(h), item, column) : t->UserListSelect(Id(h), item, TRUE);
            });
        });
        // A click on a row deselects the old one first, then selects: the selection reports it.
        // A key's deselection (Ctrl+Space, the old row of an arrow key) goes to the model.
        Bind(wxEVT_LIST_ITEM_DESELECTED, [d, h, this](wxListEvent& event) {
            if (d->IsSyncing() || m_input != Input::Key)
                return;
            int item = static_cast<int>(event.GetIndex());
            d->Dispatch([h, item] {
                if (CWnd* t = Target(h))
                    t->UserListSelect(Id(h), item, FALSE);
            });
        });
        // The list also activates a row by Space and Return; only a double-click is NM_DBLCLK.
        Bind(wxEVT_LIST_ITEM_ACTIVATED, [d, h, this](wxListEvent& event) {
            if (d->IsSyncing() || m_input != Input::DoubleClick)
                return;
            int item = static_cast<int>(event.GetIndex());
            int column = ColumnAt(h, m_lastX);
            d->Dispatch([h, item, column] {
                if (CWnd* t = Target(h))
                    t->UserListDblClk(Id(h), item, column);
            });
        });
        Bind(wxEVT_LIST_COL_CLICK, [d, h](wxListEvent& event) {
            if (d->IsSyncing())
                return;
            int column = event.GetColumn();
            d->Dispatch([h, column] {
                if (CWnd* t = Target(h))
                    t->UserColumnClick(Id(h), column);
            });
        });
        Bind(wxEVT_LIST_KEY_DOWN, [d, h](wxListEvent& event) {
            event.Skip();
            if (d->IsSyncing())
                return;
            UINT key = VirtualKey(event.GetKeyCode());
            if (key == 0)
                return;
            d->Dispatch([h, key] {
                if (CWnd* t = Target(h))
                    t->UserListKey(Id(h), key);
            });
        });
        Bind(wxEVT_LIST_COL_END_DRAG, [d, h, this](wxListEvent& event) {
            event.Skip();
            int column = event.GetColumn();
            CallAfter([d, h, this, column] {
                if (!AfxIsWindow(h) || column < 0 || column >= GetColumnCount())
                    return;
                int width = ModelWidth(h, GetColumnWidth(column));
                d->Dispatch([h, column, width] {
                    if (CWnd* t = Target(h))
                        t->UserColumnWidth(Id(h), column, width);
                });
            });
        });
        if (IsVirtual())
            MoveAtOnce(GetHandle());
    }

    HWND Handle() const { return m_hWnd; }

    // The height of one row: a shown row's, else the font's line with the image and the margin
    // the list adds.
    int RowHeight() const {
        wxRect rect;
        if (GetItemCount() > 0 && GetItemRect(0, rect))
            return rect.height;
        int height = GetCharHeight();
        if (m_pShownImages && m_pShownImages->IsCreated())
            height = std::max(height, static_cast<int>(m_pShownImages->GetImageSize().cy));
        return height + 4;
    }

    void Push() {
        HWND h = m_hWnd;
        PushImages();
        bool columnsSame = GetColumnCount() == static_cast<int>(h->columns.size());
        for (int i = 0; columnsSame && i < GetColumnCount(); ++i) {
            wxListItem column;
            column.SetMask(wxLIST_MASK_TEXT);
            GetColumn(i, column);
            columnsSame = column.GetText() == WxFromCp1252(h->columns[static_cast<size_t>(i)].heading);
        }
        if (!columnsSame) {
            DeleteAllColumns();
            for (size_t i = 0; i < h->columns.size(); ++i)
                InsertColumn(static_cast<long>(i), WxFromCp1252(h->columns[i].heading), wxLIST_FORMAT_LEFT,
                             NativeWidth(h, h->columns[i].width));
        }
        for (int i = 0; i < GetColumnCount(); ++i) {
            const int width = NativeWidth(h, h->columns[static_cast<size_t>(i)].width);
            if (GetColumnWidth(i) != width && ModelWidth(h, GetColumnWidth(i)) != h->columns[static_cast<size_t>(i)].width)
                SetColumnWidth(i, width);
        }
        if (IsVirtual()) {
            PushOwnerData();
            return;
        }
        // Rows: rewritten whole when they differ from the model's.
        const int rows = static_cast<int>(h->items.size());
        Freeze();
        if (GetItemCount() != rows)
            DeleteAllItems();
        for (int r = 0; r < rows; ++r) {
            const CListItem& item = h->items[static_cast<size_t>(r)];
            if (r >= GetItemCount())
                InsertItem(r, WxFromCp1252(item.text), -1);
            else if (GetItemText(r, 0) != WxFromCp1252(item.text))
                SetItem(r, 0, WxFromCp1252(item.text));
            for (size_t c = 1; c < h->columns.size(); ++c) {
                wxString text = c <= item.subItems.size() ? WxFromCp1252(item.subItems[c - 1]) : wxString();
                if (GetItemText(r, static_cast<int>(c)) != text)
                    SetItem(r, static_cast<int>(c), text);
            }
            bool selected = GetItemState(r, wxLIST_STATE_SELECTED) != 0;
            if (selected != (item.selected != FALSE))
                SetItemState(r, item.selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
        }
        Thaw();
    }

    void Shown(std::vector<int>& selected, int& caret) const {
        for (long r = -1; (r = GetNextItem(r, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) >= 0;)
            selected.push_back(static_cast<int>(r));
        caret = static_cast<int>(GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED));
    }

    BOOL RowRect(int row, int column, wxRect& screen) {
        const long count = GetItemCount();
        if (count > 0)
            EnsureVisible(row < 0 ? count - 1 : std::min<long>(row, count - 1));
        wxRect rect;
        if (row < 0) {
            // A strip below the last row, when the list shows one.
            if (count == 0 || !GetItemRect(count - 1, rect))
                return FALSE;
            rect = wxRect(rect.x, rect.GetBottom() + 2, rect.width, std::min(6, GetClientSize().y - rect.GetBottom() - 3));
        } else if (row >= count || !GetItemRect(row, rect)) {
            return FALSE;
        }
        for (int c = 0; c < column && c < GetColumnCount(); ++c)
            rect.x += GetColumnWidth(c);
        if (column > 0 && column < GetColumnCount())
            rect.width = GetColumnWidth(column);
        if (rect.IsEmpty() || rect.y < 0 || rect.GetBottom() >= GetClientSize().y)
            return FALSE;
        screen = wxRect(ClientToScreen(rect.GetPosition()), rect.GetSize());
        return TRUE;
    }

    // The first and last rows drawn whole between the column headings and the list's bottom edge.
    BOOL RowsShown(int& first, int& last) const {
        first = last = -1;
        // The rows' own window: the tallest part of the list (the headings are the other).
        const wxWindow* rows = nullptr;
        for (const wxWindow* child : GetChildren())
            if (!rows || child->GetSize().y > rows->GetSize().y)
                rows = child;
        if (!rows)
            return FALSE;
        const wxRect area(rows->ClientToScreen(wxPoint(0, 0)), rows->GetClientSize());
        const long count = GetItemCount();
        for (long i = std::max(0L, GetTopItem()); i < count; ++i) {
            wxRect row;
            if (!GetItemRect(i, row))
                break;
            row.SetPosition(ClientToScreen(row.GetPosition()));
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

    // Page Down and Page Up: the caret, and with it the selection, moves by the rows drawn whole
    // less one (a row cut by a pixel is not shown, as a Down key scrolls to show it), to the end
    // of the list at most, and the list scrolls to show it; the toolkit's own count would take a
    // cut row for a shown one. FALSE (the toolkit's move) when no row is the caret or none shows.
    bool PageCaret(bool down) {
        const long count = GetItemCount();
        const long caret = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        int first = -1, last = -1;
        if (caret < 0 || caret >= count || !RowsShown(first, last))
            return false;
        const long step = std::max(1, last - first);
        const long target = std::clamp(caret + (down ? step : -step), 0L, count - 1);
        if (target != caret)
            SetItemState(target, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        EnsureVisible(target);
        return true;
    }

    // Whether the list shows the model's selected rows.
    bool ShowsModel() const {
        HWND h = m_hWnd;
        if (!AfxIsWindow(h))
            return true;
        int rows = 0, selected = -1;
        if (IsVirtual()) {
            if (!AfxListOwnerData(h, rows, selected))
                return true;
            return GetItemCount() == rows && OwnerDataSelected(selected) == selected;
        }
        if (GetItemCount() != static_cast<int>(h->items.size()))
            return false;
        for (int r = 0; r < GetItemCount(); ++r)
            if ((GetItemState(r, wxLIST_STATE_SELECTED) != 0) != (h->items[static_cast<size_t>(r)].selected != FALSE))
                return false;
        return true;
    }

protected:
    // An owner-data list's cells come from the model's text source as they are drawn.
    wxString OnGetItemText(long item, long column) const override {
        if (m_bSelecting)
            return wxString();
        return WxFromCp1252(AfxListOwnerDataText(m_hWnd, static_cast<int>(item), static_cast<int>(column)));
    }
    int OnGetItemImage(long) const override { return -1; }

private:
    // The row an owner-data list shows selected: -1 for none, -2 for more than one. The list's
    // own search for a selected row goes through every row before it (a million in a large
    // list): the count of selected rows is asked first, and `likely` (the model's) looked at.
    long OwnerDataSelected(long likely) const {
        const int count = GetSelectedItemCount();
        if (count <= 0)
            return -1;
        if (count > 1)
            return -2;
        if (likely >= 0 && likely < GetItemCount() && GetItemState(likely, wxLIST_STATE_SELECTED) != 0)
            return likely;
        return GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    }

    // The number of rows and the selected row; the shown rows are drawn again.
    void PushOwnerData() {
        int rows = 0, selected = -1;
        if (!AfxListOwnerData(m_hWnd, rows, selected))
            return;
        if (GetItemCount() != rows)
            SetItemCount(rows);
        const long shown = OwnerDataSelected(selected);
        if (shown != selected) {
            // Each change's notice carries its row's texts, which nobody reads here: the list asks
            // the holder for none of them (a row far from those shown can cost it a read).
            m_bSelecting = true;
            if (shown != -1)
                SetItemState(shown >= 0 ? shown : -1, 0, wxLIST_STATE_SELECTED);   // -1: every row
            if (selected >= 0)
                SetItemState(selected, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            m_bSelecting = false;
        }
        const int ensure = AfxListTakeOwnerDataShown(m_hWnd);
        if (ensure >= 0 && ensure < rows)
            EnsureVisible(ensure);
        if (rows > 0)
            RefreshItems(GetTopItem(), std::min<long>(rows - 1, GetTopItem() + GetCountPerPage()));
    }

    void PushImages() {
        auto* model = static_cast<CImageList*>(m_hWnd->smallImages);
        if (model == m_pShownImages)
            return;
        m_pShownImages = model;
        if (!model || !model->IsCreated()) {
            SetImageList(nullptr, wxIMAGE_LIST_SMALL);
            return;
        }
        CSize size = model->GetImageSize();
        auto* images = new wxImageList(size.cx, size.cy, true);
        for (int i = 0; i < model->GetImageCount(); ++i) {
            std::vector<uint32_t> pixels = model->GetImagePixels(i);
            wxImage image(size.cx, size.cy);
            image.InitAlpha();
            for (int y = 0; y < size.cy; ++y)
                for (int x = 0; x < size.cx; ++x) {
                    uint32_t p = pixels[static_cast<size_t>(y * size.cx + x)];
                    image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
                    image.SetAlpha(x, y, (p >> 24) ? 255 : 0);
                }
            images->Add(wxBitmap(image));
        }
        AssignImageList(images, wxIMAGE_LIST_SMALL);
    }

    HWND m_hWnd;
    int m_lastX = 0;
    Input m_input = Input::Key;
    CImageList* m_pShownImages = nullptr;
    bool m_bSelecting = false;   // PushOwnerData sets the list's selection
};

}  // namespace

wxWindow* WxCreateListKind(CWxUiDriver& driver, HWND h, wxWindow* parent) {
    const wxPoint pos(h->rect.left, h->rect.top);
    const wxSize size(h->rect.Width(), h->rect.Height());
    switch (h->kind) {
    case UI_SCROLLBAR: return CreateScrollBar(driver, h, parent, pos, size);
    case UI_COMBOBOX: return CreateCombo(driver, h, parent, pos, size);
    case UI_LISTVIEW: return new CWxReportList(driver, parent, h, pos, size);
    default: return nullptr;
    }
}

BOOL WxPushListKind(HWND h, wxWindow* win) {
    if (auto* simple = dynamic_cast<CWxSimpleCombo*>(win)) {
        simple->Push();
        return TRUE;
    }
    if (auto* combo = dynamic_cast<CWxDropDown*>(win)) {
        PushDropDown(combo, h);
        return TRUE;
    }
    if (auto* choice = dynamic_cast<wxChoice*>(win)) {
        PushItems(choice, h);
        return TRUE;
    }
    if (auto* bar = dynamic_cast<wxScrollBar*>(win)) {
        PushScrollBar(h, bar);
        return TRUE;
    }
    if (auto* list = dynamic_cast<CWxReportList*>(win)) {
        list->Push();
        return TRUE;
    }
    return FALSE;
}

BOOL WxListViewShowsModel(wxWindow* win) {
    auto* list = dynamic_cast<CWxReportList*>(win);
    return !list || list->ShowsModel();
}

BOOL WxListViewShown(wxWindow* win, std::vector<int>& selected, int& caret) {
    auto* list = dynamic_cast<CWxReportList*>(win);
    if (list)
        list->Shown(selected, caret);
    return list != nullptr;
}

BOOL WxListViewRowRect(wxWindow* win, int row, int column, wxRect& screen) {
    auto* list = dynamic_cast<CWxReportList*>(win);
    return list && list->RowRect(row, column, screen);
}

BOOL WxListViewRowsShown(wxWindow* win, int& first, int& last) {
    auto* list = dynamic_cast<CWxReportList*>(win);
    return list && list->RowsShown(first, last);
}

BOOL WxIsListView(wxWindow* win) { return dynamic_cast<CWxReportList*>(win) != nullptr; }

int WxTemplateCharWidth() { return kTemplateCharWidth; }

int WxListViewColumnWidthFor(wxWindow* win, const CString& text) {
    auto* list = dynamic_cast<CWxReportList*>(win);
    if (!list)
        return 0;
    const int native = list->GetTextExtent(WxFromCp1252(text)).x + kCellMargins;
    // Rounded up: the width pushed back to the list is never narrower.
    const int perChar = NativeCharWidth(list->Handle());
    return (native * kTemplateCharWidth + perChar - 1) / perChar;
}

int WxListViewRowHeight(wxWindow* win) {
    if (auto* list = dynamic_cast<CWxReportList*>(win))
        return list->RowHeight();
    return 0;
}

int WxListRowHeight(wxWindow* win) {
    if (auto* simple = dynamic_cast<CWxSimpleCombo*>(win))
        return simple->RowHeight();
    return WxListBoxRowHeight(win);
}
