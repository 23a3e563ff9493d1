// The owner-data list view: rows counted and asked of the text source, one selected row with its
// notifications, the selection and count set quietly, and the row changes it refuses.
#include "platform/ui/CDialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/ScriptedUiDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT IDD_OWNER_DATA = 9301;
constexpr UINT IDC_ROWS = 5101;

class CRowsDlg : public CDialog {
public:
    CRowsDlg() : CDialog(IDD_OWNER_DATA, nullptr) {}
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
        if (wParam == IDC_ROWS && (nm->hdr.code == LVN_ITEMCHANGING || nm->hdr.code == LVN_ITEMCHANGED))
            heard.push_back(std::string(nm->hdr.code == LVN_ITEMCHANGING ? "changing " : "changed ") +
                            std::to_string(nm->iItem) + (nm->uNewState & LVIS_SELECTED ? " on" : " off"));
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    std::vector<std::string> heard;
};

TEST(OwnerDataListTest, RowsComeFromTheSourceAndOneRowIsSelected) {
    static const CDialogTemplate tpl{
        IDD_OWNER_DATA, "Rows", WS_POPUP | WS_CAPTION | DS_SETFONT, 300, 100, "MS Sans Serif", 8,
        {{IDC_ROWS, UI_LISTVIEW, WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDATA, "", 7, 7, 280, 80}}};
    AfxRegisterDialogTemplate(&tpl);
    CScriptedUiDriver driver;
    CRowsDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_OWNER_DATA, nullptr));
    dlg.ShowWindow(SW_SHOW);
    CListCtrl list;
    ASSERT_TRUE(list.SubclassDlgItem(IDC_ROWS, &dlg));
    ASSERT_TRUE(list.IsOwnerData());
    list.InsertColumn(0, "A");
    list.InsertColumn(1, "B");
    int asked = 0;
    list.SetTextSource([&](int row, int column) {
        ++asked;
        return CString(("r" + std::to_string(row) + "c" + std::to_string(column)).c_str());
    });
    list.SetOwnerDataRows(1000000, -1);
    EXPECT_EQ(list.GetItemCount(), 1000000);
    EXPECT_EQ(list.GetItemText(999999, 1), "r999999c1");
    EXPECT_EQ(list.GetItemText(1000000, 0), "");
    EXPECT_EQ(asked, 1);

    // The user's clicks: the old row is deselected first, with notifications.
    dlg.UserListClick(IDC_ROWS, 7, 0);
    dlg.UserListClick(IDC_ROWS, 500000, 0);
    EXPECT_EQ(dlg.heard, (std::vector<std::string>{"changing 7 on", "changed 7 on", "changing 7 off", "changed 7 off",
                                                   "changing 500000 on", "changed 500000 on"}));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 500000);
    EXPECT_EQ(list.GetNextItem(500000, LVNI_SELECTED), -1);
    EXPECT_EQ(list.GetSelectedCount(), 1);
    EXPECT_EQ(list.GetItemState(500000, LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_EQ(list.GetItemState(7, LVIS_SELECTED), 0u);

    // The keyboard's changes notify as a click's do; a click below the rows deselects the row.
    dlg.heard.clear();
    dlg.UserListSelect(IDC_ROWS, 500000, FALSE);
    dlg.UserListSelect(IDC_ROWS, 3, TRUE);
    dlg.UserListClick(IDC_ROWS, -1, 0);
    EXPECT_EQ(dlg.heard, (std::vector<std::string>{"changing 500000 off", "changed 500000 off", "changing 3 on",
                                                   "changed 3 on", "changing 3 off", "changed 3 off"}));
    EXPECT_EQ(list.GetSelectedCount(), 0);

    // Rows reordered or replaced: count and selection set without notifications.
    dlg.heard.clear();
    list.SetOwnerDataRows(1000000, 42);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 42);
    list.SetOwnerDataRows(10, 42);
    EXPECT_EQ(list.GetSelectedCount(), 0);
    EXPECT_TRUE(dlg.heard.empty());

    // The list keeps no rows of its own.
    EXPECT_EQ(list.InsertItem(0, "x"), -1);
    EXPECT_FALSE(list.SetItemText(0, 0, "x"));
    EXPECT_FALSE(list.SetItemData(0, 5));
    EXPECT_EQ(list.GetItemData(0), 0u);
    EXPECT_FALSE(list.SortItems([](LPARAM, LPARAM, LPARAM) { return 0; }, 0));
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
    dlg.DestroyWindow();
}

}  // namespace
