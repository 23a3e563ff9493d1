// The paging that the record combo box and the record-paging list share. A paged view holds one
// page of a query's rows; the record set's cursor is the paging state: after a fill it stands one
// row past the last row read (or after its end), and every scroll moves relative to that
// position, then the view reads the next page from where the set stands.
#pragma once

#include "db/ExtRecordset.h"

class CScrollBar;

// Closes the set when it is open and opens it again (wait cursor, read-only snapshot, moves that
// skip AfterMove, texts read for the screen: a row holding one the program cannot hold is read
// with '?' and marked, CRecordset::IsRowShownOnly) with its own filter and sort. TRUE when the query has no row (or the set could
// not open). A database error
// goes to the caller.
BOOL OpenPagedQuery(CExtRecordset& set);

// Moves the set for a scroll code, relative to where the last fill left it. `rowsShown` is the
// number of rows the page read, `pageSize` the rows a page holds:
//   SB_LINEUP    back by rowsShown + 1
//   SB_LINEDOWN  by 1 - pageSize            (nothing at the end of the set)
//   SB_PAGEUP    back by 2 x pageSize
//   SB_PAGEDOWN  no move                     (nothing at the end of the set)
//   SB_TOP       to the first row
//   SB_BOTTOM    to the last row, then by 1 - pageSize   (nothing at the end of the set)
// A move before the first row lands on the first row. FALSE when nothing happens (another code,
// or the set at its end), in which case the page stays as it is; TRUE when the page is to be
// read again from where the set now stands.
BOOL MovePage(CExtRecordset& set, int nSBCode, int rowsShown, int pageSize);

// The pager scroll bar beside a paged view keeps its thumb in the middle of its range, where the
// view's page is. A thumb released at the low end of the range means SB_TOP, at the high end
// SB_BOTTOM, and in between the page it lands on: one SB_PAGEDOWN for each step below the middle,
// one SB_PAGEUP for each step above it (none where it rests). Any other code passes on once.
struct CPagerMove {
    int nCode;
    int nTimes;
};
CPagerMove PagerScrollMove(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

// Scrolls a paged view (its ScrollRecords) as the pager scroll bar's code asks.
template <class TPagedView>
void PagerScroll(TPagedView& view, UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    const CPagerMove move = PagerScrollMove(nSBCode, nPos, pScrollBar);
    for (int i = 0; i < move.nTimes; ++i)
        view.ScrollRecords(move.nCode);
}
