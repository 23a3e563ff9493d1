// CTreeCtrl: the tree view of the model. Its items live in the window (the kind's data), so every
// object attached to the same window sees the same tree. An HTREEITEM is valid until its item or
// an ancestor is deleted.
//
// Notifications: TVN_ITEMEXPANDING goes to the parent only for the user's expand or collapse
// (UserExpand); the handler reads the item and the action from the NMTREEVIEW it is handed and
// answers 1 to refuse. Expand() and the other programmatic changes send nothing.
#pragma once

#include "platform/ui/CWnd.h"

#include <memory>
#include <vector>

struct CTreeItem;
typedef CTreeItem* HTREEITEM;

struct CTreeItem {
    CString text;
    int image = 0;
    int selectedImage = 0;
    DWORD_PTR data = 0;
    BOOL expanded = FALSE;
    CTreeItem* parent = nullptr;
    std::vector<std::unique_ptr<CTreeItem>> children;
};

// Insert positions and special parents, as the class library names them.
extern CTreeItem* const TVI_ROOT;
extern CTreeItem* const TVI_FIRST;
extern CTreeItem* const TVI_LAST;
extern CTreeItem* const TVI_SORT;

// Tree styles and the expand actions.
constexpr DWORD TVS_HASBUTTONS = 0x0001, TVS_HASLINES = 0x0002, TVS_LINESATROOT = 0x0004;
constexpr UINT TVE_COLLAPSE = 0x0001, TVE_EXPAND = 0x0002, TVE_TOGGLE = 0x0003;
constexpr UINT TVIS_EXPANDED = 0x0020;
// The item-expanding notification, in the 16 bits the model's notifications carry.
constexpr UINT TVN_ITEMEXPANDING = 0xFE6B;

struct TVITEM {
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    DWORD_PTR lParam = 0;
};
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
};
typedef NMTREEVIEW* LPNMTREEVIEW;

// The images the tree shows, by index: bitmap resources in order, each `cx` by `cy` pixels, with
// what each shows ("folder", "folder-open", "harddisk", "cdrom", "removable", "network"), which
// the native tree draws with the desktop's own icons of that kind.
struct CTreeImages {
    std::vector<UINT> bitmaps;
    std::vector<const char*> looks;
    int cx = 16;
    int cy = 15;
};

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    // Inserted under `hParent` (TVI_ROOT: at the top) after `hInsertAfter` (TVI_LAST, TVI_FIRST,
    // TVI_SORT: in the order of the texts, case ignored, or an item of the same parent). NULL
    // without a window or with a parent that is not in the tree.
    HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    // Deletes the item with its children; the selection goes when it lay inside.
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;       // TVI_ROOT or NULL: the first top item
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;      // NULL for a top item
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    UINT GetCount() const;

    HTREEITEM GetSelectedItem() const;
    BOOL SelectItem(HTREEITEM hItem);                   // NULL clears the selection
    // Expands, collapses or toggles the item; no notification.
    BOOL Expand(HTREEITEM hItem, UINT nCode);

    // The images by index (see CTreeImages); an empty set removes them.
    void SetImages(const CTreeImages& images);
    const CTreeImages& GetImages() const;

    // User actions, as a driver reports them. UserExpand sends TVN_ITEMEXPANDING and, unless the
    // parent refuses, expands or collapses the item (a refusal, or an item deleted by the
    // handler, leaves it); FALSE when refused or the control is disabled.
    BOOL UserExpand(HTREEITEM hItem, UINT nCode);
    BOOL UserSelectItem(HTREEITEM hItem);

    // TRUE when the item is in this tree.
    BOOL IsItem(HTREEITEM hItem) const;
};

// The tree's data in its window (created on first use).
struct CTreeData {
    CTreeItem root;
    CTreeItem* selected = nullptr;
    CTreeImages images;
    NMTREEVIEW* pending = nullptr;   // the notification being handled
    LRESULT* pendingResult = nullptr;
};
CTreeData& AfxTreeData(HWND hTree);

// ON_NOTIFY for a tree control's notification: the handler gets the NMTREEVIEW's header and the
// result to set.
template <class T, class U>
void AfxMapTreeNotify(T* self, UINT nCode, UINT nID, void (U::*fn)(NMHDR*, LRESULT*))
{
    U* target = static_cast<U*>(self);
    self->AddCommandHandler(nCode, nID, nID, [target, fn, nID](UINT) {
        CWnd* tree = target->GetDlgItem(static_cast<int>(nID));
        if (!tree)
            return;
        CTreeData& data = AfxTreeData(tree->m_hWnd);
        if (data.pending)
            (target->*fn)(&data.pending->hdr, data.pendingResult);
    });
}
#define ON_NOTIFY(code, id, memberFxn) AfxMapTreeNotify(this, (code), (id), (memberFxn))
