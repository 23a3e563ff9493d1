// The device context: state, mapping, object selection, clipping, shapes, raster operations and
// text layout over a Device.
#include "platform/gdi/CDC.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <strings.h>
#include <utility>

namespace {

// Resolution used by GetDeviceCaps for any DC that has no resolution of its own (m_logPixelsX/Y
// zero); it starts at 96 and changes only through SetScreenResolution.
int g_screenLogPixelsX = 96;
int g_screenLogPixelsY = 96;

// Rounds half up: 2.5 gives 3 and -2.5 gives floor(-2.0) = -2. Values at or past the int range are
// clamped to INT_MAX or INT_MIN, so scaled coordinates never wrap.
int Round(double v) {
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(std::floor(v + 0.5));
}

// Removes the prefix marks: "&x" shows x, "&&" shows "&".
CString StripPrefix(const CString& text) {
    // A lone '&' at the very end has no character after it to show, so it is dropped; "a&&b" gives
    // "a&b" and "a&" gives "a".
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        char c = text[i];
        if (c == '&' && i + 1 < text.GetLength()) {
            out += text[++i];
            continue;
        }
        if (c != '&')
            out += c;
    }
    return out;
}

// Lines split at CR/LF, CR or LF.
std::vector<CString> SplitLines(const CString& text) {
    // Always returns at least one line: "" gives {""}, "a\n" gives {"a", ""} and "a\r\nb" gives
    // {"a", "b"}, because a CR directly followed by LF counts as a single break.
    std::vector<CString> lines;
    CString line;
    for (int i = 0; i < text.GetLength(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.Empty();
            if (c == '\r' && i + 1 < text.GetLength() && text[i + 1] == '\n')
                ++i;
            continue;
        }
        line += c;
    }
    lines.push_back(line);
    return lines;
}

// One static white solid brush shared by every DC; Reset copies it into a fresh shared_ptr for the
// brush slot.
const BrushData& DefaultBrushData() {
    static const BrushData data{BS_SOLID, RGB(255, 255, 255), 0, nullptr};
    return data;
}

}  // namespace

// Zero or negative values fall back to 96, so GetDeviceCaps never reports a zero resolution, which
// SetMapMode and HORZSIZE/VERTSIZE would divide by.
void CDC::SetScreenResolution(int logPixelsX, int logPixelsY) {
    g_screenLogPixelsX = logPixelsX > 0 ? logPixelsX : 96;
    g_screenLogPixelsY = logPixelsY > 0 ? logPixelsY : 96;
}

// ---------------------------------------------------------------- life

CDC::CDC() { Reset(); }

CDC::~CDC() = default;

// Returns the DC to a fresh state: no device, no saved levels, screen resolution and default
// objects. The owned device is released before the owned surface, because that device was built
// over the surface.
void CDC::Reset() {
    m_state = State();
    m_saved.clear();
    m_device = nullptr;
    m_ownedDevice.reset();
    m_ownedSurface.reset();
    m_memoryDC = false;
    m_logPixelsX = m_logPixelsY = 0;
    m_bPrinting = FALSE;
    // Defaults: black pen, white brush, the system font, the default palette.
    m_state.pen.data = static_cast<CPen*>(GetStockObject(BLACK_PEN))->Data();
    m_state.brush.data = std::make_shared<const BrushData>(DefaultBrushData());
    m_state.font.data = static_cast<CFont*>(GetStockObject(SYSTEM_FONT))->Data();
    m_state.palette.data = static_cast<CPalette*>(GetStockObject(DEFAULT_PALETTE))->Data();
}

BOOL CDC::DeleteDC() {
    Reset();
    return TRUE;
}

void CDC::Attach(CSurface* surface) {
    // Replaces any device the DC owned with one over `surface`; a null surface leaves the DC
    // without a device. The mapping and selected objects are left as they are.
    m_ownedDevice = surface ? std::make_unique<CairoDevice>(surface) : nullptr;
    m_device = m_ownedDevice.get();
}

// The DC does not own `device`, so the caller must keep it alive while it is attached. A zero
// resolution makes GetDeviceCaps fall back to the screen values.
void CDC::AttachDevice(Device* device, int logPixelsX, int logPixelsY, BOOL bPrinting) {
    m_ownedDevice.reset();
    m_device = device;
    m_logPixelsX = logPixelsX;
    m_logPixelsY = logPixelsY;
    m_bPrinting = bPrinting;
}

// Starts a memory DC with a 1×1 bitmap so it has a device to draw on right away; only the
// resolution is taken from `pDC`, and a null `pDC` keeps the screen resolution.
BOOL CDC::CreateCompatibleDC(CDC* pDC) {
    Reset();
    m_memoryDC = true;
    if (pDC) {
        m_logPixelsX = pDC->m_logPixelsX;
        m_logPixelsY = pDC->m_logPixelsY;
    }
    m_state.bitmap.data = std::make_shared<BitmapData>(1, 1, true);
    SelectBitmapDevice();
    return TRUE;
}

// The DC owns both the surface and the device drawn over it; `dpi` serves for both axes and drives
// the fixed mapping modes through GetDeviceCaps.
BOOL CDC::CreatePrinterDC(int width, int height, int dpi) {
    if (width <= 0 || height <= 0 || dpi <= 0)
        return FALSE;
    Reset();
    m_ownedSurface = std::make_unique<CSurface>(width, height);
    m_ownedDevice = std::make_unique<CairoDevice>(m_ownedSurface.get());
    m_device = m_ownedDevice.get();
    m_logPixelsX = m_logPixelsY = dpi;
    m_bPrinting = TRUE;
    return TRUE;
}

// Accepts only "DISPLAY" (any case) and ignores the other arguments. The result has no device:
// drawing calls return early, and text is measured on MeasuringDevice's shared image.
BOOL CDC::CreateDC(LPCTSTR driver, LPCTSTR, LPCTSTR, const void*) {
    if (!driver || strcasecmp(driver, "DISPLAY") != 0)
        return FALSE;
    Reset();
    return TRUE;
}

CSurface* CDC::GetSurface() const { return m_device ? m_device->GetPixels() : nullptr; }

// Rebuilds the owned device over the pixels of the bitmap now in the bitmap slot, destroying the
// previous device. It must run after every change to that slot (SelectObject, RestoreDC,
// CreateCompatibleDC), otherwise drawing would still go to the old bitmap.
void CDC::SelectBitmapDevice() {
    BitmapData* bm = m_state.bitmap.data.get();
    m_ownedDevice = bm ? std::make_unique<CairoDevice>(bm->pixels.get(), bm->monochrome) : nullptr;
    m_device = m_ownedDevice.get();
}

// Text is measured on the DC's device, or on a shared image device for an information context.
Device* CDC::MeasuringDevice() const {
    // Any DC without a device shares this one 1×1 static device, so it can still report text
    // metrics and extents.
    if (m_device)
        return m_device;
    static CSurface surface(1, 1);
    static CairoDevice device(&surface);
    return &device;
}

// ---------------------------------------------------------------- state

COLORREF CDC::SetTextColor(COLORREF color) {
    // The top byte is masked off, so only the RGB part is kept; the previous colour is returned.
    return std::exchange(m_state.textColor, color & 0x00FFFFFF);
}

COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(m_state.bkColor, color & 0x00FFFFFF); }

// An unknown mode returns 0 and leaves the current mode unchanged; SetPolyFillMode and
// SetArcDirection follow the same rule.
int CDC::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_state.bkMode, mode);
}

int CDC::SetPolyFillMode(int mode) {
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(m_state.polyFillMode, mode);
}

int CDC::SetArcDirection(int direction) {
    if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE)
        return 0;
    return std::exchange(m_state.arcDirection, direction);
}

UINT CDC::SetTextAlign(UINT align) { return std::exchange(m_state.textAlign, align); }

int CDC::SetROP2(int mode) { return std::exchange(m_state.rop2, mode); }

// Returns the new depth, which is 1 after the first save; RestoreDC takes that number back.
int CDC::SaveDC() {
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

// A negative level counts back from the newest save: with 3 saves, -1 becomes 3 and -3 becomes 1.
// The chosen level and all later ones are dropped, so after restoring level 3 the depth is 2. Zero
// and out-of-range levels fail without change. A memory DC rebuilds its device, because the
// restored state may hold a different bitmap.
BOOL CDC::RestoreDC(int level) {
    int count = static_cast<int>(m_saved.size());
    if (level < 0)
        level = count + 1 + level;
    if (level < 1 || level > count)
        return FALSE;
    m_state = m_saved[static_cast<size_t>(level - 1)];
    m_saved.resize(static_cast<size_t>(level - 1));
    if (m_memoryDC)
        SelectBitmapDevice();
    return TRUE;
}

// Copies the drawing state handed to the device with each call. The pen width goes to device units
// and is never under 1: width 10 under MM_LOMETRIC at 96 dpi gives 10 × 96/254 ≈ 3.78, and width 0
// gives 1.
DeviceState CDC::Snapshot() const {
    DeviceState s;
    s.pen = m_state.pen.data;
    s.penWidth = m_state.pen.data ? std::max(1.0, std::fabs(m_state.pen.data->width * ScaleX())) : 1.0;
    s.brush = m_state.brush.data;
    s.font = CurrentFont();
    s.textColor = m_state.textColor;
    s.bkColor = m_state.bkColor;
    s.bkMode = m_state.bkMode;
    s.polyFillMode = m_state.polyFillMode;
    s.arcDirection = m_state.arcDirection;
    s.clip = m_state.clip;
    return s;
}

// The font's logical height and width are scaled to device units by the absolute scale, so a
// negative lfHeight keeps its sign. Under MM_TEXT, -12 stays -12.
FontRequest CDC::CurrentFont() const {
    FontRequest f;
    if (m_state.font.data)
        f.lf = m_state.font.data->lf;
    f.height = f.lf.lfHeight * std::fabs(ScaleY());
    f.width = f.lf.lfWidth * std::fabs(ScaleX());
    return f;
}

// ---------------------------------------------------------------- mapping

double CDC::ScaleX() const { return double(m_state.vpExt.cx) / m_state.winExt.cx; }
double CDC::ScaleY() const { return double(m_state.vpExt.cy) / m_state.winExt.cy; }

// Modes outside MM_TEXT..MM_ANISOTROPIC return 0 and change nothing. A fixed mode maps perInch
// logical units to one inch of device pixels, with y flipped: MM_LOMETRIC at 96 dpi sets winExt
// (254, 254) and vpExt (96, -96). The origins are left alone, and switching to MM_ANISOTROPIC
// keeps the extents in use.
int CDC::SetMapMode(int mode) {
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    int old = std::exchange(m_state.mapMode, mode);
    int px = GetDeviceCaps(LOGPIXELSX), py = GetDeviceCaps(LOGPIXELSY);
    // Logical units per inch of each fixed mode; y grows upward in all of them.
    int perInch = 0;
    switch (mode) {
    case MM_TEXT: m_state.winExt = CSize(1, 1); m_state.vpExt = CSize(1, 1); break;
    case MM_LOMETRIC: perInch = 254; break;
    case MM_HIMETRIC: perInch = 2540; break;
    case MM_LOENGLISH: perInch = 100; break;
    case MM_HIENGLISH: perInch = 1000; break;
    case MM_TWIPS: perInch = 1440; break;
    case MM_ISOTROPIC:
        FixIsotropic();
        break;
    default: break;   // anisotropic keeps the extents it finds
    }
    if (perInch) {
        m_state.winExt = CSize(perInch, perInch);
        m_state.vpExt = CSize(px, -py);
    }
    return old;
}

// Both origin setters return the previous origin; they apply in every mapping mode.
CPoint CDC::SetWindowOrg(int x, int y) { return std::exchange(m_state.winOrg, CPoint(x, y)); }

CPoint CDC::SetViewportOrg(int x, int y) { return std::exchange(m_state.vpOrg, CPoint(x, y)); }

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    CPoint old = m_state.vpOrg;
    m_state.vpOrg = CPoint(old.x + dx, old.y + dy);
    return old;
}

// Only the isotropic and anisotropic modes accept new extents; other modes return the current
// extent unchanged. A zero component returns an empty size and leaves the extents untouched, so
// ScaleX/ScaleY never divide by zero. SetViewportExt below follows the same rules.
CSize CDC::SetWindowExt(int cx, int cy) {
    CSize old = m_state.winExt;
    if (m_state.mapMode != MM_ISOTROPIC && m_state.mapMode != MM_ANISOTROPIC)
        return old;   // fixed modes keep their scale
    if (cx == 0 || cy == 0)
        return CSize();
    m_state.winExt = CSize(cx, cy);
    FixIsotropic();
    return old;
}

CSize CDC::SetViewportExt(int cx, int cy) {
    CSize old = m_state.vpExt;
    if (m_state.mapMode != MM_ISOTROPIC && m_state.mapMode != MM_ANISOTROPIC)
        return old;
    if (cx == 0 || cy == 0)
        return CSize();
    m_state.vpExt = CSize(cx, cy);
    FixIsotropic();
    return old;
}

// Isotropic mapping: one logical unit is as long in x as in y; the axis with the larger scale
// is shrunk to the other's (keeping its sign).
void CDC::FixIsotropic() {
    if (m_state.mapMode != MM_ISOTROPIC)
        return;
    double sx = std::fabs(ScaleX()), sy = std::fabs(ScaleY());
    if (sx > sy) {
        int cx = Round(sy * std::abs(m_state.winExt.cx));
        m_state.vpExt.cx = m_state.vpExt.cx < 0 ? -std::max(cx, 1) : std::max(cx, 1);
    } else if (sy > sx) {
        int cy = Round(sx * std::abs(m_state.winExt.cy));
        m_state.vpExt.cy = m_state.vpExt.cy < 0 ? -std::max(cy, 1) : std::max(cy, 1);
    }
}

// device = (logical − window origin) × scale + viewport origin, rounded to a whole pixel. Under
// MM_TEXT with winOrg (10, 0), logical x 15 becomes device x 5.
DPoint CDC::ToDevice(int x, int y) const {
    return {double(Round((double(x) - m_state.winOrg.x) * ScaleX() + m_state.vpOrg.x)),
            double(Round((double(y) - m_state.winOrg.y) * ScaleY() + m_state.vpOrg.y))};
}

// The rectangle is normalized because a y-up mapping turns top and bottom around; callers always
// get left ≤ right and top ≤ bottom in device units.
CRect CDC::ToDeviceRect(int x1, int y1, int x2, int y2) const {
    DPoint a = ToDevice(x1, y1), b = ToDevice(x2, y2);
    CRect r(int(a.x), int(a.y), int(b.x), int(b.y));
    r.NormalizeRect();
    return r;
}

void CDC::LPtoDP(LPPOINT points, int count) const {
    for (int i = 0; i < count; ++i) {
        DPoint d = ToDevice(points[i].x, points[i].y);
        points[i].x = int(d.x);
        points[i].y = int(d.y);
    }
}

// Treats the RECT as two POINTs, (left, top) and (right, bottom), converted in place. The result
// is not normalized.
void CDC::LPtoDP(LPRECT rect) const { LPtoDP(reinterpret_cast<LPPOINT>(rect), 2); }

// Sizes are scaled without the origins and keep the scale's sign, so under a y-up mode a positive
// cy comes out negative.
void CDC::LPtoDP(SIZE* size) const {
    size->cx = Round(size->cx * ScaleX());
    size->cy = Round(size->cy * ScaleY());
}

// Reverses ToDevice with the same rounding, so a round trip can be off by one logical unit when
// the scale is not 1.
void CDC::DPtoLP(LPPOINT points, int count) const {
    for (int i = 0; i < count; ++i) {
        points[i].x = Round((double(points[i].x) - m_state.vpOrg.x) / ScaleX() + m_state.winOrg.x);
        points[i].y = Round((double(points[i].y) - m_state.vpOrg.y) / ScaleY() + m_state.winOrg.y);
    }
}

void CDC::DPtoLP(LPRECT rect) const { DPtoLP(reinterpret_cast<LPPOINT>(rect), 2); }

void CDC::DPtoLP(SIZE* size) const {
    size->cx = Round(size->cx / ScaleX());
    size->cy = Round(size->cy / ScaleY());
}

// ---------------------------------------------------------------- objects

template <class Obj, class Data>
Obj* CDC::Current(Slot<Obj, Data>& slot) {
    // The slot's weak life token shows whether the selected object still exists. Otherwise a
    // substitute object carrying the slot's data is found or made and cached in m_standIns,
    // matched by data pointer, so repeated calls return the same object. Reset does not clear this
    // cache.
    if (slot.object && !slot.life.expired())
        return slot.object;
    // The object is gone or was the DC's default: a stand-in with the same values.
    for (auto& s : m_standIns) {
        auto* o = dynamic_cast<Obj*>(s.get());
        if (o && o->Data() == slot.data)
            return o;
    }
    auto standIn = std::make_unique<Obj>();
    standIn->SetData(slot.data);
    Obj* raw = standIn.get();
    m_standIns.push_back(std::move(standIn));
    return raw;
}

// Returns the object that was current before the swap. The slot keeps its own reference to the
// data, so the DC goes on drawing with those values even after the caller destroys the selected
// object.
template <class Obj, class Data>
Obj* CDC::Swap(Slot<Obj, Data>& slot, Obj* object, std::shared_ptr<Data> data) {
    Obj* old = Current(slot);
    slot.data = std::move(data);
    slot.object = object;
    slot.life = object->LifeToken();
    return old;
}

// A null object or one without data returns nullptr and leaves the selection unchanged; the brush
// and font overloads and SelectPalette below work the same way.
CPen* CDC::SelectObject(CPen* pen) {
    if (!pen || !pen->Data())
        return nullptr;
    return Swap(m_state.pen, pen, pen->Data());
}

CBrush* CDC::SelectObject(CBrush* brush) {
    if (!brush || !brush->Data())
        return nullptr;
    return Swap(m_state.brush, brush, brush->Data());
}

CFont* CDC::SelectObject(CFont* font) {
    if (!font || !font->Data())
        return nullptr;
    return Swap(m_state.font, font, font->Data());
}

// Bitmaps can only be selected into a memory DC; the device is rebuilt at once so later drawing
// lands in the new bitmap.
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    if (!m_memoryDC || !bitmap || !bitmap->Data())
        return nullptr;
    CBitmap* old = Swap(m_state.bitmap, bitmap, bitmap->Data());
    SelectBitmapDevice();
    return old;
}

// Dispatches on the object's dynamic type; a palette goes through SelectPalette, and an unknown
// kind returns nullptr without change.
CGdiObject* CDC::SelectObject(CGdiObject* object) {
    if (auto* pen = dynamic_cast<CPen*>(object))
        return SelectObject(pen);
    if (auto* brush = dynamic_cast<CBrush*>(object))
        return SelectObject(brush);
    if (auto* font = dynamic_cast<CFont*>(object))
        return SelectObject(font);
    if (auto* bitmap = dynamic_cast<CBitmap*>(object))
        return SelectObject(bitmap);
    if (auto* palette = dynamic_cast<CPalette*>(object))
        return SelectPalette(palette, FALSE);
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) { return SelectObject(GetStockObject(index)); }

CPen* CDC::GetCurrentPen() { return Current(m_state.pen); }
CBrush* CDC::GetCurrentBrush() { return Current(m_state.brush); }
CFont* CDC::GetCurrentFont() { return Current(m_state.font); }
// Only a memory DC has a current bitmap; other DCs return nullptr.
CBitmap* CDC::GetCurrentBitmap() { return m_memoryDC ? Current(m_state.bitmap) : nullptr; }

CPalette* CDC::SelectPalette(CPalette* palette, BOOL) {
    if (!palette || !palette->Data())
        return nullptr;
    return Swap(m_state.palette, palette, palette->Data());
}

// ---------------------------------------------------------------- clipping

int CDC::ClipType() const {
    // No clip region counts as a simple region covering the whole device.
    if (!m_state.clip)
        return SIMPLEREGION;
    return m_state.clip->GetRegionType();
}

void CDC::SetClip(std::shared_ptr<const CRgn> clip) { m_state.clip = std::move(clip); }

// The clip as a new region, or the whole device when there is none.
std::shared_ptr<CRgn> CDC::CurrentClipOrDevice() const {
    auto region = std::make_shared<CRgn>();
    if (m_state.clip) {
        region->CopyRgn(m_state.clip.get());
    } else {
        region->CreateRectRgn(0, 0, m_device ? m_device->GetWidth() : 0, m_device ? m_device->GetHeight() : 0);
    }
    return region;
}

int CDC::SelectClipRgn(CRgn* region) { return SelectClipRgn(region, RGN_COPY); }

// Regions are taken in device coordinates with no mapping. RGN_COPY with a null region removes the
// clip; otherwise the region is copied, so later changes to the caller's region have no effect.
// Other modes combine with the current clip or the whole device: RGN_AND on a 640×480 device with
// no clip gives region ∩ (0, 0, 640, 480).
int CDC::SelectClipRgn(CRgn* region, int mode) {
    if (mode == RGN_COPY) {
        if (!region) {
            SetClip(nullptr);
            return SIMPLEREGION;
        }
        if (!region->IsValid())
            return ERROR;
        auto copy = std::make_shared<CRgn>();
        copy->CopyRgn(region);
        SetClip(std::move(copy));
        return ClipType();
    }
    if (!region || !region->IsValid())
        return ERROR;
    auto current = CurrentClipOrDevice();
    auto result = std::make_shared<CRgn>();
    if (result->CombineRgn(current.get(), region, mode) == ERROR)
        return ERROR;
    SetClip(std::move(result));
    return ClipType();
}

// The logical rectangle is mapped to device units first, because the clip is kept in device
// coordinates; ExcludeClipRect does the same with RGN_DIFF.
int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
    CRgn rect;
    CRect r = ToDeviceRect(x1, y1, x2, y2);
    rect.CreateRectRgnIndirect(&r);
    return SelectClipRgn(&rect, RGN_AND);
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) {
    CRgn rect;
    CRect r = ToDeviceRect(x1, y1, x2, y2);
    rect.CreateRectRgnIndirect(&r);
    return SelectClipRgn(&rect, RGN_DIFF);
}

// The box is found in device units and then converted to logical ones. At 96 dpi under
// MM_LOMETRIC, the device box (0, 0, 96, 96) becomes (0, 0, 254, -254) and is normalized to (0,
// -254, 254, 0). An empty box, including the no-device case, gives NULLREGION.
int CDC::GetClipBox(LPRECT rect) const {
    CRect box;
    if (m_state.clip) {
        m_state.clip->GetRgnBox(&box);
    } else if (m_device) {
        box = CRect(0, 0, m_device->GetWidth(), m_device->GetHeight());
    }
    if (!box.IsRectEmpty()) {
        // Device corners to logical; the device rectangle's right and bottom are outside it.
        DPtoLP(static_cast<LPRECT>(box));
        box.NormalizeRect();
    }
    *rect = box;
    return box.IsRectEmpty() ? NULLREGION : ClipType();
}

// Visible only when the point falls on the device and inside any clip; a DC without a device sees
// nothing.
BOOL CDC::PtVisible(int x, int y) const {
    DPoint d = ToDevice(x, y);
    if (!m_device || d.x < 0 || d.y < 0 || d.x >= m_device->GetWidth() || d.y >= m_device->GetHeight())
        return FALSE;
    return !m_state.clip || m_state.clip->PtInRegion(int(d.x), int(d.y));
}

// ---------------------------------------------------------------- lines and shapes

CPoint CDC::MoveTo(int x, int y) { return std::exchange(m_state.curPos, CPoint(x, y)); }

// The current position moves even when Polyline draws nothing (no device), and the call always
// reports success.
BOOL CDC::LineTo(int x, int y) {
    POINT pts[2] = {m_state.curPos, CPoint(x, y)};
    Polyline(pts, 2);
    m_state.curPos = CPoint(x, y);
    return TRUE;
}

// Fewer than two points fails. With no device the call succeeds without drawing, which keeps an
// information context usable.
BOOL CDC::Polyline(const POINT* points, int count) {
    if (!points || count < 2)
        return FALSE;
    if (!m_device)
        return TRUE;
    std::vector<DPoint> pts;
    for (int i = 0; i < count; ++i)
        pts.push_back(ToDevice(points[i].x, points[i].y));
    m_device->Polyline(pts, Snapshot());
    return TRUE;
}

// `count` is passed as a one-element counts array.
BOOL CDC::Polygon(const POINT* points, int count) {
    return count >= 2 && PolyPolygon(points, &count, 1);
}

// `points` is one flat array, with counts[k] consecutive points per polygon: counts {3, 4} use
// points 0–2, then 3–6. If any polygon has fewer than two points, the whole call fails before
// anything is drawn.
BOOL CDC::PolyPolygon(const POINT* points, const int* counts, int polygons) {
    if (!points || !counts || polygons <= 0)
        return FALSE;
    std::vector<std::vector<DPoint>> polys;
    for (int k = 0; k < polygons; ++k) {
        if (counts[k] < 2)
            return FALSE;
        std::vector<DPoint> poly;
        for (int i = 0; i < counts[k]; ++i, ++points)
            poly.push_back(ToDevice(points->x, points->y));
        polys.push_back(std::move(poly));
    }
    if (m_device)
        m_device->Polygons(polys, Snapshot());
    return TRUE;
}

// Drawn in two passes. First the brush fills the exact device rectangle through Raster with a null
// pen. Then the pen outlines it with a null brush through the last pixel column and row: (0, 0,
// 10, 5) fills pixels 0–9 × 0–4 and frames through x 9 and y 4. A rectangle empty after mapping
// draws nothing but still succeeds.
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) {
    CRect r = ToDeviceRect(x1, y1, x2, y2);
    if (r.IsRectEmpty())
        return TRUE;
    if (m_device) {
        // The outline covers the outer pixels: its points are those of the last column and row.
        std::vector<std::vector<DPoint>> poly = {{{double(r.left), double(r.top)},
                                                  {double(r.right - 1), double(r.top)},
                                                  {double(r.right - 1), double(r.bottom - 1)},
                                                  {double(r.left), double(r.bottom - 1)}}};
        DeviceState s = Snapshot();
        // The fill covers the whole rectangle exactly; the pen then draws the frame.
        auto pen = s.pen;
        s.pen = static_cast<CPen*>(GetStockObject(NULL_PEN))->Data();
        Raster(r, PATCOPY, nullptr, s);
        s.pen = pen;
        s.brush = std::make_shared<const BrushData>(BrushData{BS_NULL, 0, 0, nullptr});
        m_device->Polygons(poly, s);
    }
    return TRUE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) {
    if (m_device)
        m_device->Ellipse(ToDeviceRect(x1, y1, x2, y2), Snapshot());
    return TRUE;
}

// The bounding box and both radial points are mapped to device units; the device gets the arc
// direction as a plain flag.
BOOL CDC::ArcShape(ArcKind kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!m_device)
        return TRUE;
    // The direction is the one seen on the device (y down), whatever the mapping.
    bool clockwise = m_state.arcDirection == AD_CLOCKWISE;
    m_device->Arc(kind, ToDeviceRect(x1, y1, x2, y2), ToDevice(x3, y3), ToDevice(x4, y4), clockwise, Snapshot());
    return TRUE;
}

BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ArcShape(ArcKind::Arc, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL CDC::Arc(LPCRECT rect, POINT start, POINT end) {
    return Arc(rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y);
}

BOOL CDC::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ArcShape(ArcKind::Chord, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ArcShape(ArcKind::Pie, x1, y1, x2, y2, x3, y3, x4, y4);
}

// ---------------------------------------------------------------- raster operations

BOOL CDC::Raster(const CRect& deviceRect, DWORD rop, const BlitSource* source, const DeviceState& state) {
    if (!IsKnownRop(rop))
        return FALSE;
    if (m_device && !deviceRect.IsRectEmpty())
        m_device->RasterOp(deviceRect, rop, source, state);
    return TRUE;
}

// ROPs that read a source fail here. Negative widths or heights work, because ToDeviceRect
// normalizes the rectangle.
BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    if (RopUsesSource(rop))
        return FALSE;
    return Raster(ToDeviceRect(x, y, x + width, y + height), rop, nullptr, Snapshot());
}

// A ROP that needs no source is handled as PatBlt, so `pSrcDC` may then be null. The offset is the
// source's device point minus the destination's top-left: a source at x 5 and a destination left
// of 20 give dx = -15. Copying from colour to mono uses the source's background colour; from mono
// to colour it uses the destination's text and background colours.
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* pSrcDC, int xSrc, int ySrc, DWORD rop) {
    if (!IsKnownRop(rop))
        return FALSE;
    if (!RopUsesSource(rop))
        return PatBlt(x, y, width, height, rop);
    if (!pSrcDC || !pSrcDC->m_device)
        return FALSE;
    CRect dst = ToDeviceRect(x, y, x + width, y + height);
    CSurface* pixels = pSrcDC->m_device->GetPixels();
    if (!m_device)
        return TRUE;
    BlitSource source;
    source.pixels = pixels;
    DPoint srcOrigin = pSrcDC->ToDevice(xSrc, ySrc);
    // The source point lands on the destination rectangle's top-left device corner.
    source.dx = int(srcOrigin.x) - dst.left;
    source.dy = int(srcOrigin.y) - dst.top;
    bool srcMono = pSrcDC->m_device->IsMonochrome();
    bool dstMono = m_device->IsMonochrome();
    if (!srcMono && dstMono) {
        source.convert = BlitSource::Convert::ColourToMono;
        source.srcBkColor = pSrcDC->m_state.bkColor;
    } else if (srcMono && !dstMono) {
        source.convert = BlitSource::Convert::MonoToColour;
        source.dstTextColor = m_state.textColor;
        source.dstBkColor = m_state.bkColor;
    }
    if (!pixels)
        return TRUE;   // a source without pixels (a recording) gives nothing to copy
    return Raster(dst, rop, &source, Snapshot());
}

// Fills through a temporary solid brush in the state copy, so the DC's selected brush stays
// unchanged. A rectangle empty after mapping is skipped by Raster.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    DeviceState s = Snapshot();
    s.brush = std::make_shared<const BrushData>(BrushData{BS_SOLID, color & 0x00FFFFFF, 0, nullptr});
    Raster(ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom), PATCOPY, nullptr, s);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    CRect r(x, y, x + cx, y + cy);
    FillSolidRect(&r, color);
}

// The empty check uses the logical rectangle before mapping; the brush applies only to this call's
// state copy.
void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    if (!brush || !brush->Data())
        return;
    DeviceState s = Snapshot();
    s.brush = brush->Data();
    CRect r(*rect);
    if (r.IsRectEmpty())
        return;   // FillRect draws nothing for an inverted rectangle
    Raster(ToDeviceRect(r.left, r.top, r.right, r.bottom), PATCOPY, nullptr, s);
}

// Four strips, each one logical unit thick, are filled with the brush. For (0, 0, 10, 5) they are
// (0, 0, 10, 1), (0, 4, 10, 5), (0, 0, 1, 5) and (9, 0, 10, 5). Each strip is mapped on its own,
// so under scaling they grow thicker.
void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
    CRect r(*rect);
    if (r.IsRectEmpty())
        return;
    CRect edges[] = {{r.left, r.top, r.right, r.top + 1}, {r.left, r.bottom - 1, r.right, r.bottom},
                     {r.left, r.top, r.left + 1, r.bottom}, {r.right - 1, r.top, r.right, r.bottom}};
    for (const CRect& e : edges)
        FillRect(&e, brush);
}

void CDC::InvertRect(LPCRECT rect) {
    CRect r(*rect);
    if (r.IsRectEmpty())
        return;
    Raster(ToDeviceRect(r.left, r.top, r.right, r.bottom), DSTINVERT, nullptr, Snapshot());
}

// The region's rectangles are used as device coordinates without mapping, and the current clip
// still applies through the state. PaintRgn below does the same with the selected brush.
BOOL CDC::FillRgn(CRgn* region, CBrush* brush) {
    if (!region || !region->IsValid() || !brush || !brush->Data())
        return FALSE;
    DeviceState s = Snapshot();
    s.brush = brush->Data();
    for (const CRect& r : region->GetRects())
        Raster(r, PATCOPY, nullptr, s);
    return TRUE;
}

BOOL CDC::PaintRgn(CRgn* region) {
    if (!region || !region->IsValid())
        return FALSE;
    DeviceState s = Snapshot();
    for (const CRect& r : region->GetRects())
        Raster(r, PATCOPY, nullptr, s);
    return TRUE;
}

// A DC without pixels gives CLR_INVALID; the logical point is mapped first.
COLORREF CDC::GetPixel(int x, int y) const {
    CSurface* pixels = GetSurface();
    if (!pixels)
        return CLR_INVALID;
    DPoint d = ToDevice(x, y);
    return pixels->GetPixel(int(d.x), int(d.y));
}

// Points outside the clip are rejected. A monochrome device receives the colour as reduced by
// MonoColor, and the return value is read back, so it shows the colour actually stored.
COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    CSurface* pixels = GetSurface();
    if (!pixels)
        return CLR_INVALID;
    DPoint d = ToDevice(x, y);
    if (m_state.clip && !m_state.clip->PtInRegion(int(d.x), int(d.y)))
        return CLR_INVALID;
    pixels->SetPixel(int(d.x), int(d.y), m_device->IsMonochrome() ? MonoColor(color) : color);
    return pixels->GetPixel(int(d.x), int(d.y));
}

// ---------------------------------------------------------------- text

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const {
    // Device metrics are turned back into logical units by dividing by the absolute scale. The
    // descent is derived so that ascent + descent always equals the height exactly, and a font
    // weight of 0 is reported as FW_NORMAL.
    if (!tm)
        return FALSE;
    FontRequest font = CurrentFont();
    FontMetrics m = MeasuringDevice()->GetFontMetrics(font);
    double sy = std::fabs(ScaleY()), sx = std::fabs(ScaleX());
    *tm = TEXTMETRIC{};
    tm->tmHeight = Round(m.height / sy);
    tm->tmAscent = Round(m.ascent / sy);
    tm->tmDescent = tm->tmHeight - tm->tmAscent;
    tm->tmInternalLeading = Round(m.internalLeading / sy);
    tm->tmAveCharWidth = Round(m.aveCharWidth / sx);
    tm->tmMaxCharWidth = Round(m.maxCharWidth / sx);
    tm->tmWeight = font.lf.lfWeight ? font.lf.lfWeight : FW_NORMAL;
    return TRUE;
}

// The extent is in logical units and positive even under y-up mappings, because it is divided by
// the absolute scale.
CSize CDC::GetTextExtent(const CString& text) const {
    CSize d = MeasuringDevice()->MeasureText(text, CurrentFont());
    return CSize(Round(d.cx / std::fabs(ScaleX())), Round(d.cy / std::fabs(ScaleY())));
}

// A DC's own resolution wins over the screen's. HORZSIZE and VERTSIZE are millimetres: 800 pixels
// at 96 dpi gives MulDiv(800, 254, 960), about 212. Without a device the sizes are 0, and colour
// devices report NUMCOLORS as -1.
int CDC::GetDeviceCaps(int index) const {
    int px = m_logPixelsX ? m_logPixelsX : g_screenLogPixelsX;
    int py = m_logPixelsY ? m_logPixelsY : g_screenLogPixelsY;
    int w = m_device ? m_device->GetWidth() : 0, h = m_device ? m_device->GetHeight() : 0;
    bool mono = m_device && m_device->IsMonochrome();
    switch (index) {
    case LOGPIXELSX: return px;
    case LOGPIXELSY: return py;
    case HORZRES: case PHYSICALWIDTH: return w;
    case VERTRES: case PHYSICALHEIGHT: return h;
    case HORZSIZE: return MulDiv(w, 254, px * 10);
    case VERTSIZE: return MulDiv(h, 254, py * 10);
    case BITSPIXEL: return mono ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return mono ? 2 : -1;
    case SIZEPALETTE: return 0;
    case TECHNOLOGY: return m_bPrinting ? DT_RASPRINTER : DT_RASDISPLAY;
    case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT;
    default: return 0;
    }
}

// Empty text and a missing device are skipped; `origin` is the top-left of the text cell in device
// units.
void CDC::DrawLine(const CString& text, DPoint origin, double angle, const DeviceState& state) {
    if (m_device && !text.IsEmpty())
        m_device->TextRun(text, origin, angle, state);
}

// With TA_UPDATECP the current position is the reference point and x, y are ignored. The centre
// bits are tested as a whole mask before TA_RIGHT, so a centred alignment that also carries the
// right bit counts as centred. The baseline mask is tested the same way before TA_BOTTOM, and a
// top alignment keeps dy at 0.
BOOL CDC::TextOut(int x, int y, const CString& text) {
    DeviceState s = Snapshot();
    Device* device = MeasuringDevice();
    UINT align = m_state.textAlign;
    DPoint ref = (align & TA_UPDATECP) ? ToDevice(m_state.curPos.x, m_state.curPos.y) : ToDevice(x, y);
    CSize extent = device->MeasureText(text, s.font);
    FontMetrics metrics = device->GetFontMetrics(s.font);
    // Offsets along the baseline (dx) and down across it (dy), in the unturned frame.
    double dx = 0, dy = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        dx = -extent.cx / 2.0;
    else if (align & TA_RIGHT)
        dx = -extent.cx;
    if ((align & TA_BASELINE) == TA_BASELINE)
        dy = -metrics.ascent;
    else if (align & TA_BOTTOM)
        dy = -metrics.height;
    // lfEscapement is in tenths of a degree. The offsets are turned by the angle with y down, so
    // at 900 (90°) a right alignment with dx = -10 moves the origin 10 pixels down the device,
    // back along the text's upward direction.
    double angle = s.font.lf.lfEscapement / 10.0;
    double a = angle * std::numbers::pi / 180.0;
    DPoint origin{ref.x + dx * std::cos(a) + dy * std::sin(a), ref.y - dx * std::sin(a) + dy * std::cos(a)};
    DrawLine(text, origin, angle, s);
    // The new position is converted back to logical units. A centred run leaves it at the
    // reference point; a right-aligned run moves it back by the text width.
    if (align & TA_UPDATECP) {
        // The current position moves along the text (for left alignment: to its end).
        double adv = (align & TA_RIGHT) && (align & TA_CENTER) != TA_CENTER ? -extent.cx : extent.cx;
        if ((align & TA_CENTER) == TA_CENTER)
            adv = 0;
        POINT end = {Round(ref.x + adv * std::cos(a)), Round(ref.y - adv * std::sin(a))};
        DPtoLP(&end);
        m_state.curPos = CPoint(end.x, end.y);
    }
    return TRUE;
}

// A negative count takes the whole string; otherwise only the first `count` characters are drawn.
// A null pointer draws empty text.
int CDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format) {
    CString s(text ? text : "");
    return DrawText(count < 0 ? s : s.Left(count), rect, format);
}

// All layout runs in device units on the measuring device, with the box mapped first. Unless
// DT_NOPREFIX is set, '&' marks are removed before measuring, so widths match the shown text.
int CDC::DrawText(const CString& rawText, LPRECT rect, UINT format) {
    if (!rect)
        return 0;
    CString text = (format & DT_NOPREFIX) ? rawText : StripPrefix(rawText);
    DeviceState s = Snapshot();
    Device* device = MeasuringDevice();
    FontMetrics metrics = device->GetFontMetrics(s.font);
    const int lineHeight = std::max(1, metrics.height);
    CRect box = ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    auto measure = [&](const CString& line) { return static_cast<int>(device->MeasureText(line, s.font).cx); };

    if (format & DT_EXPANDTABS) {
        CString expanded;
        // Tab stops fall every 8 average character widths, measured from the start of the current
        // line. With aveCharWidth 7 the stop is 56, and "ab\t" with "ab" 14 wide gets blanks until
        // the line measures at least 56.
        int stop = std::max(1, metrics.aveCharWidth * 8);
        for (int i = 0; i < text.GetLength(); ++i) {
            if (text[i] != '\t') {
                expanded += text[i];
                continue;
            }
            // Blanks up to the next stop, measured on the line so far.
            int lineStart = std::max(expanded.ReverseFind('\n'), expanded.ReverseFind('\r')) + 1;
            int width = measure(expanded.Mid(lineStart));
            int target = (width / stop + 1) * stop;
            do {
                expanded += ' ';
            } while (measure(expanded.Mid(lineStart)) < target);
        }
        text = expanded;
    }

    std::vector<CString> lines;
    // A single-line format removes CRs and turns LFs into blanks, so all the text stays on one
    // line.
    if (format & DT_SINGLELINE) {
        CString one = text;
        one.Remove('\r');
        one.Replace('\n', ' ');
        lines.push_back(one);
    } else {
        for (const CString& paragraph : SplitLines(text)) {
            // Greedy word break. Trailing blanks stay with the line until the next word would
            // overflow, and are trimmed at the break. With a box 50 wide, words 20 wide and blanks
            // 5 wide, "aa bb cc" gives "aa bb" and "cc". A word wider than the box is never split;
            // it gets a line to itself.
            if (!(format & DT_WORDBREAK) || measure(paragraph) <= box.Width()) {
                lines.push_back(paragraph);
                continue;
            }
            // Greedy word break at blanks; the blanks at a break vanish.
            CString line;
            int i = 0, n = paragraph.GetLength();
            while (i < n) {
                int wordStart = i;
                while (i < n && paragraph[i] != ' ')
                    ++i;
                CString word = paragraph.Mid(wordStart, i - wordStart);
                int blanks = i;
                while (i < n && paragraph[i] == ' ')
                    ++i;
                CString candidate = line.IsEmpty() ? word : line + word;
                if (!line.IsEmpty() && measure(candidate) > box.Width()) {
                    CString done = line;
                    done.TrimRight(' ');
                    lines.push_back(done);
                    line = word;
                } else {
                    line = candidate;
                }
                line += paragraph.Mid(blanks, i - blanks);
            }
            line.TrimRight(' ');
            lines.push_back(line);
        }
    }

    const int height = static_cast<int>(lines.size()) * lineHeight;
    const double sy = ScaleY(), sx = ScaleX();
    // Only measures, drawing nothing: right and bottom are set in logical units with the scale's
    // sign, so under MM_LOMETRIC a 32-pixel height (≈ 85 units) puts bottom at top − 85. The
    // return value is that logical height.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const CString& line : lines)
            widest = std::max(widest, measure(line));
        rect->right = rect->left + Round(widest / std::fabs(sx)) * (sx < 0 ? -1 : 1);
        rect->bottom = rect->top + Round(height / std::fabs(sy)) * (sy < 0 ? -1 : 1);
        return Round(height / std::fabs(sy));
    }

    int top = box.top;
    bool fromTop = true;
    // Vertical placement applies only to single-line text, and DT_BOTTOM wins over DT_VCENTER.
    // Multi-line text always starts at the box top.
    if (format & DT_SINGLELINE) {
        if (format & DT_BOTTOM) {
            top = box.bottom - lineHeight;
            fromTop = false;
        } else if (format & DT_VCENTER) {
            top = box.top + (box.Height() - lineHeight) / 2;
            fromTop = false;
        }
    }
    // The box clip goes only into this call's state copy, intersected with any current clip; the
    // DC's own clip stays unchanged.
    if (!(format & DT_NOCLIP)) {
        CRgn boxRgn;
        boxRgn.CreateRectRgnIndirect(&box);
        auto clip = std::make_shared<CRgn>();
        if (s.clip)
            clip->CombineRgn(s.clip.get(), &boxRgn, RGN_AND);
        else
            clip->CopyRgn(&boxRgn);
        s.clip = std::move(clip);
    }
    double angle = s.font.lf.lfEscapement / 10.0;
    int y = top;
    for (const CString& line : lines) {
        int width = measure(line);
        int x = box.left;
        if (format & DT_CENTER)
            x = box.left + (box.Width() - width) / 2;
        else if (format & DT_RIGHT)
            x = box.right - width;
        DrawLine(line, DPoint{double(x), double(y)}, angle, s);
        y += lineHeight;
    }
    // A top-placed layout returns the total height. Bottom or centre placement returns the
    // distance from the box top to the end of the line: a box 100 high with 20-pixel lines centred
    // gives top 40 and a result of 60.
    int result = fromTop ? height : y - box.top;
    return Round(result / std::fabs(sy));
}

// ---------------------------------------------------------------- device-independent bits

int GetDIBits(HDC, HBITMAP bitmap, UINT startScan, UINT scanLines, LPVOID bits, LPBITMAPINFO info, UINT) {
    // When biBitCount is 0, the header is first filled with the bitmap's own format, and a null
    // `bits` then returns just the height. After that only BI_RGB at 1, 24 or 32 bits is accepted.
    if (!bitmap || !bitmap->Data() || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    const BitmapData& d = *bitmap->Data();
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biBitCount == 0) {
        // The bitmap's own format.
        h.biWidth = d.width;
        h.biHeight = d.height;
        h.biPlanes = 1;
        h.biBitCount = d.monochrome ? 1 : 32;
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(BitmapRowBytes(d.width, h.biBitCount, 4)) * static_cast<DWORD>(d.height);
        if (!bits)
            return d.height;
    }
    if (h.biCompression != BI_RGB || (h.biBitCount != 1 && h.biBitCount != 24 && h.biBitCount != 32))
        return 0;
    const int bpp = h.biBitCount;
    const size_t rowBytes = static_cast<size_t>(BitmapRowBytes(d.width, bpp, 4));
    h.biWidth = d.width;
    h.biSizeImage = static_cast<DWORD>(rowBytes * static_cast<size_t>(d.height));
    // Without a buffer only the header is filled in, and the sign of the caller's biHeight is
    // kept.
    if (!bits) {
        h.biHeight = h.biHeight < 0 ? -d.height : d.height;
        return d.height;
    }
    // A positive biHeight asks for bottom-up rows, so in a 100-row bitmap scan 0 is row 99; a
    // negative one asks for top-down rows.
    const bool bottomUp = h.biHeight >= 0;
    h.biHeight = bottomUp ? d.height : -d.height;
    // One-bit output gets a two-entry colour table, black then white, matching the bit values set
    // below.
    if (bpp == 1) {
        info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
        (&info->bmiColors[0])[1] = RGBQUAD{255, 255, 255, 0};
    }
    // A start past the last row copies nothing; otherwise the count is clamped to the rows left,
    // and that count is returned.
    if (startScan >= static_cast<UINT>(d.height))
        return 0;
    UINT lines = std::min(scanLines, static_cast<UINT>(d.height) - startScan);
    auto* out = static_cast<BYTE*>(bits);
    d.pixels->Flush();
    for (UINT i = 0; i < lines; ++i) {
        UINT scan = startScan + i;
        int y = bottomUp ? d.height - 1 - static_cast<int>(scan) : static_cast<int>(scan);
        BYTE* row = out + static_cast<size_t>(i) * rowBytes;
        // Each row is zeroed first, which clears the padding bytes, the fourth byte of each 32-bit
        // pixel and the unset mono bits. Colour bytes are written low byte first.
        std::memset(row, 0, rowBytes);
        const DWORD* px = d.pixels->Row(y);
        for (int x = 0; x < d.width; ++x) {
            DWORD p = px[x] & 0x00FFFFFFu;
            switch (bpp) {
            case 32:
                row[x * 4] = static_cast<BYTE>(p);
                row[x * 4 + 1] = static_cast<BYTE>(p >> 8);
                row[x * 4 + 2] = static_cast<BYTE>(p >> 16);
                break;
            case 24:
                row[x * 3] = static_cast<BYTE>(p);
                row[x * 3 + 1] = static_cast<BYTE>(p >> 8);
                row[x * 3 + 2] = static_cast<BYTE>(p >> 16);
                break;
            default:
                // A bit is set when the pixel reduces to non-black, with the leftmost pixel in the
                // high bit: x = 10 sets 0x20 in byte 1.
                if (MonoColor(ColorFromPixel(p)) != RGB(0, 0, 0))
                    row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
                break;
            }
        }
    }
    return static_cast<int>(lines);
}

// Only these fifteen ROP codes are accepted; Raster and BitBlt reject every other value.
bool IsKnownRop(DWORD rop) {
    switch (rop) {
    case SRCCOPY: case SRCPAINT: case SRCAND: case SRCINVERT: case SRCERASE: case NOTSRCCOPY: case NOTSRCERASE:
    case MERGECOPY: case MERGEPAINT: case PATCOPY: case PATPAINT: case PATINVERT: case DSTINVERT: case BLACKNESS:
    case WHITENESS:
        return true;
    default:
        return false;
    }
}
