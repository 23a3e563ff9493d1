// Units, bearings and curve helpers.
#include "suiteutil/LogUnits.h"

#include "platform/ui/WinApp.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

// Centimetres in one inch: CmToDevice divides pixels per inch by it, and DeviceToCm multiplies by
// it.
constexpr double kCmPerInch = 2.54;

// Only 'X' and 'x' pick the horizontal resolution. Every other character, 'Y' included, picks the
// vertical one.
bool IsHorizontal(char axis) { return axis == 'X' || axis == 'x'; }

// Reads through GetDeviceResolution, so a NULL DC falls back to the screen. The profile setting
// that call returns is discarded here.
int PixelsPerInch(CDC* pDC, char axis) {
    int x = 0, y = 0;
    GetDeviceResolution(pDC, &x, &y);
    return IsHorizontal(axis) ? x : y;
}

// Truncates toward zero, then holds the value inside the int range before the cast. For example,
// -2.7 gives -2 and 1e12 gives INT_MAX.
int TruncToInt(double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(v), double(INT_MIN), double(INT_MAX)));
}

// A number as "%lf" reads it, in the C locale, after white space; FALSE when none starts there.
bool ReadNumber(const char*& p, double& value) {
    // Created once, on the first call, and kept for the process. The decimal separator is
    // therefore always '.', whatever the user's locale.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    value = strtod_l(p, &end, cLocale);
    // strtod_l leaves end at p when no number starts there. p then stays where it was.
    if (end == p)
        return false;
    p = end;
    return true;
}

// Skips the blank and tab through carriage return: the set isspace accepts in the C locale.
void SkipBlanks(const char*& p) {
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
}

CString TwoDecimals(double value) { return CDecimalString(value, 2).m_strText; }

}  // namespace

int GetDeviceResolution(CDC* pDC, int* xPerInch, int* yPerInch) {
    CDC screen;
    CDC* dc = pDC ? pDC : &screen;
    if (xPerInch)
        *xPerInch = dc->GetDeviceCaps(LOGPIXELSX);
    if (yPerInch)
        *yPerInch = dc->GetDeviceCaps(LOGPIXELSY);
    CWinApp* app = AfxGetApp();
    // Without an application object the result is 1, as when the entry is missing.
    return app ? static_cast<int>(app->GetProfileInt(LOG_ORIENT_SECTION, LOG_ORIENT_ENTRY, 1)) : 1;
}

// Example: 96 pixels per inch and 2 cm give 96 / 2.54 * 2 = 75.59, truncated to 75.
int CmToDevice(CDC* pDC, char axis, double cm) { return TruncToInt(PixelsPerInch(pDC, axis) / kCmPerInch * cm); }

int InchesToDevice(CDC* pDC, char axis, double inches) {
    // Scaling by 1000 and truncating keeps three decimals of the pixel count. Example: 96 pixels
    // per inch and 1.26 inches give 120960.
    double b = std::trunc(PixelsPerInch(pDC, axis) * inches * 1000);
    // Horizontal only. With 120960 the remainder 960 adds 100, giving 121060 and a result of 121.
    // The vertical axis gives 120.
    if (IsHorizontal(axis) && std::fmod(b, 1000) >= 500)
        b += 100;
    return TruncToInt(b / 1000);
}

double DeviceToCm(CDC* pDC, char axis, int pixels) {
    return pixels / double(PixelsPerInch(pDC, axis)) * kCmPerInch;
}

double DeviceToInches(CDC* pDC, char axis, int pixels) { return pixels / double(PixelsPerInch(pDC, axis)); }

// MulDiv rounds the quotient to the nearest int. At 144 pixels per inch, 10 screen pixels become
// 15.
int ScreenToDevicePixels(CDC* pDC, int n) { return MulDiv(n, PixelsPerInch(pDC, 'Y'), 96); }

// At 96 pixels per inch, 12 points become 16 pixels.
int PointsToDevicePixels(CDC* pDC, int n) { return MulDiv(n, PixelsPerInch(pDC, 'Y'), 72); }

int ScaleRatioFromInches(double inches) {
    if (inches == 0)
        return 0;
    // Only these two exact values take this path: 0.25 gives trunc(48.00005) * 100 = 4800, and 0.5
    // gives 2400.
    if (inches == 0.25 || inches == 0.5)
        return TruncToInt(1200 / (inches * 100) + 0.00005) * 100;
    // The 0.00005 lifts a quotient lying just under a whole number. For example, 3 inches give
    // trunc(400.00005) = 400, and 2.5 inches give 480.
    return TruncToInt(1200 / inches + 0.00005);
}

// Example: a ratio of 480 gives 2.5 inches.
double InchesFromScaleRatio(int ratio) { return 1200.0 / ratio; }

BOOL UnitsAlwaysTrue() { return TRUE; }

BOOL AzimuthToBearing(double azimuth, CString* northSouth, CString* eastWest, CDecimalString* angle) {
    // Checked before anything is written, so on FALSE the outputs keep the caller's values.
    if (std::isnan(azimuth) || azimuth < 0 || azimuth > 360 || !northSouth || !eastWest || !angle)
        return FALSE;
    // Starts at 0 so that the four axis directions, which skip the quadrant search, report angle
    // 0.
    angle->SetValue(0);
    *northSouth = DblEqual(azimuth, 0) || DblEqual(azimuth, 360) ? "N" : DblEqual(azimuth, 180) ? "S" : "";
    *eastWest = DblEqual(azimuth, 90) ? "E" : DblEqual(azimuth, 270) ? "W" : "";
    // Only azimuths off the four axes get here, and the first matching range wins. Examples: 135
    // gives S, E and 180 - 135 = 45; 300 gives N, W and 60.
    if (northSouth->IsEmpty() && eastWest->IsEmpty()) {
        if (DblGreaterEqual(azimuth, 0) && DblLessEqual(azimuth, 90)) {
            *northSouth = "N", *eastWest = "E";
            angle->SetValue(azimuth);
        } else if (DblGreaterEqual(azimuth, 90) && DblLessEqual(azimuth, 180)) {
            *northSouth = "S", *eastWest = "E";
            angle->SetValue(180 - azimuth);
        } else if (DblGreaterEqual(azimuth, 180) && DblLessEqual(azimuth, 270)) {
            *northSouth = "S", *eastWest = "W";
            angle->SetValue(azimuth - 180);
        } else if (DblGreaterEqual(azimuth, 270) && DblLessEqual(azimuth, 360)) {
            *northSouth = "N", *eastWest = "W";
            angle->SetValue(360 - azimuth);
        }
    }
    angle->TrimZeros();
    return TRUE;
}

void ResampleCurve(CXYBinary* source, double step, CXYBinary* target, double nullValue) {
    if (!source || !target)
        return;
    // Every lookup runs on this local curve, assigned from the source, rather than on source
    // itself.
    CXYBinary curve;
    curve = *source;
    const int count = curve.GetCount();
    if (count == 0)
        return;
    // The first point goes in even when the step is rejected below.
    target->Append(curve.GetX(0), curve.GetY(0));
    // Written as !(step > 0) so that a NaN step is rejected too, along with 0 and negative steps.
    if (!(step > 0))
        return;
    const double last = curve.GetX(count - 1);
    // Example: first x 1000, step 0.5 and last x 1002 append x = 1000.5, 1001, 1001.5 and 1002. x
    // grows by repeated addition, so rounding can move it off exact multiples of step.
    for (double x = curve.GetX(0) + step; x <= last; x += step) {
        const int i = curve.FindX(x, "<"), j = curve.FindX(x, ">");
        // A negative index from either search ends the resampling, keeping the points appended so
        // far.
        if (i < 0 || j < 0)
            break;
        const double xi = curve.GetX(i), yi = curve.GetY(i), xj = curve.GetX(j), yj = curve.GetY(j);
        // The null test compares exactly. Example: samples (1000, 10) and (1001, 20) at x = 1000.5
        // give 0.5 * 10 + 10 = 15.
        const double y = (yi == nullValue || yj == nullValue) ? nullValue : (x - xi) * ((yj - yi) / (xj - xi)) + yi;
        target->Append(x, y);
        // Once x is large enough that adding step leaves it unchanged, the loop could never end.
        // It stops after appending that x once.
        if (x + step == x)
            break;   // a step too small to move x
    }
}

void ClipCurveText(double top, double base, double shift, CString* values, CString* depths) {
    if (!values || !depths)
        return;
    // A single comma anywhere in the depths puts every entry in pair mode.
    const bool pairs = depths->Find(',') >= 0;
    const int bar = values->Find('|');
    // The marker is the character just after the first '|' in values. A '|' at the very end gives
    // no marker.
    const bool hasMarker = pairs && bar >= 0 && bar + 1 < values->GetLength();
    const char marker = hasMarker ? (*values)[bar + 1] : '\0';
    CString keptValues, keptDepths;
    const char* v = *values;
    const char* d = *depths;
    for (;;) {
        double value = 0, d1 = 0, d2 = 0;
        if (!ReadNumber(v, value))
            break;
        SkipBlanks(v);
        if (!ReadNumber(d, d1))
            break;
        if (pairs) {
            // A pair whose first number is not followed directly by a comma ends the scan.
            // Everything kept so far is still written out.
            if (*d != ',')
                break;
            ++d;
            if (!ReadNumber(d, d2))
                break;
        }
        SkipBlanks(d);
        // Example: window 1000 to 1010 with shift 5. Depth 1003 becomes 1008 and is kept; 1006
        // becomes 1011 and is dropped.
        d1 += shift;
        if (!pairs) {
            // A single depth equal to base is dropped; one equal to top is kept.
            if (DblGreaterEqual(d1, top) && d1 < base) {
                keptValues += TwoDecimals(value) + " ";
                keptDepths += TwoDecimals(d1) + " ";
            }
            continue;
        }
        d2 += shift;
        // Example: with window 1000 to 1010, the pair 1005,1010 is kept and 1005,1012 is dropped.
        if (DblGreaterEqual(d1, top) && d1 < base && DblLessEqual(d2, base) && d2 > top) {
            keptValues += TwoDecimals(value) + " ";
            keptDepths += TwoDecimals(d1) + "," + TwoDecimals(d2) + " ";
            if (hasMarker) {
                // Drops the blank just added after the value, so "12.50 " becomes "12.50|"
                // followed by the marker.
                keptValues.TrimRight(' ');
                keptValues += CString("|") + marker;
            }
        }
    }
    *values = keptValues;
    *depths = keptDepths;
}
