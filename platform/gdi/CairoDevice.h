// The product's device: an RGB image (CSurface) drawn by cairo for shapes, pango for text, and
// our own loops for raster operations, which must land exactly on the pixels GDI defines.
#pragma once

#include "platform/gdi/Device.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

// An RGB image: the pixels a DC draws into. A new surface is white.
class CSurface {
public:
    CSurface(int width, int height);
    ~CSurface();
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // The colour at (x, y); CLR_INVALID outside the surface.
    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF color);
    cairo_surface_t* GetCairoSurface() const { return m_surface; }

    // Direct access for the raster loops: words 0x00RRGGBB. Call Flush before reading and
    // MarkDirty after writing so cairo sees the change.
    DWORD* Row(int y) const;
    void Flush() const;
    void MarkDirty() const;

    static constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

private:
    int m_width;
    int m_height;
    cairo_surface_t* m_surface;
};

constexpr COLORREF CLR_INVALID = CSurface::CLR_INVALID;

// COLORREF (0x00BBGGRR) and pixel words (0x00RRGGBB) differ in byte order: converted only here.
inline DWORD PixelFromColor(COLORREF c) {
    return (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8) | GetBValue(c);
}
inline COLORREF ColorFromPixel(DWORD p) {
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}
// The nearest of black and white, as a monochrome bitmap stores a colour.
COLORREF MonoColor(COLORREF c);

class CairoDevice : public Device {
public:
    // Draws into `surface`, which the caller keeps alive; a monochrome device stores every colour
    // as the nearest of black and white and draws text without grey edges.
    explicit CairoDevice(CSurface* surface, bool monochrome = false);

    int GetWidth() const override { return m_surface->GetWidth(); }
    int GetHeight() const override { return m_surface->GetHeight(); }
    CSurface* GetPixels() override { return m_surface; }
    bool IsMonochrome() const override { return m_monochrome; }

    void RasterOp(const CRect& rect, DWORD rop, const BlitSource* source, const DeviceState& state) override;
    void Polygons(const std::vector<std::vector<DPoint>>& polygons, const DeviceState& state) override;
    void Polyline(const std::vector<DPoint>& points, const DeviceState& state) override;
    void Ellipse(const CRect& box, const DeviceState& state) override;
    void Arc(ArcKind kind, const CRect& box, DPoint start, DPoint end, bool clockwise,
             const DeviceState& state) override;
    void TextRun(const CString& text, DPoint origin, double angle, const DeviceState& state) override;
    CSize MeasureText(const CString& text, const FontRequest& font) override;
    FontMetrics GetFontMetrics(const FontRequest& font) override;

private:
    cairo_t* Begin(const DeviceState& state) const;
    bool SetFill(cairo_t* cr, const DeviceState& state) const;
    bool SetStroke(cairo_t* cr, const DeviceState& state, bool background) const;
    void FillAndStroke(cairo_t* cr, const DeviceState& state, bool fill) const;
    COLORREF Store(COLORREF c) const { return m_monochrome ? MonoColor(c) : c; }

    CSurface* m_surface;
    bool m_monochrome;
};

// The 8 by 8 hatch of a hatch style: bit x of row y set where a line pixel lies.
bool HatchPixel(int style, int x, int y);
