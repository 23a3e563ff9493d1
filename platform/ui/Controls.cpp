// The standard controls' operations on their window state, and the text rules of the model
// (Windows-1252 case mapping, the sort order of sorted lists).
#include "platform/ui/Controls.h"

#include "platform/ui/UiDriver.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

// ---------------------------------------------------------------- text rules

namespace {

// Pairs with the DECLARE_DYNAMIC in each control class of Controls.h; the classes add no data, so
// all their state lives in the HWND.
unsigned char UpperByte(unsigned char c) {
    // Each small letter handled here sits 0x20 above its capital, so one subtraction gives it;
    // bytes no rule names come back unchanged, and applying the function twice gives the same
    // result as once.
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 0x20);
    // 0xFF lies outside this range and is mapped by the switch below, not by the 0x20 shift.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A: return 0x8A;   // s caron
    case 0x9C: return 0x8C;   // oe
    case 0x9E: return 0x8E;   // z caron
    case 0xFF: return 0x9F;   // y diaeresis
    default: return c;
    }
}

// Exact inverse of UpperByte on every byte UpperByte changes, e.g. 0xC0 goes to 0xE0 and 0x8A to
// 0x9A; other bytes, 0xD7 included, stay.
unsigned char LowerByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

// A prefix longer than the text is rejected before Left is taken, so Left always gets a length
// within the text.
BOOL StartsWithNoCase(const CString& text, const CString& prefix) {
    if (prefix.GetLength() > text.GetLength())
        return FALSE;
    return AfxCompareListText(text.Left(prefix.GetLength()), prefix) == 0;
}

// Searches items after `start` (-1: from the top), wrapping around to `start` itself.
int FindItem(const std::vector<CListItem>& items, int start, const CString& text, BOOL exact) {
    int count = static_cast<int>(items.size());
    if (count == 0)
        return -1;
    // A start outside the list means from the top; e.g. count 5, start 2 checks rows 3, 4, 0, 1,
    // 2, so the start row itself is tried last.
    int from = (start < 0 || start >= count) ? 0 : start + 1;
    for (int n = 0; n < count; ++n) {
        int i = (from + n) % count;
        // Both modes compare through AfxCompareListText, so case never counts in either search.
        BOOL match = exact ? AfxCompareListText(items[i].text, text) == 0 : StartsWithNoCase(items[i].text, text);
        if (match)
            return i;
    }
    return -1;
}

// Where a sorted list puts a new item: after every item that does not sort after it.
int SortedPosition(const std::vector<CListItem>& items, const CString& text) {
    int i = 0;
    // The <= 0 lets equal items go first: with "apple", "Banana", inserting "banana" compares
    // equal to "Banana" and lands at index 2.
    while (i < static_cast<int>(items.size()) && AfxCompareListText(items[i].text, text) <= 0)
        ++i;
    return i;
}

int InsertItem(HWND h, int index, const CString& text) {
    int count = static_cast<int>(h->items.size());
    // Any out-of-range index, -1 included, means append, which is how unsorted AddString and
    // InsertString(-1) reach the end.
    if (index < 0 || index > count)
        index = count;
    h->items.insert(h->items.begin() + index, CListItem{text, 0, FALSE, {}});
    // Selection and caret follow their item: curSel 2 with an insert at 0 becomes 3; -1 stays -1
    // because index is never negative here.
    if (h->curSel >= index)
        ++h->curSel;
    if (h->caret >= index)
        ++h->caret;
    // Every state change below bumps this counter, failures of SetCurSel included.
    ++h->changes;
    return index;
}

int DeleteItem(HWND h, UINT index) {
    // UINT index makes -1 a huge value, so it fails this check rather than erasing.
    if (index >= h->items.size())
        return LB_ERR;
    int at = static_cast<int>(index);
    h->items.erase(h->items.begin() + at);
    // Deleting the selected row clears the selection instead of moving it to a neighbour.
    if (h->curSel == at)
        h->curSel = -1;
    else if (h->curSel > at)
        --h->curSel;
    // E.g. 5 rows, caret 4, delete 4: size 4 so caret becomes 3; caret 3, delete 1: caret becomes
    // 2; emptying the list leaves caret -1.
    if (h->caret >= static_cast<int>(h->items.size()))
        h->caret = static_cast<int>(h->items.size()) - 1;
    else if (h->caret > at)
        --h->caret;
    // Keeps the top row inside the list, 0 when the list is empty.
    h->topIndex = std::min(h->topIndex, std::max(0, static_cast<int>(h->items.size()) - 1));
    ++h->changes;
    return static_cast<int>(h->items.size());
}

// Also false for a null window, so callers using it need no separate m_hWnd test.
BOOL InRange(HWND h, int index) { return h && index >= 0 && index < static_cast<int>(h->items.size()); }

// Multiple and extended selection share one model: per-item selected flags plus a caret.
BOOL IsMultiple(HWND h) { return (h->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

// ES_UPPERCASE wins when both case styles are set.
CString CaseRule(HWND h, const CString& text) {
    if (h->style & ES_UPPERCASE)
        return AfxUpperCp1252(text);
    if (h->style & ES_LOWERCASE)
        return AfxLowerCp1252(text);
    return text;
}

}  // namespace

CString AfxUpperCp1252(const CString& text) {
    CString out = text;
    for (int i = 0; i < out.GetLength(); ++i)
        out.SetAt(i, static_cast<char>(UpperByte(static_cast<unsigned char>(out[i]))));
    return out;
}

CString AfxLowerCp1252(const CString& text) {
    CString out = text;
    for (int i = 0; i < out.GetLength(); ++i)
        out.SetAt(i, static_cast<char>(LowerByte(static_cast<unsigned char>(out[i]))));
    return out;
}

// Compares unsigned bytes after capitalising both, so accented capitals sort after Z; e.g. "ab"
// against "ABC" matches for two bytes and then the shorter sorts first, giving -1.
int AfxCompareListText(const CString& a, const CString& b) {
    int n = std::min(a.GetLength(), b.GetLength());
    for (int i = 0; i < n; ++i) {
        unsigned char x = UpperByte(static_cast<unsigned char>(a[i]));
        unsigned char y = UpperByte(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.GetLength() < b.GetLength() ? -1 : a.GetLength() > b.GetLength() ? 1 : 0;
}

// ---------------------------------------------------------------- CButton

int CButton::GetCheck() const { return m_hWnd ? m_hWnd->check : BST_UNCHECKED; }

void CButton::SetCheck(int nCheck) {
    if (!m_hWnd)
        return;
    // Any value is stored unchecked and no notification is sent.
    m_hWnd->check = nCheck;
    ++m_hWnd->changes;
}

UINT CButton::GetButtonStyle() const { return m_hWnd ? (m_hWnd->style & 0xFFFF) : 0; }

void CButton::SetButtonStyle(UINT nStyle, BOOL) {
    if (!m_hWnd)
        return;
    // Only the low 16 bits are replaced; the window-style bits above them are kept.
    m_hWnd->style = (m_hWnd->style & ~0xFFFFu) | (nStyle & 0xFFFF);
    ++m_hWnd->changes;
}

// ---------------------------------------------------------------- CEdit

void CEdit::LimitText(int nChars) {
    // A negative count is stored as 0, which GetLimitText treats as no limit.
    if (m_hWnd)
        m_hWnd->limit = std::max(nChars, 0);
}

UINT CEdit::GetLimitText() const {
    if (!m_hWnd)
        return 0;
    // A stored 0 is reported as 30000 rather than 0.
    return m_hWnd->limit > 0 ? static_cast<UINT>(m_hWnd->limit) : 30000u;
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL) {
    if (!m_hWnd)
        return;
    int length = m_hWnd->text.GetLength();
    // A negative start puts the caret at the end with nothing selected, whatever nEndChar is.
    if (nStartChar < 0) {
        m_hWnd->selStart = m_hWnd->selEnd = length;
        return;
    }
    // An end of -1 or past the text means the end; e.g. "hello", SetSel(4, 1) gives 1..4 after the
    // ordering below.
    if (nEndChar < 0 || nEndChar > length)
        nEndChar = length;
    nStartChar = std::min(nStartChar, length);
    m_hWnd->selStart = std::min(nStartChar, nEndChar);
    m_hWnd->selEnd = std::max(nStartChar, nEndChar);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    nStartChar = m_hWnd ? m_hWnd->selStart : 0;
    nEndChar = m_hWnd ? m_hWnd->selEnd : 0;
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL) {
    if (!m_hWnd)
        return;
    HWND h = m_hWnd;
    int length = h->text.GetLength();
    // The stored selection is clamped again because SetWindowText may have shortened the text
    // since it was set.
    int start = std::min(h->selStart, length);
    int end = std::min(std::max(h->selEnd, start), length);
    // The case rule is applied to the inserted text only; e.g. "hello", selection 1..3, "XY" gives
    // "hXYlo" with the caret at 3.
    CString inserted = CaseRule(h, CString(lpszNewText));
    h->text = h->text.Left(start) + inserted + h->text.Mid(end);
    h->selStart = h->selEnd = start + inserted.GetLength();
    ++h->changes;
    // Sent after the text and caret are updated, so an EN_CHANGE handler reads the new text;
    // multi-line edits stay silent as CWnd.h requires.
    if (!(h->style & ES_MULTILINE))
        AfxNotifyParent(h, EN_CHANGE);
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly) {
    if (!m_hWnd)
        return FALSE;
    m_hWnd->style = bReadOnly ? (m_hWnd->style | ES_READONLY) : (m_hWnd->style & ~static_cast<DWORD>(ES_READONLY));
    ++m_hWnd->changes;
    return TRUE;
}

int CEdit::GetLineCount() const {
    if (!m_hWnd)
        return 0;
    // A single-line edit counts as one line whatever its text holds.
    if (!(m_hWnd->style & ES_MULTILINE))
        return 1;
    int lines = 1;
    // Lines are counted as newline characters plus one, so an empty multi-line edit has 1.
    for (int i = 0; i < m_hWnd->text.GetLength(); ++i)
        if (m_hWnd->text[i] == '\n')
            ++lines;
    return lines;
}

// ---------------------------------------------------------------- CListBox

int CListBox::GetCount() const { return m_hWnd ? static_cast<int>(m_hWnd->items.size()) : 0; }

int CListBox::AddString(LPCTSTR lpszItem) {
    if (!m_hWnd)
        return LB_ERR;
    CString text(lpszItem);
    // Unsorted lists pass -1, which InsertItem turns into an append.
    int at = (m_hWnd->style & LBS_SORT) ? SortedPosition(m_hWnd->items, text) : -1;
    return InsertItem(m_hWnd, at, text);
}

int CListBox::InsertString(int nIndex, LPCTSTR lpszItem) {
    // Only indexes past the end are rejected here; -1 passes and appends, and the text is never
    // placed by the sort order.
    if (!m_hWnd || nIndex > GetCount())
        return LB_ERR;
    return InsertItem(m_hWnd, nIndex, CString(lpszItem));
}

int CListBox::DeleteString(UINT nIndex) { return m_hWnd ? DeleteItem(m_hWnd, nIndex) : LB_ERR; }

void CListBox::ResetContent() {
    if (!m_hWnd)
        return;
    m_hWnd->items.clear();
    // Clearing also drops the selection and caret, since their rows are gone.
    m_hWnd->curSel = m_hWnd->caret = -1;
    m_hWnd->topIndex = 0;
    ++m_hWnd->changes;
}

int CListBox::GetText(int nIndex, CString& rString) const {
    if (!InRange(m_hWnd, nIndex)) {
        rString.Empty();
        return LB_ERR;
    }
    rString = m_hWnd->items[nIndex].text;
    return rString.GetLength();
}

int CListBox::GetTextLen(int nIndex) const {
    return InRange(m_hWnd, nIndex) ? m_hWnd->items[nIndex].text.GetLength() : LB_ERR;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const {
    return InRange(m_hWnd, nIndex) ? m_hWnd->items[nIndex].data : static_cast<DWORD_PTR>(LB_ERR);
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    if (!InRange(m_hWnd, nIndex))
        return LB_ERR;
    m_hWnd->items[nIndex].data = dwItemData;
    return LB_OKAY;
}

void* CListBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }

int CListBox::SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }

int CListBox::GetCurSel() const {
    if (!m_hWnd)
        return LB_ERR;
    // In a multiple-selection list this reports the caret, not a selected row.
    return IsMultiple(m_hWnd) ? m_hWnd->caret : m_hWnd->curSel;
}

int CListBox::SetCurSel(int nSelect) {
    // Multiple-selection lists refuse this and keep their flags; use SetSel there.
    if (!m_hWnd || IsMultiple(m_hWnd))
        return LB_ERR;
    ++m_hWnd->changes;
    // An invalid index clears the selection but leaves the caret where it was.
    if (!InRange(m_hWnd, nSelect)) {
        m_hWnd->curSel = -1;
        return LB_ERR;
    }
    // A valid selection also moves the caret, so a later switch of style sees the same row; no
    // LBN_SELCHANGE is sent.
    m_hWnd->curSel = m_hWnd->caret = nSelect;
    return nSelect;
}

int CListBox::GetSel(int nIndex) const {
    if (!InRange(m_hWnd, nIndex))
        return LB_ERR;
    return IsMultiple(m_hWnd) ? (m_hWnd->items[nIndex].selected ? 1 : 0) : (m_hWnd->curSel == nIndex ? 1 : 0);
}

int CListBox::SetSel(int nIndex, BOOL bSelect) {
    if (!m_hWnd || !IsMultiple(m_hWnd))
        return LB_ERR;
    // Index -1 sets or clears every row at once, and the caret does not move.
    if (nIndex == -1) {
        for (auto& item : m_hWnd->items)
            item.selected = bSelect ? TRUE : FALSE;
    } else if (InRange(m_hWnd, nIndex)) {
        m_hWnd->items[nIndex].selected = bSelect ? TRUE : FALSE;
    } else {
        return LB_ERR;
    }
    ++m_hWnd->changes;
    return LB_OKAY;
}

int CListBox::GetSelCount() const {
    if (!m_hWnd || !IsMultiple(m_hWnd))
        return LB_ERR;
    return static_cast<int>(std::count_if(m_hWnd->items.begin(), m_hWnd->items.end(),
                                          [](const CListItem& item) { return item.selected; }));
}

int CListBox::GetSelItems(int nMaxItems, LPINT rgIndex) const {
    if (!m_hWnd || !IsMultiple(m_hWnd))
        return LB_ERR;
    int n = 0;
    // Stops at nMaxItems, so rgIndex needs room for that many; indexes come out ascending.
    for (int i = 0; i < static_cast<int>(m_hWnd->items.size()) && n < nMaxItems; ++i)
        if (m_hWnd->items[i].selected)
            rgIndex[n++] = i;
    return n;
}

int CListBox::GetCaretIndex() const { return m_hWnd ? m_hWnd->caret : LB_ERR; }

int CListBox::SetCaretIndex(int nIndex, BOOL) {
    if (!InRange(m_hWnd, nIndex))
        return LB_ERR;
    m_hWnd->caret = nIndex;
    ++m_hWnd->changes;
    return LB_OKAY;
}

int CListBox::GetTopIndex() const { return m_hWnd ? m_hWnd->topIndex : LB_ERR; }

int CListBox::SetTopIndex(int nIndex) {
    if (!InRange(m_hWnd, nIndex))
        return LB_ERR;
    m_hWnd->topIndex = nIndex;
    ++m_hWnd->changes;
    return LB_OKAY;
}

int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const {
    return m_hWnd ? FindItem(m_hWnd->items, nStartAfter, CString(lpszItem), FALSE) : LB_ERR;
}

int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    return m_hWnd ? FindItem(m_hWnd->items, nIndexStart, CString(lpszFind), TRUE) : LB_ERR;
}

int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem) {
    // FindString gives LB_ERR when there is no window, so the state below is only touched when a
    // window and a match exist.
    int index = FindString(nStartAfter, lpszItem);
    if (index < 0)
        return LB_ERR;
    // A multiple-selection list adds the match to the selection without clearing other rows, and
    // moves the caret to it.
    if (IsMultiple(m_hWnd)) {
        m_hWnd->items[index].selected = TRUE;
        m_hWnd->caret = index;
        ++m_hWnd->changes;
    } else {
        SetCurSel(index);
    }
    return index;
}

BOOL CListBox::SetTabStops(int nTabStops, LPINT rgTabStops) {
    if (!m_hWnd)
        return FALSE;
    // A negative count stores no stops; rgTabStops must hold nTabStops values.
    m_hWnd->tabStops.assign(rgTabStops, rgTabStops + std::max(nTabStops, 0));
    ++m_hWnd->changes;
    return TRUE;
}

// One stop width is stored as a one-element list.
BOOL CListBox::SetTabStops(int cxEachStop) { return SetTabStops(1, &cxEachStop); }

// The index is ignored: every row has the height the driver reports for the control.
int CListBox::GetItemHeight(int) const { return m_hWnd ? AfxGetUiDriver()->GetItemHeight(m_hWnd) : LB_ERR; }

// ---------------------------------------------------------------- CComboBox

int CComboBox::GetCount() const { return m_hWnd ? static_cast<int>(m_hWnd->items.size()) : 0; }

int CComboBox::AddString(LPCTSTR lpszString) {
    if (!m_hWnd)
        return CB_ERR;
    CString text(lpszString);
    // Combos share InsertItem with list boxes, so the same sort, append and selection-shift rules
    // apply.
    int at = (m_hWnd->style & CBS_SORT) ? SortedPosition(m_hWnd->items, text) : -1;
    return InsertItem(m_hWnd, at, text);
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString) {
    if (!m_hWnd || nIndex > GetCount())
        return CB_ERR;
    return InsertItem(m_hWnd, nIndex, CString(lpszString));
}

int CComboBox::DeleteString(UINT nIndex) { return m_hWnd ? DeleteItem(m_hWnd, nIndex) : CB_ERR; }

void CComboBox::ResetContent() {
    if (!m_hWnd)
        return;
    m_hWnd->items.clear();
    m_hWnd->curSel = m_hWnd->caret = -1;
    // A combo also empties its edit text; unlike the list box, topIndex is not reset.
    m_hWnd->text.Empty();
    ++m_hWnd->changes;
}

int CComboBox::GetLBText(int nIndex, CString& rString) const {
    if (!InRange(m_hWnd, nIndex)) {
        rString.Empty();
        return CB_ERR;
    }
    rString = m_hWnd->items[nIndex].text;
    return rString.GetLength();
}

int CComboBox::GetLBTextLen(int nIndex) const {
    return InRange(m_hWnd, nIndex) ? m_hWnd->items[nIndex].text.GetLength() : CB_ERR;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const {
    return InRange(m_hWnd, nIndex) ? m_hWnd->items[nIndex].data : static_cast<DWORD_PTR>(CB_ERR);
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    if (!InRange(m_hWnd, nIndex))
        return CB_ERR;
    m_hWnd->items[nIndex].data = dwItemData;
    return CB_OKAY;
}

void* CComboBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }

int CComboBox::SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }

int CComboBox::GetCurSel() const { return m_hWnd ? m_hWnd->curSel : CB_ERR; }

int CComboBox::SetCurSel(int nSelect) {
    if (!m_hWnd)
        return CB_ERR;
    // The counter is bumped before the range test, so a failed selection still counts as a change.
    ++m_hWnd->changes;
    if (!InRange(m_hWnd, nSelect)) {
        m_hWnd->curSel = -1;
        // Clearing the selection empties the edit, keeping it in step with the list.
        m_hWnd->text.Empty();
        return CB_ERR;
    }
    m_hWnd->curSel = nSelect;
    // The edit shows the selected item's text; no CBN_SELCHANGE is sent.
    m_hWnd->text = m_hWnd->items[nSelect].text;
    return nSelect;
}

int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const {
    return m_hWnd ? FindItem(m_hWnd->items, nStartAfter, CString(lpszString), FALSE) : CB_ERR;
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    return m_hWnd ? FindItem(m_hWnd->items, nIndexStart, CString(lpszFind), TRUE) : CB_ERR;
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString) {
    int index = FindString(nStartAfter, lpszString);
    if (index < 0)
        return CB_ERR;
    // Unlike the list box version this always replaces the selection, and returns SetCurSel's
    // result.
    return SetCurSel(index);
}

BOOL CComboBox::LimitText(int nMaxChars) {
    if (!m_hWnd)
        return FALSE;
    // Stored like CEdit::LimitText, negatives as 0, but without bumping the change counter.
    m_hWnd->limit = std::max(nMaxChars, 0);
    return TRUE;
}

// With no window the rectangle comes back empty rather than untouched.
void CComboBox::GetDroppedControlRect(LPRECT lprect) const {
    *lprect = m_hWnd ? static_cast<RECT>(AfxGetUiDriver()->GetDroppedControlRect(m_hWnd)) : static_cast<RECT>(CRect());
}

// The index is ignored; the driver gives one height per control.
int CComboBox::GetItemHeight(int) const { return m_hWnd ? AfxGetUiDriver()->GetItemHeight(m_hWnd) : CB_ERR; }
