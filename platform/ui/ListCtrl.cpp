// The list view (report view) and the image list of the model.
#include "platform/ui/ListCtrl.h"

#include "platform/ui/UiDriver.h"
#include "platform/ui/WndState.h"

#include <algorithm>
#include <utility>

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

// ---------------------------------------------------------------- CImageList

CImageList::~CImageList() { DeleteImageList(); }

// The flags, initial count and growth arguments are ignored; calling Create again throws away any
// images already held.
BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
    if (cx <= 0 || cy <= 0)
        return FALSE;
    m_images.clear();
    m_size = CSize(cx, cy);
    m_bCreated = TRUE;
    return TRUE;
}

// Returns the index of the first image this call added, or -1 when it added none.
int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
    if (!m_bCreated || !pbmImage || !pbmImage->IsValid())
        return -1;
    BITMAP bm{};
    pbmImage->GetBitmap(&bm);
    // Only 24- and 32-bit bitmaps are read, and each pixel's bytes are taken as blue, green, red.
    if (bm.bmBitsPixel != 24 && bm.bmBitsPixel != 32)
        return -1;
    std::vector<uint8_t> bits(static_cast<size_t>(bm.bmWidthBytes) * static_cast<size_t>(bm.bmHeight));
    pbmImage->GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
    int bytesPerPixel = bm.bmBitsPixel / 8;
    int first = GetImageCount();
    // The bitmap is cut from left to right into strips of the list's image width: with 16-pixel
    // images, a 48-pixel-wide bitmap adds three, a 40-pixel one adds two and drops the rest, and
    // one narrower than 16 adds none.
    for (int x0 = 0; x0 + m_size.cx <= bm.bmWidth; x0 += m_size.cx) {
        std::vector<uint32_t> image(static_cast<size_t>(m_size.cx) * static_cast<size_t>(m_size.cy), 0);
        // When the bitmap is shorter than the image, the rows below it stay 0, which is fully
        // transparent.
        for (int y = 0; y < std::min<int>(m_size.cy, bm.bmHeight); ++y)
            for (int x = 0; x < m_size.cx; ++x) {
                const uint8_t* p = bits.data() + static_cast<size_t>(y) * bm.bmWidthBytes +
                                   static_cast<size_t>(x0 + x) * bytesPerPixel;
                COLORREF colour = RGB(p[2], p[1], p[0]);
                uint32_t rgb = (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
                // Each pixel is stored as 0xAARRGGBB: a pixel equal to the mask colour gets alpha
                // 0, and every other pixel gets alpha 0xFF.
                image[static_cast<size_t>(y) * m_size.cx + x] = colour == crMask ? rgb : (0xFF000000u | rgb);
            }
        m_images.push_back(std::move(image));
    }
    return GetImageCount() > first ? first : -1;
}

// TRUE only if the list had been created; the destructor calls this as well.
BOOL CImageList::DeleteImageList() {
    BOOL had = m_bCreated;
    m_images.clear();
    m_bCreated = FALSE;
    return had;
}

// Returns a copy of one image, m_size.cx * m_size.cy pixels row by row; empty for an index out of
// range.
std::vector<uint32_t> CImageList::GetImagePixels(int nImage) const {
    if (nImage < 0 || nImage >= GetImageCount())
        return {};
    return m_images[static_cast<size_t>(nImage)];
}

// ---------------------------------------------------------------- CListCtrl

namespace {

// What an owner-data list keeps: its number of rows, the selected row and the text source.
struct COwnerData {
    int count = 0;
    int selected = -1;
    int shown = -1;   // the row to scroll to, -1 for none
    ListTextSource text;
};

// Owner-data state lives in the window's kindData and is made the first time it is asked for; a
// list without LVS_OWNERDATA gets null, and that is how each member below tells the two kinds
// apart.
COwnerData* OwnerData(HWND h) {
    if (!h || !(h->style & LVS_OWNERDATA))
        return nullptr;
    if (!h->kindData)
        h->kindData = std::make_shared<COwnerData>();
    return static_cast<COwnerData*>(h->kindData.get());
}

int RowCount(HWND h) {
    if (const COwnerData* od = OwnerData(h))
        return od->count;
    return h ? static_cast<int>(h->items.size()) : 0;
}

BOOL RowOk(HWND h, int n) { return h && n >= 0 && n < RowCount(h); }

BOOL IsSelected(HWND h, int n) {
    if (const COwnerData* od = OwnerData(h))
        return od->selected == n;
    // Callers check the row with RowOk first, because the plain branch indexes items without a
    // check.
    return h->items[static_cast<size_t>(n)].selected;
}

// The row's data for a notification: 0 for an owner-data list.
DWORD_PTR RowData(HWND h, int n) {
    return RowOk(h, n) && !OwnerData(h) ? h->items[static_cast<size_t>(n)].data : 0;
}

// Sends a list-view notification to the parent's OnNotify; its result.
LRESULT Notify(HWND h, UINT code, int item, int subItem, UINT newState = 0, UINT oldState = 0) {
    // Nothing is sent when the window is gone or its parent has no object, and the result is then
    // 0, which never vetoes.
    if (!AfxIsWindow(h) || !h->parent || !h->parent->object)
        return 0;
    CWnd* parent = h->parent->object;
    NMLISTVIEW nm{};
    nm.hdr.hwndFrom = h;
    nm.hdr.idFrom = h->id;
    nm.hdr.code = code;
    nm.iItem = item;
    nm.iSubItem = subItem;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    // uChanged is LVIF_STATE only for the two item-change codes; other codes get 0.
    nm.uChanged = (code == LVN_ITEMCHANGING || code == LVN_ITEMCHANGED) ? LVIF_STATE : 0;
    nm.lParam = static_cast<LPARAM>(RowData(h, item));
    LRESULT result = 0;
    // The parent's handler runs through AfxCallHandler, and `result` holds whatever OnNotify
    // stored in it.
    AfxCallHandler(parent, [&] { parent->OnNotify(h->id, reinterpret_cast<LPARAM>(&nm), &result); });
    return result;
}

}  // namespace

// A single-selection list first clears the other selected row.
BOOL AfxListViewSelect(HWND h, int nItem, BOOL select) {
    if (!RowOk(h, nItem))
        return FALSE;
    // In a single-selection list the other selected row is cleared first, with its own pair of
    // notifications.
    if (select && (h->style & LVS_SINGLESEL)) {
        if (const COwnerData* od = OwnerData(h)) {
            if (od->selected >= 0 && od->selected != nItem)
                AfxListViewSelect(h, od->selected, FALSE);
        } else {
            for (int i = 0; i < static_cast<int>(h->items.size()); ++i)
                if (i != nItem && h->items[static_cast<size_t>(i)].selected)
                    AfxListViewSelect(h, i, FALSE);
        }
    }
    // Checked again because the handlers that just ran may have destroyed the window or removed
    // the row.
    if (!AfxIsWindow(h) || !RowOk(h, nItem))
        return FALSE;
    BOOL was = IsSelected(h, nItem);
    // Selecting a row that is already selected, or clearing one that is already clear, sends
    // nothing and reports TRUE.
    if (was == (select ? TRUE : FALSE))
        return TRUE;
    UINT oldState = was ? LVIS_SELECTED : 0;
    UINT newState = select ? LVIS_SELECTED : 0;
    // A nonzero answer to LVN_ITEMCHANGING vetoes the change, and FALSE is returned with the state
    // untouched.
    if (Notify(h, LVN_ITEMCHANGING, nItem, 0, newState, oldState))
        return FALSE;
    // Checked again, for the same reason, after the veto notification has run.
    if (!AfxIsWindow(h) || !RowOk(h, nItem))
        return FALSE;
    if (COwnerData* od = OwnerData(h))
        od->selected = select ? nItem : (od->selected == nItem ? -1 : od->selected);
    else
        h->items[static_cast<size_t>(nItem)].selected = select ? TRUE : FALSE;
    // The change counter goes up for each modification of what the list shows; members that only
    // read leave it alone.
    ++h->changes;
    Notify(h, LVN_ITEMCHANGED, nItem, 0, newState, oldState);
    return TRUE;
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
    if (!m_hWnd || !pColumn || nCol < 0)
        return -1;
    CListColumn column;
    column.heading = (pColumn->mask & LVCF_TEXT) && pColumn->pszText ? pColumn->pszText : "";
    column.width = (pColumn->mask & LVCF_WIDTH) ? pColumn->cx : 0;
    column.format = (pColumn->mask & LVCF_FMT) ? pColumn->fmt : LVCFMT_LEFT;
    // When no sub-item is given, it defaults to the requested nCol, not to the clamped position.
    column.subItem = (pColumn->mask & LVCF_SUBITEM) ? pColumn->iSubItem : nCol;
    // The position is clamped to the end: nCol 5 in a list with two columns inserts at 2 and
    // returns 2.
    int at = std::min(nCol, GetColumnCount());
    m_hWnd->columns.insert(m_hWnd->columns.begin() + at, column);
    ++m_hWnd->changes;
    return at;
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
    // A width or sub-item of -1 leaves that field out of the mask, so the column gets width 0 and
    // the sub-item nCol.
    LVCOLUMN column{LVCF_TEXT | LVCF_FMT, nFormat, nWidth, lpszColumnHeading, 0, nSubItem};
    if (nWidth != -1)
        column.mask |= LVCF_WIDTH;
    if (nSubItem != -1)
        column.mask |= LVCF_SUBITEM;
    return InsertColumn(nCol, &column);
}

BOOL CListCtrl::DeleteColumn(int nCol) {
    if (!m_hWnd || nCol < 0 || nCol >= GetColumnCount())
        return FALSE;
    m_hWnd->columns.erase(m_hWnd->columns.begin() + nCol);
    ++m_hWnd->changes;
    return TRUE;
}

int CListCtrl::GetColumnCount() const { return m_hWnd ? static_cast<int>(m_hWnd->columns.size()) : 0; }

int CListCtrl::GetColumnWidth(int nCol) const {
    return (m_hWnd && nCol >= 0 && nCol < GetColumnCount()) ? m_hWnd->columns[static_cast<size_t>(nCol)].width : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    if (!m_hWnd || nCol < 0 || nCol >= GetColumnCount())
        return FALSE;
    m_hWnd->columns[static_cast<size_t>(nCol)].width = cx;
    ++m_hWnd->changes;
    return TRUE;
}

int CListCtrl::GetColumnWidthFor(LPCTSTR lpszText) const {
    // The driver measures the text for this list, so the width depends on the driver in use.
    return AfxGetUiDriver()->GetListColumnWidthFor(m_hWnd, CString(lpszText));
}

CString CListCtrl::GetColumnHeading(int nCol) const {
    return (m_hWnd && nCol >= 0 && nCol < GetColumnCount()) ? m_hWnd->columns[static_cast<size_t>(nCol)].heading
                                                            : CString();
}

int CListCtrl::GetItemCount() const { return RowCount(m_hWnd); }

BOOL CListCtrl::GetSubItemRect(int nItem, int nSubItem, int, CRect& ref) const {
    if (!RowOk(m_hWnd, nItem) || nSubItem < 0 || nSubItem >= GetColumnCount())
        return FALSE;
    // The left edge is the sum of the earlier columns' widths, and rows stack at the driver's row
    // height: widths 100 and 50, row height 20, nItem 2 and nSubItem 1 give (100, 40, 150, 60).
    int left = 0;
    for (int i = 0; i < nSubItem; ++i)
        left += m_hWnd->columns[static_cast<size_t>(i)].width;
    int height = AfxGetUiDriver()->GetListViewRowHeight(m_hWnd);
    ref = CRect(left, nItem * height, left + GetColumnWidth(nSubItem), (nItem + 1) * height);
    return TRUE;
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    // Owner-data lists get rows only through SetOwnerDataRows; the index is clamped to the row
    // count, as for columns.
    if (!m_hWnd || nItem < 0 || OwnerData(m_hWnd))
        return -1;
    int at = std::min(nItem, GetItemCount());
    CListItem item;
    item.text = lpszItem;
    m_hWnd->items.insert(m_hWnd->items.begin() + at, item);
    ++m_hWnd->changes;
    return at;
}

BOOL CListCtrl::DeleteItem(int nItem) {
    if (!RowOk(m_hWnd, nItem) || OwnerData(m_hWnd))
        return FALSE;
    m_hWnd->items.erase(m_hWnd->items.begin() + nItem);
    ++m_hWnd->changes;
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
    if (!m_hWnd)
        return FALSE;
    if (COwnerData* od = OwnerData(m_hWnd)) {
        od->count = 0;
        od->selected = -1;
        od->shown = 0;   // rows given again show from the first, as in an emptied list
    }
    // Plain rows are cleared in both kinds of list.
    m_hWnd->items.clear();
    ++m_hWnd->changes;
    return TRUE;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
    if (!RowOk(m_hWnd, nItem) || nSubItem < 0 || OwnerData(m_hWnd))
        return FALSE;
    CListItem& item = m_hWnd->items[static_cast<size_t>(nItem)];
    if (nSubItem == 0) {
        item.text = lpszText;
    } else {
        // subItems holds column 1 at index 0; setting column 3 on a row that has none grows it to
        // three entries, the first two empty.
        if (static_cast<int>(item.subItems.size()) < nSubItem)
            item.subItems.resize(static_cast<size_t>(nSubItem));
        item.subItems[static_cast<size_t>(nSubItem - 1)] = lpszText;
    }
    ++m_hWnd->changes;
    return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    if (!RowOk(m_hWnd, nItem) || nSubItem < 0)
        return CString();
    // An owner-data row's text comes from the source on each call, and is empty when no source is
    // set.
    if (const COwnerData* od = OwnerData(m_hWnd))
        return od->text ? od->text(nItem, nSubItem) : CString();
    const CListItem& item = m_hWnd->items[static_cast<size_t>(nItem)];
    if (nSubItem == 0)
        return item.text;
    // A sub-item that was never set reads as empty.
    return nSubItem <= static_cast<int>(item.subItems.size()) ? item.subItems[static_cast<size_t>(nSubItem - 1)]
                                                              : CString();
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    if (!RowOk(m_hWnd, nItem) || OwnerData(m_hWnd))
        return FALSE;
    m_hWnd->items[static_cast<size_t>(nItem)].data = dwData;
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const { return RowData(m_hWnd, nItem); }

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    if (!RowOk(m_hWnd, nItem))
        return FALSE;
    // Only the selected bit is acted on; other bits in the mask are accepted and ignored, and TRUE
    // is returned.
    if (nMask & LVIS_SELECTED)
        return AfxListViewSelect(m_hWnd, nItem, (nState & LVIS_SELECTED) != 0);
    return TRUE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    if (!RowOk(m_hWnd, nItem))
        return 0;
    return (IsSelected(m_hWnd, nItem) ? LVIS_SELECTED : 0) & nMask;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    if (const COwnerData* od = OwnerData(m_hWnd)) {
        // Without LVNI_SELECTED the next row after nItem is returned, and -1 starts at row 0; with
        // it, only the single selected row can match, and only when it lies after nItem.
        if (!(nFlags & LVNI_SELECTED))
            return std::max(nItem + 1, 0) < od->count ? std::max(nItem + 1, 0) : -1;
        return od->selected > nItem ? od->selected : -1;
    }
    // Any flag other than LVNI_SELECTED is treated as no flag.
    for (int i = std::max(nItem + 1, 0); i < GetItemCount(); ++i)
        if (!(nFlags & LVNI_SELECTED) || m_hWnd->items[static_cast<size_t>(i)].selected)
            return i;
    return -1;
}

int CListCtrl::GetSelectedCount() const {
    if (const COwnerData* od = OwnerData(m_hWnd))
        return od->selected >= 0 ? 1 : 0;
    int n = 0;
    for (int i = 0; i < GetItemCount(); ++i)
        n += m_hWnd->items[static_cast<size_t>(i)].selected ? 1 : 0;
    return n;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
    if (!m_hWnd || !pfnCompare || OwnerData(m_hWnd))
        return FALSE;
    // Rows are compared by their item data, and the callback also receives dwData; owner-data
    // lists are refused.
    AfxMergeSort(m_hWnd->items, [&](const CListItem& a, const CListItem& b) {
        return pfnCompare(static_cast<LPARAM>(a.data), static_cast<LPARAM>(b.data), static_cast<LPARAM>(dwData));
    });
    ++m_hWnd->changes;
    return TRUE;
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    if (!m_hWnd || nImageListType != LVSIL_SMALL)
        return nullptr;
    // Only the small image list is kept; the list does not own it, and the one it replaces is
    // returned.
    auto* previous = static_cast<CImageList*>(m_hWnd->smallImages);
    m_hWnd->smallImages = pImageList;
    ++m_hWnd->changes;
    return previous;
}

CImageList* CListCtrl::GetImageList(int nImageListType) const {
    return (m_hWnd && nImageListType == LVSIL_SMALL) ? static_cast<CImageList*>(m_hWnd->smallImages) : nullptr;
}

BOOL CListCtrl::IsOwnerData() const { return OwnerData(m_hWnd) != nullptr; }

void CListCtrl::SetTextSource(ListTextSource source) {
    // Ignored for a list without LVS_OWNERDATA.
    if (COwnerData* od = OwnerData(m_hWnd)) {
        od->text = std::move(source);
        ++m_hWnd->changes;
    }
}

void CListCtrl::SetOwnerDataRows(int nItems, int nSelected) {
    if (COwnerData* od = OwnerData(m_hWnd)) {
        od->count = std::max(nItems, 0);
        // A selection outside the new count becomes -1: five rows with selection 7 leave no row
        // selected; a negative count is stored as 0.
        od->selected = nSelected >= 0 && nSelected < od->count ? nSelected : -1;
        ++m_hWnd->changes;
    }
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL) {
    COwnerData* od = OwnerData(m_hWnd);
    // Only an owner-data list records the row, and it stays pending until
    // AfxListTakeOwnerDataShown collects it.
    if (!od || nItem < 0 || nItem >= od->count)
        return FALSE;
    od->shown = nItem;
    ++m_hWnd->changes;
    return TRUE;
}

BOOL CListCtrl::RedrawItems(int nFirst, int nLast) {
    if (!m_hWnd || nFirst > nLast)
        return FALSE;
    // Only the change counter moves; the range is checked for order, not against the row count.
    ++m_hWnd->changes;
    return TRUE;
}

int AfxListTakeOwnerDataShown(HWND h) {
    COwnerData* od = AfxIsWindow(h) ? OwnerData(h) : nullptr;
    // std::exchange returns the pending row and resets it to -1, so each request is collected
    // once.
    return od ? std::exchange(od->shown, -1) : -1;
}

BOOL AfxListOwnerData(HWND h, int& nItems, int& nSelected) {
    const COwnerData* od = AfxIsWindow(h) ? OwnerData(h) : nullptr;
    if (!od)
        return FALSE;
    nItems = od->count;
    nSelected = od->selected;
    return TRUE;
}

namespace {
// A depth count, so a source reached again from inside a source still counts as drawing.
thread_local int t_nDrawing = 0;   // AfxListOwnerDataText calls in progress on this thread
}  // namespace

CString AfxListOwnerDataText(HWND h, int nItem, int nSubItem) {
    const COwnerData* od = AfxIsWindow(h) ? OwnerData(h) : nullptr;
    if (!od || !od->text || nItem < 0 || nItem >= od->count || nSubItem < 0)
        return CString();
    // The guard decrements on every exit, including an exception thrown by the source.
    struct CDrawing {
        CDrawing() { ++t_nDrawing; }
        ~CDrawing() { --t_nDrawing; }
    } drawing;
    return od->text(nItem, nSubItem);
}

// TRUE while some AfxListOwnerDataText call on this thread is inside its text source.
BOOL AfxIsListDrawing() { return t_nDrawing > 0; }
