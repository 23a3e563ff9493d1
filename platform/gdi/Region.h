// Regions: sets of whole pixels held as integer rectangles. Polygon regions are scan-converted
// here: a pixel belongs when its centre lies inside under the fill mode, with edges half-open
// (a pixel centre on a left or top edge is in, on a right or bottom edge out), so a rectangle
// (l, t, r, b) gives exactly the columns l to r - 1 and rows t to b - 1, and polygons sharing an
// edge leave no crack between them.
#pragma once

#include "platform/gdi/GdiObjects.h"

typedef struct _cairo_region cairo_region_t;

// CombineRgn modes and region types.
enum { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum { ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
#define RGN_ERROR ERROR
// Polygon fill modes.
enum { ALTERNATE = 1, WINDING = 2 };

class CRgn : public CGdiObject {
public:
    CRgn() = default;
    ~CRgn() override;

    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT rect);
    // Fails (FALSE, no region) for fewer than 3 points or an unknown fill mode.
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
    BOOL CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode);
    // An empty region, ready to receive a CombineRgn.
    BOOL CreateEmptyRgn() { return CreateRectRgn(0, 0, 0, 0); }
    void SetRectRgn(int x1, int y1, int x2, int y2);
    void SetRectRgn(LPCRECT rect) { SetRectRgn(rect->left, rect->top, rect->right, rect->bottom); }

    // This region := a <mode> b (b is unused for RGN_COPY). The resulting region type, ERROR
    // when this region or an operand has not been created.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    int CopyRgn(const CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }
    // The bounding box (all zero for an empty region) and the region type.
    int GetRgnBox(LPRECT rect) const;
    int OffsetRgn(int dx, int dy);
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    // TRUE when any part of the rectangle is in the region.
    BOOL RectInRegion(LPCRECT rect) const;
    BOOL EqualRgn(const CRgn* other) const;
    // The region's rectangles, top to bottom, left to right.
    std::vector<CRect> GetRects() const;
    int GetRegionType() const;

    BOOL DeleteObject() override;
    int GetObject(int, LPVOID) const override { return 0; }
    BOOL IsValid() const override { return m_region != nullptr; }
    cairo_region_t* GetCairoRegion() const { return m_region; }
    // Takes ownership of a region.
    void Adopt(cairo_region_t* region);

private:
    cairo_region_t* m_region = nullptr;
};

// The pixel spans of polygons under a fill mode, as rectangles (rows merged by the region).
std::vector<CRect> ScanConvertPolygons(const POINT* points, const int* counts, int polygons, int fillMode);
