// Table classes for percent layers of a well (ZQ_PERCENT_LAYER) and the percent fills of a log
// (ZQ_PERCENT_FILL).
#pragma once

#include "db/ExtRecordset.h"

#include "platform/core/Collections.h"

// CPercentSet (table ZQ_PERCENT_LAYER): the percent-layer intervals of a well.
class CPercentSet : public CExtRecordset {
    DECLARE_DYNAMIC(CPercentSet)
public:
    explicit CPercentSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The export record, the same in every file.
    void Serialize(CArchive& ar) override;
    // "UWI = 'U' AND ID = 'i'"; empty without an ID.
    void BuildKeyFilter() override;
    // Every record read is stored.
    BOOL AcceptImportedRecord() override;
    // The statement that removes the layers the section replaces: when the exported well
    // (m_strUWI) has percent layers in this set's database, "DELETE FROM <table>  WHERE " + the
    // export's filter (the well and the chosen depth intervals; the well alone when there is
    // none), so that an interval export replaces only its intervals; "...  WHERE UWI = ''"
    // (nothing) when it has none or they cannot be read (the error is shown); empty without a
    // well.
    CString GetDeleteStatement() override;

    CString m_ID;
    CString m_UWI;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CDecimalString m_PCTVAL;
};

// CPercentFillSet (table ZQ_PERCENT_FILL): the percent fills of a log: colours, pattern and
// gradient.
class CPercentFillSet : public CExtRecordset {
    DECLARE_DYNAMIC(CPercentFillSet)
public:
    explicit CPercentFillSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The export record. A record of a file before 7.1 (ID, a field not kept, the six colours,
    // PATTERN, GRADIENT) is collected into m_astrLegacyFills and leaves every column empty, so it
    // is not stored itself.
    void Serialize(CArchive& ar) override;

    CString m_ID;
    CString m_LOG_ID;
    CDecimalString m_BG_COLOR_RED;
    CDecimalString m_BG_COLOR_GREEN;
    CDecimalString m_BG_COLOR_BLUE;
    CDecimalString m_FG_COLOR_RED;
    CDecimalString m_FG_COLOR_GREEN;
    CDecimalString m_FG_COLOR_BLUE;
    CString m_PATTERN;
    CString m_GRADIENT;

    // The fills read in the older layout of files before 7.1, one text per record in the order
    // read; kept for the life of the set (a whole table section).
    CStringArray m_astrLegacyFills;

private:
    // Where in the stream the last collected record began: an update section reads each record
    // twice (once for its key), and the second reading of the same record is not collected again.
    ULONGLONG m_nLastLegacyPosition = ~0ULL;
};
