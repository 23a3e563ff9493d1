// The record combo box in the Lookup dialog, over real tables on each database: paging by every
// scroll code, pages with rows left out, refused filters and database errors, the curve box's
// look-ups, and how the dialog ends.
#include "app/GeologyRecordBoxes.h"
#include "app/LookupTable.h"
#include "app/resources/resource.h"

#include "platform/ui/ScriptedUiDriver.h"
#include "tests/support/TestDatabase.h"
#include "tools/SchemaSql.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using xfer_test::DatabaseTest;

// The Lookup template with a shorter list: 46 pixels give a page of 3 rows, 16 pixels one row.
constexpr UINT IDD_LOOKUP_PAGE3 = 9108;
constexpr UINT IDD_LOOKUP_PAGE1 = 9109;

// Copies the registered Lookup template instead of editing it, so IDD_LOOKUP_TABLE keeps its full
// list. Only the combo and scroll bar items get the new height, and the copy takes its own id so
// it can be registered beside the original.
CDialogTemplate ShortLookup(UINT id, short listHeight) {
    CDialogTemplate tpl = *AfxFindDialogTemplate(IDD_LOOKUP_TABLE);
    tpl.id = id;
    for (CDialogItemTemplate& item : tpl.items)
        if (item.id == IDC_LOOKUP_COMBO || item.id == IDC_LOOKUP_SCROLL)
            item.cy = listHeight;
    return tpl;
}

void RegisterShortLookups() {
    // The templates are static because their addresses are handed to the registry, so they must
    // outlive every test. They are built on the first call only, while registration repeats in
    // each SetUp.
    static const CDialogTemplate page3 = ShortLookup(IDD_LOOKUP_PAGE3, 28);
    static const CDialogTemplate page1 = ShortLookup(IDD_LOOKUP_PAGE1, 10);
    AfxRegisterDialogTemplate(&page3);
    AfxRegisterDialogTemplate(&page1);
}

// Reads every list entry in index order, so a test can compare the page the box shows with an
// expected vector.
std::vector<std::string> Items(CComboBox& box) {
    std::vector<std::string> items;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString text;
        box.GetLBText(i, text);
        items.push_back(text.GetString());
    }
    return items;
}

// Builds the text the well box shows for a row: name, two spaces, then the UWI in brackets. For
// example, 5 gives "Well 5  [U5]", which matches the rows AddWells inserts.
std::vector<std::string> Wells(std::initializer_list<int> numbers) {
    std::vector<std::string> items;
    for (int n : numbers)
        items.push_back("Well " + std::to_string(n) + "  [U" + std::to_string(n) + "]");
    return items;
}

class RecordComboTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // When the base class skipped this database case, nothing else is set up; gtest does not
        // run the body after a skip in SetUp.
        if (IsSkipped())
            return;
        RegisterShortLookups();
        // The app name becomes the caption of the dialog's own message boxes, which the
        // refused-number case checks as "Test Title".
        AfxSetAppName("Test Title");
    }
    void TearDown() override {
        // Tests sometimes destroy the dialog themselves, so the window is destroyed only while it
        // still exists.
        if (m_pDlg && m_pDlg->GetSafeHwnd())
            m_pDlg->DestroyWindow();
        m_pDlg.reset();
        AfxSetAppName(nullptr);   // the resource title again for the tests that follow
        // Every box or answer queued on the driver must have been used by the test.
        EXPECT_EQ(driver.Unused(), "");
        DatabaseTest::TearDown();
    }
    // Creates ZQ_WELL from the CWellSet schema and inserts count rows, where row n has UWI Un and
    // name Well n. That lets Wells() describe any page by its numbers.
    void AddWells(int count) {
        CWellSet well(&Db());
        CreateTable(Db(), well);
        for (int n = 1; n <= count; ++n) {
            std::string sql = "INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('U" + std::to_string(n) + "', 'Well " +
                              std::to_string(n) + "')";
            Execute({sql.c_str()});
        }
    }
    // Opens the Lookup dialog (modeless, shown) over the box.
    CLookupTable& Open(CRecordComboBox& box, CExtRecordset& set, UINT tpl = IDD_LOOKUP_PAGE3) {
        // The set needs its database before Create, because creating the dialog already fills the
        // box; the tests read items straight after Open.
        set.m_pDatabase = &Db();
        // The dialog is held in m_pDlg so TearDown can destroy it even when a check fails midway.
        m_pDlg = std::make_unique<CLookupTable>(tpl, nullptr);
        m_pDlg->m_pComboBox = &box;
        // EXPECT rather than ASSERT, since the function must still return the dialog reference.
        EXPECT_TRUE(m_pDlg->Create(tpl, nullptr));
        m_pDlg->ShowWindow(SW_SHOW);
        return *m_pDlg;
    }

    CScriptedUiDriver driver;
    std::unique_ptr<CLookupTable> m_pDlg;
};

TEST_P(RecordComboTest, ScrollCodesPageThroughTheQuery) {
    AddWells(7);
    CRecWellBox box;
    CLookupTable& dlg = Open(box, box.m_set);
    // The 46-pixel list of IDD_LOOKUP_PAGE3 gives a page of 3 rows, so seven wells need three
    // pages.
    EXPECT_EQ(box.m_nPageSize, 3);
    EXPECT_EQ(Items(box), Wells({1, 2, 3}));
    EXPECT_FALSE(box.m_bAllRowsShown);
    EXPECT_TRUE(dlg.m_scrollBar.IsWindowEnabled());   // there is more to page

    struct Step {
        UINT code;
        int pos;
        std::vector<std::string> items;
    };
    // Each step is a scroll code, the thumb position passed with it, and the page expected
    // afterwards; codes other than SB_THUMBPOSITION are given 0. The thumb rests at 5, so 7 jumps
    // two pages on, from 1–3 to the page starting at well 7. 4 then goes one page back, to 2–4.
    const Step steps[] = {
        {SB_PAGEDOWN, 0, Wells({4, 5, 6})},
        {SB_PAGEDOWN, 0, Wells({7})},            // a short last page; the set is at its end
        {SB_PAGEDOWN, 0, Wells({7})},            // at the end: nothing
        {SB_LINEDOWN, 0, Wells({7})},
        {SB_BOTTOM, 0, Wells({7})},
        {SB_PAGEUP, 0, Wells({2, 3, 4})},        // twice the page from where the fill stopped
        {SB_LINEUP, 0, Wells({1, 2, 3})},
        {SB_LINEUP, 0, Wells({1, 2, 3})},        // before the first row: the first page again
        {SB_LINEDOWN, 0, Wells({2, 3, 4})},
        {SB_THUMBPOSITION, 10, Wells({5, 6, 7})},   // thumb at the bottom end
        {SB_THUMBPOSITION, 0, Wells({1, 2, 3})},    // at the top end
        {SB_THUMBPOSITION, 5, Wells({1, 2, 3})},    // where it rests: no move
        {SB_THUMBPOSITION, 7, Wells({7})},          // in between: the page it lands on, two on
        {SB_THUMBPOSITION, 4, Wells({2, 3, 4})},    // one back
        {SB_BOTTOM, 0, Wells({5, 6, 7})},
        {SB_TOP, 0, Wells({1, 2, 3})},
        {SB_ENDSCROLL, 0, Wells({1, 2, 3})},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "code " << step.code << " pos " << step.pos);
        dlg.UserScroll(IDC_LOOKUP_SCROLL, step.code, step.pos);
        EXPECT_EQ(Items(box), step.items);
        // The thumb goes back to the middle after every code, so each thumb move is measured from
        // 5 again.
        EXPECT_EQ(dlg.m_scrollBar.GetScrollPos(), 5);   // the thumb stays in the middle
    }

    // Select puts the set on the chosen row; the fill emptied the edit.
    dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_PAGEDOWN);
    // After this page-down the box shows 4 to 6, and refilling left the edit text empty.
    EXPECT_EQ(CString(), [&] { CString t; box.GetWindowText(t); return t; }());
    // With no entry chosen, Select has no row to go to and returns false.
    EXPECT_FALSE(box.Select());
    // Index 1 of the page 4, 5, 6 is well 5, so the set must end on UWI U5.
    dlg.UserSelect(IDC_LOOKUP_COMBO, 1);
    EXPECT_TRUE(box.Select());
    EXPECT_EQ(box.m_set.m_UWI, "U5");
}

TEST_P(RecordComboTest, OnePageEmptyTableStartModeAndPageSizeOne) {
    AddWells(3);
    {
        CRecWellBox all;
        CLookupTable& dlg = Open(all, all.m_set);
        // Three wells fit the three-row page, so every row is shown and the scroll bar is
        // disabled; each scroll code below leaves the list as it was.
        EXPECT_TRUE(all.m_bAllRowsShown);
        EXPECT_FALSE(dlg.m_scrollBar.IsWindowEnabled());   // nothing to page
        for (UINT code : {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_TOP, SB_BOTTOM}) {
            dlg.UserScroll(IDC_LOOKUP_SCROLL, code);
            EXPECT_EQ(Items(all), Wells({1, 2, 3}));
        }
        // Each block ends its dialog before the next Open replaces m_pDlg.
        dlg.DestroyWindow();
    }
    {
        CRecWellBox one;
        // The 16-pixel list of IDD_LOOKUP_PAGE1 gives a page of one row, so each line move shows a
        // single well.
        CLookupTable& dlg = Open(one, one.m_set, IDD_LOOKUP_PAGE1);
        EXPECT_EQ(one.m_nPageSize, 1);
        EXPECT_EQ(Items(one), Wells({1}));
        dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_LINEDOWN);
        EXPECT_EQ(Items(one), Wells({2}));
        dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_BOTTOM);
        EXPECT_EQ(Items(one), Wells({3}));
        dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_LINEUP);
        EXPECT_EQ(Items(one), Wells({2}));
        dlg.DestroyWindow();
    }
    {
        Execute({"INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('U4', 'Well 4')"});
        CRecWellBox last;
        // With start mode 3, the first fill shows the last full page: of four wells, wells 2 to 4.
        last.m_nStartMode = 3;
        Open(last, last.m_set);
        EXPECT_EQ(Items(last), Wells({2, 3, 4}));
        m_pDlg->DestroyWindow();
    }
    {
        // With the table empty, the box reports no rows and holds no items, and neither scrolling
        // nor Select finds a row.
        Execute({"DELETE FROM ZQ_WELL"});
        CRecWellBox none;
        CLookupTable& dlg = Open(none, none.m_set);
        EXPECT_TRUE(none.m_bNoRows);
        EXPECT_EQ(none.GetCount(), 0);
        dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_BOTTOM);
        EXPECT_FALSE(none.Select());
    }
}

TEST_P(RecordComboTest, RowsLeftOutStillCountForSelectAndLineUp) {
    CDigitalCurveSet curves(&Db());
    CreateTable(Db(), curves);
    // Only C2's remark is left out of the list, although the fill still reads that row.
    Execute({"INSERT INTO ZQ_DIGITAL_CURVE (UWI, ID, UNITS, REMARK) VALUES ('W', 'C1', 'ohm', 'x')",
             "INSERT INTO ZQ_DIGITAL_CURVE (UWI, ID, UNITS, REMARK) VALUES ('W', 'C2', 'api', 'a CORE curve')",
             "INSERT INTO ZQ_DIGITAL_CURVE (UWI, ID, UNITS, REMARK) VALUES ('W', 'C3', 'us/ft', 'core')",
             "INSERT INTO ZQ_DIGITAL_CURVE (UWI, ID, UNITS, REMARK) VALUES ('W', 'C4', 'g/cc', '')",
             "INSERT INTO ZQ_DIGITAL_CURVE (UWI, ID, UNITS, REMARK) VALUES ('W', 'C5', 'm', '')"});
    CRecZQCurveBox box;
    box.m_strUWI = "W";
    CLookupTable& dlg = Open(box, box.m_set);
    EXPECT_EQ(Items(box), (std::vector<std::string>{"C1 (ohm)", "C3 (us/ft)"}));
    // A page of 3 reads C1, C2 and C3, but only two of them are listed.
    EXPECT_EQ(box.m_nRowsRead, 3);
    // List index 1 is C3, the third row read, so Select has to count the left-out C2 row to land
    // on C3.
    dlg.UserSelect(IDC_LOOKUP_COMBO, 1);
    EXPECT_TRUE(box.Select());
    EXPECT_EQ(box.m_set.m_ID, "C3");
    box.m_set.MoveBy(1);   // back to where the fill left the set
    dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_PAGEDOWN);
    EXPECT_EQ(Items(box), (std::vector<std::string>{"C4 (g/cc)", "C5 (m)"}));
    // Line-up starts one row before the page's first row, at C3. That page lists all three of C3,
    // C4 and C5, since none of them is left out.
    dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_LINEUP);
    EXPECT_EQ(Items(box), (std::vector<std::string>{"C3 (us/ft)", "C4 (g/cc)", "C5 (m)"}));
}

TEST_P(RecordComboTest, GroupsAreListedOnceForTheLifeOfTheBox) {
    CGenericGroupSet groups(&Db());
    CreateTable(Db(), groups);
    // Group A is stored for three wells, so the first three-row page holds A three times.
    for (const char* sql : {"INSERT INTO ZQ_GENERIC_CATEGORY_GROUP (UWI, ID) VALUES ('W1', 'A')",
                            "INSERT INTO ZQ_GENERIC_CATEGORY_GROUP (UWI, ID) VALUES ('W2', 'A')",
                            "INSERT INTO ZQ_GENERIC_CATEGORY_GROUP (UWI, ID) VALUES ('W3', 'A')",
                            "INSERT INTO ZQ_GENERIC_CATEGORY_GROUP (UWI, ID) VALUES ('W1', 'B')",
                            "INSERT INTO ZQ_GENERIC_CATEGORY_GROUP (UWI, ID) VALUES ('W1', 'C')",
                            "INSERT INTO ZQ_GENERIC_CATEGORY_GROUP (UWI, ID) VALUES ('W1', 'D')"})
        Execute({sql});
    CGenericGroupsBox box;
    CLookupTable& dlg = Open(box, box.m_set);
    // A is listed once although three rows were read.
    EXPECT_EQ(Items(box), (std::vector<std::string>{"A"}));
    dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_PAGEDOWN);
    EXPECT_EQ(Items(box), (std::vector<std::string>{"B", "C", "D"}));
    dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_TOP);
    // Back at the top, the rows hold only A, which the box has listed before, so the list stays
    // empty.
    EXPECT_TRUE(Items(box).empty());
}

TEST_P(RecordComboTest, TypedBoundsQuotationsAndRefusedNumbers) {
    AddWells(7);
    CRecWellBox box;
    // This case creates the dialog by hand, so the set needs the database set here as Open would
    // set it.
    box.m_set.m_pDatabase = &Db();
    // A quotation mark typed before the first query: the message, then every well.
    m_pDlg = std::make_unique<CLookupTable>(IDD_LOOKUP_PAGE3, nullptr);
    m_pDlg->m_pComboBox = &box;
    // Query text placed before Create makes the very first fill meet the quotation mark.
    m_pDlg->m_strComboText = "O'Brien";
    driver.ExpectBox("Query Field may not contain single or double quotations.");
    ASSERT_TRUE(m_pDlg->Create(IDD_LOOKUP_PAGE3, nullptr));
    m_pDlg->ShowWindow(SW_SHOW);
    EXPECT_EQ(Items(box), Wells({1, 2, 3}));
    EXPECT_EQ(driver.Boxes().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));

    m_pDlg->UserType(IDC_LOOKUP_COMBO, "Well 5");
    m_pDlg->UserClick(IDC_LOOKUP_QUERY);
    // The typed text becomes a lower bound on the well name: "Well 5" gives WELL_NAME >= 'Well 5',
    // so wells 5 to 7 are listed.
    EXPECT_EQ(box.m_set.m_strFilter, "WELL_NAME >= 'Well 5'");
    EXPECT_EQ(Items(box), Wells({5, 6, 7}));
    // After Query a quotation keeps the last query's filter.
    m_pDlg->UserType(IDC_LOOKUP_COMBO, "a\"b");
    driver.ExpectBox("Query Field may not contain single or double quotations.");
    m_pDlg->UserClick(IDC_LOOKUP_QUERY);
    EXPECT_EQ(Items(box), Wells({5, 6, 7}));
    m_pDlg->DestroyWindow();

    // A number clause given a text: the box's own message, then the dialog's, and no rows.
    CWorkScheduleSet work(&Db());
    CreateTable(Db(), work);
    Execute({"INSERT INTO ZQ_WORK_SCHEDULE (UWI, OBJ_TYPE, TOP_DEPTH, BASE_DEPTH) VALUES ('W', 'Core', 10, 20)"});
    // The interval box queries ZQ_WORK_SCHEDULE rows for UWI W; the one inserted row gives one
    // item.
    CRecIntervalBox interval;
    interval.m_strUWI = "W";
    CLookupTable& dlg = Open(interval, interval.m_set);
    EXPECT_EQ(Items(interval).size(), 1u);
    // The text is not a number, so two boxes with the same message are queued: the box's own and
    // then the dialog's.
    dlg.UserType(IDC_LOOKUP_COMBO, "1 OR 1=1");
    driver.ExpectBox("'1 OR 1=1' is not a number.");
    driver.ExpectBox("'1 OR 1=1' is not a number.");
    dlg.UserClick(IDC_LOOKUP_QUERY);
    const auto& boxes = driver.Boxes();
    ASSERT_GE(boxes.size(), 2u);
    // The box's own message has no caption and is exclamation, task-modal, while the dialog's
    // carries the app name set in SetUp.
    EXPECT_EQ(boxes[boxes.size() - 2].caption, "");
    EXPECT_EQ(boxes[boxes.size() - 2].type, static_cast<UINT>(MB_ICONEXCLAMATION | MB_TASKMODAL));
    EXPECT_EQ(boxes.back().caption, "Test Title");
    EXPECT_TRUE(interval.m_bNoRows);
    EXPECT_FALSE(interval.Select());
    dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_PAGEDOWN);   // acts as a box without rows
}

TEST_P(RecordComboTest, DatabaseRefusingTheQueryGivesTwoBoxes) {
    // No ZQ_MORNING_REPORT table: the database refuses the query.
    CRecMorningReportBox box;
    box.m_strUWI = "W";
    box.m_set.m_pDatabase = &Db();
    // Two answers are queued, one for each box the refused query raises during Create.
    driver.AnswerBox(IDOK);
    driver.AnswerBox(IDOK);
    // The dialog lives on the stack here, so this test destroys it itself.
    CLookupTable dlg(IDD_LOOKUP_PAGE3, nullptr);
    dlg.m_pComboBox = &box;
    ASSERT_TRUE(dlg.Create(IDD_LOOKUP_PAGE3, nullptr));
    const auto& boxes = driver.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "");
    // Both boxes carry the same non-empty database message, and the set is left closed with no
    // rows.
    EXPECT_EQ(boxes[0].text, boxes[1].text);
    EXPECT_FALSE(boxes[0].text.IsEmpty());
    EXPECT_FALSE(box.m_set.IsOpen());
    EXPECT_TRUE(box.m_bNoRows);
    dlg.DestroyWindow();
}

TEST_P(RecordComboTest, CurveSelectLooksUpUnitsAndScale) {
    CWellLogCurvesSet curves(&Db());
    CWellLogCurveIntSet intervals(&Db());
    CWellLogCrvScaleSet scales(&Db());
    CreateTable(Db(), curves);
    CreateTable(Db(), intervals);
    CreateTable(Db(), scales);
    // The UWI holds a single quotation mark, doubled in these SQL literals; the box, given W'1,
    // still finds both curves.
    Execute({"INSERT INTO well_log_curves (wb_uwi, source, wlj_job_id, wlt_log_run, curve_id, curve_name, curve_units) "
             "VALUES ('W''1', 'S', 'J', '1', 'GR', 'Gamma', 'API')",
             "INSERT INTO well_log_curves (wb_uwi, source, wlj_job_id, wlt_log_run, curve_id, curve_name, curve_units) "
             "VALUES ('W''1', 'S', 'J', '1', 'NP', 'Neutron', 'pu')",
             "INSERT INTO well_log_curve_int (wb_uwi, source, wlj_job_id, wlt_log_run, crv_curve_id, pass_no, depth_units) "
             "VALUES ('W''1', 'S', 'J', '1', 'GR', '2', 'FT')",
             "INSERT INTO well_log_curve_int (wb_uwi, source, wlj_job_id, wlt_log_run, crv_curve_id, pass_no, depth_units) "
             "VALUES ('W''1', 'S', 'J', '1', 'GR', '1', 'M')",
             "INSERT INTO well_log_crv_scale (wb_uwi, source, wlj_job_id, wlt_log_run, crv_curve_id, ci_pass_no, scale_id, "
             "top_depth, left_scale, right_scale, backup_scale_type) VALUES ('W''1', 'S', 'J', '1', 'GR', '1', 'A', '0', "
             "'0', '150', 'LIN')"});
    CRecCurveBox box;
    box.m_strUWI = "W'1";
    CLookupTable& dlg = Open(box, box.m_set);
    EXPECT_EQ(Items(box), (std::vector<std::string>{"Gamma (API)", "Neutron (pu)"}));
    dlg.UserSelect(IDC_LOOKUP_COMBO, 0);
    EXPECT_TRUE(box.Select());
    // Of the two GR passes, the values come from pass 1, although pass 2 was inserted first; the
    // scale row for that pass gives 0 to 150 and LIN.
    EXPECT_EQ(box.m_strDepthUnits, "M");   // the first pass
    EXPECT_EQ(box.m_dLeftScale, 0.0);
    EXPECT_EQ(box.m_dRightScale, 150.0);
    EXPECT_EQ(box.m_strBackupScaleType, "LIN");
    // A curve without interval rows has no pass: Select fails and the results stay.
    dlg.UserClick(IDC_LOOKUP_QUERY);
    dlg.UserSelect(IDC_LOOKUP_COMBO, 1);
    // Neutron has no interval row, so Select fails and the values from the Gamma look-up are left
    // unchanged.
    EXPECT_FALSE(box.Select());
    EXPECT_EQ(box.m_strDepthUnits, "M");
    EXPECT_EQ(box.m_dRightScale, 150.0);
}

TEST_P(RecordComboTest, DialogEndsOnSelectEnterDoubleClickAndClearField) {
    AddWells(4);
    struct Case {
        const char* name;
        std::function<void(CDialog&)> act;
        INT_PTR result;
        const char* uwi;   // where the set stands afterwards; NULL: not checked
    };
    // Each case acts inside the modal loop and gives the result DoModal must return. Selecting
    // without a choice does not end the dialog, so Cancel ends it; Clear Field ends it with its
    // own button id.
    const Case cases[] = {
        {"Select", [](CDialog& d) { d.UserSelect(IDC_LOOKUP_COMBO, 2); d.UserClick(IDOK); }, IDOK, "U3"},
        {"Enter", [](CDialog& d) { d.UserSelect(IDC_LOOKUP_COMBO, 1); d.UserKey(VK_RETURN); }, IDOK, "U2"},
        {"double-click", [](CDialog& d) { d.UserDblClk(IDC_LOOKUP_COMBO, 0); }, IDOK, "U1"},
        {"Select without a choice, then Cancel", [](CDialog& d) { d.UserClick(IDOK); d.UserClick(IDCANCEL); }, IDCANCEL,
         nullptr},
        {"Clear Field", [](CDialog& d) { d.UserSelect(IDC_LOOKUP_COMBO, 2); d.UserClick(IDC_LOOKUP_CLEAR); },
         IDC_LOOKUP_CLEAR, nullptr},
        {"Escape", [](CDialog& d) { d.UserKey(VK_ESCAPE); }, IDCANCEL, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecWellBox box;
        box.m_set.m_pDatabase = &Db();
        CLookupTable dlg(IDD_LOOKUP_PAGE3, nullptr);
        dlg.m_pComboBox = &box;
        dlg.m_strCaption = "Well List";
        // The driver runs this callback once the modal dialog of that template is up. It first
        // checks that m_strCaption became the window title.
        driver.OnModal(IDD_LOOKUP_PAGE3, [&](CDialog& d) {
            EXPECT_EQ(d.m_hWnd->text, "Well List");
            c.act(d);
        });
        EXPECT_EQ(dlg.DoModal(), c.result);
        // For the ending cases that choose a row, the set stands on it: index 2 is well 3, so U3.
        if (c.uwi) {
            EXPECT_TRUE(box.m_set.IsOpen());
            EXPECT_EQ(box.m_set.m_UWI, c.uwi);
        }
    }
}

// Every test runs once for each database kind, and each run is named by DatabaseCaseName.
INSTANTIATE_TEST_SUITE_P(Databases, RecordComboTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

}  // namespace
