// Device contexts and drawing objects over a cairo image surface: solid brushes, fonts, pattern
// copies, fills, inversion and text, with pixel access so that tests can check what was drawn.
//
// Coordinates are device pixels (the text mapping mode). Text metrics are pinned so that layout is
// the same on every machine: for a font of em height h, the cell is h high, the ascent is
// h * 4 / 5 (rounded), the descent the rest, and every character advances max(1, h / 2).
// Glyphs are drawn with one fixed sans face whatever face a font names.
#pragma once

#include "platform/core/CString.h"
#include "platform/gdi/GdiTypes.h"

typedef struct _cairo_surface cairo_surface_t;

// Raster operations of PatBlt.
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Background modes.
enum { TRANSPARENT = 1, OPAQUE = 2 };

// DrawText formats.
constexpr UINT DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_NOCLIP = 0x100, DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800;

// GetDeviceCaps indexes.
enum { HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88, LOGPIXELSY = 90 };

// CreateFont values the system passes.
constexpr int FW_DONTCARE = 0, FW_NORMAL = 400, FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0, DEFAULT_CHARSET = 1;
constexpr BYTE OUT_DEFAULT_PRECIS = 0, CLIP_DEFAULT_PRECIS = 0, DEFAULT_QUALITY = 0;
constexpr BYTE DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30;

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

class CGdiObject {
public:
    virtual ~CGdiObject() = default;
    // Releases the object's data; a DC that has it selected keeps drawing with a copy.
    virtual BOOL DeleteObject() = 0;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL DeleteObject() override;
    BOOL IsValid() const { return m_bValid; }
    COLORREF GetColor() const { return m_color; }

private:
    BOOL m_bValid = FALSE;
    COLORREF m_color = 0;
};

class CFont : public CGdiObject {
public:
    // Height: negative = em height in pixels, positive = cell height, 0 = 12 pixels. Weight and
    // italic are kept; the face name is recorded but one sans face draws every font.
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                    BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                    BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality,
                    BYTE nPitchAndFamily, LPCTSTR lpszFacename);
    BOOL CreateFontIndirect(const LOGFONT* lf);
    BOOL DeleteObject() override;
    BOOL IsValid() const { return m_bValid; }
    const LOGFONT& GetLogFont() const { return m_lf; }
    // The em height in pixels the font draws with.
    int GetEmHeight() const;

private:
    BOOL m_bValid = FALSE;
    LOGFONT m_lf{};
};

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

    static constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

private:
    friend class CDC;
    DWORD* Row(int y) const;
    void BeginPixelAccess() const;
    void EndPixelAccess() const;

    int m_width;
    int m_height;
    cairo_surface_t* m_surface;
};

constexpr COLORREF CLR_INVALID = CSurface::CLR_INVALID;

// A device context: the drawing state (colours, background mode, selected brush and font) and
// the operations over an attached surface. Without a surface nothing is drawn.
class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    void Attach(CSurface* surface) { m_pSurface = surface; }
    CSurface* GetSurface() const { return m_pSurface; }

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_bkMode; }

    // Selecting returns the object selected before (the DC's default the first time). The DC keeps
    // a copy of the selected object's values, so deleting a selected object is harmless.
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);

    // PATCOPY fills with the selected brush, DSTINVERT inverts, BLACKNESS and WHITENESS fill;
    // FALSE for other operations. A negative width or height extends left or up from (x, y).
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FillRect(LPCRECT rect, CBrush* brush);
    // Inverts every colour channel of the pixels in the rectangle (an empty or inverted
    // rectangle inverts nothing).
    void InvertRect(LPCRECT rect);
    COLORREF GetPixel(int x, int y) const;
    COLORREF SetPixel(int x, int y, COLORREF color);

    // Text at (x, y), the top-left corner of its cell, in the text colour; with OPAQUE the cell
    // is filled with the background colour first.
    BOOL TextOut(int x, int y, const CString& text);
    // Lays the text out in the rectangle: lines split at line feeds; left, centred or right per
    // line; DT_VCENTER and DT_BOTTOM only with DT_SINGLELINE; clipped to the rectangle unless
    // DT_NOCLIP; "&" marks a prefix unless DT_NOPREFIX ("&&" shows one "&"). DT_CALCRECT only
    // measures: the rectangle's right and bottom become those of the text. Returns the text height.
    int DrawText(const CString& text, LPRECT rect, UINT format);
    CSize GetTextExtent(const CString& text) const;
    BOOL GetTextMetrics(TEXTMETRIC* tm) const;
    // 96 pixels per inch, the surface's size for HORZRES and VERTRES.
    int GetDeviceCaps(int index) const;

private:
    void FillClipped(const CRect& rect, COLORREF color);
    void DrawTextLine(const CString& text, int x, int top, const CRect* clip);
    int EmHeight() const;

    CSurface* m_pSurface = nullptr;
    COLORREF m_textColor;
    COLORREF m_bkColor;
    int m_bkMode;
    CBrush m_brush;          // copy of the selected brush
    CFont m_font;            // copy of the selected font
    CBrush* m_pSelectedBrush;
    CFont* m_pSelectedFont;
    CBrush m_defaultBrush;
    CFont m_defaultFont;
};
