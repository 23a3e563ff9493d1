#include "recordsets/FormationSets.h"

#include "recordsets/Catalog.h"

// ---------------------------------------------------------------------------------------------
// CFormationSet

IMPLEMENT_DYNAMIC(CFormationSet, CExtRecordset)
REGISTER_TABLE_CLASS(CFormationSet)

CFormationSet::CFormationSet(CDatabase* database)
    : CExtRecordset(database)
{
    m_nFields = 31;
    m_ID.SetDecimals(0);
    m_AGE.SetDecimals(3);
    m_PROGNOSIS_TOP_TVD.SetDecimals(2);
    m_SAMPLE_TOP_MD.SetDecimals(2);
    m_SAMPLE_TOP_TVD.SetDecimals(2);
    m_LOG_TOP_MD.SetDecimals(2);
    m_LOG_TOP_TVD.SetDecimals(2);
    m_DISPLAY_DEPTH.SetDecimals(2);
    m_SEQ_NO.SetDecimals(0);
    m_THICKNESS.SetDecimals(2);
    m_DISPLAY_TYPE.SetDecimals(0);
    m_POSX.SetDecimals(2);
    m_TVD_THICKNESS.SetDecimals(2);
    m_DISPLAY.SetDecimals(0);
    m_CLR.SetDecimals(0);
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
    RFX_ExtDecimal(pFX, "ID", m_ID);
    RFX_ExtText(pFX, "ERA", m_ERA);
    RFX_ExtText(pFX, "SERIES", m_SERIES);
    RFX_ExtText(pFX, "PERIOD", m_PERIOD);
    RFX_ExtText(pFX, "STAGE", m_STAGE);
    RFX_ExtDecimal(pFX, "AGE", m_AGE);
    RFX_ExtText(pFX, "FORMATION_GROUP", m_FORMATION_GROUP);
    RFX_ExtText(pFX, "FORMATION", m_FORMATION);
    RFX_ExtText(pFX, "MEMBER", m_MEMBER);
    RFX_ExtText(pFX, "SHORT_GROUP", m_SHORT_GROUP);
    RFX_ExtText(pFX, "SHORT_FORMATION", m_SHORT_FORMATION);
    RFX_ExtText(pFX, "SHORT_MEMBER", m_SHORT_MEMBER);
    RFX_ExtText(pFX, "BOUNDARY_TYPE", m_BOUNDARY_TYPE);
    RFX_ExtText(pFX, "FAULT_TYPE", m_FAULT_TYPE);
    RFX_ExtDecimal(pFX, "PROGNOSIS_TOP_TVD", m_PROGNOSIS_TOP_TVD);
    RFX_ExtDecimal(pFX, "SAMPLE_TOP_MD", m_SAMPLE_TOP_MD);
    RFX_ExtDecimal(pFX, "SAMPLE_TOP_TVD", m_SAMPLE_TOP_TVD);
    RFX_ExtDecimal(pFX, "LOG_TOP_MD", m_LOG_TOP_MD);
    RFX_ExtDecimal(pFX, "LOG_TOP_TVD", m_LOG_TOP_TVD);
    RFX_ExtDecimal(pFX, "DISPLAY_DEPTH", m_DISPLAY_DEPTH);
    RFX_ExtText(pFX, "ALIGNMENT", m_ALIGNMENT.m_strText);
    RFX_ExtDecimal(pFX, "SEQ_NO", m_SEQ_NO);
    RFX_ExtText(pFX, "EVALUATION", m_EVALUATION, 40000);
    RFX_ExtText(pFX, "CONCLUSION", m_CONCLUSION, 40000);
    RFX_ExtDecimal(pFX, "THICKNESS", m_THICKNESS);
    RFX_ExtDecimal(pFX, "DISPLAY_TYPE", m_DISPLAY_TYPE);
    RFX_ExtDecimal(pFX, "POSX", m_POSX);
    RFX_ExtDecimal(pFX, "TVD_THICKNESS", m_TVD_THICKNESS);
    RFX_ExtDecimal(pFX, "DISPLAY", m_DISPLAY);
    RFX_ExtDecimal(pFX, "CLR", m_CLR);
}

// ---------------------------------------------------------------------------------------------
// CFormationMaxIDSet

IMPLEMENT_DYNAMIC(CFormationMaxIDSet, CExtRecordset)
REGISTER_QUERY_CLASS(CFormationMaxIDSet)

CFormationMaxIDSet::CFormationMaxIDSet(CDatabase* database)
    : CExtRecordset(database)
{
    m_nFields = 1;
    m_MAX_ID.SetDecimals(0);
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
    RFX_ExtDecimal(pFX, "MAX(ID)", m_MAX_ID);
}
