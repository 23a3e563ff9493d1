// Opening a paged query, the moves of each scroll code, and the pages a pager scroll bar asks for.
#include "app/RecordPaging.h"

#include "platform/ui/ScrollBar.h"
#include "platform/ui/UiDriver.h"

BOOL OpenPagedQuery(CExtRecordset& set) {
    if (set.IsOpen())
        set.Close();
    CWaitCursor wait;
    set.m_bBrowsing = TRUE;
    set.m_bReadForScreen = TRUE;   // a page only shows its rows: one read with '?' is marked, never chosen
    set.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly);
    return !set.IsOpen() || set.IsBOF() || set.IsEOF();
}

BOOL MovePage(CExtRecordset& set, int nSBCode, int rowsShown, int pageSize) {
    switch (nSBCode) {
    case SB_LINEUP: set.MoveBy(-(rowsShown + 1)); break;
    case SB_LINEDOWN:
        if (set.IsEOF())
            return FALSE;
        set.MoveBy(1 - pageSize);
        break;
    case SB_PAGEUP: set.MoveBy(-2 * pageSize); break;
    case SB_PAGEDOWN:
        if (set.IsEOF())
            return FALSE;
        break;
    case SB_TOP: set.MoveFirst(); break;
    case SB_BOTTOM:
        if (set.IsEOF())
            return FALSE;
        set.MoveLast();
        set.MoveBy(1 - pageSize);
        break;
    default: return FALSE;
    }
    if (set.IsBOF())
        set.MoveFirst();
    return TRUE;
}

CPagerMove PagerScrollMove(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (nSBCode != SB_THUMBPOSITION || !pScrollBar)
        return {static_cast<int>(nSBCode), 1};
    int low = 0;
    int high = 0;
    pScrollBar->GetScrollRange(&low, &high);
    const int pos = static_cast<int>(nPos);
    if (pos == low)
        return {SB_TOP, 1};
    if (pos == high)
        return {SB_BOTTOM, 1};
    const int steps = pos - pScrollBar->GetScrollPos();
    return {steps > 0 ? SB_PAGEDOWN : SB_PAGEUP, steps > 0 ? steps : -steps};
}
