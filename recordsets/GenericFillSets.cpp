#include "recordsets/GenericFillSets.h"

#include "recordsets/Catalog.h"

// CFillTypesSet

IMPLEMENT_DYNAMIC(CFillTypesSet, CExtRecordset)
REGISTER_TABLE_CLASS(CFillTypesSet)

CFillTypesSet::CFillTypesSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
    m_SEQ_NO.SetDecimals(0);
}

CString CFillTypesSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CFillTypesSet::GetDefaultSQL() { return "ZQ_FACIES_FILL_TYPES"; }

void CFillTypesSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtText(pFX, "FILL_ID", m_FILL_ID);
    RFX_ExtText(pFX, "LONG_NAME", m_LONG_NAME);
    RFX_ExtDecimal(pFX, "BG_COLOR_RED", m_BG_COLOR_RED, 0);
    RFX_ExtDecimal(pFX, "BG_COLOR_BLUE", m_BG_COLOR_BLUE, 0);
    RFX_ExtDecimal(pFX, "BG_COLOR_GREEN", m_BG_COLOR_GREEN, 0);
    RFX_ExtDecimal(pFX, "FG_COLOR_RED", m_FG_COLOR_RED, 0);
    RFX_ExtDecimal(pFX, "FG_COLOR_BLUE", m_FG_COLOR_BLUE, 0);
    RFX_ExtDecimal(pFX, "FG_COLOR_GREEN", m_FG_COLOR_GREEN, 0);
    RFX_ExtText(pFX, "PATTERN", m_PATTERN);
    RFX_ExtText(pFX, "GRADIENT", m_GRADIENT);
    RFX_ExtText(pFX, "SEQ_NO", m_SEQ_NO.m_strText);
    RFX_ExtText(pFX, "TYPE", m_TYPE);
    RFX_ExtText(pFX, "TEXT1", m_TEXT1);
    RFX_ExtDecimal(pFX, "SAMPLE", m_SAMPLE, 2);
    RFX_ExtDecimal(pFX, "SAMPLE_MIN", m_SAMPLE_MIN, 2);
    RFX_ExtDecimal(pFX, "SAMPLE_MAX", m_SAMPLE_MAX, 2);
    RFX_ExtDecimal(pFX, "LC_MAX", m_LC_MAX, 2);
    RFX_ExtText(pFX, "FACIES_CODE", m_FACIES_CODE);
}

// CGenericGroupSet

IMPLEMENT_DYNAMIC(CGenericGroupSet, CExtRecordset)
REGISTER_TABLE_CLASS(CGenericGroupSet)

CGenericGroupSet::CGenericGroupSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CGenericGroupSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CGenericGroupSet::GetDefaultSQL() { return "ZQ_GENERIC_CATEGORY_GROUP"; }

void CGenericGroupSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtText(pFX, "TYPE", m_TYPE);
}

// CGenericSet

IMPLEMENT_DYNAMIC(CGenericSet, CExtRecordset)
REGISTER_TABLE_CLASS(CGenericSet)

CGenericSet::CGenericSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CGenericSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CGenericSet::GetDefaultSQL() { return "ZQ_GENERIC_CATEGORY"; }

void CGenericSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtText(pFX, "FILL_ID", m_FILL_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "TEXT_VERT_ALIGNMENT", m_TEXT_VERT_ALIGNMENT);
    RFX_ExtText(pFX, "TEXT_HORZ_ALIGNMENT", m_TEXT_HORZ_ALIGNMENT);
    RFX_ExtText(pFX, "TEXT_ORIENTATION", m_TEXT_ORIENTATION);
    RFX_ExtText(pFX, "DISPLAY_FILL", m_DISPLAY_FILL);
    RFX_ExtText(pFX, "DISPLAY_TEXT", m_DISPLAY_TEXT);
    RFX_ExtText(pFX, "DISPLAY_LONGFORM", m_DISPLAY_LONGFORM);
    RFX_ExtText(pFX, "DISPLAY_TEXT_OPAQUE", m_DISPLAY_TEXT_OPAQUE);
    RFX_ExtText(pFX, "SYSTEM_INFO", m_SYSTEM_INFO);
    RFX_ExtDecimal(pFX, "NUM_DATA1", m_NUM_DATA1, 2);
    RFX_ExtText(pFX, "TEXT_DATA1", m_TEXT_DATA1);
}
