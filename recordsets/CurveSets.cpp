#include "recordsets/CurveSets.h"

#include "recordsets/Catalog.h"

// ---------------------------------------------------------------------------------------------
// CDigitalCurveSet

IMPLEMENT_DYNAMIC(CDigitalCurveSet, CExtRecordset)
REGISTER_TABLE_CLASS(CDigitalCurveSet)

CDigitalCurveSet::CDigitalCurveSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CDigitalCurveSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CDigitalCurveSet::GetDefaultSQL()
{
    return "ZQ_DIGITAL_CURVE";
}

void CDigitalCurveSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtText(pFX, "UNITS", m_UNITS);
    RFX_ExtText(pFX, "DEPTH_UNITS", m_DEPTH_UNITS);
    RFX_ExtDecimal(pFX, "NULL_VALUE", m_NULL_VALUE, 5);
    RFX_ExtText(pFX, "REMARK", m_REMARK);
    // Curve points are not fetched while rows are only counted or listed.
    if (pFX->m_nOperation != CFieldExchange::Fixup || m_bFetchLongBinary)
        RFX_ExtLongBinaryMax(pFX, "DIGITS", m_DIGITS);
}

// ---------------------------------------------------------------------------------------------
// CDigitalCurveDigitSet

IMPLEMENT_DYNAMIC(CDigitalCurveDigitSet, CExtRecordset)
REGISTER_TABLE_CLASS(CDigitalCurveDigitSet)

CDigitalCurveDigitSet::CDigitalCurveDigitSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CDigitalCurveDigitSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CDigitalCurveDigitSet::GetDefaultSQL()
{
    return "ZQ_DIGITAL_CURVE_DIGIT";
}

void CDigitalCurveDigitSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "CURVE_ID", m_CURVE_ID);
    RFX_ExtDecimal(pFX, "SEQ_NO", m_SEQ_NO, 0);
    // Curve points are not fetched while rows are only counted or listed.
    if (pFX->m_nOperation != CFieldExchange::Fixup || m_bFetchLongBinary)
        RFX_ExtLongBinaryMax(pFX, "DIGITS", m_DIGITS);
}

// ---------------------------------------------------------------------------------------------
// CDigitalCurveDataSet

IMPLEMENT_DYNAMIC(CDigitalCurveDataSet, CExtRecordset)
REGISTER_TABLE_CLASS(CDigitalCurveDataSet)

CDigitalCurveDataSet::CDigitalCurveDataSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CDigitalCurveDataSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CDigitalCurveDataSet::GetDefaultSQL()
{
    return "ZQ_DIGITAL_CURVE_DATA";
}

void CDigitalCurveDataSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "CURVE_ID", m_CURVE_ID);
    RFX_ExtDecimal(pFX, "DEPTH", m_DEPTH, 2);
    RFX_ExtDecimal(pFX, "MIN_VALUE", m_MIN_VALUE, 5);
    RFX_ExtDecimal(pFX, "AVE_VALUE", m_AVE_VALUE, 5);
    RFX_ExtDecimal(pFX, "MAX_VALUE", m_MAX_VALUE, 5);
}

// ---------------------------------------------------------------------------------------------
// CDigitalCurveScaleSet

IMPLEMENT_DYNAMIC(CDigitalCurveScaleSet, CExtRecordset)
REGISTER_TABLE_CLASS(CDigitalCurveScaleSet)

CDigitalCurveScaleSet::CDigitalCurveScaleSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CDigitalCurveScaleSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CDigitalCurveScaleSet::GetDefaultSQL()
{
    return "ZQ_DIGITAL_CURVE_SCALE";
}

void CDigitalCurveScaleSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "CURVE_ID", m_CURVE_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 5);
    RFX_ExtDecimal(pFX, "BOTTOM_DEPTH", m_BOTTOM_DEPTH, 5);
    RFX_ExtText(pFX, "BACKUP_SCALE_TYPE", m_BACKUP_SCALE_TYPE);
    RFX_ExtText(pFX, "MATRIX", m_MATRIX);
    RFX_ExtText(pFX, "VERT_SCALE_RATIO", m_VERT_SCALE_RATIO);
    RFX_ExtText(pFX, "TRANSFORM_TYPE", m_TRANSFORM_TYPE);
    RFX_ExtDecimal(pFX, "LEFT_SCALE", m_LEFT_SCALE, 5);
    RFX_ExtDecimal(pFX, "RIGHT_SCALE", m_RIGHT_SCALE, 5);
}

// ---------------------------------------------------------------------------------------------
// CPrjCurveSetSet

IMPLEMENT_DYNAMIC(CPrjCurveSetSet, CExtRecordset)
REGISTER_TABLE_CLASS(CPrjCurveSetSet)

CPrjCurveSetSet::CPrjCurveSetSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CPrjCurveSetSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CPrjCurveSetSet::GetDefaultSQL()
{
    return "ZQ_PRJ_CURVE_SET";
}

void CPrjCurveSetSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtText(pFX, "SEQ_NO", m_SEQ_NO);
    RFX_ExtText(pFX, "CURVE_HEADING", m_CURVE_HEADING);
    RFX_ExtText(pFX, "CURVE_TYPE", m_CURVE_TYPE);
    RFX_ExtText(pFX, "WL_JOB_ID", m_WL_JOB_ID);
    RFX_ExtText(pFX, "LOG_RUN", m_LOG_RUN.m_strText);
    RFX_ExtText(pFX, "CURVE_ID", m_CURVE_ID);
    RFX_ExtText(pFX, "PASS_NO", m_PASS_NO.m_strText);
    RFX_ExtText(pFX, "PRJ_DOC_LAYER_ID", m_PRJ_DOC_LAYER_ID);
}
