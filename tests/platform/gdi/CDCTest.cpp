// Drawing on an image surface: exact pixels for fills, pattern copies and inversion; tolerant
// checks (ink inside, nothing outside the clip) for text; MulDiv's rounding.
#include "platform/gdi/CDC.h"

#include <gtest/gtest.h>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

// The rectangle covering every pixel that is not white; empty when there is none.
CRect InkBounds(const CSurface& surface) {
    CRect bounds(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
    for (int y = 0; y < surface.GetHeight(); ++y)
        for (int x = 0; x < surface.GetWidth(); ++x)
            if (surface.GetPixel(x, y) != kWhite) {
                bounds.left = std::min<LONG>(bounds.left, x);
                bounds.top = std::min<LONG>(bounds.top, y);
                bounds.right = std::max<LONG>(bounds.right, x + 1);
                bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
            }
    return bounds.IsRectEmpty() ? CRect() : bounds;
}

TEST(CDCTest, FillsAndPatternCopiesCoverExactlyTheirRectangle) {
    CSurface surface(20, 10);
    CDC dc;
    dc.Attach(&surface);
    CBrush red(RGB(255, 0, 0));
    CBrush* old = dc.SelectObject(&red);
    EXPECT_TRUE(dc.PatBlt(2, 3, 4, 1, PATCOPY));       // row 3, columns 2 to 5
    dc.SelectObject(old);
    red.DeleteObject();                                  // selected or not, drawing went on with its colour
    EXPECT_EQ(InkBounds(surface), CRect(2, 3, 6, 4));
    EXPECT_EQ(surface.GetPixel(5, 3), RGB(255, 0, 0));

    dc.FillSolidRect(10, 0, 3, 2, RGB(1, 2, 3));
    EXPECT_EQ(surface.GetPixel(12, 1), RGB(1, 2, 3));
    EXPECT_EQ(surface.GetPixel(13, 1), kWhite);
    EXPECT_EQ(surface.GetPixel(12, 2), kWhite);
    dc.FillSolidRect(CRect(18, 8, 40, 40), RGB(0, 0, 0));   // cut at the surface's edge
    EXPECT_EQ(surface.GetPixel(19, 9), RGB(0, 0, 0));
    EXPECT_FALSE(dc.PatBlt(0, 0, 1, 1, 0x12345678));    // an operation the layer does not know
}

TEST(CDCTest, EllipsesAndArcsFarOutInTheCoordinateRangeDoNotOverflow) {
    // Metafiles can carry any 32-bit box; its centre and size are reckoned without overflow
    // (the sanitizers of the test build catch one).
    CSurface surface(20, 10);
    CDC dc;
    dc.Attach(&surface);
    EXPECT_TRUE(dc.Ellipse(1056964609, 0, 1262896130, 10));
    EXPECT_TRUE(dc.Arc(1056964609, 0, 1262896130, 10, 0, 0, 5, 5));
    EXPECT_TRUE(dc.Pie(1056964609, 1056964609, 1262896130, 1262896130, 0, 0, 5, 5));
}

TEST(CDCTest, InvertRectInvertsEveryChannelAndNothingForAnEmptyRectangle) {
    CSurface surface(8, 4);
    CDC dc;
    dc.Attach(&surface);
    dc.FillSolidRect(0, 0, 8, 4, RGB(10, 200, 30));
    CRect half(0, 0, 4, 4);
    dc.InvertRect(&half);
    EXPECT_EQ(surface.GetPixel(3, 3), RGB(245, 55, 225));
    EXPECT_EQ(surface.GetPixel(4, 3), RGB(10, 200, 30));
    CRect backwards(6, 0, 2, 4);                         // right before left: nothing
    dc.InvertRect(&backwards);
    EXPECT_EQ(surface.GetPixel(5, 0), RGB(10, 200, 30));
    dc.InvertRect(&half);
    EXPECT_EQ(surface.GetPixel(0, 0), RGB(10, 200, 30));
}

TEST(CDCTest, TextIsClippedToItsRectangleAndBottomAligned) {
    CSurface surface(120, 60);
    CDC dc;
    dc.Attach(&surface);
    CFont font;
    font.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    CRect box(10, 10, 60, 40);
    dc.DrawText("WWWWWWWWWWWWWWWWWWWW", &box, DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
    CRect ink = InkBounds(surface);
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 60);                 // clipped at the right edge ...
    EXPECT_GE(ink.right, 55);                 // ... which the long text reaches
    EXPECT_GE(ink.top, 40 - 16);              // inside the cell on the bottom edge
    EXPECT_LE(ink.bottom, 40);

    // The cairo device measures with the real face: a 13-pixel em gives a cell at least that high;
    // the prefix mark takes no room.
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    EXPECT_GE(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    CRect measure(0, 0, 0, 0);
    EXPECT_EQ(dc.DrawText("&Open", &measure, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    EXPECT_EQ(measure, CRect(0, 0, dc.GetTextExtent("Open").cx, tm.tmHeight));
    EXPECT_LT(dc.GetTextExtent("Open").cx, dc.GetTextExtent("OpenOpen").cx);
}

TEST(CDCTest, MulDivRoundsHalfAwayFromZero) {
    struct Case {
        int a, b, c, result;
    };
    const Case cases[] = {
        {10, 96, 72, 13}, {7, 6, 4, 11}, {-7, 6, 4, -11}, {5, 1, 2, 3}, {-5, 1, 2, -3},
        {1, 1, 3, 0}, {2, 1, 3, 1}, {1, 1, 0, -1}, {0x7FFFFFFF, 2, 1, -1}, {0x7FFFFFFF, 2, 2, 0x7FFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << " * " << c.b << " / " << c.c;
}

TEST(CDCTest, SystemColoursAreTheClassicScheme) {
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWFRAME), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), RGB(0, 0, 0));
}

}  // namespace
