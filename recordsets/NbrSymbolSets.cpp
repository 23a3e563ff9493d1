#include "recordsets/NbrSymbolSets.h"

#include "recordsets/Catalog.h"

// CNBRSymbolSet

IMPLEMENT_DYNAMIC(CNBRSymbolSet, CExtRecordset)
REGISTER_TABLE_CLASS(CNBRSymbolSet)

CNBRSymbolSet::CNBRSymbolSet(CDatabase* database)
    : CExtRecordset(database)
{
    m_nFields = 10;
    m_TOP_DEPTH.SetDecimals(2);
    m_BASE_DEPTH.SetDecimals(2);
    m_POS_X.SetDecimals(5);
    m_ABUNDANCE.SetDecimals(0);
}

CString CNBRSymbolSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CNBRSymbolSet::GetDefaultSQL() { return "ZQ_NBR_SYMBOL"; }

void CNBRSymbolSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH);
    RFX_ExtDecimal(pFX, "POS_X", m_POS_X);
    RFX_ExtText(pFX, "LONG_FORM", m_LONG_FORM);
    RFX_ExtText(pFX, "SHORT_FORM", m_SHORT_FORM);
    RFX_ExtText(pFX, "CATEGORY", m_CATEGORY);
    RFX_ExtDecimal(pFX, "ABUNDANCE", m_ABUNDANCE);
    RFX_ExtText(pFX, "BED_RESTRICTED", m_BED_RESTRICTED);
    RFX_ExtText(pFX, "IS_GENERIC", m_IS_GENERIC);
}

// COilStainSet

IMPLEMENT_DYNAMIC(COilStainSet, CExtRecordset)
REGISTER_TABLE_CLASS(COilStainSet)

COilStainSet::COilStainSet(CDatabase* database)
    : CExtRecordset(database)
{
    m_nFields = 6;
    m_TOP_DEPTH.SetDecimals(2);
    m_BASE_DEPTH.SetDecimals(2);
    m_COLOR.SetDecimals(0);
    m_GROUP_ID.SetDecimals(0);
}

CString COilStainSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString COilStainSet::GetDefaultSQL() { return "ZQ_OIL_STAINS"; }

void COilStainSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH);
    RFX_ExtDecimal(pFX, "COLOR", m_COLOR);
    RFX_ExtText(pFX, "TYPE", m_TYPE);
    RFX_ExtDecimal(pFX, "GROUP_ID", m_GROUP_ID);
}
