// Short labels drawn at a point on a device context, placed by the DrawText alignment flags, for
// the suite's log displays and printouts: plain aligned text, labels in a computed rectangle,
// labels written with a font turned a quarter turn, the "SCALE CHANGE" marker of printed logs
// and the label font. Text is measured with DrawText(DT_CALCRECT | DT_NOPREFIX) first: W and H
// below are the measured width and height, "half" and "quarter" divide toward zero.
#pragma once

#include "platform/core/CString.h"
#include "platform/gdi/CDC.h"

// The marker text of printed logs, recognised without regard to case.
#define SCALE_CHANGE_TEXT "SCALE CHANGE"
// In DrawRotatedLabel: the turned font stands upright (text running upward).
constexpr UINT DT_UPRIGHT_LABEL = 0x200;

// TextOut at (x - half W, y) for DT_CENTER, (x - W, y) for DT_RIGHT (which wins), else (x, y).
void TextOutAlignedX(CDC* pDC, CString* text, int x, int y, UINT flags);
// TextOut at (x, y - half H) for DT_VCENTER, (x, y - H) for DT_BOTTOM (which wins), else (x, y).
void TextOutAlignedY(CDC* pDC, CString* text, int x, int y, UINT flags);
// TextOutAlignedY when bVertical is set, else TextOutAlignedX.
void TextOutAligned(CDC* pDC, CString* text, BOOL bVertical, int x, int y, UINT flags);

// Draws the text with DrawText(flags | DT_NOPREFIX | DT_NOCLIP) in the rectangle (x - W, y - H,
// x + W, y + H) for escapement 0, twice that for escapement 2700, and (0, 0, W, H) for any other,
// in the colour and background mode given (both restored afterwards). The marker text on a printer
// is drawn 35 units higher. A coordinate equal to the smallest int moves both through
// AvoidMinInt. pTextRect, when given, receives the rectangle narrowed to the text's part:
// DT_RIGHT its right half; else DT_CENTER its right edge moved in by a quarter of the width, then
// its left edge by a quarter of what remains; else its left half. Corners beyond an int are held
// at the nearest int. TRUE.
BOOL DrawLabelAt(CDC* pDC, CString* text, int x, int y, UINT flags, int bkMode, int ignored, COLORREF colour,
                 int escapement, RECT* pTextRect);
// Draws the text in (x, y, x + W, y + H), moved left by half W with DT_CENTER, with the same
// colour, background mode, marker and smallest-int rules as DrawLabelAt. TRUE.
BOOL DrawLabelFrom(CDC* pDC, CString* text, int x, int y, UINT flags, int bkMode, int ignored, COLORREF colour);
// Draws the text with the DC's turned font, anchored at (x, y) by the flags (DT_UPRIGHT_LABEL for
// the upright orientation). On a printer the text's cell is filled with the DC's background
// colour (unless TRANSPARENT) and a text running out of the clip box loses leading characters
// until it fits; a text that vanishes draws nothing and returns at once, the background mode then
// staying as set. The marker text is written with TextOut in black (70 units further left on a
// printer); any other text with DrawText(flags | DT_NOPREFIX | DT_NOCLIP | DT_WORDBREAK) in the
// rectangle (X, Y, X + H, Y + W). TRUE.
BOOL DrawRotatedLabel(CDC* pDC, CString* text, int x, int y, UINT flags, int bkMode, int ignored, COLORREF colour);

// The smallest int becomes the next one up; other values stay.
void AvoidMinInt(int* value);
// CreateFont with these values, no strike-out, the ANSI character set, default precisions and
// quality, and variable pitch.
BOOL CreateLabelFont(void* ignored, CFont* font, int height, int width, int escapement, int orientation, int weight,
                     BYTE italic, BYTE underline, const char* face);
