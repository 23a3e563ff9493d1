// Symbol drawing helpers: metafile filters over hand-built records, tile placement, the quad
// region, packed bitmaps and their files, the transparent blit, gradients and hatch bitmaps.
#include "suiteutil/SymbolDrawing.h"

#include "platform/gdi/RecordingDevice.h"
#include "tests/suiteutil/SuiteTestSupport.h"
#include "tests/support/MetafileBuilder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using metafile_test::WmfBuilder;
using suite_test::ReadBytes;
using suite_test::ScopedFolder;

// Lets a unique_ptr hand the metafile to DeleteMetaFile, so each test frees its metafile even when
// an ASSERT ends the test early.
struct MetaFileDeleter {
    void operator()(MetaFileData* m) const { DeleteMetaFile(m); }
};
using MetaFilePtr = std::unique_ptr<MetaFileData, MetaFileDeleter>;

// The metafile's records after the header, each as its bytes.
std::vector<std::vector<BYTE>> Records(HMETAFILE mf) {
    // The first call has no buffer and returns the metafile's size in bytes; the second call
    // copies that many bytes into the vector.
    std::vector<BYTE> bytes(GetMetaFileBitsEx(mf, 0, nullptr));
    GetMetaFileBitsEx(mf, static_cast<UINT>(bytes.size()), bytes.data());
    std::vector<std::vector<BYTE>> records;
    // Records start after the 18-byte metafile header. Each record begins with a 32-bit size
    // counted in 16-bit words, hence the doubling. Six bytes (size plus function word) is the
    // smallest record, so the closing end record is returned too.
    for (size_t pos = 18; pos + 6 <= bytes.size();) {
        size_t size = ReadDwordAt(bytes.data(), pos) * 2;
        records.emplace_back(bytes.begin() + static_cast<long>(pos), bytes.begin() + static_cast<long>(pos + size));
        pos += size;
    }
    return records;
}

// Text colour, a pen of width 1 and one of width 50, a coloured and a white brush, then a
// polygon drawn with the first pen and brush.
HMETAFILE SymbolWithEveryColour() {
    // Pens and brushes are numbered in the order they are created, and the text colour takes no
    // number. So Select(0) picks the width-1 pen and Select(2) the green brush. The white brush
    // has a set top byte, which tests how colours are compared.
    return WmfBuilder()
        .TextColour(RGB(1, 1, 1))
        .Pen(PS_SOLID, 1, RGB(0, 0, 255))
        .Pen(PS_SOLID, 50, RGB(0, 0, 255))
        .Brush(BS_SOLID, RGB(0, 255, 0))
        .Brush(BS_SOLID, 0x01FFFFFF)
        .Select(0)
        .Select(2)
        .Polygon({{0, 0}, {8, 0}, {8, 8}})
        .Eof()
        .Load(4);
}

// One colour per record, in the order SymbolWithEveryColour writes them.
struct Colours {
    COLORREF text, pen, widePen, brush, whiteBrush;
};
Colours ColoursOf(HMETAFILE mf) {
    auto r = Records(mf);
    // The offsets follow the record layouts after the 6-byte size and function header. The text
    // colour sits at byte 6. A pen's colour sits at 12, after its style word and width point. A
    // brush's colour sits at 8, after its style word.
    return {ReadDwordAt(r[0].data(), 6), ReadDwordAt(r[1].data(), 12), ReadDwordAt(r[2].data(), 12),
            ReadDwordAt(r[3].data(), 8), ReadDwordAt(r[4].data(), 8)};
}

// Drawing played during enumeration reaches the RecordingDevice, so a test can tell whether a
// callback played records or only rewrote them.
class SymbolPlayback : public ::testing::Test {
protected:
    void SetUp() override { dc.AttachDevice(&device); }
    RecordingDevice device;
    CDC dc;
};

TEST_F(SymbolPlayback, RecolourPensChangesTextAndThinPensOnlyAndPlaysOnlyForColourZero) {
    const COLORREF red = RGB(255, 0, 0);
    MetaFilePtr mf(SymbolWithEveryColour());
    // A non-zero colour rewrites the metafile's bytes in place. The text colour and the width-1
    // pen take red, while the width-50 pen and both brushes keep their colours.
    EXPECT_TRUE(EnumMetaFile(&dc, mf.get(), RecolourPensProc, static_cast<LPARAM>(red)));
    Colours c = ColoursOf(mf.get());
    EXPECT_EQ(c.text, red);
    EXPECT_EQ(c.pen, red);
    EXPECT_EQ(c.widePen, RGB(0, 0, 255));
    EXPECT_EQ(c.brush, RGB(0, 255, 0));
    EXPECT_TRUE(device.Calls().empty());   // nothing played for a colour

    // Colour 0 is black and is also the case that plays. The thin pen and the text become black,
    // and the records are played, so the polygon reaches the device with the black pen and the
    // unchanged green brush.
    EXPECT_TRUE(EnumMetaFile(&dc, mf.get(), RecolourPensProc, 0));
    c = ColoursOf(mf.get());
    EXPECT_EQ(c.text, RGB(0, 0, 0));
    EXPECT_EQ(c.pen, RGB(0, 0, 0));
    auto polygons = device.CallsOf(RecordedCall::Kind::Polygons);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].pen.color, RGB(0, 0, 0));
    EXPECT_EQ(polygons[0].brush.color, RGB(0, 255, 0));
}

TEST_F(SymbolPlayback, RecolourBrushesLeavesPensAndWhiteBrushes) {
    MetaFilePtr mf(SymbolWithEveryColour());
    // The fourth colour byte of the white brush does not make it another colour.
    EXPECT_TRUE(EnumMetaFile(&dc, mf.get(), RecolourBrushesProc, static_cast<LPARAM>(RGB(9, 9, 9))));
    // The brush filter rewrites the text colour and the green brush but leaves the pen. The white
    // brush keeps all four bytes, 0x01FFFFFF: it is neither recoloured nor rewritten with its top
    // byte cleared.
    const Colours c = ColoursOf(mf.get());
    EXPECT_EQ(c.text, RGB(9, 9, 9));
    EXPECT_EQ(c.pen, RGB(0, 0, 255));
    EXPECT_EQ(c.brush, RGB(9, 9, 9));
    EXPECT_EQ(c.whiteBrush, 0x01FFFFFFu);
}

// With three polygons, the first lands in the first array and stays there, while each later one
// overwrites the second array. The second array ends up holding the third polygon's five points.
TEST(SymbolCapture, TakesTheFirstAndTheLatestPolygon) {
    MetaFilePtr mf(WmfBuilder()
                       .Polygon({{1, 1}, {2, 2}, {3, 3}})
                       .Polygon({{4, 4}, {5, 5}, {6, 6}, {7, 7}})
                       .Polygon({{-5, 8}, {9, 9}, {10, 10}, {11, 11}, {12, 12}})
                       .Eof()
                       .Load(0));
    std::vector<POINT> first(kCapturedPointCapacity), second(kCapturedPointCapacity);
    // Each walk starts from empty counts and bFirstTaken FALSE, so the first polygon found is
    // taken as the first.
    MetafilePolygonCapture capture{first.data(), second.data(), 0, 0, FALSE};
    EXPECT_TRUE(EnumMetaFile(nullptr, mf.get(), CapturePolygonProc, reinterpret_cast<LPARAM>(&capture)));
    EXPECT_TRUE(capture.bFirstTaken);
    EXPECT_EQ(capture.nFirstCount, 3);
    EXPECT_EQ(capture.nSecondCount, 5);
    EXPECT_EQ(first[2].x, 3);
    EXPECT_EQ(second[0].x, -5);   // coordinates are signed 16-bit values
    EXPECT_EQ(second[4].y, 12);
}

TEST(SymbolCapture, CopiesNoMoreThanTheArraysAndTheRecordHold) {
    // 3000 points: the count is recorded, 2499 points are copied.
    std::vector<POINT> many(3000);
    // Point i is (i % 1000, i / 1000), so the last copied point, index 2498, is (498, 2).
    for (int i = 0; i < 3000; ++i)
        many[static_cast<size_t>(i)] = POINT{i % 1000, i / 1000};
    MetaFilePtr big(WmfBuilder().Polygon(many).Eof().Load(0));
    const POINT sentinel{-77, -77};
    // One slot past kCapturedPointCapacity holds the sentinel. Index 2499 still holding it shows
    // the copy stopped there, while nFirstCount still reports all 3000.
    std::vector<POINT> first(kCapturedPointCapacity + 1, sentinel), second(kCapturedPointCapacity + 1, sentinel);
    MetafilePolygonCapture capture{first.data(), second.data(), 0, 0, FALSE};
    EXPECT_TRUE(EnumMetaFile(nullptr, big.get(), CapturePolygonProc, reinterpret_cast<LPARAM>(&capture)));
    EXPECT_EQ(capture.nFirstCount, 3000);
    EXPECT_EQ(first[2498].x, 498);
    EXPECT_EQ(first[2498].y, 2);
    EXPECT_EQ(first[2499].x, sentinel.x);

    // A count of 10 in a record holding two points copies two.
    MetaFilePtr cut(WmfBuilder().Record(META_POLYGON, {10, 1, 2, 3, 4}).Eof().Load(0));
    std::fill(first.begin(), first.end(), sentinel);
    // Reassigning the whole aggregate resets both counts and the flag between walks.
    capture = MetafilePolygonCapture{first.data(), second.data(), 0, 0, FALSE};
    EXPECT_TRUE(EnumMetaFile(nullptr, cut.get(), CapturePolygonProc, reinterpret_cast<LPARAM>(&capture)));
    EXPECT_EQ(capture.nFirstCount, 10);
    EXPECT_EQ(first[1].y, 4);
    EXPECT_EQ(first[2].x, sentinel.x);

    // A record too short for its count field, then one of size 0: the walk stops cleanly.
    std::vector<BYTE> bytes = WmfBuilder().Record(META_POLYGON, {}).Bytes(0);
    bytes.insert(bytes.end(), {0, 0, 0, 0, 0x24, 0x03, 1, 0, 1, 1});
    MetaFilePtr broken(SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data()));
    capture = MetafilePolygonCapture{first.data(), second.data(), 0, 0, FALSE};
    // The enumeration reports failure and no polygon is taken as the first, so the record lacking
    // a count field was not read as a polygon.
    EXPECT_FALSE(EnumMetaFile(nullptr, broken.get(), CapturePolygonProc, reinterpret_cast<LPARAM>(&capture)));
    EXPECT_FALSE(capture.bFirstTaken);
}

TEST(QuadRegion, CoversTheHullOfFourPointsInAnyOrder) {
    const POINT orders[][4] = {
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}},   // in order round the edge
        {{0, 0}, {10, 10}, {10, 0}, {0, 10}},   // crossed: a bow-tie
    };
    for (const auto& order : orders) {
        POINT points[4] = {order[0], order[1], order[2], order[3]};
        CRgn region;
        ASSERT_TRUE(CreateQuadRegion(&region, points, 4, ALTERNATE));
        CRect box;
        region.GetRgnBox(&box);
        EXPECT_EQ(box, CRect(0, 0, 10, 10));
        // Filled as given with ALTERNATE, the crossed order would cover only the left and right
        // triangles of the square. Counting all 100 pixels from (0, 0) to (9, 9) shows the top and
        // bottom triangles are covered as well.
        int inside = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                inside += region.PtInRegion(x, y) ? 1 : 0;
        EXPECT_EQ(inside, 100);
    }
    POINT points[4] = {{0, 0}, {5, 0}, {5, 5}, {0, 5}};
    CRgn region;
    // A count of 3 is refused even though the array holds four points.
    EXPECT_FALSE(CreateQuadRegion(&region, points, 3, ALTERNATE));
    POINT line[4] = {{0, 0}, {5, 5}, {10, 10}, {20, 20}};
    EXPECT_FALSE(CreateQuadRegion(&region, line, 4, ALTERNATE));   // an empty result
}

TEST(PatternTiles, RectangleAndOriginFollowTheDepthWindow) {
    struct Case {
        const char* what;
        double top, depth, scale;
        int tileWidth, tileHeight, mode, offset;
        BOOL depthDown, keepCross, result;
        RECT rect;     // fields not set stay 777
        POINT origin;
    };
    // The region's box is (10, 20) - (110, 220).
    const Case cases[] = {
        {"depth down", 100, 150, 1, 16, 16, 0, 3, TRUE, FALSE, TRUE, {-3, 28, 110, 220}, {-3, 28}},
        {"depth down, mode 4", 100, 150, 1, 16, 16, 4, 3, TRUE, FALSE, TRUE, {-3, -68, 110, 220}, {-3, -68}},
        {"depth down, scale 2", 100, 150, 2, 16, 16, 0, 3, TRUE, FALSE, TRUE, {-3, 72, 110, 220}, {-3, 72}},
        {"depth down, negative offset", 100, 150, 1, 16, 16, 0, -30, TRUE, FALSE, TRUE, {14, 28, 110, 220}, {14, 28}},
        {"depth down, cross kept", 100, 150, 1, 16, 16, 0, 3, TRUE, TRUE, TRUE, {777, 28, 777, 220}, {0, 28}},
        {"across", 100, 150, 1, 16, 16, 0, 3, FALSE, FALSE, TRUE, {28, 13, 110, 220}, {28, 13}},
        {"across, cross kept", 100, 150, 1, 16, 16, 0, 3, FALSE, TRUE, TRUE, {777, 13, 777, 220}, {0, 13}},
        {"zero tile width", 100, 150, 1, 0, 16, 0, 3, TRUE, FALSE, FALSE, {777, 777, 777, 777}, {-1, -1}},
        {"zero tile height", 100, 150, 1, 16, 0, 0, 3, FALSE, FALSE, FALSE, {777, 777, 777, 777}, {-1, -1}},
        {"a depth beyond an int", 0, 1e300, 1, 16, 16, 0, 0, TRUE, FALSE, TRUE, {0, INT_MAX, 110, 220}, {0, INT_MAX}},
    };
    // The region supplies the right and bottom edges, 110 and 220, seen in every successful
    // rectangle.
    CRgn region;
    region.CreateRectRgn(10, 20, 110, 220);
    // Across moves the value derived from the depth, 28 here, from y to x. Mode 4 shifts it up by
    // six tiles of 16, from 28 to -68, and scale 2 moves it to 72. A depth of 1e300 is clamped to
    // INT_MAX.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 777 marks fields that are not written. With keepCross, left and right stay untouched and
        // the origin's x is 0. A zero tile size writes nothing and gives the origin (-1, -1).
        RECT out{777, 777, 777, 777};
        EXPECT_EQ(PatternTileRect(nullptr, &out, &region, c.top, c.depth, c.tileWidth, c.tileHeight, c.depthDown,
                                  c.scale, 0, c.mode, c.offset, c.keepCross),
                  c.result);
        EXPECT_EQ(CRect(out), CRect(c.rect));
        POINT origin = PatternTileOrigin(nullptr, &region, c.top, c.depth, c.tileWidth, c.tileHeight, c.depthDown,
                                         c.scale, c.mode, c.offset, c.keepCross);
        EXPECT_EQ(origin.x, c.origin.x);
        EXPECT_EQ(origin.y, c.origin.y);
        int x = 0, y = 0;
        // GetPatternTileOrigin returns the origin's y and writes its x through the pointer,
        // agreeing with PatternTileOrigin.
        EXPECT_EQ(GetPatternTileOrigin(nullptr, &region, c.top, c.depth, c.tileWidth, c.tileHeight, c.depthDown,
                                       c.scale, c.mode, c.offset, c.keepCross, &x, &y),
                  c.origin.y);
        EXPECT_EQ(x, c.origin.x);
    }
    // An empty region has no box to tile, so the rectangle is refused and the origin's x is -1.
    CRgn empty;
    empty.CreateEmptyRgn();
    RECT out{777, 777, 777, 777};
    EXPECT_FALSE(PatternTileRect(nullptr, &out, &empty, 0, 10, 8, 8, TRUE, 1, 0, 0, 0, FALSE));
    EXPECT_EQ(PatternTileOrigin(nullptr, &empty, 0, 10, 8, 8, TRUE, 1, 0, 0, FALSE).x, -1);
}

// A 3 by 2 colour bitmap: top row red, green, blue; bottom row white, black, grey.
void MakeSmallBitmap(CBitmap& bitmap) {
    // Each 32-bit pixel is stored as blue, green, red, then an unused byte, so {0, 0, 255, 0} is
    // red.
    const BYTE bits[] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0,
                         255, 255, 255, 0, 0, 0, 0, 0, 128, 128, 128, 0};
    ASSERT_TRUE(bitmap.CreateBitmap(3, 2, 1, 32, bits));
}

TEST(PackedBitmap, HoldsTheHeaderAndBottomUpRowsAndWritesTheBmpFile) {
    CBitmap bitmap;
    MakeSmallBitmap(bitmap);
    CDC screen;
    // BI_RGB with no palette gives the 40-byte header followed by the pixels. That is 3 pixels of
    // 4 bytes in 2 rows, 24 bytes, with no row padding since 12 is already a multiple of 4.
    HGLOBAL dib = CreateDIBFromBitmap(&screen, &bitmap, BI_RGB, nullptr);
    ASSERT_TRUE(dib);
    ASSERT_EQ(GlobalSize(dib), 40u + 24u);
    const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(dib));
    // The header fields by offset are size, width, height, planes and bits per pixel. A positive
    // height of 2 means the rows are stored bottom up.
    EXPECT_EQ(ReadDwordAt(bytes, 0), 40u);
    EXPECT_EQ(ReadDwordAt(bytes, 4), 3u);
    EXPECT_EQ(ReadDwordAt(bytes, 8), 2u);
    EXPECT_EQ(ReadWordAt(bytes, 12), 1);
    EXPECT_EQ(ReadWordAt(bytes, 14), 32);
    EXPECT_EQ(ReadDwordAt(bytes, 20), 24u);   // image size, filled in by the size query
    const std::vector<BYTE> rows(bytes + 40, bytes + 64);
    const std::vector<BYTE> expected = {255, 255, 255, 0, 0, 0, 0, 0, 128, 128, 128, 0,   // bottom row first
                                        0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
    EXPECT_EQ(rows, expected);
    GlobalUnlock(dib);

    ScopedFolder folder;
    const std::string path = folder.File("small.bmp");
    // The file adds a 14-byte header: a total of 14 + 64 = 78, a reserved field of 0, and pixels
    // starting at 14 + 40 = 54.
    ASSERT_TRUE(WriteDIBFile(nullptr, path.c_str(), dib));
    const std::string file = ReadBytes(path);
    ASSERT_EQ(file.size(), 14u + 64u);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(ReadDwordAt(file.data(), 2), 78u);
    EXPECT_EQ(ReadDwordAt(file.data(), 6), 0u);
    EXPECT_EQ(ReadDwordAt(file.data(), 10), 54u);   // no colour table at 32 bits
    // The packed header follows the file header unchanged and begins with its own size, 40.
    EXPECT_EQ(file.substr(14, 4), std::string("\x28\0\0\0", 4));

    // Only BI_RGB is produced; bitfield and run-length requests give no block.
    EXPECT_EQ(CreateDIBFromBitmap(&screen, &bitmap, BI_BITFIELDS, nullptr), nullptr);
    EXPECT_EQ(CreateDIBFromBitmap(&screen, &bitmap, BI_RLE8, nullptr), nullptr);
    // A null block, or a path inside a folder that does not exist, makes the write fail.
    EXPECT_FALSE(WriteDIBFile(nullptr, path.c_str(), nullptr));
    EXPECT_FALSE(WriteDIBFile(nullptr, folder.File("missing/x.bmp").c_str(), dib));
    GlobalFree(dib);
}

TEST(PackedBitmap, AnEightBitFileCountsItsFullColourTable) {
    // One pixel at 8 bits: the header, a 256-entry table of 4 bytes each, and one 1-byte row
    // padded to 4.
    const SIZE_T size = 40 + 256 * 4 + 4;
    // The block is zero-initialised, so the colours-used field is 0 and the writer has to count
    // all 256 table entries.
    HGLOBAL dib = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, size);
    BYTE* bytes = static_cast<BYTE*>(GlobalLock(dib));
    WriteDwordAt(bytes, 0, 40);
    WriteDwordAt(bytes, 4, 1);
    WriteDwordAt(bytes, 8, 1);
    WriteWordAt(bytes, 12, 1);
    WriteWordAt(bytes, 14, 8);
    GlobalUnlock(dib);
    ScopedFolder folder;
    const std::string path = folder.File("eight.bmp");
    ASSERT_TRUE(WriteDIBFile(nullptr, path.c_str(), dib));
    const std::string file = ReadBytes(path);
    // Pixels start after 14 + 40 + 1024 = 1078 bytes. The file size is the block plus the 14-byte
    // file header, 1082.
    EXPECT_EQ(ReadDwordAt(file.data(), 10), 1078u);
    EXPECT_EQ(ReadDwordAt(file.data(), 2), 14u + size);
    GlobalFree(dib);
}

TEST(TransparentBlit, KeepsTheTargetWhereTheBitmapHasTheTransparentColour) {
    const COLORREF target = RGB(0, 0, 200), magenta = RGB(255, 0, 255);
    CSurface surface(6, 4);
    CDC dc;
    dc.Attach(&surface);
    dc.FillSolidRect(0, 0, 6, 4, target);
    // The target DC's own text and background colours play no part.
    dc.SetTextColor(RGB(1, 2, 3));
    dc.SetBkColor(RGB(4, 5, 6));
    // The top row is magenta then red and the bottom row green then magenta, in blue, green, red
    // byte order.
    const BYTE bits[] = {255, 0, 255, 0, 0, 0, 255, 0,    // magenta, red
                         0, 255, 0, 0, 255, 0, 255, 0};   // green, magenta
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(2, 2, 1, 32, bits));
    // Drawn at (1, 1), bitmap pixel (x, y) lands at (x + 1, y + 1). The magenta pixels at (1, 1)
    // and (2, 2) leave the target's blue showing.
    BlitWithTransparentColour(&dc, &bitmap, 1, 1, magenta);
    EXPECT_EQ(dc.GetPixel(1, 1), target);
    EXPECT_EQ(dc.GetPixel(2, 1), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(1, 2), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(2, 2), target);
    // Pixels outside the 2 by 2 area stay untouched.
    EXPECT_EQ(dc.GetPixel(3, 1), target);
    EXPECT_EQ(dc.GetPixel(0, 0), target);
    // The blit leaves the source bitmap's bits unchanged.
    BYTE after[16];
    bitmap.GetBitmapBits(sizeof(after), after);
    EXPECT_EQ(std::vector<BYTE>(after, after + 16), std::vector<BYTE>(bits, bits + 16));
}

TEST(Gradients, ToWhiteFillsEveryColumnUpToOnePastTheRightEdge) {
    CSurface surface(8, 3);
    CDC dc;
    dc.Attach(&surface);
    dc.FillSolidRect(0, 0, 8, 3, RGB(0, 0, 0));
    RECT rect{0, 0, 4, 2};
    // Columns 0 to 4 are painted, one more than the width of 4. Each column raises red by 45 and
    // green by 70, while blue is already 255, so column 4 reaches white.
    EXPECT_EQ(FillGradientToWhite(&rect, &dc, RGB(100, 0, 255)), 0);
    const COLORREF columns[] = {RGB(100, 0, 255), RGB(145, 70, 255), RGB(190, 140, 255), RGB(235, 210, 255),
                                RGB(255, 255, 255)};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dc.GetPixel(i, 1), columns[i]) << i;
    // Column 5 and row 2, which is the exclusive bottom, lie outside and stay black.
    EXPECT_EQ(dc.GetPixel(5, 0), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(0, 2), RGB(0, 0, 0));

    // Even with a width of 0, column 6 is painted.
    RECT line{6, 0, 6, 2};   // width 0: one column of the start colour
    EXPECT_EQ(FillGradientToWhite(&line, &dc, RGB(10, 20, 30)), 0);
    EXPECT_EQ(dc.GetPixel(6, 0), RGB(10, 20, 30));
    // A null rectangle or device context returns -1.
    EXPECT_EQ(FillGradientToWhite(nullptr, &dc, 0), -1);
    EXPECT_EQ(FillGradientToWhite(&rect, nullptr, 0), -1);
}

TEST(Gradients, BandsFollowTheResolutionAndTheArea) {
    struct Case {
        int dpi;
        BOOL across;
        POINT probe;
        COLORREF colour;
    };
    // Rectangle (0, 0) - (10, 10), start (0, 50, 250): one-pixel bands (two at 192 dpi), each
    // raising red and green by 200 / 10 + 1 = 21 (by 41 at 192 dpi); blue stays, being within
    // the increase of 255. The last band is never drawn.
    const COLORREF black = RGB(0, 0, 0);
    const Case cases[] = {
        {96, TRUE, {0, 5}, RGB(21, 71, 250)},
        {96, TRUE, {1, 5}, RGB(42, 92, 250)},
        {96, TRUE, {9, 5}, black},
        {72, TRUE, {1, 5}, RGB(42, 92, 250)},    // under 96 pixels per inch: still one pixel
        {192, TRUE, {1, 5}, RGB(41, 91, 250)},
        {192, TRUE, {8, 5}, black},
        {96, FALSE, {5, 0}, RGB(0, 50, 250)},
        {96, FALSE, {5, 9}, RGB(189, 239, 250)},
    };
    // Each case draws on a fresh 12 by 12 surface whose device reports c.dpi, since the band width
    // follows the resolution.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, across " << c.across);
        CSurface surface(12, 12);
        CairoDevice device(&surface);
        CDC dc;
        dc.AttachDevice(&device, c.dpi, c.dpi);
        dc.FillSolidRect(0, 0, 12, 12, black);
        RECT rect{0, 0, 10, 10};
        EXPECT_EQ(FillBandedGradient(&rect, &dc, RGB(0, 50, 250), c.across, nullptr), 1);
        // Down the rectangle (across FALSE), the first row keeps the start colour and row 9 is
        // nine steps up, 9 × 21 = 189. Across, column 0 is already one step up.
        EXPECT_EQ(dc.GetPixel(c.probe), c.colour);
    }

    CSurface surface(12, 4);
    CDC dc;
    dc.Attach(&surface);
    dc.FillSolidRect(0, 0, 12, 4, black);
    RECT rect{0, 0, 4, 2}, area{0, 0, 10, 2};
    // The 10-wide area differs from the 4-wide rectangle. The fill shows at x = 2 but not at x =
    // 5, and the clip box left behind equals the rectangle.
    EXPECT_EQ(FillBandedGradient(&rect, &dc, RGB(0, 0, 0), TRUE, &area), 1);
    EXPECT_EQ(dc.GetPixel(2, 0), RGB(63, 63, 63));
    EXPECT_EQ(dc.GetPixel(5, 0), black);   // clipped to the rectangle
    CRect clip;
    dc.GetClipBox(&clip);
    EXPECT_EQ(clip, CRect(0, 0, 4, 2));

    // Clearing the clip first lets the next check see only what the empty-area call does.
    dc.SelectClipRgn(nullptr);
    RECT empty{5, 5, 5, 9};
    EXPECT_EQ(FillBandedGradient(&rect, &dc, RGB(255, 0, 0), TRUE, &empty), 1);
    dc.GetClipBox(&clip);
    EXPECT_EQ(clip, CRect(0, 0, 12, 4));   // an empty area changes nothing
    // A null rectangle returns -1.
    EXPECT_EQ(FillBandedGradient(nullptr, &dc, 0, TRUE, nullptr), -1);
}

TEST(HatchBitmaps, RowsPerStyle) {
    struct Case {
        int style;
        std::vector<BYTE> rows;
    };
    // Each row is one byte whose most significant bit is the leftmost pixel.
    const std::vector<BYTE> cross = {0xF7, 0xF7, 0xF7, 0x00, 0xF7, 0xF7, 0xF7, 0xF7};
    // An unknown negative style gives all-zero rows, that is solid black, while 17 falls back to
    // the upright cross.
    const Case cases[] = {
        {HS_HORIZONTAL, {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {HS_VERTICAL, {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F}},
        {HS_FDIAGONAL, {0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE}},
        {HS_BDIAGONAL, {0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF, 0x7F}},
        {HS_CROSS, cross},
        {HS_DIAGCROSS, {0x7F, 0xBE, 0xDD, 0xEB, 0xF7, 0xEB, 0xDD, 0xBE}},
        {-999, {0, 0, 0, 0, 0, 0, 0, 0}},
        {17, cross},
    };
    CDC dc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CBitmap bitmap;
        CreateHatchBitmap(&dc, c.style, &bitmap);
        BITMAP bm{};
        ASSERT_TRUE(bitmap.GetObject(sizeof(bm), &bm));
        EXPECT_EQ(bm.bmWidth, 8);
        EXPECT_EQ(bm.bmBitsPixel, 1);
        BYTE bits[16];
        // A monochrome row of 8 pixels is padded to 16 bits, so the 8 rows take 16 bytes and row r
        // is bits[2 * r].
        ASSERT_EQ(bitmap.GetBitmapBits(sizeof(bits), bits), 16u);
        for (size_t row = 0; row < 8; ++row)
            EXPECT_EQ(bits[2 * row], c.rows[row]) << "row " << row;
    }
    // Making a hatch bitmap leaves the passed device context in TRANSPARENT background mode.
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);

    // A 0 bit is a line pixel: black.
    CBitmap horizontal;
    CreateHatchBitmap(&dc, HS_HORIZONTAL, &horizontal);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    memory.SelectObject(&horizontal);
    EXPECT_EQ(memory.GetPixel(3, 0), RGB(0, 0, 0));
    // Row 1 has all its bits set, so it reads white.
    EXPECT_EQ(memory.GetPixel(3, 1), RGB(255, 255, 255));

    // By name: an empty name gives the upright cross, an unknown one the horizontal line (the
    // name rule gives 0 for it).
    const struct {
        const char* name;
        BYTE row3;
    } names[] = {{"", 0x00}, {"hs_diagcross", 0xEB}, {"HS_SOMETHING", 0xFF}};
    for (const auto& n : names) {
        CBitmap bitmap;
        CreateHatchBitmapByName(&dc, n.name, &bitmap);
        BYTE bits[16];
        bitmap.GetBitmapBits(sizeof(bits), bits);
        // bits[6] is row 3. The lower-case hs_diagcross still matches, so names are compared
        // without regard to case.
        EXPECT_EQ(bits[6], n.row3) << n.name;
    }
    CreateHatchBitmap(&dc, 0, nullptr);   // nothing without a bitmap object
}

TEST_F(SymbolPlayback, DefaultPenIsSolidBlackAndOutlivesTheCall) {
    CPen red(PS_DASH, 3, RGB(255, 0, 0));
    dc.SelectObject(&red);
    // With FALSE, the current pen, the red dashed one, stays selected.
    SelectPenOrDefault(&dc, FALSE, nullptr);
    EXPECT_EQ(dc.GetCurrentPen()->Data()->color, RGB(255, 0, 0));
    // With TRUE and no pen, a solid black pen of width 1 is selected. The line drawn after the
    // call still uses it, so that pen is not freed on return.
    SelectPenOrDefault(&dc, TRUE, nullptr);
    dc.MoveTo(0, 0);
    dc.LineTo(5, 0);
    auto lines = device.CallsOf(RecordedCall::Kind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pen.color, RGB(0, 0, 0));
    EXPECT_EQ(lines[0].pen.style, PS_SOLID);
    EXPECT_EQ(lines[0].pen.width, 1);
    // A pen passed with TRUE is selected as it is.
    SelectPenOrDefault(&dc, TRUE, &red);
    EXPECT_EQ(dc.GetCurrentPen(), &red);
}

}  // namespace
