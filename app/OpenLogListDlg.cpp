// The "Open Well" finder: its wells list (loading, sorting, column widths), the logs of the
// clicked well, the recent-logs list with its settings, Open and the context-help popups. The
// search panel's clauses are in WellSearch.cpp.
#include "app/OpenLogListDlg.h"

#include "app/resources/resource.h"
#include "db/ExtDataExchange.h"
#include "db/ExtRecordset.h"
#include "db/SharedHelpers.h"
#include "db/ShowMessage.h"
#include "recordsets/KeyFilter.h"
#include "recordsets/LogSets.h"
#include "recordsets/WellSets.h"

#include "platform/core/CLocale.h"
#include "platform/core/Time.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/WinApp.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// These are the settings sections: general options, and the wells list's column widths.
constexpr const char* kGeneral = "General";
constexpr const char* kColumns = "Open Log Columns";

// When there is no application object, the default is returned. WriteProfile then writes nothing.
CString Profile(const char* section, const char* key, const char* defaultValue) {
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString(section, key, defaultValue) : CString(defaultValue);
}

int ProfileInt(const char* section, const char* key, int defaultValue) {
    CWinApp* app = AfxGetApp();
    return app ? static_cast<int>(app->GetProfileInt(section, key, defaultValue)) : defaultValue;
}

void WriteProfile(const char* section, const char* key, const char* value) {
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(section, key, value);
}

// The wells list's columns: heading (trailing blanks kept), width member, settings key, and the
// widest values of a fixed form the column shows (a column is never narrower than they need).
struct Column {
    // The trailing blanks are part of the heading text that InsertListColumn is given.
    const char* heading;
    int COpenLogListDlg::*width;
    const char* key;
    std::vector<const char*> widest = {};
};
// A row's position in this table is its column index. RowTexts, WellText and the loops over 9
// columns rely on that order.
const Column kColumnTable[] = {
    {"Well Name            ", &COpenLogListDlg::m_nWellNameCol, "m_nWellNameCol"},
    // 16 characters: a DLS and an NTS location.
    {"UWI                  ", &COpenLogListDlg::m_nUWICol, "m_nUWICol", {"100072104512W500", "200D096H094A1500"}},
    {"Spud Date         ", &COpenLogListDlg::m_nDateCol, "m_nDateCol", {"May 30, 2000"}},
    {"Total Depth (MD)  ", &COpenLogListDlg::m_nTDCol, "m_nTDCol"},
    {"Field       ", &COpenLogListDlg::m_nFieldCol, "m_nFieldCol"},
    {"Pool       ", &COpenLogListDlg::m_nPoolCol, "m_nPoolCol"},
    {"Hole Direction   ", &COpenLogListDlg::m_nDirCol, "m_nDirCol"},
    {"Prov./State       ", &COpenLogListDlg::m_nProvCol, "m_nProvCol"},
    {"License#         ", &COpenLogListDlg::m_nLicCol, "m_nLicCol"},
};

// The texts of columns 1 to 8 of a row.
const CString* RowTexts(const CWellEntry& e, int column) {
    // Column 0 and any number outside 1 to 8 give the well name. WellText keeps the column within
    // 0 to 8 before calling this.
    switch (column) {
    case 1: return &e.m_strUWI;
    case 2: return &e.m_strSpudDate;
    case 3: return &e.m_strTotalDepth;
    case 4: return &e.m_strField;
    case 5: return &e.m_strPool;
    case 6: return &e.m_strHoleDirection;
    case 7: return &e.m_strProvState;
    case 8: return &e.m_strLicense;
    default: return &e.m_strWellName;
    }
}

// The 13 x 15 image of the wells list: a well symbol, a ring with a dot, on black (transparent).
void MakeWellListBitmap(CBitmap& bitmap) {
    // Each row holds 13 pixels of 3 bytes, which is 39 bytes; the row is padded to 40.
    const int width = 13, height = 15, stride = 40;
    std::vector<uint8_t> bits(static_cast<size_t>(stride * height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The centre is pixel (6,7). A squared distance from 16 to 30 draws the ring; for
            // example, (10,7) gives 16. A squared distance of at most 2 draws the 3 x 3 dot. Every
            // other pixel stays 0, which is black.
            int dx = x - 6, dy = y - 7, r2 = dx * dx + dy * dy;
            if ((r2 >= 16 && r2 <= 30) || r2 <= 2) {
                uint8_t* p = bits.data() + y * stride + x * 3;
                p[0] = 0x20;
                p[1] = 0x60;
                p[2] = 0x20;
            }
        }
    bitmap.CreateBitmap(width, height, 1, 24, bits.data());
}

}  // namespace

COpenLogListDlg::COpenLogListDlg(CWnd* pParent) : CDialog(IDD_OPEN_LOG_LIST, pParent) {
    // All these location fields are whole numbers.
    for (CDecimalString* field : {&m_dsDlsSurvey, &m_dsDlsLocEx, &m_dsDlsLsd, &m_dsDlsSec, &m_dsDlsTownship,
                                  &m_dsDlsRange, &m_dsDlsMer, &m_dsDlsOA, &m_dsDlsES, &m_dsNtsSurvey, &m_dsNtsLocEx,
                                  &m_dsNtsQuarter, &m_dsNtsUnit, &m_dsNtsBlock, &m_dsNtsPQuad, &m_dsNtsLQuad,
                                  &m_dsNtsSixteenth, &m_dsNtsES})
        field->SetDecimals(0);
    ON_BN_CLICKED(IDOK, &COpenLogListDlg::OnOpen);
    ON_LBN_DBLCLK(IDC_OLL_LOGS, &COpenLogListDlg::OnOpen);
    ON_LBN_DBLCLK(IDC_OLL_RECENT, &COpenLogListDlg::OnOpen);
    ON_LBN_SELCHANGE(IDC_OLL_LOGS, &COpenLogListDlg::OnLogsSelChange);
    ON_LBN_SELCHANGE(IDC_OLL_RECENT, &COpenLogListDlg::OnRecentSelChange);
    ON_BN_CLICKED(IDC_OLL_DO_SEARCH, &COpenLogListDlg::OnSearch);
    ON_BN_CLICKED(IDC_OLL_CLEAR_QUERY, &COpenLogListDlg::OnClearQuery);
    ON_BN_CLICKED(IDC_OLL_CASE, &COpenLogListDlg::OnTakeData);
    ON_BN_CLICKED(IDC_OLL_BY_FIELD, &COpenLogListDlg::OnByField);
    ON_CBN_SELCHANGE(IDC_OLL_FIELD, &COpenLogListDlg::OnFieldSelChange);
    ON_CBN_SELENDOK(IDC_OLL_FIELD, &COpenLogListDlg::OnTakeData);
    ON_CBN_EDITCHANGE(IDC_OLL_FIELD, &COpenLogListDlg::OnFieldEditChange);
    ON_EN_CHANGE(IDC_OLL_SEARCH, &COpenLogListDlg::OnSearchChanged);
    ON_CBN_SELCHANGE(IDC_OLL_OPERATOR, &COpenLogListDlg::OnSearchChanged);
    // Every location edit and the E/W combo report their changes to the same handler.
    for (UINT id : {IDC_DLS_SURVEY, IDC_DLS_LSD, IDC_DLS_LOC_EX, IDC_DLS_SEC, IDC_DLS_TOWNSHIP, IDC_DLS_MER, IDC_DLS_OA,
                    IDC_DLS_ES, IDC_DLS_RANGE, IDC_NTS_SURVEY, IDC_NTS_LOC_EX, IDC_NTS_QUARTER, IDC_NTS_UNIT,
                    IDC_NTS_BLOCK, IDC_NTS_P_QUAD, IDC_NTS_L_QUAD, IDC_NTS_SIXTEENTH, IDC_NTS_ES})
        ON_EN_CHANGE(id, &COpenLogListDlg::OnLocationChanged);
    ON_CBN_SELCHANGE(IDC_DLS_EW, &COpenLogListDlg::OnLocationChanged);
}

COpenLogListDlg::~COpenLogListDlg() {
    // The running step is ended before the entries are deleted. This follows the rule at
    // OnDestroy: once the step stops, the rows belong to the window again.
    m_step.End();
    EndCountDatabase();
    m_orderKeys.End();
    DeleteEntries();
}

int& COpenLogListDlg::SortFlag() {
    // The flag is a function-level static, so every finder dialog shares it and it outlasts each
    // dialog. A value of 1 keeps CompareWells' order and 0 reverses it.
    static int flag = 1;
    return flag;
}

void COpenLogListDlg::DeleteEntries() {
    // The current entries are freed through DeleteWindow, then the previous ones. Both vectors end
    // up empty, so a second call frees nothing twice.
    DeleteWindow();
    for (CWellEntry* entry : m_arrPrevWells)
        delete entry;
    m_arrPrevWells.clear();
}

void COpenLogListDlg::DeleteWindow() {
    for (CWellEntry* entry : m_arrWells)
        delete entry;
    m_arrWells.clear();
}

void COpenLogListDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OLL_OPERATOR, m_cbOperator);
    DDX_Control(pDX, IDC_OLL_RECENT, m_lbRecent);
    DDX_Control(pDX, IDC_OLL_FIELD, m_cbField);
    DDX_Control(pDX, IDC_OLL_LOGS, m_lbLogs);
    DDX_Control(pDX, IDC_OLL_WELLS, m_lcWells);
    DDX_CBString(pDX, IDC_OLL_FIELD, m_strField);
    DDX_Text(pDX, IDC_OLL_SEARCH, m_strSearch);
    DDX_LBString(pDX, IDC_OLL_LOGS, m_strLog);
    DDX_LBString(pDX, IDC_OLL_RECENT, m_strRecent);
    DDX_Check(pDX, IDC_OLL_CASE, m_bCaseSensitive);
    // The NTS 1/4, Block and L. Quad. places are letters: a text exchange (the edits are upper
    // case) without the number check of the other location fields.
    auto letters = [pDX](int id, CDecimalString& field) { DDX_Text(pDX, id, field.m_strText); };
    DDX_ExtDecimal(pDX, IDC_DLS_LOC_EX, m_dsDlsLocEx);
    DDX_ExtDecimal(pDX, IDC_DLS_LSD, m_dsDlsLsd);
    DDX_ExtDecimal(pDX, IDC_DLS_SEC, m_dsDlsSec);
    DDX_ExtDecimal(pDX, IDC_DLS_TOWNSHIP, m_dsDlsTownship);
    DDX_ExtDecimal(pDX, IDC_DLS_RANGE, m_dsDlsRange);
    DDX_ExtDecimal(pDX, IDC_NTS_SURVEY, m_dsNtsSurvey);
    DDX_ExtDecimal(pDX, IDC_DLS_SURVEY, m_dsDlsSurvey);
    DDX_ExtDecimal(pDX, IDC_NTS_LOC_EX, m_dsNtsLocEx);
    letters(IDC_NTS_QUARTER, m_dsNtsQuarter);
    DDX_ExtDecimal(pDX, IDC_NTS_UNIT, m_dsNtsUnit);
    letters(IDC_NTS_BLOCK, m_dsNtsBlock);
    DDX_ExtDecimal(pDX, IDC_NTS_P_QUAD, m_dsNtsPQuad);
    letters(IDC_NTS_L_QUAD, m_dsNtsLQuad);
    DDX_CBIndex(pDX, IDC_DLS_EW, m_nEastWest);
    DDX_ExtDecimal(pDX, IDC_DLS_MER, m_dsDlsMer);
    DDX_ExtDecimal(pDX, IDC_DLS_OA, m_dsDlsOA);
    DDX_ExtDecimal(pDX, IDC_DLS_ES, m_dsDlsES);
    DDX_ExtDecimal(pDX, IDC_NTS_ES, m_dsNtsES);
    DDX_ExtDecimal(pDX, IDC_NTS_SIXTEENTH, m_dsNtsSixteenth);
    DDX_Radio(pDX, IDC_OLL_BY_FIELD, m_nSearchBy);
    DDX_CBString(pDX, IDC_OLL_YEAR, m_strYear);
    DDX_CBString(pDX, IDC_OLL_MONTH, m_strMonth);
    DDX_CBString(pDX, IDC_OLL_DAY, m_strDay);
    DDX_CBString(pDX, IDC_OLL_OPERATOR, m_strOperator);
}

BOOL COpenLogListDlg::OnInitDialog() {
    // The initial items of the template's combo boxes.
    auto* field = static_cast<CComboBox*>(GetDlgItem(IDC_OLL_FIELD));
    // These items are added before CDialog::OnInitDialog, whose data exchange sets the field and
    // operator combos from m_strField and m_strOperator.
    for (const char* item : {"UWI", "WELL_NAME", "SPUD_DATE", "DRILL_TOTAL_DEPTH", "FIELD", "POOL", "HOLE_DIRECTION",
                             "PROVINCE_STATE", "LICENSE"})
        field->AddString(item);
    auto* op = static_cast<CComboBox*>(GetDlgItem(IDC_OLL_OPERATOR));
    for (const char* item : {"Equal to ( = )", "Greater Than ( > )", "Less Than ( < )", "Greater Than or Equal ( >= )",
                             "Less Than or Equal ( <= )", "Like"})
        op->AddString(item);
    auto* eastWest = static_cast<CComboBox*>(GetDlgItem(IDC_DLS_EW));
    eastWest->AddString("W");
    eastWest->AddString("E");

    CDialog::OnInitDialog();
    // Widths come from the settings before the columns are made. Each width is then raised to fit
    // the column's widest sample values, and the member keeps the raised width. For example, a
    // stored 90 grows if the UWI sample "100072104512W500" needs more.
    LoadColumnWidths();
    CreateWellListImages(m_imageList);
    m_lcWells.SetImageList(&m_imageList, LVSIL_SMALL);
    for (int i = 0; i < 9; ++i) {
        int& width = this->*kColumnTable[i].width;
        for (const char* value : kColumnTable[i].widest)
            width = std::max(width, m_lcWells.GetColumnWidthFor(value));
        InsertListColumn(kColumnTable[i].heading, i, width);
    }
    // The list keeps no text of its own. Each cell is asked of WellText when it is shown.
    m_lcWells.SetTextSource([this](int row, int column) { return WellText(row, column); });
    m_bOracle = m_strServerKind == "ORACLE";
    // The case-sensitivity box is shown only when the server kind is exactly "ORACLE".
    GetDlgItem(IDC_OLL_CASE)->ShowWindow(m_bOracle ? SW_SHOW : SW_HIDE);
    {
        CWaitCursor wait;
        // Only an exact "y" loads the wells here, and the default is "y". The rows are inserted
        // either way, from whatever m_nWellCount holds.
        if (Profile(kGeneral, "AutoLoadWells", "y") == "y")
            LoadWells("", "well_name");
        // m_bFillingList keeps OnNotify from choosing a well while the rows are being inserted.
        m_bFillingList = TRUE;
        InsertWellRows();
        m_bFillingList = FALSE;
    }
    LoadRecentList();
    // The logs of the first row's UWI are listed; with no rows the UWI text is empty.
    FillLogList(m_lcWells.GetItemText(0, 1));
    int uwi = m_cbField.FindStringExact(-1, "UWI");
    if (uwi >= 0)
        m_cbField.SetCurSel(uwi);
    SetTextEntry(TRUE);
    auto* month = static_cast<CComboBox*>(GetDlgItem(IDC_OLL_MONTH));
    for (const char* name : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
        month->AddString(name);
    auto* day = static_cast<CComboBox*>(GetDlgItem(IDC_OLL_DAY));
    for (int d = 1; d <= 31; ++d)
        day->AddString(AfxFormatC("%d", d).c_str());
    auto* year = static_cast<CComboBox*>(GetDlgItem(IDC_OLL_YEAR));
    // The year list runs newest first, from the current year down to 1930.
    for (int y = CTime::GetCurrentTime().GetYear(); y >= 1930; --y)
        year->AddString(AfxFormatC("%d", y).c_str());
    m_bInitialized = TRUE;
    return TRUE;
}

void COpenLogListDlg::LoadColumnWidths() {
    for (const Column& c : kColumnTable)
        this->*c.width = ProfileInt(kColumns, c.key, 90);
}

void COpenLogListDlg::SaveColumnWidths() {
    CWinApp* app = AfxGetApp();
    for (int i = 0; i < 9; ++i) {
        // The widths are read from the live control, so this must run while the list still exists.
        this->*kColumnTable[i].width = m_lcWells.GetColumnWidth(i);
        if (app)
            app->WriteProfileInt(kColumns, kColumnTable[i].key, this->*kColumnTable[i].width);
    }
}

void COpenLogListDlg::InsertListColumn(LPCTSTR heading, int column, int width, int subItem, UINT mask, int format) {
    // The fields follow LVCOLUMN order: mask, format, width, text, text length, sub-item. A
    // subItem of -1 means the column index is used.
    LVCOLUMN lvc{mask, format, width, heading, 0, subItem == -1 ? column : subItem};
    m_lcWells.InsertColumn(column, &lvc);
}

void COpenLogListDlg::ShowDatabaseError(const CString& text) {
    // The flag is set before the message box, so it is already set while the box is open.
    m_bRowErrorTold = TRUE;
    ShowMessage(nullptr, text, "", MB_OK);
}

void COpenLogListDlg::InsertWellRows() { m_lcWells.SetOwnerDataRows(m_nWellCount, -1); }

CString COpenLogListDlg::WellText(int row, int column) {
    // A column outside 0 to 8 gives an empty text without looking up the row.
    const CWellEntry* e = column >= 0 && column < 9 ? WellAt(row) : nullptr;
    return e ? *RowTexts(*e, column) : CString();
}

void COpenLogListDlg::ApplyFilter(const CString& filter) {
    m_strLastClause = filter;
    // Resetting the row that was told about lets an unreadable well be reported again after a new
    // search.
    m_nUnreadableTold = -1;
    CString sort;
    GetSearchField(sort);
    // When LoadWells fails, the shown rows and logs stay as they were.
    if (!LoadWells(filter, sort))
        return;   // a newer step has the list
    m_lcWells.DeleteAllItems();
    m_lbLogs.ResetContent();
    InsertWellRows();
}

void COpenLogListDlg::FillLogList(const CString& uwi) {
    if (!m_pDatabase)
        return;
    m_lbLogs.ResetContent();
    // For a system well whose logs are not listed, the list is left empty and m_strUWI keeps its
    // old value.
    if (!AreWellLogsListed(uwi))
        return;
    // Unlike AutoLoadWells, this setting is compared without regard to case, so "Y" also shows all
    // logs.
    BOOL showAll = Profile(kGeneral, "Show All Logs", "n").CompareNoCase("y") == 0;
    m_strUWI = uwi;
    m_lbLogs.ResetContent();
    try {
        BOOL facies = FALSE;
        {
            CWellSet well(m_pDatabase);
            well.m_strFilter = CKeyFilter().Text("UWI = ", uwi);
            well.m_bReadForScreen = TRUE;   // only its form is looked at: another text of it may hold anything
            well.Open(CRecordset::snapshot);
            // The well counts as Facies only when its row exists, its form field was read in full,
            // and that field equals "Facies" in any case.
            facies = well.IsOpen() && !well.IsEOF() && !well.IsFieldShownOnly(&well.m_CONFIDENTIAL_FORM) &&
                     well.m_CONFIDENTIAL_FORM.CompareNoCase("Facies") == 0;
            well.Close();
        }
        CProjectSet logs(m_pDatabase);
        logs.m_strFilter = CKeyFilter().Text("PRIMARY_UWI = ", uwi);
        logs.m_bReadForScreen = TRUE;   // every log listed; one read with '?' is never opened
        logs.Open(CRecordset::snapshot);
        // Each log gets a three-character prefix. Horizontal logs ("H  ") and the logs of a Facies
        // well ("F  ") are listed only with Show All Logs; every other log is listed as "V  ". For
        // example, a vertical log "L1" of an ordinary well shows as "V  L1". OnOpen strips the
        // prefix with Mid(3).
        for (; logs.IsOpen() && !logs.IsEOF(); logs.MoveNext()) {
            if (logs.m_OBJ_TYPE.CompareNoCase("horz") == 0) {
                if (showAll)
                    AddLogItem(m_lbLogs, "H  " + logs.m_ID, logs);
            } else if (facies) {
                if (showAll)
                    AddLogItem(m_lbLogs, "F  " + logs.m_ID, logs);
            } else {
                AddLogItem(m_lbLogs, "V  " + logs.m_ID, logs);
            }
        }
        logs.Close();
    } catch (CDBException&) {
        // The logs listed so far stay; listing logs is silent about errors.
    }
}

void COpenLogListDlg::ChooseWell(int row) {
    const CWellEntry* entry = WellAt(row);
    // With no entry, or an entry that can be read, the logs are listed, using an empty UWI when
    // there is no entry, and the told row is reset.
    if (!entry || !entry->m_bUnreadable) {
        m_nUnreadableTold = -1;
        FillLogList(entry ? entry->m_strUWI : CString());
        return;
    }
    // For an unreadable well, no logs are listed and no UWI is kept, so OnOpen cannot use a stale
    // one.
    m_lbLogs.ResetContent();
    m_strUWI.Empty();
    // A click tells it once, not again for the selection's own notice of the same row.
    if (m_nUnreadableTold == row)
        return;
    m_nUnreadableTold = row;
    ShowMessage(nullptr, UnreadableWellText(entry->m_strUWI), "", MB_ICONEXCLAMATION);
}

CString UnreadableWellText(const CString& shownUWI) {
    return "The UWI of the well shown as " + shownUWI +
           " holds a character the program cannot hold ('?' stands for it). The well cannot be opened or "
           "transferred; its UWI must be changed in the database first.";
}

int AddLogItem(CListBox& list, const CString& text, CRecordset& logs) {
    const int index = list.AddString(text);
    // Item data 1 marks a log row that was read for display only. IsLogItemUnreadable tests for
    // that mark.
    if (index >= 0)
        list.SetItemData(index, logs.IsRowShownOnly() ? 1 : 0);
    return index;
}

BOOL IsLogItemUnreadable(CListBox& list, int index) {
    // An index of -1, meaning no selection, or one past the end gives FALSE.
    return index >= 0 && index < list.GetCount() && list.GetItemData(index) == 1;
}

CString UnreadableLogText(const CString& shownLog, const CString& uwi) {
    return "The log shown as " + shownLog + " of the well " + uwi +
           " holds a character the program cannot hold ('?' stands for it) in its row of table ZQ_PROJECT. The log "
           "cannot be opened; it must be changed in the database first.";
}

CString UnlistedLogsText(const CString& uwi, const CString& error) {
    return "The logs of the well " + uwi + " could not be listed: " + error;
}

void COpenLogListDlg::LoadRecentList() { LoadRecentLogs(m_lbRecent); }

void COpenLogListDlg::SaveRecentList() { SaveRecentLogs(m_lbRecent); }

void LoadRecentLogs(CListBox& recent) {
    // The list is loaded from keys MRU1 to MRU10, and empty values are skipped.
    for (int n = 1; n <= 10; ++n) {
        CString value = Profile(kGeneral, AfxFormatC("MRU%d", n).c_str(), "");
        if (!value.IsEmpty())
            recent.AddString(value);
    }
    CString last = Profile(kGeneral, "Last MRU", "");
    if (last.IsEmpty())
        return;
    // FindString matches a prefix, so an entry that begins with the last opened text is selected.
    // Only when none matches is that text inserted at the top.
    int index = recent.FindString(-1, last);
    if (index < 0)
        index = recent.InsertString(0, last);
    recent.SetCurSel(index);
}

void SaveRecentLogs(CListBox& recent) {
    int count = recent.GetCount();
    if (count > 0) {
        // At most the first 10 entries are written, to MRU1 to MRU10.
        for (int i = 0; i <= std::min(9, count - 1); ++i) {
            CString entry;
            recent.GetText(i, entry);
            WriteProfile(kGeneral, AfxFormatC("MRU%d", i + 1).c_str(), entry);
        }
    }
    CString selected;
    int index = recent.GetCurSel();
    if (index >= 0)
        recent.GetText(index, selected);
    // When nothing is selected, an empty "Last MRU" is written, so the next load selects nothing.
    WriteProfile(kGeneral, "Last MRU", selected);
}

void PromoteRecentLog(CListBox& recent, const CString& opened) {
    // An exact match is removed first, so an opened log appears once and at the top. With 10
    // entries plus a new one, the 11th is not saved.
    int existing = recent.FindStringExact(-1, opened);
    if (existing >= 0)
        recent.DeleteString(static_cast<UINT>(existing));
    recent.InsertString(0, opened);
    recent.SetCurSel(0);
}

BOOL AreWellLogsListed(const CString& uwi) {
    // A UWI that contains "SYSTEM (M)" or "SYSTEM (I)" lists its logs only when "Edit System Log"
    // is exactly "y".
    if (uwi.Find("SYSTEM (M)") < 0 && uwi.Find("SYSTEM (I)") < 0)
        return TRUE;
    return Profile(kGeneral, "Edit System Log", "") == "y";
}

void CreateWellListImages(CImageList& images) {
    // The size matches the 13 x 15 image that MakeWellListBitmap draws.
    images.Create(13, 15, ILC_COLOR, 2, 0);
    CBitmap bitmap;
    MakeWellListBitmap(bitmap);
    // Black is the mask colour, so the image's background is transparent.
    images.Add(&bitmap, RGB(0, 0, 0));
}

int COpenLogListDlg::CompareWells(const CWellEntry* entry1, const CWellEntry* entry2, int column) {
    if (!entry1 || !entry2)
        return 0;
    int result = 0;
    switch (column) {
    case 0: case 1: case 4: case 5: case 6: case 7: case 8:
        result = RowTexts(*entry1, column)->CompareNoCase(*RowTexts(*entry2, column));
        // Text columns compare without regard to case, and the result is reduced to -1, 0 or 1.
        result = result < 0 ? -1 : result > 0 ? 1 : 0;
        break;
    case 2: {
        if (entry1->m_strSpudDate.IsEmpty() && entry2->m_strSpudDate.IsEmpty())
            return 1;
        TIMESTAMP_STRUCT a{}, b{};
        ParseDateText(nullptr, entry1->m_strSpudDate, a, "MMM DD, YYYY");
        ParseDateText(nullptr, entry2->m_strSpudDate, b, "MMM DD, YYYY");
        // Dates are ordered by year, then month, then day. Equal dates leave 0.
        int pairs[3][2] = {{a.year, b.year}, {a.month, b.month}, {a.day, b.day}};
        for (auto& p : pairs)
            if (p[0] != p[1]) {
                result = p[0] < p[1] ? -1 : 1;
                break;
            }
        break;
    }
    case 3: {
        double a = 0, b = 0;
        AfxScanC(entry1->m_strTotalDepth, "%lf", &a);
        AfxScanC(entry2->m_strTotalDepth, "%lf", &b);
        // Depths never compare equal. For example, "900" against "1500.5" gives -1, and two equal
        // depths also give -1. A text that does not scan counts as 0.
        result = a > b ? 1 : -1;
        break;
    }
    default: return 0;
    }
    // A sort flag of 0 reverses every result except the both-empty date case above.
    return SortFlag() == 1 ? result : -result;
}

BOOL COpenLogListDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // Only the wells list's notices are handled here; the rest go to the base class. The wells
    // list's notices all return TRUE with a result of 0.
    if (wParam != IDC_OLL_WELLS || !hdr)
        return CDialog::OnNotify(wParam, lParam, pResult);
    *pResult = 0;
    if (hdr->code == NM_CLICK || hdr->code == LVN_ITEMCHANGING) {
        int item = 0;
        int subItem = 0;
        if (hdr->code == NM_CLICK) {
            const auto* nm = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
            item = nm->iItem;
            subItem = nm->iSubItem;
        } else {
            const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
            item = nm->iItem;
            subItem = nm->iSubItem;
        }
        // A click or item change on the first column chooses the well, unless rows are being
        // filled. Its first log is then selected, and if there is one, the recent list's selection
        // is cleared.
        if (subItem == 0) {
            if (!m_bFillingList)
                ChooseWell(item);
            m_lbLogs.SetCurSel(0);
            if (m_lbLogs.GetCurSel() >= 0)
                m_lbRecent.SetCurSel(-1);
        }
        return TRUE;
    }
    if (hdr->code == LVN_COLUMNCLICK) {
        const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // The flag flips before each column sort, so clicking a column twice reverses its order.
        SortFlag() = SortFlag() ? 0 : 1;
        OnColumnClick(nm->iSubItem);
        return TRUE;
    }
    return TRUE;
}

void COpenLogListDlg::OnLogsSelChange() {
    // The two lists never both keep a selection, so OnOpen reads one of them.
    if (m_lbLogs.GetCurSel() >= 0)
        m_lbRecent.SetCurSel(-1);
}

void COpenLogListDlg::OnRecentSelChange() {
    if (m_lbRecent.GetCurSel() >= 0)
        m_lbLogs.SetCurSel(-1);
}

void COpenLogListDlg::OnOpen() {
    if (!UpdateData(TRUE))
        return;
    // A recent entry wins over a log of the clicked well.
    CString opened = !m_strRecent.IsEmpty() ? m_strRecent : m_strLog;
    if (opened.IsEmpty()) {
        // Nothing chosen: nothing opened, nothing saved; a well chosen that cannot be used says why.
        const int row = m_lcWells.GetNextItem(-1, LVNI_SELECTED);
        const CWellEntry* entry = row >= 0 ? WellAt(row) : nullptr;
        if (entry && entry->m_bUnreadable)
            ShowMessage(nullptr, UnreadableWellText(entry->m_strUWI), "", MB_ICONEXCLAMATION);
        return;
    }
    if (m_strRecent.IsEmpty() && IsLogItemUnreadable(m_lbLogs, m_lbLogs.GetCurSel())) {
        // Mid(3) drops the three-character prefix that FillLogList added, leaving the log's ID.
        ShowMessage(nullptr, UnreadableLogText(m_strLog.Mid(3), m_strUWI), "", MB_ICONEXCLAMATION);
        return;
    }
    // The opened log goes to the top and the list is saved before the dialog closes, so the next
    // finder selects it.
    PromoteRecentLog(m_lbRecent, opened);
    SaveRecentList();
    CDialog::OnOK();
}

BOOL COpenLogListDlg::OnHelpInfo(HELPINFO* pHelpInfo) {
    // Non-window help and help for the OK button take the default path. Other controls without a
    // text return TRUE and show nothing.
    if (pHelpInfo->iContextType != HELPINFO_WINDOW || pHelpInfo->iCtrlId == IDOK)
        return CDialog::OnHelpInfo(pHelpInfo);
    CString text;
    if (pHelpInfo->iCtrlId == IDC_OLL_SEARCH)
        text = CString("Wildcards: \nPercent ( % ) represents any characters\n") +
               "\tExample: %a% finds any instance of 'a' in the field.\n\n" +
               "Underscore ( _ ) represents any single character.\n" +
               "\tExample: _s finds any two letter word ending in 's'";
    else if (pHelpInfo->iCtrlId == IDC_OLL_OPERATOR)
        text = "Operators:\nUse these to search for records\nof ascending or descending values";
    if (!text.IsEmpty())
        AfxGetUiDriver()->ShowTextPopup(m_hWnd, text, pHelpInfo->MousePos, RGB(190, 240, 185), RECT{15, 15, 15, 15});
    return TRUE;
}

void COpenLogListDlg::OnDestroy() {
    // SaveColumnWidths follows while the list still exists, since it reads the widths from the
    // control.
    m_step.End();   // the step in progress stopped: the rows and connections are the window's again
    SaveColumnWidths();
    if (m_lcWells.GetSafeHwnd()) {
        // The image list is detached from the list before it is deleted.
        m_lcWells.SetImageList(nullptr, LVSIL_SMALL);
        m_imageList.DeleteImageList();
        DeleteEntries();
    }
    EndCountDatabase();
    m_orderKeys.End();
    CDialog::OnDestroy();
}

// The handler only copies the controls' values into the members.
void COpenLogListDlg::OnTakeData() { UpdateData(TRUE); }

// The same applies to the search-by radio buttons.
void COpenLogListDlg::OnByField() { UpdateData(TRUE); }
