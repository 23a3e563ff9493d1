// A well's horizontal-steering data: well-path segments (ZQ_SEGMENTS), reference points
// (ZQ_STEER_REF), the curves of the steering view (ZQ_STEER_CURVES) and its zones
// (ZQ_STEER_ZONES). Each exports its columns in binding order and matches rows by the well alone.
#pragma once

#include "db/ExtRecordset.h"

// ZQ_SEGMENTS: well-path segments with their depth extents, angle, azimuth and throw.
class CSegmentSet : public CExtRecordset {
    DECLARE_DYNAMIC(CSegmentSet)
public:
    explicit CSegmentSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // "UWI = '<UWI>' " (a blank after the quote); empty without a UWI.
    void BuildKeyFilter() override;

    CString m_UWI;
    CDecimalString m_MD_TOP_DEPTH;
    CDecimalString m_MD_BASE_DEPTH;
    CDecimalString m_RSD_TOP_DEPTH;
    CDecimalString m_RSD_BASE_DEPTH;
    CDecimalString m_SEG_ANGLE;
    CDecimalString m_SEG_AZIMUTH;
    CDecimalString m_SEG_THROW;
    CDecimalString m_SEG_COLOR;
    CDecimalString m_SEG_ON;
};

// ZQ_STEER_REF: reference points with dip angle and azimuth.
class CSteerRefSet : public CExtRecordset {
    DECLARE_DYNAMIC(CSteerRefSet)
public:
    explicit CSteerRefSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // "UWI = '<UWI>' " (a blank after the quote); empty without a UWI.
    void BuildKeyFilter() override;

    CString m_UWI;
    CDecimalString m_MD_DEPTH;
    CDecimalString m_VS_DEPTH;
    CDecimalString m_DIP_ANGLE;
    CDecimalString m_AZIMUTH;
    CDecimalString m_TYPE_OFFSET;
    CDecimalString m_IN_ZONE;
    CDecimalString m_OUT_ZONE;
};

// ZQ_STEER_CURVES: display settings of the curves of the steering view.
class CSteerCurveSet : public CExtRecordset {
    DECLARE_DYNAMIC(CSteerCurveSet)
public:
    explicit CSteerCurveSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // "UWI = '<UWI>' " (a blank after the quote); empty without a UWI.
    void BuildKeyFilter() override;

    CString m_UWI;
    CString m_LAYER;
    CString m_ID;
    CDecimalString m_CLR;
    CDecimalString m_LINE_SIZE;
    CDecimalString m_LINE_TYPE;
    CDecimalString m_LSCALE;
    CDecimalString m_RSCALE;
    CDecimalString m_GRID_MIN;
    CDecimalString m_GRID_MAJ;
    CDecimalString m_NULL_VALUE;
    CDecimalString m_SKIP_NULL;
    CString m_REF_UWI;
};

// ZQ_STEER_ZONES: the zones drawn in the steering view.
class CSteerZoneSet : public CExtRecordset {
    DECLARE_DYNAMIC(CSteerZoneSet)
public:
    explicit CSteerZoneSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // "UWI = '<UWI>' " (a blank after the quote); empty without a UWI.
    void BuildKeyFilter() override;

    CString m_UWI;
    CDecimalString m_RSD_DEPTH;
    CDecimalString m_CLR;
    CDecimalString m_LINE_SIZE;
    CDecimalString m_LINE_TYPE;
    CString m_LBLTXT;
    CDecimalString m_TOP_OF_ZONE;
    CDecimalString m_BASE_OF_ZONE;
};
