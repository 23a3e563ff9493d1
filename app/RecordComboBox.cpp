// The record combo box's paging: opening the query, filling a page, scrolling and selecting.
#include "app/RecordComboBox.h"

#include "app/RecordPaging.h"

#include "db/SharedHelpers.h"
#include "db/ShowMessage.h"

#include "platform/odbc/SqlText.h"
#include "platform/ui/UiDriver.h"

IMPLEMENT_DYNAMIC(CRecordComboBox, CComboBox)

CString AfxSqlNumberValue(const CString& value) {
    // A text that is not a number leaves through the database-exception path, so RunQuery shows it
    // in the exclamation box like a refused filter and the box turns to having no rows.
    if (!AfxSqlIsNumber(value)) {
        CString text;
        text.Format("'%s' is not a number.", value.GetString());
        AfxThrowDBException(SQL_ERROR, text);
    }
    return value;
}

CString UnreadablePlaceText(const CString& place) {
    return "The text in " + place + " holds a character the program cannot hold ('?' stands for it).";
}

CString UnreadableRowText(const CString& shown, const CString& place) {
    return "The row shown as " + shown + " cannot be chosen. " + UnreadablePlaceText(place) +
           " It must be changed in the database first.";
}

CString FormatItemDate(const TIMESTAMP_STRUCT& date) {
    CString text;
    FormatDateText(date, text, "MMM DD, YYYY");
    return text;
}

CRecordComboBox::CRecordComboBox() { ResetPaging(); }

CRecordComboBox::~CRecordComboBox() = default;

CExtRecordset* CRecordComboBox::GetRecordset() { return nullptr; }
CExtRecordset* CRecordComboBox::GetOpenRecordset() { return nullptr; }
void CRecordComboBox::SetFilter() {}
void CRecordComboBox::SetSort() {}
void CRecordComboBox::FormatItem(CString&) {}

// Always returns TRUE; the flags make the next fill count as the first, so FillPage can again mark
// a result that fits on one page.
BOOL CRecordComboBox::ResetPaging() {
    m_nRowsRead = 0;
    m_nPageSize = 0;
    m_bNoRows = TRUE;
    m_bFirstFill = TRUE;
    m_bAllRowsShown = FALSE;
    m_nStartMode = 0;
    return TRUE;
}

int CRecordComboBox::ComputePageSize() {
    CRect dropped;
    GetDroppedControlRect(&dropped);
    int item = GetItemHeight(0);
    // Each row past the first takes an item height plus one pixel: a 200-pixel dropped list with
    // 16-pixel items gives (200 - 16) / 17 + 1 = 10 + 1 = 11 rows.
    m_nPageSize = (dropped.Height() - item) / (item + 1) + 1;
    return m_nPageSize;
}

BOOL CRecordComboBox::OpenQuery() {
    // The set is reopened with whatever filter and sort the hooks just wrote.
    m_bNoRows = OpenPagedQuery(*GetOpenRecordset());
    return TRUE;
}

void CRecordComboBox::RunQuery() {
    CExtRecordset* set = GetOpenRecordset();
    try {
        SetFilter();
        SetSort();
        OpenQuery();
    } catch (CDBException& e) {
        m_bNoRows = TRUE;
        if (set->IsOpen())
            set->Close();
        ShowMessage(m_hWnd, e.m_strError, "", MB_ICONEXCLAMATION);
        throw;
    } catch (...) {
        m_bNoRows = TRUE;
        throw;
    }
}

void CRecordComboBox::FillPage() {
    CExtRecordset* set = GetRecordset();
    ResetContent();
    if (m_bNoRows)
        return;
    // The counter starts at zero because after the loop it is also the distance back from the
    // set's position to the page's first row, which Select relies on.
    m_nRowsRead = 0;
    m_mapShownOnly.clear();
    CString text;
    while (!set->IsEOF() && m_nRowsRead < m_nPageSize) {
        text.Empty();
        FormatItem(text);
        if (!text.IsEmpty()) {
            int index = AddString(text);
            if (index >= 0)
                SetItemData(index, static_cast<DWORD_PTR>(m_nRowsRead));
            if (set->IsRowShownOnly())
                m_mapShownOnly[m_nRowsRead] = set->GetShownOnlyPlace();
        }
        set->MoveNext();
        ++m_nRowsRead;
    }
    // Only the first fill after a reset can mark the result as fully shown; a later fill that
    // reaches the end still leaves scrolling up possible.
    if (m_bFirstFill && set->IsEOF())
        m_bAllRowsShown = TRUE;
    m_bFirstFill = FALSE;
    // No item stays selected after a fill, so Select fails until the user picks one.
    SetCurSel(-1);
}

void CRecordComboBox::ScrollRecords(int nSBCode) {
    if (m_bNoRows || m_bAllRowsShown)
        return;
    if (MovePage(*GetRecordset(), nSBCode, m_nRowsRead, m_nPageSize))
        FillPage();
}

BOOL CRecordComboBox::Refresh() {
    ComputePageSize();
    // Emptied before RunQuery so SetFilter builds on an empty filter; Requery skips this step.
    GetOpenRecordset()->m_strFilter.Empty();
    RunQuery();
    FillPage();
    if (m_nStartMode == 3)
        ScrollRecords(SB_BOTTOM);
    return TRUE;
}

BOOL CRecordComboBox::Requery() {
    ResetPaging();
    ComputePageSize();
    RunQuery();
    FillPage();
    return TRUE;
}

BOOL CRecordComboBox::Select() {
    if (m_bNoRows)
        return FALSE;
    int index = GetCurSel();
    if (index < 0)
        return FALSE;
    int offset = static_cast<int>(GetItemData(index));
    const auto shownOnly = m_mapShownOnly.find(offset);
    if (shownOnly != m_mapShownOnly.end()) {
        CString item;
        GetLBText(index, item);
        ShowMessage(m_hWnd, UnreadableRowText(item, shownOnly->second), "", MB_ICONEXCLAMATION);
        return FALSE;
    }
    // After the fill the set stands m_nRowsRead rows past the page's first row: with 5 rows read
    // and the item at offset 2, MoveBy(-3) lands on that row.
    GetRecordset()->MoveBy(-(m_nRowsRead - offset));
    return TRUE;
}

CString CRecordComboBox::GetTypedText() const {
    CString typed;
    GetWindowText(typed);
    return typed;
}

BOOL CRecordComboBox::GetTypedBound(CString& typed) const {
    typed = GetTypedText();
    return CheckNoQuotes(typed, "Query Field", FALSE);
}
