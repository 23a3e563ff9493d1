// Table classes for the major rock types of a lithology interval (ZQ_LITH_MAJOR_ROCK_TYPE) and the
// rock colours of a rock type's sub-interval (ZQ_LITH_ROCK_COLOR).
#pragma once

#include "db/ExtRecordset.h"

// CLithRockTypeSet (table ZQ_LITH_MAJOR_ROCK_TYPE): the major rock types; every further detail
// table of a lithology log hangs from one by UWI, LITH_LOG_ID, TOP_DEPTH, BASE_DEPTH,
// MAJOR_ROCK_TYPE and BEDDING_TYPE.
class CLithRockTypeSet : public CExtRecordset {
    DECLARE_DYNAMIC(CLithRockTypeSet)
public:
    explicit CLithRockTypeSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Reading also gives a shale ("sh", any case) without modifier the modifier "m gy".
    void Serialize(CArchive& ar) override;
    // The rock type's key; empty when MAJOR_ROCK_TYPE is empty.
    void BuildKeyFilter() override;
    int GetImportMethod() override;

    CString m_UWI;
    CString m_LITH_LOG_ID;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_MAJOR_ROCK_TYPE;
    CString m_ROCK_MODIFIER;
    CString m_BEDDING_TYPE;
    CDecimalString m_SEQ_NO;
    CDecimalString m_MAJOR_ROCK_TYPE_PCT;
    CString m_CAT_DISPLAY_IND;
    CString m_DRILLED_SECTION;
    CString m_BRIEF_CMT;
    CString m_PREFIX_CMT;
    CString m_SUFFIX_CMT;
    CString m_LITH_DESC;
    CDecimalString m_DIP_ANGLE;
    CString m_TOP_BEDDING_CONTACT;
    CString m_BASE_BEDDING_CONTACT;
    CDecimalString m_TVD_EXTENT_TOP;
    CDecimalString m_TVD_EXTENT_BASE;
};

// CLithRockColorSet (table ZQ_LITH_ROCK_COLOR): the rock colours of a rock type's sub-interval.
// COLOR_PCT is a number kept as the text the database holds.
class CLithRockColorSet : public CExtRecordset {
    DECLARE_DYNAMIC(CLithRockColorSet)
public:
    explicit CLithRockColorSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Reading a file with the older colour codes repairs COLOR (LegacyColour.h).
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
    CString m_INTENSITY_FROM;
    CString m_INTENSITY_TO;
    CString m_ADJECTIVE;
    CString m_COLOR;
    CString m_LUSTER_FROM;
    CString m_LUSTER_TO;
    CString m_WEATHERED_IND;
    CString m_DRY_IND;
    CString m_DISTRIBUTION;
    CString m_DOMINANT_IND;
    CDecimalString m_COLOR_PCT;
    CString m_PREFIX_CMT;
    CString m_SUFFIX_CMT;
};

// CMaxTopDepthMajorRockSet (query over ZQ_LITH_MAJOR_ROCK_TYPE): the highest top depth of the rock
// types.
class CMaxTopDepthMajorRockSet : public CExtRecordset {
    DECLARE_DYNAMIC(CMaxTopDepthMajorRockSet)
public:
    explicit CMaxTopDepthMajorRockSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CDecimalString m_MAX_TOP_DEPTH;
};
