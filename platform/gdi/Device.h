// The device below a CDC: primitives in device pixels (y down). The DC does all state keeping,
// mapping and text layout, and hands each primitive a snapshot of the state it draws with.
// Two devices exist: the cairo device that draws into an image (the product) and the recording
// device that lists the calls (tests).
#pragma once

#include "platform/core/CString.h"
#include "platform/gdi/Region.h"

#include <memory>
#include <vector>

// Ternary raster operations (the ones the layer evaluates).
constexpr DWORD SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
                SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6, MERGECOPY = 0x00C000CA,
                MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049,
                DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;
// TRUE for the operations above; the blits refuse every other code.
bool IsKnownRop(DWORD rop);
// Whether an operation reads the source or the pattern.
inline bool RopUsesSource(DWORD rop) { DWORD b = (rop >> 16) & 0xFF; return ((b >> 2) & 0x33) != (b & 0x33); }
inline bool RopUsesPattern(DWORD rop) { DWORD b = (rop >> 16) & 0xFF; return ((b >> 4) & 0x0F) != (b & 0x0F); }

// Background modes.
enum { TRANSPARENT = 1, OPAQUE = 2 };
// Arc directions.
enum { AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2 };

struct DPoint {
    double x = 0, y = 0;
    bool operator==(const DPoint&) const = default;
};

// A font as the device is asked for it: the logical font and its height already in device pixels
// (same sign rules as lfHeight: negative em, positive cell, 0 default).
struct FontRequest {
    LOGFONT lf{};
    double height = 0;
    double width = 0;
};

struct FontMetrics {
    int height = 0;   // ascent + descent: one line
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

// What a primitive draws with: a snapshot of the DC's state.
struct DeviceState {
    std::shared_ptr<const PenData> pen;
    double penWidth = 1;   // in device pixels, at least 1
    std::shared_ptr<const BrushData> brush;
    FontRequest font;
    COLORREF textColor = 0;
    COLORREF bkColor = 0x00FFFFFF;
    int bkMode = OPAQUE;
    int polyFillMode = ALTERNATE;
    int arcDirection = AD_COUNTERCLOCKWISE;
    // The clip in device pixels; null means the whole device.
    std::shared_ptr<const CRgn> clip;
};

enum class ArcKind { Arc, Chord, Pie };

// A blit's source: pixels of another device, placed so that source (x, y) lands on destination
// (x - dx, y - dy), with the colour conversion the two formats need.
struct BlitSource {
    const CSurface* pixels = nullptr;
    int dx = 0, dy = 0;
    enum class Convert { None, ColourToMono, MonoToColour } convert = Convert::None;
    COLORREF srcBkColor = 0;       // colour to mono: this colour becomes white, every other black
    COLORREF dstTextColor = 0;     // mono to colour: black becomes this ...
    COLORREF dstBkColor = 0;       // ... and white this
};

class Device {
public:
    virtual ~Device() = default;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // The pixels behind the device, when it has any.
    virtual CSurface* GetPixels() { return nullptr; }
    virtual bool IsMonochrome() const { return false; }

    // A raster operation over a rectangle: destination, the state's brush as pattern, and the
    // source when given. The rectangle is already normalised.
    virtual void RasterOp(const CRect& rect, DWORD rop, const BlitSource* source, const DeviceState& state) = 0;
    // Polygons filled with the brush under the fill mode, outlined with the pen.
    virtual void Polygons(const std::vector<std::vector<DPoint>>& polygons, const DeviceState& state) = 0;
    // Connected line segments with the pen; the last point is not drawn.
    virtual void Polyline(const std::vector<DPoint>& points, const DeviceState& state) = 0;
    // The ellipse inscribed in `box` (right and bottom outside), filled and outlined.
    virtual void Ellipse(const CRect& box, const DeviceState& state) = 0;
    // An arc of the ellipse in `box` from the radial through `start` to the radial through
    // `end`, counter-clockwise on the screen unless `clockwise`; chords and pies are filled.
    virtual void Arc(ArcKind kind, const CRect& box, DPoint start, DPoint end, bool clockwise,
                     const DeviceState& state) = 0;
    // One line of text with the top-left corner of its cell at `origin`, turned by `angle`
    // degrees counter-clockwise about it; OPAQUE fills the turned cell first.
    virtual void TextRun(const CString& text, DPoint origin, double angle, const DeviceState& state) = 0;
    virtual CSize MeasureText(const CString& text, const FontRequest& font) = 0;
    virtual FontMetrics GetFontMetrics(const FontRequest& font) = 0;
};
