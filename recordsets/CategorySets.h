// Table classes for categorised detail of a rock type: rows per category and sub-interval
// (ZQ_LITH_CATEGORY_SUBINTERVAL_1), per category, sub-interval and object code
// (ZQ_LITH_CATEGORY_SUBINTERVAL_2), and per category and object code over the whole interval
// (ZQ_LITH_CATEGORY_TYPE).
#pragma once

#include "db/ExtRecordset.h"

// CLithCatSubInterval1Set (table ZQ_LITH_CATEGORY_SUBINTERVAL_1): category rows per sub-interval,
// with a total range.
class CLithCatSubInterval1Set : public CExtRecordset {
    DECLARE_DYNAMIC(CLithCatSubInterval1Set)
public:
    explicit CLithCatSubInterval1Set(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // The rock type's key, CATEGORY and the sub-interval; empty unless both sub-interval depths
    // are set.
    void BuildKeyFilter() override;
    int GetImportMethod() override;

    CString m_UWI;
    CString m_LITH_LOG_ID;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_MAJOR_ROCK_TYPE;
    CString m_BEDDING_TYPE;
    CString m_CATEGORY;
    CDecimalString m_SUB_TOP_DEPTH;
    CDecimalString m_SUB_BASE_DEPTH;
    CDecimalString m_TOTAL_FROM;
    CDecimalString m_TOTAL_TO;
    CString m_PREFIX_CMT;
    CString m_SUFFIX_CMT;
};

// CLithCatSubInterval2Set (table ZQ_LITH_CATEGORY_SUBINTERVAL_2): category rows per sub-interval
// and object code, with a display position.
class CLithCatSubInterval2Set : public CExtRecordset {
    DECLARE_DYNAMIC(CLithCatSubInterval2Set)
public:
    explicit CLithCatSubInterval2Set(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Reading a file with the older colour codes repairs OBJ_TYPE (LegacyColour.h).
    void Serialize(CArchive& ar) override;
    // As the first sub-interval table's, then OBJ_TYPE.
    void BuildKeyFilter() override;
    int GetImportMethod() override;
    // Every record read is stored.
    BOOL AcceptImportedRecord() override;

    CString m_UWI;
    CString m_LITH_LOG_ID;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_MAJOR_ROCK_TYPE;
    CString m_BEDDING_TYPE;
    CString m_CATEGORY;
    CDecimalString m_SUB_TOP_DEPTH;
    CDecimalString m_SUB_BASE_DEPTH;
    CString m_OBJ_TYPE;
    CString m_OBJ_TYPE_TO;
    CDecimalString m_SEQ_NO;
    CDecimalString m_TOTAL_FROM;
    CDecimalString m_TOTAL_TO;
    CString m_PREFIX_CMT;
    CString m_SUFFIX_CMT;
    CString m_DISPLAY_X;
    CString m_DISPLAY_Y;
};

// CLithCatTypeSet (table ZQ_LITH_CATEGORY_TYPE): category rows per object code over the whole
// interval, with a percentage distribution and a display position.
class CLithCatTypeSet : public CExtRecordset {
    DECLARE_DYNAMIC(CLithCatTypeSet)
public:
    explicit CLithCatTypeSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Reading a file with the older colour codes repairs OBJ_TYPE (LegacyColour.h).
    void Serialize(CArchive& ar) override;
    // The rock type's key, CATEGORY and OBJ_TYPE; empty when OBJ_TYPE is empty.
    void BuildKeyFilter() override;
    int GetImportMethod() override;

    CString m_UWI;
    CString m_LITH_LOG_ID;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_MAJOR_ROCK_TYPE;
    CString m_BEDDING_TYPE;
    CString m_CATEGORY;
    CString m_OBJ_TYPE;
    CDecimalString m_PCT_DISTRIBUTION;
    CDecimalString m_SEQ_NO;
    CString m_PREFIX_CMT;
    CString m_SUFFIX_CMT;
    CString m_DISPLAY_X;
    CString m_DISPLAY_Y;
    CString m_IS_GENERIC;
};
