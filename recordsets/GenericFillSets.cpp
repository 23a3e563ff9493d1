#include "recordsets/GenericFillSets.h"

#include "recordsets/Catalog.h"

// CFillTypesSet

IMPLEMENT_DYNAMIC(CFillTypesSet, CExtRecordset)
REGISTER_TABLE_CLASS(CFillTypesSet)

CFillTypesSet::CFillTypesSet(CDatabase* database)
    : CExtRecordset(database)
{
    m_nFields = 19;
    m_BG_COLOR_RED.SetDecimals(0);
    m_BG_COLOR_BLUE.SetDecimals(0);
    m_BG_COLOR_GREEN.SetDecimals(0);
    m_FG_COLOR_RED.SetDecimals(0);
    m_FG_COLOR_BLUE.SetDecimals(0);
    m_FG_COLOR_GREEN.SetDecimals(0);
    m_SEQ_NO.SetDecimals(0);
    m_SAMPLE.SetDecimals(2);
    m_SAMPLE_MIN.SetDecimals(2);
    m_SAMPLE_MAX.SetDecimals(2);
    m_LC_MAX.SetDecimals(2);
}

CString CFillTypesSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CFillTypesSet::GetDefaultSQL() { return "ZQ_FACIES_FILL_TYPES"; }

void CFillTypesSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtText(pFX, "FILL_ID", m_FILL_ID);
    RFX_ExtText(pFX, "LONG_NAME", m_LONG_NAME);
    RFX_ExtDecimal(pFX, "BG_COLOR_RED", m_BG_COLOR_RED);
    RFX_ExtDecimal(pFX, "BG_COLOR_BLUE", m_BG_COLOR_BLUE);
    RFX_ExtDecimal(pFX, "BG_COLOR_GREEN", m_BG_COLOR_GREEN);
    RFX_ExtDecimal(pFX, "FG_COLOR_RED", m_FG_COLOR_RED);
    RFX_ExtDecimal(pFX, "FG_COLOR_BLUE", m_FG_COLOR_BLUE);
    RFX_ExtDecimal(pFX, "FG_COLOR_GREEN", m_FG_COLOR_GREEN);
    RFX_ExtText(pFX, "PATTERN", m_PATTERN);
    RFX_ExtText(pFX, "GRADIENT", m_GRADIENT);
    RFX_ExtText(pFX, "SEQ_NO", m_SEQ_NO.m_strText);
    RFX_ExtText(pFX, "TYPE", m_TYPE);
    RFX_ExtText(pFX, "TEXT1", m_TEXT1);
    RFX_ExtDecimal(pFX, "SAMPLE", m_SAMPLE);
    RFX_ExtDecimal(pFX, "SAMPLE_MIN", m_SAMPLE_MIN);
    RFX_ExtDecimal(pFX, "SAMPLE_MAX", m_SAMPLE_MAX);
    RFX_ExtDecimal(pFX, "LC_MAX", m_LC_MAX);
    RFX_ExtText(pFX, "FACIES_CODE", m_FACIES_CODE);
}

// CGenericGroupSet

IMPLEMENT_DYNAMIC(CGenericGroupSet, CExtRecordset)
REGISTER_TABLE_CLASS(CGenericGroupSet)

CGenericGroupSet::CGenericGroupSet(CDatabase* database)
    : CExtRecordset(database)
{
    m_nFields = 3;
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
    m_nFields = 15;
    m_TOP_DEPTH.SetDecimals(2);
    m_BASE_DEPTH.SetDecimals(2);
    m_NUM_DATA1.SetDecimals(2);
}

CString CGenericSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CGenericSet::GetDefaultSQL() { return "ZQ_GENERIC_CATEGORY"; }

void CGenericSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtText(pFX, "FILL_ID", m_FILL_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH);
    RFX_ExtText(pFX, "TEXT_VERT_ALIGNMENT", m_TEXT_VERT_ALIGNMENT);
    RFX_ExtText(pFX, "TEXT_HORZ_ALIGNMENT", m_TEXT_HORZ_ALIGNMENT);
    RFX_ExtText(pFX, "TEXT_ORIENTATION", m_TEXT_ORIENTATION);
    RFX_ExtText(pFX, "DISPLAY_FILL", m_DISPLAY_FILL);
    RFX_ExtText(pFX, "DISPLAY_TEXT", m_DISPLAY_TEXT);
    RFX_ExtText(pFX, "DISPLAY_LONGFORM", m_DISPLAY_LONGFORM);
    RFX_ExtText(pFX, "DISPLAY_TEXT_OPAQUE", m_DISPLAY_TEXT_OPAQUE);
    RFX_ExtText(pFX, "SYSTEM_INFO", m_SYSTEM_INFO);
    RFX_ExtDecimal(pFX, "NUM_DATA1", m_NUM_DATA1);
    RFX_ExtText(pFX, "TEXT_DATA1", m_TEXT_DATA1);
}
