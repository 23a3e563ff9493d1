// The recording device: every primitive appended to a list with its state.
#include "platform/gdi/RecordingDevice.h"

#include <algorithm>
#include <cmath>

// Zero height falls back to an em of 12; any other height counts by its absolute value, rounded
// and at least 1, so -15.4 gives 15.
int RecordingDevice::EmOf(const FontRequest& font) {
    if (font.height == 0)
        return 12;
    return std::max(1, static_cast<int>(std::lround(std::fabs(font.height))));
}

FontMetrics RecordingDevice::GetFontMetrics(const FontRequest& font) {
    int em = EmOf(font);
    FontMetrics m;
    m.height = em;
    // Integer form of em * 4 / 5 rounded to nearest: em 12 gives (48 + 2) / 5 = 10, leaving a
    // descent of 2.
    m.ascent = (em * 4 + 2) / 5;
    m.descent = em - m.ascent;
    // A positive requested width wins, rounded; otherwise half the em, at least 1, so em 1 still
    // advances 1.
    m.aveCharWidth = font.width > 0 ? static_cast<int>(std::lround(font.width)) : std::max(1, em / 2);
    m.maxCharWidth = m.aveCharWidth;
    return m;
}

CSize RecordingDevice::MeasureText(const CString& text, const FontRequest& font) {
    FontMetrics m = GetFontMetrics(font);
    // Every character advances the same amount, so "abc" at em 12 measures 3 * 6 = 18 wide and 12
    // high.
    return CSize(text.GetLength() * m.aveCharWidth, m.height);
}

// Pen, brush and font are copied by value, so later changes to the state do not alter recorded
// calls. The returned reference is invalidated by the next push_back into m_calls.
RecordedCall& RecordingDevice::Add(RecordedCall::Kind kind, const DeviceState& state) {
    RecordedCall call;
    call.kind = kind;
    if (state.pen) {
        call.pen = *state.pen;
        call.hasPen = true;
    }
    call.penWidth = state.penWidth;
    if (state.brush) {
        call.brush = *state.brush;
        call.hasBrush = true;
    }
    call.font = state.font.lf;
    call.em = EmOf(state.font);
    call.textColor = state.textColor;
    call.bkColor = state.bkColor;
    call.bkMode = state.bkMode;
    call.polyFillMode = state.polyFillMode;
    call.clipped = state.clip != nullptr;
    if (state.clip)
        state.clip->GetRgnBox(&call.clipBox);
    else
        call.clipBox = CRect(0, 0, m_width, m_height);
    m_calls.push_back(std::move(call));
    return m_calls.back();
}

void RecordingDevice::RasterOp(const CRect& rect, DWORD rop, const BlitSource* source, const DeviceState& state) {
    RecordedCall& call = Add(RecordedCall::Kind::Raster, state);
    call.rect = rect;
    call.rop = rop;
    // Only the presence of a source is kept, not its pixels.
    call.hasSource = source != nullptr;
}

void RecordingDevice::Polygons(const std::vector<std::vector<DPoint>>& polygons, const DeviceState& state) {
    Add(RecordedCall::Kind::Polygons, state).polygons = polygons;
}

void RecordingDevice::Polyline(const std::vector<DPoint>& points, const DeviceState& state) {
    // A polyline is stored as the single entry of polygons.
    Add(RecordedCall::Kind::Polyline, state).polygons.push_back(points);
}

void RecordingDevice::Ellipse(const CRect& box, const DeviceState& state) {
    Add(RecordedCall::Kind::Ellipse, state).rect = box;
}

void RecordingDevice::Arc(ArcKind kind, const CRect& box, DPoint start, DPoint end, bool clockwise,
                          const DeviceState& state) {
    RecordedCall& call = Add(RecordedCall::Kind::Arc, state);
    call.arcKind = kind;
    call.rect = box;
    call.start = start;
    call.end = end;
    call.clockwise = clockwise;
}

void RecordingDevice::TextRun(const CString& text, DPoint origin, double angle, const DeviceState& state) {
    CSize extent = MeasureText(text, state.font);
    RecordedCall& call = Add(RecordedCall::Kind::Text, state);
    call.text = text;
    call.origin = origin;
    call.angle = angle;
    call.extent = extent;
}

std::vector<RecordedCall> RecordingDevice::CallsOf(RecordedCall::Kind kind) const {
    std::vector<RecordedCall> out;
    // copy_if keeps recording order and returns copies, not references into m_calls.
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(out),
                 [kind](const RecordedCall& c) { return c.kind == kind; });
    return out;
}
