// Drawing objects: pens, brushes, fonts, bitmaps, palettes and their Windows constants and
// structures. Each object's values live in shared, reference-counted data: a device context that
// selects an object keeps that data, so deleting or destroying a selected object leaves the DC
// drawing with it, as deferred deletion does on Windows.
#pragma once

#include "platform/gdi/GdiTypes.h"

#include <memory>
#include <vector>

class CSurface;
class CDC;

// ---------------------------------------------------------------- constants

// Pen styles.
enum { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5, PS_INSIDEFRAME = 6 };
constexpr int PS_STYLE_MASK = 0x0000000F;

// Brush styles and hatch styles.
enum { BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = BS_NULL, BS_HATCHED = 2, BS_PATTERN = 3 };
enum { HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5 };

// Stock objects.
enum {
    WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4, NULL_BRUSH = 5,
    HOLLOW_BRUSH = NULL_BRUSH, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8, SYSTEM_FONT = 13, DEFAULT_PALETTE = 15,
    DEFAULT_GUI_FONT = 17
};

// CreateFont values.
constexpr int FW_DONTCARE = 0, FW_THIN = 100, FW_LIGHT = 300, FW_NORMAL = 400, FW_MEDIUM = 500, FW_SEMIBOLD = 600,
              FW_BOLD = 700, FW_HEAVY = 900;
constexpr BYTE ANSI_CHARSET = 0, DEFAULT_CHARSET = 1;
constexpr BYTE OUT_DEFAULT_PRECIS = 0, CLIP_DEFAULT_PRECIS = 0, DEFAULT_QUALITY = 0;
constexpr BYTE DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30;

// Bitmap compression values.
constexpr DWORD BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1;

// ---------------------------------------------------------------- structures

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    UINT_PTR lbHatch;
};

struct LOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[32];
};

struct TEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
};

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
typedef BITMAPINFO* LPBITMAPINFO;

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};

// ---------------------------------------------------------------- shared object data

struct PenData {
    int style = PS_SOLID;
    int width = 0;          // logical units; 0 draws one pixel wide
    COLORREF color = 0;
};

struct BitmapData;

struct BrushData {
    int style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    // Pattern brushes: a copy of the bitmap taken when the brush was made.
    std::shared_ptr<const BitmapData> pattern;
};

struct FontData {
    LOGFONT lf{};
};

// The pixels of a bitmap: an RGB image; a monochrome bitmap holds only black (0) and white (1).
struct BitmapData {
    BitmapData(int width, int height, bool monochrome);
    ~BitmapData();
    int width;
    int height;
    bool monochrome;
    std::unique_ptr<CSurface> pixels;
};

struct PaletteData {
    std::vector<PALETTEENTRY> entries;
};

// ---------------------------------------------------------------- objects

class CGdiObject {
public:
    CGdiObject() : m_life(std::make_shared<int>(0)) {}
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject() = default;
    // Releases the object's data (a DC that has it selected keeps it). FALSE when there was none.
    virtual BOOL DeleteObject() = 0;
    // Copies the object's LOG* structure (or BITMAP) into buffer; the number of bytes copied,
    // 0 when the object is empty or the buffer is too small.
    virtual int GetObject(int nCount, LPVOID buffer) const = 0;
    virtual BOOL IsValid() const = 0;
    // Lets a DC tell whether the object it returns from SelectObject still exists.
    std::weak_ptr<int> LifeToken() const { return m_life; }
    // Stock objects refuse deletion.
    void MarkStock() { m_bStock = true; }
    bool IsStock() const { return m_bStock; }

private:
    std::shared_ptr<int> m_life;
    bool m_bStock = false;
};
typedef CGdiObject* HGDIOBJ;

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePenIndirect(const LOGPEN* pen);
    BOOL DeleteObject() override;
    int GetObject(int nCount, LPVOID buffer) const override;
    BOOL IsValid() const override { return m_data != nullptr; }
    const std::shared_ptr<const PenData>& Data() const { return m_data; }
    void SetData(std::shared_ptr<const PenData> data) { m_data = std::move(data); }

private:
    std::shared_ptr<const PenData> m_data;
};

class CBitmap;

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int index, COLORREF color);
    // Tiles the bitmap; a monochrome one draws its 0 pixels in the DC's text colour and its 1
    // pixels in the background colour.
    BOOL CreatePatternBrush(CBitmap* bitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* brush);
    BOOL DeleteObject() override;
    int GetObject(int nCount, LPVOID buffer) const override;
    BOOL IsValid() const override { return m_data != nullptr; }
    COLORREF GetColor() const { return m_data ? m_data->color : 0; }
    const std::shared_ptr<const BrushData>& Data() const { return m_data; }
    void SetData(std::shared_ptr<const BrushData> data) { m_data = std::move(data); }

private:
    std::shared_ptr<const BrushData> m_data;
};

class CFont : public CGdiObject {
public:
    // Height in logical units: negative = em height, positive = cell height, 0 = 12 pixels.
    // Escapement in tenths of a degree, counter-clockwise. The face is found through fontconfig.
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                    BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                    BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality,
                    BYTE nPitchAndFamily, LPCTSTR lpszFacename);
    BOOL CreateFontIndirect(const LOGFONT* lf);
    // Height in tenths of a point, converted with the DC's vertical resolution (the screen's
    // without one).
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = nullptr);
    BOOL DeleteObject() override;
    int GetObject(int nCount, LPVOID buffer) const override;
    BOOL IsValid() const override { return m_data != nullptr; }
    BOOL GetLogFont(LOGFONT* lf) const;
    const LOGFONT& GetLogFont() const;
    const std::shared_ptr<const FontData>& Data() const { return m_data; }
    void SetData(std::shared_ptr<const FontData> data) { m_data = std::move(data); }

private:
    std::shared_ptr<const FontData> m_data;
};

class CBitmap : public CGdiObject {
public:
    // Rows of `bits` are word (2-byte) aligned. 1 bit per pixel: the first byte of a row holds
    // pixels 0 to 7, the leftmost in the highest bit, 0 black and 1 white. 24 bits: B, G, R;
    // 32 bits: B, G, R, unused. Other depths fail. Without bits a new bitmap is black.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateBitmapIndirect(const BITMAP* bm);
    // Same format as the bitmap selected in the DC (monochrome for a fresh memory DC), colour
    // for every other DC.
    BOOL CreateCompatibleBitmap(CDC* pDC, int width, int height);
    BOOL DeleteObject() override;
    int GetObject(int nCount, LPVOID buffer) const override;
    BOOL IsValid() const override { return m_data != nullptr; }
    int GetBitmap(BITMAP* bm) const { return GetObject(sizeof(BITMAP), bm); }
    // The bitmap's rows in its own format (word-aligned rows); the number of bytes copied.
    DWORD GetBitmapBits(DWORD count, void* bits) const;
    DWORD SetBitmapBits(DWORD count, const void* bits);
    const std::shared_ptr<BitmapData>& Data() const { return m_data; }
    void SetData(std::shared_ptr<BitmapData> data) { m_data = std::move(data); }
    static CBitmap* FromHandle(CBitmap* handle) { return handle; }
    operator CBitmap*() { return this; }

private:
    DWORD SetBitmapBits(DWORD count, const void* bits, int bitsPerPixel);

    std::shared_ptr<BitmapData> m_data;
};
typedef CBitmap* HBITMAP;

class CPalette : public CGdiObject {
public:
    BOOL CreatePalette(const LOGPALETTE* palette);
    BOOL DeleteObject() override;
    int GetObject(int nCount, LPVOID buffer) const override;
    BOOL IsValid() const override { return m_data != nullptr; }
    UINT GetEntryCount() const { return m_data ? static_cast<UINT>(m_data->entries.size()) : 0; }
    const std::shared_ptr<const PaletteData>& Data() const { return m_data; }
    void SetData(std::shared_ptr<const PaletteData> data) { m_data = std::move(data); }

private:
    std::shared_ptr<const PaletteData> m_data;
};

// The stock objects (WHITE_BRUSH ... DEFAULT_GUI_FONT); NULL for an unknown index. They live as
// long as the process and deleting one does nothing.
CGdiObject* GetStockObject(int index);

// Bytes in one row of a bitmap of that width and depth with rows aligned to `alignBytes`.
int BitmapRowBytes(int width, int bitsPerPixel, int alignBytes);
