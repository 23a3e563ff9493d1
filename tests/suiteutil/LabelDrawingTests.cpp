// Label placement through recorded calls: the recording device's pinned metrics make a 10-pixel
// em 5 pixels a character and 10 high, so "abcd" measures 20 by 10.
#include "suiteutil/LabelDrawing.h"

#include "platform/gdi/RecordingDevice.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Kind = RecordedCall::Kind;

// Each test starts on the screen with a 10-pixel Arial selected and an empty record. Use switches
// to a 600-pixel-per-inch printer mid-test.
class LabelDrawing : public ::testing::Test {
protected:
    void SetUp() override { Use(FALSE); }
    // The screen, or a printer page at 600 pixels per inch.
    void Use(BOOL printer) {
        dc.AttachDevice(&device, printer ? 600 : 0, printer ? 600 : 0, printer);
        // Use runs again after SetUp, so the earlier font is deleted before a new one is created
        // into the same CFont.
        font.DeleteObject();
        font.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH, "Arial");
        // The label functions measure with the selected font, which gives the 5-by-10 character
        // cell the expected numbers rely on.
        dc.SelectObject(&font);
        // Clearing last means a test's checks start from an empty record.
        device.Clear();
    }
    std::vector<RecordedCall> Texts() const { return device.CallsOf(Kind::Text); }
    // Fails the test unless exactly one text was drawn. With none it returns a default point, so
    // the count failure is reported instead of an out-of-range read.
    DPoint OnlyTextOrigin() const {
        auto texts = Texts();
        EXPECT_EQ(texts.size(), 1u);
        return texts.empty() ? DPoint{} : texts[0].origin;
    }

    RecordingDevice device;
    CDC dc;
    CFont font;
};

// For horizontal text "abcd" (20 wide), DT_CENTER moves x left by 10 and DT_RIGHT by 20. When both
// are given, right wins, and vertical flags are ignored. For vertical text, DT_VCENTER moves y up
// 5 and DT_BOTTOM up 10; together bottom wins, and DT_RIGHT is ignored.
TEST_F(LabelDrawing, TextOutAlignsByTheFlagsTheRightAndBottomWinning) {
    struct Case {
        BOOL vertical;
        UINT flags;
        DPoint origin;
    };
    const Case cases[] = {
        {FALSE, 0, {100, 50}},
        {FALSE, DT_CENTER, {90, 50}},
        {FALSE, DT_RIGHT, {80, 50}},
        {FALSE, DT_CENTER | DT_RIGHT, {80, 50}},
        {FALSE, DT_BOTTOM, {100, 50}},   // the other axis is ignored
        {TRUE, DT_VCENTER, {100, 45}},
        {TRUE, DT_BOTTOM, {100, 40}},
        {TRUE, DT_VCENTER | DT_BOTTOM, {100, 40}},
        {TRUE, DT_RIGHT, {100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vertical << " " << c.flags);
        // Cleared per case so OnlyTextOrigin sees only this case's call.
        device.Clear();
        CString text("abcd");
        TextOutAligned(&dc, &text, c.vertical, 100, 50, c.flags);
        EXPECT_EQ(OnlyTextOrigin(), c.origin);
    }
}

// DrawLabelAt returns TRUE and reports the part of its rectangle the text occupies. With
// escapement 0, the left flag gives the left half, DT_RIGHT the right half, and DT_CENTER a middle
// span. Escapement 2700 moves the rectangle to (60, 180) - (100, 220), and 900 to the origin
// corner.
TEST_F(LabelDrawing, LabelAtPlacesItsRectangleByEscapementAndReturnsTheTextPart) {
    struct Case {
        UINT flags;
        int escapement;
        CRect part;
        DPoint origin;
    };
    // "abcd" at (100, 200): escapement 0 spans (80, 190) - (120, 210).
    const Case cases[] = {
        {DT_RIGHT, 0, {100, 190, 120, 210}, {100, 190}},
        {DT_CENTER, 0, {87, 190, 110, 210}, {90, 190}},
        {0, 0, {80, 190, 100, 210}, {80, 190}},
        {DT_CENTER | DT_RIGHT, 0, {100, 190, 120, 210}, {90, 190}},   // DrawText centres
        {0, 2700, {60, 180, 100, 220}, {60, 180}},
        {0, 900, {0, 0, 10, 10}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.escapement);
        device.Clear();
        CString text("abcd");
        // Zeroed so every case starts from the same part before the call fills it.
        RECT part{};
        EXPECT_TRUE(DrawLabelAt(&dc, &text, 100, 200, c.flags, OPAQUE, 0, RGB(1, 2, 3), c.escapement, &part));
        EXPECT_EQ(CRect(part), c.part);
        EXPECT_EQ(OnlyTextOrigin(), c.origin);
        // The text is drawn with the requested colour and background mode and without a clip.
        EXPECT_EQ(Texts()[0].textColor, RGB(1, 2, 3));
        EXPECT_EQ(Texts()[0].bkMode, OPAQUE);
        EXPECT_FALSE(Texts()[0].clipped);
    }
    // Colour and background mode come back.
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    // With the DC set to TRANSPARENT and OPAQUE requested, the mode returns to TRANSPARENT
    // afterwards, which shows it is restored rather than reset to a default.
    dc.SetBkMode(TRANSPARENT);
    CString text("abcd");
    DrawLabelFrom(&dc, &text, 0, 0, 0, OPAQUE, 0, RGB(9, 9, 9));
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
}

// "Scale Change" is matched in any letter case; "Scale Changes" is not. On the printer both
// DrawLabelAt and DrawLabelFrom raise the marker by 35. Horizontal origins follow the widths: 100
// - 60 = 40 for the marker and 100 - 65 = 35 for the longer text, both at 200 - 10.
TEST_F(LabelDrawing, TheMarkerTextIsRaisedOnPrintersOnly) {
    // "Scale Change" is 60 by 10; in mixed case it is still the marker.
    for (BOOL printer : {FALSE, TRUE}) {
        SCOPED_TRACE(printer);
        // Use rebuilds the font and clears the record on each pass, so the three calls are the
        // only ones counted.
        Use(printer);
        CString marker("Scale Change"), other("Scale Changes");
        DrawLabelAt(&dc, &marker, 100, 200, 0, TRANSPARENT, 0, 0, 0, nullptr);
        DrawLabelAt(&dc, &other, 100, 200, 0, TRANSPARENT, 0, 0, 0, nullptr);
        DrawLabelFrom(&dc, &marker, 100, 200, 0, TRANSPARENT, 0, 0);
        auto texts = Texts();
        ASSERT_EQ(texts.size(), 3u);
        const double raise = printer ? 35 : 0;
        EXPECT_EQ(texts[0].origin, (DPoint{40, 190 - raise}));
        EXPECT_EQ(texts[1].origin, (DPoint{35, 190}));
        EXPECT_EQ(texts[2].origin, (DPoint{100, 200 - raise}));
    }
}

// DrawLabelFrom with DT_CENTER moves x left by half the width, 10, and keeps y. A coordinate of
// INT_MIN on either axis is drawn at INT_MIN + 1. AvoidMinInt changes only that one value and
// leaves -5 as it is.
TEST_F(LabelDrawing, LabelFromCentresOnXAndAvoidsTheSmallestInt) {
    CString text("abcd");
    DrawLabelFrom(&dc, &text, 100, 50, DT_CENTER, OPAQUE, 0, 0);
    EXPECT_EQ(OnlyTextOrigin(), (DPoint{90, 50}));
    struct Case {
        int x, y;
        DPoint origin;
    };
    const Case cases[] = {{INT_MIN, 50, {INT_MIN + 1.0, 50}}, {5, INT_MIN, {5, INT_MIN + 1.0}}};
    for (const Case& c : cases) {
        device.Clear();
        DrawLabelFrom(&dc, &text, c.x, c.y, 0, OPAQUE, 0, 0);
        EXPECT_EQ(OnlyTextOrigin(), c.origin);
    }
    int v = INT_MIN;
    AvoidMinInt(&v);
    EXPECT_EQ(v, INT_MIN + 1);
    v = -5;
    AvoidMinInt(&v);
    EXPECT_EQ(v, -5);
}

// On the screen no background cell is filled even with OPAQUE. The whole text is kept although the
// clip box starts below it, and it is anchored at x with y moved up by the height 10.
TEST_F(LabelDrawing, RotatedLabelOnTheScreenNeverFillsNorShortens) {
    dc.IntersectClipRect(0, 500, 1000, 1000);   // the text lies above the clip box
    CString text("abcd");
    EXPECT_TRUE(DrawRotatedLabel(&dc, &text, 100, 200, 0, OPAQUE, 0, RGB(5, 5, 5)));
    EXPECT_TRUE(device.CallsOf(Kind::Raster).empty());
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "abcd");
    EXPECT_EQ(texts[0].origin, (DPoint{100, 190}));   // anchored at y - H
    EXPECT_EQ(texts[0].textColor, RGB(5, 5, 5));
    EXPECT_EQ(text, "abcd");   // the caller's text is not touched
}

// On a printer with OPAQUE, the cell (x - 20, y - 10) to (x, y) is filled with the DC's background
// colour. Leading characters that end above the clip are dropped, and the rest is moved down 5,
// one character width, per dropped character.
TEST_F(LabelDrawing, RotatedLabelOnAPrinterFillsItsCellAndDropsLeadingCharactersOutsideTheClip) {
    Use(TRUE);
    dc.SetBkColor(RGB(200, 200, 0));
    dc.IntersectClipRect(0, 203, 1000, 1000);
    CString text("abcd");
    DrawRotatedLabel(&dc, &text, 100, 200, 0, OPAQUE, 0, RGB(5, 5, 5));
    auto fills = device.CallsOf(Kind::Raster);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, CRect(80, 190, 100, 200));
    EXPECT_EQ(fills[0].brush.color, RGB(200, 200, 0));
    // "a" goes (the text's bottom at 200 does not pass the clip's top, 203); "bcd" stays,
    // placed 5 lower.
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "bcd");
    EXPECT_EQ(texts[0].origin, (DPoint{100, 195}));

    // A text that vanishes draws nothing and leaves the background mode as set.
    device.Clear();
    // Clearing the region first makes the new box the only clip, so all four characters end above
    // it.
    dc.SelectClipRgn(nullptr);
    dc.IntersectClipRect(0, 500, 1000, 1000);
    dc.SetBkMode(OPAQUE);
    // Every character is dropped, yet the call still reports TRUE, and the TRANSPARENT mode it was
    // given stays on the DC.
    EXPECT_TRUE(DrawRotatedLabel(&dc, &text, 100, 200, 0, TRANSPARENT, 0, 0));
    EXPECT_TRUE(Texts().empty());
    EXPECT_TRUE(device.CallsOf(Kind::Raster).empty());   // transparent: no fill
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
}

// The marker matches in mixed case, is drawn black although blue was asked, and sits 5 below y
// under DT_VCENTER. On the printer x moves from 100 to 30.
TEST_F(LabelDrawing, RotatedMarkerIsWrittenInBlackFurtherLeftOnAPrinter) {
    for (BOOL printer : {FALSE, TRUE}) {
        SCOPED_TRACE(printer);
        Use(printer);
        CString marker("SCALE change");
        DrawRotatedLabel(&dc, &marker, 100, 200, DT_UPRIGHT_LABEL | DT_VCENTER, TRANSPARENT, 0, RGB(0, 0, 255));
        auto texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].origin, (DPoint{printer ? 30.0 : 100.0, 205}));
        EXPECT_EQ(texts[0].textColor, RGB(0, 0, 0));
    }
    // The DC's text colour is black again after both passes.
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
}

// CreateLabelFont works without a DC. It passes height, escapement, weight, italic and strike-out
// into the LOGFONT, and always sets the ANSI character set and variable pitch.
TEST(LabelFont, CreatesAVariablePitchAnsiFont) {
    CFont font;
    ASSERT_TRUE(CreateLabelFont(nullptr, &font, -12, 0, 900, 900, FW_BOLD, 1, 0, "Arial"));
    LOGFONT lf{};
    font.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(lf.lfEscapement, 900);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(lf.lfPitchAndFamily, VARIABLE_PITCH);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
}

}  // namespace
