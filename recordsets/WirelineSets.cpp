/*
 * Binds ZQ_WELL_LOG_JOB (logging jobs) and ZQ_WELL_LOG_TRIP (the runs of each job) to recordsets
 * that archive through SerializeRecord. Their key filters narrow a set to one job, by UWI and
 * JOB_ID, or to one trip, by adding RUN_NO. Each filter is cleared first and stays empty when the
 * last key column is empty.
 */
#include "recordsets/WirelineSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"

// ---------------------------------------------------------------------------------------------
// CWirelineLoggingSet

IMPLEMENT_DYNAMIC(CWirelineLoggingSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWirelineLoggingSet)

CWirelineLoggingSet::CWirelineLoggingSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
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
    // LOGGING_DATE is exchanged with RFX_ExtDate, the only date column in this set.
    RFX_ExtDate(pFX, "LOGGING_DATE", m_LOGGING_DATE);
    RFX_ExtText(pFX, "LOGGING_COMPANY", m_LOGGING_COMPANY);
    RFX_ExtText(pFX, "LOGGING_ENGINEER", m_LOGGING_ENGINEER);
    RFX_ExtText(pFX, "WITNESS", m_WITNESS);
    RFX_ExtText(pFX, "DISTRICT", m_DISTRICT);
    RFX_ExtText(pFX, "UNIT_NO", m_UNIT_NO);
    RFX_ExtDecimal(pFX, "BIT_SIZE", m_BIT_SIZE, 2);
    RFX_ExtDecimal(pFX, "DRILLER_TOTAL_DEPTH", m_DRILLER_TOTAL_DEPTH, 2);
    RFX_ExtDecimal(pFX, "DRILLER_TOTAL_TVD", m_DRILLER_TOTAL_TVD, 2);
    RFX_ExtDecimal(pFX, "STEEL_LINE_DEPTH", m_STEEL_LINE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "DRILLER_CASING_DEPTH", m_DRILLER_CASING_DEPTH, 2);
    RFX_ExtDecimal(pFX, "DRILLER_CASING_TVD", m_DRILLER_CASING_TVD, 2);
    RFX_ExtDecimal(pFX, "DRILLER_CASING_SIZE", m_DRILLER_CASING_SIZE, 2);
    RFX_ExtDecimal(pFX, "LOGGER_CASING_DEPTH", m_LOGGER_CASING_DEPTH, 2);
    RFX_ExtDecimal(pFX, "LOGGER_CASING_TVD", m_LOGGER_CASING_TVD, 2);
    RFX_ExtDecimal(pFX, "LOST_TIME", m_LOST_TIME, 2);
    RFX_ExtDecimal(pFX, "LOGGER_DOWN_TIME", m_LOGGER_DOWN_TIME, 2);
    RFX_ExtDecimal(pFX, "JOB_TIME", m_JOB_TIME, 2);
    // MAX_DEVIATION is exchanged with 1 as its last argument; the other decimal columns in this
    // set use 2.
    RFX_ExtDecimal(pFX, "MAX_DEVIATION", m_MAX_DEVIATION, 1);
    RFX_ExtText(pFX, "PRES_CTL_EQUIP_USED_IND", m_PRES_CTL_EQUIP_USED_IND);
    RFX_ExtText(pFX, "MECH_ASSIST_IND", m_MECH_ASSIST_IND);
    // REMARK is the only column after this marker.
    RFX_Since(pFX, "1.92");
    RFX_ExtText(pFX, "REMARK", m_REMARK, 40000);
}

void CWirelineLoggingSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CWirelineLoggingSet::BuildKeyFilter()
{
    // Cleared first so the previous record's filter does not remain when JOB_ID is empty.
    m_strKeyFilter.Empty();
    // Only JOB_ID is tested, so an empty UWI still yields a filter. With JOB_ID empty the filter
    // stays empty; with UWI "W1" and JOB_ID "J1" it tests both columns.
    if (!m_JOB_ID.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).Text(" AND JOB_ID = ", m_JOB_ID);
}

// ---------------------------------------------------------------------------------------------
// CWirelineTripSet

IMPLEMENT_DYNAMIC(CWirelineTripSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWirelineTripSet)

CWirelineTripSet::CWirelineTripSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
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
    RFX_ExtDecimal(pFX, "RUN_NO", m_RUN_NO, 0);
    RFX_ExtText(pFX, "DRILLING_FLUID", m_DRILLING_FLUID);
    RFX_ExtDecimal(pFX, "DENSITY", m_DENSITY, 1);
    RFX_ExtDecimal(pFX, "VISCOSITY", m_VISCOSITY, 0);
    RFX_ExtDecimal(pFX, "PH", m_PH, 1);
    RFX_ExtDecimal(pFX, "FLUID_LOSS", m_FLUID_LOSS, 1);
    // RM, RMF, RMC and RM_BH are exchanged with 4 as their last argument; their temperatures use
    // 2.
    RFX_ExtDecimal(pFX, "RM", m_RM, 4);
    RFX_ExtDecimal(pFX, "RM_MEASURED_TEMP", m_RM_MEASURED_TEMP, 2);
    RFX_ExtDecimal(pFX, "RMF", m_RMF, 4);
    RFX_ExtDecimal(pFX, "RMF_MEASURED_TEMP", m_RMF_MEASURED_TEMP, 2);
    RFX_ExtDecimal(pFX, "RMC", m_RMC, 4);
    RFX_ExtDecimal(pFX, "RMC_MEASURED_TEMP", m_RMC_MEASURED_TEMP, 2);
    RFX_ExtDecimal(pFX, "RM_BH", m_RM_BH, 4);
    RFX_ExtDecimal(pFX, "RM_BH_TEMP", m_RM_BH_TEMP, 2);
    RFX_ExtText(pFX, "RMF_SOURCE", m_RMF_SOURCE);
    RFX_ExtText(pFX, "RMC_SOURCE", m_RMC_SOURCE);
    RFX_ExtDecimal(pFX, "MAX_DEPTH", m_MAX_DEPTH, 2);
    RFX_ExtDecimal(pFX, "MAX_TVD", m_MAX_TVD, 2);
    RFX_ExtDecimal(pFX, "MAX_TEMP", m_MAX_TEMP, 2);
    RFX_ExtDate(pFX, "ON_BOTTOM_DATE", m_ON_BOTTOM_DATE);
    RFX_ExtDate(pFX, "TRIP_DATE", m_TRIP_DATE);
    // LOGGING_TOOLS, HOLE_CONDITION_REMARK and REMARK are the three columns here given a size of
    // 40000.
    RFX_ExtText(pFX, "LOGGING_TOOLS", m_LOGGING_TOOLS, 40000);
    RFX_ExtText(pFX, "HOLE_CONDITION_REMARK", m_HOLE_CONDITION_REMARK, 40000);
    RFX_ExtText(pFX, "REMARK", m_REMARK, 40000);
}

void CWirelineTripSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CWirelineTripSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // Tests the text held in the decimal, so an empty RUN_NO leaves the filter empty. RUN_NO is
    // added with Number, while UWI and JOB_ID are added with Text.
    if (!m_RUN_NO.m_strText.IsEmpty())
        m_strKeyFilter =
            CKeyFilter().Text("UWI = ", m_UWI).Text(" AND JOB_ID = ", m_JOB_ID).Number(" AND RUN_NO = ", m_RUN_NO);
}
