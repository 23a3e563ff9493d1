// The Export dialog through the scripted driver on a real database: start-up with the caller's
// UWI, the category lists and their sub-rows, the interval list, the pickers and the checks made
// before a Start Export.
#include "tests/app/ExportDlgTestKit.h"

#include <gtest/gtest.h>

namespace {

using app_test::CTestExportDlg;
using app_test::ListRows;

// Adds well W1 with two cores, two curves and two formations, each pair inserted out of order, so
// the sub-row tests can check the order the dialog shows them in.
class ExportDlgTest : public app_test::ExportDlgDatabaseTest {
protected:
    void SetUp() override {
        ExportDlgDatabaseTest::SetUp();
        // The base fixture may skip a database kind that is unavailable; nothing is added to the
        // database then.
        if (IsSkipped())
            return;
        AddWell("W1", "Well One", "metric", "Deviated");
        Execute({"INSERT INTO ZQ_WELL_CORE (UWI, ID, TOP_DEPTH, BASE_DEPTH) VALUES ('W1', 'C2', 1300, 1310)",
                 "INSERT INTO ZQ_WELL_CORE (UWI, ID, TOP_DEPTH, BASE_DEPTH) VALUES ('W1', 'C1', 1200, 1250.5)",
                 "INSERT INTO ZQ_DIGITAL_CURVE (UWI, ID) VALUES ('W1', 'RHOB')",
                 "INSERT INTO ZQ_DIGITAL_CURVE (UWI, ID) VALUES ('W1', 'GR')",
                 "INSERT INTO ZQ_FORMATION (UWI, ID, FORMATION) VALUES ('W1', 2, 'Banff')",
                 "INSERT INTO ZQ_FORMATION (UWI, ID, FORMATION) VALUES ('W1', 1, 'Wabamun')"});
    }
    // -1 makes the search cover the whole list; text that is not found gives LB_ERR.
    static int Row(CListBox& list, const char* text) { return list.FindStringExact(-1, text); }
};

TEST_P(ExportDlgTest, StartUpWithTheCallersWell) {
    struct Case {
        const char* uwi;
        BOOL steering;
        const char* uwiBox;
        const char* logTypeBox;
        const char* wellName;
        const char* units;
    } cases[] = {
        {"W1", FALSE, "W1", "caller", "Well One", "M"},
        // Steering mode writes the members back: the log type derived from the well (deviated:
        // vertical), and the caller's well name over the one found.
        {"W1", TRUE, "W1", "Vert", "caller well", "M"},
        {"NOPE", FALSE, "NOPE", "caller", "caller well", ""},   // the box keeps the caller's text
        {"NOPE", TRUE, "ERROR", "caller", "caller well", ""},
        {"", TRUE, "ERROR", "caller", "caller well", ""},
    };
    for (const Case& c : cases) {
        // The trace names the UWI and the mode so a failure shows which case it came from.
        SCOPED_TRACE(std::string(c.uwi) + (c.steering ? " steering" : ""));
        CTestExportDlg dlg;
        dlg.m_strUWI = c.uwi;
        dlg.m_strLogType = "caller";
        dlg.m_strWellName = "caller well";
        dlg.m_bSteeringMode = c.steering;
        CString caption, uwi, logType, wellName, units;
        BOOL intervalFromEnabled = FALSE;
        std::vector<std::string> selectedRecords;
        Run(dlg, [&](CTestExportDlg& d) {
            d.GetWindowText(caption);
            d.GetDlgItemText(IDC_EXPORT_UWI, uwi);
            d.GetDlgItemText(IDC_EXPORT_LOG_TYPE, logType);
            d.GetDlgItemText(IDC_EXPORT_WELL_NAME, wellName);
            d.GetDlgItemText(IDC_EXPORT_UNITS, units);
            intervalFromEnabled = d.GetDlgItem(IDC_EXPORT_INTERVAL_FROM)->IsWindowEnabled();
            // GetSel is tested for > 0 because an error comes back as a negative value.
            for (int i = 0; i < d.m_lbRecordData.GetCount(); ++i)
                if (d.m_lbRecordData.GetSel(i) > 0)
                    selectedRecords.push_back(app_test::ListText(d, IDC_EXPORT_RECORD_DATA, i).GetString());
        });
        EXPECT_EQ("Ombra*Log Data Transfer: Export V2018", caption);
        EXPECT_EQ(c.uwiBox, uwi);
        EXPECT_EQ(c.logTypeBox, logType);
        EXPECT_EQ(c.wellName, wellName);
        EXPECT_EQ(c.units, units);
        if (c.steering) {
            // In steering mode only the steering row is selected, and log configuration and Entire
            // Well are turned off.
            EXPECT_EQ(std::vector<std::string>{"OmbraSteer Data"}, selectedRecords);
            EXPECT_FALSE(dlg.m_bLogConfiguration);
            EXPECT_FALSE(dlg.m_bEntireWell);
        } else {
            // Outside steering mode all 24 record rows are selected.
            EXPECT_EQ(24u, selectedRecords.size());
            EXPECT_FALSE(intervalFromEnabled);   // Entire Well is on: the restricting controls are off
        }
    }
}

TEST_P(ExportDlgTest, CategoryListsAreSortedAndFullySelected) {
    for (const char* method : {"n", "y"}) {
        // The ini text sets the template entry method; "y" adds one row to the interval list, 19
        // rows instead of 18.
        app_test::CTestApp app(m_scratch, std::string("[General]\r\nTemplate Entry Method=") + method + "\r\n");
        CTestExportDlg dlg;
        dlg.m_strUWI = "W1";
        std::vector<std::string> intervals, records;
        int selected = 0;
        Run(dlg, [&](CTestExportDlg& d) {
            intervals = ListRows(d, IDC_EXPORT_INTERVAL_DATA);
            records = ListRows(d, IDC_EXPORT_RECORD_DATA);
            selected = d.m_lbIntervalData.GetSelCount() + d.m_lbRecordData.GetSelCount();
        });
        size_t withTemplate = std::string(method) == "y" ? 19 : 18;
        ASSERT_EQ(withTemplate, intervals.size());
        EXPECT_EQ(24u, records.size());
        // Every row of both lists starts out selected.
        EXPECT_EQ(static_cast<int>(withTemplate + 24), selected);
        EXPECT_EQ("Annotation", intervals.front());
        EXPECT_EQ("Abandonment Plug", records.front());
        EXPECT_EQ("Work Schedule", records.back());
        // The order has to follow AfxCompareListText, not plain string order.
        EXPECT_TRUE(std::is_sorted(records.begin(), records.end(), [](const std::string& a, const std::string& b) {
            return AfxCompareListText(a.c_str(), b.c_str()) < 0;
        }));
    }
}

TEST_P(ExportDlgTest, DoubleClickExpandsAndCollapsesSubRows) {
    CTestExportDlg dlg;
    dlg.m_strUWI = "W1";
    std::vector<std::string> cores, curves, formations, collapsed;
    Run(dlg, [&](CTestExportDlg& d) {
        CListBox& list = d.m_lbRecordData;
        int core = Row(list, "Core");
        // Double-clicking Core inserts one sub-row for each core under it, ordered by top depth.
        d.UserDblClk(IDC_EXPORT_RECORD_DATA, core);
        for (int i = core + 1; i < core + 3; ++i)
            cores.push_back(app_test::ListText(d, IDC_EXPORT_RECORD_DATA, i).Left(8).GetString());
        d.UserDblClk(IDC_EXPORT_RECORD_DATA, core + 1);   // a sub-row: nothing
        // 24 category rows plus the two core sub-rows.
        EXPECT_EQ(26, list.GetCount());
        d.UserDblClk(IDC_EXPORT_RECORD_DATA, core);       // collapse
        collapsed = ListRows(d, IDC_EXPORT_RECORD_DATA);
        int curve = Row(list, "Curves");
        d.UserDblClk(IDC_EXPORT_RECORD_DATA, curve);
        curves = {app_test::ListText(d, IDC_EXPORT_RECORD_DATA, curve + 1).GetString(),
                  app_test::ListText(d, IDC_EXPORT_RECORD_DATA, curve + 2).GetString()};
        int formation = Row(list, "Formation");
        d.UserDblClk(IDC_EXPORT_RECORD_DATA, formation);
        for (int i = formation + 1; i < formation + 3; ++i) {
            CString text = app_test::ListText(d, IDC_EXPORT_RECORD_DATA, i);
            // The indent and the ID, followed by the text after the last space, so a sub-row for
            // ID 1 gives "   1 Wabamun".
            formations.push_back((text.Left(4) + text.Mid(text.ReverseFind(' '))).GetString());
        }
        // A category that has no sub-rows shows an information box instead.
        m_ui.ExpectBox("Expansion not supported.", IDOK);
        d.UserDblClk(IDC_EXPORT_RECORD_DATA, Row(list, "Bit Record"));
        m_ui.ExpectBox("Expansion not supported.", IDOK);
        d.UserDblClk(IDC_EXPORT_INTERVAL_DATA, 0);
        // Without a well, nothing at all.
        d.SetDlgItemText(IDC_EXPORT_UWI, "");
        d.UpdateData(TRUE);
        d.UserDblClk(IDC_EXPORT_RECORD_DATA, Row(list, "Core"));
    });
    EXPECT_EQ((std::vector<std::string>{"   C1 (1", "   C2 (1"}), cores);   // by TOP_DEPTH
    EXPECT_EQ(24u, collapsed.size());
    EXPECT_EQ((std::vector<std::string>{"   GR", "   RHOB"}), curves);
    EXPECT_EQ((std::vector<std::string>{"   1 Wabamun", "   2 Banff"}), formations);
    EXPECT_EQ((UINT)(MB_OK | MB_ICONINFORMATION), m_ui.Boxes().back().type);
}

TEST_P(ExportDlgTest, IsCategorySelected) {
    CTestExportDlg dlg;
    dlg.m_strUWI = "W1";
    Run(dlg, [&](CTestExportDlg& d) {
        CListBox& list = d.m_lbRecordData;
        int core = Row(list, "Core");
        d.UserDblClk(IDC_EXPORT_RECORD_DATA, core);   // two unselected sub-rows under a selected Core
        struct Case {
            const char* what;
            int row;
            std::function<void()> arrange;
            BOOL expected;
        } cases[] = {
            {"a row without sub-rows, selected", Row(list, "Bit Record"), [] {}, TRUE},
            {"a row without sub-rows, not selected", Row(list, "Bit Record"),
             [&] { list.SetSel(Row(list, "Bit Record"), FALSE); }, FALSE},
            {"a row whose sub-rows are all off", core, [] {}, FALSE},
            {"a sub-row counts by its own state", core + 1, [] {}, FALSE},
            {"one sub-row on", core, [&] { list.SetSel(core + 2, TRUE); }, TRUE},
            {"the row itself off, a sub-row on", core, [&] { list.SetSel(core, FALSE); }, TRUE},
            {"past the end", list.GetCount(), [] {}, FALSE},
        };
        // The cases share the list, so each arrange builds on the ones before it: Bit Record stays
        // deselected, and core+2 is still on when the Core row itself is turned off.
        for (const Case& c : cases) {
            c.arrange();
            EXPECT_EQ(c.expected, d.IsCategorySelected(list, c.row)) << c.what;
        }
    });
}

TEST_P(ExportDlgTest, IntervalsFromTheDepthBoxesAndFromACoreSubRow) {
    CTestExportDlg dlg;
    dlg.m_strUWI = "W1";
    std::vector<std::string> rows;
    int selected = -1;
    Run(dlg, [&](CTestExportDlg& d) {
        // Clicking turns Entire Well off, which enables the depth boxes.
        d.UserClick(IDC_EXPORT_ENTIRE_WELL);   // off: the depth boxes open
        d.UserType(IDC_EXPORT_INTERVAL_FROM, "1300");
        // From 1300 to 1200 is stored as "1200.00 - 1300.00": the smaller depth comes first.
        d.UserType(IDC_EXPORT_INTERVAL_TO, "1200");
        d.UserFocus(IDC_EXPORT_INTERVAL_FROM);   // leaving the to-box adds the interval
        CListBox& list = d.m_lbRecordData;
        // Clears the interval categories so the check below sees only what selecting the core
        // sub-row changes.
        d.m_lbIntervalData.SetSel(-1, FALSE);
        int core = Row(list, "Core");
        d.UserDblClk(IDC_EXPORT_RECORD_DATA, core);
        // Selecting the C1 sub-row adds its depths as an interval and selects the Lithology
        // Description category.
        d.UserSelect(IDC_EXPORT_RECORD_DATA, core + 1);   // C1: 1200 to 1250.5
        d.UserSelect(IDC_EXPORT_RECORD_DATA, core + 1);   // deselected: nothing
        d.UserSelect(IDC_EXPORT_RECORD_DATA, core + 1);   // again: the existing row is selected
        EXPECT_GT(d.m_lbIntervalData.GetSel(Row(d.m_lbIntervalData, "Lithology Description")), 0);
        EXPECT_EQ(1, d.m_lbIntervalData.GetSelCount());
        rows = ListRows(d, IDC_EXPORT_INTERVALS);
        selected = d.m_lbIntervals.GetCurSel();
        // A depth that is no number: the exchange's message, no row.
        d.UserType(IDC_EXPORT_INTERVAL_TO, "deep");
        m_ui.ExpectBox("Enter a number.", IDOK);
        d.UserFocus(IDC_EXPORT_INTERVAL_FROM);
        // The failed exchange added nothing: still the two rows from before.
        EXPECT_EQ(2, d.m_lbIntervals.GetCount());
        d.SetDlgItemText(IDC_EXPORT_INTERVAL_TO, "1250.5");   // the failed exchange left the focus there
        d.m_lbIntervals.SetCurSel(0);
        d.UserClick(IDC_EXPORT_DELETE_INTERVAL);   // leaving the box first selects its existing row
        EXPECT_EQ(1, d.m_lbIntervals.GetCount());
    });
    EXPECT_EQ((std::vector<std::string>{"1200.00 - 1300.00", "1200.00 - 1250.50"}), rows);
    // After the third select the core's existing row, the second one, is the current selection.
    EXPECT_EQ(1, selected);
}

TEST_P(ExportDlgTest, ValidationBeforeStartExport) {
    struct Case {
        const char* what;
        std::function<void(CTestExportDlg&)> arrange;
        const char* message;   // NULL: the export runs
    } cases[] = {
        {"morning report without dates", [](CTestExportDlg& d) { d.CheckDlgButton(IDC_EXPORT_MORNING_REPORT, BST_CHECKED); },
         "Missing dates for morning report."},
        {"passwords differ", [](CTestExportDlg& d) { d.UserType(IDC_EXPORT_PASSWORD, "a"); }, "Password not matched."},
        {"no file", [](CTestExportDlg& d) { d.SetDlgItemText(IDC_EXPORT_FILE, ""); }, "Export file not given."},
        {"no log, no well",
         [](CTestExportDlg& d) {
             d.SetDlgItemText(IDC_EXPORT_UWI, "");
             d.SetDlgItemText(IDC_EXPORT_LOG_NAME, "");
         },
         "Log/Well not selected"},
        {"log configuration without a log", [](CTestExportDlg& d) { d.SetDlgItemText(IDC_EXPORT_LOG_NAME, ""); },
         "Log configuration is checked but log is not selected."},
        {"entire well without a well", [](CTestExportDlg& d) { d.SetDlgItemText(IDC_EXPORT_UWI, ""); },
         "Entire well is checked but well is not selected."},
        {"everything given, empty passwords", [](CTestExportDlg&) {}, nullptr},
    };
    // Each case gets a new dialog with a well, a log and a file already set, so only the one thing
    // the case changes is missing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestExportDlg dlg;
        dlg.m_strUWI = "W1";
        dlg.m_strLogName = "LOG1";
        dlg.m_strExportFile = "/tmp/out.exp";
        Run(dlg, [&](CTestExportDlg& d) {
            c.arrange(d);
            // The message that is expected: the validation message, or the success box when the
            // checks pass.
            m_ui.ExpectBox(c.message ? c.message : "Data has been exported successfully.", IDOK);
            d.UserClick(IDC_EXPORT_START);
        });
        EXPECT_EQ(c.message ? "System Validation" : "System Message", m_ui.Boxes().back().caption);
        EXPECT_EQ((UINT)(c.message ? MB_OK | MB_ICONERROR : MB_OK | MB_ICONINFORMATION), m_ui.Boxes().back().type);
        // The test dialog records each export it is asked to run; a failed check records none.
        EXPECT_EQ(c.message ? 0u : 1u, dlg.exports.size());
    }
}

TEST_P(ExportDlgTest, OneReportDateMeansOneDayAndPasswordsAreUpperCased) {
    CTestExportDlg dlg;
    dlg.m_strUWI = "W1";
    dlg.m_strLogName = "LOG1";
    dlg.m_strExportFile = "/tmp/out.exp";
    // The date lookup returns OK with this date.
    dlg.lookupResult = IDOK;
    dlg.lookupDate = TIMESTAMP_STRUCT{2018, 3, 5, 0, 0, 0, 0};
    Run(dlg, [&](CTestExportDlg& d) {
        d.UserClick(IDC_EXPORT_ENTIRE_WELL);
        d.UserClick(IDC_EXPORT_MORNING_REPORT);
        // Only the from-date is picked, and the to-date takes the same day.
        d.UserClick(IDC_EXPORT_DATE_FROM);
        d.UserType(IDC_EXPORT_PASSWORD, "secret");
        // Passwords that differ only in case match, because both are turned into upper case.
        d.UserType(IDC_EXPORT_PASSWORD_AGAIN, "Secret");
        m_ui.ExpectBox("Data has been exported successfully.", IDOK);
        d.UserClick(IDC_EXPORT_START);
        // Unticked after the dates were picked: the option is off, and the dates still go to the
        // engine, whose header states the date range the dialog holds (the file format ties that
        // field to the dates, not to the option).
        d.UserClick(IDC_EXPORT_MORNING_REPORT);
        m_ui.ExpectBox("Data has been exported successfully.", IDOK);
        d.UserClick(IDC_EXPORT_START);
    });
    EXPECT_EQ(std::vector<std::string>{"Morning Date From"}, dlg.lookups);
    ASSERT_EQ(2u, dlg.exports.size());
    EXPECT_TRUE(dlg.exports[0].morningReport);
    EXPECT_EQ("Mar 5, 2018", dlg.exports[0].morningFrom);
    EXPECT_EQ("Mar 5, 2018", dlg.exports[0].morningTo);
    EXPECT_EQ("SECRET", dlg.exports[0].password);
    EXPECT_FALSE(dlg.exports[1].morningReport);
    EXPECT_EQ("Mar 5, 2018", dlg.exports[1].morningFrom);
}

TEST_P(ExportDlgTest, LogAndWellFromTheFinderAndTheLookup) {
    // W2 is imperial, so picking its log changes the units box to "I".
    AddWell("W2", "Well Two", "imperial");
    AddLog("LOG2", "W2", "VERT");
    CTestExportDlg dlg;
    dlg.m_strUWI = "W1";
    CString logName, logType, uwi, wellName, units, logAfterWell;
    Run(dlg, [&](CTestExportDlg& d) {
        // A log the database does not hold: named alone, without the type letter the finder shows.
        d.finderResult = IDOK;
        // The finder puts a type letter in front of the log name; the message names only the log,
        // GONE.
        d.finderLog = "H  GONE";
        m_ui.ExpectBox("The log GONE is not in the database.\nPlease choose from an existing well", IDOK);
        d.UserClick(IDC_EXPORT_LOG);
        EXPECT_EQ(nullptr, m_ui.Boxes().back().owner);
        // A recent log of another database, taken for an empty pick, is named alone too.
        d.finderLog = "";
        d.finderRecent = "V  ELSEWHERE";
        m_ui.ExpectBox("The log ELSEWHERE is not in the database.\nPlease choose from an existing well", IDOK);
        d.UserClick(IDC_EXPORT_LOG);
        // The recent entry stands in for an empty pick, and its well is not required.
        d.finderLog = "";
        // The recent entry is used in place of the empty pick, the finder's W9 is ignored, and the
        // well comes from the log.
        d.finderRecent = "V  LOG2";
        d.finderUWI = "W9";
        d.UserClick(IDC_EXPORT_LOG);
        d.GetDlgItemText(IDC_EXPORT_LOG_NAME, logName);
        d.GetDlgItemText(IDC_EXPORT_LOG_TYPE, logType);
        d.GetDlgItemText(IDC_EXPORT_UWI, uwi);
        d.GetDlgItemText(IDC_EXPORT_UNITS, units);
        EXPECT_EQ("W2", d.m_strUWI);
        // The well lookup refills the lists.
        d.m_lbRecordData.SetSel(-1, FALSE);
        d.lookupResult = IDOK;
        d.lookupUWI = "W1";
        d.UserClick(IDC_EXPORT_WELL);
        d.GetDlgItemText(IDC_EXPORT_WELL_NAME, wellName);
        d.GetDlgItemText(IDC_EXPORT_LOG_NAME, logAfterWell);
        EXPECT_EQ(24, d.m_lbRecordData.GetSelCount());
        EXPECT_EQ(0, d.m_lbIntervals.GetCount());
    });
    EXPECT_EQ("LOG2", logName);
    EXPECT_EQ("VERT", logType);
    EXPECT_EQ("W2", uwi);
    EXPECT_EQ("I", units);
    EXPECT_EQ("Well One", wellName);
    EXPECT_EQ(std::vector<std::string>{"Well List"}, dlg.lookups);
    EXPECT_EQ("W1", dlg.m_strUWI);
    // Choosing a well clears the log name and the interval list.
    EXPECT_EQ("", logAfterWell);
}

TEST_P(ExportDlgTest, FileNameFromTheSaveDialog) {
    CTestExportDlg dlg;
    // The file dialog's answer has no extension, and the dialog adds ".exp".
    m_ui.AnswerFileDialog({"/data/exports/well one"});
    Run(dlg, [](CTestExportDlg& d) { d.UserClick(IDC_EXPORT_FILE_NAME); });
    const CFileDialogRequest& request = m_ui.FileDialogs().at(0);
    // A save dialog with the overwrite prompt, not an open dialog.
    EXPECT_FALSE(request.open);
    EXPECT_EQ("Export To", request.title);
    EXPECT_TRUE(request.flags & OFN_OVERWRITEPROMPT);
    EXPECT_EQ("/data/exports/well one.exp", dlg.m_strExportFile);
}

// Each test runs once for every database kind, and each run is named after its kind.
INSTANTIATE_TEST_SUITE_P(Databases, ExportDlgTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

}  // namespace
