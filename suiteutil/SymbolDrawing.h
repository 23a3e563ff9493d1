// Drawing helpers for the suite's symbols and fill patterns: metafile record filters that
// recolour pens, brushes and text or capture polygons while a symbol is enumerated, pattern tile
// placement over a region, a region spanned by four points, packed device-independent bitmaps and
// their .bmp files, a bitmap drawn with one transparent colour, gradient fills, 8 by 8 hatch
// bitmaps and a default pen. Symbol drawings come out of export files: a record too short for
// what a filter reads is left alone.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/GlobalMemory.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/Metafile.h"

// Each capture array receives at most this many points.
constexpr int kCapturedPointCapacity = 2499;
// The recorded point count of a polygon is capped here (the record's own count otherwise).
constexpr int kCapturedCountLimit = 5000;

// What CapturePolygonProc takes out of a symbol: the first polygon record met and the latest
// later one. The caller provides both arrays (kCapturedPointCapacity points each); a count may
// exceed the points copied, so readers use min(count, kCapturedPointCapacity).
struct MetafilePolygonCapture {
    POINT* pFirstPoints;
    POINT* pSecondPoints;
    int nFirstCount;
    int nSecondCount;
    BOOL bFirstTaken;
};

// The record filter, by function number; data is a COLORREF when recolouring and a
// MetafilePolygonCapture pointer when capturing. Changes are made in the record itself.
//  - SETTEXTCOLOR: unless capturing, the colour becomes data.
//  - CREATEPENINDIRECT: unless capturing or kind is 2, and unless the pen's width is 50, the pen's
//    colour becomes data.
//  - CREATEBRUSHINDIRECT: unless capturing or kind is 1, and unless the brush is white (the fourth
//    colour byte does not count), the brush colour becomes data.
//  - POLYGON, when capturing with a capture: the count (capped at kCapturedCountLimit) goes to the
//    first count until the first polygon is taken, afterwards to the second; the points the
//    record holds, at most kCapturedPointCapacity, are copied as signed 16-bit coordinates into
//    the matching array; then the first polygon counts as taken.
// Always TRUE.
BOOL FilterMetafileRecord(HDC hdc, HANDLETABLE* table, METARECORD* record, LPARAM data, BOOL bCapture, int kind);

// Enumeration callbacks: the filter with (data, FALSE, 1), (data, TRUE, -1) and (data, FALSE, 2);
// the record is then played only when data is 0. Always 1, so the enumeration goes on.
int RecolourPensProc(HDC hdc, HANDLETABLE* table, METARECORD* record, int objectCount, LPARAM data);
int CapturePolygonProc(HDC hdc, HANDLETABLE* table, METARECORD* record, int objectCount, LPARAM data);
int RecolourBrushesProc(HDC hdc, HANDLETABLE* table, METARECORD* record, int objectCount, LPARAM data);
// Plays the enhanced-metafile record; always 1.
int PlayEnhRecordProc(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int handleCount, LPARAM data);

// The rectangle over which pattern tiles are laid for the region, from the region's bounding box,
// the depth window and the tile size (v is 2 * top - depth in mode 4, else depth; trunc toward
// zero; "mod" keeps the dividend's sign):
//  - bDepthDown: top := tileHeight * (trunc(v * scale / tileHeight) - 1) - trunc(top * scale),
//    bottom := box bottom; unless bKeepCross: left := box left - ((offset + box left) mod
//    tileWidth), right := box right.
//  - otherwise: unless bKeepCross: left := tileWidth * (trunc(depth * scale / tileWidth) - 1) -
//    trunc(top * scale), right := box right; top := box top - ((offset + box top) mod
//    tileHeight), bottom := box bottom.
// Fields not named keep their values. FALSE for an empty region, a region that fails, or a tile
// width or height of 0 or less. Values beyond an int are held at the nearest int.
BOOL PatternTileRect(void* ignored, RECT* out, CRgn* region, double top, double depth, int tileWidth,
                     int tileHeight, BOOL bDepthDown, double scale, int ignored2, int mode, int offset,
                     BOOL bKeepCross);
// The (x, y) of the same computation: x is the left formula (0 when bKeepCross) and y the top
// formula of the branch. (-1, -1) where PatternTileRect gives FALSE.
POINT PatternTileOrigin(void* ignored, CRgn* region, double top, double depth, int tileWidth, int tileHeight,
                        BOOL bDepthDown, double scale, int mode, int offset, BOOL bKeepCross);
// The same into *x and *y (when given); returns y.
int GetPatternTileOrigin(void* ignored, CRgn* region, double top, double depth, int tileWidth, int tileHeight,
                         BOOL bDepthDown, double scale, int mode, int offset, BOOL bKeepCross, int* x, int* y);

// out := the union of the triangles (P0, P1, P2), (P0, P1, P3), (P2, P3, P0) and (P2, P3, P1)
// under the fill mode: the hull of the four points in whatever order. FALSE for a count other than
// 4, or when the result is empty or fails.
BOOL CreateQuadRegion(CRgn* out, POINT points[4], int count, int fillMode);

// A packed device-independent bitmap of the bitmap: a 40-byte header (the bitmap's width and
// height, 1 plane, 32 bits per pixel, the compression) followed by the rows, bottom-up, each pixel
// B, G, R, 0. The palette (the default palette when NULL) is selected into the DC while the bits
// are read. NULL for BI_BITFIELDS, for a compression the bits cannot be read in, or when memory
// runs out. The caller frees the block (GlobalFree).
HGLOBAL CreateDIBFromBitmap(CDC* pDC, CBitmap* bitmap, DWORD compression, CPalette* palette);
// Writes the packed bitmap as a .bmp file (created or emptied): a 14-byte file header ("BM", the
// block's size + 14, two reserved zeros, the offset of the bits) and the whole block. The offset
// is 14 + the header size + the colour table: biClrUsed entries, or 2^bpp for up to 8 bits per
// pixel when biClrUsed is 0, or the three masks of BI_BITFIELDS (1078 for a full 8-bit table,
// 54 for 32 bits). FALSE for a NULL or too short block or a file that cannot be created; write
// errors raise CFileException.
BOOL WriteDIBFile(void* ignored, const char* path, HGLOBAL dib);

// Draws the bitmap at (x, y) of the DC (logical units) leaving the pixels of the transparent
// colour unchanged, by the mask-and-combine method; the bitmap itself is unchanged afterwards.
void BlitWithTransparentColour(HDC hdc, HBITMAP bitmap, int x, int y, COLORREF transparent);

// Fills the columns left + i, i = 0 .. width (one past the right edge), top to bottom, each
// component c becoming trunc(i * (280 - c) / width) + c, at most 255. A rectangle of width 0
// fills its one column with the start colour. -1 for a NULL rectangle or DC, else 0.
int FillGradientToWhite(RECT* rect, CDC* pDC, COLORREF start);
// Fills the rectangle in bands across the area (pArea, else the rectangle) from its left to its
// right (bAcross) or from its top to its bottom: bands max(1, pixels per inch / 96) wide, each
// component raised after every band by step * 200 / extent + 1 while below 255 minus that. With
// bAcross each band runs from the previous position to the current one, otherwise from the
// position to the rectangle's bottom. With pArea the DC's clip becomes the rectangle (and stays).
// -1 for a NULL rectangle or DC; 1 otherwise, an empty area drawing nothing.
int FillBandedGradient(RECT* rect, CDC* pDC, COLORREF start, BOOL bAcross, RECT* pArea);

// An 8 by 8 monochrome bitmap of the hatch style (0 horizontal, 1 vertical, 2 and 3 the diagonals,
// 5 the diagonal cross, -999 solid, any other the upright cross) attached to the bitmap object;
// line pixels are 0 (black), background 1. The DC's background mode becomes transparent. Nothing
// when the DC or the bitmap object is NULL.
void CreateHatchBitmap(CDC* pDC, int style, CBitmap* bitmap);
// The same for a style name (HatchStyleFromName).
void CreateHatchBitmapByName(CDC* pDC, CString styleName, CBitmap* bitmap);
// The 8 rows of a hatch style's bitmap, each the low byte of a word, the leftmost pixel highest.
const WORD* HatchPatternRows(int style);

// Selects the pen, or without one a solid black pen of width 1, into the DC; nothing when the DC
// is NULL or bSelect is clear. The previous pen is not returned.
void SelectPenOrDefault(CDC* pDC, BOOL bSelect, CPen* pen);
