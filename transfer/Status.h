// CStatus: the drawn status bar of the progress dialog: a sunken frame, the engine's current
// step as text, and an inverted part for a percentage (which nothing sets, so none shows).
#pragma once

#include "platform/gdi/CDC.h"
#include "platform/ui/CWnd.h"

class CStatus : public CWnd {
    DECLARE_DYNAMIC(CStatus)
public:
    CStatus();

    // Stores the text, invalidates the whole bar with erasing and repaints it at once.
    void SetText(const CString& text);
    // Stores the percentage and repaints at once, unless a 0 replaces a 0.
    void SetPercent(int percent);
    const CString& GetText() const { return m_strText; }
    int GetPercent() const { return m_nPercent; }

    // Draws the bar in `rect` (left L, top T, right R, bottom B, R and B outside it): the highlight
    // along row B - 1 and column R - 1, the shadow along row T and column L, the text bottom-aligned
    // in the rectangle less 2 pixels left and right and 1 top and bottom (clipped to it), and the
    // rectangle (L, T) to (L + min(percentage, 100) / 100 * (R - L) truncated, B - 1) inverted.
    virtual void Draw(CDC* pDC, const CRect* rect, LPCTSTR text);
    // A one-pixel frame around the client area with the frame brush.
    void DrawFrame(CDC* pDC);

    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

    int m_nPercent = 0;
    CString m_strText;
    CBrush m_brHighlight;
    CBrush m_brShadow;
    CBrush m_brFrame;
    COLORREF m_crText;
    COLORREF m_crBackground;
    CFont m_font;
};
