// Table classes for free-text geology descriptions: description texts of a well
// (ZQ_GEOLOGY_DESC_TEXT), lithology summaries of the daily reports (ZQ_LITH_DESC_SUMMARY) and
// description templates (ZQ_LITH_DESC_TEMPLATE), with three one-column queries.
#pragma once

#include "db/ExtRecordset.h"

// CGeologyDescTextSet (table ZQ_GEOLOGY_DESC_TEXT): sample and core description texts, per depth
// interval and heading.
class CGeologyDescTextSet : public CExtRecordset {
    DECLARE_DYNAMIC(CGeologyDescTextSet)
public:
    explicit CGeologyDescTextSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The export record; files before 3.1 lack the three ZX_ columns (read as empty).
    void Serialize(CArchive& ar) override;
    // "UWI = 'U' AND TOP_DEPTH = t  AND BASE_DEPTH = b AND HEADING = 'h'"; empty when the heading
    // or a depth is empty.
    void BuildKeyFilter() override;
    // The run's import method, 2 when none is set.
    int GetImportMethod() override;

    CString m_UWI;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_HEADING;
    CDecimalString m_ROCK_PCT;
    CString m_DESC_TYPE;
    CString m_TEXT;
    CString m_LONG_HEADING;
    CString m_LONG_TEXT;
    CString m_ZX_ROCK_TYPE;
    CString m_ZX_ROCK_MODIFIER;
    CString m_ZX_ROCK_COLOR;
};

// CLithDescSummarySet (table ZQ_LITH_DESC_SUMMARY): lithology summaries of the daily reports, per
// report date and depth interval.
class CLithDescSummarySet : public CExtRecordset {
    DECLARE_DYNAMIC(CLithDescSummarySet)
public:
    explicit CLithDescSummarySet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The export record; a report date that needs repair is stored as NULL.
    void Serialize(CArchive& ar) override;
    // "UWI = 'U' AND REPORT_DATE = " + the date as the server kind writes it, then
    // " AND TOP_DEPTH = t" when the top depth is set; empty without a valid date.
    void BuildKeyFilter() override;
    // The run's import method, 2 when none is set.
    int GetImportMethod() override;

    CString m_UWI;
    TIMESTAMP_STRUCT m_REPORT_DATE{};
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_REMARK;
};

// CLithDescTpSet (table ZQ_LITH_DESC_TEMPLATE): description templates: per template the rock codes
// and the properties it lists.
class CLithDescTpSet : public CExtRecordset {
    DECLARE_DYNAMIC(CLithDescTpSet)
public:
    explicit CLithDescTpSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // "TP_ID = 't'"; empty without a template.
    void BuildKeyFilter() override;

    CString m_TP_ID;
    CString m_ROCK_TYPE;
    CDecimalString m_SEQ_NO;
    CDecimalString m_PROPERTY_ID;
};

// CDistinctLithDescTpSet (query over ZQ_LITH_DESC_TEMPLATE): the distinct template identifiers (a
// query).
class CDistinctLithDescTpSet : public CExtRecordset {
    DECLARE_DYNAMIC(CDistinctLithDescTpSet)
public:
    explicit CDistinctLithDescTpSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_TP_ID;
};

// CMaxTopDepthGeologyDescTextSet (query over ZQ_GEOLOGY_DESC_TEXT): the highest top depth of the
// description texts (a query).
class CMaxTopDepthGeologyDescTextSet : public CExtRecordset {
    DECLARE_DYNAMIC(CMaxTopDepthGeologyDescTextSet)
public:
    explicit CMaxTopDepthGeologyDescTextSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CDecimalString m_MAX_TOP_DEPTH;
};

// CPctUsedGeologyDescTextSet (query over ZQ_GEOLOGY_DESC_TEXT): the sum of the rock shares of the
// description texts (a query).
class CPctUsedGeologyDescTextSet : public CExtRecordset {
    DECLARE_DYNAMIC(CPctUsedGeologyDescTextSet)
public:
    explicit CPctUsedGeologyDescTextSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CDecimalString m_SUM_ROCK_PCT;
};
