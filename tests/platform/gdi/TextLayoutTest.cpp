// Text layout, objects and shapes on the recording device, whose pinned metrics make placement
// exact: a 10-pixel em advances 5 pixels a character, with an ascent of 8 and lines 10 high.
#include "platform/gdi/CDC.h"
#include "platform/gdi/RecordingDevice.h"

#include <gtest/gtest.h>

namespace {

using Kind = RecordedCall::Kind;

// Fixture whose SetUp attaches the DC to a fresh recording device and selects a 10-pixel Arial
// font, so every test starts from the same pinned metrics; Texts filters the device's log down to
// its text calls.
class RecordedDC : public ::testing::Test {
protected:
    void SetUp() override {
        dc.AttachDevice(&device);
        // The negative height asks for the em size rather than the cell height, so the recorded em
        // is 10, as the alignment test checks.
        font.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Arial");
        dc.SelectObject(&font);
    }
    // The log is read again on each call, so after device.Clear() it holds only the calls made
    // since.
    std::vector<RecordedCall> Texts() const { return device.CallsOf(Kind::Text); }

    RecordingDevice device;
    CDC dc;
    CFont font;
};

TEST_F(RecordedDC, DrawTextAlignsEachLineAndHonoursVerticalFlagsOnlyOnASingleLine) {
    struct Case {
        UINT format;
        DPoint origin;
    };
    // "abcd" is 20 wide and 10 high in the rectangle (100, 100) - (200, 150).
    const Case cases[] = {
        {DT_LEFT, {100, 100}},
        {DT_CENTER, {140, 100}},
        {DT_RIGHT, {180, 100}},
        {DT_SINGLELINE | DT_BOTTOM, {100, 140}},
        {DT_SINGLELINE | DT_VCENTER | DT_RIGHT, {180, 120}},
        {DT_BOTTOM, {100, 100}},    // without DT_SINGLELINE the vertical flags do nothing
        {DT_VCENTER | DT_CENTER, {140, 100}},
    };
    // Worked offsets for the 100 x 50 rectangle and the 20 x 10 text: centre 100 + (100 - 20) / 2
    // = 140, right 200 - 20 = 180, bottom 150 - 10 = 140, vertical centre 100 + (50 - 10) / 2 =
    // 120.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Cleared per case so that Texts()[0] is this case's one call.
        device.Clear();
        CRect r(100, 100, 200, 150);
        dc.DrawText("abcd", &r, c.format);
        ASSERT_EQ(Texts().size(), 1u);
        EXPECT_EQ(Texts()[0].origin, c.origin);
        EXPECT_EQ(Texts()[0].clipBox, CRect(100, 100, 200, 150));   // clipped to the rectangle
    }
    device.Clear();
    CRect r(100, 100, 200, 150);
    // Text top 140 plus its height 10 ends at 150, which is 50 below the rectangle's top of 100;
    // DT_NOCLIP leaves the recorded call unclipped.
    EXPECT_EQ(dc.DrawText("abcd", &r, DT_SINGLELINE | DT_BOTTOM | DT_NOCLIP), 50);   // top to the text's bottom
    EXPECT_FALSE(Texts()[0].clipped);
}

TEST_F(RecordedDC, MeasuringGivesTheWidestLineAndTheLinesHeight) {
    CRect r(10, 20, 10, 20);
    // Both "\r\n" and "\n" end a line, giving three lines: the widest, "cdef", is 4 * 5 = 20, so
    // right = 10 + 20 = 30, and 3 lines * 10 = 30 put the bottom at 50.
    EXPECT_EQ(dc.DrawText("ab\r\ncdef\nx", &r, DT_CALCRECT), 30);
    EXPECT_EQ(r, CRect(10, 20, 30, 50));
    EXPECT_TRUE(Texts().empty());   // measuring draws nothing
    r = CRect(0, 0, 0, 0);
    // Of the 14 characters, the lone '&' is dropped and "&&" shows as one '&', leaving 12 * 5 =
    // 60; DT_NOPREFIX keeps all 14, so 70.
    dc.DrawText("&Open && close", &r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.right, 12 * 5);     // "Open & close": the marks take no room
    dc.DrawText("&Open && close", &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(r.right, 14 * 5);
    EXPECT_EQ(dc.GetTextExtent("abc"), CSize(15, 10));
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight, 10);
    EXPECT_EQ(tm.tmAscent, 8);
}

TEST_F(RecordedDC, WordBreakSplitsAtBlanksAndLetsALongWordOverflow) {
    // 40 pixels hold 8 characters.
    CRect r(0, 0, 40, 100);
    // "aaa bbb" is 7 characters and fits; adding " ccc" would make 11. The 12-character word takes
    // a line of its own, 60 wide, and is not split.
    dc.DrawText("aaa bbb ccc dddddddddddd e", &r, DT_WORDBREAK);
    std::vector<RecordedCall> lines = Texts();
    ASSERT_EQ(lines.size(), 4u);
    const char* expected[] = {"aaa bbb", "ccc", "dddddddddddd", "e"};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, expected[i]);
        EXPECT_EQ(lines[i].origin, (DPoint{0, 10.0 * i}));
    }
    CRect measure(0, 0, 40, 0);
    // Four lines * 10 = 40 is returned as the height; the right edge grows past 40 to the
    // overflowing word's 60.
    EXPECT_EQ(dc.DrawText("aaa bbb ccc dddddddddddd e", &measure, DT_WORDBREAK | DT_CALCRECT), 40);
    EXPECT_EQ(measure.right, 60);   // the overflowing word is the widest line

    // DT_SINGLELINE wins over DT_WORDBREAK and line ends.
    device.Clear();
    // The line end is read as a blank, so the text stays on one line.
    dc.DrawText("aaa bbb ccc\nd", &r, DT_WORDBREAK | DT_SINGLELINE);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].text, "aaa bbb ccc d");
}

TEST_F(RecordedDC, TurnedTextIsLaidOutUnturnedAndTurnedAboutEachLineStart) {
    CFont turned;
    // Escapement and orientation are in tenths of a degree: 900 is recorded as an angle of 90.
    turned.CreateFont(-10, 0, 900, 900, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH, "Arial");
    dc.SelectObject(&turned);
    CRect r(50, 60, 90, 200);
    dc.DrawText("aaa bbb ccc", &r, DT_WORDBREAK | DT_NOCLIP | DT_RIGHT);
    std::vector<RecordedCall> lines = Texts();
    ASSERT_EQ(lines.size(), 2u);
    // Right alignment: 50 + 40 - 35 = 55; "ccc" is 15 wide, so 90 - 15 = 75, and the next line
    // starts 10 lower, at 70.
    EXPECT_EQ(lines[0].origin, (DPoint{55, 60}));   // "aaa bbb": 35 wide, right-aligned in 40
    EXPECT_EQ(lines[1].origin, (DPoint{75, 70}));   // "ccc" on the next unturned line
    EXPECT_EQ(lines[0].angle, 90);

    // TextOut turns the alignment offsets with the text: bottom alignment at 90 degrees moves the
    // cell's corner left of the reference point.
    device.Clear();
    // With the text turned, the 10-pixel cell height that bottom alignment subtracts moves x (50 -
    // 10 = 40) instead of y, which stays 50.
    dc.SetTextAlign(TA_BOTTOM | TA_LEFT);
    dc.TextOut(50, 50, "ab");
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_NEAR(Texts()[0].origin.x, 40, 1e-9);
    EXPECT_NEAR(Texts()[0].origin.y, 50, 1e-9);
}

TEST_F(RecordedDC, TextOutAlignmentAndStateAtTheCall) {
    struct Case {
        UINT align;
        DPoint origin;
    };
    // Worked origins for "abcd" (20 wide) at (100, 50): centre 100 - 10 = 90, right 100 - 20 = 80,
    // baseline 50 - 8 (ascent) = 42, bottom 50 - 10 = 40.
    const Case cases[] = {
        {TA_TOP | TA_LEFT, {100, 50}},
        {TA_TOP | TA_CENTER, {90, 50}},
        {TA_TOP | TA_RIGHT, {80, 50}},
        {TA_BASELINE | TA_LEFT, {100, 42}},
        {TA_BOTTOM | TA_RIGHT, {80, 40}},
    };
    // Set once, before the loop: each recorded call must carry the colour and mode in force when
    // it was made.
    dc.SetTextColor(RGB(1, 2, 3));
    dc.SetBkMode(TRANSPARENT);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        device.Clear();
        dc.SetTextAlign(c.align);
        dc.TextOut(100, 50, "abcd");   // 20 wide
        ASSERT_EQ(Texts().size(), 1u);
        EXPECT_EQ(Texts()[0].origin, c.origin);
        EXPECT_EQ(Texts()[0].textColor, RGB(1, 2, 3));
        EXPECT_EQ(Texts()[0].bkMode, TRANSPARENT);
        EXPECT_EQ(Texts()[0].em, 10);
    }
}

TEST_F(RecordedDC, ASelectedPenOutlivesItsObject) {
    auto* red = new CPen(PS_SOLID, 3, RGB(255, 0, 0));
    CPen* original = dc.SelectObject(red);
    ASSERT_NE(original, nullptr);
    // The line drawn after this deletion still shows red at width 3, so the DC draws from its own
    // copy of the selected pen's values.
    delete red;                          // destroyed while selected
    dc.MoveTo(0, 0);
    dc.LineTo(10, 0);
    std::vector<RecordedCall> lines = device.CallsOf(Kind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pen.color, RGB(255, 0, 0));
    EXPECT_EQ(lines[0].penWidth, 3);

    // What SelectObject hands back for the vanished pen is a usable stand-in with its values.
    CPen blue(PS_DOT, 0, RGB(0, 0, 255));
    // The object returned for the deleted pen still answers GetObject with its values, red among
    // them.
    CPen* previous = dc.SelectObject(&blue);
    ASSERT_NE(previous, nullptr);
    LOGPEN lp;
    ASSERT_EQ(previous->GetObject(sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnColor, RGB(255, 0, 0));
    // Selecting it back returns the pen it replaces, the blue one.
    EXPECT_EQ(dc.SelectObject(previous), &blue);
    // original is what the first SelectObject returned; the line then records black at width 1.
    dc.SelectObject(original);           // the DC's default: black, one pixel
    dc.LineTo(20, 0);
    lines = device.CallsOf(Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].pen.color, RGB(0, 0, 0));
    EXPECT_EQ(lines[1].penWidth, 1);
    // The line starts at (10, 0), where the previous LineTo left the current position.
    EXPECT_EQ(lines[1].polygons[0], (std::vector<DPoint>{{10, 0}, {20, 0}}));
}

TEST_F(RecordedDC, SaveAndRestoreBringBackStateAndObjects) {
    CBrush green(RGB(0, 255, 0));
    // The first save is level 1. RestoreDC(-1) undoes only the latest save, so the background mode
    // returns to OPAQUE while the text colour set before that save stays.
    int level = dc.SaveDC();
    EXPECT_EQ(level, 1);
    dc.SelectObject(&green);
    dc.SetTextColor(RGB(9, 9, 9));
    dc.SetMapMode(MM_LOMETRIC);
    dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetTextColor(), RGB(9, 9, 9));
    // Back to the state at level 1: black text, MM_TEXT and the brush selected before green; the
    // save stack is then empty, so RestoreDC(1) fails.
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_FALSE(dc.RestoreDC(1));       // nothing left to restore
    dc.Rectangle(0, 0, 4, 4);
    ASSERT_FALSE(device.CallsOf(Kind::Raster).empty());
    // The rectangle's recorded fill uses the restored white brush, not the green one.
    EXPECT_EQ(device.CallsOf(Kind::Raster)[0].brush.color, RGB(255, 255, 255));
}

TEST_F(RecordedDC, ArcsKeepTheirBoxRadialsAndDirection) {
    dc.Arc(0, 0, 10, 10, 0, 5, 10, 5);
    // The direction only affects arcs drawn after it is set: the first arc records
    // counter-clockwise, the second clockwise.
    dc.SetArcDirection(AD_CLOCKWISE);
    dc.Arc(10, 0, 20, 10, 20, 5, 10, 5);
    std::vector<RecordedCall> arcs = device.CallsOf(Kind::Arc);
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_EQ(arcs[0].rect, CRect(0, 0, 10, 10));
    EXPECT_EQ(arcs[0].start, (DPoint{0, 5}));
    EXPECT_EQ(arcs[0].end, (DPoint{10, 5}));
    EXPECT_FALSE(arcs[0].clockwise);
    EXPECT_TRUE(arcs[1].clockwise);
}

TEST(DeviceCapsTest, ScreenPrinterAndMemoryContexts) {
    CDC screen;
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_FALSE(screen.IsPrinting());
    // The resolution is static, so a new CDC sees 120; it is set back to 96 so that it does not
    // carry into later tests.
    CDC::SetScreenResolution(120, 120);
    EXPECT_EQ(CDC().GetDeviceCaps(LOGPIXELSX), 120);
    CDC::SetScreenResolution(96, 96);

    CDC printer;
    // A page 100 x 50 pixels at 600 dpi: HORZRES gives the 100.
    ASSERT_TRUE(printer.CreatePrinterDC(100, 50));
    EXPECT_TRUE(printer.IsPrinting());
    EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSY), 600);
    EXPECT_EQ(printer.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(printer.GetDeviceCaps(HORZRES), 100);

    CDC memory;
    // The memory DC takes the printer's 600 dpi but has 1 bit per pixel.
    memory.CreateCompatibleDC(&printer);
    EXPECT_EQ(memory.GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(memory.GetDeviceCaps(BITSPIXEL), 1);
    // The palette handed back is the default one with 20 entries; realizing the stock palette maps
    // none.
    CPalette* old = memory.SelectPalette(static_cast<CPalette*>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GetEntryCount(), 20u);
    EXPECT_EQ(memory.RealizePalette(), 0u);
}

TEST(ShapeTest, ArcsAndLinesLandOnTheImage) {
    CSurface surface(12, 12);
    CDC dc;
    dc.Attach(&surface);
    // From the left point to the right point counter-clockwise (y down): the lower half.
    dc.Arc(0, 0, 11, 11, 0, 5, 11, 5);
    int below = 0, above = 0;
    for (int x = 0; x < 12; ++x) {
        for (int y = 0; y < 12; ++y) {
            // Row 5 is skipped because both radial end points lie on it; every other black pixel
            // must be below it.
            if (surface.GetPixel(x, y) == RGB(0, 0, 0) && y != 5)
                (y > 5 ? below : above) += 1;
        }
    }
    EXPECT_GT(below, 10);
    EXPECT_EQ(above, 0);
    EXPECT_EQ(surface.GetPixel(5, 10), RGB(0, 0, 0));

    // A line covers its first pixel and stops before its last.
    CSurface line(12, 3);
    dc.Attach(&line);
    // Pixels 2 through 8 turn black; pixel 9, the end point, stays white.
    dc.MoveTo(2, 1);
    dc.LineTo(9, 1);
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(line.GetPixel(x, 1), x >= 2 && x < 9 ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x;
}

}  // namespace
