// The model's tree view; see TreeCtrl.h.
#include "platform/ui/TreeCtrl.h"

#include "platform/ui/Controls.h"
#include "platform/ui/UiDriver.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {

// Marker values that are never items.
CTreeItem g_markers[4];

// Counts one change on the window; a NULL handle is ignored.
void Touch(HWND h)
{
    if (h)
        ++h->changes;
}

// Depth-first search of the descendants only, never `node` itself, so the root is never reported
// as an item; it compares addresses and never dereferences `wanted`.
BOOL Contains(const CTreeItem& node, const CTreeItem* wanted)
{
    for (const auto& child : node.children)
        if (child.get() == wanted || Contains(*child, wanted))
            return TRUE;
    return FALSE;
}

// Counts every descendant, not `node` itself: a root with two top items, one of them holding three
// children, gives 5.
UINT CountItems(const CTreeItem& node)
{
    UINT n = 0;
    for (const auto& child : node.children)
        n += 1 + CountItems(*child);
    return n;
}

} // namespace

// The markers are addresses inside a static array, so they can never equal a heap-allocated item
// and are told apart from items by address alone.
CTreeItem* const TVI_ROOT = &g_markers[0];
CTreeItem* const TVI_FIRST = &g_markers[1];
CTreeItem* const TVI_LAST = &g_markers[2];
CTreeItem* const TVI_SORT = &g_markers[3];

// `hTree` must not be NULL. The window's kind data must be empty or a CTreeData, since it is cast
// without a check.
CTreeData& AfxTreeData(HWND hTree)
{
    if (!hTree->kindData)
        hTree->kindData = std::make_shared<CTreeData>();
    return *static_cast<CTreeData*>(hTree->kindData.get());
}

BOOL CTreeCtrl::IsItem(HTREEITEM hItem) const
{
    if (!m_hWnd || !hItem)
        return FALSE;
    // Each call walks the whole tree, so its cost grows with the number of items.
    return Contains(AfxTreeData(m_hWnd).root, hItem);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    if (!m_hWnd)
        return nullptr;
    CTreeData& data = AfxTreeData(m_hWnd);
    // NULL and TVI_ROOT both mean the top level. Any other parent must already be in this tree.
    CTreeItem* parent = (hParent == TVI_ROOT || hParent == nullptr) ? &data.root : hParent;
    if (parent != &data.root && !IsItem(parent))
        return nullptr;
    auto item = std::make_unique<CTreeItem>();
    item->text = lpszItem ? lpszItem : "";
    item->image = nImage;
    item->selectedImage = nSelectedImage;
    item->parent = parent;
    CTreeItem* raw = item.get();
    auto& siblings = parent->children;
    // The end is the default. It covers TVI_LAST, NULL, and an `hInsertAfter` that is not a
    // sibling under this parent.
    auto at = siblings.end();
    if (hInsertAfter == TVI_FIRST) {
        at = siblings.begin();
    } else if (hInsertAfter == TVI_SORT) {
        // The new item goes before the first sibling whose text compares greater, so a text equal
        // to an existing one lands after it; inserting "b" among "a","c" puts it between them.
        at = std::find_if(siblings.begin(), siblings.end(), [&](const std::unique_ptr<CTreeItem>& s) {
            return AfxCompareListText(s->text, raw->text) > 0;
        });
    } else if (hInsertAfter != TVI_LAST && hInsertAfter != nullptr) {
        auto after = std::find_if(siblings.begin(), siblings.end(),
                                  [&](const std::unique_ptr<CTreeItem>& s) { return s.get() == hInsertAfter; });
        if (after != siblings.end())
            at = after + 1;
    }
    // `raw` was taken before the move, because `item` is empty afterwards.
    siblings.insert(at, std::move(item));
    Touch(m_hWnd);
    return raw;
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(lpszItem, 0, 0, hParent, hInsertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    if (!m_hWnd)
        return FALSE;
    CTreeData& data = AfxTreeData(m_hWnd);
    // NULL or TVI_ROOT empties the whole tree.
    if (hItem == TVI_ROOT || hItem == nullptr)
        return DeleteAllItems();
    if (!IsItem(hItem))
        return FALSE;
    // The selection is cleared before the erase, because the erase frees the whole subtree and the
    // selection would otherwise point into freed items.
    if (data.selected && (data.selected == hItem || Contains(*hItem, data.selected)))
        data.selected = nullptr;
    // `parent` is set at insertion; for a top item it is the root, so this is always a real
    // sibling list.
    auto& siblings = hItem->parent->children;
    siblings.erase(std::find_if(siblings.begin(), siblings.end(),
                                [&](const std::unique_ptr<CTreeItem>& s) { return s.get() == hItem; }));
    Touch(m_hWnd);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    if (!m_hWnd)
        return FALSE;
    CTreeData& data = AfxTreeData(m_hWnd);
    // This frees every item, and every handle given out before becomes invalid.
    data.root.children.clear();
    data.selected = nullptr;
    Touch(m_hWnd);
    return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    return GetChildItem(TVI_ROOT);
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    if (!m_hWnd)
        return nullptr;
    const CTreeItem* node = (hItem == TVI_ROOT || hItem == nullptr) ? &AfxTreeData(m_hWnd).root : hItem;
    if (node != &AfxTreeData(m_hWnd).root && !IsItem(hItem))
        return nullptr;
    // Returns the first child, or NULL when there is none.
    return node->children.empty() ? nullptr : node->children.front().get();
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    if (!IsItem(hItem))
        return nullptr;
    auto& siblings = hItem->parent->children;
    // The loop stops before the last sibling, so the last one yields NULL.
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].get() == hItem)
            return siblings[i + 1].get();
    return nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const
{
    // Top items hold the root as their parent, but callers get NULL, so the hidden root never
    // leaks out.
    if (!IsItem(hItem) || hItem->parent == &AfxTreeData(m_hWnd).root)
        return nullptr;
    return hItem->parent;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    return IsItem(hItem) && !hItem->children.empty();
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    return IsItem(hItem) ? hItem->text : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem)
{
    if (!IsItem(hItem))
        return FALSE;
    hItem->text = lpszItem ? lpszItem : "";
    Touch(m_hWnd);
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    return IsItem(hItem) ? hItem->data : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    if (!IsItem(hItem))
        return FALSE;
    hItem->data = dwData;
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    if (!IsItem(hItem))
        return FALSE;
    nImage = hItem->image;
    nSelectedImage = hItem->selectedImage;
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    if (!IsItem(hItem))
        return 0;
    // Only the expanded state is kept: with the mask TVIS_EXPANDED, an expanded item gives 0x20;
    // any other bit gives 0.
    return (hItem->expanded ? TVIS_EXPANDED : 0) & nStateMask;
}

UINT CTreeCtrl::GetCount() const
{
    return m_hWnd ? CountItems(AfxTreeData(m_hWnd).root) : 0;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    return m_hWnd ? AfxTreeData(m_hWnd).selected : nullptr;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    // NULL is allowed and clears the selection. No notification is sent.
    if (!m_hWnd || (hItem && !IsItem(hItem)))
        return FALSE;
    AfxTreeData(m_hWnd).selected = hItem;
    Touch(m_hWnd);
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode)
{
    if (!IsItem(hItem))
        return FALSE;
    // An unknown code returns FALSE before anything changes.
    if (nCode == TVE_EXPAND)
        hItem->expanded = TRUE;
    else if (nCode == TVE_COLLAPSE)
        hItem->expanded = FALSE;
    else if (nCode == TVE_TOGGLE)
        hItem->expanded = !hItem->expanded;
    else
        return FALSE;
    Touch(m_hWnd);
    return TRUE;
}

void CTreeCtrl::SetImages(const CTreeImages& images)
{
    if (!m_hWnd)
        return;
    AfxTreeData(m_hWnd).images = images;
    Touch(m_hWnd);
}

const CTreeImages& CTreeCtrl::GetImages() const
{
    // With no window, a reference to a static empty set keeps the return value valid.
    static const CTreeImages none;
    return m_hWnd ? AfxTreeData(m_hWnd).images : none;
}

BOOL CTreeCtrl::UserExpand(HTREEITEM hItem, UINT nCode)
{
    if (!IsItem(hItem) || !IsWindowEnabled() || !IsWindowVisible())
        return FALSE;
    // A toggle is resolved to a concrete expand or collapse first, so the handler sees the action
    // that will actually be applied.
    if (nCode == TVE_TOGGLE)
        nCode = hItem->expanded ? TVE_COLLAPSE : TVE_EXPAND;
    NMTREEVIEW nm;
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = m_hWnd->id;
    nm.hdr.code = TVN_ITEMEXPANDING;
    nm.action = nCode;
    nm.itemNew.hItem = hItem;
    nm.itemNew.state = hItem->expanded ? TVIS_EXPANDED : 0;
    nm.itemNew.lParam = hItem->data;
    LRESULT result = 0;
    HWND h = m_hWnd;
    CTreeData& data = AfxTreeData(h);
    // The outer pending pointers are saved because a handler may call UserExpand again;
    // AfxMapTreeNotify reads `data.pending` to find this `nm` on the stack.
    NMTREEVIEW* outerNotify = data.pending;
    LRESULT* outerResult = data.pendingResult;
    data.pending = &nm;
    data.pendingResult = &result;
    AfxNotifyParent(h, TVN_ITEMEXPANDING);
    // The handler may have destroyed the window, so `data` is no longer touched and nothing is
    // restored.
    if (!AfxIsWindow(h))
        return FALSE;
    data.pending = outerNotify;
    data.pendingResult = outerResult;
    // A nonzero answer refuses the change. The item is also checked again, because the handler may
    // have deleted it.
    if (result != 0 || !IsItem(hItem))
        return FALSE;
    hItem->expanded = nCode == TVE_EXPAND;
    Touch(h);
    return TRUE;
}

BOOL CTreeCtrl::UserSelectItem(HTREEITEM hItem)
{
    if (!IsItem(hItem) || !IsWindowEnabled() || !IsWindowVisible())
        return FALSE;
    // After the enabled and visible checks, a user's selection is the same as SelectItem.
    return SelectItem(hItem);
}
