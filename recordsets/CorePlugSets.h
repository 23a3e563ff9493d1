// Core-plug analyses of a well (plug groups, ZQ_CORE_PLUG_DATA_GROUP, and their measurements,
// ZQ_CORE_PLUG_DATA) and its sidewall cores (runs, ZQ_SIDEWALL_CORE_RUN, and the cores taken on
// each run, ZQ_SIDEWALL_CORE). Sidewall records of files before 5.1.1 carry no fields.
#pragma once

#include "db/ExtRecordset.h"

// ZQ_CORE_PLUG_DATA_GROUP.
class CCorePlugGroupSet : public CExtRecordset {
    DECLARE_DYNAMIC(CCorePlugGroupSet)
public:
    explicit CCorePlugGroupSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    CString m_UWI;
    CString m_GROUP_ID;
    CString m_REMARKS;
};

// ZQ_CORE_PLUG_DATA: saturations, permeabilities, densities and porosities of each sample.
class CCorePlugDataSet : public CExtRecordset {
    DECLARE_DYNAMIC(CCorePlugDataSet)
public:
    explicit CCorePlugDataSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    CString m_UWI;
    CString m_GROUP_ID;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_SAMPLE_NO;
    CDecimalString m_REP_LENGTH;
    CDecimalString m_ACTUAL_LENGTH;
    CDecimalString m_ST_BLK_MASS_FRC_OIL;
    CDecimalString m_ST_BLK_MASS_FRC_WTR;
    CDecimalString m_ST_BLK_MASS_FRC_SOLIDS;
    CDecimalString m_ST_BLK_MASS_FRC_FLUIDS;
    CDecimalString m_ST_BLK_MASS_FRC_TOTAL;
    CDecimalString m_ST_GRAIN_MASS_FRC_OIL;
    CDecimalString m_ST_GRAIN_MASS_FRC_WTR;
    CString m_SAMPLE_CODE;
    CDecimalString m_ST_PORE_VOL_OIL;
    CDecimalString m_ST_PORE_VOL_WTR;
    CDecimalString m_ST_FRC_PORE_VOL_OIL;
    CDecimalString m_ST_FRC_PORE_VOL_WTR;
    CDecimalString m_GAS_PERM_KAIR;
    CDecimalString m_GAS_PERM_KMAX;
    CDecimalString m_GAS_PERM_K90;
    CDecimalString m_GAS_PERM_KV;
    CDecimalString m_DEN_GRAIN;
    CDecimalString m_DEN_BULK;
    CDecimalString m_POR_MEAS;
    CDecimalString m_POR_CALC;
    CDecimalString m_POR_HE;
    CString m_REMARKS;

    // Scaling of fractions in the record line: 1 shows fractions as percents (times 100),
    // 2 percents as fractions (divided by 100), any other value leaves them as they are.
    int m_nPercentMode = 0;

    // The current row as one fixed-width line of 100 characters: depths and length, the bulk
    // mass fractions (scaled, -99.999 / -99.99 when 0 or less), the sample number and "SGS".
    // Empty while the set is not open.
    CString FormatRecordLine() override;
    // Multiplies by 100 (mode 1) or divides by 100 (mode 2); other modes leave the value.
    void ScalePercent(double& value) const;

protected:
    // Fields 10 to 12 travel in reverse order.
    const char* GetRecordOrder() const override
    {
        return "ST_BLK_MASS_FRC_TOTAL ST_BLK_MASS_FRC_FLUIDS ST_BLK_MASS_FRC_SOLIDS";
    }
};

// ZQ_SIDEWALL_CORE_RUN.
class CSideWallCoreRunSet : public CExtRecordset {
    DECLARE_DYNAMIC(CSideWallCoreRunSet)
public:
    explicit CSideWallCoreRunSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    CString m_UWI;
    CDecimalString m_RUN_NO;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    TIMESTAMP_STRUCT m_TEST_DATE{};
    CString m_GEOLOGIST;
    CString m_SERVICE_COMPANY;
    CString m_TOOL_TYPE;
    CDecimalString m_CORES_REQUESTED;
    CDecimalString m_CORES_OBTAINED;
    CDecimalString m_CORES_LOST;
    CString m_DISPLAY;

protected:
    // The run's date is not part of its record.
    const char* GetRecordOrder() const override { return "-TEST_DATE"; }
};

// ZQ_SIDEWALL_CORE: the cores taken on a sidewall run.
class CSideWallCoreSet : public CExtRecordset {
    DECLARE_DYNAMIC(CSideWallCoreSet)
public:
    explicit CSideWallCoreSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    CString m_UWI;
    CDecimalString m_RUN_NO;
    CDecimalString m_CORE_NO;
    CDecimalString m_TV_DEPTH;
    CDecimalString m_MEASURED_DEPTH;
    CDecimalString m_RECOVERED;
    CString m_ROCK_TYPE;
    CString m_ROCK_TYPE_LONG;
    CString m_REMARK_LONG;
    CString m_REMARK;
    CString m_FLUOR;
    CString m_STAIN;
    CString m_DISPLAY;
    CString m_LOST;

protected:
    const char* GetRecordOrder() const override { return "REMARK REMARK_LONG"; }
};

// Places the text in a field of exactly `width` characters: alignment 1 fills from the left and
// cuts at the right; alignment 2 (numbers) first makes two decimals (12 -> 12.00, 12.5 -> 12.50,
// 12. -> 12.0), then fills from the right and drops leading characters; any other alignment
// leaves the text as it is.
void FormatField(CString& text, int width, int alignment);
// FormatField without the decimals of numbers.
void PadField(CString& text, int width, int alignment);
