// Operations records of a well: MDT runs (ZQ_MDT_RUN) and their measured points (ZQ_MDT), the
// gas readings of a daily report's depth intervals (ZQ_GAS_SUMMARY) and the mud type by depth
// interval (ZQ_MUD_TYPE).
#pragma once

#include "db/ExtRecordset.h"

// ZQ_MDT_RUN.
class CMdtRunSet : public CExtRecordset {
    DECLARE_DYNAMIC(CMdtRunSet)
public:
    explicit CMdtRunSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The record in binding order, read only from files of 9.0.0.5 on (an older file's record has
    // no fields and is not stored); the test date is taken as read.
    void Serialize(CArchive& ar) override;
    // The run number.
    CString GetGroupKey() override;
    // Well and run; empty unless both are set.
    void BuildKeyFilter() override;

    CString m_UWI;
    CDecimalString m_RUN_NO;
    TIMESTAMP_STRUCT m_TEST_DATE{};
    CString m_GEOLOGIST;
    CString m_TOOL_TYPE;
    CString m_SERVICE_COMPANY;
    CString m_SERVICE_REP;
    CString m_COMMENT;
    CString m_DISPLAY;
};

// ZQ_MDT: the measured points of the runs.
class CMDTSet : public CExtRecordset {
    DECLARE_DYNAMIC(CMDTSet)
public:
    explicit CMDTSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The record in binding order, read only from files of 9.0.0.5 on.
    void Serialize(CArchive& ar) override;
    // The run number.
    CString GetGroupKey() override;
    // Well and run (not the point): empty unless both are set.
    void BuildKeyFilter() override;

    CString m_UWI;
    CDecimalString m_RUN_NO;
    CDecimalString m_SEQ_NO;
    CDecimalString m_MEASURED_DEPTH;
    CDecimalString m_TVD_DEPTH;
    CDecimalString m_SSL_DEPTH;
    CDecimalString m_DISPLAY_DEPTH;
    CDecimalString m_HP_BEFORE;
    CDecimalString m_HP_AFTER;
    CDecimalString m_FORM_P;
    CDecimalString m_EFW_CC;
    CDecimalString m_TEMPERATURE;
    CDecimalString m_MOB_MDCP;
    CString m_FORMATION;
    CString m_COMMENT;
};

// ZQ_GAS_SUMMARY.
class CGasSummarySet : public CExtRecordset {
    DECLARE_DYNAMIC(CGasSummarySet)
public:
    explicit CGasSummarySet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The record in binding order; a report date out of range is stored as NULL.
    void Serialize(CArchive& ar) override;
    // Well and report date in the server kind's date form, then the top depth when set; empty
    // when the report date has no date form (NULL or invalid).
    void BuildKeyFilter() override;
    // The import method when one is set, else 2.
    int GetImportMethod() override;

    CString m_UWI;
    TIMESTAMP_STRUCT m_REPORT_DATE{};
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CDecimalString m_TG_MIN;
    CDecimalString m_TG_MAX;
    CDecimalString m_C1_MIN;
    CDecimalString m_C1_MAX;
    CDecimalString m_C2_MIN;
    CDecimalString m_C2_MAX;
    CDecimalString m_C3_MIN;
    CDecimalString m_C3_MAX;
    CDecimalString m_IC4_MIN;
    CDecimalString m_IC4_MAX;
    CDecimalString m_NC4_MIN;
    CDecimalString m_NC4_MAX;
    CDecimalString m_IC5_MIN;
    CDecimalString m_IC5_MAX;
    CDecimalString m_NC5_MIN;
    CDecimalString m_NC5_MAX;
    CString m_REMARK;
};

// ZQ_MUD_TYPE; its depths have no decimals, unlike those of the other depth tables.
class CMudTypeSet : public CExtRecordset {
    DECLARE_DYNAMIC(CMudTypeSet)
public:
    explicit CMudTypeSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // Well and top depth; empty without a top depth.
    void BuildKeyFilter() override;
    // Empties the four columns.
    void ClearFields() override;

    CString m_UWI;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_NAME;
};
