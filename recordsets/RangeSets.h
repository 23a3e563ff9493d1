// Table classes for small interval tables: range data (ZQ_RANGE_DATA), visual-range groups
// (ZQ_VISUAL_RANGE_GROUP) and visual ranges (ZQ_VISUAL_RANGE) of a well, and the rock property
// names (ZQ_ROCK_PROPERTY).
#pragma once

#include "db/ExtRecordset.h"

// CRangeDataSet (table ZQ_RANGE_DATA): range data: per identified range a depth interval and one
// number.
class CRangeDataSet : public CExtRecordset {
    DECLARE_DYNAMIC(CRangeDataSet)
public:
    explicit CRangeDataSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // The well and range; empty without a well.
    void BuildKeyFilter() override;

    CString m_UWI;
    CString m_ID;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CDecimalString m_NUM_DATA;
};

// CVisualRangeGroupSet (table ZQ_VISUAL_RANGE_GROUP): the groups of visual ranges of a well.
class CVisualRangeGroupSet : public CExtRecordset {
    DECLARE_DYNAMIC(CVisualRangeGroupSet)
public:
    explicit CVisualRangeGroupSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // The group's GROUP_ID.
    CString GetGroupKey() override;
    // The well, and the group when it has one.
    void BuildKeyFilter() override;

    CString m_UWI;
    CString m_GROUP_ID;
};

// CVisualRangeSet (table ZQ_VISUAL_RANGE): visual ranges: per group a depth interval with a
// direction type and a horizontal position.
class CVisualRangeSet : public CExtRecordset {
    DECLARE_DYNAMIC(CVisualRangeSet)
public:
    explicit CVisualRangeSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // The well and group (every range of a group gives the same filter); empty without a well.
    void BuildKeyFilter() override;

    CString m_UWI;
    CString m_GROUP_ID;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CDecimalString m_DIR_TYPE;
    CDecimalString m_POSX;
};

// CRockPropertySet (table ZQ_ROCK_PROPERTY): the rock property names.
class CRockPropertySet : public CExtRecordset {
    DECLARE_DYNAMIC(CRockPropertySet)
public:
    explicit CRockPropertySet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The property's ID; empty without one. The class has no export record.
    void BuildKeyFilter() override;

    CDecimalString m_ID;
    CString m_NAME;
};
