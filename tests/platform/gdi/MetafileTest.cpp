// Metafile loading, enumeration and playback from hand-built bytes: records edited in place,
// malformed records ending the walk cleanly, and playback seen through the recording device.
#include "platform/gdi/Metafile.h"
#include "platform/gdi/RecordingDevice.h"
#include "tests/support/MetafileBuilder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using metafile_test::EmfBuilder;
using metafile_test::WmfBuilder;
using Kind = RecordedCall::Kind;

// One deleter with an overload per metafile type, so each smart-pointer alias below releases
// through the matching Delete call; unique_ptr picks the overload by its pointer type and does not
// call it for a null pointer.
struct MetaFileDeleter {
    void operator()(MetaFileData* m) const { DeleteMetaFile(m); }
    void operator()(EnhMetaFileData* m) const { DeleteEnhMetaFile(m); }
};
using MetaFilePtr = std::unique_ptr<MetaFileData, MetaFileDeleter>;
using EnhMetaFilePtr = std::unique_ptr<EnhMetaFileData, MetaFileDeleter>;

// Collects the function numbers handed to the callback; stops when told.
struct Seen {
    // The word at byte 4 of each record handed over, which follows the record's DWORD size field.
    std::vector<WORD> functions;
    // The default is high enough that the hand-built files below never reach it.
    size_t stopAfter = 1000;
};
// Returning zero stops the walk: with stopAfter 1 the first record makes the size 1, 1 < 1 is
// false, and EnumMetaFile then reports FALSE.
int Collect(HDC, HANDLETABLE*, METARECORD* record, int, LPARAM data) {
    auto* seen = reinterpret_cast<Seen*>(data);
    seen->functions.push_back(ReadWordAt(record, 4));
    return seen->functions.size() < seen->stopAfter;
}

// Playback goes to a recording device, so the tests check the calls and their pens, brushes and
// colours rather than pixels.
class Playback : public ::testing::Test {
protected:
    void SetUp() override { dc.AttachDevice(&device); }
    RecordingDevice device;
    CDC dc;
};

TEST(MetafileLoad, AcceptsPlainAndPlaceableFilesAndRefusesOtherHeaders) {
    WmfBuilder wmf;
    wmf.Rectangle(0, 0, 10, 10).Eof();
    for (bool placeable : {false, true}) {
        std::vector<BYTE> bytes = wmf.Bytes(0, placeable);
        MetaFilePtr mf(SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data()));
        ASSERT_TRUE(mf);
        EXPECT_EQ(mf->placeable, placeable);
        // The bytes kept are those after a placeable prefix.
        EXPECT_EQ(GetMetaFileBitsEx(mf.get(), 0, nullptr), wmf.Bytes(0).size());
    }
    struct Case {
        size_t offset;
        BYTE value;
    };
    const Case broken[] = {{0, 3}, {2, 8}, {4, 0x02}};   // type, header size, version
    // Each case corrupts a single header field of a fresh copy, so the refusal comes from that
    // field alone.
    for (const Case& c : broken) {
        std::vector<BYTE> bytes = wmf.Bytes(0);
        bytes[c.offset] = c.value;
        EXPECT_EQ(SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data()), nullptr) << c.offset;
    }
    std::vector<BYTE> shortHeader = wmf.Bytes(0);
    // One byte short of the 18-byte standard header.
    EXPECT_EQ(SetMetaFileBitsEx(17, shortHeader.data()), nullptr);
}

TEST(MetafileEnum, CallbackEditsStayInTheMetafile) {
    MetaFilePtr mf(WmfBuilder().TextColour(RGB(1, 2, 3)).Eof().Load(0));
    auto recolour = [](HDC, HANDLETABLE*, METARECORD* record, int, LPARAM) -> int {
        if (ReadWordAt(record, 4) == META_SETTEXTCOLOR)
            WriteDwordAt(record, 6, RGB(9, 8, 7));
        return 1;
    };
    // No DC is given; enumeration alone still walks the records and hands each one to the
    // callback.
    EXPECT_TRUE(EnumMetaFile(nullptr, mf.get(), recolour, 0));
    std::vector<BYTE> bytes(GetMetaFileBitsEx(mf.get(), 0, nullptr));
    ASSERT_EQ(GetMetaFileBitsEx(mf.get(), static_cast<UINT>(bytes.size()), bytes.data()), bytes.size());
    // The first record starts right after the 18-byte header, and its colour DWORD follows the
    // 4-byte size and 2-byte function fields.
    EXPECT_EQ(ReadDwordAt(bytes.data(), 18 + 6), RGB(9, 8, 7));
    // A buffer shorter than the data yields 0.
    EXPECT_EQ(GetMetaFileBitsEx(mf.get(), 4, bytes.data()), 0u);   // buffer too small
}

TEST(MetafileEnum, MalformedRecordsEndTheWalkWithFalse) {
    struct Case {
        const char* what;
        std::vector<BYTE> tail;   // after one good record
        BOOL result;
        size_t handedOver;
    };
    // Sizes count 16-bit words, so a record needs at least 3 of them for its size and function
    // fields. handedOver 1 means only the good rectangle reached the callback; a walk that runs
    // out of bytes without an end record still succeeds; the end record itself is handed over.
    const Case cases[] = {
        {"size 0", {0, 0, 0, 0, 0x1B, 0x04}, FALSE, 1},
        {"size 2, below the record header", {2, 0, 0, 0, 0x1B, 0x04}, FALSE, 1},
        {"size past the end", {0x40, 0, 0, 0, 0x1B, 0x04, 0, 0}, FALSE, 1},
        {"a huge size", {0xFF, 0xFF, 0xFF, 0xFF, 0x1B, 0x04}, FALSE, 1},
        {"a cut record header", {5, 0}, FALSE, 1},
        {"no end record", {}, TRUE, 1},
        {"the end record", {3, 0, 0, 0, 0, 0, 9, 9}, TRUE, 2},   // bytes after it are not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> bytes = WmfBuilder().Rectangle(0, 0, 5, 5).Bytes(0);
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        MetaFilePtr mf(SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data()));
        ASSERT_TRUE(mf);
        Seen seen;
        EXPECT_EQ(EnumMetaFile(nullptr, mf.get(), Collect, reinterpret_cast<LPARAM>(&seen)), c.result);
        EXPECT_EQ(seen.functions.size(), c.handedOver);
    }
    MetaFilePtr mf(WmfBuilder().Rectangle(0, 0, 5, 5).Rectangle(0, 0, 6, 6).Eof().Load(0));
    Seen seen;
    seen.stopAfter = 1;
    // The callback's zero stops the walk before the second rectangle.
    EXPECT_FALSE(EnumMetaFile(nullptr, mf.get(), Collect, reinterpret_cast<LPARAM>(&seen)));
    EXPECT_EQ(seen.functions.size(), 1u);
}

TEST_F(Playback, DrawsWithTheObjectsItCreatesAndRestoresTheDC) {
    MetaFilePtr mf(WmfBuilder()
                       .Pen(PS_DASH, 3, RGB(255, 0, 0))
                       .Brush(BS_SOLID, RGB(0, 0, 255))
                       .Select(0)
                       .Select(1)
                       .Polygon({{1, 2}, {30, 2}, {30, 40}})
                       .Record(META_SETTEXTCOLOR, {WmfBuilder::Lo(RGB(0, 255, 0)), 0})
                       .Record(META_TEXTOUT, {2, 'h' | ('i' << 8), 7, 5})   // "hi" at (5, 7)
                       .Delete(0)
                       .Rectangle(10, 20, 50, 60)
                       .Eof()
                       .Load(2));
    // Kept to check that playback hands back the pen it found in the DC.
    CPen* penBefore = dc.GetCurrentPen();
    ASSERT_TRUE(PlayMetaFile(&dc, mf.get()));

    const auto polygons = device.CallsOf(Kind::Polygons);
    ASSERT_EQ(polygons.size(), 2u);
    // Both the polygon and the rectangle are recorded as Kind::Polygons calls.
    EXPECT_EQ(polygons[0].polygons[0], (std::vector<DPoint>{{1, 2}, {30, 2}, {30, 40}}));
    EXPECT_EQ(polygons[0].pen.color, RGB(255, 0, 0));
    EXPECT_EQ(polygons[0].pen.style, PS_DASH);
    EXPECT_EQ(polygons[0].brush.color, RGB(0, 0, 255));
    // Deleting the selected pen leaves the DC drawing with it.
    EXPECT_EQ(polygons[1].pen.color, RGB(255, 0, 0));
    const auto texts = device.CallsOf(Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "hi");
    // The TEXTOUT words are count, string, y, x, so y 7 and x 5 give the origin (5, 7).
    EXPECT_EQ(texts[0].origin, (DPoint{5, 7}));
    EXPECT_EQ(texts[0].textColor, RGB(0, 255, 0));

    // The text colour set during playback does not outlast it.
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    CPen* penAfter = dc.GetCurrentPen();
    EXPECT_EQ(penAfter->Data(), penBefore->Data());
}

TEST_F(Playback, RecordsThatDoNotFitAreNotPlayed) {
    // A polygon whose count is larger than its record, a slot outside the table, more objects
    // than the header announces, and a restore below the playback's own saved state.
    MetaFilePtr mf(WmfBuilder()
                       .Record(META_POLYGON, {200, 1, 1, 5, 5, 9, 1})
                       .Select(7)
                       .Pen(PS_SOLID, 1, RGB(1, 1, 1))
                       .Pen(PS_SOLID, 1, RGB(2, 2, 2))
                       .Select(0)
                       .Record(META_RESTOREDC, {WmfBuilder::W(-5)})
                       .Polygon({{0, 0}, {4, 0}, {4, 4}})
                       .Eof()
                       .Load(1));
    std::vector<BOOL> results;
    struct Run {
        std::vector<BOOL>* results;
    } run{&results};
    // Plays one record at a time and always returns 1, so the walk goes on past refused records
    // and the EnumMetaFile call below still succeeds.
    auto play = [](HDC hdc, HANDLETABLE* t, METARECORD* record, int count, LPARAM data) -> int {
        reinterpret_cast<Run*>(data)->results->push_back(PlayMetaFileRecord(hdc, t, record, count));
        return 1;
    };
    ASSERT_TRUE(EnumMetaFile(&dc, mf.get(), play, reinterpret_cast<LPARAM>(&run)));
    // Traced in order: the oversized polygon FALSE, slot 7 FALSE, the first pen TRUE, the second
    // pen FALSE with the table full, selecting slot 0 TRUE, the restore FALSE, the polygon TRUE,
    // the end record TRUE.
    EXPECT_EQ(results, (std::vector<BOOL>{FALSE, FALSE, TRUE, FALSE, TRUE, FALSE, TRUE, TRUE}));
    const auto polygons = device.CallsOf(Kind::Polygons);
    ASSERT_EQ(polygons.size(), 1u);
    // Only the first pen went into the table, so the polygon is drawn with it.
    EXPECT_EQ(polygons[0].pen.color, RGB(1, 1, 1));
}

TEST_F(Playback, EnhancedMetafilesPlayAndStopOnABadRecord) {
    EmfBuilder emf;
    // The pen goes into handle slot 1; the high bit on the brush selection marks a stock object
    // rather than a slot.
    emf.Record(EMR_CREATEPEN, {1, PS_SOLID, 2, 0, RGB(0, 128, 0)})
        .Record(EMR_SELECTOBJECT, {1})
        .Record(EMR_SELECTOBJECT, {0x80000000u | NULL_BRUSH})
        .Polygon16({{3, 4}, {20, 4}, {20, 30}})
        .Eof();
    EnhMetaFilePtr mf(emf.Load(2));
    ASSERT_TRUE(mf);
    RECT target{0, 0, 200, 200};   // twice the picture's bounds
    ASSERT_TRUE(PlayEnhMetaFile(&dc, mf.get(), &target));
    auto polygons = device.CallsOf(Kind::Polygons);
    ASSERT_EQ(polygons.size(), 1u);
    // Doubling the picture maps (3, 4) to (6, 8) and (20, 30) to (40, 60).
    EXPECT_EQ(polygons[0].polygons[0], (std::vector<DPoint>{{6, 8}, {40, 8}, {40, 60}}));
    EXPECT_EQ(polygons[0].pen.color, RGB(0, 128, 0));
    EXPECT_EQ(polygons[0].brush.style, BS_NULL);
    // Playback puts the mapping mode back afterwards.
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);

    struct Case {
        const char* what;
        std::vector<BYTE> record;
    };
    const Case bad[] = {
        {"size not a multiple of 4", {3, 0, 0, 0, 10, 0, 0, 0, 0, 0}},
        {"size past the end", {3, 0, 0, 0, 0, 1, 0, 0}},
        {"size below 8", {3, 0, 0, 0, 4, 0, 0, 0}},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> bytes = EmfBuilder().Bytes(1);
        bytes.insert(bytes.end(), c.record.begin(), c.record.end());
        // Byte 48 of the header is the file's total size; rewriting it keeps the header
        // consistent, so loading succeeds and only playback meets the bad record.
        WriteDwordAt(bytes.data(), 48, static_cast<DWORD>(bytes.size()));
        EnhMetaFilePtr broken(SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data()));
        ASSERT_TRUE(broken);
        EXPECT_FALSE(PlayEnhMetaFile(&dc, broken.get(), nullptr));
    }
    // A polygon whose count runs past its record is not drawn.
    device.Clear();
    // The parameters are four bounds values, a count of 50 and a single packed point pair, far
    // fewer points than the count asks for.
    EnhMetaFilePtr cut(EmfBuilder().Record(EMR_POLYGON16, {0, 0, 0, 0, 50, 0x00010001}).Eof().Load(1));
    EXPECT_TRUE(PlayEnhMetaFile(&dc, cut.get(), nullptr));
    EXPECT_TRUE(device.CallsOf(Kind::Polygons).empty());

    // Bounds whose width does not fit an int leave the mapping alone.
    std::vector<BYTE> wide = EmfBuilder().Polygon16({{3, 4}, {20, 4}, {20, 30}}).Eof().Bytes(1);
    // Byte 8 is the left edge of the bounds; this value makes right minus left overflow an int, so
    // the points stay unscaled at (3, 4).
    WriteDwordAt(wide.data(), 8, 0x80000000u);
    EnhMetaFilePtr wideBounds(SetEnhMetaFileBits(static_cast<UINT>(wide.size()), wide.data()));
    device.Clear();
    EXPECT_TRUE(PlayEnhMetaFile(&dc, wideBounds.get(), &target));
    ASSERT_EQ(device.CallsOf(Kind::Polygons).size(), 1u);
    EXPECT_EQ(device.CallsOf(Kind::Polygons)[0].polygons[0][0], (DPoint{3, 4}));

    std::vector<BYTE> header = EmfBuilder().Bytes(1);
    // Byte 40 holds the header signature; a wrong one is refused at load.
    header[40] = 'X';   // the signature
    EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(header.size()), header.data()), nullptr);
}

}  // namespace
