// Named line styles of bed boundaries and contacts: drawing them across a rectangle (wavy, sine
// and straight), turning them into point lists, the pen style of a pen name, and pen widths kept
// within limits for screen and printer.
#pragma once

#include "platform/core/Collections.h"
#include "platform/core/CString.h"
#include "platform/gdi/CDC.h"

// Line style names, compared after lower-casing.
#define LINE_STYLE_WAVY "wavy"
#define LINE_STYLE_SINE "sine"
#define LINE_STYLE_STRAIGHT "straight"

// "wavy" and "sine" draw DrawArcWave; "straight" a line from (left, y) to (right, y) with y the
// rectangle's middle; other names nothing.
void DrawLineStyle(CDC* pDC, CString style, RECT* rect, int ignored);
// Arcs 5 units wide along y0 = top + (bottom - top) / 4, the boxes (left + 5k, y0) to
// (left + 5k + 5, y0 + 5) while their left edge lies left of the rectangle's right edge, each
// drawn from its left point to its right point on y0 (a bow below the line); with bSine every
// second arc runs from right to left (a bow above). The current position moves to (left, y0).
void DrawArcWave(CDC* pDC, RECT* rect, int ignored, BOOL bSine);
// BuildWavyPoints for "wavy", BuildStraightPoints for "straight"; nothing for an empty style or
// without a rectangle.
void BuildLineStylePoints(CDC* pDC, CPtrArray* points, CString style, RECT* rect);
// On an empty list only, with h the rectangle's height and s the DC's horizontal pixels per inch
// / 96 (1 without a DC): (left, top), (s * (h / 2), s * h), (s * h, 0) and (the sum of the last two
// x values, s * h). The list holds new POINTs; whoever empties it deletes them.
void BuildWavyPoints(CDC* pDC, CPtrArray* points, RECT* rect);
// On an empty list only: (0, h / 2) and (20, h / 2).
void BuildStraightPoints(CDC* pDC, CPtrArray* points, RECT* rect);
// "DASH" 1, "DOT" 2, "DASHDOT" 3, "DASHDOTDOT" 4 (compared after upper-casing), any other 0.
int PenStyleFromName(CString name);
// Unscaled: the width held to 1..10. Scaled: width * the DC's vertical pixels per inch / the
// screen's (MulDiv) held to 1..30.
int ScalePenWidth(CDC* pDC, int width, BOOL bScale);
