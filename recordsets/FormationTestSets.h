// The formation-test tables of a well: one row per test (ZQ_WELL_FORMATION_TEST) and one per
// observed period of a test (ZQ_WELL_TEST_PERIOD).
#pragma once

#include "db/ExtRecordset.h"

// ZQ_WELL_FORMATION_TEST.
class CWellTestSet : public CExtRecordset {
    DECLARE_DYNAMIC(CWellTestSet)
public:
    explicit CWellTestSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The record in binding order; a test date out of range is stored as NULL.
    void Serialize(CArchive& ar) override;
    // Well, run, test number and type; empty without a test number.
    void BuildKeyFilter() override;

    CString m_UWI;
    CDecimalString m_RUN_NO;
    CString m_TEST_NO;
    CString m_TEST_TYPE;
    TIMESTAMP_STRUCT m_TEST_DATE{};
    CString m_MISRUN_IND;
    CString m_CLOSE_CHAMBER_COMPANY;
    CString m_CLOSE_CHAMBER_REP;
    CString m_REPORT_TOP_FORMATION;
    CString m_REPORT_BOTTOM_FORMATION;
    CDecimalString m_REPORT_TEMP;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_TOP_TVD;
    CDecimalString m_BASE_DEPTH;
    CDecimalString m_BASE_TVD;
    CDecimalString m_TOTAL_DEPTH;
    CDecimalString m_TOTAL_TVD;
    CString m_TESTING_COMPANY;
    CString m_TESTING_COMPANY_REP;
    CString m_TRUCK_NUMBER;
    CString m_HOLE_CONDITIONS;
    // A number kept exactly as written (bound as text: 12.50 stays 12.50).
    CDecimalString m_TOOL_CHASED_DISTANCE;
    CDecimalString m_MUD_DROP;
    CString m_STRING_EQUIPMENTS;
    CString m_CUSHIONS;
    CString m_MUDS;
    CString m_FLUID_REC_REMARK;
    CString m_FLUID_REC_ANAL_REMARK;
    CString m_GENERAL_REMARK;
};

// ZQ_WELL_TEST_PERIOD; a period belongs to the test of the same UWI, RUN_NO, TEST_NO, TEST_TYPE.
class CWellTestPeriodSet : public CExtRecordset {
    DECLARE_DYNAMIC(CWellTestPeriodSet)
public:
    explicit CWellTestPeriodSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // Well, run, test number and type, and period; empty without a period number.
    void BuildKeyFilter() override;

    CString m_UWI;
    CDecimalString m_RUN_NO;
    CString m_TEST_NO;
    CString m_TEST_TYPE;
    CDecimalString m_PERIOD_OBS_NO;
    CString m_PERIOD_TYPE;
    CDecimalString m_DURATION;
    CDecimalString m_START_PRESSURE;
    CDecimalString m_END_PRESSURE;
    CString m_SURFACE_CHOKE_TYPE;
    CDecimalString m_SURFACE_CHOKE_DIAM;
    CString m_FLOW_RATE_UNITS;
    CString m_FLOW_RATES;
    CString m_FLOW_DESC;
};
