// Table classes for the oil-show description of a rock type's sub-interval (ZQ_LITH_OIL_SHOW):
// staining, fluorescence, cut fluorescence, dead oil and mineral fluorescence.
#pragma once

#include "db/ExtRecordset.h"

// CLithOilShowSet (table ZQ_LITH_OIL_SHOW): oil shows.
class CLithOilShowSet : public CExtRecordset {
    DECLARE_DYNAMIC(CLithOilShowSet)
public:
    explicit CLithOilShowSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // The rock type's key and the sub-interval; empty unless both sub-interval depths are set.
    void BuildKeyFilter() override;
    int GetImportMethod() override;

    CString m_UWI;
    CString m_LITH_LOG_ID;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_MAJOR_ROCK_TYPE;
    CString m_BEDDING_TYPE;
    CDecimalString m_SUB_TOP_DEPTH;
    CDecimalString m_SUB_BASE_DEPTH;
    CString m_STAIN_TYPE;
    CString m_STAIN_DISTRIBUTION;
    CDecimalString m_STAIN_FROM;
    CDecimalString m_STAIN_TO;
    CString m_STAIN_INTENSITY_FROM;
    CString m_STAIN_INTENSITY_TO;
    CString m_STAIN_COLOR_ADJ;
    CString m_STAIN_COLOR;
    CString m_FLUOR_INTENSITY_FROM;
    CString m_FLUOR_INTENSITY_TO;
    CString m_FLUOR_COLOR_ADJ;
    CString m_FLUOR_COLOR;
    CString m_CUTFL_CUT_RATE;
    CString m_CUTFL_CUT_TYPE;
    CString m_CUTFL_INTENSITY_FROM;
    CString m_CUTFL_INTENSITY_TO;
    CString m_CUTFL_COLOR_ADJ;
    CString m_CUTFL_COLOR;
    CString m_HYDROCARBON_TYPE;
    CString m_DEAD_DISTRIBUTION;
    CDecimalString m_DEAD_FROM;
    CDecimalString m_DEAD_TO;
    CString m_DEAD_INTENSITY_FROM;
    CString m_DEAD_INTENSITY_TO;
    CString m_DEAD_COLOR_ADJ;
    CString m_DEAD_COLOR;
    CString m_MINFL_INTENSITY_FROM;
    CString m_MINFL_INTENSITY_TO;
    CString m_MINFL_COLOR_ADJ;
    CString m_MINFL_COLOR;
    CString m_STAIN_PREFIX_CMT;
    CString m_STAIN_SUFFIX_CMT;
    CString m_FLUOR_PREFIX_CMT;
    CString m_FLUOR_SUFFIX_CMT;
    CString m_CUTFL_PREFIX_CMT;
    CString m_CUTFL_SUFFIX_CMT;
    CString m_DEAD_PREFIX_CMT;
    CString m_DEAD_SUFFIX_CMT;
    CString m_MINFL_PREFIX_CMT;
    CString m_MINFL_SUFFIX_CMT;
};
