// Table classes for detailed lithology: groups (ZQ_DET_LITHOLOGY_GROUP) of rock polygons
// (ZQ_DET_LITHOLOGY), scale ranges (ZQ_DET_LITHOLOGY_SCALE) and accessory symbols
// (ZQ_DET_ACCESSARY).
#pragma once

#include "db/ExtRecordset.h"

// CDetLithologyGroupSet (table ZQ_DET_LITHOLOGY_GROUP): the groups.
class CDetLithologyGroupSet : public CExtRecordset {
    DECLARE_DYNAMIC(CDetLithologyGroupSet)
public:
    explicit CDetLithologyGroupSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The export record, the same in every file.
    void Serialize(CArchive& ar) override;
    // "UWI = 'U' AND GROUP_ID = 'g'"; an empty group as "(GROUP_ID = '' OR GROUP_ID IS NULL)".
    void BuildKeyFilter() override;
    // The run's import method, 2 when none is set.
    int GetImportMethod() override;

    CString m_UWI;
    CString m_GROUP_ID;
};

// CDetLithologySet (table ZQ_DET_LITHOLOGY): rock polygons given by four corner points in measured
// and true vertical depth.
class CDetLithologySet : public CExtRecordset {
    DECLARE_DYNAMIC(CDetLithologySet)
public:
    explicit CDetLithologySet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The export record. Reading upper-cases GROUP_ID on ORACLE and repairs the older colour
    // codes of shale polygons. The key filter is the base one.
    void Serialize(CArchive& ar) override;
    // The run's import method, 2 when none is set.
    int GetImportMethod() override;

    CString m_UWI;
    CString m_GROUP_ID;
    CDecimalString m_MD_1;
    CDecimalString m_TVD_1;
    CDecimalString m_MD_2;
    CDecimalString m_TVD_2;
    CDecimalString m_MD_3;
    CDecimalString m_TVD_3;
    CDecimalString m_MD_4;
    CDecimalString m_TVD_4;
    CString m_MAJOR_ROCK_TYPE;
    CString m_ROCK_MODIFIER;
    CString m_COLOR;
    CDecimalString m_SEQ_NO;
};

// CDetLithScaleSet (table ZQ_DET_LITHOLOGY_SCALE): the scale ranges of a group.
class CDetLithScaleSet : public CExtRecordset {
    DECLARE_DYNAMIC(CDetLithScaleSet)
public:
    explicit CDetLithScaleSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The export record, the same in every file.
    void Serialize(CArchive& ar) override;
    // "UWI = 'U' AND GROUP_ID = 'g' AND TOP_DEPTH = t  AND BASE_DEPTH = b"; empty when a depth is
    // empty.
    void BuildKeyFilter() override;
    // The run's import method, 2 when none is set.
    int GetImportMethod() override;

    CString m_UWI;
    CString m_GROUP_ID;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_BACKUP_SCALE_TYPE;
    CDecimalString m_LEFT_SCALE;
    CDecimalString m_RIGHT_SCALE;
};

// CDetAccessorySet (table ZQ_DET_ACCESSARY): accessory symbols placed at a depth.
class CDetAccessorySet : public CExtRecordset {
    DECLARE_DYNAMIC(CDetAccessorySet)
public:
    explicit CDetAccessorySet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The export record, the same in every file. The key filter is the base one.
    void Serialize(CArchive& ar) override;
    // The run's import method, 2 when none is set.
    int GetImportMethod() override;

    CString m_UWI;
    CString m_GROUP_ID;
    CDecimalString m_MD;
    CDecimalString m_TVD;
    CString m_CATEGORY;
    CString m_OBJ_TYPE;
};
