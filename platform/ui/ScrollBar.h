// CScrollBar: a scroll bar control of the model. It keeps a range and a thumb position; the user's
// arrows, shaft clicks and thumb drags reach the parent's OnVScroll (SBS_VERT) or OnHScroll as
// scroll codes (CWnd::UserScroll). Nothing moves the thumb but SetScrollPos.
#pragma once

#include "platform/ui/CWnd.h"

constexpr DWORD SBS_HORZ = 0x0, SBS_VERT = 0x1;

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    // The thumb is kept inside the new range.
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int* lpMinPos, int* lpMaxPos) const;
    // The previous position; the new one is kept inside the range.
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos() const;
};
