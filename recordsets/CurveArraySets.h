// The curve display data of a well: area fills between curves or to a value (ZQ_CURVE_ANALYSIS)
// and their interval scales (ZQ_CURVE_ANALYSIS_SCALE), multi-curve arrays
// (ZQ_MULTICURVE_ARRAY_GROUP, ZQ_MULTICURVE_ARRAY) and dip-meter readings (ZQ_DIP_METER_GROUP,
// ZQ_DIP_METER).
#pragma once

#include "db/ExtRecordset.h"

// ZQ_CURVE_ANALYSIS: an area fill between two curves or from a curve to a value.
class CCurveAnalysisSet : public CExtRecordset {
    DECLARE_DYNAMIC(CCurveAnalysisSet)
public:
    explicit CCurveAnalysisSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    CString m_UWI;
    CDecimalString m_ID;
    CString m_CURVE_1_ID;
    CString m_CURVE_2_ID;
    CString m_ANALYSIS_METHOD;
    CString m_ANALYSIS_MODE;
    CDecimalString m_AREA_FILL_FG_COLOR;
    CDecimalString m_FILL_TO_VALUE;
    CDecimalString m_AREA_FILL_BG_COLOR;
    CDecimalString m_SURROUND_CURVE_WIDTH;
    CString m_AREA_FILL_MAJOR_ROCK_TYPE;
    CString m_AREA_FILL_ROCK_MODIFIER;
    CString m_AREA_FILL_ROCK_COLOR;
};

// ZQ_CURVE_ANALYSIS_SCALE: the scale of a fill over a depth interval.
class CCurveAnalysisScaleSet : public CExtRecordset {
    DECLARE_DYNAMIC(CCurveAnalysisScaleSet)
public:
    explicit CCurveAnalysisScaleSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    CString m_UWI;
    CDecimalString m_ID;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_BACKUP_SCALE_TYPE;
    CDecimalString m_LEFT_SCALE;
    CDecimalString m_RIGHT_SCALE;
};

// ZQ_MULTICURVE_ARRAY_GROUP: curves drawn together with one colour ramp.
class CMultiArrayGroupSet : public CExtRecordset {
    DECLARE_DYNAMIC(CMultiArrayGroupSet)
public:
    explicit CMultiArrayGroupSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    CString m_UWI;
    CString m_GROUP_ID;
    CDecimalString m_RIGHT_SCALE;
    CDecimalString m_LEFT_SCALE;
    CString m_UNITS;
    CString m_ID;
    CDecimalString m_FROM_RGB;
    CDecimalString m_TO_RGB;
    CString m_REMARK;
    CDecimalString m_MID_RGB;
};

// ZQ_MULTICURVE_ARRAY: the curves of a multi-curve array.
class CMultiArraySet : public CExtRecordset {
    DECLARE_DYNAMIC(CMultiArraySet)
public:
    explicit CMultiArraySet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    CString m_UWI;
    CString m_GROUP_ID;
    CString m_CURVE_ID;
    CDecimalString m_SEQ;
};

// ZQ_DIP_METER_GROUP.
class CDipMeterGroupSet : public CExtRecordset {
    DECLARE_DYNAMIC(CDipMeterGroupSet)
public:
    explicit CDipMeterGroupSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    CString m_UWI;
    CString m_GROUP_ID;
};

// ZQ_DIP_METER: dip-meter readings per depth.
class CDipMeterSet : public CExtRecordset {
    DECLARE_DYNAMIC(CDipMeterSet)
public:
    explicit CDipMeterSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    CString m_UWI;
    CString m_GROUP_ID;
    CDecimalString m_DEPTH;
    CDecimalString m_DIP;
    CDecimalString m_AZIM;
    CDecimalString m_QUAL;
    CDecimalString m_DEVI;
    CDecimalString m_HAZI;
    CString m_TYPE;
};
