// Table classes for three detail tables of a rock type's sub-interval: grain size
// (ZQ_LITH_GRAIN_SIZE), classification (ZQ_LITH_CLASSIFICATION) and carbonate texture
// (ZQ_LITH_CARB_TEXTURE).
#pragma once

#include "db/ExtRecordset.h"

// CLithGrainSizeSet (table ZQ_LITH_GRAIN_SIZE): grain-size ranges.
class CLithGrainSizeSet : public CExtRecordset {
    DECLARE_DYNAMIC(CLithGrainSizeSet)
public:
    explicit CLithGrainSizeSet(CDatabase* database);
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
    CString m_SIZE_FROM;
    CString m_SIZE_TO;
    CString m_SCALE_SOURCE;
    CString m_TYPE_IND;
    CString m_COARSENING_SEQ;
    CString m_PREFIX_CMT;
    CString m_SUFFIX_CMT;
};

// CLithRockClassSet (table ZQ_LITH_CLASSIFICATION): classifications.
class CLithRockClassSet : public CExtRecordset {
    DECLARE_DYNAMIC(CLithRockClassSet)
public:
    explicit CLithRockClassSet(CDatabase* database);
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
    CString m_CLASS;
    CString m_CLASS_MODIFIER;
    CString m_CLASS_SOURCE;
    CString m_PREFIX_CMT;
    CString m_SUFFIX_CMT;
};

// CLithCarbonateTextureSet (table ZQ_LITH_CARB_TEXTURE): carbonate textures and matrix. Sections
// of older files name the table "ZQ_LITH_CARB_TEX"; the catalogue finds this class for both.
class CLithCarbonateTextureSet : public CExtRecordset {
    DECLARE_DYNAMIC(CLithCarbonateTextureSet)
public:
    explicit CLithCarbonateTextureSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // As the grain size's, then MATRIX (also when empty).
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
    CString m_SIZE_FROM;
    CString m_SIZE_TO;
    CString m_SCALE_SOURCE;
    CString m_TYPE_IND;
    CString m_COARSENING_SEQ;
    CString m_MATRIX;
};
