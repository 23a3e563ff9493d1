// Regions over pixman integer rectangles (cairo_region_t) and our own polygon scan conversion.
#include "platform/gdi/Region.h"

#include <algorithm>
#include <cairo.h>
#include <climits>
#include <cmath>

namespace {

// A rectangle wider or taller than an int can hold (edges far apart on either side of 0, as a
// damaged metafile may give) is cut to the largest extent that can be held.
cairo_rectangle_int_t ToCairo(const CRect& r) {
    // The difference is taken in long long so that it cannot overflow int, then clamped to [0,
    // INT_MAX]; for example, from = -2000000000 and to = 2000000000 give 4000000000, which is held
    // as INT_MAX, and a reversed pair gives 0.
    auto extent = [](int from, int to) {
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(to) - from, 0, INT_MAX));
    };
    return {r.left, r.top, extent(r.left, r.right), extent(r.top, r.bottom)};
}

// Corners may come in either order; after normalising, (5, 5, 1, 1) and (1, 1, 5, 5) give the same
// rectangle.
CRect Normalized(int x1, int y1, int x2, int y2) {
    CRect r(x1, y1, x2, y2);
    r.NormalizeRect();
    return r;
}

// Each edge is stored top to bottom so that interpolation can assume y0 < y1; the direction keeps
// the original orientation for the winding count.
struct Edge {
    double x0, y0, x1, y1;   // y0 < y1
    int direction;           // +1 downward in the original order, -1 upward
};

}  // namespace

// Each polygon is closed by joining its last point to its first, and the polygons' points follow
// one another in one array. Rows run from the lowest to the highest vertex y, each sampled at its
// centre line y + 0.5.
std::vector<CRect> ScanConvertPolygons(const POINT* points, const int* counts, int polygons, int fillMode) {
    std::vector<Edge> edges;
    LONG top = INT32_MAX, bottom = INT32_MIN;
    const POINT* p = points;
    for (int k = 0; k < polygons; ++k) {
        int n = counts[k];
        for (int i = 0; i < n; ++i) {
            const POINT& a = p[i];
            const POINT& b = p[(i + 1) % n];
            top = std::min(top, a.y);
            bottom = std::max(bottom, a.y);
            if (a.y == b.y)
                continue;   // horizontal edges never cross a row's centre line
            if (a.y < b.y)
                edges.push_back({double(a.x), double(a.y), double(b.x), double(b.y), 1});
            else
                edges.push_back({double(b.x), double(b.y), double(a.x), double(a.y), -1});
        }
        // This moves to the next polygon's first point.
        p += n;
    }
    std::vector<CRect> spans;
    if (edges.empty())
        return spans;
    std::vector<std::pair<double, int>> crossings;
    // For example, a rectangle with top 0 and bottom 2 samples rows 0 and 1 at 0.5 and 1.5; row 2,
    // the bottom, is never sampled.
    for (LONG y = top; y < bottom; ++y) {
        double cy = y + 0.5;
        crossings.clear();
        for (const Edge& e : edges) {
            // Half-open in y: an edge covers centre lines with y0 <= cy < y1.
            if (cy < e.y0 || cy >= e.y1)
                continue;
            // This is the x where the edge crosses the row's centre line, by linear interpolation
            // between its ends.
            double x = e.x0 + (cy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
            crossings.emplace_back(x, e.direction);
        }
        // Crossings are sorted by x, and crossings at equal x are sorted by direction.
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        // Each gap between neighbouring crossings is tested. The crossing on its left updates the
        // count: by the edge's direction under WINDING, or by one under ALTERNATE, which is inside
        // when the count is odd.
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += fillMode == WINDING ? crossings[i].second : 1;
            bool inside = fillMode == WINDING ? winding != 0 : (winding & 1) != 0;
            if (!inside)
                continue;
            // Pixels whose centre x + 0.5 lies in [xa, xb).
            double xa = crossings[i].first, xb = crossings[i + 1].first;
            // ceil(x - 0.5) is the first column whose centre is at or right of x. For xa = 0 and
            // xb = 4: first = ceil(-0.5) = 0 and last = ceil(3.5) = 4, so columns 0 to 3.
            long first = static_cast<long>(std::ceil(xa - 0.5));
            long last = static_cast<long>(std::ceil(xb - 0.5));   // exclusive
            // A gap that holds no pixel centre gives no span.
            if (last > first)
                spans.emplace_back(static_cast<int>(first), static_cast<int>(y), static_cast<int>(last),
                                   static_cast<int>(y + 1));
        }
    }
    return spans;
}

CRgn::~CRgn() {
    if (m_region)
        cairo_region_destroy(m_region);
}

// The region held before is destroyed first; passing nullptr leaves the object uncreated, so
// IsValid is false.
void CRgn::Adopt(cairo_region_t* region) {
    if (m_region)
        cairo_region_destroy(m_region);
    m_region = region;
}

// An uncreated or stock region is not deleted and gives FALSE.
BOOL CRgn::DeleteObject() {
    if (!m_region || IsStock())
        return FALSE;
    Adopt(nullptr);
    return TRUE;
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) {
    // A zero-size rectangle gives an empty region, which CreateEmptyRgn relies on.
    cairo_rectangle_int_t r = ToCairo(Normalized(x1, y1, x2, y2));
    Adopt(cairo_region_create_rectangle(&r));
    return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) {
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}

BOOL CRgn::CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode) {
    if (!points || !counts || polygons <= 0 || (fillMode != ALTERNATE && fillMode != WINDING))
        return FALSE;
    // A single polygon with fewer than three points fails the whole call and leaves the current
    // region as it was.
    for (int k = 0; k < polygons; ++k)
        if (counts[k] < 3)
            return FALSE;
    std::vector<CRect> spans = ScanConvertPolygons(points, counts, polygons, fillMode);
    std::vector<cairo_rectangle_int_t> rects;
    rects.reserve(spans.size());
    for (const CRect& s : spans)
        rects.push_back(ToCairo(s));
    // The per-row spans are handed to cairo in one call, which builds the region from them.
    Adopt(cairo_region_create_rectangles(rects.data(), static_cast<int>(rects.size())));
    return TRUE;
}

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) { CreateRectRgn(x1, y1, x2, y2); }

int CRgn::GetRegionType() const {
    if (!m_region)
        return ERROR;
    if (cairo_region_is_empty(m_region))
        return NULLREGION;
    // An empty region is NULLREGION; one rectangle is SIMPLEREGION.
    return cairo_region_num_rectangles(m_region) == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    if (!a || !a->m_region)
        return ERROR;
    if (mode != RGN_COPY && (!b || !b->m_region))
        return ERROR;
    // The result is worked on a copy of a and adopted only at the end. So a or b may be this very
    // object, and a failure or an unknown mode leaves this region unchanged.
    cairo_region_t* result = cairo_region_copy(a->m_region);
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    switch (mode) {
    case RGN_COPY: break;
    case RGN_AND: status = cairo_region_intersect(result, b->m_region); break;
    case RGN_OR: status = cairo_region_union(result, b->m_region); break;
    case RGN_XOR: status = cairo_region_xor(result, b->m_region); break;
    case RGN_DIFF: status = cairo_region_subtract(result, b->m_region); break;
    default: status = CAIRO_STATUS_INVALID_INDEX; break;
    }
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_region_destroy(result);
        return ERROR;
    }
    Adopt(result);
    return GetRegionType();
}

int CRgn::GetRgnBox(LPRECT rect) const {
    if (!m_region)
        return ERROR;
    CRect box;
    if (!cairo_region_is_empty(m_region)) {
        cairo_rectangle_int_t e;
        cairo_region_get_extents(m_region, &e);
        // cairo gives width and height; these become the exclusive right and bottom.
        box.SetRect(e.x, e.y, e.x + e.width, e.y + e.height);
    }
    *rect = box;
    return GetRegionType();
}

int CRgn::OffsetRgn(int dx, int dy) {
    if (!m_region)
        return ERROR;
    cairo_region_translate(m_region, dx, dy);
    return GetRegionType();
}

// An uncreated region contains no point.
BOOL CRgn::PtInRegion(int x, int y) const { return m_region && cairo_region_contains_point(m_region, x, y); }

BOOL CRgn::RectInRegion(LPCRECT rect) const {
    if (!m_region)
        return FALSE;
    cairo_rectangle_int_t r = ToCairo(Normalized(rect->left, rect->top, rect->right, rect->bottom));
    // A rectangle wholly or partly inside counts; only CAIRO_REGION_OVERLAP_OUT gives FALSE.
    return cairo_region_contains_rectangle(m_region, &r) != CAIRO_REGION_OVERLAP_OUT;
}

BOOL CRgn::EqualRgn(const CRgn* other) const {
    // If either region is uncreated, the result is FALSE, even when both are.
    return m_region && other && other->m_region && cairo_region_equal(m_region, other->m_region);
}

std::vector<CRect> CRgn::GetRects() const {
    std::vector<CRect> out;
    if (!m_region)
        return out;
    int n = cairo_region_num_rectangles(m_region);
    for (int i = 0; i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(m_region, i, &r);
        // Each rectangle's width and height are turned back into exclusive right and bottom edges.
        out.emplace_back(r.x, r.y, r.x + r.width, r.y + r.height);
    }
    return out;
}
