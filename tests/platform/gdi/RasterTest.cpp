// Raster operations between memory DCs of both formats, and bitmap bits read back byte for byte.
#include "platform/gdi/CDC.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

const COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0);

// A memory DC holding a bitmap of its own.
struct Canvas {
    Canvas(bool mono, int width, int height) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(width, height, 1, mono ? 1 : 32, nullptr);
        dc.SelectObject(&bitmap);
    }
    void Set(std::initializer_list<COLORREF> row) {
        int x = 0;
        for (COLORREF c : row)
            dc.SetPixel(x++, 0, c);
    }
    std::vector<COLORREF> Row() {
        std::vector<COLORREF> out;
        for (int x = 0; x < 4; ++x)
            out.push_back(dc.GetPixel(x, 0));
        return out;
    }
    CDC dc;
    CBitmap bitmap;
};

TEST(RasterTest, OperationsOverEveryPairOfFormats) {
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), grey = RGB(128, 128, 128);
    const COLORREF blue = RGB(0, 0, 255), yellow = RGB(255, 255, 0);
    struct Case {
        const char* name;
        bool srcMono, dstMono;
        DWORD rop;
        std::vector<COLORREF> expected;
    };
    // Sources: colour [red, green, red, green] with green as the source DC's background colour;
    // monochrome [black, white, black, white]. Destinations: colour [white, white, grey, grey];
    // monochrome [white, white, black, black]. The colour destination's text colour is blue, its
    // background colour yellow.
    const Case cases[] = {
        {"colour to colour", false, false, SRCCOPY, {red, green, red, green}},
        {"colour to colour", false, false, NOTSRCCOPY, {RGB(0, 255, 255), RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 0, 255)}},
        {"colour to colour", false, false, SRCAND, {red, green, RGB(128, 0, 0), RGB(0, 128, 0)}},
        {"colour to colour", false, false, SRCPAINT, {W, W, RGB(255, 128, 128), RGB(128, 255, 128)}},
        {"colour to colour", false, false, SRCINVERT, {RGB(0, 255, 255), RGB(255, 0, 255), RGB(127, 128, 128), RGB(128, 127, 128)}},
        // Colour to monochrome: the source's background colour (green) becomes white, red black.
        {"colour to mono", false, true, SRCCOPY, {K, W, K, W}},
        {"colour to mono", false, true, NOTSRCCOPY, {W, K, W, K}},
        {"colour to mono", false, true, SRCAND, {K, W, K, K}},
        {"colour to mono", false, true, SRCPAINT, {W, W, K, W}},
        {"colour to mono", false, true, SRCINVERT, {W, K, K, W}},
        // Monochrome to colour: black takes the destination's text colour, white its background.
        {"mono to colour", true, false, SRCCOPY, {blue, yellow, blue, yellow}},
        {"mono to colour", true, false, NOTSRCCOPY, {yellow, blue, yellow, blue}},
        {"mono to colour", true, false, SRCAND, {blue, yellow, RGB(0, 0, 128), RGB(128, 128, 0)}},
        {"mono to colour", true, false, SRCPAINT, {W, W, RGB(128, 128, 255), RGB(255, 255, 128)}},
        {"mono to colour", true, false, SRCINVERT, {yellow, blue, RGB(128, 128, 127), RGB(127, 127, 128)}},
        {"mono to mono", true, true, SRCCOPY, {K, W, K, W}},
        {"mono to mono", true, true, NOTSRCCOPY, {W, K, W, K}},
        {"mono to mono", true, true, SRCAND, {K, W, K, K}},
        {"mono to mono", true, true, SRCPAINT, {W, W, K, W}},
        {"mono to mono", true, true, SRCINVERT, {W, K, K, W}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " rop " << std::hex << c.rop);
        Canvas src(c.srcMono, 4, 1), dst(c.dstMono, 4, 1);
        if (c.srcMono)
            src.Set({K, W, K, W});
        else
            src.Set({red, green, red, green});
        src.dc.SetBkColor(green);
        if (c.dstMono)
            dst.Set({W, W, K, K});
        else
            dst.Set({W, W, grey, grey});
        dst.dc.SetTextColor(blue);
        dst.dc.SetBkColor(yellow);
        ASSERT_TRUE(dst.dc.BitBlt(0, 0, 4, 1, &src.dc, 0, 0, c.rop));
        EXPECT_EQ(dst.Row(), c.expected);
    }
}

TEST(RasterTest, BlitsAreOffsetClippedAndRefuseUnknownOperations) {
    Canvas src(false, 4, 4), dst(false, 6, 6);
    src.dc.FillSolidRect(0, 0, 4, 4, RGB(9, 9, 9));
    src.dc.SetPixel(1, 1, RGB(1, 2, 3));
    dst.dc.FillSolidRect(0, 0, 6, 6, W);   // a new bitmap is black
    EXPECT_TRUE(dst.dc.BitBlt(4, 4, 3, 3, &src.dc, 1, 1, SRCCOPY));   // runs past the right and bottom edges
    EXPECT_EQ(dst.dc.GetPixel(4, 4), RGB(1, 2, 3));
    EXPECT_EQ(dst.dc.GetPixel(5, 5), RGB(9, 9, 9));
    EXPECT_EQ(dst.dc.GetPixel(3, 3), W);
    EXPECT_FALSE(dst.dc.BitBlt(0, 0, 1, 1, &src.dc, 0, 0, 0x00AA0029));   // a code the layer does not evaluate
    EXPECT_FALSE(dst.dc.BitBlt(0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
}

TEST(RasterTest, CompatibleBitmapsTakeTheFormatOfTheSelectedBitmap) {
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap first;
    ASSERT_TRUE(first.CreateCompatibleBitmap(&memory, 3, 3));
    BITMAP bm;
    first.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);   // a fresh memory DC holds a monochrome bitmap

    CSurface window(10, 10);
    CDC windowDC;
    windowDC.Attach(&window);
    CBitmap colour;
    ASSERT_TRUE(colour.CreateCompatibleBitmap(&windowDC, 3, 3));
    memory.SelectObject(&colour);
    CBitmap second;
    ASSERT_TRUE(second.CreateCompatibleBitmap(&memory, 3, 3));
    second.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmWidthBytes, 12);
}

TEST(RasterTest, BitmapBitsReadBackByteForByte) {
    // An 8 x 8 monochrome bitmap from 16-bit rows: the low byte holds the pixels, MSB leftmost.
    const WORD rows[8] = {0xF7, 0xF7, 0xF7, 0x00, 0xF7, 0xF7, 0xF7, 0xF7};
    CBitmap hatch;
    ASSERT_TRUE(hatch.CreateBitmap(8, 8, 1, 1, rows));
    BYTE back[16] = {};
    EXPECT_EQ(hatch.GetBitmapBits(sizeof back, back), 16u);
    EXPECT_EQ(std::memcmp(back, rows, sizeof back), 0);

    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    memory.SelectObject(&hatch);
    EXPECT_EQ(memory.GetPixel(4, 0), K);   // a 0 bit
    EXPECT_EQ(memory.GetPixel(3, 0), W);
    EXPECT_EQ(memory.GetPixel(0, 3), K);

    // 1 bit per pixel as a DIB: rows of 4 bytes, bottom-up, black and white colour table.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } mono = {};
    mono.header = {sizeof(BITMAPINFOHEADER), 8, 8, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
    BYTE dib1[32] = {};
    EXPECT_EQ(GetDIBits(&memory, &hatch, 0, 8, dib1, reinterpret_cast<BITMAPINFO*>(&mono), DIB_RGB_COLORS), 8);
    EXPECT_EQ(dib1[0], 0xF7);        // the bottom row first
    EXPECT_EQ(dib1[4 * 4], 0x00);    // the line in row 3 from the top is row 4 from the bottom
    EXPECT_EQ(mono.colours[1].rgbRed, 255);

    // A colour bitmap as 32 bits (B, G, R, 0) and 24 bits, bottom-up; the size query first.
    CBitmap colour;
    const BYTE pixels[] = {
        0x01, 0x02, 0x03, 0xEE, 0x04, 0x05, 0x06, 0xEE, 0x07, 0x08, 0x09, 0xEE,   // top row (B, G, R, x)
        0x11, 0x12, 0x13, 0xEE, 0x14, 0x15, 0x16, 0xEE, 0x17, 0x18, 0x19, 0xEE,
    };
    ASSERT_TRUE(colour.CreateBitmap(3, 2, 1, 32, pixels));
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    EXPECT_NE(GetDIBits(&memory, &colour, 0, 2, nullptr, &info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(info.bmiHeader.biSizeImage, 24u);
    std::vector<BYTE> dib32(info.bmiHeader.biSizeImage);
    EXPECT_EQ(GetDIBits(&memory, &colour, 0, 2, dib32.data(), &info, DIB_RGB_COLORS), 2);
    const std::vector<BYTE> expected32 = {
        0x11, 0x12, 0x13, 0, 0x14, 0x15, 0x16, 0, 0x17, 0x18, 0x19, 0,
        0x01, 0x02, 0x03, 0, 0x04, 0x05, 0x06, 0, 0x07, 0x08, 0x09, 0,
    };
    EXPECT_EQ(dib32, expected32);

    info.bmiHeader.biBitCount = 24;
    EXPECT_NE(GetDIBits(&memory, &colour, 0, 2, nullptr, &info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(info.bmiHeader.biSizeImage, 24u);   // 9 bytes a row, aligned to 12
    std::vector<BYTE> dib24(24);
    GetDIBits(&memory, &colour, 0, 2, dib24.data(), &info, DIB_RGB_COLORS);
    const std::vector<BYTE> expected24 = {
        0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0, 0, 0,
        0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0, 0, 0,
    };
    EXPECT_EQ(dib24, expected24);

    info.bmiHeader.biCompression = BI_RLE8;
    EXPECT_EQ(GetDIBits(&memory, &colour, 0, 2, dib32.data(), &info, DIB_RGB_COLORS), 0);
}

TEST(RasterTest, MonochromePatternBrushesTakeTheTextAndBackgroundColours) {
    const WORD rows[8] = {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};   // one black pixel at (0, 0)
    CBitmap tile;
    tile.CreateBitmap(8, 8, 1, 1, rows);
    CBrush brush;
    ASSERT_TRUE(brush.CreatePatternBrush(&tile));
    CSurface surface(16, 8);
    CDC dc;
    dc.Attach(&surface);
    dc.SetTextColor(RGB(200, 0, 0));
    dc.SetBkColor(RGB(0, 0, 200));
    CRect all(0, 0, 16, 8);
    dc.FillRect(&all, &brush);
    EXPECT_EQ(surface.GetPixel(0, 0), RGB(200, 0, 0));
    EXPECT_EQ(surface.GetPixel(8, 0), RGB(200, 0, 0));   // tiled from the device origin
    EXPECT_EQ(surface.GetPixel(1, 0), RGB(0, 0, 200));
}

}  // namespace

namespace {

TEST(RasterTest, HatchBrushesFillTheirGapsOnlyWhenOpaque) {
    CBrush cross;
    ASSERT_TRUE(cross.CreateHatchBrush(HS_CROSS, RGB(255, 0, 0)));
    EXPECT_FALSE(CBrush().CreateHatchBrush(6, 0));
    CSurface surface(8, 8);
    CDC dc;
    dc.Attach(&surface);
    dc.SetBkColor(RGB(0, 0, 255));
    CRect all(0, 0, 8, 8);
    for (int mode : {OPAQUE, TRANSPARENT}) {
        SCOPED_TRACE(mode);
        dc.FillSolidRect(&all, W);
        dc.SetBkMode(mode);
        dc.FillRect(&all, &cross);
        int lines = 0, gaps = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                COLORREF c = surface.GetPixel(x, y);
                lines += c == RGB(255, 0, 0);
                gaps += c == (mode == OPAQUE ? RGB(0, 0, 255) : W);
            }
        EXPECT_EQ(lines, 15);   // one row and one column of the 8 x 8 cell
        EXPECT_EQ(gaps, 49);
    }
}

}  // namespace
