// Small table classes for the database-layer tests: one with a column of every kind the layer
// binds, and one of short columns only (fetched in blocks).
#pragma once

#include "platform/odbc/LongBinary.h"
#include "platform/odbc/Recordset.h"
#include "tests/support/TestDatabase.h"

#include <cstring>
#include <string>

// XT_SAMPLE: NAME text, REMARK long text, DEPTH number as text, RATIO double, SEQ integer,
// REPORT_DATE date, DATA long binary.
class CSampleSet : public CRecordset {
public:
    // The table defaults to XT_SAMPLE; GetDefaultSQL returns m_table, so passing another name
    // points this set at a table with the same seven columns.
    explicit CSampleSet(CDatabase* db, const char* table = "XT_SAMPLE") : CRecordset(db), m_table(table)
    {
        // Must equal the number of RFX calls below, which bind seven columns.
        m_nFields = 7;
    }
    CString GetDefaultSQL() override { return m_table; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Text(pFX, "NAME", m_name, 255, SQL_VARCHAR);
        // REMARK is a long text column, so it gets a far larger buffer limit than the other text
        // columns.
        RFX_Text(pFX, "REMARK", m_remark, 40000, SQL_VARCHAR);
        RFX_Text(pFX, "DEPTH", m_depth, 255, SQL_VARCHAR);
        RFX_Double(pFX, "RATIO", m_ratio);
        RFX_Long(pFX, "SEQ", m_seq);
        RFX_Date(pFX, "REPORT_DATE", m_date);
        // During Fixup, DATA is exchanged only while m_bFetchLongBinary is TRUE; every other
        // operation always binds it, so the count stays seven.
        if (pFX->m_nOperation != CFieldExchange::Fixup || m_bFetchLongBinary)
            RFX_LongBinary(pFX, "DATA", m_data);
    }

    CString m_name, m_remark, m_depth;
    double m_ratio = 0;
    LONG m_seq = 0;
    TIMESTAMP_STRUCT m_date{};
    CLongBinary m_data;
    // Set to FALSE to make the Fixup pass leave m_data untouched.
    BOOL m_bFetchLongBinary = TRUE;
    CString m_table;
};

// XT_SAMPLE's short columns only.
class CShortSet : public CRecordset {
public:
    // Two fields, matching the two RFX calls in DoFieldExchange.
    explicit CShortSet(CDatabase* db) : CRecordset(db) { m_nFields = 2; }
    CString GetDefaultSQL() override { return "XT_SAMPLE"; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Text(pFX, "NAME", m_name, 255, SQL_VARCHAR);
        RFX_Long(pFX, "SEQ", m_seq);
    }
    CString m_name;
    LONG m_seq = 0;
};

// The two statements differ only in the DATA column type: BLOB for SQLite, BYTEA for any other
// kind.
inline const char* SampleTableDDL(xfer_test::DatabaseKind kind)
{
    return kind == xfer_test::DatabaseKind::SQLite
               ? "CREATE TABLE XT_SAMPLE (NAME VARCHAR(255), REMARK TEXT, DEPTH NUMERIC, RATIO DOUBLE PRECISION, "
                 "SEQ INTEGER, REPORT_DATE TIMESTAMP, DATA BLOB)"
               : "CREATE TABLE XT_SAMPLE (NAME VARCHAR(255), REMARK TEXT, DEPTH NUMERIC, RATIO DOUBLE PRECISION, "
                 "SEQ INTEGER, REPORT_DATE TIMESTAMP, DATA BYTEA)";
}

// Time parts default to zero, so passing only year, month and day gives midnight; the fraction
// stays zero from value-initialisation.
inline TIMESTAMP_STRUCT MakeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    TIMESTAMP_STRUCT ts{};
    ts.year = static_cast<int16_t>(year);
    ts.month = static_cast<uint16_t>(month);
    ts.day = static_cast<uint16_t>(day);
    ts.hour = static_cast<uint16_t>(hour);
    ts.minute = static_cast<uint16_t>(minute);
    ts.second = static_cast<uint16_t>(second);
    return ts;
}

inline bool SameDate(const TIMESTAMP_STRUCT& a, const TIMESTAMP_STRUCT& b)
{
    // Byte-for-byte comparison, so the fraction field must match too, not just the visible date
    // and time.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline void SetBytes(CLongBinary& value, const std::string& bytes)
{
    // Frees any earlier buffer so repeated calls on one value do not leak handles.
    if (value.m_hData != nullptr)
        GlobalFree(value.m_hData);
    value.m_hData = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    // An empty string still gets a zero-size handle but nothing is copied, and the length is set
    // to 0.
    if (!bytes.empty()) {
        std::memcpy(GlobalLock(value.m_hData), bytes.data(), bytes.size());
        GlobalUnlock(value.m_hData);
    }
    value.m_dwDataLength = bytes.size();
}

inline std::string GetBytes(const CLongBinary& value)
{
    // No handle or a zero length both read back as an empty string, matching what SetBytes stores
    // for empty input.
    if (value.m_hData == nullptr || value.m_dwDataLength == 0)
        return std::string();
    std::string bytes(static_cast<const char*>(GlobalLock(value.m_hData)), value.m_dwDataLength);
    GlobalUnlock(value.m_hData);
    return bytes;
}
