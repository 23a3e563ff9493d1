// Table classes for the lithology logs of a well (ZQ_LITH_LOG), their described intervals
// (ZQ_LITH_INTERVAL) and the well's interbed rows (ZQ_LITH_INTERBEDS).
#pragma once

#include "db/ExtRecordset.h"

// CLithLogSet (table ZQ_LITH_LOG): the lithology logs of a well, each covering a depth range.
class CLithLogSet : public CExtRecordset {
    DECLARE_DYNAMIC(CLithLogSet)
public:
    explicit CLithLogSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // "UWI = 'U' AND ID = 'L'"; an empty ID as "(ID = '' OR ID IS NULL)".
    void BuildKeyFilter() override;

    CString m_UWI;
    CString m_ID;
    CString m_SOURCE;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    TIMESTAMP_STRUCT m_LOGGED_DATE{};
};

// CLithIntervalSet (table ZQ_LITH_INTERVAL): the described intervals of a lithology log.
class CLithIntervalSet : public CExtRecordset {
    DECLARE_DYNAMIC(CLithIntervalSet)
public:
    explicit CLithIntervalSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // UWI, LITH_LOG_ID and both depths; empty unless both depths are set.
    void BuildKeyFilter() override;
    int GetImportMethod() override;

    CString m_UWI;
    CString m_LITH_LOG_ID;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_CYCLE_BED;
    CString m_STRUCTURE_TYPE;
    CString m_THIN_BED_IND;
    CString m_SAMPLE_QUAL;
    CString m_NO_DATA_DESC;
    CString m_SAMPLE_ID;
};

// CLithInterbedSet (table ZQ_LITH_INTERBEDS): the interbedded-lithology rows of a well.
class CLithInterbedSet : public CExtRecordset {
    DECLARE_DYNAMIC(CLithInterbedSet)
public:
    explicit CLithInterbedSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Files before 7.0 carry no interbeds: such a record reads nothing and stays empty. In newer
    // files an empty MAIN_LITHOLOGY, SEC_LITHOLOGY or BEDDING_TYPE becomes "MT".
    void Serialize(CArchive& ar) override;
    // UWI alone; empty when UWI is empty.
    void BuildKeyFilter() override;

    CString m_UWI;
    CString m_ID;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_MAIN_LITHOLOGY;
    CString m_SEC_LITHOLOGY;
    CDecimalString m_TOP_PERCENT;
    CDecimalString m_BASE_PERCENT;
    CString m_BEDDING_TYPE;
    CString m_SEC_GRAIN_SIZE_FROM;
    CString m_SEC_GRAIN_SIZE_TO;
    CString m_SEC_CARB_TEX_FROM;
    CString m_SEC_CARB_TEX_TO;
    CString m_INCLINED;
};

// CLogIntervalSet (query over ZQ_LITH_INTERVAL): the lowest top and the highest base of the
// intervals.
class CLogIntervalSet : public CExtRecordset {
    DECLARE_DYNAMIC(CLogIntervalSet)
public:
    explicit CLogIntervalSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CDecimalString m_MIN_TOP_DEPTH;
    CDecimalString m_MAX_BASE_DEPTH;
};
