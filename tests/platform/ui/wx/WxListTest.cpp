// Every kind of list as a native control, driven by real keys and clicks through the display
// server: after each sequence of input a user could make, what the list shows selected is what the
// model holds (the rows the program acts on), and the model heard the notification the input
// gives. An owner-data list of a hundred thousand rows reads no more than its shown rows for a
// typed letter, a click in its scroll bar or a selection out of view. A page key moves by the rows
// the list draws whole, less one, at every font scale, so Shift with it selects only rows that
// came on screen. The toolkit writes nothing on the terminal meanwhile.
#include "tests/platform/ui/wx/WxTestEnvironment.h"

#include "platform/ui/CDialog.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/wx/WxTesting.h"

#include <sys/wait.h>

#include <climits>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum : UINT { IDD_LISTS = 9201, IDC_SINGLE = 201, IDC_MULTIPLE = 202, IDC_REPORT = 203, IDC_OWNER = 204 };

const DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
const CDialogTemplate kLists{
    IDD_LISTS, "Lists", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 420, 150, "MS Sans Serif", 8,
    {
        {IDC_SINGLE, UI_LISTBOX, kChild | WS_VSCROLL | LBS_NOTIFY, "", 7, 7, 95, 70},
        {IDC_MULTIPLE, UI_LISTBOX, kChild | WS_VSCROLL | LBS_MULTIPLESEL | LBS_NOTIFY, "", 110, 7, 95, 70},
        {IDC_REPORT, UI_LISTVIEW, kChild | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, "", 213, 7, 200, 135},
        {IDC_OWNER, UI_LISTVIEW, kChild | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA, "", 7, 84,
         198, 58},
    }};
[[maybe_unused]] const int kRegistered = (AfxRegisterDialogTemplate(&kLists), 0);

const char* const kWords[] = {"Abandonment Plug", "Bit Record", "Casing", "Cement", "Core", "Directional Survey",
                              "Drill Stem Test", "Formation", "Geology", "Hole", "Lithology", "Log", "Mud",
                              "Perforation", "Production", "Pressure", "Sample", "Show", "Tubing", "Well Test"};
const char* const kTrees[] = {"Alder", "Birch", "Cedar", "Cherry", "Elm", "Fir", "Maple", "Oak"};

class CListsDlg : public CDialog {
public:
    CListsDlg() : CDialog(IDD_LISTS) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_single.SubclassDlgItem(IDC_SINGLE, this);
        m_multiple.SubclassDlgItem(IDC_MULTIPLE, this);
        m_report.SubclassDlgItem(IDC_REPORT, this);
        m_owner.SubclassDlgItem(IDC_OWNER, this);
        for (CListCtrl* list : {&m_report, &m_owner}) {
            list->InsertColumn(0, "Name", LVCFMT_LEFT, 90);
            list->InsertColumn(1, "Kind", LVCFMT_LEFT, 90);
        }
        m_owner.SetTextSource([this](int row, int column) {
            ++m_nRowsRead;
            m_nFirstRowRead = std::min(m_nFirstRowRead, row);
            return column == 0 ? CString("Row ") + std::to_string(row).c_str() : CString("well");
        });
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (HIWORD(wParam) == LBN_SELCHANGE)
            ++m_nSelChanges;
        return CDialog::OnCommand(wParam, lParam);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        const auto* nm = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        if (nm->hdr.code == NM_CLICK || nm->hdr.code == NM_DBLCLK)
            m_heard.push_back(std::string(nm->hdr.code == NM_CLICK ? "click " : "double ") + std::to_string(nm->iItem) +
                              " column " + std::to_string(nm->iSubItem));
        return CDialog::OnNotify(wParam, lParam, pResult);
    }

    // The list's rows afresh, nothing selected.
    void Reset(UINT id, int ownerRows) {
        m_nSelChanges = 0;
        m_heard.clear();
        if (id == IDC_SINGLE || id == IDC_MULTIPLE) {
            CListBox& list = id == IDC_SINGLE ? m_single : m_multiple;
            list.ResetContent();
            for (const char* word : kWords)
                list.AddString(word);
        } else if (id == IDC_REPORT) {
            m_report.DeleteAllItems();
            for (int i = 0; i < 8; ++i) {
                m_report.InsertItem(i, kTrees[i]);
                m_report.SetItemText(i, 1, "tree");
            }
        } else {
            m_owner.SetOwnerDataRows(ownerRows, -1);
        }
    }
    // The rows the model holds selected: what the program acts on.
    std::vector<int> ModelSelection(UINT id) {
        std::vector<int> rows;
        if (id == IDC_SINGLE) {
            if (m_single.GetCurSel() >= 0)
                rows.push_back(m_single.GetCurSel());
        } else if (id == IDC_MULTIPLE) {
            for (int i = 0; i < m_multiple.GetCount(); ++i)
                if (m_multiple.GetSel(i) > 0)
                    rows.push_back(i);
        } else {
            CListCtrl& list = id == IDC_REPORT ? m_report : m_owner;
            for (int i = -1; (i = list.GetNextItem(i, LVNI_SELECTED)) >= 0;)
                rows.push_back(i);
        }
        return rows;
    }

    CListBox m_single, m_multiple;
    CListCtrl m_report, m_owner;
    int m_nSelChanges = 0;
    long m_nRowsRead = 0;
    int m_nFirstRowRead = INT_MAX;   // the first row the owner-data list asked for
    std::vector<std::string> m_heard;
};

// One step of input: a key name (see AfxWxPressNamedKey), or "click N", "shift-click N",
// "ctrl-click N", "right-click N", "double N" (N: a row; "below": the strip below the rows;
// "N:C" a row's column C), or "drag A B".
BOOL Act(HWND list, const std::string& step) {
    std::istringstream words(step);
    std::string verb, where;
    words >> verb >> where;
    const char* how = verb == "click" ? "" : verb == "shift-click" ? "Shift" : verb == "ctrl-click" ? "Ctrl"
                      : verb == "right-click" ? "Right" : verb == "double" ? "Double" : nullptr;
    if (verb == "drag") {
        int to = 0;
        words >> to;
        return AfxWxDragListRows(list, std::stoi(where), to);
    }
    if (!how)
        return AfxWxPressNamedKey(step.c_str());
    int row = -1, column = 0;
    if (where != "below")
        std::sscanf(where.c_str(), "%d:%d", &row, &column);
    return AfxWxClickListRow(list, row, how, column);
}

struct Case {
    const char* name;
    UINT list;
    std::vector<std::string> steps;
    std::vector<int> selected;                  // the rows selected at the end
    const char* heard = nullptr;                // a list view's last click notification
    int ownerRows = 3;
    BOOL notified = TRUE;                       // a list box's last step sent LBN_SELCHANGE
};

std::vector<int> Range(int from, int to) {
    std::vector<int> rows;
    for (int i = from; i <= to; ++i)
        rows.push_back(i);
    return rows;
}

const Case kCases[] = {
    // Single-selection list boxes: every navigation key moves the selection, and notifies.
    {"single: End", IDC_SINGLE, {"click 2", "End"}, std::vector<int>{19}},
    {"single: Home", IDC_SINGLE, {"click 5", "Home"}, std::vector<int>{0}},
    {"single: keypad End, Home, Down", IDC_SINGLE, {"click 3", "KP_End", "KP_Home", "KP_Down"}, std::vector<int>{1}},
    {"single: Ctrl+End, Shift+Home", IDC_SINGLE, {"click 3", "Ctrl+End", "Shift+Home"}, std::vector<int>{0}},
    {"single: typed letters", IDC_SINGLE, {"click 0", "c", "c"}, std::vector<int>{3}},
    {"single: Space leaves it", IDC_SINGLE, {"click 4", "Space"}, std::vector<int>{4}, nullptr, 3, FALSE},
    {"single: a drag selects where it began", IDC_SINGLE, {"drag 1 4"}, std::vector<int>{1}},
    // Multiple-selection list boxes: keys move the caret, Shift adds the rows passed, Space toggles.
    {"multiple: Home moves the caret only", IDC_MULTIPLE, {"click 4", "Home"}, std::vector<int>{4}, nullptr, 3, FALSE},
    {"multiple: Shift+End", IDC_MULTIPLE, {"click 2", "Shift+End"}, Range(2, 19)},
    {"multiple: Ctrl+End, Space", IDC_MULTIPLE, {"click 2", "Ctrl+End", "Space"}, std::vector<int>{2, 19}},
    {"multiple: Shift+Up twice", IDC_MULTIPLE, {"click 5", "Shift+Up", "Shift+Up"}, Range(3, 5)},
    {"multiple: keypad End, Space", IDC_MULTIPLE, {"click 3", "KP_End", "Space"}, std::vector<int>{3, 19}},
    {"multiple: Shift+click", IDC_MULTIPLE, {"click 1", "shift-click 4"}, Range(1, 4)},
    {"multiple: Ctrl+click", IDC_MULTIPLE, {"click 1", "ctrl-click 3"}, std::vector<int>{1, 3}},
    {"multiple: a drag toggles where it began", IDC_MULTIPLE, {"drag 1 5"}, std::vector<int>{1}},
    {"multiple: Ctrl+A is not taken", IDC_MULTIPLE, {"click 0", "Ctrl+a"}, std::vector<int>{0}, nullptr, 3, FALSE},
    {"multiple: a letter moves the caret", IDC_MULTIPLE, {"click 6", "c", "Space"}, std::vector<int>{2, 6}},
    // Report lists: the model follows every row the list selects or deselects.
    {"report: End", IDC_REPORT, {"click 1", "End"}, std::vector<int>{7}, "click 1 column 0"},
    {"report: a click below the rows", IDC_REPORT, {"click 3", "click below"}, std::vector<int>{}, "click -1 column 0"},
    {"report: Ctrl+Space", IDC_REPORT, {"click 2", "Ctrl+Space"}, std::vector<int>{}},
    {"report: Ctrl+Space, Down", IDC_REPORT, {"click 2", "Ctrl+Space", "Down"}, std::vector<int>{3}},
    {"report: Space is no double-click", IDC_REPORT, {"click 2", "Space"}, std::vector<int>{2}, "click 2 column 0"},
    {"report: keypad Home, Down", IDC_REPORT, {"click 5", "KP_Home", "KP_Down"}, std::vector<int>{1}},
    {"report: typed letters", IDC_REPORT, {"click 0", "c", "c"}, std::vector<int>{3}},
    {"report: right-click in the second column", IDC_REPORT, {"click 1", "right-click 4:1"}, std::vector<int>{4},
     "click 4 column 1"},
    {"report: double-click", IDC_REPORT, {"double 5"}, std::vector<int>{5}, "double 5 column 0"},
    // Owner-data lists: the same, and a typed letter reads no row.
    {"owner: a click below the rows", IDC_OWNER, {"click 1", "click below"}, std::vector<int>{}, "click -1 column 0"},
    {"owner: Ctrl+Space", IDC_OWNER, {"click 1", "Ctrl+Space"}, std::vector<int>{}},
    {"owner: Space is no double-click", IDC_OWNER, {"click 1", "Space"}, std::vector<int>{1}, "click 1 column 0"},
    {"owner: End of a hundred thousand rows", IDC_OWNER, {"click 2", "End"}, std::vector<int>{99999}, nullptr, 100000},
    {"owner: a typed letter", IDC_OWNER, {"click 2", "r", "R"}, std::vector<int>{2}, nullptr, 100000},
    {"owner: right-click in the second column", IDC_OWNER, {"click 0", "right-click 2:1"}, std::vector<int>{2},
     "click 2 column 1", 100000},
};

// Run in a process of its own by the test below, which also reads what it wrote on the terminal.
TEST(WxListTest, DISABLED_EveryInputLeavesTheNativeSelectionOnTheModelsRows) {
    XFER_REQUIRE_DISPLAY();
    CListsDlg dlg;
    struct Seen {
        std::vector<int> native, model;
        int nativeCaret = -1, modelCaret = -1;
        int selChanges = 0;
        std::vector<std::string> heard;
        long readsForLetter = 0;
        BOOL sent = TRUE;
    };
    std::vector<Seen> seen(std::size(kCases));
    BOOL shot = FALSE;
    CWxTimeout timeout(120000, [&] { dlg.EndDialog(-1); });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        for (size_t i = 0; i < std::size(kCases); ++i) {
            const Case& c = kCases[i];
            Seen& s = seen[i];
            HWND list = dlg.GetDlgItem(static_cast<int>(c.list))->m_hWnd;
            dlg.Reset(c.list, c.ownerRows);
            AfxWxSettle(450);   // no click of the case before makes a double-click with this one's first
            for (const std::string& step : c.steps) {
                const long read = dlg.m_nRowsRead;
                dlg.m_nSelChanges = 0;
                s.sent = s.sent && Act(list, step);
                AfxWxSettle(step.find("click") != std::string::npos || step.find("drag") == 0 ? 150 : 80);
                if (step.size() == 1)
                    s.readsForLetter = std::max(s.readsForLetter, dlg.m_nRowsRead - read);
            }
            AfxWxSettle(50);
            s.native = AfxWxGetNativeListSelection(list);
            s.model = dlg.ModelSelection(c.list);
            s.nativeCaret = AfxWxGetNativeListCaret(list);
            if (c.list == IDC_SINGLE || c.list == IDC_MULTIPLE)
                s.modelCaret = (c.list == IDC_SINGLE ? dlg.m_single : dlg.m_multiple).GetCaretIndex();
            s.selChanges = dlg.m_nSelChanges;
            s.heard = dlg.m_heard;
            if (c.list == IDC_MULTIPLE && std::string(c.name) == "multiple: Shift+End")
                shot = AfxWxSaveScreenshot(dlg.m_hWnd, wx_test::ScreenshotPath("lists-after-keys.png"));
        }
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(timeout.Fired());
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        const Seen& s = seen[i];
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(s.sent) << "an input could not be sent";
        EXPECT_EQ(s.native, s.model) << "the list shows other rows than the program acts on";
        EXPECT_EQ(s.model, c.selected);
        // A list box's caret is the program's too (the row a key moves from); a list view keeps its
        // focused row to itself, and the program acts on its selection alone.
        if (c.list == IDC_SINGLE || c.list == IDC_MULTIPLE) {
            EXPECT_EQ(s.nativeCaret, s.modelCaret) << "the caret shown is not the model's";
            EXPECT_EQ(s.selChanges > 0, c.notified != FALSE);
        }
        if (c.heard) {
            ASSERT_FALSE(s.heard.empty());
            EXPECT_EQ(s.heard.back(), c.heard);
        }
        const bool doubleClicked = c.heard && std::string(c.heard).rfind("double", 0) == 0;
        for (const std::string& heard : s.heard)
            EXPECT_TRUE(doubleClicked || heard.rfind("double", 0) != 0) << heard;
        EXPECT_LT(s.readsForLetter, 200) << "a typed letter read rows the list does not show";
    }
    EXPECT_TRUE(shot);
}

TEST(WxListTest, EveryInputLeavesTheNativeSelectionOnTheModelsRows) {
    XFER_REQUIRE_DISPLAY();
    int status = -1;
    std::string output;
    const std::string errors =
        wx_test::RunChildTests("WxListTest.DISABLED_EveryInputLeavesTheNativeSelectionOnTheModelsRows", {}, {}, status,
                               &output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    for (const char* source : {"Gtk-", "Gdk-", "GLib-", "GLib-GObject-", "Pango-"})
        EXPECT_EQ(std::string::npos, errors.find(source)) << errors;
    wx_test::PngInfo png;
    ASSERT_TRUE(wx_test::ReadPng(wx_test::ScreenshotPath("lists-after-keys.png"), png));
    EXPECT_GE(png.colours, 3) << "a blank picture";
}

// Page keys: each moves the caret (a single-selection list's selected row) by the rows the list
// draws whole, less one, or to the list's end; the rows selected at the end, from that step.
struct PageCase {
    const char* name;
    UINT list;
    std::vector<std::string> steps;
    std::vector<int> (*selected)(int step);
    int ownerRows = 3;
};

const PageCase kPageCases[] = {
    {"single: Page Down twice, Page Up", IDC_SINGLE, {"click 1", "PageDown", "PageDown", "PageUp"},
     [](int step) { return std::vector<int>{1 + step}; }},
    {"single: keypad Page Down, Up", IDC_SINGLE, {"click 3", "KP_PageDown", "KP_Up"},
     [](int step) { return std::vector<int>{3 + step - 1}; }},
    {"single: keypad Page Up from the end", IDC_SINGLE, {"click 1", "End", "KP_PageUp"},
     [](int step) { return std::vector<int>{19 - step}; }},
    {"multiple: Shift+Page Down twice", IDC_MULTIPLE, {"click 1", "Shift+PageDown", "Shift+PageDown"},
     [](int step) { return Range(1, 1 + 2 * step); }},
    {"multiple: Shift+keypad Page Down", IDC_MULTIPLE, {"click 1", "Shift+KP_PageDown"},
     [](int step) { return Range(1, 1 + step); }},
    {"multiple: keypad Page Down moves the caret only", IDC_MULTIPLE, {"click 1", "KP_PageDown", "Space"},
     [](int step) { return std::vector<int>{1, 1 + step}; }},
    {"report: Page Down to the last row", IDC_REPORT, {"click 0", "PageDown"},
     [](int step) { return std::vector<int>{std::min(step, 7)}; }},
    {"owner: Page Down twice", IDC_OWNER, {"click 0", "PageDown", "PageDown"},
     [](int step) { return std::vector<int>{2 * step}; }, 100000},
    {"owner: keypad Page Down, Up", IDC_OWNER, {"click 0", "KP_PageDown", "KP_Up"},
     [](int step) { return std::vector<int>{step - 1}; }, 100000},
};

// Run at each font scale, each in a process of its own, by the test below.
TEST(WxListTest, DISABLED_PageKeysMoveByTheRowsShownAtThisFontScale) {
    XFER_REQUIRE_DISPLAY();
    CListsDlg dlg;
    // One page key: the caret before and after, and the rows drawn whole before it.
    struct Move {
        std::string key;
        int from = -1, to = -1, first = -1, last = -1;
        bool landsShown = false;   // the caret's row is drawn whole after the key
    };
    struct Seen {
        std::vector<Move> moves;
        std::vector<int> native, model;
        std::vector<bool> cameOnScreen;   // per row: drawn whole at some time of the case
        int step = -1;                    // the rows drawn whole, less one
        BOOL sent = TRUE;
    };
    std::vector<Seen> seen(std::size(kPageCases));
    BOOL shot = FALSE;
    const char* scale = std::getenv("GDK_DPI_SCALE");
    const CString shotName = CString("lists-paged-at-") + (scale ? scale : "default") + ".png";
    CWxTimeout timeout(120000, [&] { dlg.EndDialog(-1); });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        for (size_t i = 0; i < std::size(kPageCases); ++i) {
            const PageCase& c = kPageCases[i];
            Seen& s = seen[i];
            HWND list = dlg.GetDlgItem(static_cast<int>(c.list))->m_hWnd;
            dlg.Reset(c.list, c.ownerRows);
            AfxWxSettle(450);
            const int rows = c.list == IDC_OWNER ? c.ownerRows : c.list == IDC_REPORT ? 8 : 20;
            s.cameOnScreen.assign(static_cast<size_t>(rows), false);
            auto look = [&](int& first, int& last) {
                AfxWxGetNativeListRowsShown(list, first, last);
                for (int r = std::max(first, 0); r <= last && r < rows; ++r)
                    s.cameOnScreen[static_cast<size_t>(r)] = true;
            };
            for (const std::string& step : c.steps) {
                Move move{step};
                move.from = AfxWxGetNativeListCaret(list);
                look(move.first, move.last);
                s.sent = s.sent && Act(list, step);
                AfxWxSettle(step.find("click") != std::string::npos ? 150 : 80);
                move.to = AfxWxGetNativeListCaret(list);
                int first = -1, last = -1;
                look(first, last);
                move.landsShown = move.to >= first && move.to <= last;
                if (step.find("Page") != std::string::npos)
                    s.moves.push_back(move);
                if (s.step < 0 && last >= 0)
                    s.step = last - first;
            }
            AfxWxSettle(50);
            s.native = AfxWxGetNativeListSelection(list);
            s.model = dlg.ModelSelection(c.list);
            if (std::string(c.name) == "multiple: Shift+Page Down twice")
                shot = AfxWxSaveScreenshot(dlg.m_hWnd, wx_test::ScreenshotPath(shotName.GetString()));
        }
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(timeout.Fired());
    for (size_t i = 0; i < std::size(kPageCases); ++i) {
        const PageCase& c = kPageCases[i];
        const Seen& s = seen[i];
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(s.sent) << "an input could not be sent";
        ASSERT_GT(s.step, 0) << "the list shows fewer than two rows whole";
        for (const Move& move : s.moves) {
            SCOPED_TRACE(move.key);
            const int end = move.key.find("Down") != std::string::npos ? static_cast<int>(s.cameOnScreen.size()) - 1 : 0;
            const int drawn = move.last - move.first + 1;
            EXPECT_EQ(std::abs(move.to - move.from), std::min(drawn - 1, std::abs(end - move.from)))
                << "from row " << move.from << " to " << move.to << " with rows " << move.first << " to "
                << move.last << " drawn whole";
            EXPECT_TRUE(move.landsShown) << "the caret went to a row the list does not show";
        }
        EXPECT_EQ(s.native, s.model) << "the list shows other rows than the program acts on";
        EXPECT_EQ(s.model, c.selected(s.step));
        for (int row : s.model)
            EXPECT_TRUE(s.cameOnScreen[static_cast<size_t>(row)]) << "row " << row << " never came on screen";
    }
    EXPECT_TRUE(shot);
}

// A click down in an owner-data list's scroll bar shows the rows there at once: the list asks for
// none on the way (each could cost its holder a read far from the others), nor for a row the
// program selects out of view.
TEST(WxListTest, AScrollBarClickReadsOnlyTheRowsWhereItLands) {
    XFER_REQUIRE_DISPLAY();
    const BOOL warped = AfxWxTroughClickWarps();
    AfxWxSetTroughClickWarps(TRUE);   // the thumb goes where the trough is clicked
    CListsDlg dlg;
    int firstRead = INT_MAX, firstReadSelecting = INT_MAX, top = -1, last = -1;
    BOOL sent = FALSE;
    CWxTimeout timeout(30000, [&] { dlg.EndDialog(-1); });
    AfxWxCallAfter([&] {
        EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
        dlg.Reset(IDC_OWNER, 100000);
        AfxWxSettle(200);
        HWND list = dlg.GetDlgItem(IDC_OWNER)->m_hWnd;
        const CRect rect = AfxWxGetNativeRect(list);
        AfxWxClickControlAt(list, rect.Width() - 6, 8);   // on the thumb: the pointer is over the bar
        AfxWxSettle(300);
        dlg.m_nFirstRowRead = INT_MAX;
        sent = AfxWxClickControlAt(list, rect.Width() - 6, rect.Height() * 3 / 5);
        AfxWxSettle(600);
        firstRead = dlg.m_nFirstRowRead;
        AfxWxGetNativeListRowsShown(list, top, last);
        dlg.m_nFirstRowRead = INT_MAX;
        dlg.m_owner.SetOwnerDataRows(100000, 1);
        AfxWxSettle(200);
        firstReadSelecting = dlg.m_nFirstRowRead;
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    AfxWxSetTroughClickWarps(warped);
    EXPECT_FALSE(timeout.Fired());
    ASSERT_TRUE(sent);
    EXPECT_GT(top, 20000) << "the list did not move down";
    EXPECT_GE(firstRead, top - 1) << "rows read on the way, from row " << firstRead << " to the top row " << top;
    EXPECT_GE(firstReadSelecting, top - 1) << "the row selected out of view was read";
}

TEST(WxListTest, PageKeysMoveByTheRowsShownAtEachFontScale) {
    XFER_REQUIRE_DISPLAY();
    wx_test::ExpectPassesAtEachFontScale("WxListTest.DISABLED_PageKeysMoveByTheRowsShownAtThisFontScale", {"lists-paged"});
}

}  // namespace
