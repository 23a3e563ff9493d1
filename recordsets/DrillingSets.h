// A well's drilling records: drill bit runs (ZQ_BIT_RECORD), casing strings
// (ZQ_WELL_CASING_STRING) and abandonment plugs (ZQ_WELL_ABANDONMENT_PLUG).
#pragma once

#include "db/ExtRecordset.h"

// ZQ_BIT_RECORD: one row per bit run, keyed by UWI and BIT_NO. SEQ_NO is a number kept as
// written; the PUMPn_STOKE_LENGTH names are the schema's own.
class CBitRecordSet : public CExtRecordset {
    DECLARE_DYNAMIC(CBitRecordSet)
public:
    explicit CBitRecordSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // "UWI = 'U' AND BIT_NO = 'B'"; empty when BIT_NO is empty.
    void BuildKeyFilter() override;

protected:
    const char* GetRecordOrder() const override;

public:

    CString m_UWI;
    CString m_BIT_NO;
    CString m_MAKE;
    CString m_BIT_TYPE;
    CDecimalString m_IADC_SERIES;
    CDecimalString m_IADC_TYPE;
    CString m_SERIAL_NO;
    CDecimalString m_BIT_SIZE;
    CDecimalString m_NOZZLE1_SIZE;
    CDecimalString m_NOZZLE2_SIZE;
    CDecimalString m_NOZZLE3_SIZE;
    CDecimalString m_NOZZLE4_SIZE;
    CDecimalString m_TFA;
    CDecimalString m_DEPTH_IN;
    CDecimalString m_DEPTH_OUT;
    CDecimalString m_ROTATING_HOURS;
    CDecimalString m_AVE_DRILL_RATE;
    CDecimalString m_TOTAL_ROTATING_HOURS;
    CString m_FORMATION_DRILLED;
    CDecimalString m_FOB_MIN;
    CDecimalString m_FOB_MAX;
    CDecimalString m_RPM_MIN;
    CDecimalString m_RPM_MAX;
    CDecimalString m_SPP_MIN;
    CDecimalString m_SPP_MAX;
    CDecimalString m_MUD_DENSITY_MIN;
    CDecimalString m_MUD_DENSITY_MAX;
    CDecimalString m_FUNNEL_VISCOSITY_MIN;
    CDecimalString m_FUNNEL_VISCOSITY_MAX;
    CDecimalString m_DRIFT_ANGLE_MIN;
    CDecimalString m_DRIFT_ANGLE_MAX;
    CString m_PUMP1_MODEL;
    CString m_PUMP1_SIZE;
    CString m_PUMP1_TYPE;
    CDecimalString m_PUMP1_PISTON_ROD_DIAM;
    CDecimalString m_PUMP1_LINER_SIZE;
    CDecimalString m_PUMP1_STOKE_LENGTH;
    CDecimalString m_PUMP1_SPM;
    CDecimalString m_PUMP1_EFFICIENCY;
    CDecimalString m_PUMP1_OUTPUT;
    CString m_PUMP2_MODEL;
    CString m_PUMP2_SIZE;
    CString m_PUMP2_TYPE;
    CDecimalString m_PUMP2_PISTON_ROD_DIAM;
    CDecimalString m_PUMP2_LINER_SIZE;
    CDecimalString m_PUMP2_STOKE_LENGTH;
    CDecimalString m_PUMP2_SPM;
    CDecimalString m_PUMP2_EFFICIENCY;
    CDecimalString m_PUMP2_OUTPUT;
    CDecimalString m_ANNULAR_VELOCITY_DC;
    CDecimalString m_ANNULAR_VELOCITY_HWDP;
    CDecimalString m_ANNULAR_VELOCITY_DP;
    CDecimalString m_BOTTOMS_UP_DEPTH;
    CDecimalString m_BOTTOMS_UP_THEORETICAL;
    CDecimalString m_BOTTOMS_UP_ACTUAL;
    CString m_IADC_INNER_ROWS;
    CString m_IADC_OUTER_ROWS;
    CString m_IADC_MAJOR_DULL_CHAR;
    CString m_IADC_LOCATION;
    CString m_IADC_SHOW_CONE_NO;
    CString m_IADC_NONSEALED_BEARING;
    CString m_IADC_SEALED_BEARING;
    CDecimalString m_IADC_GAGE;
    CString m_IADC_OTHER_DULL_CHAR;
    CString m_IADC_PULLED_REASON1;
    CString m_IADC_PULLED_REASON2;
    CString m_TBG_TEETH;
    CString m_TBG_BEARING;
    CDecimalString m_TBG_GAGE;
    CString m_BIT_COND_REMARK;
    CDecimalString m_IN_DISPLAY_DEPTH;
    CString m_IN_ALIGNMENT;
    CDecimalString m_OUT_DISPLAY_DEPTH;
    CString m_OUT_ALIGNMENT;
    CDecimalString m_SEQ_NO;
    CDecimalString m_NOZZLE1_NUM;
    CDecimalString m_NOZZLE2_NUM;
    CDecimalString m_NOZZLE3_NUM;
    CDecimalString m_NOZZLE4_NUM;
    CDecimalString m_POSX_IN;
    CDecimalString m_POSX_OUT;
    CDecimalString m_PUMP1_INT_LINER_SIZE;
    CDecimalString m_PUMP1_MAIN_LINER_SIZE;
    CDecimalString m_PUMP2_INT_LINER_SIZE;
    CDecimalString m_PUMP2_MAIN_LINER_SIZE;
    CDecimalString m_IADC_NUM;
    CString m_IADC_CHAR;
};

// ZQ_WELL_CASING_STRING: one row per casing string, keyed by UWI and a numeric ID.
class CCasingStringSet : public CExtRecordset {
    DECLARE_DYNAMIC(CCasingStringSet)
public:
    explicit CCasingStringSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The export record; files before 12 keep no DISPLAY_DEPTH.
    void Serialize(CArchive& ar) override;
    // "UWI = 'U' AND ID = n"; empty when the ID is empty.
    void BuildKeyFilter() override;

    CString m_UWI;
    CDecimalString m_ID;
    CString m_OBJ_TYPE;
    CDecimalString m_CASING_SIZE;
    CDecimalString m_HOLE_SIZE;
    CString m_JOINTS;
    CDecimalString m_JOINT_TOTAL;
    CDecimalString m_LANDED_DEPTH;
    TIMESTAMP_STRUCT m_CASING_DATE{};
    TIMESTAMP_STRUCT m_PLUG_DOWN_DATE{};
    CString m_CEMENT_REMARK;
    CString m_REMARK;
    CDecimalString m_DISPLAY_DEPTH;
    CString m_SHOW_TEXT;
    CString m_TEXT_ALIGN;
    CString m_SHOW_LEFT;
    CString m_SHOW_RIGHT;
    CString m_ABRV;
    CDecimalString m_POSX;
    CDecimalString m_VIEW_SCALE;
};

// ZQ_WELL_ABANDONMENT_PLUG: one row per plug, keyed by UWI and a text ID.
class CAbandonmentPlugSet : public CExtRecordset {
    DECLARE_DYNAMIC(CAbandonmentPlugSet)
public:
    explicit CAbandonmentPlugSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // "UWI = 'U' AND ID = 'P'"; empty when the ID is empty.
    void BuildKeyFilter() override;

    CString m_UWI;
    CString m_ID;
    CDecimalString m_BASE_DEPTH;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_CEMENT_AMOUNT;
    CDecimalString m_CEMENT_VOLUME;
    CDecimalString m_CEMENT_DENSITY;
    CString m_CEMENT_BLEND;
    TIMESTAMP_STRUCT m_PLUG_DOWN_DATE{};
    CString m_LOGGING_COMPANY;
    CString m_LOGGING_REP;
    CDecimalString m_PLUG_FELT_DEPTH;
    TIMESTAMP_STRUCT m_PLUG_FELT_DATE{};
    CString m_REMARK;
};
