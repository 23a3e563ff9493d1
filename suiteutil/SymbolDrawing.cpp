// Symbol and fill-pattern drawing helpers: metafile record filters, tile placement, quad regions,
// packed bitmaps and .bmp files, transparent blits, gradients, hatch bitmaps and the default pen.
#include "suiteutil/SymbolDrawing.h"

#include "db/SharedHelpers.h"
#include "platform/core/File.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The style that HatchPatternRows maps to the all-zero rows.
constexpr int kHatchSolid = -999;
// Pens of this width keep their colour when pens are recoloured.
constexpr int kUnscaledPenWidth = 50;
// Sizes of the device-independent bitmap info header (40 bytes) and of the .bmp file header (14
// bytes).
constexpr size_t kDibHeaderSize = sizeof(BITMAPINFOHEADER);
constexpr size_t kFileHeaderSize = sizeof(BITMAPFILEHEADER);

// Record offsets (bytes from the record's start).
constexpr size_t kTextColourAt = 6;
constexpr size_t kPenWidthAt = 8;
constexpr size_t kPenColourAt = 12;
constexpr size_t kBrushColourAt = 8;
// A polygon record holds its point count at 6, then x, y word pairs from 8.
constexpr size_t kPolygonCountAt = 6;
constexpr size_t kPolygonPointsAt = 8;

int Saturate(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A double held at the nearest int (NaN gives 0).
int Saturate(double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(v, double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

// The first dword counts 16-bit words, so 12 words make 24 bytes.
size_t RecordBytes(const METARECORD* record) { return size_t(ReadDwordAt(record, 0)) * 2; }

void CapturePolygon(const METARECORD* record, MetafilePolygonCapture* capture) {
    const size_t bytes = RecordBytes(record);
    // Too short to hold the count word at 6.
    if (bytes < kPolygonPointsAt)
        return;
    const int count = std::min<int>(ReadWordAt(record, kPolygonCountAt), kCapturedCountLimit);
    // Only the points the record really holds are read, 4 bytes each. Example: a 48-byte record
    // gives (48 - 8) / 4 = 10 points, even if its count says 20.
    const size_t present = (bytes - kPolygonPointsAt) / 4;
    // Until a polygon has been taken, the first slot is filled. Each later polygon overwrites the
    // second slot, so it ends with the latest one.
    const bool second = capture->bFirstTaken;
    (second ? capture->nSecondCount : capture->nFirstCount) = count;
    POINT* target = second ? capture->pSecondPoints : capture->pFirstPoints;
    const size_t copy = std::min({static_cast<size_t>(count), static_cast<size_t>(kCapturedPointCapacity), present});
    for (size_t i = 0; target && i < copy; ++i) {
        const size_t at = kPolygonPointsAt + 4 * i;
        // Coordinates are signed 16-bit words, so 0xFFFF becomes -1.
        target[i].x = static_cast<short>(ReadWordAt(record, at));
        target[i].y = static_cast<short>(ReadWordAt(record, at + 2));
    }
    capture->bFirstTaken = TRUE;
}

int FilterAndPlay(HDC hdc, HANDLETABLE* table, METARECORD* record, int objectCount, LPARAM data, BOOL bCapture,
                  int kind) {
    FilterMetafileRecord(hdc, table, record, data, bCapture, kind);
    // Records are drawn only when data is 0. With a colour or a capture in data they are changed
    // or read but not drawn. A negative object count is passed as 0.
    if (data == 0)
        PlayMetaFileRecord(hdc, table, record, static_cast<UINT>(std::max(objectCount, 0)));
    return 1;
}

// The tile rectangle's fields as PatternTileRect defines them; FALSE where it gives FALSE.
struct TileFields {
    // The three exits of ComputeTile all fill these fields; hasLeft false means left and right are
    // not to be used.
    int left = 0, top = 0, right = 0, bottom = 0;
    bool hasLeft = false;
};

bool ComputeTile(CRgn* region, double top, double depth, int tileWidth, int tileHeight, BOOL bDepthDown,
                 double scale, int mode, int offset, BOOL bKeepCross, TileFields& out) {
    if (!region || tileWidth <= 0 || tileHeight <= 0)
        return false;
    CRect box;
    const int type = region->GetRgnBox(&box);
    // A failed or empty region has no box to tile, so both callers report failure.
    if (type == ERROR || type == NULLREGION)
        return false;
    // Computed in doubles of whole numbers, so that no step can overflow.
    const double v = mode == 4 ? 2 * top - depth : depth;
    const double scaledTop = std::trunc(top * scale);
    out.bottom = box.bottom;
    out.right = box.right;
    out.hasLeft = !bKeepCross;
    if (bDepthDown) {
        // Example: v 1030, scale 2, tileHeight 32, top 1000. trunc(2060 / 32) = 64, less 1 is 63,
        // times 32 is 2016, minus 2000 gives 16.
        out.top = Saturate(tileHeight * (std::trunc(v * scale / tileHeight) - 1) - scaledTop);
        // The % keeps the sign of the sum. Example with width 32: left 40 and offset 5 give 40 -
        // 13 = 27; left -40 and offset 0 give -40 - (-8) = -32.
        out.left = Saturate(box.left - ((static_cast<long long>(offset) + box.left) % tileWidth));
    } else {
        // This branch uses depth, never v, so mode 4 changes nothing here.
        out.left = Saturate(tileWidth * (std::trunc(depth * scale / tileWidth) - 1) - scaledTop);
        out.top = Saturate(box.top - ((static_cast<long long>(offset) + box.top) % tileHeight));
    }
    return true;
}

// Indexed through HatchPatternRows, not by style number. Each row is one 16-bit word, matching the
// word-aligned rows of an 8-pixel monochrome bitmap.
const WORD kHatchRows[][8] = {
    {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},   // 0 horizontal
    {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F},   // 1 vertical
    {0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE},   // 2 top left to bottom right
    {0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF, 0x7F},   // 3 top right to bottom left
    {0xF7, 0xF7, 0xF7, 0x00, 0xF7, 0xF7, 0xF7, 0xF7},   // upright cross (4 and any other)
    {0x7F, 0xBE, 0xDD, 0xEB, 0xF7, 0xEB, 0xDD, 0xBE},   // 5 diagonal cross
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},   // -999 solid
};

// The size of the colour table in front of a packed bitmap's bits.
size_t ColourTableBytes(const BITMAPINFOHEADER& h) {
    if (h.biClrUsed)
        return std::min<size_t>(h.biClrUsed, 1u << 16) * 4;
    if (h.biBitCount <= 8)
        return (size_t(1) << h.biBitCount) * 4;
    if (h.biCompression == BI_BITFIELDS && h.biSize == kDibHeaderSize)
        return 12;
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- metafile filters

BOOL FilterMetafileRecord(HDC, HANDLETABLE*, METARECORD* record, LPARAM data, BOOL bCapture, int kind) {
    if (!record)
        return TRUE;
    const size_t bytes = RecordBytes(record);
    const COLORREF colour = static_cast<COLORREF>(data);
    // The record's function number is the word at offset 4.
    switch (ReadWordAt(record, 4)) {
    case META_SETTEXTCOLOR:
        // Each rewrite checks the record's length first, so a record too short for the field is
        // left alone.
        if (!bCapture && bytes >= kTextColourAt + 4)
            WriteDwordAt(record, kTextColourAt, colour);
        break;
    case META_CREATEPENINDIRECT:
        if (!bCapture && kind != 2 && bytes >= kPenColourAt + 4 &&
            static_cast<short>(ReadWordAt(record, kPenWidthAt)) != kUnscaledPenWidth)
            WriteDwordAt(record, kPenColourAt, colour);
        break;
    case META_CREATEBRUSHINDIRECT:
        if (!bCapture && kind != 1 && bytes >= kBrushColourAt + 4 &&
            (ReadDwordAt(record, kBrushColourAt) & 0x00FFFFFF) != RGB(255, 255, 255))
            WriteDwordAt(record, kBrushColourAt, colour);
        break;
    case META_POLYGON:
        // A capture with data 0 has nowhere to write, so the record is only passed over.
        if (bCapture && data != 0)
            CapturePolygon(record, reinterpret_cast<MetafilePolygonCapture*>(data));
        break;
    default:
        break;
    }
    return TRUE;
}

int RecolourPensProc(HDC hdc, HANDLETABLE* table, METARECORD* record, int objectCount, LPARAM data) {
    // Kind 1 spares brushes, kind 2 (RecolourBrushesProc) spares pens; capturing with -1 rewrites
    // nothing.
    return FilterAndPlay(hdc, table, record, objectCount, data, FALSE, 1);
}

int CapturePolygonProc(HDC hdc, HANDLETABLE* table, METARECORD* record, int objectCount, LPARAM data) {
    return FilterAndPlay(hdc, table, record, objectCount, data, TRUE, -1);
}

int RecolourBrushesProc(HDC hdc, HANDLETABLE* table, METARECORD* record, int objectCount, LPARAM data) {
    return FilterAndPlay(hdc, table, record, objectCount, data, FALSE, 2);
}

int PlayEnhRecordProc(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int handleCount, LPARAM) {
    PlayEnhMetaFileRecord(hdc, table, record, static_cast<UINT>(std::max(handleCount, 0)));
    return 1;
}

// ---------------------------------------------------------------- pattern tiles and regions

BOOL PatternTileRect(void*, RECT* out, CRgn* region, double top, double depth, int tileWidth, int tileHeight,
                     BOOL bDepthDown, double scale, int, int mode, int offset, BOOL bKeepCross) {
    TileFields f;
    // On FALSE, out keeps every field the caller gave it.
    if (!out || !ComputeTile(region, top, depth, tileWidth, tileHeight, bDepthDown, scale, mode, offset,
                             bKeepCross, f))
        return FALSE;
    out->top = f.top;
    out->bottom = f.bottom;
    // With bKeepCross, left and right keep the caller's values.
    if (f.hasLeft) {
        out->left = f.left;
        out->right = f.right;
    }
    return TRUE;
}

POINT PatternTileOrigin(void*, CRgn* region, double top, double depth, int tileWidth, int tileHeight,
                        BOOL bDepthDown, double scale, int mode, int offset, BOOL bKeepCross) {
    TileFields f;
    if (!ComputeTile(region, top, depth, tileWidth, tileHeight, bDepthDown, scale, mode, offset, bKeepCross, f))
        return POINT{-1, -1};
    return POINT{f.hasLeft ? f.left : 0, f.top};
}

int GetPatternTileOrigin(void* ignored, CRgn* region, double top, double depth, int tileWidth, int tileHeight,
                         BOOL bDepthDown, double scale, int mode, int offset, BOOL bKeepCross, int* x, int* y) {
    POINT p = PatternTileOrigin(ignored, region, top, depth, tileWidth, tileHeight, bDepthDown, scale, mode, offset,
                                bKeepCross);
    if (x)
        *x = p.x;
    if (y)
        *y = p.y;
    // The return value is -1 when the computation fails.
    return p.y;
}

BOOL CreateQuadRegion(CRgn* out, POINT points[4], int count, int fillMode) {
    if (!out || !points || count != 4)
        return FALSE;
    const POINT p[4] = {points[0], points[1], points[2], points[3]};
    // The four triangles are every triple of the four points. Their union is the hull whichever
    // order the corners come in, a crossed order included.
    const POINT triangles[4][3] = {{p[0], p[1], p[2]}, {p[0], p[1], p[3]}, {p[2], p[3], p[0]}, {p[2], p[3], p[1]}};
    CRgn parts[4], first, second;
    for (int i = 0; i < 4; ++i)
        parts[i].CreatePolygonRgn(triangles[i], 3, fillMode);
    first.CreateEmptyRgn();
    second.CreateEmptyRgn();
    // An out that already holds a region is reused, and CombineRgn overwrites it.
    if (!out->IsValid())
        out->CreateEmptyRgn();
    first.CombineRgn(&parts[0], &parts[1], RGN_OR);
    second.CombineRgn(&parts[2], &parts[3], RGN_OR);
    const int type = out->CombineRgn(&first, &second, RGN_OR);
    return type != ERROR && type != NULLREGION;
}

// ---------------------------------------------------------------- packed bitmaps

HGLOBAL CreateDIBFromBitmap(CDC* pDC, CBitmap* bitmap, DWORD compression, CPalette* palette) {
    // BI_BITFIELDS is refused before anything is allocated or selected.
    if (compression == BI_BITFIELDS || !pDC || !bitmap)
        return nullptr;
    if (!palette)
        palette = static_cast<CPalette*>(GetStockObject(DEFAULT_PALETTE));
    BITMAP bm{};
    if (!bitmap->GetObject(sizeof(bm), &bm))
        return nullptr;
    BITMAPINFOHEADER header{};
    header.biSize = kDibHeaderSize;
    header.biWidth = bm.bmWidth;
    header.biHeight = bm.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = compression;

    // From here, every exit calls restore so that the DC gets its previous palette back.
    CPalette* oldPalette = pDC->SelectPalette(palette, FALSE);
    pDC->RealizePalette();
    auto restore = [&] {
        if (oldPalette)
            pDC->SelectPalette(oldPalette, FALSE);
    };
    // At first the block holds only the header. The call with NULL bits only fills in the header,
    // biSizeImage among it.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, kDibHeaderSize);
    if (!block) {
        restore();
        return nullptr;
    }
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(block));
    info->bmiHeader = header;
    GetDIBits(pDC, bitmap, 0, static_cast<UINT>(bm.bmHeight), nullptr, info, DIB_RGB_COLORS);
    unsigned long long image = info->bmiHeader.biSizeImage;
    GlobalUnlock(block);
    if (image == 0) {
        // When the driver leaves biSizeImage 0, the size is worked out from 32-bit rows. Example:
        // width 10 gives 320 bits = 40 bytes, and height 5 gives 200. A compression other than
        // BI_RGB gets half as much again.
        const unsigned long long row = ((32ULL * static_cast<unsigned>(bm.bmWidth) + 31) & ~31ULL) / 8;
        image = row * static_cast<unsigned>(bm.bmHeight);
        if (compression != BI_RGB)
            image = image * 3 / 2;
    }
    // Sizes over 0x7FFFFFFF are refused; the block is freed on either failure.
    if (image > 0x7FFFFFFFULL || !GlobalReAlloc(block, kDibHeaderSize + image, 0)) {
        GlobalFree(block);
        restore();
        return nullptr;
    }
    info = static_cast<BITMAPINFO*>(GlobalLock(block));
    const int lines = GetDIBits(pDC, bitmap, 0, static_cast<UINT>(bm.bmHeight),
                                reinterpret_cast<BYTE*>(info) + kDibHeaderSize, info, DIB_RGB_COLORS);
    GlobalUnlock(block);
    restore();
    // No scan line read means no usable image, so the block is freed.
    if (lines == 0) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

BOOL WriteDIBFile(void*, const char* path, HGLOBAL dib) {
    if (!dib || !path || GlobalSize(dib) < kDibHeaderSize)
        return FALSE;
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return FALSE;
    const SIZE_T size = GlobalSize(dib);
    const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(dib));
    BITMAPINFOHEADER header;
    // The header is copied out of the locked block before its fields are read.
    std::memcpy(&header, bytes, kDibHeaderSize);
    BYTE fileHeader[kFileHeaderSize];
    WriteWordAt(fileHeader, 0, 0x4D42);   // "BM"
    WriteDwordAt(fileHeader, 2, static_cast<DWORD>(size + kFileHeaderSize));
    WriteWordAt(fileHeader, 6, 0);
    WriteWordAt(fileHeader, 8, 0);
    // Example: 32 bits, BI_RGB and a 40-byte header give 14 + 40 + 0 = 54.
    WriteDwordAt(fileHeader, 10, static_cast<DWORD>(kFileHeaderSize + header.biSize + ColourTableBytes(header)));
    try {
        file.Write(fileHeader, sizeof(fileHeader));
        file.Write(bytes, static_cast<UINT>(size));
        file.Close();
    } catch (...) {
        // The block is unlocked before the exception goes on to the caller.
        GlobalUnlock(dib);
        throw;
    }
    GlobalUnlock(dib);
    return TRUE;
}

// ---------------------------------------------------------------- transparent blit

void BlitWithTransparentColour(HDC hdc, HBITMAP bitmap, int x, int y, COLORREF transparent) {
    if (!hdc || !bitmap || !bitmap->IsValid())
        return;
    CDC source;
    source.CreateCompatibleDC(hdc);
    CBitmap* oldSource = source.SelectObject(bitmap);
    // The DC's mapping mode lets DPtoLP turn the pixel size into the DC's logical units.
    source.SetMapMode(hdc->GetMapMode());
    BITMAP bm{};
    bitmap->GetObject(sizeof(bm), &bm);
    POINT size{bm.bmWidth, bm.bmHeight};
    source.DPtoLP(&size, 1);
    const int w = size.x, h = size.y;

    CDC back, object, work, save;
    back.CreateCompatibleDC(hdc);
    object.CreateCompatibleDC(hdc);
    work.CreateCompatibleDC(hdc);
    save.CreateCompatibleDC(hdc);
    CBitmap backMask, objectMask, workBitmap, saveBitmap;
    backMask.CreateBitmap(w, h, 1, 1, nullptr);
    objectMask.CreateBitmap(w, h, 1, 1, nullptr);
    workBitmap.CreateCompatibleBitmap(hdc, w, h);
    saveBitmap.CreateCompatibleBitmap(hdc, w, h);
    CBitmap* oldBack = back.SelectObject(&backMask);
    CBitmap* oldObject = object.SelectObject(&objectMask);
    CBitmap* oldWork = work.SelectObject(&workBitmap);
    CBitmap* oldSave = save.SelectObject(&saveBitmap);

    save.BitBlt(0, 0, w, h, &source, 0, 0, SRCCOPY);
    // Colour to monochrome: the transparent colour becomes white, the symbol black.
    const COLORREF oldBk = source.SetBkColor(transparent);
    object.BitBlt(0, 0, w, h, &source, 0, 0, SRCCOPY);
    source.SetBkColor(oldBk);
    // The inverse mask: transparent pixels black, symbol pixels white.
    back.BitBlt(0, 0, w, h, &object, 0, 0, NOTSRCCOPY);
    // work starts as a copy of the destination area under the bitmap.
    work.BitBlt(0, 0, w, h, hdc, x, y, SRCCOPY);
    work.BitBlt(0, 0, w, h, &object, 0, 0, SRCAND);      // clears where the symbol goes
    source.BitBlt(0, 0, w, h, &back, 0, 0, SRCAND);      // clears the transparent pixels
    // ORs the symbol into the cleared holes. The destination is then written once, at 679.
    work.BitBlt(0, 0, w, h, &source, 0, 0, SRCPAINT);
    hdc->BitBlt(x, y, w, h, &work, 0, 0, SRCCOPY);
    source.BitBlt(0, 0, w, h, &save, 0, 0, SRCCOPY);

    // Each DC gets its previous bitmap back before the bitmaps and DCs go out of scope.
    back.SelectObject(oldBack);
    object.SelectObject(oldObject);
    work.SelectObject(oldWork);
    save.SelectObject(oldSave);
    source.SelectObject(oldSource);
}

// ---------------------------------------------------------------- gradients

int FillGradientToWhite(RECT* rect, CDC* pDC, COLORREF start) {
    if (!rect || !pDC)
        return -1;
    const int width = rect->right - rect->left;
    const int c[3] = {GetRValue(start), GetGValue(start), GetBValue(start)};
    for (int i = 0; i <= width; ++i) {
        int v[3];
        for (int k = 0; k < 3; ++k) {
            // 280 rather than 255 makes components reach white before the last column, and the min
            // then holds them at 255. Example: start 0 and width 100 give 254 at column 91 and 255
            // from column 92 on.
            const double step = width ? double(280 - c[k]) / width : 0.0;
            v[k] = std::min(255, static_cast<int>(std::trunc(i * step)) + c[k]);
        }
        pDC->FillSolidRect(rect->left + i, rect->top, 1, rect->bottom - rect->top,
                           RGB(static_cast<BYTE>(v[0]), static_cast<BYTE>(v[1]), static_cast<BYTE>(v[2])));
    }
    return 0;
}

int FillBandedGradient(RECT* rect, CDC* pDC, COLORREF start, BOOL bAcross, RECT* pArea) {
    if (!rect || !pDC)
        return -1;
    const RECT& area = pArea ? *pArea : *rect;
    const int runStart = bAcross ? area.left : area.top;
    const int runEnd = bAcross ? area.right : area.bottom;
    // Taken as long long so that the difference of two ints cannot overflow.
    const long long extent = static_cast<long long>(runEnd) - runStart;
    // Nothing is drawn and the clip is left as it was.
    if (extent <= 0)
        return 1;
    if (pArea) {
        CRect deviceRect(*rect);
        // SelectClipRgn takes device units. The rectangle is normalized because the mapping can
        // flip its edges.
        pDC->LPtoDP(&deviceRect);
        deviceRect.NormalizeRect();
        CRgn clip;
        clip.CreateRectRgnIndirect(&deviceRect);
        pDC->SelectClipRgn(&clip);
    }
    // Example: 96 pixels per inch give bands 1 wide, 192 give 2.
    const int step = std::max(1, pDC->GetDeviceCaps(LOGPIXELSX) / 96);
    // Example: step 1 and extent 100 give 200 / 100 + 1 = 3 per band. An extent of 400 gives 0 + 1
    // = 1.
    const int increase = static_cast<int>(step * 200LL / extent) + 1;
    int c[3] = {GetRValue(start), GetGValue(start), GetBValue(start)};
    int fillLeft = rect->left;
    // pos is a long long so that pos += step cannot overflow near INT_MAX.
    for (long long pos = runStart; pos < runEnd; pos += step) {
        const int at = static_cast<int>(pos);
        // Across, the first band runs from the rectangle's left to the area's start. Down, every
        // band reaches the bottom and so paints over the lower part of the one before.
        CRect band = bAcross ? CRect(fillLeft, rect->top, at, rect->bottom)
                             : CRect(rect->left, at, rect->right, rect->bottom);
        if (bAcross)
            fillLeft = at;
        CBrush brush(RGB(static_cast<BYTE>(std::max(c[0], 0)), static_cast<BYTE>(std::max(c[1], 0)),
                         static_cast<BYTE>(std::max(c[2], 0))));
        pDC->FillRect(&band, &brush);
        for (int& component : c) {
            // A component stops once it is within increase of 255, so it never passes 255. With
            // increase 3, a component at 252 stays at 252.
            if (component < 255 - increase)
                component += increase;
        }
    }
    return 1;
}

// ---------------------------------------------------------------- hatch bitmaps and pens

const WORD* HatchPatternRows(int style) {
    switch (style) {
    case HS_HORIZONTAL: return kHatchRows[0];
    case HS_VERTICAL: return kHatchRows[1];
    case HS_FDIAGONAL: return kHatchRows[2];
    case HS_BDIAGONAL: return kHatchRows[3];
    case HS_DIAGCROSS: return kHatchRows[5];
    case kHatchSolid: return kHatchRows[6];
    default: return kHatchRows[4];
    }
}

void CreateHatchBitmap(CDC* pDC, int style, CBitmap* bitmap) {
    if (!pDC || !bitmap)
        return;
    pDC->SetBkMode(TRANSPARENT);
    const WORD* rows = HatchPatternRows(style);
    BYTE bits[16];
    // Two bytes per row, because monochrome bitmap rows are padded to 16 bits.
    for (int i = 0; i < 8; ++i)
        WriteWordAt(bits, 2 * static_cast<size_t>(i), rows[i]);
    bitmap->CreateBitmap(8, 8, 1, 1, bits);
}

void CreateHatchBitmapByName(CDC* pDC, CString styleName, CBitmap* bitmap) {
    CreateHatchBitmap(pDC, HatchStyleFromName(styleName), bitmap);
}

void SelectPenOrDefault(CDC* pDC, BOOL bSelect, CPen* pen) {
    if (!pDC || !bSelect)
        return;
    if (pen) {
        pDC->SelectObject(pen);
        return;
    }
    // The DC keeps the pen's values after the pen made for the call is gone.
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    pDC->SelectObject(&black);
}
