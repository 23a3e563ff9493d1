// A well's core data: cores cut (ZQ_WELL_CORE), the core header, the core photographs as
// analysis groups, analyses and picture sections, the core boxes and their rows, core tests and
// Dean-Stark intervals. Each exports its columns (the header with its date after REMARKS);
// columns later versions of the format added are read from the files that carry them.
#pragma once

#include "db/ExtRecordset.h"

// ZQ_WELL_CORE.
class CWellCoreSet : public CExtRecordset {
    // Pairs with IMPLEMENT_DYNAMIC(CWellCoreSet, CExtRecordset) in CoreSets.cpp, which gives the
    // class its MFC run-time class information.
    DECLARE_DYNAMIC(CWellCoreSet)
public:
    explicit CWellCoreSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    CString m_UWI;
    // The core's ID; BuildKeyFilter writes no filter while it is empty.
    CString m_ID;
    // Value-initialised, so a date that has not been read holds zero in every part.
    TIMESTAMP_STRUCT m_CORING_DATE{};
    CString m_FORMATION;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CDecimalString m_RECOVERED_AMOUNT;
    // The diameter, bit diameter and hole size carry 3 decimals, the depths 2.
    CDecimalString m_DIAMETER;
    CString m_CORING_COMPANY;
    CString m_CORING_REPS;
    CString m_BIT_MAKE;
    CString m_BIT_TYPE;
    CString m_BIT_SERIAL_NO;
    CDecimalString m_BIT_OUTSIDE_DIAM;
    CDecimalString m_HOLE_SIZE;
    CString m_REMARK;
    CString m_ZQ_DIGITAL_CURVE_ID;
    CDecimalString m_FILL_RGB;
};

// ZQ_CORE_HEADER.
class CCoreHeaderSet : public CExtRecordset {
    DECLARE_DYNAMIC(CCoreHeaderSet)
public:
    explicit CCoreHeaderSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    CString m_UWI;
    TIMESTAMP_STRUCT m_CORE_DATE{};
    CString m_LOGGED_BY;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_ON_DEPTH_REMARK;
    CString m_SLABBED;
    CString m_QA;
    CString m_REMARKS;
    CDecimalString m_TOTAL_CORE_RECOV;
    CDecimalString m_CALC_CORE_RECOV;
    CDecimalString m_CASING_DEPTH;
    CString m_WELL_LEASE;
    CString m_LABORATORY;
    CString m_PROJECT;

protected:
    // The date travels after REMARKS.
    const char* GetRecordOrder() const override
    {
        return "LOGGED_BY TOP_DEPTH BASE_DEPTH ON_DEPTH_REMARK SLABBED QA REMARKS CORE_DATE";
    }
};

// ZQ_CORE_ANALYSIS_GROUP: a group of core photographs with its display colours.
class CCoreAnalysisGroupSet : public CExtRecordset {
    DECLARE_DYNAMIC(CCoreAnalysisGroupSet)
public:
    explicit CCoreAnalysisGroupSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    CString m_UWI;
    // With the well set, always named in the key filter beside UWI.
    CString m_ID;
    // This colour and the three after it come only from 2015.0.0.1 files on and hold whole
    // numbers.
    CDecimalString m_CORECLR;
    CDecimalString m_RUBBLECLR;
    CDecimalString m_PRESERVEDCLR;
    CDecimalString m_LOSTCORECLR;
};

// ZQ_CORE_ANALYSIS: a core photograph of a group.
class CCoreAnalysisSet : public CExtRecordset {
    DECLARE_DYNAMIC(CCoreAnalysisSet)
public:
    explicit CCoreAnalysisSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    CString m_UWI;
    CString m_GROUP_ID;
    CString m_ID;
    CString m_GRAPHIC_FILE;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CDecimalString m_RECOVERED;
    CDecimalString m_SCALE_PCT;
    // This and the four columns after it exist only in files of 2015.0.0.1 or later.
    CDecimalString m_ORG_TOP_DEPTH;
    CDecimalString m_NUM1;
    CDecimalString m_NUM2;
    CString m_TXT1;
    CString m_TXT2;
};

// ZQ_CORE_ANALYSIS_SECTIONS: the picture sections of a core photograph.
class CCoreAnalysisSectionsSet : public CExtRecordset {
    DECLARE_DYNAMIC(CCoreAnalysisSectionsSet)
public:
    explicit CCoreAnalysisSectionsSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    CString m_UWI;
    CString m_GROUP_ID;
    CString m_CORE_ANALYSIS_ID;
    // The fourth key of a section, after well, group and photograph.
    CString m_GRAPHIC_FILE;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    // This bound and the three after it are held with no decimals.
    CDecimalString m_PIC_TOP;
    CDecimalString m_PIC_LEFT;
    CDecimalString m_PIC_BOTTOM;
    CDecimalString m_PIC_RIGHT;
    CDecimalString m_BOX_ID;
    CDecimalString m_ORIENT;
    CString m_TYPE;
    CDecimalString m_TOP_LOCK;
    CDecimalString m_BASE_LOCK;
};

// ZQ_CORE_BOX_DATA.
class CCoreBoxSet : public CExtRecordset {
    DECLARE_DYNAMIC(CCoreBoxSet)
public:
    explicit CCoreBoxSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    CString m_UWI;
    CDecimalString m_BOX_NUMBER;
    CDecimalString m_CORE_NUMBER;
    // The key field beside the well: named when its value is 0 or more, and tested as NULL when
    // its text is empty.
    CDecimalString m_CORE_TOP_DEPTH;
    CDecimalString m_CORE_BASE_DEPTH;
    CDecimalString m_ROW_NUMBER;
};

// ZQ_CORE_ROW_DATA: the rows of a core box.
class CCoreRowSet : public CExtRecordset {
    DECLARE_DYNAMIC(CCoreRowSet)
public:
    explicit CCoreRowSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    CString m_UWI;
    // Rows keep ROW_NUMBER before BOX_NUMBER, the reverse of CCoreBoxSet's columns; neither enters
    // the key filter.
    CDecimalString m_ROW_NUMBER;
    CDecimalString m_BOX_NUMBER;
    CDecimalString m_CORE_NUMBER;
    CDecimalString m_CORE_TOP_DEPTH;
    CDecimalString m_CORE_BASE_DEPTH;
    CDecimalString m_ROW_TOP_DEPTH;
    CDecimalString m_ROW_BASE_DEPTH;   // no decimals, unlike ROW_TOP_DEPTH
};

// ZQ_CORE_TEST.
class CCoreTestSet : public CExtRecordset {
    DECLARE_DYNAMIC(CCoreTestSet)
public:
    explicit CCoreTestSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    CString m_UWI;
    // Bound as a whole number; not part of the key filter, which names only the well.
    CDecimalString m_TEST_ID;
    CString m_TEST_TYPE;
    CString m_SINGLE_POINT;
    CString m_TOP_ID;
    CString m_BASE_ID;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
};

// ZQ_DEAN_STARK: Dean-Stark intervals.
class CDeanStarkDataSet : public CExtRecordset {
    DECLARE_DYNAMIC(CDeanStarkDataSet)
public:
    explicit CDeanStarkDataSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    CString m_UWI;
    // Not part of the key filter; intervals are matched by well alone.
    CString m_DS_ID;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_DSCRIP;
};
