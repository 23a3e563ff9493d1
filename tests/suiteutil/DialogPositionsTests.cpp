// Dialog positions in a private settings file on the headless window model, placing windows,
// limiting coordinates to a window, and freeing the item strings of list and combo boxes.
#include "suiteutil/DialogPositions.h"

#include "platform/core/Profile.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "tests/suiteutil/SuiteTestSupport.h"

#include <gtest/gtest.h>

namespace {

using suite_test::ScopedApp;
using suite_test::ScopedFolder;

// The dialog id 137 becomes the settings keys "137x" and "137y".
constexpr UINT IDD_POSITIONED = 137;
constexpr UINT IDC_COMBO = 100;
constexpr UINT IDC_LIST = 101;

const DWORD kChild = WS_CHILD | WS_VISIBLE;
// 300 x 150 dialog units. At the 6 x 13 base units noted in PlaceInParentAndLimitToWindow, the
// width comes to 300 * 6 / 4 = 450 pixels, more than the 400-pixel main window of
// DialogWiderThanTheMainWindowComesBackAtTen.
const CDialogTemplate kPositioned{IDD_POSITIONED, "Positioned", WS_POPUP | WS_CAPTION, 300, 150, "MS Sans Serif", 8,
                                  {{IDC_COMBO, UI_COMBOBOX, kChild | CBS_DROPDOWNLIST, "", 5, 5, 80, 60},
                                   {IDC_LIST, UI_LISTBOX, kChild | LBS_NOTIFY, "", 100, 5, 80, 60}}};

class DialogPositionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The template must be registered before any Create call.
        AfxRegisterDialogTemplate(&kPositioned);
        // The 800 x 600 main window at the origin gives the bounds that saved positions are kept
        // within.
        main.Attach(AfxCreateTopLevel(UI_DIALOG, 1, 0, "Main", CRect(0, 0, 800, 600)));
    }
    void TearDown() override
    {
        // The dialog is destroyed before the main window it may belong to.
        dlg.DestroyWindow();
        main.DestroyWindow();
    }
    // The dialog's top left corner on the screen.
    CPoint Position(CWnd& wnd)
    {
        CRect rect;
        wnd.GetWindowRect(&rect);
        return rect.TopLeft();
    }
    // Reads a stored coordinate, giving "none" when the key is absent.
    CString Stored(const char* key) { return GetPrivateProfileString("Dialog positions", key, "none", app.SettingsFile()); }
    static CString Text(int value)
    {
        CString text;
        text.Format("%d", value);
        return text;
    }

    // Members are built in order: the driver first, then the folder that ScopedApp uses for the
    // settings file.
    CScriptedUiDriver driver;
    ScopedFolder folder;
    ScopedApp app{folder};
    CWnd main;
    CDialog dlg{IDD_POSITIONED};
};

TEST_F(DialogPositionsTest, SavedPositionIsRestored)
{
    // Saving needs the application's main window; without one nothing is stored.
    app.App().m_pMainWnd = &main;
    ASSERT_TRUE(dlg.Create(IDD_POSITIONED, nullptr));
    CRect size;
    dlg.GetWindowRect(&size);

    dlg.MoveWindow(50, 40, size.Width(), size.Height());
    SaveDialogPosition(&dlg, IDD_POSITIONED);
    EXPECT_STREQ(Stored("137x"), "50");
    EXPECT_STREQ(Stored("137y"), "40");

    dlg.MoveWindow(300, 300, size.Width(), size.Height());
    RestoreDialogPosition(&dlg, IDD_POSITIONED);
    EXPECT_EQ(Position(dlg), CPoint(50, 40));
    CRect after;
    dlg.GetWindowRect(&after);
    // Restoring moves the dialog but keeps its size.
    EXPECT_EQ(after.Size(), size.Size());

    // Kept inside the main window: x by its width, y by its bottom edge.
    dlg.MoveWindow(700, 500, size.Width(), size.Height());
    SaveDialogPosition(&dlg, IDD_POSITIONED);
    // At x 700 the dialog would pass the right edge 800, so x is stored as 800 minus its width,
    // and y likewise as 600 minus its height.
    EXPECT_STREQ(Stored("137x"), Text(800 - size.Width()));
    EXPECT_STREQ(Stored("137y"), Text(600 - size.Height()));
}

TEST_F(DialogPositionsTest, MissingZeroAndNegativePositionsGiveTen)
{
    // No main window is set here, yet restoring still reads the settings.
    ASSERT_TRUE(dlg.Create(IDD_POSITIONED, nullptr));
    // With no keys stored yet, both coordinates fall back to 10.
    RestoreDialogPosition(&dlg, IDD_POSITIONED);
    EXPECT_EQ(Position(dlg), CPoint(10, 10));

    WritePrivateProfileString("Dialog positions", "137x", "0", app.SettingsFile());
    WritePrivateProfileString("Dialog positions", "137y", "-25", app.SettingsFile());
    dlg.MoveWindow(200, 200, 100, 100);
    RestoreDialogPosition(&dlg, IDD_POSITIONED);
    // A stored 0 and a stored -25 are both replaced by 10.
    EXPECT_EQ(Position(dlg), CPoint(10, 10));

    // The id is written as an unsigned number.
    WritePrivateProfileString("Dialog positions", "4294967295x", "77", app.SettingsFile());
    RestoreDialogPosition(&dlg, 0xFFFFFFFFu);
    // Only the x key exists for this id, so y falls back to 10.
    EXPECT_EQ(Position(dlg), CPoint(77, 10));
}

TEST_F(DialogPositionsTest, DialogWiderThanTheMainWindowComesBackAtTen)
{
    main.MoveWindow(0, 0, 400, 600);
    app.App().m_pMainWnd = &main;
    ASSERT_TRUE(dlg.Create(IDD_POSITIONED, nullptr));
    CRect size;
    dlg.GetWindowRect(&size);
    ASSERT_GT(size.Width(), 400);
    dlg.MoveWindow(50, 40, size.Width(), size.Height());
    SaveDialogPosition(&dlg, IDD_POSITIONED);
    // The clamp gives 400 minus a width above 400, a negative x that is stored as it is.
    EXPECT_STREQ(Stored("137x"), Text(400 - size.Width()));
    RestoreDialogPosition(&dlg, IDD_POSITIONED);
    // On restore the negative x becomes 10, while the stored y of 40 is kept.
    EXPECT_EQ(Position(dlg), CPoint(10, 40));
}

TEST_F(DialogPositionsTest, NothingIsSavedWithoutAMainWindow)
{
    ASSERT_TRUE(dlg.Create(IDD_POSITIONED, nullptr));
    SaveDialogPosition(&dlg, IDD_POSITIONED);
    // Not even the settings file is created.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{});
}

TEST_F(DialogPositionsTest, PlaceInParentAndLimitToWindow)
{
    main.MoveWindow(100, 50, 900, 700);
    ASSERT_TRUE(dlg.Create(IDD_POSITIONED, &main));
    CRect size;
    dlg.GetWindowRect(&size);
    PlaceInParent(&dlg, 8, 16);   // 12 x 26 pixels at 6 x 13 base units
    // The dialog goes to the main window's top left (100, 50) plus the 12 x 26 offset.
    EXPECT_EQ(Position(dlg), CPoint(112, 76));

    CWnd* list = dlg.GetDlgItem(IDC_LIST);
    CRect before;
    list->GetWindowRect(&before);
    PlaceInParent(list, 4, 8);
    CRect after;
    list->GetWindowRect(&after);
    // A control is placed against its dialog's window corner, where 4 x 8 units are 6 x 13 pixels.
    EXPECT_EQ(after.TopLeft(), CPoint(112 + 6, 76 + 13));
    EXPECT_EQ(after.Size(), before.Size());

    PlaceInParent(&main, 4, 8);   // no parent: stays
    EXPECT_EQ(Position(main), CPoint(100, 50));

    // Right edge 1000, bottom edge 750.
    int x = 900;
    int y = 400;
    // The main window spans 100 to 1000 across and 50 to 750 down. The expected values fit a limit
    // 300 pixels inside the right and bottom edges: x 900 falls to 700, and y 400 stays.
    LimitToWindow(&main, &x, &y);
    EXPECT_EQ(x, 700);
    EXPECT_EQ(y, 400);
    long lx = 600;
    long ly = 451;
    // The long overload behaves the same way: 451 passes 750 - 300 = 450 and is pulled back to
    // 450.
    LimitToWindow(&main, &lx, &ly);
    EXPECT_EQ(lx, 600);
    EXPECT_EQ(ly, 450);
    // With no window the values are left as they were.
    LimitToWindow(nullptr, &x, &y);
    EXPECT_EQ(x, 700);
}

TEST_F(DialogPositionsTest, ItemStringsAreFreedOnce)
{
    ASSERT_TRUE(dlg.Create(IDD_POSITIONED, nullptr));
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_COMBO));
    auto* list = static_cast<CListBox*>(dlg.GetDlgItem(IDC_LIST));
    for (const char* text : {"a", "b", "c"}) {
        combo->SetItemDataPtr(combo->AddString(text), new CString(text));
        list->SetItemDataPtr(list->AddString(text), new CString(text));
    }
    // One list string is freed and its pointer cleared beforehand, so the free call must skip a
    // null pointer.
    delete static_cast<CString*>(list->GetItemDataPtr(1));
    list->SetItemDataPtr(1, nullptr);
    for (int round = 0; round < 2; ++round) {   // the second round finds nothing to free
        FreeComboItemStrings(combo);
        FreeListItemStrings(list);
        // Freeing clears the pointers but keeps all three items.
        EXPECT_EQ(combo->GetCount(), 3);
        EXPECT_EQ(list->GetCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(combo->GetItemDataPtr(i), nullptr);
            EXPECT_EQ(list->GetItemDataPtr(i), nullptr);
        }
    }
}

} // namespace
