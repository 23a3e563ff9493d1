// The wireline logging tables of a well: one row per logging job (ZQ_WELL_LOG_JOB) and one per
// run of a job into the hole (ZQ_WELL_LOG_TRIP).
#pragma once

#include "db/ExtRecordset.h"

// ZQ_WELL_LOG_JOB.
class CWirelineLoggingSet : public CExtRecordset {
    DECLARE_DYNAMIC(CWirelineLoggingSet)
public:
    explicit CWirelineLoggingSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The record in binding order (REMARK only from files of 1.92 on); a logging date out of
    // range is stored as NULL.
    void Serialize(CArchive& ar) override;
    // Well and job; empty without a job.
    void BuildKeyFilter() override;

    CString m_UWI;
    CString m_JOB_ID;
    TIMESTAMP_STRUCT m_LOGGING_DATE{};
    CString m_LOGGING_COMPANY;
    CString m_LOGGING_ENGINEER;
    CString m_WITNESS;
    CString m_DISTRICT;
    CString m_UNIT_NO;
    CDecimalString m_BIT_SIZE;
    CDecimalString m_DRILLER_TOTAL_DEPTH;
    CDecimalString m_DRILLER_TOTAL_TVD;
    CDecimalString m_STEEL_LINE_DEPTH;
    CDecimalString m_DRILLER_CASING_DEPTH;
    CDecimalString m_DRILLER_CASING_TVD;
    CDecimalString m_DRILLER_CASING_SIZE;
    CDecimalString m_LOGGER_CASING_DEPTH;
    CDecimalString m_LOGGER_CASING_TVD;
    CDecimalString m_LOST_TIME;
    CDecimalString m_LOGGER_DOWN_TIME;
    CDecimalString m_JOB_TIME;
    CDecimalString m_MAX_DEVIATION;
    CString m_PRES_CTL_EQUIP_USED_IND;
    CString m_MECH_ASSIST_IND;
    CString m_REMARK;
};

// ZQ_WELL_LOG_TRIP; a trip belongs to the job of the same UWI and JOB_ID.
class CWirelineTripSet : public CExtRecordset {
    DECLARE_DYNAMIC(CWirelineTripSet)
public:
    explicit CWirelineTripSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The record in binding order; dates out of range are stored as NULL.
    void Serialize(CArchive& ar) override;
    // Well, job and run; empty without a run number.
    void BuildKeyFilter() override;

    CString m_UWI;
    CString m_JOB_ID;
    CDecimalString m_RUN_NO;
    CString m_DRILLING_FLUID;
    CDecimalString m_DENSITY;
    CDecimalString m_VISCOSITY;
    CDecimalString m_PH;
    CDecimalString m_FLUID_LOSS;
    CDecimalString m_RM;
    CDecimalString m_RM_MEASURED_TEMP;
    CDecimalString m_RMF;
    CDecimalString m_RMF_MEASURED_TEMP;
    CDecimalString m_RMC;
    CDecimalString m_RMC_MEASURED_TEMP;
    CDecimalString m_RM_BH;
    CDecimalString m_RM_BH_TEMP;
    CString m_RMF_SOURCE;
    CString m_RMC_SOURCE;
    CDecimalString m_MAX_DEPTH;
    CDecimalString m_MAX_TVD;
    CDecimalString m_MAX_TEMP;
    TIMESTAMP_STRUCT m_ON_BOTTOM_DATE{};
    TIMESTAMP_STRUCT m_TRIP_DATE{};
    CString m_LOGGING_TOOLS;
    CString m_HOLE_CONDITION_REMARK;
    CString m_REMARK;
};
