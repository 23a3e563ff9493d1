// Table classes for generic fills: the fill-type library shared by all wells
// (ZQ_FACIES_FILL_TYPES), and a well's generic category groups (ZQ_GENERIC_CATEGORY_GROUP) and
// generic records (ZQ_GENERIC_CATEGORY).
#pragma once

#include "db/ExtRecordset.h"

// CFillTypesSet (table ZQ_FACIES_FILL_TYPES): the fill types, named by GROUP_ID and FILL_ID. The
// colours are bound red, blue, green; SEQ_NO is a number kept as the text the database holds.
class CFillTypesSet : public CExtRecordset {
    DECLARE_DYNAMIC(CFillTypesSet)
public:
    explicit CFillTypesSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_GROUP_ID;
    CString m_FILL_ID;
    CString m_LONG_NAME;
    CDecimalString m_BG_COLOR_RED;
    CDecimalString m_BG_COLOR_BLUE;
    CDecimalString m_BG_COLOR_GREEN;
    CDecimalString m_FG_COLOR_RED;
    CDecimalString m_FG_COLOR_BLUE;
    CDecimalString m_FG_COLOR_GREEN;
    CString m_PATTERN;
    CString m_GRADIENT;
    CDecimalString m_SEQ_NO;
    CString m_TYPE;
    CString m_TEXT1;
    CDecimalString m_SAMPLE;
    CDecimalString m_SAMPLE_MIN;
    CDecimalString m_SAMPLE_MAX;
    CDecimalString m_LC_MAX;
    CString m_FACIES_CODE;

    // TRUE: ExportTable writes the whole table; FALSE (after construction): only the fill types
    // the well's generic records use.
    BOOL m_bExportWholeTable = FALSE;
};

// CGenericGroupSet (table ZQ_GENERIC_CATEGORY_GROUP): the generic category groups of a well.
class CGenericGroupSet : public CExtRecordset {
    DECLARE_DYNAMIC(CGenericGroupSet)
public:
    explicit CGenericGroupSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_UWI;
    CString m_ID;
    CString m_TYPE;
};

// CGenericSet (table ZQ_GENERIC_CATEGORY): the generic records of a well: intervals that name a
// fill type by GROUP_ID and FILL_ID.
class CGenericSet : public CExtRecordset {
    DECLARE_DYNAMIC(CGenericSet)
public:
    explicit CGenericSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_UWI;
    CString m_GROUP_ID;
    CString m_FILL_ID;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_TEXT_VERT_ALIGNMENT;
    CString m_TEXT_HORZ_ALIGNMENT;
    CString m_TEXT_ORIENTATION;
    CString m_DISPLAY_FILL;
    CString m_DISPLAY_TEXT;
    CString m_DISPLAY_LONGFORM;
    CString m_DISPLAY_TEXT_OPAQUE;
    CString m_SYSTEM_INFO;
    CDecimalString m_NUM_DATA1;
    CString m_TEXT_DATA1;
};
