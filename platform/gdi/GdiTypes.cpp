// MulDiv, rectangle arithmetic and the fixed system colours.
#include "platform/gdi/GdiTypes.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

// Works on magnitudes in 64 bits, so the product of two ints never overflows, and applies the sign
// only at the end. For MulDiv(7, 3, 4) the product is 21, giving quotient 5 and remainder 1. Since
// 2 × 1 is less than 4 the result stays 5, and MulDiv(-7, 3, 4) gives -5.
int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    long long product = static_cast<long long>(a) * b;
    long long quotient = std::llabs(product) / std::llabs(static_cast<long long>(c));
    long long remainder = std::llabs(product) % std::llabs(static_cast<long long>(c));
    // A remainder of at least half the divisor rounds the magnitude up. MulDiv(5, 1, 2) has
    // quotient 2 and remainder 1, and 2 × 1 >= 2, so it returns 3.
    if (2 * remainder >= std::llabs(static_cast<long long>(c)))
        ++quotient;
    // The sign is restored after rounding the magnitude, so a tie goes away from zero on both
    // sides: MulDiv(-5, 1, 2) gives -3, not -2.
    if ((product < 0) != (c < 0))
        quotient = -quotient;
    // Only reachable with a divisor of magnitude 1, for example MulDiv(INT_MIN, -1, 1), whose
    // 2147483648 does not fit an int.
    if (quotient > INT_MAX || quotient < INT_MIN)
        return -1;
    return static_cast<int>(quotient);
}

void CRect::NormalizeRect() {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

// All four arguments are computed before SetRect writes, so a or b may be this rectangle itself.
// Disjoint inputs produce right <= left or bottom <= top.
BOOL CRect::IntersectRect(LPCRECT a, LPCRECT b) {
    SetRect(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
            std::min(a->bottom, b->bottom));
    if (IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    return TRUE;
}

// The colours do not depend on the machine. Aliases such as COLOR_3DFACE share their base index
// and so their case; any other index takes the default.
COLORREF GetSysColor(int index) {
    switch (index) {
    case COLOR_SCROLLBAR: return RGB(192, 192, 192);
    case COLOR_BACKGROUND: return RGB(0, 128, 128);
    case COLOR_ACTIVECAPTION: return RGB(0, 0, 128);
    case COLOR_INACTIVECAPTION: return RGB(128, 128, 128);
    case COLOR_MENU: return RGB(192, 192, 192);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(0, 0, 0);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT: return RGB(255, 255, 255);
    case COLOR_ACTIVEBORDER: return RGB(192, 192, 192);
    case COLOR_INACTIVEBORDER: return RGB(192, 192, 192);
    case COLOR_APPWORKSPACE: return RGB(128, 128, 128);
    case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(192, 192, 192);
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_INACTIVECAPTIONTEXT: return RGB(192, 192, 192);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(0, 0, 0);
    case COLOR_3DLIGHT: return RGB(223, 223, 223);
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    default: return RGB(0, 0, 0);
    }
}
