// The "Open Well" finder's search boxes as a user works them under a real display, on SQLite and
// PostgreSQL: each field of "Choose field to search" picked from its dropped list by mouse, and by
// Alt+Down, Down and Return, stays picked, runs the box's change handler (the date boxes show for
// the spud date) and the search runs on it; typed text stays in order, and text naming a field
// whole is that field's pick (text naming none asks for a field at Search, and opens the list on
// no item); the Operator box's pick is the operator searched with, shown from its start; a
// server's message is shown as it stands.
#include "tests/app/wx/WxDatabaseFixture.h"

#include "app/OpenLogListDlg.h"
#include "app/resources/resource.h"

#include "recordsets/LogSets.h"
#include "recordsets/WellSets.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/wx/WxTesting.h"
#include "tests/support/TestDatabase.h"

#include <iterator>
#include <functional>
#include <set>
#include <string>

namespace {

using wx_test::Settle;

// A synthesised event that never arrives ends the dialog after this long.
const int kLostEventTimeout = 3 * wx_test::kPatienceMs;

const char* const kAlpha = "100010100101W500";
const char* const kBravo = "100020200202W500";
const char* const kCharlie = "100030300303W500";

// One search by one field: the value each field finds one well by, and nothing in another column.
struct FieldSearch {
    int field;               // index in "Choose field to search"
    const char* item;        // its text
    const char* value;       // typed into the search string (the year for the spud date)
    BOOL equalTo;            // the Operator box's "Equal to" picked first (else no operator: LIKE)
    const char* clause;      // what the finder searched with
    const char* found;       // the one well found
};

const FieldSearch kSearches[] = {
    {0, "UWI", "0202", FALSE, "UWI LIKE '%0202%'", kBravo},
    {1, "WELL_NAME", "Charlie", FALSE, "WELL_NAME LIKE '%Charlie%'", kCharlie},
    {2, "SPUD_DATE", "2001", TRUE, "Year([SPUD_DATE]) =2001", kAlpha},
    {3, "DRILL_TOTAL_DEPTH", "2000", TRUE, "DRILL_TOTAL_DEPTH = 2000", kBravo},
    {4, "FIELD", "Pembina", FALSE, "ASSIGNED_FIELD LIKE '%Pembina%'", kCharlie},
    {5, "POOL", "Nisku", FALSE, "FIELD_POOL_WILDCAT LIKE '%Nisku%'", kAlpha},
    {6, "HOLE_DIRECTION", "HORIZ", FALSE, "HOLE_DIRECTION LIKE '%HORIZ%'", kBravo},
    {7, "PROVINCE_STATE", "BC", FALSE, "PROVINCE_STATE LIKE '%BC%'", kCharlie},
    {8, "LICENSE", "L1001", FALSE, "WELL_NO LIKE '%L1001%'", kAlpha},
};

// What the box shows and what the program holds agree: the edit's text, the list's item.
void ExpectComboAgrees(CDialog& dlg, int id, const char* text, int sel) {
    CComboBox* combo = static_cast<CComboBox*>(dlg.GetDlgItem(id));
    CString shown;
    int active = -2;
    ASSERT_TRUE(AfxWxGetNativeCombo(combo->m_hWnd, shown, active));
    CString held;
    combo->GetWindowText(held);
    EXPECT_EQ(shown, text);
    EXPECT_EQ(held, text);
    EXPECT_EQ(combo->GetCurSel(), sel);
    // The list shows the item as active only while the edit shows its text as it stands.
    EXPECT_EQ(active, sel >= 0 && [&] { CString t; combo->GetLBText(sel, t); return t; }() == text ? sel : -1);
}

// What the box shows: a combo box's edit, or an edit's text.
CString Shows(HWND h) {
    CString text;
    int active = -1;
    return AfxWxGetNativeCombo(h, text, active) ? text : AfxWxGetNativeText(h);
}

// Clicks Search and waits until `done` holds: the search has run, or asked what it needs.
void ClickSearch(CDialog& dlg, const std::function<bool()>& done) {
    ASSERT_TRUE(AfxWxClickControl(dlg.GetDlgItem(IDC_OLL_DO_SEARCH)->m_hWnd));
    EXPECT_TRUE(wx_test::WaitUntil(done)) << "the search did not end as expected";
}

// Waits until the box's list has dropped (`dropped`) or closed up again.
void WaitForDrop(HWND combo, BOOL dropped) {
    ASSERT_TRUE(wx_test::WaitUntil([&] { return AfxWxIsComboDropped(combo) == dropped; }))
        << (dropped ? "the list did not drop" : "the list stayed dropped");
}

// Waits until the box shows the item picked, closed up, and the program holds the pick.
void WaitForPick(CDialog& dlg, int id, int index) {
    CComboBox* combo = static_cast<CComboBox*>(dlg.GetDlgItem(id));
    CString item;
    combo->GetLBText(index, item);
    WaitForDrop(combo->m_hWnd, FALSE);
    EXPECT_TRUE(wx_test::WaitUntil([&] {
        CString held;
        combo->GetWindowText(held);
        return Shows(combo->m_hWnd) == item && held == item && combo->GetCurSel() == index;
    })) << "the pick of " << item.GetString() << " did not arrive";
}

// Drops the box's list with a click on its arrow and clicks the item.
void PickByMouse(CDialog& dlg, int id, int index) {
    HWND combo = dlg.GetDlgItem(id)->m_hWnd;
    const CRect at = AfxWxGetNativeRect(combo);
    ASSERT_TRUE(AfxWxClickControlAt(combo, at.Width() - 8, at.Height() / 2));
    ASSERT_NO_FATAL_FAILURE(WaitForDrop(combo, TRUE));
    AfxWxSettle(300);   // a release too soon after the list dropped is not taken as a pick
    ASSERT_TRUE(AfxWxClickDroppedItem(combo, index));
    WaitForPick(dlg, id, index);
}

// Clicks into a box or an edit and waits until it has the keyboard focus, as the program sees it
// too.
void ClickInto(CDialog& dlg, int id) {
    HWND h = dlg.GetDlgItem(id)->m_hWnd;
    ASSERT_TRUE(AfxWxClickControlAt(h, 10, AfxWxGetNativeRect(h).Height() / 2));
    EXPECT_TRUE(wx_test::WaitUntil([&] { return AfxWxGetNativeFocus() == h && CWnd::GetFocus()->m_hWnd == h; }))
        << "the click did not take the focus there";
}

// Goes into the box's edit with a click, drops the list with Alt+Down, moves to the item with
// Down or Up (the list opens on the item the box shows, `from`) and takes it with Return.
void PickByKeys(CDialog& dlg, int id, int from, int index) {
    HWND combo = dlg.GetDlgItem(id)->m_hWnd;
    ASSERT_NO_FATAL_FAILURE(ClickInto(dlg, id));
    ASSERT_TRUE(AfxWxPressAltKey(VK_DOWN));
    ASSERT_NO_FATAL_FAILURE(WaitForDrop(combo, TRUE));
    AfxWxSettle(200);
    for (int i = from; i != index; i += index > from ? 1 : -1) {
        ASSERT_TRUE(AfxWxPressKey(index > from ? VK_DOWN : VK_UP));
        AfxWxSettle(60);
    }
    ASSERT_TRUE(AfxWxPressKey(VK_RETURN));
    WaitForPick(dlg, id, index);
}

void Shoot(CDialog& dlg, const char* name) {
    Settle(150);
    const CString path = wx_test::ScreenshotPath(name);
    ASSERT_TRUE(AfxWxSaveScreenshot(dlg.m_hWnd, path)) << name;
    wx_test::PngInfo png;
    ASSERT_TRUE(wx_test::ReadPng(path, png));
    EXPECT_GE(png.width, 500);
    EXPECT_GE(png.colours, 3) << "a blank picture";
}

// Clicks into a box or an edit, selects its whole text and types over it; waits until the box
// shows the text typed (in any case: a field's name shows as its item), as the program holds it.
void TypeInto(CDialog& dlg, int id, const char* text) {
    HWND h = dlg.GetDlgItem(id)->m_hWnd;
    ASSERT_NO_FATAL_FAILURE(ClickInto(dlg, id));
    ASSERT_TRUE(AfxWxPressCtrlKey('a'));
    AfxWxSettle(50);
    ASSERT_TRUE(AfxWxTypeText(text));
    EXPECT_TRUE(wx_test::WaitUntil([&] {
        CString held;
        dlg.GetDlgItem(id)->GetWindowText(held);
        return Shows(h).CompareNoCase(text) == 0 && held == Shows(h);
    })) << "the box shows " << Shows(h).GetString() << " for " << text;
}

class FinderSearchBoxesWxTest : public ::testing::TestWithParam<xfer_test::DatabaseCase>,
                                protected wx_test::CWxDatabaseFixture {
protected:
    FinderSearchBoxesWxTest() : CWxDatabaseFixture("Search boxes") {}
    void SetUp() override {
        XFER_REQUIRE_DISPLAY();
        if (!xfer_test::IsAvailable(GetParam().kind))
            GTEST_SKIP() << "no PostgreSQL here";
        OpenDatabase<CWellSet, CProjectSet>(GetParam().kind, "boxes");
        const char* const columns =
            "INSERT INTO ZQ_WELL (UWI, WELL_NAME, SPUD_DATE, DRILL_TOTAL_DEPTH, ASSIGNED_FIELD, FIELD_POOL_WILDCAT, "
            "HOLE_DIRECTION, PROVINCE_STATE, WELL_NO) VALUES ";
        for (const char* values :
             {"('100010100101W500', 'Alpha', '2001-03-01 00:00:00', 1000, 'Leduc', 'Nisku', 'VERT', 'AB', 'L1001')",
              "('100020200202W500', 'Bravo', '2002-03-01 00:00:00', 2000, 'Redwater', 'Wabamun', 'HORIZ', 'SK', 'L2002')",
              "('100030300303W500', 'Charlie', '2003-03-01 00:00:00', 3000, 'Pembina', 'Cardium', 'DEV', 'BC', 'L3003')"})
            m_db.ExecuteSQL((std::string(columns) + values).c_str());
    }
    void TearDown() override { CloseDatabase(); }
    // Runs the finder; `act` runs once it is on the screen.
    void RunFinder(const std::function<void(COpenLogListDlg&)>& act) {
        COpenLogListDlg dlg;
        dlg.m_pDatabase = &m_db;
        dlg.m_strServerKind = GetParam().serverKind;
        EXPECT_EQ(RunShown(dlg, [&] { act(dlg); }, TRUE, kLostEventTimeout), IDCANCEL);
    }
    static std::set<std::string> Found(COpenLogListDlg& dlg) {
        std::set<std::string> uwis;
        for (int row = 0; row < dlg.m_lcWells.GetItemCount(); ++row)
            uwis.insert(dlg.m_lcWells.GetItemText(row, 1).GetString());
        return uwis;
    }
    // Enters the value the case searches for, with its operator, and clicks Search.
    static void SearchFor(COpenLogListDlg& dlg, const FieldSearch& s) {
        const BOOL date = s.field == 2;
        EXPECT_EQ(AfxWxIsNativeShown(dlg.GetDlgItem(IDC_OLL_SEARCH)->m_hWnd), !date);
        for (int id : {IDC_OLL_MONTH, IDC_OLL_DAY, IDC_OLL_YEAR}) {
            EXPECT_EQ(AfxWxIsNativeShown(dlg.GetDlgItem(id)->m_hWnd), date) << id;
            EXPECT_EQ(dlg.GetDlgItem(id)->IsWindowVisible(), date) << id;
        }
        if (s.equalTo) {
            PickByMouse(dlg, IDC_OLL_OPERATOR, 0);
            ExpectComboAgrees(dlg, IDC_OLL_OPERATOR, "Equal to ( = )", 0);
        }
        TypeInto(dlg, date ? IDC_OLL_YEAR : IDC_OLL_SEARCH, s.value);
        dlg.m_strLastClause.Empty();
        ASSERT_NO_FATAL_FAILURE(ClickSearch(dlg, [&] { return dlg.m_strLastClause == s.clause && Found(dlg) == std::set<std::string>{s.found}; }));
        EXPECT_EQ(dlg.m_strLastClause, s.clause);
        EXPECT_EQ(Found(dlg), std::set<std::string>{s.found});
        if (s.equalTo) {   // LIKE again for the searches that follow
            PickByMouse(dlg, IDC_OLL_OPERATOR, 5);
            ExpectComboAgrees(dlg, IDC_OLL_OPERATOR, "Like", 5);
        }
    }
};

TEST_P(FinderSearchBoxesWxTest, EachFieldPickedByMouseStaysAndIsSearchedBy) {
    RunFinder([&](COpenLogListDlg& dlg) {
        ExpectComboAgrees(dlg, IDC_OLL_FIELD, "UWI", 0);
        for (const FieldSearch& s : kSearches) {
            SCOPED_TRACE(s.item);
            PickByMouse(dlg, IDC_OLL_FIELD, s.field);
            ExpectComboAgrees(dlg, IDC_OLL_FIELD, s.item, s.field);
            if (s.field == 2) {
                ASSERT_NO_FATAL_FAILURE(Shoot(dlg, "open-well-field-picked-by-mouse.png"));
            }
            SearchFor(dlg, s);
        }
    });
}

TEST_P(FinderSearchBoxesWxTest, EachFieldPickedByKeysStaysAndIsSearchedBy) {
    RunFinder([&](COpenLogListDlg& dlg) {
        // Each field after the first in turn (Down from the one shown), then the first (Up).
        int shown = 0;
        for (size_t n = 1; n <= std::size(kSearches); ++n) {
            const FieldSearch& s = kSearches[n % std::size(kSearches)];
            SCOPED_TRACE(s.item);
            PickByKeys(dlg, IDC_OLL_FIELD, shown, s.field);
            ExpectComboAgrees(dlg, IDC_OLL_FIELD, s.item, s.field);
            if (s.field == 2) {
                ASSERT_NO_FATAL_FAILURE(Shoot(dlg, "open-well-field-picked-by-keys.png"));
            }
            shown = s.field;
            SearchFor(dlg, s);
        }
    });
}

TEST_P(FinderSearchBoxesWxTest, TypedTextStaysInOrderAndSelectsTheItemItNames) {
    RunFinder([&](COpenLogListDlg& dlg) {
        TypeInto(dlg, IDC_OLL_FIELD, "abc");
        ExpectComboAgrees(dlg, IDC_OLL_FIELD, "abc", -1);
        // The field named whole, in any case: its item, as a pick of it shows it; the search runs
        // on it.
        TypeInto(dlg, IDC_OLL_FIELD, "well_name");
        ExpectComboAgrees(dlg, IDC_OLL_FIELD, "WELL_NAME", 1);
        TypeInto(dlg, IDC_OLL_SEARCH, "Bravo");
        ASSERT_NO_FATAL_FAILURE(ClickSearch(dlg, [&] { return Found(dlg) == std::set<std::string>{kBravo}; }));
        EXPECT_EQ(dlg.m_strLastClause, "WELL_NAME LIKE '%Bravo%'");
        EXPECT_EQ(Found(dlg), std::set<std::string>{kBravo});
        // A pick after typing: the item's text and the change handler.
        PickByMouse(dlg, IDC_OLL_FIELD, 2);
        ExpectComboAgrees(dlg, IDC_OLL_FIELD, "SPUD_DATE", 2);
        EXPECT_TRUE(AfxWxIsNativeShown(dlg.GetDlgItem(IDC_OLL_YEAR)->m_hWnd));
        // Typing into a date box keeps its order too, and names its item.
        TypeInto(dlg, IDC_OLL_MONTH, "mar");
        ExpectComboAgrees(dlg, IDC_OLL_MONTH, "mar", 2);
        ASSERT_NO_FATAL_FAILURE(Shoot(dlg, "open-well-typed-month.png"));
    });
}

// A field typed whole does what its pick does: the date boxes for the spud date, and the list
// opens on the field typed (Alt+Down, Down reaches the field after it). Typed text that names no
// field shows the search string, and Search without a field asks for one.
TEST_P(FinderSearchBoxesWxTest, AFieldTypedWholeIsPickedAndNoFieldIsAskedFor) {
    RunFinder([&](COpenLogListDlg& dlg) {
        auto dateShown = [&] {
            for (int id : {IDC_OLL_MONTH, IDC_OLL_DAY, IDC_OLL_YEAR})
                EXPECT_EQ(AfxWxIsNativeShown(dlg.GetDlgItem(id)->m_hWnd), dlg.GetDlgItem(id)->IsWindowVisible()) << id;
            EXPECT_NE(AfxWxIsNativeShown(dlg.GetDlgItem(IDC_OLL_SEARCH)->m_hWnd),
                      AfxWxIsNativeShown(dlg.GetDlgItem(IDC_OLL_YEAR)->m_hWnd));
            return AfxWxIsNativeShown(dlg.GetDlgItem(IDC_OLL_YEAR)->m_hWnd);
        };
        TypeInto(dlg, IDC_OLL_FIELD, "spud_date");
        ExpectComboAgrees(dlg, IDC_OLL_FIELD, "SPUD_DATE", 2);
        EXPECT_TRUE(dateShown());
        ASSERT_NO_FATAL_FAILURE(Shoot(dlg, "open-well-field-typed-spud-date.png"));
        PickByMouse(dlg, IDC_OLL_OPERATOR, 0);
        TypeInto(dlg, IDC_OLL_YEAR, "2002");
        ASSERT_NO_FATAL_FAILURE(ClickSearch(dlg, [&] { return Found(dlg) == std::set<std::string>{kBravo}; }));
        EXPECT_EQ(dlg.m_strLastClause, "Year([SPUD_DATE]) =2002");
        EXPECT_EQ(Found(dlg), std::set<std::string>{kBravo});

        // Over the picked spud date, "uwi": the search string again, and the list on UWI.
        PickByMouse(dlg, IDC_OLL_FIELD, 2);
        EXPECT_TRUE(dateShown());
        TypeInto(dlg, IDC_OLL_FIELD, "uwi");
        ExpectComboAgrees(dlg, IDC_OLL_FIELD, "UWI", 0);
        EXPECT_FALSE(dateShown());
        PickByKeys(dlg, IDC_OLL_FIELD, 0, 1);
        ExpectComboAgrees(dlg, IDC_OLL_FIELD, "WELL_NAME", 1);

        // A text that names no field, after the spud date: no date boxes; Search asks for a field.
        PickByMouse(dlg, IDC_OLL_FIELD, 2);
        TypeInto(dlg, IDC_OLL_FIELD, "spud");
        ExpectComboAgrees(dlg, IDC_OLL_FIELD, "spud", -1);
        EXPECT_FALSE(dateShown());
        // Typing goes on after a field's own text: the caret stayed at its end.
        TypeInto(dlg, IDC_OLL_FIELD, "field_x");
        ExpectComboAgrees(dlg, IDC_OLL_FIELD, "FIELD_x", -1);
        ASSERT_NO_FATAL_FAILURE(Shoot(dlg, "open-well-field-typed-no-field.png"));
        dlg.m_strLastClause = "unchanged";
        CString asked;
        CWxShownBox shown;
        BOOL saved = FALSE;
        AfxWxWhenBoxShows([&] {
            asked = AfxWxGetShownBoxText();
            AfxWxDescribeShownBox(shown);
            saved = AfxWxSaveShownBox(wx_test::ScreenshotPath("open-well-choose-a-field.png"));
            AfxWxAnswerShownBox(IDOK);
        });
        ASSERT_NO_FATAL_FAILURE(ClickSearch(dlg, [&] { return !asked.IsEmpty(); }));
        AfxWxWhenBoxShows(nullptr);
        EXPECT_EQ(asked, "Choose a field to search.");
        EXPECT_EQ(shown.icon, "warning");
        EXPECT_TRUE(saved);
        EXPECT_EQ(dlg.m_strLastClause, "unchanged");
        EXPECT_EQ(Found(dlg), std::set<std::string>{kBravo});
    });
}

// A field name typed with blanks around it names no field, and the list then opens as on no item
// (the keys start at its first), not on the field picked before: Alt+Down, Down takes the second
// field. An item picked from a list shows from its start.
TEST_P(FinderSearchBoxesWxTest, TextNamingNoFieldOpensTheListOnNoneAndAPickShowsFromItsStart) {
    RunFinder([&](COpenLogListDlg& dlg) {
        PickByMouse(dlg, IDC_OLL_FIELD, 2);
        TypeInto(dlg, IDC_OLL_FIELD, "  spud_date  ");
        ExpectComboAgrees(dlg, IDC_OLL_FIELD, "  spud_date  ", -1);
        EXPECT_FALSE(AfxWxIsNativeShown(dlg.GetDlgItem(IDC_OLL_YEAR)->m_hWnd));
        PickByKeys(dlg, IDC_OLL_FIELD, 0, 1);
        ExpectComboAgrees(dlg, IDC_OLL_FIELD, "WELL_NAME", 1);
        for (int item : {0, 5, 0}) {
            PickByMouse(dlg, IDC_OLL_OPERATOR, item);
            EXPECT_EQ(AfxWxGetComboTextScroll(dlg.GetDlgItem(IDC_OLL_OPERATOR)->m_hWnd), 0)
                << "the picked operator does not show from its start";
        }
        ExpectComboAgrees(dlg, IDC_OLL_OPERATOR, "Equal to ( = )", 0);
        ASSERT_NO_FATAL_FAILURE(Shoot(dlg, "open-well-operator-picked.png"));
    });
}

// The server's message of a refused reload, ending in ";" of its own, is shown with that one only.
TEST_P(FinderSearchBoxesWxTest, AServerMessageEndingInASemicolonIsShownAsItStands) {
    if (GetParam().kind != xfer_test::DatabaseKind::PostgreSQL)
        GTEST_SKIP() << "a function that raises is PostgreSQL's";
    m_db.ExecuteSQL("CREATE FUNCTION XT_STOP() RETURNS text AS $$ BEGIN RAISE EXCEPTION 'stop here;'; END $$ "
                    "LANGUAGE plpgsql");
    CString told;
    BOOL saved = FALSE;
    RunFinder([&](COpenLogListDlg& dlg) {
        AfxWxWhenBoxShows([&] {
            told = AfxWxGetShownBoxText();
            saved = AfxWxSaveShownBox(wx_test::ScreenshotPath("open-well-server-message.png"));
            AfxWxAnswerShownBox(IDOK);
        });
        dlg.ApplyFilter("UWI = XT_STOP()");
        EXPECT_TRUE(wx_test::WaitUntil([&] { return !told.IsEmpty(); }));
        AfxWxWhenBoxShows(nullptr);
    });
    EXPECT_EQ(told, "ERROR: stop here;\nError while executing the query");
    EXPECT_TRUE(saved);
}

INSTANTIATE_TEST_SUITE_P(Databases, FinderSearchBoxesWxTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

}  // namespace
