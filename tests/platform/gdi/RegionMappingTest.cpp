// Regions (exact rectangles, polygon hulls without cracks, boxes, combination, clipping) and the
// mapping of logical to device coordinates.
#include "platform/gdi/CDC.h"
#include "platform/gdi/RecordingDevice.h"

#include <gtest/gtest.h>

namespace {

int CountPixels(const CRgn& region, const CRect& area) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            n += region.PtInRegion(x, y) ? 1 : 0;
    return n;
}

TEST(RegionTest, RectanglesArePixelExactWhetherGivenAsRectangleOrPolygon) {
    CRgn rect;
    ASSERT_TRUE(rect.CreateRectRgn(2, 3, 6, 5));
    CRect box;
    EXPECT_EQ(rect.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(2, 3, 6, 5));
    EXPECT_TRUE(rect.PtInRegion(2, 3));
    EXPECT_TRUE(rect.PtInRegion(5, 4));
    EXPECT_FALSE(rect.PtInRegion(6, 4));   // right and bottom edges are outside
    EXPECT_FALSE(rect.PtInRegion(5, 5));
    EXPECT_EQ(CountPixels(rect, CRect(0, 0, 10, 10)), 8);

    const POINT corners[] = {{2, 3}, {6, 3}, {6, 5}, {2, 5}};
    CRgn polygon;
    ASSERT_TRUE(polygon.CreatePolygonRgn(corners, 4, ALTERNATE));
    EXPECT_TRUE(polygon.EqualRgn(&rect));

    const POINT two[] = {{0, 0}, {5, 5}};
    CRgn refused;
    EXPECT_FALSE(refused.CreatePolygonRgn(two, 2, ALTERNATE));
    EXPECT_FALSE(refused.CreatePolygonRgn(corners, 4, 7));
    EXPECT_EQ(refused.GetRgnBox(&box), ERROR);
}

// Edges far apart on either side of 0 (a damaged metafile's clip rectangle): the region is cut to
// what an int can hold instead of overflowing.
TEST(RegionTest, RectanglesWiderThanAnIntAreCut) {
    CRgn wide;
    ASSERT_TRUE(wide.CreateRectRgn(-2000000000, -2000000000, 2000000000, 2000000000));
    EXPECT_TRUE(wide.PtInRegion(0, 0));
    EXPECT_TRUE(wide.PtInRegion(-2000000000, -2000000000));
    EXPECT_FALSE(wide.PtInRegion(2000000000, 0));
}

TEST(RegionTest, TrianglesOfACrossedQuadrilateralJoinToItsHullWithoutACrack) {
    // A bow-tie: the points in crossed order. The four triangles between them, joined, cover the
    // hull, the 20 x 20 square, with no pixel missing along the shared diagonals.
    const POINT p[4] = {{0, 0}, {20, 20}, {20, 0}, {0, 20}};
    const POINT tri[4][3] = {{p[0], p[1], p[2]}, {p[0], p[1], p[3]}, {p[2], p[3], p[0]}, {p[2], p[3], p[1]}};
    CRgn hull;
    hull.CreateEmptyRgn();
    for (const auto& t : tri) {
        CRgn part;
        ASSERT_TRUE(part.CreatePolygonRgn(t, 3, ALTERNATE));
        ASSERT_NE(hull.CombineRgn(&hull, &part, RGN_OR), ERROR);
    }
    CRect box;
    EXPECT_EQ(hull.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 20, 20));
    EXPECT_EQ(CountPixels(hull, CRect(-2, -2, 22, 22)), 400);

    // Two triangles sharing a diagonal neither overlap nor leave a gap.
    CRgn upper, lower, both;
    upper.CreatePolygonRgn(tri[0], 3, ALTERNATE);
    const POINT other[3] = {{0, 0}, {20, 20}, {0, 20}};
    lower.CreatePolygonRgn(other, 3, ALTERNATE);
    both.CreateEmptyRgn();
    EXPECT_EQ(both.CombineRgn(&upper, &lower, RGN_AND), NULLREGION);
    EXPECT_EQ(CountPixels(upper, CRect(0, 0, 20, 20)) + CountPixels(lower, CRect(0, 0, 20, 20)), 400);
}

TEST(RegionTest, FillModesAndCombinations) {
    // A pentagram: its centre is a hole under ALTERNATE and filled under WINDING.
    const POINT star[5] = {{50, 0}, {79, 90}, {2, 34}, {98, 34}, {21, 90}};
    CRgn alternate, winding;
    alternate.CreatePolygonRgn(star, 5, ALTERNATE);
    winding.CreatePolygonRgn(star, 5, WINDING);
    EXPECT_FALSE(alternate.PtInRegion(50, 50));
    EXPECT_TRUE(winding.PtInRegion(50, 50));
    EXPECT_TRUE(alternate.PtInRegion(50, 10));

    CRgn a, b, r;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(5, 5, 15, 15);
    r.CreateEmptyRgn();
    CRect box;
    EXPECT_EQ(r.CombineRgn(&a, &b, RGN_AND), SIMPLEREGION);
    r.GetRgnBox(&box);
    EXPECT_EQ(box, CRect(5, 5, 10, 10));
    EXPECT_EQ(r.CombineRgn(&a, &b, RGN_DIFF), COMPLEXREGION);
    EXPECT_FALSE(r.PtInRegion(7, 7));
    EXPECT_TRUE(r.PtInRegion(2, 7));
    EXPECT_EQ(r.CombineRgn(&a, &b, RGN_XOR), COMPLEXREGION);
    EXPECT_EQ(CountPixels(r, CRect(0, 0, 15, 15)), 150);
    CRgn far;
    far.CreateRectRgn(50, 50, 60, 60);
    EXPECT_EQ(r.CombineRgn(&a, &far, RGN_AND), NULLREGION);
    EXPECT_EQ(r.GetRgnBox(&box), NULLREGION);
    EXPECT_TRUE(box.IsRectNull());
    CRgn uncreated;
    EXPECT_EQ(r.CombineRgn(&a, &uncreated, RGN_OR), ERROR);
}

TEST(RegionTest, ClipRegionsLimitDrawingAndGiveTheClipBox) {
    CSurface surface(20, 20);
    CDC dc;
    dc.Attach(&surface);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 20, 20));
    CRgn clip;
    clip.CreateRectRgn(5, 5, 10, 10);
    EXPECT_EQ(dc.SelectClipRgn(&clip), SIMPLEREGION);
    clip.DeleteObject();                       // the DC keeps its own copy
    dc.FillSolidRect(0, 0, 20, 20, RGB(0, 0, 0));
    EXPECT_EQ(surface.GetPixel(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(surface.GetPixel(9, 9), RGB(0, 0, 0));
    EXPECT_EQ(surface.GetPixel(10, 9), RGB(255, 255, 255));
    EXPECT_EQ(surface.GetPixel(4, 5), RGB(255, 255, 255));
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(5, 5, 10, 10));
    EXPECT_EQ(dc.ExcludeClipRect(5, 5, 7, 10), SIMPLEREGION);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(7, 5, 10, 10));
    EXPECT_EQ(dc.IntersectClipRect(20, 20, 30, 30), NULLREGION);
    EXPECT_EQ(dc.SelectClipRgn(nullptr), SIMPLEREGION);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 20, 20));
}

TEST(MappingTest, ModesMapLogicalToDevicePixelsAndBack) {
    struct Case {
        int mode;
        int dpi;
        POINT logical;
        POINT device;
    };
    // Fixed modes: y grows upward; one inch of logical units is dpi device pixels.
    const Case cases[] = {
        {MM_TEXT, 96, {17, -4}, {17, -4}},
        {MM_LOMETRIC, 96, {254, -508}, {96, 192}},
        {MM_HIMETRIC, 96, {2540, 1270}, {96, -48}},
        {MM_LOENGLISH, 96, {100, -50}, {96, 48}},
        {MM_HIENGLISH, 96, {1000, -500}, {96, 48}},
        {MM_TWIPS, 96, {1440, -720}, {96, 48}},
        {MM_LOMETRIC, 600, {254, -127}, {600, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.dpi);
        RecordingDevice device;
        CDC dc;
        dc.AttachDevice(&device, c.dpi, c.dpi);
        dc.SetMapMode(c.mode);
        EXPECT_EQ(dc.GetMapMode(), c.mode);
        POINT p = c.logical;
        dc.LPtoDP(&p);
        EXPECT_EQ(p.x, c.device.x);
        EXPECT_EQ(p.y, c.device.y);
        dc.DPtoLP(&p);
        EXPECT_EQ(p.x, c.logical.x);
        EXPECT_EQ(p.y, c.logical.y);
    }
}

TEST(MappingTest, OriginsExtentsAndIsotropicScaling) {
    RecordingDevice device(200, 100);
    CDC dc;
    dc.AttachDevice(&device);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(100, 100);
    dc.SetWindowExt(100, 100);
    dc.SetViewportOrg(10, 20);
    dc.SetViewportExt(50, -200);
    POINT p = {200, 150};
    dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 60);    // (200 - 100) * 50 / 100 + 10
    EXPECT_EQ(p.y, -80);   // (150 - 100) * -200 / 100 + 20
    CRect box;
    dc.GetClipBox(&box);   // the device (0, 0, 200, 100) in logical units
    EXPECT_EQ(box, CRect(80, 60, 480, 110));

    // Isotropic: one unit is as long in x as in y; the larger scale gives way, keeping its sign.
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(200, -50);
    EXPECT_EQ(dc.GetViewportExt(), CSize(50, -50));
    p = {100, 100};
    dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, -50);

    // Fixed modes ignore extents; MM_TEXT resets them.
    dc.SetMapMode(MM_LOMETRIC);
    dc.SetWindowExt(1, 1);
    EXPECT_EQ(dc.GetWindowExt(), CSize(254, 254));
    dc.SetMapMode(MM_TEXT);
    p = {7, 8};
    dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 8);
}

}  // namespace
