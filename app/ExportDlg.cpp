// The Export dialog itself: members and controls, the category lists with their sub-rows, the
// interval list, the log, well, date and file pickers, and the checks before a Start Export. The
// export runs are in ExportRuns.cpp.
#include "app/ExportDlg.h"

#include "app/LookupTable.h"
#include "app/OpenLogListDlg.h"
#include "app/RecordComboBox.h"
#include "app/TransferSettings.h"
#include "app/WellRecordBoxes.h"
#include "app/resources/resource.h"
#include "db/DecimalString.h"
#include "db/SharedHelpers.h"
#include "recordsets/CoreSets.h"
#include "recordsets/CurveSets.h"
#include "recordsets/FormationSets.h"
#include "recordsets/KeyFilter.h"
#include "recordsets/LogSets.h"
#include "recordsets/WellSets.h"

#include "platform/odbc/TextException.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/UiDriver.h"

#include <optional>
#include <vector>

// Gives the class the run-time class information its DECLARE_DYNAMIC asks for, with CDialog as the
// base class.
IMPLEMENT_DYNAMIC(CExportDlg, CDialog)

namespace {

const char kSystemMessage[] = "System Message";
const char kSystemValidation[] = "System Validation";
const char kExpansionNotSupported[] = "Expansion not supported.";
const char kHelpTopic[] = "::/Chapter One-File Menu.htm#n>OmbraSuite Help";
const char kTemplateRow[] = "Sample Description (Template)";
const char kSteeringRow[] = "OmbraSteer Data";
// Rows under a category are told from category rows only by this leading space (see IsSubRow), so
// no category text may start with a space.
const char kSubRowIndent[] = "   ";

// kTemplateRow is listed only when template entry is on (see FillCategoryLists); the other rows
// are always listed, in this order.
const char* const kIntervalRows[] = {
    "Core Tests", "Core Photos", "Annotation", "Date", "Slide / Rotate", "Detailed Lithology", "Lithology",
    "Lithology Description", "Sample / Core Description", kTemplateRow, "MDT Runs", "NBR Symbology", "Oil Staining",
    "Graphics", "Snieder Rock Type (G)", "Snieder Rock Type (C)", "Percent", "Range Data", "Dean Stark Intervals",
};

// Of these rows, only "Formation", "Core" and "Curves" expand on a double-click, and kSteeringRow
// is the single row selected in steering mode.
const char* const kRecordRows[] = {
    "Abandonment Plug", "Bit Record", "Casing String", "Core", "Curves", "Directional Survey", "Formation",
    "Mud Type", "Multiple Array", "Test", "Wireline Logging", "Work Schedule", "Curve Fills", "SideWall Cores",
    "Generic Fills", "Core Header Information", "Lithology Interbeds", "Core Box/Row Information", "Core Plugs",
    "Dip Meters", "Links", "Survey Graphics", kSteeringRow, "Survey Coordinate Data",
};

// The controls Entire Well enables when it is off.
const int kRestrictingControls[] = {
    IDC_EXPORT_MORNING_REPORT, IDC_EXPORT_DATE_FROM,   IDC_EXPORT_DATE_TO,     IDC_EXPORT_INTERVAL_FROM,
    IDC_EXPORT_INTERVAL_TO,    IDC_EXPORT_INTERVAL_ALL, IDC_EXPORT_INTERVAL_NONE, IDC_EXPORT_RECORD_ALL,
    IDC_EXPORT_RECORD_NONE,
};

// An empty text is never a sub-row, so a walk that runs past the list's end through RowText stops
// there.
BOOL IsSubRow(const CString& text) { return !text.IsEmpty() && text[0] == ' '; }

// Out-of-range rows, including -1 and GetCount(), give an empty text instead of a list call, so
// callers can probe row + 1 at the last row or caret - 1 at the first.
CString RowText(const CListBox& list, int row) {
    CString text;
    if (row >= 0 && row < list.GetCount())
        list.GetText(row, text);
    return text;
}

}  // namespace

// One state per RunKind, shared by every instance of the dialog for the whole program run;
// runKinds is the count because it closes the enum.
CExportDlg::CRunState CExportDlg::s_runStates[CExportDlg::runKinds];

CExportDlg::CExportDlg(CWnd* pParent) : CDialog(IDD, pParent) {
    // Only a setting equal to "y" turns template entry on; any other value or a missing key leaves
    // it off and hides kTemplateRow.
    m_bTemplateEntry = AfxGetSetting("General", "Template Entry Method", nullptr) == "y";
    ON_BN_CLICKED(IDC_EXPORT_LOG, &CExportDlg::OnLog);
    ON_BN_CLICKED(IDC_EXPORT_WELL, &CExportDlg::OnWell);
    ON_BN_CLICKED(IDC_EXPORT_DATE_FROM, &CExportDlg::OnDateFrom);
    ON_BN_CLICKED(IDC_EXPORT_DATE_TO, &CExportDlg::OnDateTo);
    ON_BN_CLICKED(IDC_EXPORT_FILE_NAME, &CExportDlg::OnFileName);
    ON_BN_CLICKED(IDC_EXPORT_DELETE_INTERVAL, &CExportDlg::OnDeleteInterval);
    ON_EN_KILLFOCUS(IDC_EXPORT_INTERVAL_TO, &CExportDlg::OnIntervalToKillFocus);
    ON_BN_CLICKED(IDC_EXPORT_INTERVAL_ALL, &CExportDlg::OnIntervalAll);
    ON_BN_CLICKED(IDC_EXPORT_INTERVAL_NONE, &CExportDlg::OnIntervalNone);
    ON_BN_CLICKED(IDC_EXPORT_RECORD_ALL, &CExportDlg::OnRecordAll);
    ON_BN_CLICKED(IDC_EXPORT_RECORD_NONE, &CExportDlg::OnRecordNone);
    ON_LBN_DBLCLK(IDC_EXPORT_INTERVAL_DATA, &CExportDlg::OnIntervalListDblClk);
    ON_LBN_DBLCLK(IDC_EXPORT_RECORD_DATA, &CExportDlg::OnRecordListDblClk);
    ON_LBN_SELCHANGE(IDC_EXPORT_RECORD_DATA, &CExportDlg::OnRecordListSelChange);
    ON_BN_CLICKED(IDC_EXPORT_ENTIRE_WELL, &CExportDlg::OnEntireWell);
    ON_BN_CLICKED(IDC_EXPORT_GO_TO_IMPORT, &CExportDlg::OnGoToImport);
    // The run buttons do nothing while a run of this dialog is in progress.
    const std::pair<int, void (CExportDlg::*)()> runs[] = {
        {IDC_EXPORT_START, &CExportDlg::OnStartExport},
        {IDC_EXPORT_ALL_WELLS, &CExportDlg::OnExportAllWells},
        {IDC_EXPORT_BACKUP_ALL, &CExportDlg::OnBackupAll},
        {IDC_EXPORT_SYMBOLS, &CExportDlg::OnExportSymbols},
        {IDC_EXPORT_GENERIC_CATEGORIES, &CExportDlg::OnExportGenericCategories},
        {IDC_EXPORT_GEOLOGY_DICTIONARY, &CExportDlg::OnExportGeologyDictionary},
    };
    // Each run button goes through ClickRun, which drops the click while a run is in progress; the
    // handler is copied into fn because a C++17 lambda cannot capture a structured binding.
    for (const auto& [id, handler] : runs) {
        auto fn = handler;
        AddCommandHandler(BN_CLICKED, id, id, [this, fn](UINT) { ClickRun(fn); });
    }
}

CExportDlg::~CExportDlg() = default;

// The log name, well name, UWI and export file are bound both as controls and as text, so
// SetWindowText on a box reaches its member only at the next UpdateData(TRUE).
void CExportDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXPORT_UWI, m_editUWI);
    DDX_Control(pDX, IDC_EXPORT_FILE, m_editExportFile);
    DDX_Control(pDX, IDC_EXPORT_RECORD_DATA, m_lbRecordData);
    DDX_Control(pDX, IDC_EXPORT_INTERVAL_DATA, m_lbIntervalData);
    DDX_Control(pDX, IDC_EXPORT_INTERVALS, m_lbIntervals);
    DDX_Control(pDX, IDC_EXPORT_MORNING_TO, m_editMorningTo);
    DDX_Control(pDX, IDC_EXPORT_MORNING_FROM, m_editMorningFrom);
    DDX_Control(pDX, IDC_EXPORT_WELL_NAME, m_editWellName);
    DDX_Control(pDX, IDC_EXPORT_LOG_NAME, m_editLogName);
    DDX_Text(pDX, IDC_EXPORT_LOG_NAME, m_strLogName);
    DDX_Text(pDX, IDC_EXPORT_WELL_NAME, m_strWellName);
    DDX_Text(pDX, IDC_EXPORT_PASSWORD, m_strPassword);
    DDX_Text(pDX, IDC_EXPORT_PASSWORD_AGAIN, m_strPasswordAgain);
    DDX_Text(pDX, IDC_EXPORT_FILE, m_strExportFile);
    DDX_Check(pDX, IDC_EXPORT_LOG_CONFIGURATION, m_bLogConfiguration);
    DDX_Check(pDX, IDC_EXPORT_ENTIRE_WELL, m_bEntireWell);
    DDX_Check(pDX, IDC_EXPORT_TODAYS_INTERVAL, m_bTodaysInterval);
    DDX_Check(pDX, IDC_EXPORT_MORNING_REPORT, m_bMorningReport);
    DDX_Text(pDX, IDC_EXPORT_MORNING_FROM, m_strMorningFrom);
    DDX_Text(pDX, IDC_EXPORT_MORNING_TO, m_strMorningTo);
    DDX_Text(pDX, IDC_EXPORT_INTERVAL_FROM, m_dIntervalFrom);
    DDX_Text(pDX, IDC_EXPORT_INTERVAL_TO, m_dIntervalTo);
    DDX_Text(pDX, IDC_EXPORT_TODAY_TOP, m_dTodayTop);
    DDX_Text(pDX, IDC_EXPORT_TODAY_BASE, m_dTodayBase);
    DDX_Text(pDX, IDC_EXPORT_UWI, m_strUWI);
    DDX_Text(pDX, IDC_EXPORT_COMMENTS, m_strComments);
    DDX_Text(pDX, IDC_EXPORT_LOG_TYPE, m_strLogType);
    DDX_Text(pDX, IDC_EXPORT_UNITS, m_strUnits);
}

BOOL CExportDlg::OnInitDialog() {
    // The base call runs the first data exchange; members changed after it show only at the next
    // UpdateData(FALSE).
    CDialog::OnInitDialog();
    SetWindowText(AfxGetAppName() + ": Export V2018");
    CenterOnDesktop(this);
    // The lists must be filled before SelectSteeringDataOnly, which looks up kSteeringRow among
    // their rows.
    FillCategoryLists();
    // The UWI comes from RunExportDialog; an empty UWI also fails the lookup, so it too is
    // replaced by "ERROR".
    if (LookUpWell(m_strUWI)) {
        // The log type follows the first letter of the hole direction: "DEVIATED" or "VERTICAL"
        // give "Vert", anything else, such as "HORIZONTAL", gives "Horz".
        if (!m_strHoleDirection.IsEmpty())
            m_strLogType = (m_strHoleDirection[0] == 'V' || m_strHoleDirection[0] == 'D') ? "Vert" : "Horz";
    } else {
        m_strUWI = "ERROR";
    }
    // In steering mode only the steering row is selected; otherwise OnEntireWell enables or
    // disables the restricting controls from the Entire Well box.
    if (m_bSteeringMode)
        SelectSteeringDataOnly();
    else
        OnEntireWell();
    return TRUE;
}

BOOL CExportDlg::LookUpWell(const CString& uwi) {
    if (uwi.IsEmpty())
        return FALSE;
    CWellSet well(m_pDatabase);
    well.m_strServerKind = m_strServerKind;
    well.m_strFilter = CKeyFilter().Text("UWI = ", uwi);
    try {
        // A set that opens but is at EOF holds no well with this UWI, which counts as a failure
        // just like a failed open.
        if (!well.Open(CExtRecordset::snapshot) || well.IsEOF())
            return FALSE;
    } catch (CDBTextException& e) {
        // A text of the well the program cannot hold: told with the well, which is not taken.
        e.AddPlace("well " + uwi);
        MessageBox(e.m_strError, kSystemMessage, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    m_editWellName.SetWindowText(well.m_WELL_NAME);
    m_editUWI.SetWindowText(well.m_UWI);
    // Only the first letter of the storage units is kept, upper-cased: "meters" gives "M".
    m_strUnits = well.m_STORAGE_UNITS.Left(1);
    m_strUnits.MakeUpper();
    SetDlgItemText(IDC_EXPORT_UNITS, m_strUnits);
    m_strHoleDirection = well.m_HOLE_DIRECTION;
    well.Close();
    return TRUE;
}

// -------------------------------------------------------------------------------- category lists

void CExportDlg::FillCategoryLists() {
    // The places are cleared together with the rows because a row's item data is an index into
    // this vector, and it must not point at another well's places.
    m_arrSubRowPlaces.clear();
    m_lbIntervalData.ResetContent();
    for (const char* row : kIntervalRows)
        if (m_bTemplateEntry || CString(row) != kTemplateRow)
            m_lbIntervalData.AddString(row);
    // An index of -1 selects every row of the multiple-selection list; a fresh fill starts with
    // all categories selected.
    m_lbIntervalData.SetSel(-1, TRUE);
    m_lbRecordData.ResetContent();
    for (const char* row : kRecordRows)
        m_lbRecordData.AddString(row);
    m_lbRecordData.SetSel(-1, TRUE);
    m_lbIntervals.ResetContent();
}

void CExportDlg::SelectSteeringDataOnly() {
    // Both lists are cleared first, so when the steering row is missing, nothing ends up selected
    // and the check boxes keep their values.
    m_lbIntervalData.SetSel(-1, FALSE);
    m_lbRecordData.SetSel(-1, FALSE);
    int row = m_lbRecordData.FindStringExact(-1, kSteeringRow);
    if (row < 0)
        return;
    m_lbRecordData.SetSel(row, TRUE);
    m_bLogConfiguration = FALSE;
    m_bEntireWell = FALSE;
    // Scrolls the record list to its end, where kSteeringRow stands.
    m_lbRecordData.SetTopIndex(m_lbRecordData.GetCount() - 1);
    UpdateData(FALSE);
}

// A header with sub-rows counts only through them: with "Core" at row 3 and sub-rows at 4 and 5, a
// selected row 3 with neither 4 nor 5 selected gives FALSE.
BOOL CExportDlg::IsCategorySelected(CListBox& list, int row) {
    CString text = RowText(list, row);
    if (text.IsEmpty())
        return FALSE;
    if (IsSubRow(text))
        return list.GetSel(row) > 0;
    CString next = RowText(list, row + 1);
    if (!IsSubRow(next))
        return list.GetSel(row) > 0;
    // Once a row has sub-rows, only theirs count.
    for (int sub = row + 1; IsSubRow(RowText(list, sub)); ++sub)
        if (list.GetSel(sub) > 0)
            return TRUE;
    return FALSE;
}

void CExportDlg::OnIntervalAll() { m_lbIntervalData.SetSel(-1, TRUE); }
void CExportDlg::OnIntervalNone() { m_lbIntervalData.SetSel(-1, FALSE); }
void CExportDlg::OnRecordAll() { m_lbRecordData.SetSel(-1, TRUE); }
void CExportDlg::OnRecordNone() { m_lbRecordData.SetSel(-1, FALSE); }

void CExportDlg::OnIntervalListDblClk() { OnDoubleClick(m_lbIntervalData, FALSE); }
void CExportDlg::OnRecordListDblClk() { OnDoubleClick(m_lbRecordData, TRUE); }

// Works on the caret row, not on the clicked point. A double-click on an expanded header removes
// its sub-rows, while one on a sub-row or with no well does nothing.
void CExportDlg::OnDoubleClick(CListBox& list, BOOL recordList) {
    int caret = list.GetCaretIndex();
    if (m_strUWI.IsEmpty() || caret < 0)
        return;
    CString text = RowText(list, caret);
    if (IsSubRow(text))
        return;
    if (IsSubRow(RowText(list, caret + 1))) {
        // Rows are deleted one at a time at caret + 1, so each following sub-row moves into that
        // place until a non-sub-row or the list's end is reached.
        while (IsSubRow(RowText(list, caret + 1)))
            list.DeleteString(static_cast<UINT>(caret + 1));
        return;
    }
    if (recordList && text == "Formation")
        ExpandFormations();
    else if (recordList && text == "Core")
        ExpandCores();
    else if (recordList && text == "Curves")
        ExpandCurves();
    else
        MessageBox(kExpansionNotSupported, kSystemMessage, MB_OK | MB_ICONINFORMATION);
}

// Rows are inserted after the caret, which for a double-click is the header just expanded. The
// pre-increment puts the first row at caret + 1 and keeps the rows in order.
void CExportDlg::InsertSubRows(const std::vector<CSubRow>& rows) {
    int at = m_lbRecordData.GetCaretIndex();
    m_lbRecordData.SetRedraw(FALSE);
    for (const CSubRow& row : rows) {
        const int index = m_lbRecordData.InsertString(++at, kSubRowIndent + row.text);
        if (index >= 0 && !row.shownOnlyPlace.IsEmpty()) {
            m_arrSubRowPlaces.push_back(row.shownOnlyPlace);
            // The item data is the 1-based position of the place: the first row read with '?' gets
            // 1, meaning m_arrSubRowPlaces[0], so 0 stays free for a row read whole.
            m_lbRecordData.SetItemData(index, m_arrSubRowPlaces.size());
        }
    }
    // Redraw was off so that the list repaints once for the whole batch rather than once per
    // inserted row.
    m_lbRecordData.SetRedraw(TRUE);
}

BOOL CExportDlg::RefuseUnreadableSubRow() {
    for (int row = 0; row < m_lbRecordData.GetCount(); ++row) {
        const size_t place = m_lbRecordData.GetItemData(row);
        // Rows with no place (0) or with item data out of range are skipped. A sub-row counts
        // through its own selection, so only a selected row read with '?' is reported.
        if (!IsCategorySelected(m_lbRecordData, row) || place == 0 || place > m_arrSubRowPlaces.size())
            continue;
        CString text = RowText(m_lbRecordData, row);
        text.TrimLeft(" ");
        // Only the first such row found from the top is named; the loop stops there and the export
        // is refused.
        MessageBox(UnreadableRowText(text + " of the well " + m_strUWI, m_arrSubRowPlaces[place - 1]), kSystemValidation,
                   MB_OK | MB_ICONERROR);
        return TRUE;
    }
    return FALSE;
}

namespace {

// The well's rows of `set` in `sort` order, each as `text` writes it; nothing when the set does
// not open. They are read for the screen: every row is listed, one the program cannot hold with
// '?' and where that text lies.
template <class Set, class Text>
std::optional<std::vector<CExportDlg::CSubRow>> WellSubRows(Set& set, const CString& uwi, const CString& serverKind,
                                                            const char* sort, Text text) {
    set.m_strServerKind = serverKind;
    set.m_strFilter = CKeyFilter().Text("UWI = ", uwi);
    set.m_strSort = sort;
    set.m_bReadForScreen = TRUE;
    // A failed open gives no rows at all, and the caller inserts nothing; an exception thrown by
    // Open is not caught here.
    if (!set.Open(CExtRecordset::snapshot))
        return std::nullopt;
    std::vector<CExportDlg::CSubRow> rows;
    for (; !set.IsEOF(); set.MoveNext())
        rows.push_back({text(set), set.IsRowShownOnly() ? set.GetShownOnlyPlace() : CString()});
    set.Close();
    return rows;
}

} // namespace

void CExportDlg::ExpandCores() {
    CWaitCursor wait;
    CWellCoreSet set(m_pDatabase);
    // ID "C1" with depth texts "1000.00" and "1010.00" gives "C1 (1000.00 - 1010.00)", the form
    // that OnRecordListSelChange parses back.
    auto rows = WellSubRows(set, m_strUWI, m_strServerKind, "TOP_DEPTH", [](const CWellCoreSet& s) {
        return s.m_ID + " (" + s.m_TOP_DEPTH.m_strText + " - " + s.m_BASE_DEPTH.m_strText + ")";
    });
    if (rows)
        InsertSubRows(*rows);
}

void CExportDlg::ExpandCurves() {
    CWaitCursor wait;
    CDigitalCurveSet set(m_pDatabase);
    // Only m_ID is used for the row text, so the long binary columns are not fetched.
    set.m_bFetchLongBinary = FALSE;
    auto rows = WellSubRows(set, m_strUWI, m_strServerKind, "ID", [](const CDigitalCurveSet& s) { return s.m_ID; });
    if (rows)
        InsertSubRows(*rows);
}

void CExportDlg::ExpandFormations() {
    CWaitCursor wait;
    CFormationSet set(m_pDatabase);
    auto rows = WellSubRows(set, m_strUWI, m_strServerKind, "ID", [](const CFormationSet& s) {
        return s.m_ID.m_strText + " " + s.m_SAMPLE_TOP_MD.m_strText + " " + s.m_FORMATION;
    });
    if (rows)
        InsertSubRows(*rows);
}

void CExportDlg::OnRecordListSelChange() {
    int caret = m_lbRecordData.GetCaretIndex();
    CString text = RowText(m_lbRecordData, caret);
    if (!IsSubRow(text))
        return;
    // Walks up past empty rows and sub-rows to the header; only sub-rows under "Core" go on.
    int head = caret - 1;
    while (head >= 0 && (RowText(m_lbRecordData, head).IsEmpty() || IsSubRow(RowText(m_lbRecordData, head))))
        --head;
    if (head < 0 || RowText(m_lbRecordData, head) != "Core")
        return;
    int open = text.Find('(');
    int close = open < 0 ? -1 : text.Find(')', open + 1);
    if (close < 0)
        return;
    // For "   C1 (1000.00 - 1010.00)" the text between the brackets splits at the first dash into
    // "1000.00 " and " 1010.00".
    CString depths = text.Mid(open + 1, close - open - 1);
    int dash = depths.Find('-');
    if (dash < 0)
        return;
    CString top = depths.Left(dash);
    CString base = depths.Mid(dash + 1);
    int lithology = m_lbIntervalData.FindStringExact(-1, "Lithology Description");
    // The depths are only used when the sub-row is now selected, so deselecting a core adds
    // nothing.
    if (m_lbRecordData.GetSel(caret) <= 0 || lithology < 0)
        return;
    m_lbIntervalData.SetSel(lithology, TRUE);
    SetDlgItemText(IDC_EXPORT_INTERVAL_FROM, top);
    SetDlgItemText(IDC_EXPORT_INTERVAL_TO, base);
    // The boxes were just set, so AddInterval's UpdateData(TRUE) reads the core's depths and lists
    // that interval.
    AddInterval();
}

// ---------------------------------------------------------------------------------- intervals

void CExportDlg::AddInterval() {
    // UpdateData(TRUE) fails when a depth box does not hold a number, and then no row is added.
    if (!UpdateData(TRUE))
        return;
    // Entry order does not matter: From 1200 and To 1100 give top 1100 and base 1200, the same row
    // as the other way round.
    double top = m_dIntervalFrom < m_dIntervalTo ? m_dIntervalFrom : m_dIntervalTo;
    double base = m_dIntervalFrom < m_dIntervalTo ? m_dIntervalTo : m_dIntervalFrom;
    CString row = CDecimalString(top, 2).m_strText + " - " + CDecimalString(base, 2).m_strText;
    int found = m_lbIntervals.FindStringExact(-1, row);
    // An interval already listed is selected again rather than added a second time.
    m_lbIntervals.SetCurSel(found >= 0 ? found : m_lbIntervals.AddString(row));
}

// Each time the To box loses focus an interval is added, or its duplicate is selected.
void CExportDlg::OnIntervalToKillFocus() { AddInterval(); }

void CExportDlg::OnDeleteInterval() {
    int row = m_lbIntervals.GetCurSel();
    if (row >= 0)
        m_lbIntervals.DeleteString(static_cast<UINT>(row));
}

void CExportDlg::OnEntireWell() {
    // The check box is read into m_bEntireWell first; this also reads every other bound control
    // into its member.
    UpdateData(TRUE);
    // The restricting controls are enabled only while Entire Well is off; a control missing from
    // the template is skipped.
    for (int id : kRestrictingControls)
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(!m_bEntireWell);
}

// ------------------------------------------------------------------------------------ pickers

INT_PTR CExportDlg::RunLogFinder(CString& strLog, CString& strRecent, CString& strUWI) {
    COpenLogListDlg finder;
    // A connection that is not a CDynaDatabase reaches the finder as NULL.
    finder.m_pDatabase = dynamic_cast<CDynaDatabase*>(m_pDatabase);
    finder.m_strServerKind = m_strServerKind;
    INT_PTR result = finder.DoModal();
    if (result == IDOK) {
        strLog = finder.m_strLog;
        strRecent = finder.m_strRecent;
        strUWI = finder.m_strUWI;
    }
    return result;
}

// The box lives on this stack frame and the lookup holds only its address, so it must outlive
// DoModal. For wells only strUWI is written, and for reports only reportDate.
INT_PTR CExportDlg::RunLookup(LookupKind kind, const CString& caption, CWnd* pParent, CString& strUWI,
                              TIMESTAMP_STRUCT& reportDate) {
    CLookupTable lookup(pParent);
    lookup.m_strCaption = caption;
    if (kind == lookupWells) {
        CRecWellBox box;
        box.m_set.m_pDatabase = m_pDatabase;
        box.m_set.m_strServerKind = m_strServerKind;
        lookup.m_pComboBox = &box;
        INT_PTR result = lookup.DoModal();
        if (result == IDOK)
            strUWI = box.m_set.m_UWI;
        return result;
    }
    CRecMorningReportBox box;
    box.m_set.m_pDatabase = m_pDatabase;
    box.m_set.m_strServerKind = m_strServerKind;
    box.m_strUWI = strUWI;
    lookup.m_pComboBox = &box;
    INT_PTR result = lookup.DoModal();
    if (result == IDOK)
        reportDate = box.m_set.m_REPORT_DATE;
    return result;
}

void CExportDlg::OnLog() {
    CString log, recent, uwi;
    if (RunLogFinder(log, recent, uwi) != IDOK)
        return;
    // The first three characters of the finder's text are dropped. When no log was chosen, the
    // recent one is used, with no well, so the filter is on the ID alone.
    CString id = log.Mid(3);
    if (id.IsEmpty()) {
        id = recent.Mid(3);
        uwi.Empty();
    }
    CProjectSet project(m_pDatabase);
    project.m_strServerKind = m_strServerKind;
    CKeyFilter filter;
    filter.Text("ID = ", id);
    if (!uwi.IsEmpty())
        filter.Text(" and PRIMARY_UWI = ", uwi);
    project.m_strFilter = filter;
    try {
        // An unreadable text is reported with the log, and nothing in the dialog changes.
        project.Open(CExtRecordset::snapshot);
    } catch (CDBTextException& e) {
        e.AddPlace("log " + id);
        MessageBox(e.m_strError, kSystemMessage, MB_OK | MB_ICONERROR);
        return;
    }
    if (!project.IsOpen() || project.IsEOF()) {
        ::MessageBox(nullptr, "The log " + id + " is not in the database.\nPlease choose from an existing well",
                     kSystemMessage, MB_OK | MB_ICONERROR);
        return;
    }
    m_strLogName = project.m_ID;
    m_editLogName.SetWindowText(m_strLogName);
    m_strLogType = project.m_OBJ_TYPE;
    SetDlgItemText(IDC_EXPORT_LOG_TYPE, m_strLogType);
    m_strUWI = project.m_PRIMARY_UWI;
    project.Close();
    // The well boxes are emptied before the log's primary well is looked up, so a failed lookup
    // leaves them blank and the UWI empty.
    m_editWellName.SetWindowText("");
    m_editUWI.SetWindowText("");
    if (!m_strUWI.IsEmpty() && !LookUpWell(m_strUWI))
        m_strUWI.Empty();
    // Refilling the lists drops the sub-rows and places of the previous well.
    FillCategoryLists();
}

void CExportDlg::OnWell() {
    CString uwi;
    TIMESTAMP_STRUCT date{};
    // Gets a well from the lookup list; a cancel leaves the dialog unchanged.
    if (RunLookup(lookupWells, "Well List", nullptr, uwi, date) != IDOK)
        return;
    // The chosen UWI is kept even when LookUpWell fails; only the log's boxes are cleared.
    m_strUWI = uwi;
    LookUpWell(uwi);
    m_editLogName.SetWindowText("");
    SetDlgItemText(IDC_EXPORT_LOG_TYPE, "");
    FillCategoryLists();
}

void CExportDlg::PickReportDate(BOOL from) {
    if (m_strUWI.IsEmpty())
        return;
    // The lookup works on a copy, so it cannot change m_strUWI.
    CString uwi = m_strUWI;
    TIMESTAMP_STRUCT date{};
    INT_PTR result = RunLookup(lookupMorningReports, from ? "Morning Date From" : "Morning Date To", this, uwi, date);
    CString& member = from ? m_strMorningFrom : m_strMorningTo;
    CEdit& box = from ? m_editMorningFrom : m_editMorningTo;
    if (result == IDOK) {
        // The chosen report date is written as text in the "MMM DD, YYYY" form, into both the
        // member and its box.
        FormatDateText(date, member, "MMM DD, YYYY");
        box.SetWindowText(member);
    } else if (result == IDC_CLEAR_FIELD) {
        box.SetWindowText("");
    }
}

void CExportDlg::OnDateFrom() { PickReportDate(TRUE); }
void CExportDlg::OnDateTo() { PickReportDate(FALSE); }

void CExportDlg::OnFileName() {
    // FALSE makes it a Save As dialog: the name may be new, "exp" is added when no extension is
    // typed, and an existing file asks before it is overwritten.
    CFileDialog dlg(FALSE, "exp", "*.exp", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Export files (*.exp) |*.exp||", this);
    dlg.m_ofn.lpstrTitle = "Export To";
    if (dlg.DoModal() != IDOK)
        return;
    m_strExportFile = dlg.GetPathName();
    m_editExportFile.SetWindowText(m_strExportFile);
}

// --------------------------------------------------------------------------------- validation

BOOL CExportDlg::ValidateExport() {
    // Only the members are read, so they must already hold the controls' values. A one-sided range
    // becomes a single date: with only To given, From takes its value.
    if (m_strMorningFrom.IsEmpty())
        m_strMorningFrom = m_strMorningTo;
    if (m_strMorningTo.IsEmpty())
        m_strMorningTo = m_strMorningFrom;
    // The checks run in this order, and only the first that fails is shown.
    const char* failure = nullptr;
    if (m_bMorningReport && m_strMorningFrom.IsEmpty())
        failure = "Missing dates for morning report.";
    else if (m_strPassword != m_strPasswordAgain)
        failure = "Password not matched.";
    else if (m_strExportFile.IsEmpty())
        failure = "Export file not given.";
    else if (m_strLogName.IsEmpty() && m_strUWI.IsEmpty())
        failure = "Log/Well not selected";
    else if (m_bLogConfiguration && m_strLogName.IsEmpty())
        failure = "Log configuration is checked but log is not selected.";
    else if (m_bEntireWell && m_strUWI.IsEmpty())
        failure = "Entire well is checked but well is not selected.";
    if (!failure)
        return TRUE;
    MessageBox(failure, kSystemValidation, MB_OK | MB_ICONERROR);
    return FALSE;
}

// ---------------------------------------------------------------------------------- the rest

void CExportDlg::OnGoToImport() { EndDialog(IDC_GO_TO_IMPORT); }

// Returning TRUE marks the help request as handled after the topic is shown.
BOOL CExportDlg::OnHelpInfo(HELPINFO*) {
    AfxShowHelpTopic(this, kHelpTopic);
    return TRUE;
}

void CExportDlg::OnPaint() { CDialog::OnPaint(); }

// The parameters go into the members before DoModal, so the first data exchange shows them. The
// file name is taken only for a backup, which also turns on Log Configuration and Entire Well.
INT_PTR RunExportDialog(CDatabase* pDatabase, const CString& serverKind, const CString& databaseUnits,
                        BOOL steeringMode, const CExportParameters& parameters) {
    CExportDlg dlg;
    dlg.m_pDatabase = pDatabase;
    dlg.m_strServerKind = serverKind;
    dlg.m_strDatabaseUnits = databaseUnits;
    dlg.m_bSteeringMode = steeringMode;
    dlg.m_strLogName = parameters.strLogName;
    dlg.m_strLogType = parameters.strLogType;
    dlg.m_strUWI = parameters.strUWI;
    dlg.m_strWellName = parameters.strWellName;
    if (parameters.bBackup) {
        dlg.m_strExportFile = parameters.strFileName;
        dlg.m_bLogConfiguration = TRUE;
        dlg.m_bEntireWell = TRUE;
    }
    return dlg.DoModal();
}
