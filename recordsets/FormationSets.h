// The formation tops of a well (ZQ_FORMATION): one row per pick, keyed by UWI and an ID unique
// within the well, and the query of a well's highest ID. Imported rows are renumbered per well.
#pragma once

#include "db/ExtRecordset.h"

// ZQ_FORMATION. ALIGNMENT is a number kept as written.
//
// The IDs of an export file are never kept: every record read is renumbered per UWI, in file
// order, to follow the highest ID the database holds for that well when its first row arrives
// (AssignNextID); the following rows of the well count on from the last ID given (m_mapLastID).
class CFormationSet : public CExtRecordset {
    DECLARE_DYNAMIC(CFormationSet)
public:
    explicit CFormationSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The export record; reading renumbers the ID.
    void Serialize(CArchive& ar) override;
    // ID := the well's highest ID in the database + 1 (1 when it has none). A database error is
    // shown and gives FALSE, the ID left as it was.
    BOOL AssignNextID() override;
    // "UWI = 'U' AND ID = n"; empty when the ID is empty.
    void BuildKeyFilter() override;
    // The run's import method, 2 when none is set.
    int GetImportMethod() override;

    CString m_UWI;
    CDecimalString m_ID;
    CString m_ERA;
    CString m_SERIES;
    CString m_PERIOD;
    CString m_STAGE;
    CDecimalString m_AGE;
    CString m_FORMATION_GROUP;
    CString m_FORMATION;
    CString m_MEMBER;
    CString m_SHORT_GROUP;
    CString m_SHORT_FORMATION;
    CString m_SHORT_MEMBER;
    CString m_BOUNDARY_TYPE;
    CString m_FAULT_TYPE;
    CDecimalString m_PROGNOSIS_TOP_TVD;
    CDecimalString m_SAMPLE_TOP_MD;
    CDecimalString m_SAMPLE_TOP_TVD;
    CDecimalString m_LOG_TOP_MD;
    CDecimalString m_LOG_TOP_TVD;
    CDecimalString m_DISPLAY_DEPTH;
    CDecimalString m_ALIGNMENT;
    CDecimalString m_SEQ_NO;
    CString m_EVALUATION;
    CString m_CONCLUSION;
    CDecimalString m_THICKNESS;
    CDecimalString m_DISPLAY_TYPE;
    CDecimalString m_POSX;
    CDecimalString m_TVD_THICKNESS;
    CDecimalString m_DISPLAY;
    CDecimalString m_CLR;

    // UWI -> text of the last ID given to an imported row of that well, for one table section.
    CMapStringToString m_mapLastID{10};
};

// The highest ID of ZQ_FORMATION rows (with the filter of one well): one row, the column empty
// when the well has none.
class CFormationMaxIDSet : public CExtRecordset {
    DECLARE_DYNAMIC(CFormationMaxIDSet)
public:
    explicit CFormationMaxIDSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CDecimalString m_MAX_ID;
};
