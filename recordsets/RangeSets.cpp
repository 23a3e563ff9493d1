#include "recordsets/RangeSets.h"

#include "recordsets/Catalog.h"

// CRangeDataSet

IMPLEMENT_DYNAMIC(CRangeDataSet, CExtRecordset)
REGISTER_TABLE_CLASS(CRangeDataSet)

CRangeDataSet::CRangeDataSet(CDatabase* database)
    : CExtRecordset(database)
{
    m_nFields = 5;
    m_TOP_DEPTH.SetDecimals(2);
    m_BASE_DEPTH.SetDecimals(2);
    m_NUM_DATA.SetDecimals(2);
}

CString CRangeDataSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CRangeDataSet::GetDefaultSQL() { return "ZQ_RANGE_DATA"; }

void CRangeDataSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH);
    RFX_ExtDecimal(pFX, "NUM_DATA", m_NUM_DATA);
}

// CVisualRangeGroupSet

IMPLEMENT_DYNAMIC(CVisualRangeGroupSet, CExtRecordset)
REGISTER_TABLE_CLASS(CVisualRangeGroupSet)

CVisualRangeGroupSet::CVisualRangeGroupSet(CDatabase* database)
    : CExtRecordset(database)
{
    m_nFields = 2;
}

CString CVisualRangeGroupSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CVisualRangeGroupSet::GetDefaultSQL() { return "ZQ_VISUAL_RANGE_GROUP"; }

void CVisualRangeGroupSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
}

// CVisualRangeSet

IMPLEMENT_DYNAMIC(CVisualRangeSet, CExtRecordset)
REGISTER_TABLE_CLASS(CVisualRangeSet)

CVisualRangeSet::CVisualRangeSet(CDatabase* database)
    : CExtRecordset(database)
{
    m_nFields = 6;
    m_TOP_DEPTH.SetDecimals(2);
    m_BASE_DEPTH.SetDecimals(2);
    m_DIR_TYPE.SetDecimals(0);
    m_POSX.SetDecimals(2);
}

CString CVisualRangeSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CVisualRangeSet::GetDefaultSQL() { return "ZQ_VISUAL_RANGE"; }

void CVisualRangeSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH);
    RFX_ExtDecimal(pFX, "DIR_TYPE", m_DIR_TYPE);
    RFX_ExtDecimal(pFX, "POSX", m_POSX);
}

// CRockPropertySet

IMPLEMENT_DYNAMIC(CRockPropertySet, CExtRecordset)
REGISTER_TABLE_CLASS(CRockPropertySet)

CRockPropertySet::CRockPropertySet(CDatabase* database)
    : CExtRecordset(database)
{
    m_nFields = 2;
    m_ID.SetDecimals(0);
}

CString CRockPropertySet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CRockPropertySet::GetDefaultSQL() { return "ZQ_ROCK_PROPERTY"; }

void CRockPropertySet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtDecimal(pFX, "ID", m_ID);
    RFX_ExtText(pFX, "NAME", m_NAME);
}
