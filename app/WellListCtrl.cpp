// The record-paging list: refreshing, opening the query, filling a page and scrolling; the wells
// list's page size, rows, column widths and row matching.
#include "app/WellListCtrl.h"

#include "app/RecordComboBox.h"
#include "app/RecordPaging.h"
#include "app/TransferSettings.h"

#include "db/ShowMessage.h"

#include "platform/core/CLocale.h"
#include "platform/ui/UiDriver.h"

IMPLEMENT_DYNAMIC(CExtListCtrl, CListCtrl)
IMPLEMENT_DYNAMIC(CWellListCtrl, CExtListCtrl)

namespace {

constexpr const char* kWellListSetup = "WellList Setup";
constexpr int kColumns = 4;
// The width of a column without a saved one, in average characters.
constexpr int kDefaultChars[kColumns] = {40, 20, 30, 15};

// Columns are counted from 0 here but saved from 1: column 0 is "Column1".
std::string ColumnKey(int column) { return AfxFormatC("Column%d", column + 1); }

// m_bFirstFill is TRUE while a refresh runs, also when its query fails.
class CFirstFill {
public:
    // The destructor clears the flag also when OpenQuery throws, since the guard unwinds with the
    // stack.
    explicit CFirstFill(BOOL& flag) : m_flag(flag) { m_flag = TRUE; }
    ~CFirstFill() { m_flag = FALSE; }
    CFirstFill(const CFirstFill&) = delete;
    CFirstFill& operator=(const CFirstFill&) = delete;

private:
    BOOL& m_flag;
};

}  // namespace

// ---------------------------------------------------------------- CExtListCtrl

CExtListCtrl::CExtListCtrl() = default;
CExtListCtrl::~CExtListCtrl() = default;

CExtRecordset* CExtListCtrl::GetRecordset() { return nullptr; }
CExtRecordset* CExtListCtrl::GetOpenRecordset() { return nullptr; }
void CExtListCtrl::SetFilter() {}
void CExtListCtrl::SetSort() {}
void CExtListCtrl::ComputePageSize() {}
BOOL CExtListCtrl::AddRow(CString&, int) { return TRUE; }

void CExtListCtrl::SetListStyle(DWORD dwBits, BOOL bAdd) {
    // ModifyStyle takes the bits to remove first and those to add second, so one of the two is 0
    // here.
    ModifyStyle(bAdd ? 0 : dwBits, bAdd ? dwBits : 0);
}

void CExtListCtrl::ClearCounters() {
    m_nRow = 0;
    m_nPageSize = 0;
    m_bEmpty = TRUE;
    m_bFirstPage = TRUE;
    m_bAtEnd = FALSE;
    m_nStartMode = 0;
}

void CExtListCtrl::ResetList() {
    ClearCounters();
    m_bFirstFill = TRUE;
    DeleteAllItems();
}

void CExtListCtrl::Refresh() {
    ClearCounters();
    // The connection is handed over before the query opens, so a holder may set m_pDatabase any
    // time before Refresh.
    if (CExtRecordset* set = GetRecordset())
        set->m_pDatabase = m_pDatabase;
    CFirstFill firstFill(m_bFirstFill);
    DeleteAllItems();
    ComputePageSize();
    SetFilter();
    SetSort();
    // OpenQuery returns FALSE only when there is no set; a database error leaves by exception and
    // skips the fill.
    if (OpenQuery()) {
        FillPage();
        if (m_nStartMode == 3)
            ScrollRecords(SB_BOTTOM);
    }
}

BOOL CExtListCtrl::OpenQuery() {
    CExtRecordset* set = GetOpenRecordset();
    if (!set)
        return FALSE;
    // The list's own filter and sort replace the set's on every open, so a hook that writes the
    // set's fields directly has them overwritten here.
    set->m_strFilter = m_strListFilter;
    set->m_strSort = m_strListSort;
    try {
        m_bEmpty = OpenPagedQuery(*set);
    } catch (CDBException& e) {
        m_bEmpty = TRUE;
        // Shown with no owner window, whereas the combo box passes its own.
        ShowMessage(nullptr, e.m_strError, "", MB_ICONEXCLAMATION);
        throw;
    } catch (...) {
        m_bEmpty = TRUE;
        throw;
    }
    return TRUE;
}

void CExtListCtrl::FillPage() {
    if (m_bEmpty)
        return;
    CExtRecordset* set = GetRecordset();
    DeleteAllItems();
    int item = 0;
    CString work;
    // With a page size of 3 and the first record refused, that record still takes a slot, so two
    // accepted rows fill the page; a later refusal gives its slot back through the decrement and
    // the loop's increment.
    for (m_nRow = 0; !set->IsEOF() && m_nRow < m_nPageSize; ++m_nRow) {
        work.Empty();
        if (AddRow(work, item))
            ++item;
        else if (m_nRow > 0)
            --m_nRow;   // a refused record does not count, except a refused first one
        set->MoveNext();
    }
    if (m_bFirstPage && set->IsEOF())
        m_bAtEnd = TRUE;
    m_bFirstPage = FALSE;
}

void CExtListCtrl::ScrollRecords(int nCode) {
    if (m_bEmpty || m_bAtEnd)
        return;
    // The item count stands in for the rows read; MovePage's SB_LINEUP moves back by one more than
    // it.
    if (MovePage(*GetRecordset(), nCode, GetItemCount(), m_nPageSize))
        FillPage();
}

void CExtListCtrl::InsertColumnEx(CString heading, int subItem, int column, int width, UINT mask, int format) {
    if (heading.IsEmpty())
        return;
    // Fields in LVCOLUMN order: mask, format, width, text, text length 0, sub-item.
    LVCOLUMN lvc{mask, format, width, heading.GetString(), 0, subItem};
    if (InsertColumn(column, &lvc) < 0)
        ShowMessage(nullptr, "oops", "", MB_ICONSTOP);
}

// ---------------------------------------------------------------- CWellListCtrl

CWellListCtrl::CWellListCtrl() : m_setWells(nullptr) {
    m_pDatabase = nullptr;
    m_nRow = 0;
    m_strListFilter.Empty();
    m_strListSort.Empty();
}

CWellListCtrl::~CWellListCtrl() = default;

void CWellListCtrl::Refresh() {
    CExtListCtrl::Refresh();
    SetupColumns();
}

void CWellListCtrl::ComputePageSize() {
    int h = 0;
    CRect cell;
    // The height of the first row's second cell is taken as the row height; with no rows or a
    // failing call h stays 0.
    if (GetItemCount() > 0 && GetSubItemRect(0, 1, LVIR_BOUNDS, cell))
        h = cell.Height();
    CRect area = m_rcList;
    if (area.IsRectEmpty())
        GetClientRect(&area);
    // A 300-pixel area with 18-pixel rows gives (300 - 18) / 19 - 1 = 14 - 1 = 13 rows; with h at
    // 0 it gives 299.
    m_nPageSize = (area.Height() - h) / (h + 1) - 1;
    // The area is kept, so later measures reuse it even after the list is resized.
    m_rcList = area;
}

BOOL CWellListCtrl::AddRow(CString&, int item) {
    // Item 0 is the first accepted row of a page, so the list is cleared again before it.
    if (item == 0)
        DeleteAllItems();
    CString spudDate = FormatItemDate(m_setWells.m_SPUD_DATE);
    int row = InsertItem(item, m_setWells.m_WELL_NAME);
    SetItemText(row, 1, m_setWells.m_UWI);
    // This item data, 1 for a UWI read with '?', is what IsRowUnreadable tests.
    SetItemData(row, m_setWells.IsFieldShownOnly(&m_setWells.m_UWI) ? 1 : 0);
    SetItemText(row, 2, spudDate);
    SetItemText(row, 3, m_setWells.m_DRILL_TOTAL_DEPTH.m_strText);
    return TRUE;
}

void CWellListCtrl::SetupColumns() {
    int charWidth = AfxGetUiDriver()->GetAverageCharWidth(m_hWnd);
    for (int column = 0; column < kColumns; ++column) {
        int width = AfxGetSettingInt(kWellListSetup, ColumnKey(column).c_str(), 0);
        if (width == 0)
            width = charWidth * kDefaultChars[column];
        SetColumnWidth(column, static_cast<short>(width));
    }
    // Written back at once, so defaults reach the settings file on the first refresh.
    SaveColumnWidths();
}

void CWellListCtrl::SaveColumnWidths() {
    // Without a window there are no columns to read widths from, so nothing is written.
    if (!m_hWnd)
        return;
    for (int column = 0; column < kColumns; ++column)
        AfxWriteSetting(kWellListSetup, ColumnKey(column).c_str(), AfxFormatC("%d", GetColumnWidth(column)).c_str());
}

void CWellListCtrl::RequeryAll() {
    SaveColumnWidths();
    Refresh();
    // Refresh's own guard cleared the flag on return; this second guard raises it again for the
    // second fill.
    CFirstFill firstFill(m_bFirstFill);
    ComputePageSize();
    SetFilter();
    SetSort();
    // The refresh measured without rows; the page at the measured size decides whether the
    // first page holds every row, so that rows beyond it stay reachable by scrolling.
    m_bFirstPage = TRUE;
    m_bAtEnd = FALSE;
    if (OpenQuery())
        FillPage();
}

BOOL CWellListCtrl::HasWildcard() { return m_strPattern.FindOneOf("*?") >= 0; }

BOOL CWellListCtrl::MatchRow() {
    // The pointer to the match choice picks the field: 0 means WELL_NAME.
    if (m_pMatchEnabled && *m_pMatchEnabled != 0 && !m_strPattern.IsEmpty() && m_pMatchByUWI)
        return MatchText(*m_pMatchByUWI == 0 ? m_setWells.m_WELL_NAME : m_setWells.m_UWI, HasWildcard());
    return TRUE;
}

BOOL CWellListCtrl::MatchText(CString text, BOOL wild) {
    CString pattern = m_strPattern;
    // With matching on, the case must match exactly.
    if (!m_pMatchEnabled || *m_pMatchEnabled == 0) {
        text.MakeLower();
        pattern.MakeLower();
    }
    return MatchCore(text, pattern, wild, m_strCore);
}

BOOL CWellListCtrl::MatchCore(const CString& text, const CString& pattern, BOOL wild, CString& core) {
    core = pattern;
    // core is written before the empty check, so it holds the pattern without "*" even when TRUE
    // comes back early.
    core.Remove('*');
    if (pattern.IsEmpty())
        return TRUE;
    if (!wild)
        return text.Find(pattern) >= 0;
    int length = core.GetLength();
    // A text shorter than the core cannot hold it at either end.
    if (text.GetLength() < length)
        return FALSE;
    CString candidate;
    if (pattern[0] == '*')
        candidate = text.Right(length);
    // Pattern "*ab" against "xxab": core "ab", candidate Right(2) is "ab", TRUE. With no "*" at
    // either end the candidate stays empty, so a non-empty core matches nothing.
    if (pattern[pattern.GetLength() - 1] == '*')
        candidate = text.Left(length);
    return candidate == core;
}

void CWellListCtrl::OnClose() {
    // Saved before the base handles the close, while the columns still exist.
    SaveColumnWidths();
    CExtListCtrl::OnClose();
}
