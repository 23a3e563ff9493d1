// Pens, brushes, fonts, bitmaps, palettes and the stock objects.
#include "platform/gdi/GdiObjects.h"

#include "platform/gdi/CDC.h"

#include <algorithm>
#include <cstring>

namespace {

// Follows the GetObject size rule: a null buffer only asks for sizeof(T); a non-null buffer with
// nCount below sizeof(T) is left untouched and 0 is returned; otherwise the whole structure is
// copied and its size returned.
template <class T>
int CopyOut(const T& value, int nCount, LPVOID buffer) {
    if (!buffer)
        return static_cast<int>(sizeof(T));
    if (nCount < static_cast<int>(sizeof(T)))
        return 0;
    std::memcpy(buffer, &value, sizeof(T));
    return static_cast<int>(sizeof(T));
}

// A stock object: created once, never deleted.
template <class T>
T* Stock(T* object) {
    // A marked object makes its DeleteObject return FALSE. The stock objects below are created
    // with new and held in function statics, so they stay alive for the whole program.
    object->MarkStock();
    return object;
}

}  // namespace

// Gives the bytes in one row, rounded up to a multiple of alignBytes. The width is clamped to 0
// and the product is taken in 64 bits. Example: width 10 at 1 bpp with 2-byte alignment gives 10
// bits and (10 + 15) / 16 * 2 = 2 bytes; width 3 at 24 bpp gives 72 bits, or 9 bytes, rounded up
// to 10.
int BitmapRowBytes(int width, int bitsPerPixel, int alignBytes) {
    long long bits = static_cast<long long>(std::max(width, 0)) * bitsPerPixel;
    long long alignBits = alignBytes * 8LL;
    return static_cast<int>((bits + alignBits - 1) / alignBits * alignBytes);
}

// A new bitmap starts all black (every word 0), unlike a bare CSurface, which starts white. The
// rows are written directly, so the surface is flushed first and marked dirty afterwards.
BitmapData::BitmapData(int w, int h, bool mono)
    : width(w), height(h), monochrome(mono), pixels(std::make_unique<CSurface>(w, h)) {
    pixels->Flush();
    for (int y = 0; y < h; ++y)
        std::fill(pixels->Row(y), pixels->Row(y) + w, 0u);
    pixels->MarkDirty();
}

BitmapData::~BitmapData() = default;

// ---------------------------------------------------------------- pens

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    if (m_data)
        return FALSE;   // as on Windows: one object per wrapper until it is deleted
    auto data = std::make_shared<PenData>();
    data->style = style;
    // A negative width is stored as 0. Masking the colour keeps only its three RGB bytes.
    data->width = std::max(width, 0);
    data->color = color & 0x00FFFFFF;
    m_data = std::move(data);
    return TRUE;
}

BOOL CPen::CreatePenIndirect(const LOGPEN* pen) {
    // Only lopnWidth.x is used. A null pointer returns FALSE through the short-circuit, without
    // calling CreatePen.
    return pen && CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

BOOL CPen::DeleteObject() {
    // Fails on an empty wrapper and on stock objects. reset drops only this wrapper's reference;
    // any other shared_ptr to the same PenData, such as a DeviceState's pen, keeps the data alive.
    if (!m_data || IsStock())
        return FALSE;
    m_data.reset();
    return TRUE;
}

int CPen::GetObject(int nCount, LPVOID buffer) const {
    if (!m_data)
        return 0;
    // The stored width goes into lopnWidth.x, with y reported as 0.
    LOGPEN lp{static_cast<UINT>(m_data->style), {m_data->width, 0}, m_data->color};
    return CopyOut(lp, nCount, buffer);
}

// ---------------------------------------------------------------- brushes

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    if (m_data)
        return FALSE;
    auto data = std::make_shared<BrushData>();
    data->color = color & 0x00FFFFFF;
    m_data = std::move(data);
    return TRUE;
}

BOOL CBrush::CreateHatchBrush(int index, COLORREF color) {
    // Refuses a wrapper that already holds data, and any hatch index outside
    // HS_HORIZONTAL..HS_DIAGCROSS.
    if (m_data || index < HS_HORIZONTAL || index > HS_DIAGCROSS)
        return FALSE;
    auto data = std::make_shared<BrushData>();
    data->style = BS_HATCHED;
    data->hatch = index;
    data->color = color & 0x00FFFFFF;
    m_data = std::move(data);
    return TRUE;
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
    // The brush takes its own copy of the bitmap's pixels, so later drawing into the bitmap, or
    // deleting it, leaves the brush unchanged. The source is flushed before its rows are read, and
    // each row copies width 32-bit words.
    if (m_data || !bitmap || !bitmap->Data())
        return FALSE;
    const BitmapData& source = *bitmap->Data();
    auto copy = std::make_shared<BitmapData>(source.width, source.height, source.monochrome);
    source.pixels->Flush();
    for (int y = 0; y < source.height; ++y)
        std::memcpy(copy->pixels->Row(y), source.pixels->Row(y), static_cast<size_t>(source.width) * 4);
    copy->pixels->MarkDirty();
    auto data = std::make_shared<BrushData>();
    data->style = BS_PATTERN;
    data->pattern = std::move(copy);
    m_data = std::move(data);
    return TRUE;
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush) {
    // The m_data check matters for the BS_NULL branch, which builds its data here instead of going
    // through another Create call. Styles other than solid, hatched and null, including
    // BS_PATTERN, return FALSE.
    if (!brush || m_data)
        return FALSE;
    switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_NULL: {
        // A null brush keeps the default colour and hatch of BrushData.
        auto data = std::make_shared<BrushData>();
        data->style = BS_NULL;
        m_data = std::move(data);
        return TRUE;
    }
    default: return FALSE;
    }
}

BOOL CBrush::DeleteObject() {
    if (!m_data || IsStock())
        return FALSE;
    m_data.reset();
    return TRUE;
}

int CBrush::GetObject(int nCount, LPVOID buffer) const {
    if (!m_data)
        return 0;
    // Reports style, colour and hatch only; a pattern brush's bitmap is not part of the result.
    LOGBRUSH lb{static_cast<UINT>(m_data->style), m_data->color, static_cast<UINT_PTR>(m_data->hatch)};
    return CopyOut(lb, nCount, buffer);
}

// ---------------------------------------------------------------- fonts

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                       BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                       BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality,
                       BYTE nPitchAndFamily, LPCTSTR lpszFacename) {
    LOGFONT lf{};
    lf.lfHeight = nHeight;
    lf.lfWidth = nWidth;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nOrientation;
    lf.lfWeight = nWeight;
    lf.lfItalic = bItalic;
    lf.lfUnderline = bUnderline;
    lf.lfStrikeOut = cStrikeOut;
    lf.lfCharSet = nCharSet;
    lf.lfOutPrecision = nOutPrecision;
    lf.lfClipPrecision = nClipPrecision;
    lf.lfQuality = nQuality;
    lf.lfPitchAndFamily = nPitchAndFamily;
    // At most size - 1 characters are copied. The last byte is already zero from lf{}, so the face
    // name stays terminated.
    if (lpszFacename)
        std::strncpy(lf.lfFaceName, lpszFacename, sizeof(lf.lfFaceName) - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lf) {
    if (!lf || m_data)
        return FALSE;
    auto data = std::make_shared<FontData>();
    data->lf = *lf;
    // The caller's LOGFONT may fill lfFaceName completely, so the last byte is forced to '\0'.
    data->lf.lfFaceName[sizeof(data->lf.lfFaceName) - 1] = '\0';
    m_data = std::move(data);
    return TRUE;
}

// nPointSize is in tenths of a point, and the result is a negative (em) height. Example: 100 at 96
// dpi gives MulDiv(100, 96, 720) = 13, so the height is -13. Without pDC, the DPI comes from a
// local default CDC.
BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC) {
    CDC screen;
    int dpi = (pDC ? pDC : &screen)->GetDeviceCaps(LOGPIXELSY);
    return CreateFont(-MulDiv(nPointSize, dpi, 720), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                      DEFAULT_PITCH, lpszFaceName);
}

BOOL CFont::DeleteObject() {
    if (!m_data || IsStock())
        return FALSE;
    m_data.reset();
    return TRUE;
}

int CFont::GetObject(int nCount, LPVOID buffer) const {
    return m_data ? CopyOut(m_data->lf, nCount, buffer) : 0;
}

// Returns TRUE only when the wrapper holds a font, because a buffer of exactly sizeof(LOGFONT) is
// passed.
BOOL CFont::GetLogFont(LOGFONT* lf) const { return GetObject(sizeof(LOGFONT), lf) != 0; }

// An empty wrapper yields a reference to a static zeroed LOGFONT rather than failing.
const LOGFONT& CFont::GetLogFont() const {
    static const LOGFONT none{};
    return m_data ? m_data->lf : none;
}

// ---------------------------------------------------------------- bitmaps

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // Accepts only one plane at 1, 24 or 32 bpp; 1 bpp makes a monochrome bitmap. Initial bits are
    // read with 2-byte row alignment and in the caller's bpp, so 24-bit input is read at three
    // bytes per pixel.
    if (m_data || width <= 0 || height <= 0 || planes != 1 ||
        (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32))
        return FALSE;
    auto data = std::make_shared<BitmapData>(width, height, bitsPerPixel == 1);
    m_data = std::move(data);
    if (bits)
        SetBitmapBits(static_cast<DWORD>(BitmapRowBytes(width, static_cast<int>(bitsPerPixel), 2)) *
                          static_cast<DWORD>(height),
                      bits, static_cast<int>(bitsPerPixel));
    return TRUE;
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* bm) {
    return bm && CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

// The bitmap is monochrome only when the DC has a device and that device is monochrome. The pixels
// start black.
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int width, int height) {
    if (m_data || !pDC || width <= 0 || height <= 0)
        return FALSE;
    bool mono = pDC->GetDevice() && pDC->GetDevice()->IsMonochrome();
    m_data = std::make_shared<BitmapData>(width, height, mono);
    return TRUE;
}

BOOL CBitmap::DeleteObject() {
    if (!m_data || IsStock())
        return FALSE;
    m_data.reset();
    return TRUE;
}

int CBitmap::GetObject(int nCount, LPVOID buffer) const {
    if (!m_data)
        return 0;
    // Colour bitmaps always report 32 bpp, whatever bpp they were created with. bmWidthBytes uses
    // the same 2-byte row alignment as GetBitmapBits, and bmBits is null.
    int bpp = m_data->monochrome ? 1 : 32;
    BITMAP bm{0, m_data->width, m_data->height, BitmapRowBytes(m_data->width, bpp, 2), 1,
              static_cast<WORD>(bpp), nullptr};
    return CopyOut(bm, nCount, buffer);
}

// Writes whole rows only and returns the bytes written. Example: a 10-pixel monochrome bitmap has
// 2-byte rows; with height 3 and count 5, two rows are written and 4 is returned.
DWORD CBitmap::GetBitmapBits(DWORD count, void* bits) const {
    if (!m_data || !bits)
        return 0;
    const BitmapData& d = *m_data;
    int bpp = d.monochrome ? 1 : 32;
    size_t rowBytes = static_cast<size_t>(BitmapRowBytes(d.width, bpp, 2));
    auto* out = static_cast<BYTE*>(bits);
    size_t done = 0;
    d.pixels->Flush();
    for (int y = 0; y < d.height && done + rowBytes <= count; ++y, done += rowBytes) {
        BYTE* row = out + done;
        // Clearing the row first leaves the padding bits and the fourth byte of each 32-bit pixel
        // at zero.
        std::memset(row, 0, rowBytes);
        const DWORD* px = d.pixels->Row(y);
        for (int x = 0; x < d.width; ++x) {
            DWORD p = px[x] & 0x00FFFFFFu;
            if (d.monochrome) {
                // Any non-zero pixel becomes a set bit, most significant bit first, so x = 0 sets
                // 0x80 of byte 0.
                if (p != 0)
                    row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
            } else {
                // The 0x00RRGGBB word is written as the bytes B, G, R.
                row[x * 4] = static_cast<BYTE>(p);
                row[x * 4 + 1] = static_cast<BYTE>(p >> 8);
                row[x * 4 + 2] = static_cast<BYTE>(p >> 16);
            }
        }
    }
    return static_cast<DWORD>(done);
}

DWORD CBitmap::SetBitmapBits(DWORD count, const void* bits) {
    if (!m_data)
        return 0;
    // Reads the data in the bitmap's own reported format: 1 bpp for monochrome, otherwise 32 bpp.
    return SetBitmapBits(count, bits, m_data->monochrome ? 1 : 32);
}

// Reads whole rows while count lasts. A set bit gives white and a clear bit black. Otherwise each
// pixel is bpp / 8 bytes ordered B, G, R: bytes 0x0A, 0x14, 0x1E give the word 0x001E140A.
DWORD CBitmap::SetBitmapBits(DWORD count, const void* bits, int bpp) {
    if (!m_data || !bits)
        return 0;
    BitmapData& d = *m_data;
    size_t rowBytes = static_cast<size_t>(BitmapRowBytes(d.width, bpp, 2));
    const auto* in = static_cast<const BYTE*>(bits);
    size_t done = 0;
    d.pixels->Flush();
    for (int y = 0; y < d.height && done + rowBytes <= count; ++y, done += rowBytes) {
        const BYTE* row = in + done;
        DWORD* px = d.pixels->Row(y);
        for (int x = 0; x < d.width; ++x) {
            if (bpp == 1) {
                px[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 0x00FFFFFFu : 0;
            } else {
                const BYTE* p = row + static_cast<size_t>(x) * (bpp / 8);
                DWORD c = static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16);
                // In a monochrome bitmap, each colour is reduced to black or white through
                // MonoColor, which works on COLORREF order.
                px[x] = d.monochrome ? PixelFromColor(MonoColor(ColorFromPixel(c))) : c;
            }
        }
    }
    d.pixels->MarkDirty();
    return static_cast<DWORD>(done);
}

// ---------------------------------------------------------------- palettes

BOOL CPalette::CreatePalette(const LOGPALETTE* palette) {
    if (m_data || !palette)
        return FALSE;
    auto data = std::make_shared<PaletteData>();
    // Copies palNumEntries entries starting at palPalEntry, so the caller must supply that many.
    data->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    m_data = std::move(data);
    return TRUE;
}

BOOL CPalette::DeleteObject() {
    if (!m_data || IsStock())
        return FALSE;
    m_data.reset();
    return TRUE;
}

int CPalette::GetObject(int nCount, LPVOID buffer) const {
    if (!m_data)
        return 0;
    // A palette's GetObject yields its entry count as a WORD.
    WORD n = static_cast<WORD>(m_data->entries.size());
    return CopyOut(n, nCount, buffer);
}

// ---------------------------------------------------------------- stock objects

CGdiObject* GetStockObject(int index) {
    // The objects are built on the first call only, as function-local statics. brushes[index]
    // relies on the six brush indices being 0 to 5 in this array's order.
    static CBrush* const brushes[] = {
        Stock(new CBrush(RGB(255, 255, 255))), Stock(new CBrush(RGB(192, 192, 192))),
        Stock(new CBrush(RGB(128, 128, 128))), Stock(new CBrush(RGB(64, 64, 64))), Stock(new CBrush(RGB(0, 0, 0))),
        [] {
            // The null brush is built through CreateBrushIndirect with BS_NULL.
            auto* b = new CBrush;
            LOGBRUSH lb{BS_NULL, 0, 0};
            b->CreateBrushIndirect(&lb);
            return Stock(b);
        }(),
    };
    static CPen* const pens[] = {
        Stock(new CPen(PS_SOLID, 0, RGB(255, 255, 255))), Stock(new CPen(PS_SOLID, 0, RGB(0, 0, 0))),
        Stock(new CPen(PS_NULL, 0, RGB(0, 0, 0))),
    };
    static CFont* const systemFont = [] {
        auto* f = new CFont;
        // A positive height 16 is a cell height, while the GUI font's -11 below is an em height.
        f->CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "System");
        return Stock(f);
    }();
    static CFont* const guiFont = [] {
        auto* f = new CFont;
        f->CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS,
                      "MS Shell Dlg");
        return Stock(f);
    }();
    // The twenty static colours of the default palette.
    static CPalette* const palette = [] {
        static const BYTE rgb[20][3] = {
            {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128}, {0, 128, 128},
            {192, 192, 192}, {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
            {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255}, {255, 0, 255},
            {0, 255, 255}, {255, 255, 255}};
        auto data = std::make_shared<PaletteData>();
        for (const auto& c : rgb)
            data->entries.push_back({c[0], c[1], c[2], 0});
        auto* p = new CPalette;
        // The palette data is set directly instead of going through CreatePalette.
        p->SetData(std::move(data));
        return Stock(p);
    }();
    switch (index) {
    case WHITE_BRUSH: case LTGRAY_BRUSH: case GRAY_BRUSH: case DKGRAY_BRUSH: case BLACK_BRUSH: case NULL_BRUSH:
        return brushes[index];
    // Relies on WHITE_PEN, BLACK_PEN and NULL_PEN being consecutive and in this order.
    case WHITE_PEN: case BLACK_PEN: case NULL_PEN: return pens[index - WHITE_PEN];
    case SYSTEM_FONT: return systemFont;
    case DEFAULT_GUI_FONT: return guiFont;
    case DEFAULT_PALETTE: return palette;
    // Any index not listed returns nullptr.
    default: return nullptr;
    }
}
