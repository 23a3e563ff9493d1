// A well's drilling operations: the daily morning report (ZQ_MORNING_REPORT), the drilling date
// per depth (ZQ_DRILLING_SCHEDULE), work intervals (ZQ_WORK_SCHEDULE) and slide or rotate
// intervals (ZQ_SLIDE_ROTATE).
#pragma once

#include "db/ExtRecordset.h"

// ZQ_MORNING_REPORT: one row per report date (and depth).
class CMorningReportSet : public CExtRecordset {
    DECLARE_DYNAMIC(CMorningReportSet)
public:
    explicit CMorningReportSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // "UWI = 'U' AND REPORT_DATE = <date>[ AND REPORT_DEPTH = d]", the date as the server kind
    // writes it (#Mar 5, 2015#, 'Mar 5, 2015', '5-Mar-2015'); empty without a report date.
    void BuildKeyFilter() override;
    // The run's import method, 2 when none is set.
    int GetImportMethod() override;

    CString m_UWI;
    TIMESTAMP_STRUCT m_REPORT_DATE{};
    CDecimalString m_REPORT_DEPTH;
    CDecimalString m_REPORT_TIME;
    CDecimalString m_PROGRESS;
    CDecimalString m_DRILLING_HOURS;
    CString m_FORMATION;
    CDecimalString m_DAILY_COST;
    CString m_OPERATIONAL_STATUS;
    CString m_OPERATIONAL_SUMMARY;
    CString m_REMARK;
    CDecimalString m_ACCUML_COST;
    CDecimalString m_TVD_MORNING_DEPTH;
};

// ZQ_DRILLING_SCHEDULE: a drilling date per depth.
class CDrillingScheduleSet : public CExtRecordset {
    DECLARE_DYNAMIC(CDrillingScheduleSet)
public:
    explicit CDrillingScheduleSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // Empties every column but the date.
    void ClearFields() override;
    // "UWI = 'U' AND TOP_DEPTH = d"; empty when TOP_DEPTH is empty.
    void BuildKeyFilter() override;

    CString m_UWI;
    CDecimalString m_TOP_DEPTH;
    TIMESTAMP_STRUCT m_DRILLING_DATE{};
    CString m_DISPLAY_FORMAT;
};

// ZQ_WORK_SCHEDULE: work intervals by type with their dates, contractor and worker.
class CWorkScheduleSet : public CExtRecordset {
    DECLARE_DYNAMIC(CWorkScheduleSet)
public:
    explicit CWorkScheduleSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // Empties every column but the two dates.
    void ClearFields() override;
    // "UWI = 'U' AND OBJ_TYPE = 'T' AND TOP_DEPTH = d"; empty when TOP_DEPTH is empty.
    void BuildKeyFilter() override;

    CString m_UWI;
    CString m_OBJ_TYPE;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    TIMESTAMP_STRUCT m_START_DATE{};
    TIMESTAMP_STRUCT m_END_DATE{};
    CString m_CONTRACTOR;
    CString m_WORKER;
    CString m_REMARK;
};

// ZQ_SLIDE_ROTATE: depth intervals with a slide or rotate status.
class CSlideRotateSet : public CExtRecordset {
    DECLARE_DYNAMIC(CSlideRotateSet)
public:
    explicit CSlideRotateSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The export record; the key filter is the set's filter.
    void Serialize(CArchive& ar) override;
    // The run's import method, 2 when none is set.
    int GetImportMethod() override;

    CString m_UWI;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_STATUS;
};
