// The image device: raster operations in our own loops (exact pixels), shapes through cairo with
// antialiasing off so that fills and lines land on whole pixels, text through pango.
#include "platform/gdi/CairoDevice.h"

#include "platform/core/Codepage.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <pango/pangocairo.h>

namespace {

// ---------------------------------------------------------------- text through pango

PangoFontMap* g_fontMap = nullptr;
// Shared pango context for metrics and extents only, created on first use by MeasuringContext and
// released by the exit handler that FontMap registers; drawing never uses it, since TextRun makes
// its own context with the surface's antialias setting.
PangoContext* g_measuringContext = nullptr;

// One font map for the process (pango caches faces in it), released at exit. The libraries' own
// static caches stay until the process ends: resetting cairo's or finishing fontconfig at exit
// aborts the process whenever one of their objects is still alive somewhere.
PangoFontMap* FontMap() {
    // The exit handler is registered only inside this branch, so it is registered once however
    // often the map is asked for. It drops the measuring context before the map because that
    // context was created from the map, then clears both pointers.
    if (!g_fontMap) {
        g_fontMap = pango_cairo_font_map_new();
        std::atexit([] {
            if (g_measuringContext)
                g_object_unref(g_measuringContext);
            g_object_unref(g_fontMap);
            g_measuringContext = nullptr;
            g_fontMap = nullptr;
        });
    }
    return g_fontMap;
}

// Hinting off so that a run measures the same on every surface it is drawn on.
void ApplyFontOptions(PangoContext* context, bool monochrome) {
    // The context keeps its own copy of the options, which is why they can be destroyed right
    // after. Because metric hinting is off on both the measuring and the drawing contexts, a width
    // from MeasureText matches what TextRun draws.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // A monochrome surface gets no glyph antialiasing, so each glyph pixel is either the text
    // colour or left as it was, never a blend that a 1-bit image could not hold.
    cairo_font_options_set_antialias(options, monochrome ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

// Always greyscale options: the antialias mode does not change metrics because metric hinting is
// off.
PangoContext* MeasuringContext() {
    if (!g_measuringContext) {
        PangoFontMap* map = FontMap();
        g_measuringContext = pango_font_map_create_context(map);
        ApplyFontOptions(g_measuringContext, false);
    }
    return g_measuringContext;
}

// Windows face names to the generic families fontconfig resolves; other names are asked for as
// they are, with fontconfig's fallback.
const char* FamilyFor(const LOGFONT& lf) {
    static const struct { const char* face; const char* family; } kFaces[] = {
        {"MS Sans Serif", "Sans"}, {"MS Shell Dlg", "Sans"}, {"MS Shell Dlg 2", "Sans"}, {"System", "Sans"},
        {"Arial", "Arial,Liberation Sans,Sans"}, {"Helvetica", "Sans"}, {"Tahoma", "Sans"},
        {"Times New Roman", "Times New Roman,Liberation Serif,Serif"}, {"MS Serif", "Serif"},
        {"Courier New", "Courier New,Liberation Mono,Monospace"}, {"Courier", "Monospace"},
    };
    // lfFaceName may fill its whole array with no terminator; copying it into a buffer one byte
    // longer and zeroed keeps strcasecmp inside the name.
    char face[sizeof lf.lfFaceName + 1] = {};
    std::memcpy(face, lf.lfFaceName, sizeof lf.lfFaceName);
    for (const auto& f : kFaces)
        if (strcasecmp(face, f.face) == 0)
            return f.family;
    // A non-empty name that is not in the table returns null, and Describe then asks for that name
    // with Sans as fallback. Only an empty name chooses a family from the high nibble of
    // lfPitchAndFamily; FF_SWISS, FF_DONTCARE and any other value give Sans.
    if (face[0])
        return nullptr;
    switch (lf.lfPitchAndFamily & 0xF0) {
    case FF_ROMAN: return "Serif";
    case FF_MODERN: return "Monospace";
    default: return "Sans";
    }
}

// Returns a new description that the caller must free.
PangoFontDescription* Describe(const LOGFONT& lf, double em) {
    PangoFontDescription* desc = pango_font_description_new();
    const char* family = FamilyFor(lf);
    if (family) {
        pango_font_description_set_family(desc, family);
    } else {
        char face[sizeof lf.lfFaceName + 1] = {};
        std::memcpy(face, lf.lfFaceName, sizeof lf.lfFaceName);
        // Face names are held in code page 1252, but pango takes UTF-8. The ",Sans" suffix makes a
        // family list, so a face that is not installed still resolves to something.
        std::string list = Utf8FromCp1252(face) + ",Sans";
        pango_font_description_set_family(desc, list.c_str());
    }
    // A weight of 0 or below is the default 400; other values are clamped to pango's range, so
    // 1200 becomes 1000 and 50 becomes 100.
    int weight = lf.lfWeight <= 0 ? 400 : std::clamp(static_cast<int>(lf.lfWeight), 100, 1000);
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(desc, lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // The size is in device pixels, scaled to pango units; an em under one pixel, such as 0.4, is
    // raised to 1.
    pango_font_description_set_absolute_size(desc, std::max(em, 1.0) * PANGO_SCALE);
    return desc;
}

struct RawMetrics {
    double ascent, descent, aveWidth;
};

RawMetrics MetricsAt(const LOGFONT& lf, double em) {
    PangoFontDescription* desc = Describe(lf, em);
    // Pango units are divided by PANGO_SCALE to give pixels as doubles; rounding is left to the
    // callers.
    PangoFontMetrics* m = pango_context_get_metrics(MeasuringContext(), desc, nullptr);
    RawMetrics r{pango_font_metrics_get_ascent(m) / double(PANGO_SCALE),
                 pango_font_metrics_get_descent(m) / double(PANGO_SCALE),
                 pango_font_metrics_get_approximate_char_width(m) / double(PANGO_SCALE)};
    pango_font_metrics_unref(m);
    pango_font_description_free(desc);
    return r;
}

// The em size in pixels: a negative height is the em, a positive one the cell (ascent plus
// descent), 0 the default 12 pixels.
double EmOf(const FontRequest& font) {
    if (font.height < 0)
        return -font.height;
    if (font.height == 0)
        return 12;
    // A positive height is a cell height, so the font is measured at em 100 to find the cell-to-em
    // ratio. For example, if ascent plus descent at em 100 is 117, a height of 20 gives an em of
    // 20 * 100 / 117, about 17.1. If the cell measures 0, the height itself is used as the em.
    RawMetrics ref = MetricsAt(font.lf, 100);
    double cell = ref.ascent + ref.descent;
    return cell > 0 ? font.height * 100 / cell : font.height;
}

// A non-zero width asks for that average character width: a horizontal scale.
double WidthScale(const FontRequest& font, double em) {
    // Zero or negative asks for the natural width. For example, a width of 8 with a natural
    // average of 6.4 gives 1.25. MeasureText and TextRun apply this scale only along x.
    if (font.width <= 0)
        return 1;
    RawMetrics m = MetricsAt(font.lf, em);
    return m.aveWidth > 0 ? font.width / m.aveWidth : 1;
}

// Returns a new layout that the caller unrefs. The underline and strikeout attributes are created
// with their default range, which covers the whole text; the layout keeps its own reference to the
// list.
PangoLayout* MakeLayout(PangoContext* context, const CString& text, const LOGFONT& lf, double em) {
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* desc = Describe(lf, em);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    if (lf.lfUnderline || lf.lfStrikeOut) {
        PangoAttrList* attrs = pango_attr_list_new();
        if (lf.lfUnderline)
            pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (lf.lfStrikeOut)
            pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    std::string utf8 = Utf8FromCp1252(text.str());
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    return layout;
}

// ---------------------------------------------------------------- raster operations

// Bitwise evaluation of a ternary raster operation: bit (p << 2 | s << 1 | d) of the code byte
// gives the result bit.
DWORD Rop3(DWORD code, DWORD p, DWORD s, DWORD d) {
    // These common codes return exactly what the general loop below would give, without eight
    // passes.
    switch (code) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x55: return ~d;
    case 0x33: return ~s;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    default: break;
    }
    // Each set bit i of the code adds the minterm in which p, s and d match bits 2, 1 and 0 of i.
    // For example, 0xCC sets bits 2, 3, 6 and 7, exactly the minterms with s set, so the result is
    // s. The complements set the top byte, which callers mask off.
    DWORD r = 0;
    for (int i = 0; i < 8; ++i)
        if ((code >> i) & 1)
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return r;
}

// The brush's colour at device pixel (x, y); FALSE where it leaves the pixel alone (a null
// brush, the gaps of a hatch in TRANSPARENT mode).
bool BrushColor(const DeviceState& state, int x, int y, COLORREF* out) {
    const BrushData* b = state.brush.get();
    if (!b || b->style == BS_NULL)
        return false;
    switch (b->style) {
    case BS_HATCHED:
        // Hatches use the device pixel modulo 8, so they line up with the device origin whatever
        // shape is filled. For example, HS_HORIZONTAL draws device row 15, because 15 & 7 is 7.
        if (HatchPixel(b->hatch, x & 7, y & 7)) {
            *out = b->color;
            return true;
        }
        if (state.bkMode == TRANSPARENT)
            return false;
        *out = state.bkColor;
        return true;
    case BS_PATTERN: {
        const BitmapData* bm = b->pattern.get();
        if (!bm || bm->width <= 0 || bm->height <= 0)
            return false;
        // This is a modulo that stays non-negative for negative coordinates. For example, x = -1
        // with width 8 gives (-1 + 8) % 8 = 7, so the tiling continues across 0.
        int px = ((x % bm->width) + bm->width) % bm->width;
        int py = ((y % bm->height) + bm->height) % bm->height;
        COLORREF c = bm->pixels->GetPixel(px, py);
        // In a monochrome pattern, black takes the DC's text colour and every other value takes
        // its background colour.
        if (bm->monochrome)
            c = (c == RGB(0, 0, 0)) ? state.textColor : state.bkColor;
        *out = c;
        return true;
    }
    // Solid and any other style use the brush colour.
    default:
        *out = b->color;
        return true;
    }
}

// Clips the device rectangle to the surface and then to each clip rectangle in turn. The result is
// empty when the rectangle misses the surface, and also when a clip exists with no rectangles.
std::vector<CRect> Visible(const CRect& rect, int width, int height, const DeviceState& state) {
    CRect r;
    CRect bounds(0, 0, width, height);
    std::vector<CRect> out;
    if (!r.IntersectRect(&rect, &bounds))
        return out;
    if (!state.clip) {
        out.push_back(r);
        return out;
    }
    for (const CRect& c : state.clip->GetRects()) {
        CRect part;
        if (part.IntersectRect(&c, &r))
            out.push_back(part);
    }
    return out;
}

void SetColor(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

}  // namespace

// Marks the set pixels of an 8 x 8 hatch cell. For example, HS_BDIAGONAL sets (3, 4), since 3 + 4
// = 7; an unknown style sets none.
bool HatchPixel(int style, int x, int y) {
    switch (style) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 7 || y == 7;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
    }
}

// The weights sum to 100, so luminance is 100 times a weighted mean, and the threshold is a mean
// of 128. RGB(128,128,128) gives 12800 and becomes white; RGB(127,127,127) gives 12700 and becomes
// black.
COLORREF MonoColor(COLORREF c) {
    int luminance = GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11;
    return luminance >= 128 * 100 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

// ---------------------------------------------------------------- surface

CSurface::CSurface(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 1), std::max(height, 1))) {
    // The cairo image is at least 1 x 1 while the stored size may be 0, in which case the fill
    // loop does nothing. Flushing before writing through Row and marking dirty afterwards brackets
    // every direct pixel access in this file.
    Flush();
    for (int y = 0; y < m_height; ++y)
        std::fill(Row(y), Row(y) + m_width, 0x00FFFFFFu);
    MarkDirty();
}

CSurface::~CSurface() { cairo_surface_destroy(m_surface); }

// The stride comes from cairo and may exceed width * 4. y is not checked, so callers keep it
// within 0 and the height.
DWORD* CSurface::Row(int y) const {
    unsigned char* data = cairo_image_surface_get_data(m_surface);
    return reinterpret_cast<DWORD*>(data + static_cast<size_t>(y) * cairo_image_surface_get_stride(m_surface));
}

void CSurface::Flush() const { cairo_surface_flush(m_surface); }
void CSurface::MarkDirty() const { cairo_surface_mark_dirty(m_surface); }

COLORREF CSurface::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    Flush();
    // An RGB24 pixel's top byte is unused, so it is masked off before conversion.
    return ColorFromPixel(Row(y)[x] & 0x00FFFFFFu);
}

void CSurface::SetPixel(int x, int y, COLORREF color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    Flush();
    Row(y)[x] = PixelFromColor(color);
    MarkDirty();
}

// ---------------------------------------------------------------- device

CairoDevice::CairoDevice(CSurface* surface, bool monochrome) : m_surface(surface), m_monochrome(monochrome) {}

void CairoDevice::RasterOp(const CRect& rect, DWORD rop, const BlitSource* source, const DeviceState& state) {
    // The ternary code is bits 16 to 23 of the raster operation.
    const DWORD code = (rop >> 16) & 0xFF;
    const bool usesPattern = RopUsesPattern(rop);
    // An operation that does not read the source, or has no source pixels, leaves s at 0 and reads
    // nothing.
    const bool usesSource = source && source->pixels && RopUsesSource(rop);
    // The conversion colours are turned into pixels once per call, not once per pixel.
    const DWORD srcBk = source ? PixelFromColor(source->srcBkColor) : 0;
    const DWORD toText = source ? PixelFromColor(Store(source->dstTextColor)) : 0;
    const DWORD toBk = source ? PixelFromColor(Store(source->dstBkColor)) : 0;
    // A solid brush is the same everywhere: look it up once.
    const bool solid = state.brush && state.brush->style == BS_SOLID;
    const DWORD solidPattern = solid ? PixelFromColor(Store(state.brush->color)) : 0;
    // Both images are flushed before they are read or written directly through Row; the
    // destination is marked dirty at the end.
    m_surface->Flush();
    if (usesSource)
        source->pixels->Flush();
    for (const CRect& r : Visible(rect, GetWidth(), GetHeight(), state)) {
        for (int y = r.top; y < r.bottom; ++y) {
            DWORD* row = m_surface->Row(y);
            // Destination pixel (x, y) reads source pixel (x + dx, y + dy). Where that falls
            // outside the source, the destination pixel is left unchanged. For example, dx = -10
            // skips destination columns 0 to 9.
            int sy = y + (source ? source->dy : 0);
            const DWORD* srcRow = nullptr;
            if (usesSource) {
                if (sy < 0 || sy >= source->pixels->GetHeight())
                    continue;
                srcRow = source->pixels->Row(sy);
            }
            for (int x = r.left; x < r.right; ++x) {
                DWORD s = 0;
                if (usesSource) {
                    int sx = x + source->dx;
                    if (sx < 0 || sx >= source->pixels->GetWidth())
                        continue;
                    s = srcRow[sx] & 0x00FFFFFFu;
                    switch (source->convert) {
                    // A source pixel equal to the source background becomes white and every other
                    // becomes black. In the other direction, black becomes the text colour and
                    // every other value becomes the background colour.
                    case BlitSource::Convert::ColourToMono: s = (s == srcBk) ? 0x00FFFFFFu : 0; break;
                    case BlitSource::Convert::MonoToColour: s = (s == 0) ? toText : toBk; break;
                    case BlitSource::Convert::None: break;
                    }
                }
                DWORD p = solidPattern;
                // A non-solid brush is looked up per device pixel. A pixel it leaves alone (a null
                // brush, a transparent hatch gap) keeps the destination's value.
                if (usesPattern && !solid) {
                    COLORREF c;
                    if (!BrushColor(state, x, y, &c))
                        continue;
                    p = PixelFromColor(Store(c));
                }
                DWORD d = row[x] & 0x00FFFFFFu;
                row[x] = Rop3(code, p, s, d) & 0x00FFFFFFu;
            }
        }
    }
    m_surface->MarkDirty();
}

// The caller owns the returned context and destroys it. The clip is the union of its rectangles as
// one path. A clip with no rectangles clips everything away, while a null clip leaves the whole
// surface open.
cairo_t* CairoDevice::Begin(const DeviceState& state) const {
    cairo_t* cr = cairo_create(m_surface->GetCairoSurface());
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    if (state.clip) {
        for (const CRect& c : state.clip->GetRects())
            cairo_rectangle(cr, c.left, c.top, c.Width(), c.Height());
        cairo_clip(cr);
    }
    return cr;
}

// The brush as cairo source; FALSE for a null brush.
bool CairoDevice::SetFill(cairo_t* cr, const DeviceState& state) const {
    const BrushData* b = state.brush.get();
    if (!b || b->style == BS_NULL)
        return false;
    if (b->style == BS_SOLID) {
        SetColor(cr, Store(b->color));
        return true;
    }
    // Hatches, and any style that is neither solid nor a pattern, use an 8 x 8 tile. A pattern
    // uses its bitmap's size.
    int w = 8, h = 8;
    if (b->style == BS_PATTERN) {
        if (!b->pattern || b->pattern->width <= 0 || b->pattern->height <= 0)
            return false;
        w = b->pattern->width;
        h = b->pattern->height;
    }
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(tile);
    unsigned char* data = cairo_image_surface_get_data(tile);
    int stride = cairo_image_surface_get_stride(tile);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<DWORD*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            COLORREF c;
            // The tile is evaluated at tile coordinates and repeats from device (0, 0), because
            // every caller fills with the identity matrix. This makes fills line up with the
            // per-pixel lookup of RasterOp. Pixels the brush leaves alone get alpha 0, so they
            // stay untouched.
            row[x] = BrushColor(state, x, y, &c) ? (0xFF000000u | PixelFromColor(Store(c))) : 0;
        }
    }
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pattern);
    // The context holds its own references to the pattern and the pattern to the tile, so both can
    // be released here.
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(tile);
    return true;
}

// The pen as cairo source and line settings; FALSE for a null pen. `background` sets up the
// gaps of a styled pen instead (OPAQUE mode fills them with the background colour).
bool CairoDevice::SetStroke(cairo_t* cr, const DeviceState& state, bool background) const {
    const PenData* pen = state.pen.get();
    if (!pen || (pen->style & PS_STYLE_MASK) == PS_NULL)
        return false;
    int style = pen->style & PS_STYLE_MASK;
    // Widths below one pixel, including 0, are stroked one pixel wide.
    double width = std::max(1.0, state.penWidth);
    // A styled pen wider than one pixel draws solid.
    bool styled = style >= PS_DASH && style <= PS_DASHDOTDOT && width <= 1;
    // The gap pass runs only for a styled pen in OPAQUE mode.
    if (background && (!styled || state.bkMode != OPAQUE))
        return false;
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    if (background) {
        SetColor(cr, Store(state.bkColor));
        return true;
    }
    SetColor(cr, Store(pen->color));
    if (styled) {
        // The dash lengths are in device pixels; for example, PS_DASH is 18 on and 6 off. The
        // default branch is PS_DASHDOTDOT, the only styled value left.
        static const double dash[] = {18, 6}, dot[] = {3, 3}, dashDot[] = {9, 6, 3, 6},
                            dashDotDot[] = {9, 3, 3, 3, 3, 3};
        switch (style) {
        case PS_DASH: cairo_set_dash(cr, dash, 2, 0); break;
        case PS_DOT: cairo_set_dash(cr, dot, 2, 0); break;
        case PS_DASHDOT: cairo_set_dash(cr, dashDot, 4, 0); break;
        default: cairo_set_dash(cr, dashDotDot, 6, 0); break;
        }
    }
    return true;
}

// Fills first, then the background-coloured stroke under the dash gaps, then the pen, so the
// dashes sit on top. The path is kept between steps and cleared at the end.
void CairoDevice::FillAndStroke(cairo_t* cr, const DeviceState& state, bool fill) const {
    if (fill && SetFill(cr, state)) {
        cairo_set_fill_rule(cr, state.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill_preserve(cr);
    }
    if (SetStroke(cr, state, true))
        cairo_stroke_preserve(cr);
    if (SetStroke(cr, state, false))
        cairo_stroke_preserve(cr);
    cairo_new_path(cr);
}

void CairoDevice::Polygons(const std::vector<std::vector<DPoint>>& polygons, const DeviceState& state) {
    cairo_t* cr = Begin(state);
    // The fill uses the points as they are (pixel centres inside are filled, as for regions);
    // the outline is drawn through the same points shifted to pixel centres.
    for (const auto& poly : polygons) {
        // The first pass builds the unshifted fill path. Because FillAndStroke gets fill FALSE,
        // the shifted outline path of the second pass is only stroked.
        for (size_t i = 0; i < poly.size(); ++i)
            (i == 0 ? cairo_move_to : cairo_line_to)(cr, poly[i].x, poly[i].y);
        cairo_close_path(cr);
    }
    if (SetFill(cr, state)) {
        cairo_set_fill_rule(cr, state.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill_preserve(cr);
    }
    cairo_new_path(cr);
    for (const auto& poly : polygons) {
        for (size_t i = 0; i < poly.size(); ++i)
            (i == 0 ? cairo_move_to : cairo_line_to)(cr, poly[i].x + 0.5, poly[i].y + 0.5);
        cairo_close_path(cr);
    }
    FillAndStroke(cr, state, false);
    cairo_destroy(cr);
}

void CairoDevice::Polyline(const std::vector<DPoint>& points, const DeviceState& state) {
    if (points.size() < 2)
        return;
    cairo_t* cr = Begin(state);
    // Through pixel centres, starting half a pixel before the first and ending half a pixel
    // before the last, so that the first pixel is drawn and the last is not.
    auto along = [](DPoint a, DPoint b) {
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        return len > 0 ? DPoint{dx / len * 0.5, dy / len * 0.5} : DPoint{};
    };
    // Example: (0,0) to (10,0) gives offsets of (0.5, 0). After the 0.5 translation the stroke
    // runs from x = 0 to x = 10 on y = 0.5, and with butt caps it covers pixels 0 to 9, leaving
    // out the last point's pixel. A zero-length first or last segment gets no offset.
    DPoint first = along(points[0], points[1]);
    DPoint last = along(points[points.size() - 2], points.back());
    cairo_translate(cr, 0.5, 0.5);
    cairo_move_to(cr, points[0].x - first.x, points[0].y - first.y);
    for (size_t i = 1; i + 1 < points.size(); ++i)
        cairo_line_to(cr, points[i].x, points[i].y);
    cairo_line_to(cr, points.back().x - last.x, points.back().y - last.y);
    // The points are already fixed in device space; resetting the matrix keeps the stroke's width
    // and dashes in device pixels.
    cairo_identity_matrix(cr);
    FillAndStroke(cr, state, false);
    cairo_destroy(cr);
}

namespace {

// A box's radii (through its outer pixel centres) and centre, reckoned in double: a metafile's
// coordinates may lie anywhere in the int range, where their sums overflow.
struct EllipseBox {
    double rx, ry, cx, cy;
};

// Example: box (0, 0, 11, 7) gives a centre of (5.5, 3.5) and radii of 5 and 3, which reach from
// the pixel centre 0.5 to the pixel centre 10.5.
EllipseBox EllipseOf(const CRect& box) {
    double width = static_cast<double>(box.right) - box.left;
    double height = static_cast<double>(box.bottom) - box.top;
    return {(width - 1) / 2.0, (height - 1) / 2.0, (static_cast<double>(box.left) + box.right) / 2.0,
            (static_cast<double>(box.top) + box.bottom) / 2.0};
}

} // namespace

void CairoDevice::Ellipse(const CRect& box, const DeviceState& state) {
    auto [rx, ry, cx, cy] = EllipseOf(box);
    // A box one pixel or less across, or an inverted one, draws nothing.
    if (rx <= 0 || ry <= 0)
        return;
    cairo_t* cr = Begin(state);
    // Centre of the box; the fill reaches its edges, the outline runs through the outer pixel
    // centres.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The fill radius is rx + 0.5, which reaches the box edges: 5.5 from 5.5 spans 0 to 11.
    // Restoring before filling and stroking keeps the line width unscaled.
    cairo_scale(cr, rx + 0.5, ry + 0.5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    if (SetFill(cr, state))
        cairo_fill(cr);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    FillAndStroke(cr, state, false);
    cairo_destroy(cr);
}

void CairoDevice::Arc(ArcKind kind, const CRect& box, DPoint start, DPoint end, bool clockwise,
                      const DeviceState& state) {
    auto [rx, ry, cx, cy] = EllipseOf(box);
    if (rx <= 0 || ry <= 0)
        return;
    // Angles of the radials in the circle the box is a scaled copy of (y down).
    double a0 = std::atan2((start.y - cy) / ry, (start.x - cx) / rx);
    double a1 = std::atan2((end.y - cy) / ry, (end.x - cx) / rx);
    if (a0 == a1)
        a1 += clockwise ? 2 * std::numbers::pi : -2 * std::numbers::pi;   // the same radial: a full turn
    cairo_t* cr = Begin(state);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // Counter-clockwise on the screen is decreasing angle with y down.
    if (clockwise)
        cairo_arc(cr, 0, 0, 1, a0, a1);
    else
        cairo_arc_negative(cr, 0, 0, 1, a0, a1);
    // A pie adds the two radii by closing through the centre; a chord closes straight between the
    // arc's ends. Only these two are filled.
    if (kind == ArcKind::Pie)
        cairo_line_to(cr, 0, 0);
    if (kind != ArcKind::Arc)
        cairo_close_path(cr);
    cairo_restore(cr);
    FillAndStroke(cr, state, kind != ArcKind::Arc);
    cairo_destroy(cr);
}

// Example: em 16 with an ascent of 14.8 and a descent of 3.6 gives 15 and 4, a height of 19 and an
// internal leading of 3. Widths carry the width scale, and the maximum width is at least the
// scaled em.
FontMetrics CairoDevice::GetFontMetrics(const FontRequest& font) {
    double em = EmOf(font);
    RawMetrics m = MetricsAt(font.lf, em);
    FontMetrics out;
    out.ascent = static_cast<int>(std::lround(m.ascent));
    out.descent = static_cast<int>(std::lround(m.descent));
    out.height = out.ascent + out.descent;
    out.internalLeading = std::max(0, out.height - static_cast<int>(std::lround(em)));
    double scale = WidthScale(font, em);
    out.aveCharWidth = std::max(1, static_cast<int>(std::lround(m.aveWidth * scale)));
    out.maxCharWidth = std::max(out.aveCharWidth, static_cast<int>(std::lround(em * scale)));
    return out;
}

CSize CairoDevice::MeasureText(const CString& text, const FontRequest& font) {
    FontMetrics metrics = GetFontMetrics(font);
    // Empty text measures 0 wide but still a full cell high.
    if (text.IsEmpty())
        return CSize(0, metrics.height);
    double em = EmOf(font);
    PangoLayout* layout = MakeLayout(MeasuringContext(), text, font.lf, em);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    // The width is the layout's logical width, scaled along x by the requested width and rounded;
    // the height is always the font's cell height.
    double width = logical.width / double(PANGO_SCALE) * WidthScale(font, em);
    return CSize(static_cast<int>(std::lround(width)), metrics.height);
}

void CairoDevice::TextRun(const CString& text, DPoint origin, double angle, const DeviceState& state) {
    if (text.IsEmpty())
        return;
    const FontRequest& font = state.font;
    double em = EmOf(font);
    double scale = WidthScale(font, em);
    FontMetrics metrics = GetFontMetrics(font);
    cairo_t* cr = Begin(state);
    cairo_translate(cr, origin.x, origin.y);
    // Escapement is counter-clockwise on the screen, and with y down that is a negative cairo
    // angle. The turn is about the origin.
    cairo_rotate(cr, -angle * std::numbers::pi / 180.0);
    // The opaque cell is filled before the width scale is applied, because MeasureText's extent
    // already includes that scale.
    if (state.bkMode == OPAQUE) {
        CSize extent = MeasureText(text, font);
        cairo_rectangle(cr, 0, 0, extent.cx, extent.cy);
        SetColor(cr, Store(state.bkColor));
        cairo_fill(cr);
    }
    cairo_scale(cr, scale, 1);
    // A fresh context per run carries this surface's antialias mode. It is released once the
    // layout has been drawn.
    PangoContext* context = pango_font_map_create_context(FontMap());
    ApplyFontOptions(context, m_monochrome);
    PangoLayout* layout = MakeLayout(context, text, font.lf, em);
    // The layout's baseline goes where the cell's ascent puts it.
    double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    // pango draws the layout with its top at the current point. This shift puts the layout's
    // baseline at the rounded ascent, where the metrics report it.
    cairo_move_to(cr, 0, metrics.ascent - baseline);
    SetColor(cr, Store(state.textColor));
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    g_object_unref(context);
    cairo_destroy(cr);
}
