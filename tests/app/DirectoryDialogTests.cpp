// The folder picker over a volume provider of the test's own: volumes and their buttons, lazy
// filling, a changed medium, a vanished folder, names with parentheses, the chosen path.
#include "tests/app/AppTestSupport.h"

#include "app/DirectoryDialog.h"

#include <map>
#include <set>

using namespace app_test;

namespace {

// An in-memory volume provider: roots lists the volume roots with a trailing slash, volumes holds
// each root's type and label, folders maps a path without a trailing slash to the sorted names of
// its subfolders, and listings counts ListFolders calls.
class CFakeVolumes : public CVolumeProvider {
public:
    struct Volume {
        UINT type;
        BOOL readable;
        CString label;
        DWORD serial;
    };
    std::vector<CString> GetRoots() override { return roots; }
    // count is checked before operator[], so asking about an unknown root adds no entry and gets
    // DRIVE_NO_ROOT_DIR.
    UINT GetDriveType(const CString& root) override { return volumes.count(root) ? volumes[root].type : DRIVE_NO_ROOT_DIR; }
    BOOL GetVolumeInformation(const CString& root, CString& label, DWORD& serial) override
    {
        // An unreadable volume behaves like a drive with no medium: no label and no serial number.
        if (!volumes.count(root) || !volumes[root].readable)
            return FALSE;
        label = volumes[root].label;
        serial = volumes[root].serial;
        return TRUE;
    }
    BOOL ListFolders(const CString& path, std::vector<CString>& names) override
    {
        ++listings;
        // Stripping lets a root such as "/media/cd/" find its entry "/media/cd".
        CString folder = Strip(path);
        if (!folders.count(folder))
            return FALSE;
        // A std::set gives the names sorted; the reverse hands them over in the wrong order, so
        // the tests show that the dialog sorts them itself.
        names.assign(folders[folder].begin(), folders[folder].end());
        std::reverse(names.begin(), names.end());   // the tree sorts them itself
        return TRUE;
    }
    BOOL IsFolder(const CString& path) override { return folders.count(Strip(path)) > 0; }

    // "/a/b/" and "/a/b" name the same folder; "/" stays.
    static CString Strip(CString path)
    {
        // Length over 1 keeps "/" intact, and "/a/b//" becomes "/a/b".
        while (path.GetLength() > 1 && path[path.GetLength() - 1] == '/')
            path = path.Left(path.GetLength() - 1);
        return path;
    }
    void AddFolder(const CString& path)
    {
        // operator[] creates the folder's own entry, empty when it is new.
        folders[Strip(path)];
        int slash = Strip(path).ReverseFind('/');
        // For "/home/geo" the last slash is at 5, so the parent is "/home" and the name is "geo";
        // for "/zeta" the slash is at 0 and the parent is "/".
        CString parent = slash <= 0 ? CString("/") : Strip(path).Left(slash);
        // The root is not listed as a child of itself.
        if (Strip(path) != "/")
            folders[parent].insert(Strip(path).Mid(slash + 1));
    }
    void RemoveFolder(const CString& path)
    {
        // Only this entry and its name in the parent go; entries of its subfolders stay, so
        // callers remove the deepest folders first.
        folders.erase(Strip(path));
        int slash = Strip(path).ReverseFind('/');
        CString parent = slash <= 0 ? CString("/") : Strip(path).Left(slash);
        folders[parent].erase(Strip(path).Mid(slash + 1));
    }

    std::vector<CString> roots;
    std::map<CString, Volume> volumes;
    std::map<CString, std::set<CString>> folders;
    int listings = 0;
};

class DirectoryDialogTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // /proc/ has an unknown drive type and the dialog does not show it; the CD has no readable
        // medium.
        m_volumes.roots = {"/", "/media/cd/", "/net/share/", "/proc/"};
        m_volumes.volumes["/"] = {DRIVE_FIXED, TRUE, "System", 7};
        m_volumes.volumes["/media/cd/"] = {DRIVE_CDROM, FALSE, "", 0};
        m_volumes.volumes["/net/share/"] = {DRIVE_REMOTE, TRUE, "", 9};
        m_volumes.volumes["/proc/"] = {DRIVE_UNKNOWN, TRUE, "", 1};
        // The root has subfolders, "/media/cd" and "/net/share" have none, and "Data (old)" checks
        // that parentheses in a folder name are not taken for a label.
        for (const char* folder : {"/", "/home", "/home/geo", "/Data (old)", "/zeta", "/media", "/media/cd", "/net", "/net/share"})
            m_volumes.AddFolder(folder);
        // The dialog asks only this fake for volumes and folders.
        m_dlg.m_pVolumes = &m_volumes;
        m_dlg.m_strCaption = "Choose a folder";
    }
    CTreeCtrl& Tree() { return m_dlg.m_tree; }
    std::vector<CString> Texts(HTREEITEM parent)
    {
        std::vector<CString> texts;
        for (HTREEITEM item = Tree().GetChildItem(parent); item; item = Tree().GetNextSiblingItem(item))
            texts.push_back(Tree().GetItemText(item));
        return texts;
    }
    HTREEITEM Find(HTREEITEM parent, const char* text) { return m_dlg.FindSibling(Tree().GetChildItem(parent), text); }
    // The driver runs the script while the dialog is shown modally, and DoModal returns once the
    // script has ended the dialog.
    INT_PTR Run(std::function<void()> script)
    {
        m_driver.OnModal(137, [script](CDialog&) { script(); });
        return m_dlg.DoModal();
    }

    CFakeVolumes m_volumes;
    CDirectoryDialog m_dlg;
};

TEST_F(DirectoryDialogTest, VolumesFoldersAndTheChosenPath)
{
    INT_PTR result = Run([&] {
        EXPECT_STREQ(m_dlg.m_hWnd->text, "Choose a folder");
        // Volumes of a known type, with their labels; buttons where there may be folders.
        EXPECT_EQ(Texts(TVI_ROOT), (std::vector<CString>{"/ (System)", "/media/cd/", "/net/share/"}));
        HTREEITEM root = Find(TVI_ROOT, "/ (System)");
        HTREEITEM cd = Find(TVI_ROOT, "/media/cd/");
        HTREEITEM share = Find(TVI_ROOT, "/net/share/");
        // A single empty child is the placeholder that gives an item its expand button.
        EXPECT_EQ(Texts(root), std::vector<CString>{""});
        EXPECT_EQ(Texts(cd), std::vector<CString>{""});   // no medium: the button all the same
        EXPECT_TRUE(Texts(share).empty());
        // An unreadable volume has its serial stored as -1.
        EXPECT_EQ(m_dlg.m_arrSerials["/media/cd/"], static_cast<DWORD>(-1));
        int image = -1, selected = -1;
        Tree().GetItemImage(cd, image, selected);
        EXPECT_EQ(image, 0);
        EXPECT_EQ(Tree().GetImages().bitmaps, (std::vector<UINT>{132, 131, 136, 137, 138, 139}));

        // Expanding fills the folders, sorted, each with a button when it has subfolders.
        EXPECT_TRUE(Tree().UserExpand(root, TVE_EXPAND));
        // The fake lists these in reverse order; the tree sorts them again.
        EXPECT_EQ(Texts(root), (std::vector<CString>{"Data (old)", "home", "media", "net", "zeta"}));
        HTREEITEM home = Find(root, "home");
        EXPECT_EQ(Texts(home), std::vector<CString>{""});
        EXPECT_TRUE(Texts(Find(root, "zeta")).empty());
        EXPECT_TRUE(Tree().UserExpand(home, TVE_EXPAND));
        EXPECT_EQ(Texts(home), std::vector<CString>{"geo"});
        EXPECT_STREQ(m_dlg.GetItemPath(Find(home, "geo")), "/home/geo");
        // Collapsing leaves the button.
        EXPECT_TRUE(Tree().UserExpand(home, TVE_COLLAPSE));
        // Collapsing brings back the placeholder in place of the listed folders.
        EXPECT_EQ(Texts(home), std::vector<CString>{""});

        // A name in parentheses is a folder name, not a label.
        Tree().UserSelectItem(Find(root, "Data (old)"));
        m_dlg.UserClick(IDOK);
        // Ending with OK releases the tree's image list.
        EXPECT_TRUE(Tree().GetImages().bitmaps.empty());
    });
    EXPECT_EQ(result, IDOK);
    // The chosen path ends in a slash.
    EXPECT_STREQ(m_dlg.GetPath(), "/Data (old)/");
}

TEST_F(DirectoryDialogTest, AVolumeItemGivesItsRootWithoutTheLabel)
{
    Run([&] {
        Tree().UserSelectItem(Find(TVI_ROOT, "/ (System)"));
        m_dlg.UserClick(IDOK);
    });
    // The " (System)" label is removed from the text, leaving the root.
    EXPECT_STREQ(m_dlg.GetPath(), "/");
}

TEST_F(DirectoryDialogTest, OkWithoutASelectionKeepsTheDialog)
{
    INT_PTR result = Run([&] {
        m_driver.ExpectBox("Please choose a directory first, or choose Cancel");
        m_dlg.UserClick(IDOK);
        // The box is modal and the dialog stays open, so Cancel below is what ends it.
        EXPECT_FALSE(m_dlg.IsEndPending());
        m_dlg.UserClick(IDCANCEL);
        EXPECT_TRUE(Tree().GetImages().bitmaps.empty());
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(m_driver.Boxes().size(), 1u);
    EXPECT_STREQ(m_driver.Boxes()[0].caption, "System Message");
    // The box has no owner window and shows only an OK button.
    EXPECT_EQ(m_driver.Boxes()[0].owner, nullptr);
    EXPECT_EQ(m_driver.Boxes()[0].type, static_cast<UINT>(MB_OK));
}

TEST_F(DirectoryDialogTest, AVanishedFolderLeavesTheTree)
{
    Run([&] {
        HTREEITEM root = Find(TVI_ROOT, "/ (System)");
        Tree().UserExpand(root, TVE_EXPAND);
        m_volumes.RemoveFolder("/home/geo");
        m_volumes.RemoveFolder("/home");
        // The folder has gone from the provider, so expanding it fails and its item is removed
        // from the tree.
        EXPECT_FALSE(Tree().UserExpand(Find(root, "home"), TVE_EXPAND));
        EXPECT_EQ(Texts(root), (std::vector<CString>{"Data (old)", "media", "net", "zeta"}));
        m_dlg.UserClick(IDCANCEL);
    });
}

TEST_F(DirectoryDialogTest, AChangedMediumRefillsItsVolume)
{
    m_volumes.volumes["/media/cd/"] = {DRIVE_CDROM, TRUE, "DISC1", 100};
    m_volumes.AddFolder("/media/cd/logs");
    m_volumes.AddFolder("/media/cd/logs/2018");
    Run([&] {
        // The label read from the provider becomes part of the volume's text.
        HTREEITEM cd = Find(TVI_ROOT, "/media/cd/ (DISC1)");
        ASSERT_NE(cd, nullptr);
        EXPECT_TRUE(Tree().UserExpand(cd, TVE_EXPAND));
        HTREEITEM logs = Find(cd, "logs");
        ASSERT_NE(logs, nullptr);

        // Another disc: expanding a folder of the old one collapses and empties the volume,
        // which keeps its button because the new disc has folders.
        m_volumes.volumes["/media/cd/"].serial = 200;
        // The serial no longer matches the one stored for the volume, so the expand is refused and
        // the volume is reset.
        EXPECT_FALSE(Tree().UserExpand(logs, TVE_EXPAND));
        EXPECT_EQ(Texts(cd), std::vector<CString>{""});
        EXPECT_FALSE(Tree().GetItemState(cd, TVIS_EXPANDED));
        EXPECT_EQ(m_dlg.m_arrSerials["/media/cd/"], 200u);
        // The same disc again: it expands.
        EXPECT_TRUE(Tree().UserExpand(cd, TVE_EXPAND));
        EXPECT_EQ(Texts(cd), std::vector<CString>{"logs"});

        // The disc taken out: unreadable counts as changed and is remembered as such.
        m_volumes.volumes["/media/cd/"].readable = FALSE;
        m_volumes.RemoveFolder("/media/cd/logs/2018");
        m_volumes.RemoveFolder("/media/cd/logs");
        m_volumes.folders.erase("/media/cd");
        // With no medium, even a collapse counts as a change: the volume is emptied and loses its
        // button.
        EXPECT_FALSE(Tree().UserExpand(cd, TVE_COLLAPSE));
        EXPECT_TRUE(Texts(cd).empty());
        EXPECT_EQ(m_dlg.m_arrSerials["/media/cd/"], static_cast<DWORD>(-1));
        // A disc put in after that is taken as it is.
        m_volumes.volumes["/media/cd/"].readable = TRUE;
        m_volumes.AddFolder("/media/cd/maps");
        // The volume lost its placeholder above, so the test adds one itself to make the item
        // expandable again.
        Tree().InsertItem("", cd);
        // A serial stored as -1 does not count as a change, so this expand is allowed.
        EXPECT_TRUE(Tree().UserExpand(cd, TVE_EXPAND));
        EXPECT_EQ(Texts(cd), std::vector<CString>{"maps"});
        m_dlg.UserClick(IDCANCEL);
    });
}

} // namespace
