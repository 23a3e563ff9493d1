// CExtListCtrl: a report-view list that shows one page of a record set's rows at a time. It
// never loads the whole result: it fills the list from the set's current position, and pages up
// and down by moving the set's cursor relative to where the last fill left it (RecordPaging.h),
// as the record combo box does. The list holds only the page it shows. CWellListCtrl binds it to
// the wells of ZQ_WELL with four columns (well name, UWI, spud date, total depth) whose widths
// live in the settings file ([WellList Setup] "Column1" to "Column4", pixels).
//
// The holder sets m_pDatabase, the filter, the sort and, for matching, the two pointers and the
// pattern, then calls Refresh (the first time) or RequeryAll, and passes scroll-bar codes to
// ScrollRecords. A database error while the query opens is shown (exclamation, empty caption) and
// passed on to the holder; the list then acts as one without rows.
//
// Page size. Refresh empties the list before it measures, so it measures with a row height of 0
// and takes a page of (list height in pixels - 1) rows; RequeryAll measures again after that fill
// with the real row height: (H - h) / (h + 1) - 1 rows, and its fill decides again whether the
// first page holds every row.
#pragma once

#include "recordsets/WellSets.h"

#include "platform/ui/ListCtrl.h"

class CExtListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CExtListCtrl)
public:
    CExtListCtrl();
    ~CExtListCtrl() override;

    int m_nRow = 0;                  // rows counted on the page being filled
    BOOL m_bFirstFill = FALSE;       // TRUE while a refresh runs
    int m_nStartMode = 0;            // 3 (set by a SetFilter or SetSort hook): Refresh ends on the last page
    CString m_strListFilter;
    CString m_strListSort;
    CDatabase* m_pDatabase = nullptr;   // handed to the record set by each refresh
    int m_nPageSize = 0;
    int* m_pMatchEnabled = nullptr;  // the holder's flag; matching applies while it is non-zero
    CString m_strPattern;
    BOOL m_bEmpty = TRUE;            // the set is not open or has no row
    BOOL m_bFirstPage = TRUE;        // the next fill is the first since the refresh
    BOOL m_bAtEnd = FALSE;           // the first page held every row: scrolling does nothing

    // Resets the paging, hands the set the connection, empties the list, measures the page, runs
    // the hooks, opens the query and fills the first page (the last with start mode 3).
    virtual void Refresh();
    // Adds (bAdd) or removes the style bits.
    virtual void SetListStyle(DWORD dwBits, BOOL bAdd);
    virtual CExtRecordset* GetRecordset();
    virtual CExtRecordset* GetOpenRecordset();
    virtual void SetFilter();
    virtual void SetSort();
    virtual void ComputePageSize();
    // Inserts the set's current record as row `item`; FALSE refuses the record (it does not count
    // towards the page, except a refused first record). Base: TRUE, adds nothing.
    virtual BOOL AddRow(CString& work, int item);
    // Clears the counters as Refresh does and empties the list.
    virtual void ResetList();

    // Opens the query with the list's filter and sort; TRUE. The database error goes on.
    BOOL OpenQuery();
    // Replaces the rows with up to a page read from where the set stands.
    void FillPage();
    // SB_LINEUP ... SB_BOTTOM move the set, then the page is read again; nothing happens without
    // rows, when the first page held every row, or for another code.
    void ScrollRecords(int nCode);
    // Nothing for an empty heading; a column the list refuses shows "oops".
    void InsertColumnEx(CString heading, int subItem, int column, int width, UINT mask, int format);

private:
    // The paging counters as before the first page (the first-fill flag aside).
    void ClearCounters();
};

class CWellListCtrl : public CExtListCtrl {
    DECLARE_DYNAMIC(CWellListCtrl)
public:
    CWellListCtrl();
    ~CWellListCtrl() override;

    CString m_strCore;               // the pattern without "*", from the last MatchText
    CWellSet m_setWells;             // constructed without a connection
    int* m_pMatchByUWI = nullptr;    // the holder's choice: 0 matches WELL_NAME, non-zero UWI
    CRect m_rcList;                  // the list area the first page measure took

    // The base refresh, then SetupColumns.
    void Refresh() override;
    CExtRecordset* GetRecordset() override { return &m_setWells; }
    CExtRecordset* GetOpenRecordset() override { return &m_setWells; }
    // From the height of a row (0 without rows) and the list area.
    void ComputePageSize() override;
    // Well name, then UWI, spud date ("MMM DD, YYYY", empty when out of range) and total depth,
    // read for the screen: a character the program cannot hold shows as '?'.
    BOOL AddRow(CString& work, int item) override;
    // The row's well has a UWI the program cannot hold: shown with '?', it names no well.
    BOOL IsRowUnreadable(int row) { return GetItemData(row) != 0; }

    // Column widths from the settings file; a missing or zero width becomes 40, 20, 30 or 15
    // average characters. Then saves them.
    void SetupColumns();
    void SaveColumnWidths();
    // Saves the widths, refreshes, measures the page again with the real row height and reads the
    // first page at that size.
    void RequeryAll();

    // Row matching (nothing calls it; the query's filter does the work):
    // TRUE unless matching is enabled, the pattern is not empty and the match-by pointer is set;
    // then the current record's WELL_NAME or UWI must match the pattern.
    BOOL MatchRow();
    // With matching disabled (the flag 0, or no flag) the text and the pattern are compared in
    // lower case. An empty pattern matches. With `wild`, the pattern's "*" marks which end of the
    // text must equal the pattern without "*" (a leading "*": the end; a trailing one: the start,
    // which wins when both); without, the text must contain the pattern.
    BOOL MatchText(CString text, BOOL wild);
    BOOL HasWildcard();
    // The matching rule itself, on texts already in the case wanted; `core` receives the pattern
    // without "*".
    static BOOL MatchCore(const CString& text, const CString& pattern, BOOL wild, CString& core);

    // The close message saves the column widths first.
    void OnClose() override;
};
