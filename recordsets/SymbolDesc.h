// CSymbolDesc: one drawing symbol as the symbol collection of an export finds it: the columns of
// its symbol row and a few display attributes. The well-symbols step turns each into one row of
// the staging table (CWellSymbolStagingSet::CopyFrom). Plain data; items are made with new by
// the collectors and deleted by the owner of the array that holds them.
#pragma once

#include "db/DecimalString.h"

#include "platform/core/CObject.h"
#include "platform/core/CString.h"

class CSymbolDesc : public CObject {
public:
    CSymbolDesc() = default;
    ~CSymbolDesc() override = default;

    CString m_strCategory;            // CATEGORY
    CString m_strName;                // display name: the long form or a porosity display name
    CString m_strFileName;            // FILENAME: the metafile of the drawing
    int m_nKind = 0;                  // always 0; nothing reads it
    CString m_strUWI;                 // the well of a well's own symbol; empty for a system symbol
    CString m_strLongForm;
    CString m_strShortForm;
    CDecimalString m_OriginalScale;
    CDecimalString m_Width;
    CDecimalString m_Height;
    CString m_strRepeatable;
    CDecimalString m_MinScreenScale;
    CDecimalString m_MinPrinterScale;
    CString m_strAlignment;
    CString m_strScalingX;
    CString m_strScalingY;
    CString m_strBackgroundColor;     // BACKGROUND_COLOR text of the symbol row
    CString m_strSymbolType;
    CString m_strLabel;               // a suffix such as " (Rock)", or a whole label

    // Fill patterns only: colours packed R | G << 8 | B << 16 (0xFFFFFFFF, i.e. -1: none), the
    // hatch style 0 to 5 (-1: none) and whether the fill is drawn as a gradient.
    DWORD m_crBackground = 0xFFFFFFFF;
    DWORD m_crForeground = 0xFFFFFFFF;
    int m_nHatchStyle = -1;
    BOOL m_bGradient = FALSE;
};
