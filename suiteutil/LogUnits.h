// Numeric helpers of the suite's log displays and well data: centimetres, inches, points and
// device pixels; the vertical scale ratio of a log (one inch per 100 feet is 1200); the quadrant
// bearing of an azimuth; an (x, y) curve resampled at a fixed step; curve samples held as text
// clipped to a depth window. The resolution is that of the DC, or of the screen without one; an
// axis character 'X' or 'x' means the horizontal axis, any other the vertical one.
#pragma once

#include "db/DecimalString.h"
#include "db/XYBinary.h"
#include "platform/core/CString.h"
#include "platform/gdi/CDC.h"

#define LOG_ORIENT_SECTION "General"
#define LOG_ORIENT_ENTRY "Log Orient Vert"

// Fills the horizontal and vertical pixels per inch (those given) and returns the setting
// "Log Orient Vert" of section "General" (1 when missing or without an application).
int GetDeviceResolution(CDC* pDC, int* xPerInch, int* yPerInch);
// trunc(pixels per inch / 2.54 * cm).
int CmToDevice(CDC* pDC, char axis, double cm);
// Horizontal: b := trunc(pixels per inch * inches * 1000), plus 100 when b's remainder by 1000 is
// 500 or more, then b / 1000. Vertical: trunc(pixels per inch * inches * 1000) / 1000. Results
// beyond an int are held at the nearest int.
int InchesToDevice(CDC* pDC, char axis, double inches);
double DeviceToCm(CDC* pDC, char axis, int pixels);
double DeviceToInches(CDC* pDC, char axis, int pixels);
// MulDiv(n, the DC's vertical pixels per inch, 96), and the same over 72 for points.
int ScreenToDevicePixels(CDC* pDC, int n);
int PointsToDevicePixels(CDC* pDC, int n);
// 0 for 0; for exactly 0.25 and 0.5: trunc(1200 / (inches * 100) + 0.00005) * 100; otherwise
// trunc(1200 / inches + 0.00005).
int ScaleRatioFromInches(double inches);
// 1200.0 / ratio.
double InchesFromScaleRatio(int ratio);
BOOL UnitsAlwaysTrue();
// The quadrant bearing: "N"/"S", "E"/"W" and the angle from the north-south line, trailing zeros
// trimmed. The four axis directions give one letter and angle 0 (0 and 360 "N", 90 "E", 180 "S",
// 270 "W"). FALSE, outputs untouched, for an azimuth below 0, above 360 or not a number.
BOOL AzimuthToBearing(double azimuth, CString* northSouth, CString* eastWest, CDecimalString* angle);
// Appends to target the source's first point, then a point every `step` along x while x does not
// pass the source's last x: y interpolated linearly between the samples either side of x, or the
// null value when either of them holds it; stops where no sample lies below or above x. An empty
// source appends nothing; a step that is not above 0 (or does not move x) appends the first point
// only.
void ResampleCurve(CXYBinary* source, double step, CXYBinary* target, double nullValue);
// Keeps the samples whose shifted depth lies in [top, base): values and depths are blank-separated
// lists, value k belonging to depth entry k, read in the C locale until either list ends. A depth
// entry is one number, or, when the depths text holds a ",", a pair "d1,d2" kept when d1 lies in
// [top, base) and d2 in (top, base]. Kept values and depths are written with 2 decimals, each
// followed by a blank. In pair mode a values text holding "|c" marks every kept value: its blank
// becomes "|c". Both texts are replaced by the kept ones.
void ClipCurveText(double top, double base, double shift, CString* values, CString* depths);
