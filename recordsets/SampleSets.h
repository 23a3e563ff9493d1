// Table classes for sample descriptions of a well (ZQ_SAMPLE_DESCRIPTION), their category lines
// (ZQ_SAMPLE_CATEGORY_DATA) and the descriptions joined with their formations
// (ZQ_SAMPLE_DESC_FORMATION).
#pragma once

#include "db/ExtRecordset.h"

// CSampleDescSet (table ZQ_SAMPLE_DESCRIPTION): sample descriptions: per depth interval and rock,
// the rock's share, its properties with a comment before and after each group, and the description
// text. Every file carries the same record; files before 3.3 have their colour codes repaired.
class CSampleDescSet : public CExtRecordset {
    DECLARE_DYNAMIC(CSampleDescSet)
public:
    explicit CSampleDescSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The export record; reading repairs the older colour codes.
    void Serialize(CArchive& ar) override;
    // "UWI = 'U' AND TOP_DEPTH = t AND BASE_DEPTH = b AND ROCK_TYPE = 'r'"; empty without a rock.
    void BuildKeyFilter() override;
    // The run's import method, 2 when none is set.
    int GetImportMethod() override;

    CString m_UWI;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_ROCK_TYPE;
    CDecimalString m_ROCK_PCT;
    CString m_DRILLED_SECTION;
    CString m_SAMPLE_ID;
    CString m_CLR_INTENSITY_FROM;
    CString m_CLR_INTENSITY_TO;
    CString m_CLR_ADJ;
    CString m_COLOR;
    CString m_LUSTER_FROM;
    CString m_LUSTER_TO;
    CString m_WEATHERED_IND;
    CString m_DRY_IND;
    CString m_CLR_DISTRIBUTION;
    CString m_DOMINANT_CLR_IND;
    CDecimalString m_CLR_PCT;
    CString m_GRN_SIZE_FROM;
    CString m_GRN_SIZE_TO;
    CString m_GRN_SIZE_SCALE_SOURCE;
    CString m_GRN_SIZE_TYPE_IND;
    CString m_GRN_SIZE_COARSENING_SEQ;
    CString m_CLASS;
    CString m_CLASS_MODIFIER;
    CString m_CLASS_SOURCE;
    CString m_SORTING;
    CString m_ROUNDING;
    CString m_PERM_GRADE;
    CDecimalString m_PERM_FROM;
    CDecimalString m_PERM_TO;
    CDecimalString m_FRAMEWORK_PCT;
    CString m_OIL_STAIN_TYPE;
    CString m_OIL_STAIN_DISTRIBUTION;
    CDecimalString m_OIL_STAIN_FROM;
    CDecimalString m_OIL_STAIN_TO;
    CString m_OIL_STAIN_INTENSITY_FROM;
    CString m_OIL_STAIN_INTENSITY_TO;
    CString m_OIL_STAIN_COLOR_ADJ;
    CString m_OIL_STAIN_COLOR;
    CString m_OIL_FLUOR_INTENSITY_FROM;
    CString m_OIL_FLUOR_INTENSITY_TO;
    CString m_OIL_FLUOR_COLOR_ADJ;
    CString m_OIL_FLUOR_COLOR;
    CString m_OIL_CUTFL_CUT_RATE;
    CString m_OIL_CUTFL_CUT_TYPE;
    CString m_OIL_CUTFL_INTENSITY_FROM;
    CString m_OIL_CUTFL_INTENSITY_TO;
    CString m_OIL_CUTFL_COLOR_ADJ;
    CString m_OIL_CUTFL_COLOR;
    CString m_OIL_HYDROCARBON_TYPE;
    CString m_OIL_DEAD_DISTRIBUTION;
    CDecimalString m_OIL_DEAD_FROM;
    CDecimalString m_OIL_DEAD_TO;
    CString m_OIL_DEAD_INTENSITY_FROM;
    CString m_OIL_DEAD_INTENSITY_TO;
    CString m_OIL_DEAD_COLOR_ADJ;
    CString m_OIL_DEAD_COLOR;
    CString m_OIL_MINFL_INTENSITY_FROM;
    CString m_OIL_MINFL_INTENSITY_TO;
    CString m_OIL_MINFL_COLOR_ADJ;
    CString m_OIL_MINFL_COLOR;
    CDecimalString m_TOTAL_POROSITY_FROM;
    CDecimalString m_TOTAL_POROSITY_TO;
    CDecimalString m_TOTAL_CEMENT_FROM;
    CDecimalString m_TOTAL_CEMENT_TO;
    CDecimalString m_TOTAL_MATRIX_FROM;
    CDecimalString m_TOTAL_MATRIX_TO;
    CDecimalString m_TOTAL_DIAGENESIS_FROM;
    CDecimalString m_TOTAL_DIAGENESIS_TO;
    CString m_RCK_PREFIX_CMT;
    CString m_RCK_SUFFIX_CMT;
    CString m_GRN_PREFIX_CMT;
    CString m_GRN_SUFFIX_CMT;
    CString m_SRT_PREFIX_CMT;
    CString m_SRT_SUFFIX_CMT;
    CString m_RND_PREFIX_CMT;
    CString m_RND_SUFFIX_CMT;
    CString m_FWK_PREFIX_CMT;
    CString m_FWK_SUFFIX_CMT;
    CString m_OSS_PREFIX_CMT;
    CString m_OSS_SUFFIX_CMT;
    CString m_OSF_PREFIX_CMT;
    CString m_OSF_SUFFIX_CMT;
    CString m_OSC_PREFIX_CMT;
    CString m_OSC_SUFFIX_CMT;
    CString m_OSD_PREFIX_CMT;
    CString m_OSD_SUFFIX_CMT;
    CString m_OSM_PREFIX_CMT;
    CString m_OSM_SUFFIX_CMT;
    CString m_CLR_PREFIX_CMT;
    CString m_CLR_SUFFIX_CMT;
    CString m_CLS_PREFIX_CMT;
    CString m_CLS_SUFFIX_CMT;
    CString m_PRM_PREFIX_CMT;
    CString m_PRM_SUFFIX_CMT;
    CString m_SAMPLE_DESC;
};

// CSampleDataSet (table ZQ_SAMPLE_CATEGORY_DATA): the category lines of a sample description.
class CSampleDataSet : public CExtRecordset {
    DECLARE_DYNAMIC(CSampleDataSet)
public:
    explicit CSampleDataSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The export record, the same in every file.
    void Serialize(CArchive& ar) override;
    // The description's key with " AND CATEGORY = 'c' AND OBJ_TYPE = 'o'"; empty without an item.
    void BuildKeyFilter() override;
    // The run's import method, 2 when none is set.
    int GetImportMethod() override;

    CString m_UWI;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_ROCK_TYPE;
    CString m_CATEGORY;
    CDecimalString m_SEQ_NO;
    CString m_PREFIX_COMMENT;
    CString m_OBJ_TYPE;
    CDecimalString m_PCT_DISTRIBUTION;
    CString m_SUFFIX_COMMENT;
};

// CMaxTopDepthSampleDescSet (query over ZQ_SAMPLE_DESCRIPTION): the highest top depth of the sample
// descriptions (a query).
class CMaxTopDepthSampleDescSet : public CExtRecordset {
    DECLARE_DYNAMIC(CMaxTopDepthSampleDescSet)
public:
    explicit CMaxTopDepthSampleDescSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CDecimalString m_MAX_TOP_DEPTH;
};

// CSampleDescWithFormations (table ZQ_SAMPLE_DESC_FORMATION): the sample descriptions with the
// formation, member and sample top of their interval.
class CSampleDescWithFormations : public CExtRecordset {
    DECLARE_DYNAMIC(CSampleDescWithFormations)
public:
    explicit CSampleDescWithFormations(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_UWI;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_HEADING;
    CDecimalString m_ROCK_PCT;
    CString m_DESC_TYPE;
    CString m_LONG_HEADING;
    CString m_LONG_TEXT;
    CString m_FORMATION;
    CString m_MEMBER;
    CDecimalString m_SAMPLE_TOP_MD;
    CDecimalString m_SAMPLE_TOP_TVD;
    CDecimalString m_THICKNESS;
};
