// Core-plug analyses of a well (plug groups, ZQ_CORE_PLUG_DATA_GROUP, and their measurements,
// ZQ_CORE_PLUG_DATA) and its sidewall cores (runs, ZQ_SIDEWALL_CORE_RUN, and the cores taken on
// each run, ZQ_SIDEWALL_CORE).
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
};

// ZQ_SIDEWALL_CORE_RUN.
class CSideWallCoreRunSet : public CExtRecordset {
    DECLARE_DYNAMIC(CSideWallCoreRunSet)
public:
    explicit CSideWallCoreRunSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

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
};

// ZQ_SIDEWALL_CORE: the cores taken on a sidewall run.
class CSideWallCoreSet : public CExtRecordset {
    DECLARE_DYNAMIC(CSideWallCoreSet)
public:
    explicit CSideWallCoreSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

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
};
