// CListCtrl: a list view in report view (rows with one text per column, item data, selection),
// and CImageList, the small images it may show. The model owns rows, data and order; SortItems
// is a stable merge sort that takes an element of the right run before one of the left only when
// the comparison says the left one is greater (> 0), so a comparison that is not a strict weak
// order still gives one defined order.
//
// Notifications reach the parent's OnNotify as WM_NOTIFY would:
// - LVN_ITEMCHANGING then LVN_ITEMCHANGED (sub-item 0) for a change of a row's selection, by the
//   user or by SetItemState; never for InsertItem or SetItemText;
// - NM_CLICK / NM_DBLCLK with the clicked row and column (CWnd::UserListClick, UserListDblClk);
// - LVN_COLUMNCLICK with the column (UserColumnClick); HDN_ENDTRACK when the user has dragged a
//   column's width (UserColumnWidth);
// - LVN_KEYDOWN with the virtual key pressed in the list (UserListKey), before the list moves its
//   own selection by the key (the driver's part).
//
// Owner data (style LVS_OWNERDATA): the list keeps no rows of its own. The holder gives it a
// number of rows and a text source, which every reader of a cell (GetItemText, the display) asks
// for the texts of row n; item data is 0, rows cannot be inserted, changed or sorted, and the list
// keeps only which row is selected. SetOwnerDataRows sets the number and the selection without
// notifications, as a list whose rows were replaced or reordered shows them; after DeleteAllItems
// the rows given again show from the first.
#pragma once

#include "platform/gdi/GdiObjects.h"
#include "platform/ui/CWnd.h"

#include <functional>

constexpr DWORD LVS_ICON = 0x0, LVS_REPORT = 0x1, LVS_SINGLESEL = 0x4, LVS_SHOWSELALWAYS = 0x8,
                LVS_OWNERDATA = 0x1000;
constexpr UINT ILC_MASK = 0x1, ILC_COLOR = 0x0;

// The texts of an owner-data list's cells: (row, column) -> text.
using ListTextSource = std::function<CString(int, int)>;

// Changes one row's selection as the user's click does (with its notifications). FALSE when the
// row does not exist or LVN_ITEMCHANGING refused.
BOOL AfxListViewSelect(HWND hList, int nItem, BOOL select);

class CImageList {
public:
    CImageList() = default;
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // Adds the bitmap's images (its width in steps of the image width); pixels of the mask colour
    // are transparent. The index of the first image added, -1 on failure.
    int Add(CBitmap* pbmImage, COLORREF crMask);
    BOOL DeleteImageList();
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    CSize GetImageSize() const { return m_size; }
    BOOL IsCreated() const { return m_bCreated; }
    // The image's pixels as 0x00RRGGBB with the top byte 0xFF where opaque; empty for a bad index.
    std::vector<uint32_t> GetImagePixels(int nImage) const;

private:
    BOOL m_bCreated = FALSE;
    CSize m_size;
    std::vector<std::vector<uint32_t>> m_images;
};

struct LVCOLUMN {
    UINT mask;
    int fmt;
    int cx;
    const char* pszText;
    int cchTextMax;
    int iSubItem;
};

typedef int (*PFNLVCOMPARE)(LPARAM, LPARAM, LPARAM);

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    int InsertColumn(int nCol, const LVCOLUMN* pColumn);
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    int GetColumnCount() const;
    int GetColumnWidth(int nCol) const;          // pixels; 0 for a bad column
    BOOL SetColumnWidth(int nCol, int cx);
    CString GetColumnHeading(int nCol) const;
    // The column width that shows the text whole in a cell, its margins included, in the units of
    // the column widths (CUiDriver::GetListColumnWidthFor).
    int GetColumnWidthFor(LPCTSTR lpszText) const;

    int GetItemCount() const;
    // The cell of row nItem, column nSubItem, in client pixels below the heading: the columns'
    // widths across, the driver's row height (CUiDriver::GetListViewRowHeight) down. FALSE for a
    // row or column that does not exist. nArea: LVIR_BOUNDS.
    BOOL GetSubItemRect(int nItem, int nSubItem, int nArea, CRect& ref) const;
    // Inserts a row at nItem (at the end when beyond); its index, -1 on failure.
    int InsertItem(int nItem, LPCTSTR lpszItem);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;   // empty for a bad row or column
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;      // 0 for a bad row
    // LVIS_SELECTED: a single-selection list keeps one selected row. Selection changes send
    // LVN_ITEMCHANGING, then LVN_ITEMCHANGED.
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const;
    // The next row after nItem (-1: from the start) with the flags (LVNI_SELECTED), or -1.
    int GetNextItem(int nItem, int nFlags) const;
    int GetSelectedCount() const;
    // Sorts the rows by the item data with the comparison (see above).
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;

    // Owner-data lists (see above). The text source lives as long as the list uses it.
    BOOL IsOwnerData() const;
    void SetTextSource(ListTextSource source);
    void SetOwnerDataRows(int nItems, int nSelected);
    // Owner-data lists: the display scrolls, as little as it takes, to show the row at its next
    // update. FALSE for another list or a row it does not have.
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    // The rows from nFirst to nLast are drawn again (an owner-data list's: asked for their texts
    // again); the display redraws those it shows.
    BOOL RedrawItems(int nFirst, int nLast);
};

// An owner-data list's rows for a display: the number, the selected row (-1 for none) and the text
// of a cell. FALSE for a window that is no owner-data list.
BOOL AfxListOwnerData(HWND hList, int& nItems, int& nSelected);
CString AfxListOwnerDataText(HWND hList, int nItem, int nSubItem);
// TRUE while a display asks an owner-data list for a cell's text (AfxListOwnerDataText): the
// text source gives what it holds at once, for a pump of messages there would run inside the
// drawing (a row it does not hold is read later, and the list drawn again then).
BOOL AfxIsListDrawing();
// The row an owner-data list was last asked to show (EnsureVisible), -1 for none; asked once.
int AfxListTakeOwnerDataShown(HWND hList);

// The model's stable merge sort of list views (see above), on any sequence of elements.
template <class T, class Compare>
void AfxMergeSort(std::vector<T>& items, Compare compare) {
    if (items.size() < 2)
        return;
    std::vector<T> scratch(items.size());
    for (size_t width = 1; width < items.size(); width *= 2) {
        for (size_t left = 0; left < items.size(); left += 2 * width) {
            size_t mid = std::min(left + width, items.size());
            size_t right = std::min(left + 2 * width, items.size());
            size_t i = left, j = mid, k = left;
            while (i < mid && j < right)
                scratch[k++] = compare(items[i], items[j]) > 0 ? items[j++] : items[i++];
            while (i < mid)
                scratch[k++] = items[i++];
            while (j < right)
                scratch[k++] = items[j++];
        }
        items.swap(scratch);
    }
}
