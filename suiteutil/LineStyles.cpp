// Line styles and pen widths.
#include "suiteutil/LineStyles.h"

#include <algorithm>

namespace {

constexpr int kArcWidth = 5;

// Integer division: 96 pixels per inch gives 1, 300 gives 3, and anything under 96 gives 0.
int DeviceScale(CDC* pDC) { return pDC ? pDC->GetDeviceCaps(LOGPIXELSX) / 96 : 1; }

void AddPoint(CPtrArray* points, int x, int y) { points->Add(new POINT{x, y}); }

}  // namespace

void DrawLineStyle(CDC* pDC, CString style, RECT* rect, int ignored) {
    if (!pDC || !rect)
        return;
    // Lower-casing lets "Wavy" or "SINE" match the style names.
    style.MakeLower();
    if (style == LINE_STYLE_WAVY || style == LINE_STYLE_SINE) {
        DrawArcWave(pDC, rect, ignored, style == LINE_STYLE_SINE);
    } else if (style == LINE_STYLE_STRAIGHT) {
        const int y = rect->top + (rect->bottom - rect->top) / 2;
        pDC->MoveTo(rect->left, y);
        pDC->LineTo(rect->right, y);
    }
}

void DrawArcWave(CDC* pDC, RECT* rect, int, BOOL bSine) {
    if (!pDC || !rect)
        return;
    const int y0 = rect->top + (rect->bottom - rect->top) / 4;
    pDC->MoveTo(rect->left, y0);
    bool reversed = false;
    // A long long counter keeps left + 5 from overflowing near INT_MAX; with left 0 and right 12,
    // arcs start at 0, 5 and 10, the last reaching 15.
    for (long long left = rect->left; left < rect->right; left += kArcWidth) {
        const int l = static_cast<int>(left), r = static_cast<int>(std::min<long long>(left + kArcWidth, INT32_MAX));
        if (reversed)
            pDC->Arc(l, y0, r, y0 + kArcWidth, r, y0, l, y0);
        else
            pDC->Arc(l, y0, r, y0 + kArcWidth, l, y0, r, y0);
        // Only the sine style alternates direction; wavy repeats the same bow.
        if (bSine)
            reversed = !reversed;
    }
}

void BuildLineStylePoints(CDC* pDC, CPtrArray* points, CString style, RECT* rect) {
    if (style.IsEmpty() || !rect || !points)
        return;
    style.MakeLower();
    if (style == LINE_STYLE_WAVY)
        BuildWavyPoints(pDC, points, rect);
    else if (style == LINE_STYLE_STRAIGHT)
        BuildStraightPoints(pDC, points, rect);
}

void BuildWavyPoints(CDC* pDC, CPtrArray* points, RECT* rect) {
    // A list that already holds points is left as it is rather than extended.
    if (!points || !rect || points->GetSize() != 0)
        return;
    const int h = rect->bottom - rect->top;
    const int s = DeviceScale(pDC);
    // Only the first point uses the rectangle's corner; with h = 10 and s = 1 the points are
    // (left, top), (5, 10), (10, 0) and (15, 10).
    const int x2 = s * (h / 2), x3 = s * h;
    AddPoint(points, rect->left, rect->top);
    AddPoint(points, x2, s * h);
    AddPoint(points, x3, 0);
    AddPoint(points, x2 + x3, s * h);
}

void BuildStraightPoints(CDC*, CPtrArray* points, RECT* rect) {
    if (!points || !rect || points->GetSize() != 0)
        return;
    const int h = rect->bottom - rect->top;
    AddPoint(points, 0, h / 2);
    AddPoint(points, 20, h / 2);
}

int PenStyleFromName(CString name) {
    name.MakeUpper();
    if (name == "DASH")
        return PS_DASH;
    if (name == "DOT")
        return PS_DOT;
    if (name == "DASHDOT")
        return PS_DASHDOT;
    if (name == "DASHDOTDOT")
        return PS_DASHDOTDOT;
    return PS_SOLID;
}

int ScalePenWidth(CDC* pDC, int width, BOOL bScale) {
    if (!bScale)
        return std::clamp(width, 1, 10);
    CDC screen;
    const int device = (pDC ? pDC : &screen)->GetDeviceCaps(LOGPIXELSY);
    // With width 2, a printer at 600 pixels per inch and a screen at 96, MulDiv rounds 12.5 to 13;
    // unscaled, a width of 0 becomes 1.
    return std::clamp(MulDiv(width, device, screen.GetDeviceCaps(LOGPIXELSY)), 1, 30);
}
