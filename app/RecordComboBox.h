// CRecordComboBox: a combo box that lists the rows of one query a page at a time. Its record
// set's cursor is the paging state: after every fill the set stands one row past the last row
// read (or after its end), and each scroll moves relative to that position and re-reads a page.
// The list never holds more than one page of items. A subclass names the record set and supplies
// its filter, its sort and the text of one item; CRecordBox<TSet> embeds the set.
//
// Each item's data is the row's offset within the page, rows left out of the list counted, so
// that Select can put the set back on the row of the chosen item.
//
// The rows are read for the screen (OpenPagedQuery): a row holding a text the program cannot
// hold is listed with '?' in its place like any other, and the page goes on past it; choosing it
// tells where its text lies, and Select refuses it, so that its texts are never handed on.
//
// A database error while the query opens (a filter refused by the database, or a number clause
// given a text that is no number) is shown in a task-modal exclamation box with the error text
// and an empty caption, then passed on to the caller; the box then acts as one without rows and
// keeps its previous items.
#pragma once

#include "db/ExtRecordset.h"

#include "platform/ui/Controls.h"

#include <map>

class CRecordComboBox : public CComboBox {
    DECLARE_DYNAMIC(CRecordComboBox)
public:
    CRecordComboBox();
    ~CRecordComboBox() override;

    CString m_strCaption;          // shown above the box by the lookup dialog
    int m_nStartMode;              // 3: Refresh shows the last page
    int m_nPageSize;
    int m_nRowsRead;               // rows read by the last fill, rows left out included
    BOOL m_bNoRows;                // the open query has no rows (or none is open)
    BOOL m_bFirstFill;
    BOOL m_bAllRowsShown;          // the first fill reached the end: scrolling does nothing

    virtual CExtRecordset* GetRecordset();
    virtual CExtRecordset* GetOpenRecordset();
    // First query: empties the filter, SetFilter, SetSort, opens and fills the first page (the
    // last page with start mode 3). Paging is not reset.
    virtual BOOL Refresh();
    // Puts the record set on the row of the selected item; FALSE without rows or selection, and
    // for a row read with '?' (told in a box naming the row and where its text lies).
    virtual BOOL Select();
    virtual void SetFilter();
    virtual void SetSort();
    // The item text of the set's current row; an empty text leaves the row out of the list.
    virtual void FormatItem(CString& text);

    BOOL ResetPaging();
    // (dropped-list height - item height) / (item height + 1) + 1, in pixels.
    int ComputePageSize();
    BOOL OpenQuery();
    void FillPage();
    // SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_TOP, SB_BOTTOM; other codes do nothing.
    void ScrollRecords(int nSBCode);
    // Queries again with the text typed now; the filter is not emptied first.
    BOOL Requery();

protected:
    // The text typed in the edit field.
    CString GetTypedText() const;
    // The typed text for a typed lower bound: FALSE (after the quotation message) when it holds a
    // quotation mark, in which case SetFilter writes nothing.
    BOOL GetTypedBound(CString& typed) const;

private:
    // SetFilter, SetSort and OpenQuery, with the database error shown and passed on.
    void RunQuery();

    // The rows of the page read with '?': offset (as the item data) and where their texts lie.
    std::map<int, CString> m_mapShownOnly;
};

// A box over one record set class, embedded by value and constructed without a connection; the
// owner sets m_set.m_pDatabase. `sort` is the set's sort; `longDataOff` keeps listing from
// fetching long binaries (cleared in the constructor and again by every SetFilter).
template <class TSet>
class CRecordBox : public CRecordComboBox {
public:
    explicit CRecordBox(const char* sort, BOOL longDataOff = FALSE)
        : m_set(nullptr), m_pszSort(sort), m_bLongDataOff(longDataOff) {
        if (m_bLongDataOff)
            m_set.m_bFetchLongBinary = FALSE;
    }
    CExtRecordset* GetRecordset() override { return &m_set; }
    CExtRecordset* GetOpenRecordset() override { return &m_set; }
    void SetSort() override { m_set.m_strSort = m_pszSort; }

    TSet m_set;

protected:
    // Called first by every SetFilter.
    void PrepareFilter() {
        if (m_bLongDataOff)
            m_set.m_bFetchLongBinary = FALSE;
    }

private:
    const char* m_pszSort;
    BOOL m_bLongDataOff;
};

// Values in the filters of the boxes and the finder. A number slot takes the text bare only when
// it is a number; anything else raises a CDBException "'<v>' is not a number.", which takes the
// path of a query the database refused.
CString AfxSqlNumberValue(const CString& value);
// What is told of a row read with '?', from where its texts lie (CRecordset::GetShownOnlyPlace,
// with the row's well or log where the set does not name it): the sentence alone, and what
// choosing it tells, with the row as shown.
CString UnreadablePlaceText(const CString& place);
CString UnreadableRowText(const CString& shown, const CString& place);
// The date as "MMM DD, YYYY" (empty when out of range).
CString FormatItemDate(const TIMESTAMP_STRUCT& date);
