// The character format of rich text, member for member as the rich-edit control keeps it, so
// that a stored format converts to and from the control's structure without loss. Sizes are the
// members' own: 32-bit unsigned masks and colours, signed heights, 16-bit weights and spacing.
#pragma once

#include "platform/core/WinTypes.h"

#include <cstdint>

typedef DWORD LCID;

struct CHARFORMAT2 {
    UINT cbSize = sizeof(CHARFORMAT2);
    DWORD dwMask = 0;
    DWORD dwEffects = 0;
    int32_t yHeight = 0;
    int32_t yOffset = 0;
    DWORD crTextColor = 0;
    BYTE bCharSet = 0;
    BYTE bPitchAndFamily = 0;
    char szFaceName[32] = {};
    WORD wWeight = 0;
    SHORT sSpacing = 0;
    DWORD crBackColor = 0;
    LCID lcid = 0;
    DWORD dwReserved = 0;
    SHORT sStyle = 0;
    WORD wKerning = 0;
    BYTE bUnderlineType = 0;
    BYTE bAnimation = 0;
    BYTE bRevAuthor = 0;
    BYTE bReserved1 = 0;
};
