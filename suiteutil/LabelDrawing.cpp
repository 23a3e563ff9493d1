// Label drawing with alignment flags.
#include "suiteutil/LabelDrawing.h"

#include <algorithm>
#include <climits>

namespace {

// Subtracted from y for the marker text on a printer before any layout, so the rectangle and
// pTextRect are both computed from the raised point.
constexpr int kMarkerRaise = 35;
constexpr int kMarkerShiftLeft = 70;

// DT_CALCRECT makes DrawText only grow the empty rectangle to fit the text in the DC's current
// font, so nothing is drawn.
CSize Measure(CDC* pDC, const CString& text) {
    CRect r(0, 0, 0, 0);
    pDC->DrawText(text, &r, DT_CALCRECT | DT_NOPREFIX);
    return CSize(r.Width(), r.Height());
}

bool IsMarker(const CString& text) { return text.CompareNoCase(SCALE_CHANGE_TEXT) == 0; }

// Callers add and subtract in long long so that, say, x = INT_MIN + 5 less W = 10 cannot overflow;
// INT_MIN - 5 is pinned to INT_MIN here.
int Clamp(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// A box centred on (x, y), 2w wide and 2h high: x = 100, y = 50, w = 30, h = 10 gives (70, 40,
// 130, 60).
CRect SpanRect(long long x, long long y, long long w, long long h) {
    return CRect(Clamp(x - w), Clamp(y - h), Clamp(x + w), Clamp(y + h));
}

// The marker's printer raise and the smallest-int rule shared by both label forms.
void PlaceLabelPoint(CDC* pDC, const CString& text, int& x, int& y) {
    if (IsMarker(text) && pDC->IsPrinting())
        y = Clamp(static_cast<long long>(y) - kMarkerRaise);
    // Tested after the raise, because the clamp above can itself yield INT_MIN.
    if (x == INT_MIN || y == INT_MIN) {
        AvoidMinInt(&x);
        AvoidMinInt(&y);
    }
}

}  // namespace

void TextOutAlignedX(CDC* pDC, CString* text, int x, int y, UINT flags) {
    if (!pDC || !text)
        return;
    const CSize size = Measure(pDC, *text);
    long long at = x;
    if (flags & DT_CENTER)
        at = static_cast<long long>(x) - size.cx / 2;
    // Tested after DT_CENTER, so DT_RIGHT wins when both are set; with W = 41, DT_CENTER alone
    // gives x - 20.
    if (flags & DT_RIGHT)
        at = static_cast<long long>(x) - size.cx;
    pDC->TextOut(Clamp(at), y, *text);
}

void TextOutAlignedY(CDC* pDC, CString* text, int x, int y, UINT flags) {
    if (!pDC || !text)
        return;
    const CSize size = Measure(pDC, *text);
    long long at = y;
    if (flags & DT_VCENTER)
        at = static_cast<long long>(y) - size.cy / 2;
    if (flags & DT_BOTTOM)
        at = static_cast<long long>(y) - size.cy;
    pDC->TextOut(x, Clamp(at), *text);
}

void TextOutAligned(CDC* pDC, CString* text, BOOL bVertical, int x, int y, UINT flags) {
    if (bVertical)
        TextOutAlignedY(pDC, text, x, y, flags);
    else
        TextOutAlignedX(pDC, text, x, y, flags);
}

BOOL DrawLabelAt(CDC* pDC, CString* text, int x, int y, UINT flags, int bkMode, int, COLORREF colour,
                 int escapement, RECT* pTextRect) {
    if (!pDC || !text)
        return TRUE;
    const COLORREF oldColour = pDC->SetTextColor(colour);
    const int oldMode = pDC->SetBkMode(bkMode);
    const CSize size = Measure(pDC, *text);
    PlaceLabelPoint(pDC, *text, x, y);
    CRect rect;
    // DrawText aligns inside this box, so in the 2W-wide box DT_CENTER puts the text's middle on
    // x, DT_LEFT starts it at x - W and DT_RIGHT ends it at x + W.
    if (escapement == 0)
        rect = SpanRect(x, y, size.cx, size.cy);
    else if (escapement == 2700)
        rect = SpanRect(x, y, 2LL * size.cx, 2LL * size.cy);
    else
        rect = CRect(0, 0, size.cx, size.cy);
    // With a box from 0 to 100: DT_RIGHT gives 50..100; DT_CENTER sets right = 75, then left = 0 +
    // 75 / 4 = 18, giving 18..75; otherwise 0..50.
    if (pTextRect) {
        CRect part = rect;
        const long long width = static_cast<long long>(part.right) - part.left;
        if (flags & DT_RIGHT) {
            part.left = Clamp(part.left + width / 2);
        } else if (flags & DT_CENTER) {
            part.right = Clamp(part.right - width / 4);
            part.left = Clamp(part.left + (static_cast<long long>(part.right) - part.left) / 4);
        } else {
            part.right = Clamp(part.left + width / 2);
        }
        *pTextRect = part;
    }
    pDC->DrawText(*text, &rect, flags | DT_NOPREFIX | DT_NOCLIP);
    // SetBkMode returns 0 when it fails, so a previous mode is restored only when one was
    // obtained; the colour is restored in every case.
    if (oldMode)
        pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColour);
    return TRUE;
}

BOOL DrawLabelFrom(CDC* pDC, CString* text, int x, int y, UINT flags, int bkMode, int, COLORREF colour) {
    if (!pDC || !text)
        return TRUE;
    const COLORREF oldColour = pDC->SetTextColor(colour);
    const int oldMode = pDC->SetBkMode(bkMode);
    const CSize size = Measure(pDC, *text);
    PlaceLabelPoint(pDC, *text, x, y);
    long long left = x;
    if (flags & DT_CENTER)
        left -= size.cx / 2;
    CRect rect(Clamp(left), y, Clamp(left + size.cx), Clamp(static_cast<long long>(y) + size.cy));
    pDC->DrawText(*text, &rect, flags | DT_NOPREFIX | DT_NOCLIP);
    if (oldMode)
        pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColour);
    return TRUE;
}

BOOL DrawRotatedLabel(CDC* pDC, CString* original, int x, int y, UINT flags, int bkMode, int, COLORREF colour) {
    if (!pDC || !original)
        return TRUE;
    // A copy, so dropping leading characters while printing leaves the caller's string unchanged.
    CString text = *original;
    const int oldMode = pDC->SetBkMode(bkMode);
    const CSize size = Measure(pDC, text);
    const long long W = size.cx, H = size.cy;
    const bool upright = (flags & DT_UPRIGHT_LABEL) != 0;

    // With x = 100 and W = 40: upright with DT_CENTER gives 80, DT_CENTER alone 120, DT_RIGHT
    // without DT_CENTER 140 in either orientation, otherwise 100.
    long long X = x;
    if (upright && (flags & DT_CENTER))
        X = x - W / 2;
    else if (flags & DT_CENTER)
        X = x + W / 2;
    else if (flags & DT_RIGHT)
        X = x + W;
    // With y = 200 and H = 16: upright gives 208 for DT_VCENTER, 216 for DT_BOTTOM, else 200; the
    // other orientation gives 192, 200 and 184.
    long long anchorY;
    if (upright)
        anchorY = (flags & DT_VCENTER) ? y + H / 2 : (flags & DT_BOTTOM) ? y + H : y;
    else
        anchorY = (flags & DT_VCENTER) ? y - H / 2 : (flags & DT_BOTTOM) ? y : y - H;
    long long Y = anchorY;

    if (pDC->IsPrinting()) {
        CBrush background(pDC->GetBkColor());
        CRect clip;
        pDC->GetClipBox(&clip);
        if (upright) {
            if (bkMode != TRANSPARENT) {
                CRect cell(Clamp(X), Clamp(Y - H), Clamp(X + W), Clamp(Y));
                pDC->FillRect(&cell, &background);
            }
            if (IsMarker(text)) {
                // Each dropped character lowers Y by its width: with anchorY = 1030, clip bottom
                // 1000, W = 100 and 12-unit characters, Y goes 1018, 1006, 994 and the loop stops.
                while (!text.IsEmpty() && Y >= clip.bottom) {
                    text = text.Mid(1);
                    Y = anchorY + Measure(pDC, text).cx - W;
                }
            }
        } else {
            if (bkMode != TRANSPARENT) {
                CRect cell(Clamp(X - W), Clamp(Y), Clamp(X), Clamp(Y + H));
                pDC->FillRect(&cell, &background);
            }
            long long lastHeight = H;
            // Applies to every text in this orientation, marker or not; it runs while the cell
            // lies wholly above the clip top, each dropped character moving Y down by its width.
            while (!text.IsEmpty() && lastHeight + Y <= clip.top) {
                text = text.Mid(1);
                const CSize rest = Measure(pDC, text);
                lastHeight = rest.cy;
                Y = anchorY + W - rest.cx;
            }
        }
        if (text.IsEmpty())
            return TRUE;
    }

    COLORREF oldColour;
    if (IsMarker(text)) {
        if (pDC->IsPrinting())
            X -= kMarkerShiftLeft;
        oldColour = pDC->SetTextColor(RGB(0, 0, 0));
        pDC->TextOut(Clamp(X), Clamp(Y), text);
    } else {
        oldColour = pDC->SetTextColor(colour);
        // Width and height are swapped because the turned font lays the text out H wide and W
        // tall.
        CRect rect(Clamp(X), Clamp(Y), Clamp(X + H), Clamp(Y + W));
        pDC->DrawText(text, &rect, flags | DT_NOPREFIX | DT_NOCLIP | DT_WORDBREAK);
    }
    pDC->SetTextColor(oldColour);
    if (oldMode)
        pDC->SetBkMode(oldMode);
    return TRUE;
}

void AvoidMinInt(int* value) {
    if (value && *value == INT_MIN)
        *value = INT_MIN + 1;
}

BOOL CreateLabelFont(void*, CFont* font, int height, int width, int escapement, int orientation, int weight,
                     BYTE italic, BYTE underline, const char* face) {
    if (!font)
        return FALSE;
    return font->CreateFont(height, width, escapement, orientation, weight, italic, underline, 0, ANSI_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, face);
}
