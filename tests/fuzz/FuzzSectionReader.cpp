// Fuzz target of the table-section reader: any bytes as an export stream are read section by
// section, as the import driver reads them, into a SQLite database through the real ODBC driver.
// Besides the sanitizers' findings, one rule aborts: the guard table beside the imported one must
// keep its row, whatever a section's delete statement or key filter says.
#include "db/ArchiveFields.h"
#include "db/ExtFieldExchange.h"
#include "db/ExtRecordset.h"

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/odbc/SqlText.h"
#include "tests/fuzz/FuzzSqlite.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// The drivers keep a few bytes they never free; they are not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libsqlite3odbc\nleak:libsqlite3.so\nleak:libodbc.so\n";
}

namespace {

// UWI text, SEQ decimal(0), DEPTH decimal(2), NOTE text(40000), SPUD_DATE date, DATA long binary;
// the key is UWI and SEQ.
class CFuzzSet : public CExtRecordset {
public:
    explicit CFuzzSet(CDatabase* database) : CExtRecordset(database)
    {
        InitColumns();
        m_strServerKind = "MICROSOFT JET";
        m_strFileVersion = "2016.0.2.0";
    }
    CString GetDefaultSQL() override { return "ZQ_FUZZ"; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_ExtText(pFX, "UWI", m_UWI);
        RFX_ExtDecimal(pFX, "SEQ", m_SEQ, 0);
        RFX_ExtDecimal(pFX, "DEPTH", m_DEPTH, 2);
        RFX_ExtText(pFX, "NOTE", m_NOTE, 40000);
        RFX_ExtDate(pFX, "SPUD_DATE", m_SPUD_DATE);
        RFX_ExtLongBinary(pFX, "DATA", m_DATA, 0x7fffffff);
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsLoading())
            SerializeRecord(ar);
    }
    void BuildKeyFilter() override
    {
        m_strKeyFilter.Empty();
        if (!m_UWI.IsEmpty())
            m_strKeyFilter = "UWI = " + AfxSqlQuoteText(m_UWI) + " AND SEQ = " + AfxSqlQuoteNumber(m_SEQ.m_strText);
    }

    CString m_UWI;
    CDecimalString m_SEQ;
    CDecimalString m_DEPTH;
    CString m_NOTE;
    TIMESTAMP_STRUCT m_SPUD_DATE{};
    CLongBinary m_DATA;
};

// A one-column set for counting.
class CCountSet : public CRecordset {
public:
    explicit CCountSet(CDatabase* db) : CRecordset(db) {}
    CString GetDefaultSQL() override { return "SELECT COUNT(*) FROM ZQ_FUZZ_GUARD"; }
    void DoFieldExchange(CFieldExchange* pFX) override { RFX_Long(pFX, "COUNT(*)", m_count); }
    LONG m_count = 0;
};

std::string g_folder;
CDynaDatabase* g_db = nullptr;

void Setup()
{
    g_db = fuzz_sqlite::Open("/tmp/fuzz-section.XXXXXX", g_folder);
    g_db->ExecuteSQL("CREATE TABLE ZQ_FUZZ (UWI VARCHAR(255), SEQ NUMERIC, DEPTH NUMERIC, NOTE TEXT, "
                     "SPUD_DATE TIMESTAMP, DATA BLOB)");
    g_db->ExecuteSQL("CREATE TABLE ZQ_FUZZ_GUARD (NAME VARCHAR(255))");
    g_db->ExecuteSQL("INSERT INTO ZQ_FUZZ_GUARD (NAME) VALUES ('guard')");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!g_db)
        Setup();
    const std::string path = g_folder + "/stream.dat";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    try {
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        CString tag, name;
        ar >> tag;
        for (int sections = 0; sections < 8 && tag == "[TABLE]"; ++sections) {
            if (!ar.ReadText(name, 64) || name != "ZQ_FUZZ")
                break;
            CFuzzSet set(g_db);
            if (!set.ImportTable(&ar, nullptr, TRUE, nullptr))
                break;
            ar >> tag;
        }
    } catch (CException&) {
        // A damaged stream, refused as the import driver refuses it.
    }
    if (g_db->IsInTransaction())
        std::abort();
    CCountSet count(g_db);
    count.Open(CRecordset::forwardOnly, nullptr, CRecordset::readOnly);
    if (count.m_count != 1)
        std::abort();
    count.Close();
    g_db->ExecuteSQL("DELETE FROM ZQ_FUZZ");
    return 0;
}
