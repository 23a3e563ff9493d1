// A device that lists every primitive with its device coordinates and the state it was drawn
// with, for tests of what depends on fonts or is geometry. Text metrics are pinned so that layout
// is the same on every machine: for an em of h pixels (a positive, cell height counts as the em),
// every byte advances max(1, h / 2), the ascent is h * 4 / 5 rounded, the descent the rest, and
// one line is h high.
#pragma once

#include "platform/gdi/Device.h"

struct RecordedCall {
    enum class Kind { Raster, Polygons, Polyline, Ellipse, Arc, Text } kind = Kind::Raster;
    CRect rect;                                   // raster rectangle, ellipse or arc box
    DWORD rop = 0;
    bool hasSource = false;
    std::vector<std::vector<DPoint>> polygons;    // polygons; a polyline is the first entry
    ArcKind arcKind = ArcKind::Arc;
    DPoint start, end;                            // arc radial points
    bool clockwise = false;
    CString text;
    DPoint origin;                                // text cell's top-left corner
    double angle = 0;
    CSize extent;                                 // text extent with the pinned metrics
    // The state at the call.
    PenData pen;
    bool hasPen = false;
    double penWidth = 0;
    BrushData brush;
    bool hasBrush = false;
    LOGFONT font{};
    int em = 0;
    COLORREF textColor = 0, bkColor = 0;
    int bkMode = 0;
    int polyFillMode = 0;
    CRect clipBox;                                // the clip's bounding box; the device when none
    bool clipped = false;
};

class RecordingDevice : public Device {
public:
    RecordingDevice(int width = 1000, int height = 1000) : m_width(width), m_height(height) {}

    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }

    void RasterOp(const CRect& rect, DWORD rop, const BlitSource* source, const DeviceState& state) override;
    void Polygons(const std::vector<std::vector<DPoint>>& polygons, const DeviceState& state) override;
    void Polyline(const std::vector<DPoint>& points, const DeviceState& state) override;
    void Ellipse(const CRect& box, const DeviceState& state) override;
    void Arc(ArcKind kind, const CRect& box, DPoint start, DPoint end, bool clockwise,
             const DeviceState& state) override;
    void TextRun(const CString& text, DPoint origin, double angle, const DeviceState& state) override;
    CSize MeasureText(const CString& text, const FontRequest& font) override;
    FontMetrics GetFontMetrics(const FontRequest& font) override;

    const std::vector<RecordedCall>& Calls() const { return m_calls; }
    // The calls of one kind, in order.
    std::vector<RecordedCall> CallsOf(RecordedCall::Kind kind) const;
    void Clear() { m_calls.clear(); }

    // The pinned em of a font request.
    static int EmOf(const FontRequest& font);

private:
    RecordedCall& Add(RecordedCall::Kind kind, const DeviceState& state);

    int m_width;
    int m_height;
    std::vector<RecordedCall> m_calls;
};
