#include "recordsets/WirelineSets.h"

#include "recordsets/Catalog.h"

// ---------------------------------------------------------------------------------------------
// CWirelineLoggingSet

IMPLEMENT_DYNAMIC(CWirelineLoggingSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWirelineLoggingSet)

CWirelineLoggingSet::CWirelineLoggingSet(CDatabase* database)
    : CExtRecordset(database)
{
    m_nFields = 24;
    m_BIT_SIZE.SetDecimals(2);
    m_DRILLER_TOTAL_DEPTH.SetDecimals(2);
    m_DRILLER_TOTAL_TVD.SetDecimals(2);
    m_STEEL_LINE_DEPTH.SetDecimals(2);
    m_DRILLER_CASING_DEPTH.SetDecimals(2);
    m_DRILLER_CASING_TVD.SetDecimals(2);
    m_DRILLER_CASING_SIZE.SetDecimals(2);
    m_LOGGER_CASING_DEPTH.SetDecimals(2);
    m_LOGGER_CASING_TVD.SetDecimals(2);
    m_LOST_TIME.SetDecimals(2);
    m_LOGGER_DOWN_TIME.SetDecimals(2);
    m_JOB_TIME.SetDecimals(2);
    m_MAX_DEVIATION.SetDecimals(1);
}

CString CWirelineLoggingSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CWirelineLoggingSet::GetDefaultSQL()
{
    return "ZQ_WELL_LOG_JOB";
}

void CWirelineLoggingSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "JOB_ID", m_JOB_ID);
    RFX_ExtDate(pFX, "LOGGING_DATE", m_LOGGING_DATE);
    RFX_ExtText(pFX, "LOGGING_COMPANY", m_LOGGING_COMPANY);
    RFX_ExtText(pFX, "LOGGING_ENGINEER", m_LOGGING_ENGINEER);
    RFX_ExtText(pFX, "WITNESS", m_WITNESS);
    RFX_ExtText(pFX, "DISTRICT", m_DISTRICT);
    RFX_ExtText(pFX, "UNIT_NO", m_UNIT_NO);
    RFX_ExtDecimal(pFX, "BIT_SIZE", m_BIT_SIZE);
    RFX_ExtDecimal(pFX, "DRILLER_TOTAL_DEPTH", m_DRILLER_TOTAL_DEPTH);
    RFX_ExtDecimal(pFX, "DRILLER_TOTAL_TVD", m_DRILLER_TOTAL_TVD);
    RFX_ExtDecimal(pFX, "STEEL_LINE_DEPTH", m_STEEL_LINE_DEPTH);
    RFX_ExtDecimal(pFX, "DRILLER_CASING_DEPTH", m_DRILLER_CASING_DEPTH);
    RFX_ExtDecimal(pFX, "DRILLER_CASING_TVD", m_DRILLER_CASING_TVD);
    RFX_ExtDecimal(pFX, "DRILLER_CASING_SIZE", m_DRILLER_CASING_SIZE);
    RFX_ExtDecimal(pFX, "LOGGER_CASING_DEPTH", m_LOGGER_CASING_DEPTH);
    RFX_ExtDecimal(pFX, "LOGGER_CASING_TVD", m_LOGGER_CASING_TVD);
    RFX_ExtDecimal(pFX, "LOST_TIME", m_LOST_TIME);
    RFX_ExtDecimal(pFX, "LOGGER_DOWN_TIME", m_LOGGER_DOWN_TIME);
    RFX_ExtDecimal(pFX, "JOB_TIME", m_JOB_TIME);
    RFX_ExtDecimal(pFX, "MAX_DEVIATION", m_MAX_DEVIATION);
    RFX_ExtText(pFX, "PRES_CTL_EQUIP_USED_IND", m_PRES_CTL_EQUIP_USED_IND);
    RFX_ExtText(pFX, "MECH_ASSIST_IND", m_MECH_ASSIST_IND);
    RFX_ExtText(pFX, "REMARK", m_REMARK, 40000);
}

// ---------------------------------------------------------------------------------------------
// CWirelineTripSet

IMPLEMENT_DYNAMIC(CWirelineTripSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWirelineTripSet)

CWirelineTripSet::CWirelineTripSet(CDatabase* database)
    : CExtRecordset(database)
{
    m_nFields = 26;
    m_RUN_NO.SetDecimals(0);
    m_DENSITY.SetDecimals(1);
    m_VISCOSITY.SetDecimals(0);
    m_PH.SetDecimals(1);
    m_FLUID_LOSS.SetDecimals(1);
    m_RM.SetDecimals(4);
    m_RM_MEASURED_TEMP.SetDecimals(2);
    m_RMF.SetDecimals(4);
    m_RMF_MEASURED_TEMP.SetDecimals(2);
    m_RMC.SetDecimals(4);
    m_RMC_MEASURED_TEMP.SetDecimals(2);
    m_RM_BH.SetDecimals(4);
    m_RM_BH_TEMP.SetDecimals(2);
    m_MAX_DEPTH.SetDecimals(2);
    m_MAX_TVD.SetDecimals(2);
    m_MAX_TEMP.SetDecimals(2);
}

CString CWirelineTripSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CWirelineTripSet::GetDefaultSQL()
{
    return "ZQ_WELL_LOG_TRIP";
}

void CWirelineTripSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "JOB_ID", m_JOB_ID);
    RFX_ExtDecimal(pFX, "RUN_NO", m_RUN_NO);
    RFX_ExtText(pFX, "DRILLING_FLUID", m_DRILLING_FLUID);
    RFX_ExtDecimal(pFX, "DENSITY", m_DENSITY);
    RFX_ExtDecimal(pFX, "VISCOSITY", m_VISCOSITY);
    RFX_ExtDecimal(pFX, "PH", m_PH);
    RFX_ExtDecimal(pFX, "FLUID_LOSS", m_FLUID_LOSS);
    RFX_ExtDecimal(pFX, "RM", m_RM);
    RFX_ExtDecimal(pFX, "RM_MEASURED_TEMP", m_RM_MEASURED_TEMP);
    RFX_ExtDecimal(pFX, "RMF", m_RMF);
    RFX_ExtDecimal(pFX, "RMF_MEASURED_TEMP", m_RMF_MEASURED_TEMP);
    RFX_ExtDecimal(pFX, "RMC", m_RMC);
    RFX_ExtDecimal(pFX, "RMC_MEASURED_TEMP", m_RMC_MEASURED_TEMP);
    RFX_ExtDecimal(pFX, "RM_BH", m_RM_BH);
    RFX_ExtDecimal(pFX, "RM_BH_TEMP", m_RM_BH_TEMP);
    RFX_ExtText(pFX, "RMF_SOURCE", m_RMF_SOURCE);
    RFX_ExtText(pFX, "RMC_SOURCE", m_RMC_SOURCE);
    RFX_ExtDecimal(pFX, "MAX_DEPTH", m_MAX_DEPTH);
    RFX_ExtDecimal(pFX, "MAX_TVD", m_MAX_TVD);
    RFX_ExtDecimal(pFX, "MAX_TEMP", m_MAX_TEMP);
    RFX_ExtDate(pFX, "ON_BOTTOM_DATE", m_ON_BOTTOM_DATE);
    RFX_ExtDate(pFX, "TRIP_DATE", m_TRIP_DATE);
    RFX_ExtText(pFX, "LOGGING_TOOLS", m_LOGGING_TOOLS, 40000);
    RFX_ExtText(pFX, "HOLE_CONDITION_REMARK", m_HOLE_CONDITION_REMARK, 40000);
    RFX_ExtText(pFX, "REMARK", m_REMARK, 40000);
}
