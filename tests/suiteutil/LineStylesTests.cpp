// Line styles through recorded calls, the point builders and pen widths.
#include "suiteutil/LineStyles.h"

#include "platform/gdi/RecordingDevice.h"

#include <gtest/gtest.h>

namespace {

using Kind = RecordedCall::Kind;

// The builders store heap POINTs in the list. This copies each one, deletes it and empties the
// list, so the list can be reused and the builders see it empty again.
std::vector<CPoint> TakePoints(CPtrArray& list) {
    std::vector<CPoint> points;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        points.emplace_back(static_cast<POINT*>(list[i])->x, static_cast<POINT*>(list[i])->y);
        delete static_cast<POINT*>(list[i]);
    }
    list.RemoveAll();
    return points;
}

class LineStyles : public ::testing::Test {
protected:
    void SetUp() override { dc.AttachDevice(&device); }
    RecordingDevice device;
    CDC dc;
};

// Style names match in any letter case. "wavy" draws every arc left to right, while "Sine"
// reverses the middle arc. The third box runs to 115, past the rectangle's right edge 112. The
// current position is left at (left, y0).
TEST_F(LineStyles, ArcWavesFillTheWidthWithFiveUnitArcs) {
    // 12 units wide: boxes at 0, 5 and 10; y0 = 20 + 8 / 4.
    struct Case {
        const char* style;
        bool reversedSecond;
    };
    for (const Case& c : {Case{"wavy", false}, Case{"Sine", true}}) {
        SCOPED_TRACE(c.style);
        device.Clear();
        RECT rect{100, 20, 112, 28};
        DrawLineStyle(&dc, c.style, &rect, 0);
        auto arcs = device.CallsOf(Kind::Arc);
        ASSERT_EQ(arcs.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const double left = 100 + 5.0 * i;
            EXPECT_EQ(arcs[i].rect, CRect(int(left), 22, int(left) + 5, 27));
            EXPECT_FALSE(arcs[i].clockwise);
            const bool reversed = c.reversedSecond && i == 1;
            EXPECT_EQ(arcs[i].start, (DPoint{reversed ? left + 5 : left, 22}));
            EXPECT_EQ(arcs[i].end, (DPoint{reversed ? left : left + 5, 22}));
        }
        EXPECT_EQ(dc.GetCurrentPosition(), CPoint(100, 22));
    }
}

// "STRAIGHT" draws one line across the full width at the middle height, (10 + 20) / 2 = 15. An
// unrecognised style records no call at all.
TEST_F(LineStyles, StraightDrawsTheMiddleLineAndOtherNamesNothing) {
    RECT rect{0, 10, 40, 20};
    DrawLineStyle(&dc, "STRAIGHT", &rect, 0);
    auto lines = device.CallsOf(Kind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].polygons[0], (std::vector<DPoint>{{0, 15}, {40, 15}}));
    device.Clear();
    DrawLineStyle(&dc, "dotted", &rect, 0);
    EXPECT_TRUE(device.Calls().empty());
}

// Builders add points only when the list is empty. "Wavy" with no DC starts at the rectangle's
// top-left, then alternates the height 20 and 0 every 10 units. "straight" gives (0, top) and (20,
// top).
TEST_F(LineStyles, PointBuildersFillOnlyAnEmptyList) {
    RECT rect{3, 10, 50, 30};   // height 20
    CPtrArray list;
    BuildLineStylePoints(nullptr, &list, "Wavy", &rect);
    EXPECT_EQ(TakePoints(list), (std::vector<CPoint>{{3, 10}, {10, 20}, {20, 0}, {30, 20}}));

    // At 192 pixels per inch the scale is 2; the first point is not scaled.
    CDC printer;
    printer.AttachDevice(&device, 192, 192, TRUE);
    BuildWavyPoints(&printer, &list, &rect);
    EXPECT_EQ(TakePoints(list), (std::vector<CPoint>{{3, 10}, {20, 40}, {40, 0}, {60, 40}}));

    BuildLineStylePoints(&dc, &list, "straight", &rect);
    EXPECT_EQ(TakePoints(list), (std::vector<CPoint>{{0, 10}, {20, 10}}));

    // A list that already holds one point must come back with only that point from both builders.
    list.Add(new POINT{7, 7});
    BuildWavyPoints(&dc, &list, &rect);
    BuildStraightPoints(&dc, &list, &rect);
    EXPECT_EQ(TakePoints(list).size(), 1u);

    // An empty style name, a null rectangle and "sine" each add no points.
    BuildLineStylePoints(&dc, &list, "", &rect);
    BuildLineStylePoints(&dc, &list, "wavy", nullptr);
    BuildLineStylePoints(&dc, &list, "sine", &rect);
    EXPECT_EQ(list.GetSize(), 0);
}

TEST(PenStyles, NamesGiveWindowsPenStyles) {
    const struct {
        const char* name;
        int style;
    } cases[] = {{"DASH", PS_DASH}, {"dot", PS_DOT}, {"dashdot", PS_DASHDOT}, {"DashDotDot", PS_DASHDOTDOT},
                 {"", PS_SOLID}, {"solid", PS_SOLID}, {"DASH ", PS_SOLID}};
    // Names match in any letter case, but a trailing space is not trimmed, so "DASH " is PS_SOLID,
    // like an empty or unknown name.
    for (const auto& c : cases)
        EXPECT_EQ(PenStyleFromName(c.name), c.style) << c.name;
}

TEST(PenStyles, WidthsStayWithinTheirLimits) {
    RecordingDevice device;
    CDC printer;
    printer.AttachDevice(&device, 600, 600, TRUE);
    // Left unattached, this DC scales widths by 1: 7 stays 7 and only the cap applies.
    CDC screen;
    // Unscaled widths are clamped to 1..10 on either device (0 and -4 give 1, 25 gives 10). Scaled
    // widths are multiplied by resolution / 96 and capped at 30, so 10 on the printer gives 62.5
    // and then 30, and 40 on the screen gives 30.
    const struct {
        CDC* dc;
        int width;
        BOOL scale;
        int result;
    } cases[] = {
        {&screen, 0, FALSE, 1}, {&screen, 25, FALSE, 10}, {&screen, -4, FALSE, 1}, {&printer, 25, FALSE, 10},
        {&printer, 2, TRUE, 13}, {&printer, 10, TRUE, 30}, {&printer, 0, TRUE, 1}, {&screen, 7, TRUE, 7},
        {&screen, 40, TRUE, 30},
    };
    // 2 * 600 / 96 = 12.5 rounds up, as MulDiv rounds.
    for (const auto& c : cases)
        EXPECT_EQ(ScalePenWidth(c.dc, c.width, c.scale), c.result) << c.width << " " << c.scale;
}

}  // namespace
