// The folder picker: volumes and folders in a lazily filled tree.
#include "app/DirectoryDialog.h"

#include "app/resources/resource.h"
#include "platform/ui/UiDriver.h"

#include <algorithm>

namespace {

// Image indices: the bitmaps 132, 131, 136, 137, 138 and 139 in this order.
enum { kImageCdrom = 0, kImageFolderOpen = 1, kImageFolder = 2, kImageFixed = 3, kImageNetwork = 4, kImageRemovable = 5 };
// The serial stored for a media drive whose volume could not be read. OnItemExpanding treats it as
// matching whatever serial it reads next.
const DWORD kUnreadable = static_cast<DWORD>(-1);

// Removable and CD drives always get an expand button, and their serial is checked on every
// expansion.
BOOL IsMediaDrive(UINT type)
{
    return type == DRIVE_REMOVABLE || type == DRIVE_CDROM;
}

CString WithSeparator(const CString& path)
{
    // "/mnt" gives "/mnt/", "/mnt/" stays as it is, and an empty path gives "/".
    return (!path.IsEmpty() && path[path.GetLength() - 1] == '/') ? path : path + "/";
}

} // namespace

CDirectoryDialog::CDirectoryDialog(CWnd* pParent)
    : CDialog(IDD_DIRECTORY, pParent), m_pVolumes(&AfxGetSystemVolumes())
{
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_DIRECTORY_TREE, &CDirectoryDialog::OnItemExpanding);
}

void CDirectoryDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DIRECTORY_TREE, m_tree);
}

CString CDirectoryDialog::GetPath()
{
    // m_strPath is set by GetItemPath and OnOK. Before any choice, the empty path makes this
    // return "/".
    return WithSeparator(m_strPath);
}

void CDirectoryDialog::CreateImages()
{
    CTreeImages images;
    // The bitmaps and look names follow the kImage enum order, so one image index picks the same
    // picture from both lists.
    images.bitmaps = {IDB_DRIVE_CDROM, IDB_FOLDER_OPEN, IDB_FOLDER, IDB_DRIVE_FIXED, IDB_DRIVE_NETWORK,
                      IDB_DRIVE_REMOVABLE};
    images.looks = {"cdrom", "folder-open", "folder", "harddisk", "network", "removable"};
    images.cx = 16;
    images.cy = 15;
    m_tree.SetImages(images);
    m_bImages = TRUE;
}

void CDirectoryDialog::DeleteImages()
{
    // m_bImages makes the release happen once, whichever of OnOK, OnCancel or OnDestroy comes
    // first.
    if (!m_bImages)
        return;
    m_bImages = FALSE;
    // The tree is told only while its window still exists.
    if (m_tree.m_hWnd)
        m_tree.SetImages(CTreeImages());
}

BOOL CDirectoryDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    CreateImages();
    // Both are emptied so that item data indices stay in step with the drives added below.
    m_arrSerials.clear();
    m_roots.clear();
    CWaitCursor wait;
    for (const CString& root : m_pVolumes->GetRoots())
        AddDrive(root);
    return TRUE;
}

void CDirectoryDialog::AddPlaceholder(HTREEITEM hItem)
{
    // An empty child only gives the item its expand button. Each later expansion or collapse
    // deletes it.
    m_tree.InsertItem("", hItem, TVI_LAST);
}

void CDirectoryDialog::DeleteChildren(HTREEITEM hItem)
{
    // Deletes the first child until none remain, so the children are never walked while being
    // removed.
    while (HTREEITEM child = m_tree.GetChildItem(hItem))
        m_tree.DeleteItem(child);
}

BOOL CDirectoryDialog::AddDrive(const CString& root)
{
    UINT type = m_pVolumes->GetDriveType(root);
    int image;
    switch (type) {
    case DRIVE_REMOVABLE: image = kImageRemovable; break;
    case DRIVE_CDROM: image = kImageCdrom; break;
    case DRIVE_FIXED:
    case DRIVE_RAMDISK: image = kImageFixed; break;
    case DRIVE_REMOTE: image = kImageNetwork; break;
    // Drive types other than these add no item and return FALSE.
    default: return FALSE;
    }
    CString label;
    DWORD serial = 0;
    BOOL readable = m_pVolumes->GetVolumeInformation(root, label, serial);
    m_strVolumeName = readable ? label : CString();
    CString text = root;
    // With a label the item reads, for example, "/mnt/usb (STICK)". The bare root is kept in
    // m_roots for building paths.
    if (!m_strVolumeName.IsEmpty())
        text += " (" + m_strVolumeName + ")";
    HTREEITEM item = m_tree.InsertItem(text, image, image, TVI_ROOT, TVI_LAST);
    m_roots.push_back(root);
    // Item data is the root's position plus one, so 0 means no root and RootOf returns empty.
    m_tree.SetItemData(item, m_roots.size());
    if (IsMediaDrive(type)) {
        // A media drive gets its button without its folders being listed.
        m_arrSerials[root] = readable ? serial : kUnreadable;
        AddPlaceholder(item);
    } else if (HasSubfolders(root)) {
        AddPlaceholder(item);
    }
    return TRUE;
}

HTREEITEM CDirectoryDialog::DriveItemOf(HTREEITEM hItem)
{
    HTREEITEM drive = hItem;
    while (HTREEITEM parent = m_tree.GetParentItem(drive))
        drive = parent;
    return drive;
}

CString CDirectoryDialog::RootOf(HTREEITEM hDriveItem) const
{
    DWORD_PTR index = m_tree.GetItemData(hDriveItem);
    return index >= 1 && index <= m_roots.size() ? m_roots[index - 1] : CString();
}

// A drive item's path is its root's own path, kept beside the tree, so that neither a label
// nor a folder name in parentheses ("Data (old)") is mistaken for part of the other.
CString CDirectoryDialog::GetItemPath(HTREEITEM hItem)
{
    CString path;
    for (HTREEITEM item = hItem; item; item = m_tree.GetParentItem(item)) {
        // The drive item contributes its root from m_roots and every other item its text. Root
        // "/mnt/usb" with folders "Data" and "old" gives "/mnt/usb/Data/old", and the result also
        // overwrites m_strPath.
        CString text = m_tree.GetParentItem(item) ? m_tree.GetItemText(item) : RootOf(item);
        if (path.IsEmpty())
            path = text;
        else
            path = WithSeparator(text) + path;
    }
    m_strPath = path;
    return path;
}

BOOL CDirectoryDialog::HasSubfolders(const CString& path)
{
    std::vector<CString> names;
    // A folder that cannot be listed counts as having no subfolders.
    return m_pVolumes->ListFolders(WithSeparator(path), names) && !names.empty();
}

int CDirectoryDialog::AddSubfolders(HTREEITEM hItem, const CString& path)
{
    std::vector<CString> names;
    if (!m_pVolumes->ListFolders(WithSeparator(path), names)) {
        // An unreadable volume keeps its button.
        if (!m_tree.GetParentItem(hItem))
            AddPlaceholder(hItem);
        // A folder item that cannot be listed is left without children, so it loses its button.
        return 0;
    }
    int count = 0;
    for (const CString& name : names) {
        HTREEITEM child = m_tree.InsertItem(name, kImageFolder, kImageFolderOpen, hItem, TVI_SORT);
        // Each new child's folder is listed once more to decide its own button.
        if (HasSubfolders(WithSeparator(path) + name))
            AddPlaceholder(child);
        ++count;
    }
    return count;
}

void CDirectoryDialog::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    CWaitCursor wait;
    *pResult = 0;
    // A result of 0 lets the tree go on expanding or collapsing; the early exits below set 1 to
    // stop it.
    auto* nm = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    HTREEITEM item = nm->itemNew.hItem;
    CString path = GetItemPath(item);
    HTREEITEM drive = DriveItemOf(item);
    CString root = RootOf(drive);

    BOOL changed = FALSE;
    if (IsMediaDrive(m_pVolumes->GetDriveType(root))) {
        CString label;
        DWORD serial = 0;
        DWORD stored = m_arrSerials.count(root) ? m_arrSerials[root] : kUnreadable;
        if (m_pVolumes->GetVolumeInformation(root, label, serial)) {
            // A medium counts as changed when its serial differs from the stored one, unless the
            // stored one was unreadable. A volume that cannot be read now always counts as
            // changed.
            changed = !(serial == stored || stored == kUnreadable);
            m_arrSerials[root] = serial;
        } else {
            changed = TRUE;
            m_arrSerials[root] = kUnreadable;
        }
    }
    if (changed) {
        // Another medium: the volume's items go. An item below it went with them and is not
        // touched again; the volume keeps its button when the new medium has folders.
        m_tree.Expand(drive, TVE_COLLAPSE);
        DeleteChildren(drive);
        if (HasSubfolders(root))
            AddPlaceholder(drive);
        *pResult = 1;
        return;
    }
    // A folder removed from the disk since it was listed loses its item, and the expansion is
    // stopped.
    if (item != drive && !m_pVolumes->IsFolder(path)) {
        m_tree.DeleteItem(item);
        *pResult = 1;
        return;
    }
    // The old children or placeholder go either way. Expanding lists the folders afresh.
    // Collapsing puts a button back on a drive always, and on a folder only while it still has
    // subfolders.
    DeleteChildren(item);
    if (nm->action == TVE_EXPAND) {
        AddSubfolders(item, path);
    } else if (item == drive || HasSubfolders(path)) {
        AddPlaceholder(item);
    }
}

void CDirectoryDialog::OnOK()
{
    HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected) {
        ::MessageBox(nullptr, "Please choose a directory first, or choose Cancel", "System Message", MB_OK);
        return;
    }
    m_strPath = GetItemPath(selected);
    // The images are released before the dialog ends, so the later OnDestroy call does nothing.
    DeleteImages();
    EndDialog(IDOK);
}

void CDirectoryDialog::OnCancel()
{
    DeleteImages();
    EndDialog(IDCANCEL);
}

void CDirectoryDialog::OnDestroy()
{
    DeleteImages();
    CDialog::OnDestroy();
}

// The search starts at hItem itself and walks its later siblings, matching the exact text. It
// returns null when none matches.
HTREEITEM CDirectoryDialog::FindSibling(HTREEITEM hItem, const CString& text)
{
    for (HTREEITEM item = hItem; item; item = m_tree.GetNextSiblingItem(item))
        if (m_tree.GetItemText(item) == text)
            return item;
    return nullptr;
}

void CDirectoryDialog::RefreshButton(HTREEITEM hItem)
{
    CString path = GetItemPath(hItem);
    // A folder with subfolders gains a placeholder only when it has no children yet. A folder
    // without subfolders loses all its children, listed ones included.
    if (HasSubfolders(path)) {
        if (!m_tree.ItemHasChildren(hItem)) {
            AddPlaceholder(hItem);
            m_tree.Invalidate();
        }
    } else {
        DeleteChildren(hItem);
    }
}
