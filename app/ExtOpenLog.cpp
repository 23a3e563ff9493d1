// The "Open Log" dialog: its paged wells list and query, the logs of the selected well, the
// recent logs, Open and Cancel, and the loaders that fill the list without paging.
#include "app/ExtOpenLog.h"

#include "app/OpenLogListDlg.h"
#include "app/RecordPaging.h"
#include "app/resources/resource.h"

#include "db/SharedHelpers.h"
#include "db/ShowMessage.h"
#include "recordsets/KeyFilter.h"
#include "recordsets/LogSets.h"

#include "platform/core/Time.h"
#include "platform/odbc/SqlText.h"
#include "platform/ui/UiDriver.h"

#include <algorithm>

namespace {

// The sort column of each wells-list column.
const char* const kSortColumns[] = {"WELL_NAME", "UWI", "SPUD_DATE", "DRILL_TOTAL_DEPTH"};
// Headings are in the same order as kSortColumns, so list column i sorts by kSortColumns[i]; both
// hold four entries, which is the bound of the column loops in OnInitDialog and OnNotify.
const char* const kHeadings[] = {"Well Name", "UWI", "Spud Date", "Well Depth"};

void ShowDatabaseError(const CString& text) { ShowMessage(nullptr, text, "", MB_OK); }

}  // namespace

CExtOpenLog::CExtOpenLog(CWnd* pParent) : CDialog(IDD_EXT_OPEN_LOG, pParent) {
    ON_BN_CLICKED(IDC_EOL_QUERY, &CExtOpenLog::OnQuery);
    ON_BN_CLICKED(IDC_EOL_CLEAR_QUERY, &CExtOpenLog::OnClearQuery);
    ON_LBN_SELCHANGE(IDC_EOL_LOGS, &CExtOpenLog::OnLogsSelChange);
    ON_LBN_SELCHANGE(IDC_EOL_RECENT, &CExtOpenLog::OnRecentSelChange);
    ON_LBN_DBLCLK(IDC_EOL_LOGS, &CExtOpenLog::OnLogsDblClk);
    ON_LBN_DBLCLK(IDC_EOL_RECENT, &CExtOpenLog::OnRecentDblClk);
}

CExtOpenLog::~CExtOpenLog() { CloseLists(); }

void CExtOpenLog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EOL_SCROLL, m_sbPage);
    DDX_Control(pDX, IDC_EOL_RECENT, m_lbRecent);
    DDX_Control(pDX, IDC_EOL_LOGS, m_lbLogs);
    DDX_Control(pDX, IDC_EOL_WELLS, m_lcWells);
    DDX_LBString(pDX, IDC_EOL_LOGS, m_strLog);
    DDX_Radio(pDX, IDC_EOL_BY_NAME, m_nSearchBy);
    DDX_Text(pDX, IDC_EOL_SEARCH, m_strSearch);
    DDX_LBString(pDX, IDC_EOL_RECENT, m_strRecent);
}

BOOL CExtOpenLog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_pDatabase)
        return FALSE;
    // m_bOracle is TRUE only for the exact text "ORACLE"; the wells list keeps a pointer to it,
    // and OnQuery lowercases the search only when it is FALSE.
    m_bOracle = m_strServerKind == "ORACLE";
    CreateWellListImages(m_imageList);
    m_lcWells.SetImageList(&m_imageList, LVSIL_SMALL);
    m_lcWells.SetListStyle(LVS_SINGLESEL, TRUE);
    for (int column = 0; column < 4; ++column)
        m_lcWells.InsertColumnEx(kHeadings[column], column, column, 70,
                                 LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM, LVCFMT_LEFT);
    m_lcWells.DeleteAllItems();
    m_strSortColumn = "WELL_NAME";
    m_lcWells.m_pDatabase = m_pDatabase;
    m_lcWells.m_strListSort = m_strSortColumn;
    m_lcWells.Refresh();
    m_lcWells.m_pMatchEnabled = &m_bOracle;
    LoadRecentList();
    m_sbPage.SetScrollRange(0, 10, FALSE);
    m_sbPage.SetScrollPos(5);
    return TRUE;
}

// Example: a name search for "abc" gives WELL_NAME LIKE the quoted "%abc%", while "ab*c" gives
// "ab%c" with no '%' added at the ends. Only the first '*' becomes '%', and m_strSearch itself is
// rewritten, so OnQuery passes the rewritten pattern on as m_strPattern.
void CExtOpenLog::BuildQuery() {
    m_strQuery = m_nSearchBy ? "UWI " : "WELL_NAME ";
    int star = m_strSearch.Find('*');
    if (star < 0) {
        m_strQuery += "LIKE " + AfxSqlQuoteText("%" + m_strSearch + "%");
    } else {
        m_strSearch = m_strSearch.Left(star) + "%" + m_strSearch.Mid(star + 1);
        m_strQuery += "LIKE " + AfxSqlQuoteText(m_strSearch);
    }
}

void CExtOpenLog::OnQuery() {
    UpdateData(TRUE);
    // The search is lowercased before BuildQuery runs, so both the LIKE pattern and m_strPattern
    // carry the lowercase text when m_bOracle is FALSE.
    if (!m_bOracle)
        m_strSearch.MakeLower();
    m_bQuerying = TRUE;
    try {
        BuildQuery();
        m_lcWells.m_strListFilter = m_strQuery;
        m_lcWells.m_strListSort = m_strSortColumn;
        m_lcWells.m_strPattern = m_strSearch;
        m_lcWells.m_pMatchEnabled = &m_bOracle;
        m_lcWells.m_pMatchByUWI = &m_nSearchBy;
        m_lcWells.RequeryAll();
    } catch (...) {
        m_bQuerying = FALSE;
        throw;
    }
    m_bQuerying = FALSE;
}

// The emptied search is written to the control before OnQuery reads it back, so the query becomes
// LIKE on "%%", which matches every non-null value of the column.
void CExtOpenLog::OnClearQuery() {
    m_strSearch.Empty();
    m_strQuery.Empty();
    UpdateData(FALSE);
    OnQuery();
}

// m_nSelectedRow counts from 1 and keeps its last value when no row is selected; OnWellsKeyDown
// compares it with the page's first and last rows. Log items start with "H" or "V" and two blanks,
// so Mid(3) of "V  LOG7" gives "LOG7".
void CExtOpenLog::GetSelectedWell() {
    UpdateData(TRUE);
    int row = m_lcWells.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0 && m_lcWells.IsRowUnreadable(row)) {
        // Shown with '?', its UWI names no well: nothing of it is returned or looked for.
        m_nSelectedRow = row + 1;
        m_strWellName.Empty();
        m_strUWI.Empty();
    } else if (row >= 0) {
        m_nSelectedRow = row + 1;
        m_strWellName = m_lcWells.GetItemText(row, 0);
        m_strUWI = m_lcWells.GetItemText(row, 1);
    } else {
        m_strWellName.Empty();
        m_strUWI.Empty();
    }
    // The log follows the logs list's selection whether or not a row is selected (a page scrolled
    // since then has no selected row), so the ID returned is always the log chosen now.
    m_strLogID = m_strLog.IsEmpty() ? CString() : m_strLog.Mid(3);
}

// The logs list is emptied first, so an unreadable well, a failed read or an unlisted UWI leaves
// it empty. m_nUnreadableTold holds the row last told about and returns to -1 after a fill, so a
// later click on that row tells again.
void CExtOpenLog::FillLogList() {
    m_lbLogs.ResetContent();
    GetSelectedWell();
    const int row = m_lcWells.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0 && m_lcWells.IsRowUnreadable(row)) {
        // Told once for a click, not again for the selection's own notices of the same row.
        if (m_nUnreadableTold != row)
            ShowMessage(nullptr, UnreadableWellText(m_lcWells.GetItemText(row, 1)), "", MB_ICONEXCLAMATION);
        m_nUnreadableTold = row;
        return;
    }
    if (!m_pDatabase || !AreWellLogsListed(m_strUWI)) {
        m_nUnreadableTold = -1;
        return;
    }
    CProjectSet logs(m_pDatabase);
    try {
        logs.m_strFilter = CKeyFilter().Text("PRIMARY_UWI = ", m_strUWI);
        logs.m_strSort = "ID";
        logs.m_bReadForScreen = TRUE;   // every log listed; one read with '?' is never opened
        logs.Open(CRecordset::snapshot);
        // Logs come sorted by ID; an item starts with "H" for a type of "horz" in any case, and
        // with "V" for every other type.
        for (; logs.IsOpen() && !logs.IsEOF(); logs.MoveNext())
            AddLogItem(m_lbLogs, CString(logs.m_OBJ_TYPE.CompareNoCase("horz") == 0 ? "H" : "V") + "  " + logs.m_ID, logs);
        m_lbLogs.SetCurSel(0);
        m_nUnreadableTold = -1;
    } catch (CDBException& e) {
        // Told once for a click, with the well, as an unreadable well is.
        if (m_nUnreadableTold != row)
            ShowDatabaseError(UnlistedLogsText(m_strUWI, e.m_strError));
        m_nUnreadableTold = row;
    }
    // The data is read back so m_strLog holds the first log just selected, and a selected log
    // clears the recent list's selection so only one list is chosen.
    UpdateData(TRUE);
    if (logs.IsOpen())
        logs.Close();
    if (m_lbLogs.GetCurSel() >= 0)
        m_lbRecent.SetCurSel(-1);
}

void CExtOpenLog::LoadRecentList() { LoadRecentLogs(m_lbRecent); }

void CExtOpenLog::SaveRecentList() { SaveRecentLogs(m_lbRecent); }

// Only the wells list's notices are handled here, each with result 0 and TRUE; every other control
// goes to the base class.
BOOL CExtOpenLog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (wParam != IDC_EOL_WELLS || !hdr)
        return CDialog::OnNotify(wParam, lParam, pResult);
    *pResult = 0;
    switch (hdr->code) {
    case NM_CLICK:
    case LVN_ITEMCHANGED:
    // A click and each item change both refill the logs list, so one click can call FillLogList
    // more than once; this is why it tells about a row only once.
    case HDN_ITEMCHANGED: FillLogList(); break;
    case NM_DBLCLK: GetSelectedWell(); break;
    case LVN_COLUMNCLICK: {
        int column = reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem;
        // A column outside 0 to 3 keeps the previous sort column, but the list is requeried either
        // way.
        if (column >= 0 && column < 4)
            m_strSortColumn = kSortColumns[column];
        m_lcWells.m_strListSort = m_strSortColumn;
        m_lcWells.RequeryAll();
        break;
    }
    case LVN_KEYDOWN: OnWellsKeyDown(reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey); break;
    default: break;   // the end of a header drag or of a divider track: nothing
    }
    return TRUE;
}

// The page keys scroll a page of records. Up on row 1 scrolls one record up and selects the top
// row again; Down on the page's last row, where m_nSelectedRow equals m_nPageSize, scrolls one
// record down.
void CExtOpenLog::OnWellsKeyDown(UINT nVirtKey) {
    switch (nVirtKey) {
    case VK_PRIOR: m_lcWells.ScrollRecords(SB_PAGEUP); break;
    case VK_NEXT: m_lcWells.ScrollRecords(SB_PAGEDOWN); break;
    case VK_UP:
        if (m_nSelectedRow == 1) {
            m_lcWells.ScrollRecords(SB_LINEUP);
            m_lcWells.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        }
        break;
    case VK_DOWN:
        if (m_nSelectedRow == m_lcWells.m_nPageSize)
            m_lcWells.ScrollRecords(SB_LINEDOWN);
        break;
    default: break;
    }
}

void CExtOpenLog::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    PagerScroll(m_lcWells, nSBCode, nPos, pScrollBar);
}

// Selecting in one list clears the other list's selection, so after UpdateData at most one of
// m_strLog and m_strRecent is non-empty.
void CExtOpenLog::OnLogsSelChange() {
    if (m_lbLogs.GetCurSel() >= 0)
        m_lbRecent.SetCurSel(-1);
}

void CExtOpenLog::OnRecentSelChange() {
    if (m_lbRecent.GetCurSel() >= 0)
        m_lbLogs.SetCurSel(-1);
}

void CExtOpenLog::OnLogsDblClk() {
    GetSelectedWell();
    OnOK();
}

void CExtOpenLog::OnRecentDblClk() { OnOK(); }

void CExtOpenLog::OnOK() {
    m_lcWells.SaveColumnWidths();
    GetSelectedWell();
    const int row = m_lcWells.GetNextItem(-1, LVNI_SELECTED);
    if (m_strLogID.IsEmpty()) {
        if (m_strRecent.IsEmpty() && row >= 0 && m_lcWells.IsRowUnreadable(row)) {
            // The well chosen cannot be used: told, and the dialog stays.
            ShowMessage(nullptr, UnreadableWellText(m_lcWells.GetItemText(row, 1)), "", MB_ICONEXCLAMATION);
            return;
        }
        // With neither a log nor a recent entry chosen, OK ends the dialog as a cancel.
        if (m_strRecent.IsEmpty()) {
            EndDialog(IDCANCEL);
            return;
        }
        // A recent entry gives the log without its well, so the UWI is emptied and the ID is the
        // text after the entry's first three characters.
        m_strUWI.Empty();
        m_strLogID = m_strRecent.Mid(3);
    } else if (IsLogItemUnreadable(m_lbLogs, m_lbLogs.GetCurSel())) {
        ShowMessage(nullptr, UnreadableLogText(m_strLogID, m_strUWI), "", MB_ICONEXCLAMATION);
        return;
    }
    // A recent entry is preferred to a log item; the opened text is promoted in the recent list
    // and saved before the lists close.
    CString opened = !m_strRecent.IsEmpty() ? m_strRecent : m_strLog;
    PromoteRecentLog(m_lbRecent, opened);
    SaveRecentList();
    CloseLists();
    EndDialog(IDOK);
}

void CExtOpenLog::OnCancel() {
    CloseLists();
    EndDialog(IDCANCEL);
}

// The image list is detached from the control before it is deleted, so the control never points at
// a deleted list.
void CExtOpenLog::CloseLists() {
    if (!m_lcWells.GetSafeHwnd())
        return;
    m_lcWells.SaveColumnWidths();
    m_lcWells.SetImageList(nullptr, LVSIL_SMALL);
    m_imageList.DeleteImageList();
}

