#include "recordsets/FormationSets.h"

#include "recordsets/Catalog.h"

// ---------------------------------------------------------------------------------------------
// CFormationSet

IMPLEMENT_DYNAMIC(CFormationSet, CExtRecordset)
REGISTER_TABLE_CLASS(CFormationSet)

CFormationSet::CFormationSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CFormationSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CFormationSet::GetDefaultSQL()
{
    return "ZQ_FORMATION";
}

void CFormationSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "ID", m_ID, 0);
    RFX_ExtText(pFX, "ERA", m_ERA);
    RFX_ExtText(pFX, "SERIES", m_SERIES);
    RFX_ExtText(pFX, "PERIOD", m_PERIOD);
    RFX_ExtText(pFX, "STAGE", m_STAGE);
    RFX_ExtDecimal(pFX, "AGE", m_AGE, 3);
    RFX_ExtText(pFX, "FORMATION_GROUP", m_FORMATION_GROUP);
    RFX_ExtText(pFX, "FORMATION", m_FORMATION);
    RFX_ExtText(pFX, "MEMBER", m_MEMBER);
    RFX_ExtText(pFX, "SHORT_GROUP", m_SHORT_GROUP);
    RFX_ExtText(pFX, "SHORT_FORMATION", m_SHORT_FORMATION);
    RFX_ExtText(pFX, "SHORT_MEMBER", m_SHORT_MEMBER);
    RFX_ExtText(pFX, "BOUNDARY_TYPE", m_BOUNDARY_TYPE);
    RFX_ExtText(pFX, "FAULT_TYPE", m_FAULT_TYPE);
    RFX_ExtDecimal(pFX, "PROGNOSIS_TOP_TVD", m_PROGNOSIS_TOP_TVD, 2);
    RFX_ExtDecimal(pFX, "SAMPLE_TOP_MD", m_SAMPLE_TOP_MD, 2);
    RFX_ExtDecimal(pFX, "SAMPLE_TOP_TVD", m_SAMPLE_TOP_TVD, 2);
    RFX_ExtDecimal(pFX, "LOG_TOP_MD", m_LOG_TOP_MD, 2);
    RFX_ExtDecimal(pFX, "LOG_TOP_TVD", m_LOG_TOP_TVD, 2);
    RFX_ExtDecimal(pFX, "DISPLAY_DEPTH", m_DISPLAY_DEPTH, 2);
    RFX_ExtText(pFX, "ALIGNMENT", m_ALIGNMENT.m_strText);
    RFX_ExtDecimal(pFX, "SEQ_NO", m_SEQ_NO, 0);
    RFX_ExtText(pFX, "EVALUATION", m_EVALUATION, 40000);
    RFX_ExtText(pFX, "CONCLUSION", m_CONCLUSION, 40000);
    RFX_ExtDecimal(pFX, "THICKNESS", m_THICKNESS, 2);
    RFX_ExtDecimal(pFX, "DISPLAY_TYPE", m_DISPLAY_TYPE, 0);
    RFX_ExtDecimal(pFX, "POSX", m_POSX, 2);
    RFX_ExtDecimal(pFX, "TVD_THICKNESS", m_TVD_THICKNESS, 2);
    RFX_ExtDecimal(pFX, "DISPLAY", m_DISPLAY, 0);
    RFX_ExtDecimal(pFX, "CLR", m_CLR, 0);
}

// ---------------------------------------------------------------------------------------------
// CFormationMaxIDSet

IMPLEMENT_DYNAMIC(CFormationMaxIDSet, CExtRecordset)
REGISTER_QUERY_CLASS(CFormationMaxIDSet)

CFormationMaxIDSet::CFormationMaxIDSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CFormationMaxIDSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CFormationMaxIDSet::GetDefaultSQL()
{
    return "ZQ_FORMATION";
}

void CFormationMaxIDSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtDecimal(pFX, "MAX(ID)", m_MAX_ID, 0);
}
