// What the table-section tests share: a small table class with a record writer of its own (text,
// decimal, long text, date and long-binary columns, a key filter, a record filter), hand-built
// stream bytes, a stream file, a status window, and a fixture with a fresh database per test
// whose tables come from the schema generator.
#pragma once

#include "db/ArchiveFields.h"
#include "db/Connection.h"
#include "db/ExtRecordset.h"

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/core/GlobalMemory.h"
#include "platform/odbc/SqlText.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/WndState.h"
#include "tests/support/TestDatabase.h"
#include "tools/SchemaSql.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace section_test {

// ZQ_XFER_SAMPLE (or another name): UWI text, SEQ decimal(0), DEPTH decimal(2), NOTE text(40000),
// SPUD_DATE date, DATA long binary (left out when `withData` is FALSE). The export record is the columns in binding order; the key
// is UWI and SEQ (none without a UWI). Records whose NOTE is "reject" are refused on import.
class CSectionSampleSet : public CExtRecordset {
public:
    explicit CSectionSampleSet(CDatabase* database, const char* table = "ZQ_XFER_SAMPLE", BOOL withData = TRUE)
        : CExtRecordset(database)
        , m_strTable(table)
        , m_bWithData(withData)
    {
        InitColumns();
    }
    CString GetDefaultSQL() override { return m_strTable; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_ExtText(pFX, "UWI", m_UWI);
        RFX_ExtDecimal(pFX, "SEQ", m_SEQ, 0);
        RFX_ExtDecimal(pFX, "DEPTH", m_DEPTH, 2);
        RFX_ExtText(pFX, "NOTE", m_NOTE, 40000);
        RFX_ExtDate(pFX, "SPUD_DATE", m_SPUD_DATE);
        if (m_bWithData && (pFX->m_nOperation != CFieldExchange::Fixup || m_bFetchLongBinary))
            RFX_ExtLongBinary(pFX, "DATA", m_DATA, 0x7fffffff);
    }
    void Serialize(CArchive& ar) override { SerializeRecord(ar); }
    void BuildKeyFilter() override
    {
        m_strKeyFilter.Empty();
        if (!m_UWI.IsEmpty())
            m_strKeyFilter = "UWI = " + AfxSqlQuoteText(m_UWI) + " AND SEQ = " + AfxSqlQuoteNumber(m_SEQ.m_strText);
    }
    BOOL AcceptImportedRecord() override
    {
        ++m_nAccepts;
        return m_NOTE != "reject";
    }
    void PostInsertHook(CArchive&) override { ++m_nPostInserts; }

    CString m_strTable;
    BOOL m_bWithData;
    CString m_UWI;
    CDecimalString m_SEQ;
    CDecimalString m_DEPTH;
    CString m_NOTE;
    TIMESTAMP_STRUCT m_SPUD_DATE{};
    CLongBinary m_DATA;
    int m_nAccepts = 0;
    int m_nPostInserts = 0;
};

// One row as the tests write and compare it; an absent date or data is NULL.
struct SampleRow {
    std::string uwi;
    std::string seq;
    std::string depth;
    std::string note;
    std::optional<TIMESTAMP_STRUCT> date;
    std::optional<std::string> data;
};

inline void SetLongBinary(CLongBinary& lb, const std::string& bytes)
{
    if (lb.m_hData)
        GlobalFree(lb.m_hData);
    lb.m_hData = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!bytes.empty())
        std::memcpy(GlobalLock(lb.m_hData), bytes.data(), bytes.size());
    GlobalUnlock(lb.m_hData);
    lb.m_dwDataLength = bytes.size();
}

// Texts of up to 64 bytes as they are; longer ones as their length and a checksum.
inline std::string Digest(const std::string& text)
{
    if (text.size() <= 64)
        return text;
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return std::to_string(text.size()) + "#" + std::to_string(hash);
}

// The current row as one text: UWI|SEQ|DEPTH|NOTE|date or NULL|length:bytes or NULL.
inline std::string RowText(CSectionSampleSet& set)
{
    std::string text = set.m_UWI.str() + "|" + set.m_SEQ.m_strText.str() + "|" + set.m_DEPTH.m_strText.str() +
                       "|" + Digest(set.m_NOTE.str()) + "|";
    if (set.IsFieldNull(&set.m_SPUD_DATE)) {
        text += "NULL";
    } else {
        const TIMESTAMP_STRUCT& d = set.m_SPUD_DATE;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02u:%02u:%02u", d.year, d.month, d.day, d.hour,
                      d.minute, d.second);
        text += buffer;
    }
    text += "|";
    if (!set.m_DATA.m_hData) {
        text += "NULL";
    } else {
        const char* bytes = static_cast<const char*>(GlobalLock(set.m_DATA.m_hData));
        text += std::to_string(set.m_DATA.m_dwDataLength) + ":" + Digest(std::string(bytes, set.m_DATA.m_dwDataLength));
        GlobalUnlock(set.m_DATA.m_hData);
    }
    return text;
}

// The rows of the table matching the filter, ordered by UWI and SEQ.
inline std::vector<std::string> ReadRows(CDatabase& db, const char* filter = "",
                                         const char* table = "ZQ_XFER_SAMPLE")
{
    CSectionSampleSet set(&db, table);
    set.m_strFilter = filter;
    set.m_strSort = "UWI, SEQ";
    EXPECT_TRUE(set.Open(CRecordset::snapshot));
    std::vector<std::string> rows;
    while (!set.IsEOF()) {
        rows.push_back(RowText(set));
        set.MoveNext();
    }
    std::sort(rows.begin(), rows.end());   // NULLs sort first on one DBMS, last on the other
    return rows;
}

inline void AddRow(CDatabase& db, const SampleRow& row, const char* table = "ZQ_XFER_SAMPLE")
{
    CSectionSampleSet set(&db, table);
    set.m_strFilter = "1 = 2";
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    set.AddNew();
    set.m_UWI = row.uwi.c_str();
    set.m_SEQ.m_strText = row.seq.c_str();
    set.m_DEPTH.m_strText = row.depth.c_str();
    set.m_NOTE = row.note.c_str();
    if (row.date)
        set.m_SPUD_DATE = *row.date;
    if (row.data)
        SetLongBinary(set.m_DATA, *row.data);
    set.Update();
}

// Bytes of the export stream, built by hand.
class CBytes {
public:
    CBytes& Text(const std::string& text)
    {
        if (text.size() < 255) {
            m_bytes += static_cast<char>(text.size());
        } else {
            m_bytes += '\xff';
            U16(static_cast<unsigned>(text.size()));
        }
        m_bytes += text;
        return *this;
    }
    CBytes& U16(unsigned value)
    {
        m_bytes += static_cast<char>(value & 0xff);
        m_bytes += static_cast<char>((value >> 8) & 0xff);
        return *this;
    }
    CBytes& U32(unsigned value)
    {
        U16(value & 0xffff);
        return U16(value >> 16);
    }
    CBytes& Date(int year, int month, int day, int hour, int minute, int second)
    {
        U16(static_cast<unsigned>(year)).U16(month).U16(day).U16(hour).U16(minute).U16(second);
        return U32(0);
    }
    CBytes& NullDate() { return Raw(std::string(16, '\0')); }
    CBytes& Binary(const std::string& bytes)
    {
        U32(static_cast<unsigned>(bytes.size()));
        return Raw(bytes);
    }
    CBytes& Raw(const std::string& bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    // A section header: tag, name, statement, mode, row count.
    CBytes& Header(const std::string& table, const std::string& statement, const std::string& mode, unsigned rows)
    {
        return Text("[TABLE]").Text(table).Text(statement).Text(mode).U16(rows);
    }
    // A row of the sample table with no date and no data.
    CBytes& Row(const std::string& uwi, const std::string& seq, const std::string& depth, const std::string& note)
    {
        return Text(uwi).Text(seq).Text(depth).Text(note).NullDate().U32(0);
    }
    const std::string& str() const { return m_bytes; }

private:
    std::string m_bytes;
};

// A stream file in the scratch folder, written and read through archives.
class CStreamFile {
public:
    CStreamFile()
        : m_path(xfer_test::ScratchFolder() + "/" + xfer_test::UniqueName("section") + ".dat")
    {
    }
    ~CStreamFile() { std::remove(m_path.c_str()); }
    CStreamFile(const CStreamFile&) = delete;
    CStreamFile& operator=(const CStreamFile&) = delete;

    template <class F> void Store(F write)
    {
        CFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
        file.Close();
    }
    template <class F> void Load(F read)
    {
        CFile file(m_path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        read(ar);
        ar.Close();
    }
    void SetBytes(const std::string& bytes)
    {
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Bytes() const
    {
        std::ifstream in(m_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
};

// A status text control of its own top-level window.
class CStatusWindow : public CWnd {
public:
    CStatusWindow() { Attach(AfxCreateTopLevel(UI_STATIC, 1, 0, "", CRect(0, 0, 200, 20))); }
    ~CStatusWindow() override { DestroyWindow(); }
    CString Text() const
    {
        CString text;
        GetWindowText(text);
        return text;
    }
};

// A fresh database per test holding ZQ_XFER_SAMPLE, and on request a second fresh database of the
// same kind to import into.
class SectionTest : public xfer_test::DatabaseTest {
protected:
    std::unique_ptr<CDatabase> MakeConnection() override { return std::make_unique<CDynaDatabase>(); }

    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        CreateSampleTable(Db());
    }

    static void CreateSampleTable(CDatabase& db, const char* table = "ZQ_XFER_SAMPLE")
    {
        CSectionSampleSet set(nullptr, table);
        CreateTable(db, set);
    }

    // The second database, with the sample table; opened on first use.
    CDatabase& Target()
    {
        if (!m_target) {
            m_targetDatabase = std::make_unique<xfer_test::CTestDatabase>(Kind());
            m_target = std::make_unique<CDynaDatabase>();
            m_targetDatabase->Open(*m_target);
            CreateSampleTable(*m_target);
        }
        return *m_target;
    }

    void TearDown() override
    {
        m_target.reset();
        m_targetDatabase.reset();
        DatabaseTest::TearDown();
    }

    // The well of the files the test reads: their delete statements may remove its rows only.
    CString m_strFileUWI = "W1";

    std::unique_ptr<CSectionSampleSet> MakeSet(CDatabase& db, const char* table = "ZQ_XFER_SAMPLE")
    {
        auto set = std::make_unique<CSectionSampleSet>(&db, table);
        set->m_strServerKind = ServerKind();
        set->m_strFileVersion = "2016.0.2.0";
        set->m_strUWI = m_strFileUWI;
        return set;
    }

    // Reads every section of the stream (tag, name, then ImportTable) as the import driver does;
    // FALSE at the first section that fails.
    BOOL ImportStream(CStreamFile& stream, CDatabase& db, CString* errorText = nullptr, int* sections = nullptr,
                      CWnd* status = nullptr, const char* version = "2016.0.2.0")
    {
        BOOL result = TRUE;
        stream.Load([&](CArchive& ar) {
            CString tag, name;
            ar >> tag;
            while (result && tag == "[TABLE]") {
                ar >> name;
                auto set = MakeSet(db, name);
                set->m_strFileVersion = version;
                result = set->ImportTable(&ar, status, TRUE, errorText);
                if (sections)
                    ++*sections;
                if (result)
                    ar >> tag;
            }
        });
        return result;
    }

    std::unique_ptr<xfer_test::CTestDatabase> m_targetDatabase;
    std::unique_ptr<CDatabase> m_target;
};

inline TIMESTAMP_STRUCT Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    TIMESTAMP_STRUCT d{};
    d.year = static_cast<int16_t>(year);
    d.month = static_cast<uint16_t>(month);
    d.day = static_cast<uint16_t>(day);
    d.hour = static_cast<uint16_t>(hour);
    d.minute = static_cast<uint16_t>(minute);
    d.second = static_cast<uint16_t>(second);
    return d;
}

} // namespace section_test
