// The scroll bar control's range and thumb.
#include "platform/ui/ScrollBar.h"

#include "platform/ui/WndState.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL) {
    if (!m_hWnd)
        return;
    m_hWnd->scrollMin = nMinPos;
    m_hWnd->scrollMax = nMaxPos;
    // The range may arrive reversed (min above max), so the clamp bounds are put in order first;
    // with a range of 10..0 and a thumb at 15, the thumb moves to 10.
    m_hWnd->scrollPos = std::clamp(m_hWnd->scrollPos, std::min(nMinPos, nMaxPos), std::max(nMinPos, nMaxPos));
    // Each call counts as a change of the window, even when the range is unchanged.
    ++m_hWnd->changes;
}

void CScrollBar::GetScrollRange(int* lpMinPos, int* lpMaxPos) const {
    if (lpMinPos)
        *lpMinPos = m_hWnd ? m_hWnd->scrollMin : 0;
    if (lpMaxPos)
        *lpMaxPos = m_hWnd ? m_hWnd->scrollMax : 0;
}

int CScrollBar::SetScrollPos(int nPos, BOOL) {
    if (!m_hWnd)
        return 0;
    // The caller gets the position from before the clamp.
    int previous = m_hWnd->scrollPos;
    int low = std::min(m_hWnd->scrollMin, m_hWnd->scrollMax);
    int high = std::max(m_hWnd->scrollMin, m_hWnd->scrollMax);
    // With a range of 0..100, asking for -5 puts the thumb at 0.
    m_hWnd->scrollPos = std::clamp(nPos, low, high);
    ++m_hWnd->changes;
    return previous;
}

int CScrollBar::GetScrollPos() const { return m_hWnd ? m_hWnd->scrollPos : 0; }
