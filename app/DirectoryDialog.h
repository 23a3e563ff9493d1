// CDirectoryDialog: the folder picker (template 137). A tree of the machine's volumes and their
// folders, filled as the user expands it; a changed medium refills its volume, a folder gone from
// disk leaves the tree when the user tries to expand it. No operation of the program opens it.
#pragma once

#include "platform/os/Volumes.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/TreeCtrl.h"

#include <map>
#include <vector>

class CDirectoryDialog : public CDialog {
public:
    explicit CDirectoryDialog(CWnd* pParent = nullptr);

    // The chosen folder, ending in a separator; valid after IDOK.
    CString GetPath();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);

    BOOL AddDrive(const CString& root);
    int AddSubfolders(HTREEITEM hItem, const CString& path);
    BOOL HasSubfolders(const CString& path);
    // The item's folder path (root path, then the folder names joined by "/"); also kept in m_strPath.
    CString GetItemPath(HTREEITEM hItem);
    // The first of the item and its following siblings whose text equals `text`; NULL when none.
    HTREEITEM FindSibling(HTREEITEM hItem, const CString& text);
    // Gives the item its expand button when its folder has subfolders and it has no children, or
    // takes its children away when the folder has none.
    void RefreshButton(HTREEITEM hItem);

    CTreeCtrl m_tree;
    CString m_strCaption;
    // The serial number last seen per volume root; (DWORD)-1 marks a volume that could not be read.
    std::map<CString, DWORD> m_arrSerials;
    CString m_strPath;
    CString m_strVolumeName;

    // Where the volumes come from (the system's by default; tests hand in their own).
    CVolumeProvider* m_pVolumes;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void CreateImages();
    void DeleteImages();
    void AddPlaceholder(HTREEITEM hItem);
    void DeleteChildren(HTREEITEM hItem);
    HTREEITEM DriveItemOf(HTREEITEM hItem);
    CString RootOf(HTREEITEM hDriveItem) const;

    // Root paths of the listed volumes; a drive item's data is its index here plus one.
    std::vector<CString> m_roots;
    BOOL m_bImages = FALSE;
};
