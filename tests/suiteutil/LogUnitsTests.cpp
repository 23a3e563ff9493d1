// Unit conversions, scale ratios, bearings, resampling and the clipping of curve text.
#include "suiteutil/LogUnits.h"

#include "platform/core/Profile.h"
#include "platform/gdi/RecordingDevice.h"
#include "tests/suiteutil/SuiteTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using suite_test::ScopedApp;
using suite_test::ScopedFolder;

// A DC of the given horizontal and vertical resolution.
class ResolutionDC {
public:
    // device is declared before dc, so it is built first and destroyed after the DC attached to
    // it.
    ResolutionDC(int x, int y) { dc.AttachDevice(&device, x, y); }
    CDC* Get() { return &dc; }

private:
    RecordingDevice device;
    CDC dc;
};

// Axis letters match in any case: 'X' uses the horizontal and 'Y' the vertical resolution. A null
// DC counts as the 96-per-inch screen, and 1 cm gives 37 after truncation. Negative lengths scale
// linearly (-0.5 in is -48). ScreenToDevicePixels uses the vertical resolution, and 12 points at
// 300 per inch give 12 * 300 / 72 = 50.
TEST(LogUnits, ConversionsTable) {
    ResolutionDC screen(96, 96), printer(600, 300), odd(1, 1);
    EXPECT_EQ(CmToDevice(screen.Get(), 'X', 2.54), 96);
    EXPECT_EQ(CmToDevice(printer.Get(), 'x', 2.54), 600);
    EXPECT_EQ(CmToDevice(printer.Get(), 'Y', 2.54), 300);
    EXPECT_EQ(CmToDevice(nullptr, 'y', 1.0), 37);   // the screen: 96 / 2.54
    // Horizontally a remainder of 500 or more adds 100, not 1000: only 900 and above round up.
    EXPECT_EQ(InchesToDevice(odd.Get(), 'X', 9.953125), 10);
    EXPECT_EQ(InchesToDevice(odd.Get(), 'Y', 9.953125), 9);
    EXPECT_EQ(InchesToDevice(odd.Get(), 'X', 9.5), 9);
    EXPECT_EQ(InchesToDevice(screen.Get(), 'X', 2.0), 192);
    EXPECT_EQ(InchesToDevice(screen.Get(), 'X', -0.5), -48);
    EXPECT_DOUBLE_EQ(DeviceToCm(screen.Get(), 'X', 96), 2.54);
    EXPECT_DOUBLE_EQ(DeviceToInches(printer.Get(), 'Y', 150), 0.5);
    EXPECT_EQ(ScreenToDevicePixels(printer.Get(), 10), 31);   // vertical: 10 * 300 / 96 = 31.25
    EXPECT_EQ(PointsToDevicePixels(printer.Get(), 12), 50);
    EXPECT_EQ(ScreenToDevicePixels(nullptr, 10), 10);
    EXPECT_TRUE(UnitsAlwaysTrue());
}

// The ratio is 1200 divided by the inches (0.3 gives 4000), and 0 inches gives 0.
TEST(LogUnits, ScaleRatios) {
    const struct {
        double inches;
        int ratio;
    } cases[] = {{0, 0}, {0.25, 4800}, {0.5, 2400}, {1, 1200}, {2, 600}, {3, 400}, {0.3, 4000}, {5, 240}};
    for (const auto& c : cases)
        EXPECT_EQ(ScaleRatioFromInches(c.inches), c.ratio) << c.inches;
    EXPECT_DOUBLE_EQ(InchesFromScaleRatio(1200), 1.0);
    EXPECT_DOUBLE_EQ(InchesFromScaleRatio(4800), 0.25);
}

// Without an application, GetDeviceResolution returns 1 and the DC's resolutions. With an
// application and a null DC it reports the 96-per-inch screen. Writing "0" to "Log Orient Vert" in
// the settings file makes it return 0.
TEST(LogUnits, ResolutionCarriesTheLogOrientationSetting) {
    int x = 0, y = 0;
    ResolutionDC printer(600, 300);
    EXPECT_EQ(GetDeviceResolution(printer.Get(), &x, &y), 1);   // no application: the default
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, 300);
    ScopedFolder folder;
    ScopedApp app(folder);
    EXPECT_EQ(GetDeviceResolution(nullptr, &x, &y), 1);
    EXPECT_EQ(x, 96);
    WritePrivateProfileString("General", "Log Orient Vert", "0", app.SettingsFile());
    EXPECT_EQ(GetDeviceResolution(nullptr, &x, &y), 0);
}

// Each azimuth becomes a north/south letter, an east/west letter and the angle from the
// north-south line. For example, 200 is S 20 W and 300.25 is N 59.75 W. An azimuth on an axis
// gives a single letter and angle 0, and 360 counts as north. Values outside 0..360 and NaN return
// FALSE and leave all outputs as they were.
TEST(Bearings, QuadrantsAxesAndRange) {
    const struct {
        double azimuth;
        const char* ns;
        const char* ew;
        const char* angle;
    } cases[] = {
        {135, "S", "E", "45"}, {270, "", "W", "0"}, {0, "N", "", "0"}, {360, "N", "", "0"}, {90, "", "E", "0"},
        {180, "S", "", "0"}, {30.5, "N", "E", "30.5"}, {200, "S", "W", "20"}, {300.25, "N", "W", "59.75"},
        {90.00000000001, "", "E", "0"},   // within the tolerance of the axis
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.azimuth);
        CString ns = "x", ew = "x";
        CDecimalString angle(7.0, 2);
        ASSERT_TRUE(AzimuthToBearing(c.azimuth, &ns, &ew, &angle));
        EXPECT_EQ(ns, c.ns);
        EXPECT_EQ(ew, c.ew);
        EXPECT_EQ(angle.m_strText, c.angle);
    }
    for (double bad : {400.0, -1.0, std::nan("")}) {
        CString ns = "x", ew = "y";
        CDecimalString angle(7.0, 2);
        EXPECT_FALSE(AzimuthToBearing(bad, &ns, &ew, &angle));
        EXPECT_EQ(ns, "x");
        EXPECT_EQ(angle.m_strText, "7.00");
    }
}

std::vector<std::pair<double, double>> Pairs(const CXYBinary& curve) {
    std::vector<std::pair<double, double>> pairs;
    for (int i = 0; i < curve.GetCount(); ++i)
        pairs.emplace_back(curve.GetX(i), curve.GetY(i));
    return pairs;
}

// Appends the pairs and returns the curve's address, so a filled curve can be passed inline.
CXYBinary* Curve(CXYBinary& curve, std::initializer_list<std::pair<double, double>> pairs) {
    for (const auto& p : pairs)
        curve.Append(p.first, p.second);
    return &curve;
}

// Samples are taken at 0, 2.5, 5 and 7.5 only, because none lies above 10.
TEST(Resample, InterpolatesAtTheStepAndStopsWhereNoSampleLiesAbove) {
    CXYBinary source, target;
    ResampleCurve(Curve(source, {{0, 0}, {10, 10}}), 2.5, &target, -999.25);
    EXPECT_EQ(Pairs(target), (std::vector<std::pair<double, double>>{{0, 0}, {2.5, 2.5}, {5, 5}, {7.5, 7.5}}));

    // A null sample on either side gives the null value; a sample exactly at x is passed over.
    CXYBinary withNull, out;
    // 2.5 and 7.5 each have the null sample at 5 on one side, so both get -999.25.
    ResampleCurve(Curve(withNull, {{0, 0}, {5, -999.25}, {10, 10}}), 2.5, &out, -999.25);
    EXPECT_EQ(Pairs(out),
              (std::vector<std::pair<double, double>>{{0, 0}, {2.5, -999.25}, {5, 5}, {7.5, -999.25}}));
}

// A step of zero, a negative step or NaN would never advance, so only the first sample is
// produced. The same holds when adding 1 leaves 1e20 unchanged. An empty curve produces nothing.
TEST(Resample, GuardsAgainstStepsThatNeverEndAndEmptyCurves) {
    for (double step : {0.0, -1.0, std::nan("")}) {
        CXYBinary source, target;
        ResampleCurve(Curve(source, {{0, 0}, {10, 10}}), step, &target, -999.25);
        EXPECT_EQ(target.GetCount(), 1) << step;
    }
    CXYBinary huge, hugeOut;
    ResampleCurve(Curve(huge, {{1e20, 1}, {3e20, 2}}), 1.0, &hugeOut, -999.25);   // 1 does not move 1e20
    EXPECT_EQ(hugeOut.GetCount(), 1);
    CXYBinary empty, emptyOut;
    ResampleCurve(&empty, 1.0, &emptyOut, -999.25);
    EXPECT_EQ(emptyOut.GetCount(), 0);
}

// Each depth is shifted by 5 and its sample kept when the result lies in the window, written with
// 2 decimals and a trailing space. For example, 95 becomes 100 and is kept, while 195 becomes 200
// at the base and is dropped. Reading stops at the end of the shorter list or at a word that is
// not a number.
TEST(ClipCurveText, KeepsTheShiftedSamplesInsideTheWindow) {
    struct Case {
        const char* what;
        const char* values;
        const char* depths;
        const char* keptValues;
        const char* keptDepths;
    };
    // Top 100, base 200, shift 5.
    const Case cases[] = {
        {"single", "1 2 3", "95 150 195", "1.00 2.00 ", "100.00 155.00 "},
        {"single, lists of unequal length", "1 2", "120 130 140", "1.00 2.00 ", "125.00 135.00 "},
        {"single, stops at a word", "1 x 3", "120 130 140", "1.00 ", "125.00 "},
        {"pairs", "1 2 3", "95,105 150,160 190,196", "1.00 2.00 ", "100.00,110.00 155.00,165.00 "},
        {"pairs with a marker", "1 2 3|x", "95,105 90,100 150,160", "1.00|x3.00|x", "100.00,110.00 155.00,165.00 "},
        {"pairs, d2 must lie above the top", "4", "95,95", "", ""},
        {"empty", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ClipCurveText rewrites both strings in place.
        CString values = c.values, depths = c.depths;
        ClipCurveText(100, 200, 5, &values, &depths);
        EXPECT_EQ(values, c.keptValues);
        EXPECT_EQ(depths, c.keptDepths);
    }
}

}  // namespace
