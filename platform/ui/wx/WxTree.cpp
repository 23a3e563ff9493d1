// The native tree: a wxTreeCtrl showing the model's items. The model is the truth: an expand or
// collapse by the user goes to the model first (TVN_ITEMEXPANDING), and a refusal vetoes the
// native one; the model's changes are shown after the event, by rebuilding the native items.
#include "platform/ui/wx/WxInternal.h"

#include "platform/ui/TreeCtrl.h"

#include <wx/artprov.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <cstring>

namespace {

// Links each native item to its model item, so ModelItem can map a native event back to the model.
class CWxTreeItemData : public wxTreeItemData {
public:
    explicit CWxTreeItemData(HTREEITEM item) : item(item) {}
    HTREEITEM item;
};

// Turns a model look name into a stock art id. A null or unknown look gives the folder icon, and
// "harddisk" and "network" share one icon; for example, "cdrom" gives wxART_CDROM.
wxArtID ArtOf(const char* look)
{
    if (!look)
        return wxART_FOLDER;
    if (std::strcmp(look, "folder-open") == 0)
        return wxART_FOLDER_OPEN;
    if (std::strcmp(look, "harddisk") == 0 || std::strcmp(look, "network") == 0)
        return wxART_HARDDISK;
    if (std::strcmp(look, "cdrom") == 0)
        return wxART_CDROM;
    if (std::strcmp(look, "removable") == 0)
        return wxART_REMOVABLE;
    return wxART_FOLDER;
}

class CWxTree : public wxTreeCtrl {
public:
    CWxTree(CWxUiDriver& driver, wxWindow* parent, HWND h)
        : wxTreeCtrl(parent, wxID_ANY, wxPoint(h->rect.left, h->rect.top), wxSize(h->rect.Width(), h->rect.Height()),
                     wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN),
          m_driver(driver), m_hWnd(h), m_life(std::make_shared<bool>(true))
    {
        // Expanding and collapsing share one handler, which tells them apart by the event type.
        Bind(wxEVT_TREE_ITEM_EXPANDING, &CWxTree::OnExpanding, this);
        Bind(wxEVT_TREE_ITEM_COLLAPSING, &CWxTree::OnExpanding, this);
        Bind(wxEVT_TREE_SEL_CHANGED, &CWxTree::OnSelected, this);
    }
    // A rebuild queued by Push that runs after destruction finds the flag false, or the pointer
    // expired, and does nothing.
    ~CWxTree() override { *m_life = false; }

    // The model changed: rebuild once the running event is over.
    void Push()
    {
        // Several pushes before the queued rebuild runs collapse into one, because the flag stays
        // set until the deferred call clears it.
        if (m_bRebuildQueued)
            return;
        m_bRebuildQueued = TRUE;
        std::weak_ptr<bool> life = m_life;
        // CallAfter defers the rebuild until the running event handler returns, so native items
        // are not deleted while wx is still handling an event on one of them.
        CallAfter([this, life] {
            if (life.expired() || !*life.lock())
                return;
            m_bRebuildQueued = FALSE;
            Rebuild();
        });
    }

    void Rebuild()
    {
        if (!AfxIsWindow(m_hWnd))
            return;
        // While the counter is non-zero, OnExpanding and OnSelected ignore the events raised by
        // DeleteAllItems, Expand and SelectItem, so the rebuild's own events never reach the
        // model.
        ++m_nRebuilding;
        CTreeData& data = AfxTreeData(m_hWnd);
        SetImages(data.images);
        DeleteAllItems();
        // The root is hidden, so the model root's children form the visible top level.
        wxTreeItemId root = AddRoot(wxString());
        wxTreeItemId selected;
        AddChildren(root, data.root, data.selected, selected);
        if (selected.IsOk())
            SelectItem(selected);
        --m_nRebuilding;
    }

private:
    void SetImages(const CTreeImages& images)
    {
        // The list is rebuilt only when the bitmap count changes; new looks or a new size with the
        // same count keep the old list.
        if (images.bitmaps.size() == m_nImages)
            return;
        m_nImages = images.bitmaps.size();
        if (m_nImages == 0) {
            SetImageList(nullptr);
            return;
        }
        // Bitmaps come from the art provider by look, not from the model's bitmaps. A look the
        // provider cannot supply becomes a blank bitmap, so image indexes stay aligned with the
        // model's.
        auto* list = new wxImageList(images.cx, images.cy, true);
        for (size_t i = 0; i < images.bitmaps.size(); ++i) {
            const char* look = i < images.looks.size() ? images.looks[i] : nullptr;
            wxBitmap bitmap = wxArtProvider::GetBitmap(ArtOf(look), wxART_OTHER, wxSize(images.cx, images.cy));
            if (!bitmap.IsOk())
                bitmap = wxBitmap(images.cx, images.cy);
            list->Add(bitmap);
        }
        // AssignImageList gives the control ownership of the list.
        AssignImageList(list);
    }

    void AddChildren(const wxTreeItemId& parent, const CTreeItem& node, const CTreeItem* selected,
                     wxTreeItemId& selectedId)
    {
        for (const auto& child : node.children) {
            // -1 asks for no image when there is no image list.
            int image = m_nImages ? child->image : -1;
            int selImage = m_nImages ? child->selectedImage : -1;
            wxTreeItemId id = AppendItem(parent, WxFromCp1252(child->text), image, selImage,
                                         new CWxTreeItemData(child.get()));
            if (child.get() == selected)
                selectedId = id;
            // Children are appended before Expand, because an item without children would not
            // expand.
            AddChildren(id, *child, selected, selectedId);
            if (child->expanded && !child->children.empty())
                Expand(id);
        }
    }

    HTREEITEM ModelItem(const wxTreeItemId& id) const
    {
        // The hidden root carries no data, so it maps to null, like any item without
        // CWxTreeItemData.
        auto* data = id.IsOk() ? dynamic_cast<CWxTreeItemData*>(GetItemData(id)) : nullptr;
        return data ? data->item : nullptr;
    }

    void OnExpanding(wxTreeEvent& event)
    {
        if (m_nRebuilding || m_driver.IsSyncing())
            return;
        HTREEITEM item = ModelItem(event.GetItem());
        if (!item || !AfxIsWindow(m_hWnd))
            return;
        UINT action = event.GetEventType() == wxEVT_TREE_ITEM_EXPANDING ? TVE_EXPAND : TVE_COLLAPSE;
        BOOL done = FALSE;
        HWND h = m_hWnd;
        // done is read as soon as Dispatch returns; it stays FALSE when the window is gone or is
        // not a CTreeCtrl, and the native change is then vetoed.
        m_driver.Dispatch([h, item, action, &done] {
            if (!AfxIsWindow(h))
                return;
            CTreeCtrl* tree = dynamic_cast<CTreeCtrl*>(h->object);
            if (tree)
                done = tree->UserExpand(item, action);
        });
        // The model's own children replace the native ones after this event either way.
        if (!done)
            event.Veto();
        // Pushed even when the model agreed, so the native children are replaced by the model's.
        Push();
    }

    void OnSelected(wxTreeEvent& event)
    {
        if (m_nRebuilding || m_driver.IsSyncing())
            return;
        HTREEITEM item = ModelItem(event.GetItem());
        HWND h = m_hWnd;
        if (!item || !AfxIsWindow(h))
            return;
        // The selection is reported to the model but never vetoed, and no rebuild is pushed here.
        m_driver.Dispatch([h, item] {
            if (!AfxIsWindow(h))
                return;
            if (CTreeCtrl* tree = dynamic_cast<CTreeCtrl*>(h->object))
                tree->UserSelectItem(item);
        });
    }

    CWxUiDriver& m_driver;
    HWND m_hWnd;
    std::shared_ptr<bool> m_life;
    size_t m_nImages = 0;
    int m_nRebuilding = 0;
    BOOL m_bRebuildQueued = FALSE;
};

} // namespace

wxWindow* WxCreateTree(CWxUiDriver& driver, HWND h, wxWindow* parent)
{
    auto* tree = new CWxTree(driver, parent, h);
    // Shows the model's items at once, without waiting for a push.
    tree->Rebuild();
    return tree;
}

void WxPushTree(HWND, wxWindow* win)
{
    // Windows that WxCreateTree did not create are ignored.
    if (auto* tree = dynamic_cast<CWxTree*>(win))
        tree->Push();
}
