// Device contexts. CDC keeps all drawing state (mapping, colours, modes, current position, clip,
// selected objects, the SaveDC stack, resolution and the printing flag), maps logical to device
// coordinates, lays text out and works regions, and hands device-space primitives to a Device:
// the cairo device over an image (windows, memory bitmaps, printer pages) or the recording device
// of the tests. A DC without a device is an information context of the screen: it answers
// queries and measures text but draws nothing.
#pragma once

#include "platform/core/CString.h"
#include "platform/gdi/CairoDevice.h"
#include "platform/gdi/Device.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/core/GlobalMemory.h"
#include "platform/gdi/Region.h"

#include <memory>
#include <vector>

class CDC;
typedef CDC* HDC;

// DrawText formats.
constexpr UINT DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_NOCLIP = 0x100,
    DT_EXTERNALLEADING = 0x200, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800;

// Text alignment of TextOut.
constexpr UINT TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0,
    TA_BOTTOM = 8, TA_BASELINE = 24;

// Mapping modes.
enum { MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4, MM_HIENGLISH = 5, MM_TWIPS = 6,
       MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8 };

// Line drawing modes (state only: lines are drawn with R2_COPYPEN).
enum { R2_BLACK = 1, R2_NOT = 6, R2_XORPEN = 7, R2_COPYPEN = 13, R2_WHITE = 16 };

// GetDeviceCaps indexes and values.
enum { TECHNOLOGY = 2, HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14,
       NUMCOLORS = 24, RASTERCAPS = 38, LOGPIXELSX = 88, LOGPIXELSY = 90, SIZEPALETTE = 104,
       PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111 };
enum { DT_RASDISPLAY = 1, DT_RASPRINTER = 2 };
constexpr int RC_BITBLT = 0x0001, RC_DI_BITMAP = 0x0080, RC_STRETCHBLT = 0x0800;

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // ---- what the DC draws on
    // A window or page image the caller keeps alive (the screen's resolution).
    void Attach(CSurface* surface);
    // Any device the caller keeps alive, with its resolution and printing flag.
    void AttachDevice(Device* device, int logPixelsX = 0, int logPixelsY = 0, BOOL bPrinting = FALSE);
    // A memory DC: a 1 x 1 monochrome bitmap is selected until another bitmap is.
    BOOL CreateCompatibleDC(CDC* pDC);
    // A printer page of that many pixels at that resolution, owned by the DC; IsPrinting is set.
    BOOL CreatePrinterDC(int width, int height, int dpi = 600);
    // "DISPLAY" gives a screen information context; other drivers fail.
    BOOL CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* initData);
    // Back to a fresh screen information context.
    BOOL DeleteDC();
    CSurface* GetSurface() const;
    Device* GetDevice() const { return m_device; }
    HDC GetSafeHdc() { return this; }
    static CDC* FromHandle(HDC hdc) { return hdc; }
    BOOL IsPrinting() const { return m_bPrinting; }

    // The screen's resolution (96 pixels per inch unless set), read by every screen DC.
    static void SetScreenResolution(int logPixelsX, int logPixelsY);

    // ---- state
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_state.textColor; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_state.bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_state.bkMode; }
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return m_state.polyFillMode; }
    int SetArcDirection(int direction);
    int GetArcDirection() const { return m_state.arcDirection; }
    UINT SetTextAlign(UINT align);
    UINT GetTextAlign() const { return m_state.textAlign; }
    int SetROP2(int mode);
    int GetROP2() const { return m_state.rop2; }
    // The level saved (from 1), 0 on failure. RestoreDC(-1) restores the last one; a level
    // restores that one and discards those above it.
    int SaveDC();
    BOOL RestoreDC(int level);

    // ---- mapping
    int SetMapMode(int mode);
    int GetMapMode() const { return m_state.mapMode; }
    CPoint SetWindowOrg(int x, int y);
    CPoint GetWindowOrg() const { return m_state.winOrg; }
    CSize SetWindowExt(int cx, int cy);
    CSize GetWindowExt() const { return m_state.winExt; }
    CPoint SetViewportOrg(int x, int y);
    CPoint GetViewportOrg() const { return m_state.vpOrg; }
    CPoint OffsetViewportOrg(int dx, int dy);
    CSize SetViewportExt(int cx, int cy);
    CSize GetViewportExt() const { return m_state.vpExt; }
    void LPtoDP(LPPOINT points, int count = 1) const;
    void LPtoDP(LPRECT rect) const;
    void LPtoDP(SIZE* size) const;
    void DPtoLP(LPPOINT points, int count = 1) const;
    void DPtoLP(LPRECT rect) const;
    void DPtoLP(SIZE* size) const;

    // ---- objects: selecting returns the object selected before. When that object no longer
    // exists (or was the DC's default), a stand-in owned by the DC holding its values is returned,
    // so selecting the returned object back is always safe.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    // Memory DCs only (NULL elsewhere); drawing then goes into the bitmap, in its format.
    CBitmap* SelectObject(CBitmap* bitmap);
    // The region becomes the clip; the region type.
    int SelectObject(CRgn* region) { return SelectClipRgn(region); }
    CGdiObject* SelectObject(CGdiObject* object);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen();
    CBrush* GetCurrentBrush();
    CFont* GetCurrentFont();
    CBitmap* GetCurrentBitmap();
    // Palettes are state only: true-colour surfaces make realisation meaningless.
    CPalette* SelectPalette(CPalette* palette, BOOL bForceBackground);
    UINT RealizePalette() { return 0; }

    // ---- clipping (regions in device pixels, rectangles in logical units)
    // NULL removes the clip. The resulting clip's region type.
    int SelectClipRgn(CRgn* region);
    int SelectClipRgn(CRgn* region, int mode);
    int IntersectClipRect(int x1, int y1, int x2, int y2);
    int IntersectClipRect(LPCRECT rect) { return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    int ExcludeClipRect(int x1, int y1, int x2, int y2);
    // The smallest logical rectangle around what may be drawn; the clip's region type.
    int GetClipBox(LPRECT rect) const;
    BOOL PtVisible(int x, int y) const;

    // ---- lines and shapes (pen outlines, brush fills, logical units)
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_state.curPos; }
    BOOL Polyline(const POINT* points, int count);
    BOOL Polygon(const POINT* points, int count);
    BOOL PolyPolygon(const POINT* points, const int* counts, int polygons);
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(LPCRECT rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
    // The arc of the ellipse in the box from the radial through (x3, y3) to that through (x4, y4),
    // counter-clockwise on the screen unless SetArcDirection(AD_CLOCKWISE).
    BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL Arc(LPCRECT rect, POINT start, POINT end);
    BOOL Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

    // ---- raster operations (exact pixels)
    // Pattern operations with the selected brush over the rectangle; FALSE for an operation
    // that is not known or that reads a source. A negative width or height extends left or up.
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    // Copies with a raster operation from the source DC; colour to monochrome makes the source
    // DC's background colour white and every other colour black; monochrome to colour draws
    // black in this DC's text colour and white in its background colour.
    BOOL BitBlt(int x, int y, int width, int height, CDC* pSrcDC, int xSrc, int ySrc, DWORD rop);
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FillRect(LPCRECT rect, CBrush* brush);
    void FrameRect(LPCRECT rect, CBrush* brush);
    // Inverts every colour channel of the pixels in the rectangle (an empty or inverted
    // rectangle inverts nothing).
    void InvertRect(LPCRECT rect);
    BOOL FillRgn(CRgn* region, CBrush* brush);
    BOOL PaintRgn(CRgn* region);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
    COLORREF SetPixel(int x, int y, COLORREF color);

    // ---- text
    // Text at the reference point (x, y), placed by the text alignment (top-left by default) and
    // turned by the font's escapement about that point; OPAQUE fills the text cell first.
    BOOL TextOut(int x, int y, const CString& text);
    BOOL TextOut(int x, int y, LPCTSTR text, int count) { return TextOut(x, y, CString(text).Left(count)); }
    // Lays the text out in the rectangle: lines split at CR/LF; with DT_WORDBREAK lines break at
    // blanks to fit the width (a longer word overflows, it is not split); left, centred or right
    // per line; DT_VCENTER and DT_BOTTOM only with DT_SINGLELINE; clipped to the rectangle unless
    // DT_NOCLIP; "&" marks a prefix unless DT_NOPREFIX ("&&" shows one "&"); DT_EXPANDTABS puts
    // tab stops every 8 average characters. With a turned font each line is placed as if
    // unturned and turned about its own start. DT_CALCRECT only measures: the rectangle's right
    // becomes left + the widest line, its bottom top + the lines' height. Returns the text's
    // height in logical units (with DT_VCENTER or DT_BOTTOM: from the rectangle's top to the
    // text's bottom).
    int DrawText(const CString& text, LPRECT rect, UINT format);
    int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format);
    CSize GetTextExtent(const CString& text) const;
    CSize GetTextExtent(LPCTSTR text, int count) const { return GetTextExtent(CString(text).Left(count)); }
    BOOL GetTextMetrics(TEXTMETRIC* tm) const;
    int GetDeviceCaps(int index) const;

private:
    // The selected object of one kind: its shared data, and the object itself while it exists.
    template <class Obj, class Data>
    struct Slot {
        std::shared_ptr<Data> data;
        Obj* object = nullptr;
        std::weak_ptr<int> life;
    };
    struct State {
        int mapMode = MM_TEXT;
        CPoint winOrg, vpOrg;
        CSize winExt{1, 1}, vpExt{1, 1};
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        int polyFillMode = ALTERNATE;
        int arcDirection = AD_COUNTERCLOCKWISE;
        UINT textAlign = TA_TOP | TA_LEFT;
        int rop2 = R2_COPYPEN;
        CPoint curPos;
        std::shared_ptr<const CRgn> clip;   // device pixels; null: none
        Slot<CPen, const PenData> pen;
        Slot<CBrush, const BrushData> brush;
        Slot<CFont, const FontData> font;
        Slot<CBitmap, BitmapData> bitmap;
        Slot<CPalette, const PaletteData> palette;
    };

    void Reset();
    void SelectBitmapDevice();
    Device* MeasuringDevice() const;
    DeviceState Snapshot() const;
    FontRequest CurrentFont() const;
    double ScaleX() const;
    double ScaleY() const;
    DPoint ToDevice(int x, int y) const;
    CRect ToDeviceRect(int x1, int y1, int x2, int y2) const;
    void FixIsotropic();
    int ClipType() const;
    void SetClip(std::shared_ptr<const CRgn> clip);
    std::shared_ptr<CRgn> CurrentClipOrDevice() const;
    BOOL Raster(const CRect& deviceRect, DWORD rop, const BlitSource* source, const DeviceState& state);
    void DrawLine(const CString& text, DPoint origin, double angle, const DeviceState& state);
    BOOL ArcShape(ArcKind kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    template <class Obj, class Data>
    Obj* Swap(Slot<Obj, Data>& slot, Obj* object, std::shared_ptr<Data> data);
    template <class Obj, class Data>
    Obj* Current(Slot<Obj, Data>& slot);

    State m_state;
    std::vector<State> m_saved;
    Device* m_device = nullptr;
    std::unique_ptr<Device> m_ownedDevice;
    std::unique_ptr<CSurface> m_ownedSurface;
    bool m_memoryDC = false;
    int m_logPixelsX = 0;   // 0: the screen's
    int m_logPixelsY = 0;
    BOOL m_bPrinting = FALSE;
    // Stand-ins for returned objects that no longer exist; they live as long as the DC.
    std::vector<std::unique_ptr<CGdiObject>> m_standIns;
};

// The bitmap's pixels as a device-independent bitmap. With bits NULL only the header is filled
// (biBitCount 0: the bitmap's own format; otherwise biSizeImage for that depth). Bits are BI_RGB
// rows aligned to 4 bytes, bottom-up for a positive height: 32 bits B, G, R, 0; 24 bits B, G, R;
// 1 bit (with a black and white colour table). The number of scan lines copied, 0 on failure
// (another compression or depth).
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, LPVOID bits, LPBITMAPINFO info, UINT usage);
