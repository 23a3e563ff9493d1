// Drawing objects and the device context over cairo image surfaces. Fills and inversion write
// the pixels directly, so that they land exactly on the pixels GDI defines; text goes through
// cairo with the pinned metrics described in the header.
#include "platform/gdi/CDC.h"

#include "platform/core/Codepage.h"

#include <algorithm>
#include <cairo.h>
#include <cstdlib>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <vector>

namespace {

const char* const kFaceName = "DejaVu Sans";

// Fonts are looked up through fontconfig, whose caches live until the process ends; they are
// released at exit so that leak checkers see a clean process.
void ReleaseFontCachesAtExit() {
    static const bool registered = [] {
        std::atexit([] {
            cairo_debug_reset_static_data();
            FcFini();
        });
        return true;
    }();
    (void)registered;
}

// Removes the prefix marks: "&x" shows x, "&&" shows "&".
CString StripPrefix(const CString& text) {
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

}  // namespace

// ---------------------------------------------------------------- brushes and fonts

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    m_color = color & 0x00FFFFFF;
    m_bValid = TRUE;
    return TRUE;
}

BOOL CBrush::DeleteObject() {
    BOOL was = m_bValid;
    m_bValid = FALSE;
    return was;
}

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
    if (lpszFacename)
        std::strncpy(lf.lfFaceName, lpszFacename, sizeof(lf.lfFaceName) - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lf) {
    m_lf = *lf;
    m_bValid = TRUE;
    return TRUE;
}

BOOL CFont::DeleteObject() {
    BOOL was = m_bValid;
    m_bValid = FALSE;
    return was;
}

int CFont::GetEmHeight() const {
    if (m_lf.lfHeight == 0)
        return 12;
    // With the pinned metrics the cell is exactly one em high, so both signs give the same size.
    return m_lf.lfHeight < 0 ? -m_lf.lfHeight : m_lf.lfHeight;
}

// ---------------------------------------------------------------- surface

CSurface::CSurface(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 1), std::max(height, 1))) {
    BeginPixelAccess();
    for (int y = 0; y < m_height; ++y)
        std::fill(Row(y), Row(y) + m_width, 0x00FFFFFFu);
    EndPixelAccess();
}

CSurface::~CSurface() { cairo_surface_destroy(m_surface); }

DWORD* CSurface::Row(int y) const {
    unsigned char* data = cairo_image_surface_get_data(m_surface);
    return reinterpret_cast<DWORD*>(data + static_cast<size_t>(y) * cairo_image_surface_get_stride(m_surface));
}

void CSurface::BeginPixelAccess() const { cairo_surface_flush(m_surface); }
void CSurface::EndPixelAccess() const { cairo_surface_mark_dirty(m_surface); }

// Cairo keeps RGB24 pixels as 0x00RRGGBB words; COLORREF is 0x00BBGGRR.
COLORREF CSurface::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    BeginPixelAccess();
    DWORD px = Row(y)[x];
    return RGB(static_cast<BYTE>(px >> 16), static_cast<BYTE>(px >> 8), static_cast<BYTE>(px));
}

void CSurface::SetPixel(int x, int y, COLORREF color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    BeginPixelAccess();
    Row(y)[x] = (static_cast<DWORD>(GetRValue(color)) << 16) | (static_cast<DWORD>(GetGValue(color)) << 8) |
                GetBValue(color);
    EndPixelAccess();
}

// ---------------------------------------------------------------- device context

CDC::CDC()
    : m_textColor(RGB(0, 0, 0)), m_bkColor(RGB(255, 255, 255)), m_bkMode(OPAQUE),
      m_pSelectedBrush(&m_defaultBrush), m_pSelectedFont(&m_defaultFont) {
    m_defaultBrush.CreateSolidBrush(RGB(255, 255, 255));
    m_defaultFont.CreateFont(0, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, kFaceName);
    m_brush.CreateSolidBrush(m_defaultBrush.GetColor());
    m_font.CreateFontIndirect(&m_defaultFont.GetLogFont());
}

CDC::~CDC() = default;

COLORREF CDC::SetTextColor(COLORREF color) {
    COLORREF old = m_textColor;
    m_textColor = color & 0x00FFFFFF;
    return old;
}

COLORREF CDC::SetBkColor(COLORREF color) {
    COLORREF old = m_bkColor;
    m_bkColor = color & 0x00FFFFFF;
    return old;
}

int CDC::SetBkMode(int mode) {
    int old = m_bkMode;
    m_bkMode = mode;
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    if (!brush)
        return nullptr;
    CBrush* old = m_pSelectedBrush;
    m_brush.CreateSolidBrush(brush->GetColor());
    m_pSelectedBrush = brush;
    return old;
}

CFont* CDC::SelectObject(CFont* font) {
    if (!font)
        return nullptr;
    CFont* old = m_pSelectedFont;
    m_font.CreateFontIndirect(&font->GetLogFont());
    m_pSelectedFont = font;
    return old;
}

void CDC::FillClipped(const CRect& rect, COLORREF color) {
    if (!m_pSurface)
        return;
    CRect r(rect);
    r.NormalizeRect();
    CRect bounds(0, 0, m_pSurface->GetWidth(), m_pSurface->GetHeight());
    if (!r.IntersectRect(&r, &bounds))
        return;
    DWORD px = (static_cast<DWORD>(GetRValue(color)) << 16) | (static_cast<DWORD>(GetGValue(color)) << 8) |
               GetBValue(color);
    m_pSurface->BeginPixelAccess();
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(m_pSurface->Row(y) + r.left, m_pSurface->Row(y) + r.right, px);
    m_pSurface->EndPixelAccess();
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    CRect r(x, y, x + width, y + height);
    switch (rop) {
    case PATCOPY: FillClipped(r, m_brush.GetColor()); return TRUE;
    case BLACKNESS: FillClipped(r, RGB(0, 0, 0)); return TRUE;
    case WHITENESS: FillClipped(r, RGB(255, 255, 255)); return TRUE;
    case DSTINVERT: r.NormalizeRect(); InvertRect(&r); return TRUE;
    default: return FALSE;
    }
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) { FillClipped(CRect(*rect), color); }

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    FillClipped(CRect(x, y, x + cx, y + cy), color);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    if (brush)
        FillClipped(CRect(*rect), brush->GetColor());
}

void CDC::InvertRect(LPCRECT rect) {
    if (!m_pSurface)
        return;
    CRect r(*rect);
    CRect bounds(0, 0, m_pSurface->GetWidth(), m_pSurface->GetHeight());
    if (r.IsRectEmpty() || !r.IntersectRect(&r, &bounds))
        return;
    m_pSurface->BeginPixelAccess();
    for (int y = r.top; y < r.bottom; ++y) {
        DWORD* row = m_pSurface->Row(y);
        for (int x = r.left; x < r.right; ++x)
            row[x] ^= 0x00FFFFFFu;
    }
    m_pSurface->EndPixelAccess();
}

COLORREF CDC::GetPixel(int x, int y) const {
    return m_pSurface ? m_pSurface->GetPixel(x, y) : CLR_INVALID;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    if (!m_pSurface)
        return CLR_INVALID;
    m_pSurface->SetPixel(x, y, color);
    return m_pSurface->GetPixel(x, y);
}

int CDC::EmHeight() const { return m_font.GetEmHeight(); }

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const {
    int em = EmHeight();
    *tm = TEXTMETRIC{};
    tm->tmHeight = em;
    tm->tmAscent = (em * 4 + 2) / 5;
    tm->tmDescent = em - tm->tmAscent;
    tm->tmAveCharWidth = std::max(1, em / 2);
    tm->tmMaxCharWidth = tm->tmAveCharWidth;
    tm->tmWeight = m_font.GetLogFont().lfWeight;
    return TRUE;
}

CSize CDC::GetTextExtent(const CString& text) const {
    TEXTMETRIC tm;
    GetTextMetrics(&tm);
    return CSize(text.GetLength() * tm.tmAveCharWidth, tm.tmHeight);
}

int CDC::GetDeviceCaps(int index) const {
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case HORZRES: return m_pSurface ? m_pSurface->GetWidth() : 0;
    case VERTRES: return m_pSurface ? m_pSurface->GetHeight() : 0;
    default: return 0;
    }
}

// One line of text with its cell's top-left corner at (x, top), clipped to `clip` when given.
void CDC::DrawTextLine(const CString& text, int x, int top, const CRect* clip) {
    if (!m_pSurface || text.IsEmpty())
        return;
    TEXTMETRIC tm;
    GetTextMetrics(&tm);
    CSize extent = GetTextExtent(text);
    if (m_bkMode == OPAQUE) {
        CRect cell(x, top, x + extent.cx, top + extent.cy);
        if (clip)
            cell.IntersectRect(&cell, clip);
        FillClipped(cell, m_bkColor);
    }
    ReleaseFontCachesAtExit();
    cairo_t* cr = cairo_create(m_pSurface->GetCairoSurface());
    if (clip) {
        cairo_rectangle(cr, clip->left, clip->top, clip->Width(), clip->Height());
        cairo_clip(cr);
    }
    const LOGFONT& lf = m_font.GetLogFont();
    cairo_select_font_face(cr, kFaceName, lf.lfItalic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           lf.lfWeight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, EmHeight());
    cairo_set_source_rgb(cr, GetRValue(m_textColor) / 255.0, GetGValue(m_textColor) / 255.0,
                         GetBValue(m_textColor) / 255.0);
    cairo_move_to(cr, x, top + tm.tmAscent);
    std::string utf8 = Utf8FromCp1252(text.str());
    cairo_show_text(cr, utf8.c_str());
    cairo_destroy(cr);
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
    DrawTextLine(text, x, y, nullptr);
    return TRUE;
}

int CDC::DrawText(const CString& rawText, LPRECT rect, UINT format) {
    CString text = (format & DT_NOPREFIX) ? rawText : StripPrefix(rawText);
    std::vector<CString> lines;
    if (format & DT_SINGLELINE) {
        CString one = text;
        one.Remove('\r');
        one.Replace('\n', ' ');
        lines.push_back(one);
    } else {
        int start = 0;
        for (;;) {
            int nl = text.Find('\n', start);
            CString line = nl < 0 ? text.Mid(start) : text.Mid(start, nl - start);
            line.Remove('\r');
            lines.push_back(line);
            if (nl < 0)
                break;
            start = nl + 1;
        }
    }
    TEXTMETRIC tm;
    GetTextMetrics(&tm);
    int height = static_cast<int>(lines.size()) * tm.tmHeight;
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const CString& line : lines)
            widest = std::max(widest, static_cast<int>(GetTextExtent(line).cx));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    CRect box(*rect);
    int top = box.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_BOTTOM)
            top = box.bottom - tm.tmHeight;
        else if (format & DT_VCENTER)
            top = box.top + (box.Height() - tm.tmHeight) / 2;
    }
    const CRect* clip = (format & DT_NOCLIP) ? nullptr : &box;
    for (const CString& line : lines) {
        int width = GetTextExtent(line).cx;
        int x = box.left;
        if (format & DT_CENTER)
            x = box.left + (box.Width() - width) / 2;
        else if (format & DT_RIGHT)
            x = box.right - width;
        DrawTextLine(line, x, top, clip);
        top += tm.tmHeight;
    }
    return height;
}
