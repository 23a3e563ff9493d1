// Sets on SQLite and on PostgreSQL read each row as one packed value: the
// members must get exactly what the same rows read column by column give, whatever the database holds (blobs in text and
// number columns, texts past the binding's width, numbers in text columns and texts
// in number columns, doubles that need every digit, rows larger than a block).
#include "SampleSets.h"

#include "platform/core/Time.h"

#include <cstring>
#include <string>
#include <vector>

using namespace xfer_test;

namespace {

// Texts, numbers and integers of every kind the walks read, and a date unless `table` is the
// one without (a PostgreSQL row value packs no date).
class CMixedSet : public CRecordset {
public:
    explicit CMixedSet(CDatabase* db, const char* table = "XT_PACKED", bool withStamp = true)
        : CRecordset(db), m_table(table), m_withStamp(withStamp)
    {
        m_nFields = withStamp ? 9 : 8;
    }
    CString GetDefaultSQL() override { return m_table; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Long(pFX, "SEQ", m_seq);
        RFX_Text(pFX, "T_LONG", m_long, 40000);
        RFX_Text(pFX, "T_NUM", m_num);
        RFX_Text(pFX, "T_SHORT", m_short, 4);
        RFX_Double(pFX, "D_REAL", m_real);
        RFX_Double(pFX, "D_TEXT", m_realText);
        RFX_Long(pFX, "L_INT", m_int);
        RFX_Long(pFX, "L_TEXT", m_intText);
        if (m_withStamp)
            RFX_Date(pFX, "STAMP", m_stamp);
    }
    LONG m_seq = 0;
    CString m_long, m_num, m_short;
    double m_real = 0, m_realText = 0;
    LONG m_int = 0, m_intText = 0;
    TIMESTAMP_STRUCT m_stamp{};

private:
    CString m_table;
    bool m_withStamp;
};

// One row as the members hold it, NULL marks included.
struct RowValues {
    LONG seq;
    std::string texts[3];
    double reals[2];
    LONG ints[2];
    TIMESTAMP_STRUCT stamp;
    std::vector<bool> nulls;
};

RowValues Read(CMixedSet& set)
{
    RowValues r{set.m_seq, {set.m_long.str(), set.m_num.str(), set.m_short.str()},
                {set.m_real, set.m_realText}, {set.m_int, set.m_intText}, set.m_stamp, {}};
    void* fields[] = {&set.m_seq, &set.m_long, &set.m_num, &set.m_short, &set.m_real,
                      &set.m_realText, &set.m_int, &set.m_intText, &set.m_stamp};
    for (size_t i = 0; i < static_cast<size_t>(set.m_nFields); ++i)
        r.nulls.push_back(set.IsFieldNull(fields[i]) != FALSE);
    return r;
}

void ExpectSame(const RowValues& packed, const RowValues& plain)
{
    SCOPED_TRACE("row " + std::to_string(plain.seq));
    EXPECT_EQ(packed.seq, plain.seq);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(packed.texts[i], plain.texts[i]) << "text " << i;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(std::memcmp(&packed.reals[i], &plain.reals[i], sizeof(double)), 0)
            << "real " << i << ": " << packed.reals[i] << " vs " << plain.reals[i];
        EXPECT_EQ(packed.ints[i], plain.ints[i]) << "integer " << i;
    }
    EXPECT_EQ(std::memcmp(&packed.stamp, &plain.stamp, sizeof packed.stamp), 0);
    EXPECT_EQ(packed.nulls, plain.nulls);
}

// Moves back over the last 200 rows (inside the kept blocks), to the start (the query runs
// again) and `jump` rows on, each row read as `plain` holds it; then requeries with a filter on
// T_SHORT = `shortText` and returns the rows it gives, checked against the table's count.
class PackedWalkTest : public DatabaseTest {
protected:
    size_t MoveAroundAndFilter(CMixedSet& set, const std::vector<RowValues>& plain, size_t jump, const char* table,
                               const char* shortText)
    {
        const size_t rows = plain.size();
        set.MoveLast();
        for (size_t back = rows; back-- > rows - 200;) {
            ExpectSame(Read(set), plain[back]);
            set.MovePrev();
        }
        set.MoveFirst();
        ExpectSame(Read(set), plain[0]);
        set.Move(static_cast<long>(jump));
        ExpectSame(Read(set), plain[jump]);
        const std::string filter = std::string("T_SHORT = '") + shortText + "'";
        set.m_strFilter = filter.c_str();
        EXPECT_TRUE(set.Requery());
        size_t matching = 0;
        for (; !set.IsEOF(); set.MoveNext(), ++matching)
            EXPECT_EQ(set.m_short, CString(shortText));
        EXPECT_EQ(matching, static_cast<size_t>(CountRows(table, filter.c_str())));
        return matching;
    }
};

class PackedRowsTest : public PackedWalkTest {};

TEST_P(PackedRowsTest, WalkReadsWhatColumnByColumnReads)
{
    Execute({"CREATE TABLE XT_PACKED (SEQ INTEGER, T_LONG TEXT, T_NUM NUMERIC, T_SHORT VARCHAR(4), "
             "D_REAL DOUBLE PRECISION, D_TEXT VARCHAR(40), L_INT INTEGER, L_TEXT TEXT, STAMP TIMESTAMP)"});
    // Values of every storage class and the awkward ones of each; each column takes them in an
    // order of its own, so that every value meets every kind of column. (A text that goes on
    // after a NUL is refused by a packed walk: TextBytesTest.)
    const char* const values[] = {
        "NULL", "''", "'abc'", "'Grüße 日本'", "x'00FF10'", "x''",
        "'0x1A'", "' 12'", "'010'", "'1e5'", "'12abc'", "'   '", "0.1 + 0.2", "1e21", "1.5e-7", "-0.0",
        "1.7976931348623157e308", "123456789.123456789", "3.0", "9223372036854775807", "2147483648", "-5",
        "'2026-12-13 10:00:00'", "'2026-12-13 10:00:00.250'", "'abcdefgh'", "'ÿÿÿÿÿ'",
        "replace(hex(zeroblob(20000)), '0', 'é')", "replace(hex(zeroblob(30000)), '0', 'x')"};
    const size_t count = std::size(values);
    const char* const columns[] = {"T_LONG", "T_NUM", "T_SHORT", "D_REAL", "D_TEXT", "L_INT", "L_TEXT"};
    const size_t rows = 400;   // past a block of rows, and past a block's bytes
    for (size_t i = 0; i < rows; ++i) {
        std::string sql = "INSERT INTO XT_PACKED VALUES (" + std::to_string(i);
        for (size_t c = 0; c < std::size(columns); ++c)
            sql += std::string(", ") + values[(i * (c + 1) + c * 5) % count];
        // Dates only where a date (or NULL) is stored: anything else is refused either way.
        sql += i % 3 == 0 ? ", NULL)" : i % 3 == 1 ? ", '1999-01-02 03:04:05')" : ", '2026-12-13 10:00:00.250')";
        Execute({sql.c_str()});
    }

    // Column by column: a SELECT of its own is never packed.
    std::vector<RowValues> plain;
    {
        CMixedSet set(&Db());
        ASSERT_TRUE(set.Open(CRecordset::snapshot,
                             "SELECT SEQ, T_LONG, T_NUM, T_SHORT, D_REAL, D_TEXT, L_INT, L_TEXT, STAMP FROM XT_PACKED "
                             "ORDER BY SEQ",
                             CRecordset::readOnly));
        ASSERT_EQ(set.GetSQL().Find("xfer_row"), -1);
        for (; !set.IsEOF(); set.MoveNext())
            plain.push_back(Read(set));
    }
    ASSERT_EQ(plain.size(), rows);

    // Opens a packed set and walks it whole against the rows read column by column.
    auto walk = [&](CMixedSet& set, DWORD options) {
        set.m_strSort = "SEQ";
        ASSERT_TRUE(set.Open(CRecordset::snapshot, nullptr, options));
        ASSERT_NE(set.GetSQL().Find("xfer_row"), -1);
        size_t n = 0;
        for (; !set.IsEOF(); set.MoveNext(), ++n) {
            ASSERT_LT(n, rows);
            ExpectSame(Read(set), plain[n]);
        }
        EXPECT_EQ(n, rows);
    };

    // A writable set packs its rows with their identifiers: the same values, and an edit lands
    // on the row it was made on.
    {
        CMixedSet set(&Db());
        walk(set, CRecordset::none);
        set.MoveFirst();
        set.Move(257);   // in the second block
        set.Edit();
        set.m_short = "zz";
        ASSERT_TRUE(set.Update());
        EXPECT_EQ(CountRows("XT_PACKED", "T_SHORT = 'zz'"), 1);
        EXPECT_EQ(CountRows("XT_PACKED", "T_SHORT = 'zz' AND SEQ = 257"), 1);
        plain[257].texts[2] = "zz";
        plain[257].nulls[3] = false;
    }

    CMixedSet set(&Db());
    walk(set, CRecordset::readOnly);
    MoveAroundAndFilter(set, plain, 5, "XT_PACKED", "abc");
}

// The extension writes most doubles itself: each must read as the text SQLite makes of it, over
// the ranges and digit counts a well holds and the edges of the values it writes itself.
TEST_P(PackedRowsTest, DoublesReadAsSqliteWritesThem)
{
    Execute({"CREATE TABLE XT_REALS AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
             "SELECT CASE i % 8 "
             "WHEN 0 THEN round(random() / 9223372036854775807.0 * 100000, i % 9) "
             "WHEN 1 THEN round((random() % 1000000000000000) / 1000.0, 3) "
             "WHEN 2 THEN (random() % 100000000000000000) / 10000000.0 "
             "WHEN 3 THEN random() / 9223372036854775807.0 / (1 + i % 100000) "
             "WHEN 4 THEN 1.0 / ((random() % 1000) + 0.5) "
             "WHEN 5 THEN (i % 100000) * 0.001 + 0.0005 "
             "WHEN 6 THEN round(random() / 9223372036854775807.0, 4 + i % 12) * 1e14 "
             "ELSE round(random() / 9223372036854775807.0 * 1000000, 2) END AS X FROM n",
             "INSERT INTO XT_REALS VALUES (0.0001), (-0.0001), (9.99999999999999e-05), (0.000099999999999999999), "
             "(999999999999999.0), (999999999999999.9), (1e15), (123456789012345.6), (100000000000000.0), "
             "(0.0), (-0.0), (1e-5), (1e300), (-1e-300), (0.1 + 0.2), (1.0), (9.5), (0.5), (-12.25)"});
    EXPECT_EQ(CountRows("XT_REALS", "typeof(X) = 'real'"), 300019);
    EXPECT_EQ(CountRows("XT_REALS", "xfer_row(X) <> length(CAST(X AS TEXT)) || ':' || CAST(X AS TEXT)"), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, PackedRowsTest, ::testing::Values(AllDatabaseCases().front()), DatabaseCaseName);

// On PostgreSQL a read-only set reads each row as the server's text of the row value: the
// members must get what the same rows read column by column give, whatever the texts hold
// (the characters the row text quotes, texts past the binding's width, numbers in text columns,
// the special doubles).
class PackedRecordTextTest : public PackedWalkTest {};

TEST_P(PackedRecordTextTest, WalkReadsWhatColumnByColumnReads)
{
    Execute({"CREATE TABLE XT_RECORD (SEQ INTEGER NOT NULL, T_LONG TEXT, T_NUM NUMERIC, T_SHORT TEXT, "
             "D_REAL DOUBLE PRECISION, D_TEXT VARCHAR(40), L_INT INTEGER, L_TEXT TEXT)"});
    const char* const texts[] = {
        "NULL", "''", "'abc'", "'a,b'", "'\"q\"'", "'\\'", "'back\\slash'", "'(x)'", "')('", "' lead'",
        "'trail '", "E'tab\\there'", "E'line\\nbreak'", "'   '", "'Grüße'", "'12'", "' 12'", "'010'", "'0x1A'",
        "'1e5'", "'12abc'", "'-7'", "'NaN'", "'-Infinity'", "'2147483648'", "'NULL'", "'\"\"'", "'\\\"'",
        "repeat('x,\"', 5000)", "repeat('é', 30000)"};
    const char* const numbers[] = {"NULL", "0", "1.5", "-0.001", "123456789.123456789", "1e-20", "'NaN'", "100"};
    const char* const reals[] = {"NULL", "0", "'-0'", "0.1::float8 + 0.2::float8", "1.5e-7", "1e308",
                                 "'NaN'", "'Infinity'", "'-Infinity'", "1.7976931348623157e308", "-12.25"};
    const char* const ints[] = {"NULL", "0", "-5", "2147483647", "-2147483648", "42"};
    const size_t rows = 400;   // past a block of rows
    for (size_t i = 0; i < rows; ++i) {
        auto pick = [i](const auto& values, size_t column) {
            return std::string(values[(i * (column + 1) + column * 5) % std::size(values)]);
        };
        std::string sql = "INSERT INTO XT_RECORD VALUES (" + std::to_string(i) + ", " + pick(texts, 0) + ", " +
                          pick(numbers, 1) + ", " + pick(texts, 2) + ", " + pick(reals, 3) + ", " +
                          "substr(" + pick(texts, 4) + ", 1, 40), " + pick(ints, 5) + ", " + pick(texts, 6) + ")";
        Execute({sql.c_str()});
    }

    // Column by column: a SELECT of its own is never packed.
    std::vector<RowValues> plain;
    {
        CMixedSet set(&Db(), "XT_RECORD", false);
        ASSERT_TRUE(set.Open(CRecordset::snapshot,
                             "SELECT SEQ, T_LONG, T_NUM, T_SHORT, D_REAL, D_TEXT, L_INT, L_TEXT FROM XT_RECORD ORDER BY SEQ",
                             CRecordset::readOnly));
        ASSERT_EQ(set.GetSQL().Find("ROW("), -1);
        for (; !set.IsEOF(); set.MoveNext())
            plain.push_back(Read(set));
    }
    ASSERT_EQ(plain.size(), rows);

    CMixedSet set(&Db(), "XT_RECORD", false);
    set.m_strSort = "SEQ";
    ASSERT_TRUE(set.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly));
    ASSERT_NE(set.GetSQL().Find("ROW("), -1);
    size_t n = 0;
    for (; !set.IsEOF(); set.MoveNext(), ++n) {
        ASSERT_LT(n, rows);
        ExpectSame(Read(set), plain[n]);
    }
    EXPECT_EQ(n, rows);
    // The NULL rule comes from the columns, not from the packed value.
    EXPECT_FALSE(set.IsFieldNullable(&set.m_seq));
    EXPECT_TRUE(set.IsFieldNullable(&set.m_long));
    EXPECT_GT(MoveAroundAndFilter(set, plain, 150, "XT_RECORD", "(x)"), 0u);
    // A keyed look-up after another one (the server's prepared query).
    for (size_t seq : {7u, 321u}) {
        ASSERT_TRUE(set.RequeryFilter(("SEQ = " + std::to_string(seq)).c_str()));
        ASSERT_FALSE(set.IsEOF());
        ExpectSame(Read(set), plain[seq]);
        set.MoveNext();
        EXPECT_TRUE(set.IsEOF());
    }
}

// A set with dates (between texts and numbers here), read-only or writable: the dates are read
// apart from the row's text.
class CStampedSet : public CRecordset {
public:
    explicit CStampedSet(CDatabase* db) : CRecordset(db) { m_nFields = 7; }
    CString GetDefaultSQL() override { return "XT_STAMPED"; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Long(pFX, "SEQ", m_seq);
        RFX_Date(pFX, "D1", m_d1);
        RFX_Text(pFX, "T", m_text);
        RFX_Date(pFX, "D2", m_d2);
        RFX_Text(pFX, "N", m_number);
        RFX_Date(pFX, "D3", m_d3);
        RFX_Long(pFX, "L", m_long);
    }
    // The row as the members hold it: values, NULL marks, and every byte of the dates.
    std::string Row()
    {
        std::string row = std::to_string(m_seq) + "|" + m_text.str() + "|" + m_number.str() + "|" +
                          std::to_string(m_long) + "|" + std::to_string(m_d2.GetTime()) + "|";
        for (const TIMESTAMP_STRUCT* d : {&m_d1, &m_d3})
            row.append(reinterpret_cast<const char*>(d), sizeof *d);
        void* fields[] = {&m_seq, &m_d1, &m_text, &m_d2, &m_number, &m_d3, &m_long};
        for (void* field : fields)
            row += IsFieldNull(field) ? 'N' : '-';
        return row;
    }
    LONG m_seq = 0, m_long = 0;
    TIMESTAMP_STRUCT m_d1{}, m_d3{};
    CTime m_d2;
    CString m_text, m_number;
};

TEST_P(PackedRecordTextTest, SetsWithDatesReadWhatColumnByColumnReadsAndEditTheirRows)
{
    Execute({"CREATE TABLE XT_STAMPED (SEQ INTEGER, D1 TIMESTAMP, T TEXT, D2 DATE, N NUMERIC, D3 TIMESTAMP, L INTEGER)"});
    const char* const stamps[] = {"NULL", "'2026-12-13 10:00:00.25'", "'1999-01-02 03:04:05'", "'infinity'",
                                  "'-infinity'", "'0044-03-15 12:00:00 BC'", "'2000-02-29 23:59:59.999999'"};
    const char* const days[] = {"NULL", "'2026-12-13'", "'1970-01-02'", "'2038-01-18'"};
    const char* const texts[] = {"NULL", "''", "'a,b'", "'(x)'", "'\"q\"'", "'back\\slash'", "'Grüße'", "repeat('y', 300)"};
    const char* const numbers[] = {"NULL", "0", "-0.001", "123456789.123456789", "1e-20"};
    const size_t rows = 600;   // past two blocks of rows
    for (size_t i = 0; i < rows; ++i) {
        auto pick = [i](const auto& values, size_t column) {
            return std::string(values[(i * (column + 1) + column * 3) % std::size(values)]);
        };
        const std::string sql = "INSERT INTO XT_STAMPED VALUES (" + std::to_string(i) + ", " + pick(stamps, 0) +
                                ", " + pick(texts, 1) + ", " + pick(days, 2) + ", " + pick(numbers, 3) + ", " +
                                pick(stamps, 4) + ", " + (i % 5 == 0 ? std::string("NULL") : std::to_string(i * 7)) +
                                ")";
        Execute({sql.c_str()});
    }
    std::vector<std::string> plain;
    {
        CStampedSet set(&Db());
        ASSERT_TRUE(set.Open(CRecordset::snapshot, "SELECT SEQ, D1, T, D2, N, D3, L FROM XT_STAMPED ORDER BY SEQ",
                             CRecordset::readOnly));
        for (; !set.IsEOF(); set.MoveNext())
            plain.push_back(set.Row());
    }
    ASSERT_EQ(plain.size(), rows);

    // Read-only, reading ahead as an export does: the dates are read apart too.
    {
        CStampedSet set(&Db());
        set.m_strSort = "SEQ";
        ASSERT_TRUE(set.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly));
        ASSERT_NE(set.GetSQL().Find("ROW(SEQ, T, N, L)::text, D1, D2, D3"), -1) << set.GetSQL().str();
        set.SetReadAhead(TRUE);
        size_t n = 0;
        for (; !set.IsEOF(); set.MoveNext(), ++n) {
            ASSERT_LT(n, rows);
            EXPECT_EQ(set.Row(), plain[n]) << "row " << n;
        }
        EXPECT_EQ(n, rows);
    }

    CStampedSet set(&Db());
    set.m_strSort = "SEQ";
    ASSERT_TRUE(set.Open(CRecordset::snapshot, nullptr, CRecordset::none));
    ASSERT_NE(set.GetSQL().Find("ROW(ctid"), -1);
    size_t n = 0;
    for (; !set.IsEOF(); set.MoveNext(), ++n) {
        ASSERT_LT(n, rows);
        EXPECT_EQ(set.Row(), plain[n]) << "row " << n;
    }
    EXPECT_EQ(n, rows);
    // Back into a kept block, and an edit there lands on its own row.
    set.MoveLast();
    set.Move(-300);
    ASSERT_EQ(set.m_seq, 299);
    EXPECT_EQ(set.Row(), plain[299]);
    set.Edit();
    set.m_text = "edited";
    set.m_d1 = TIMESTAMP_STRUCT{2001, 2, 3, 4, 5, 6, 0};
    ASSERT_TRUE(set.Update());
    EXPECT_EQ(CountRows("XT_STAMPED", "T = 'edited'"), 1);
    EXPECT_EQ(CountRows("XT_STAMPED", "T = 'edited' AND SEQ = 299 AND D1 = '2001-02-03 04:05:06'"), 1);

    // Rows of a look-up kept aside: each copy edits its own row, also after another row changed.
    ASSERT_TRUE(set.RequeryFilter("SEQ IN (5, 400, 599)"));
    std::vector<int> kept;
    std::vector<LONG> seqs;
    for (; !set.IsEOF(); set.MoveNext()) {
        EXPECT_EQ(set.Row(), plain[static_cast<size_t>(set.m_seq)]);
        seqs.push_back(set.m_seq);
        kept.push_back(set.KeepRow());
    }
    ASSERT_EQ(kept.size(), 3u);
    for (size_t k : {2u, 0u}) {
        set.ReturnToKeptRow(kept[k]);
        EXPECT_EQ(set.m_seq, seqs[k]);
        set.Edit();
        set.m_long = -1;
        ASSERT_TRUE(set.Update());
    }
    EXPECT_EQ(CountRows("XT_STAMPED", "L = -1"), 2);
    EXPECT_EQ(CountRows("XT_STAMPED", ("L = -1 AND SEQ IN (" + std::to_string(seqs[0]) + ", " +
                                       std::to_string(seqs[2]) + ")").c_str()),
              2);
}

// Columns whose text the driver rewrites on its own (a truth value, a date read as text) are
// read column by column, also when the query runs again, in a writable set too.
class CConvertedTextSet : public CRecordset {
public:
    explicit CConvertedTextSet(CDatabase* db) : CRecordset(db) { m_nFields = 3; }
    CString GetDefaultSQL() override { return "XT_CONVERTED"; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Text(pFX, "NAME", m_name);
        RFX_Text(pFX, "FLAG", m_flag);
        RFX_Text(pFX, "STAMP", m_stamp);
    }
    CString m_name, m_flag, m_stamp;
};

TEST_P(PackedRecordTextTest, ColumnsTheDriverConvertsAreReadOneByOne)
{
    Execute({"CREATE TABLE XT_CONVERTED (NAME VARCHAR(20), FLAG BOOLEAN, STAMP TIMESTAMP)",
             "INSERT INTO XT_CONVERTED VALUES ('a', TRUE, '2026-12-13 10:00:00.25'), ('b', FALSE, NULL)"});
    std::vector<std::string> plain;
    {
        CConvertedTextSet set(&Db());
        ASSERT_TRUE(set.Open(CRecordset::snapshot, "SELECT NAME, FLAG, STAMP FROM XT_CONVERTED ORDER BY NAME",
                             CRecordset::readOnly));
        for (; !set.IsEOF(); set.MoveNext())
            plain.push_back((set.m_name + "|" + set.m_flag + "|" + set.m_stamp).str());
    }
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].substr(0, 4), "a|1|");

    for (DWORD options : {DWORD{CRecordset::readOnly}, DWORD{CRecordset::none}}) {
        CConvertedTextSet set(&Db());
        set.m_strSort = "NAME";
        ASSERT_TRUE(set.Open(CRecordset::snapshot, nullptr, options));
        for (int run = 0; run < 2; ++run) {
            EXPECT_EQ(set.GetSQL().Find("ROW("), -1);
            std::vector<std::string> read;
            for (; !set.IsEOF(); set.MoveNext())
                read.push_back((set.m_name + "|" + set.m_flag + "|" + set.m_stamp).str());
            EXPECT_EQ(read, plain);
            ASSERT_TRUE(set.Requery());
        }
    }
}

// While the connection keeps the column types of its tables (an export), a read-only set is
// described from them: it reads what a set described by the server reads, packs its rows only
// where the row's text reads as its columns (not over a domain of truth values), and sees a
// table as a statement of its own has just changed it.
class CKeptTypesSet : public CRecordset {
public:
    explicit CKeptTypesSet(CDatabase* db) : CRecordset(db) { m_nFields = 4; }
    CString GetDefaultSQL() override { return "XT_KEPT"; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Text(pFX, "NAME", m_name);
        RFX_Text(pFX, "FLAG", m_flag);
        RFX_Text(pFX, "REAL_NUMBER", m_real);
        RFX_Date(pFX, "STAMP", m_stamp);
    }
    CString m_name, m_flag, m_real;
    TIMESTAMP_STRUCT m_stamp{};
};

TEST_P(PackedRecordTextTest, KeptColumnTypesDescribeATableAsTheServerDoes)
{
    Execute({"CREATE DOMAIN XT_TRUTH AS BOOLEAN",
             "CREATE TABLE XT_KEPT (NAME VARCHAR(20), FLAG VARCHAR(5), REAL_NUMBER DOUBLE PRECISION, STAMP TIMESTAMP)",
             "INSERT INTO XT_KEPT VALUES ('a', 'true', 1.5e-7, '2026-12-13 10:00:00.25'), ('b', 'false', NULL, NULL), "
             "('c', NULL, -12.25, '1999-01-02 03:04:05')"});
    auto read = [this](bool packed) {
        CKeptTypesSet set(&Db());
        set.m_strSort = "NAME";
        std::vector<std::string> rows;
        if (!set.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly)) {
            ADD_FAILURE() << "not opened";
            return rows;
        }
        EXPECT_EQ(set.GetSQL().Find("ROW(") >= 0, packed) << set.GetSQL().str();
        for (; !set.IsEOF(); set.MoveNext()) {
            const TIMESTAMP_STRUCT& d = set.m_stamp;
            rows.push_back((set.m_name + "|" + set.m_flag + "|" + set.m_real + "|").str() +
                           (set.IsFieldNull(&set.m_stamp) ? "NULL" : std::to_string(d.year) + "-" +
                            std::to_string(d.month) + "-" + std::to_string(d.day) + " " + std::to_string(d.hour) +
                            ":" + std::to_string(d.minute) + ":" + std::to_string(d.second) + "." +
                            std::to_string(d.fraction)));
        }
        return rows;
    };
    const std::vector<std::string> described = read(true);
    ASSERT_EQ(described.size(), 3u);
    EXPECT_EQ(described[0], "a|true|0.00000015|2026-12-13 10:0:0.250000000");
    Db().KeepColumnTypes(true);
    EXPECT_EQ(read(true), described);

    // The flag becomes a truth value: read column by column again, as the driver gives it.
    Execute({"ALTER TABLE XT_KEPT ALTER COLUMN FLAG TYPE XT_TRUTH USING CAST(FLAG AS BOOLEAN)"});
    const std::vector<std::string> converted = read(false);
    ASSERT_EQ(converted.size(), 3u);
    EXPECT_EQ(converted[0].substr(0, 4), "a|1|");
    Db().KeepColumnTypes(false);
    EXPECT_EQ(read(false), converted);
}

// Reading ahead: the walk gets the rows, the end and the errors a walk without it gets, also
// when the walk ends inside the first block, just after a block or inside a later one, and
// while other sets, statements and a transaction use the connection between its moves. The
// first block's row texts are about as long as the array they are fetched into is wide, some
// just shorter, some longer.
TEST_P(PackedRecordTextTest, ReadingAheadReadsWhatTheWalkReads)
{
    Execute({"CREATE TABLE XT_AHEAD AS SELECT g AS SEQ, repeat('x,\"(', g % 7) || "
             "repeat('w', CASE WHEN g < 100 THEN 960 + g % 80 ELSE 0 END) AS T_LONG, g * 1.5 AS T_NUM, "
             "CASE WHEN g % 3 = 0 THEN NULL ELSE 'r' || (g % 5) END AS T_SHORT, g / 8.0 AS D_REAL, "
             "CAST(g AS VARCHAR(40)) AS D_TEXT, -g AS L_INT, CAST(g % 11 AS TEXT) AS L_TEXT "
             "FROM generate_series(0, 999) AS g"});
    std::vector<RowValues> plain;
    {
        CMixedSet set(&Db(), "XT_AHEAD", false);
        ASSERT_TRUE(set.Open(CRecordset::snapshot,
                             "SELECT SEQ, T_LONG, T_NUM, T_SHORT, D_REAL, D_TEXT, L_INT, L_TEXT FROM XT_AHEAD ORDER BY SEQ",
                             CRecordset::readOnly));
        for (; !set.IsEOF(); set.MoveNext())
            plain.push_back(Read(set));
    }
    ASSERT_EQ(plain.size(), 1000u);

    // The first block holds 100 rows, the later ones 256.
    for (size_t rows : {1000u, 356u, 612u, 40u}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        CMixedSet set(&Db(), "XT_AHEAD", false);
        set.m_strFilter = ("SEQ < " + std::to_string(rows)).c_str();
        set.m_strSort = "SEQ";
        ASSERT_TRUE(set.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly));
        ASSERT_NE(set.GetSQL().Find("ROW("), -1);
        set.SetReadAhead(TRUE);
        size_t n = 0;
        for (; !set.IsEOF(); set.MoveNext(), ++n) {
            ASSERT_LT(n, rows);
            ExpectSame(Read(set), plain[n]);
            if (n % 150 == 75) {
                // Another set's walk, a statement and a transaction between two moves.
                CMixedSet other(&Db(), "XT_AHEAD", false);
                other.m_strFilter = "SEQ >= 990";
                other.m_strSort = "SEQ";
                ASSERT_TRUE(other.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly));
                size_t m = 990;
                for (; !other.IsEOF(); other.MoveNext(), ++m)
                    ExpectSame(Read(other), plain[m]);
                EXPECT_EQ(m, 1000u);
                EXPECT_EQ(CountRows("XT_AHEAD", "SEQ < 10"), 10);
                ASSERT_TRUE(Db().BeginTrans());
                Execute({"UPDATE XT_AHEAD SET L_TEXT = L_TEXT WHERE SEQ < 0"});
                ASSERT_TRUE(Db().CommitTrans());
            }
        }
        EXPECT_EQ(n, rows);
    }

    // Moving back, to the start, on, and requeried, still reading ahead.
    CMixedSet set(&Db(), "XT_AHEAD", false);
    set.m_strSort = "SEQ";
    ASSERT_TRUE(set.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly));
    set.SetReadAhead(TRUE);
    EXPECT_GT(MoveAroundAndFilter(set, plain, 450, "XT_AHEAD", "r1"), 0u);

    // A row the server fails on, in a block fetched ahead: the rows before it are read, and the
    // error, the server's own, comes where it comes without reading ahead, in a transaction or
    // outside one (the server computes the rows as they are fetched).
    for (bool inTransaction : {false, true}) {
        std::vector<size_t> readBeforeError;
        for (BOOL readAhead : {FALSE, TRUE}) {
            SCOPED_TRACE(std::string(inTransaction ? "in a transaction" : "auto-commit") +
                         (readAhead ? ", read ahead" : ""));
            if (inTransaction) {
                ASSERT_TRUE(Db().BeginTrans());
            }
            CMixedSet failing(&Db(), "XT_AHEAD", false);
            failing.m_strFilter = "1 / (SEQ - 700) <> 99";
            size_t n = 0;
            bool failed = false;
            try {
                ASSERT_TRUE(failing.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly));
                failing.SetReadAhead(readAhead);
                for (; !failing.IsEOF(); failing.MoveNext(), ++n)
                    ExpectSame(Read(failing), plain[n]);
            } catch (CDBException& e) {
                failed = true;
                EXPECT_NE(e.m_strError.Find("division by zero"), -1) << e.m_strError.str();
            }
            if (inTransaction)
                Db().Rollback();
            EXPECT_TRUE(failed);
            readBeforeError.push_back(n);
        }
        EXPECT_EQ(readBeforeError[0], readBeforeError[1]);
        EXPECT_LE(readBeforeError[1], 700u);
        if (!IsSQLite()) {
            EXPECT_GE(readBeforeError[1], 100u);   // the blocks before the failing one
        }
    }
}

// Reading ahead, asked before the set opens as an export asks it, on a UTF-8 database: the rows
// come in UTF-8 and are converted here; the texts must be the bytes a walk without reading ahead
// gives, every byte from 0x80 to 0xFF (the five Windows-1252 leaves undefined too), in short rows
// and in rows past the binding's width. A character Windows-1252 lacks fails where it fails
// without reading ahead, and statements between two moves are sent and read alike.
TEST_P(PackedRecordTextTest, ReadingAheadInUtf8GivesTheStoredBytes)
{
    ASSERT_TRUE(Db().GetDialect().TextIsUtf8());
    std::string high;   // every byte from 0x80 to 0xFF
    for (int c = 0x80; c <= 0xFF; ++c)
        high += static_cast<char>(c);
    Execute({"CREATE TABLE XT_CP (SEQ INTEGER, T_LONG TEXT, T_NUM NUMERIC, T_SHORT TEXT, D_REAL DOUBLE PRECISION, "
             "D_TEXT VARCHAR(40), L_INT INTEGER, L_TEXT TEXT)",
             ("INSERT INTO XT_CP SELECT g, CASE WHEN g % 97 = 5 THEN repeat('" + high + "', 20) "
              "ELSE substr('" + high + "', 1 + g % 123, 1 + g % 9) || ',\"(' || g END, g, "
              "CASE WHEN g % 4 = 0 THEN '\xE9\x80' END, g / 4.0, 'x\xFF' || g, g, "
              "substr('" + high + "', 1 + g % 100) FROM generate_series(0, 899) AS g").c_str()});
    const auto walk = [this](const char* filter, bool readAhead, std::vector<RowValues>& rows, bool interleave) {
        CMixedSet set(&Db(), "XT_CP", false);
        set.m_strFilter = filter;
        set.m_strSort = "SEQ";
        set.SetReadAhead(readAhead);
        EXPECT_TRUE(set.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly));
        for (; !set.IsEOF(); set.MoveNext()) {
            rows.push_back(Read(set));
            if (interleave && rows.size() == 450) {
                // Statements between two moves, with texts beyond ASCII either way.
                EXPECT_EQ(CountRows("XT_CP", "T_SHORT = '\xE9\x80' AND D_TEXT LIKE 'x\xFF%'"), 225);
            }
        }
    };
    for (const char* filter : {"SEQ >= 0", "T_SHORT IS NULL OR T_SHORT = '\xE9\x80'"}) {
        SCOPED_TRACE(filter);
        std::vector<RowValues> plain, ahead;
        walk(filter, false, plain, true);
        walk(filter, true, ahead, true);
        ASSERT_EQ(ahead.size(), 900u);
        ASSERT_EQ(plain.size(), 900u);
        for (size_t i = 0; i < plain.size(); ++i)
            ExpectSame(ahead[i], plain[i]);
        std::string repeated;
        for (int i = 0; i < 20; ++i)
            repeated += high;
        EXPECT_EQ(plain[5].texts[0], repeated);
    }

    // A character Windows-1252 lacks, in a block fetched ahead: the rows before its block are
    // read, then the error naming it and its place. (Without reading ahead
    // the conversion fails in the middle of a block just the same.)
    Execute({"UPDATE XT_CP SET T_SHORT = 'a' || chr(20013) WHERE SEQ = 700"});
    std::vector<RowValues> rows;
    try {
        walk("SEQ >= 0", true, rows, false);
        ADD_FAILURE() << "no error";
    } catch (CDBException& e) {
        EXPECT_NE(e.m_strError.Find("column T_SHORT of table XT_CP holds the character U+4E2D, which the program cannot hold"),
                  -1)
            << e.m_strError.str();
    }
    EXPECT_GE(rows.size(), 100u);   // at least the first block, which comes with the query
    EXPECT_LE(rows.size(), 700u);
    EXPECT_EQ(CountRows("XT_CP", "T_SHORT = '\xE9\x80'"), 224);
}

// A row holding a character Windows-1252 lacks, met by a keyed look-up (its rows come with the
// query, whether one or many): reaching it raises the error naming it and its place, and the
// connection goes on serving statements and look-ups.
TEST_P(PackedRecordTextTest, LookupOfATextTheProgramCannotHoldRaisesItsError)
{
    ASSERT_TRUE(Db().GetDialect().TextIsUtf8());
    Execute({"CREATE TABLE XT_LACK (SEQ INTEGER, T_LONG TEXT, T_NUM NUMERIC, T_SHORT TEXT, D_REAL DOUBLE PRECISION, "
             "D_TEXT VARCHAR(40), L_INT INTEGER, L_TEXT TEXT)",
             "INSERT INTO XT_LACK SELECT g, 'r' || g, g, CASE WHEN g = 450 THEN 'a' || chr(20013) END, g / 4.0, "
             "g, g, g FROM generate_series(0, 899) AS g"});
    const struct {
        DWORD options;
        const char* filter;
    } cases[] = {
        {CRecordset::none, "SEQ = 450"},
        {CRecordset::readOnly, "SEQ BETWEEN 440 AND 460"},
        {CRecordset::none, "SEQ >= 300"},   // past the rows the driver brings with a query
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        CMixedSet set(&Db(), "XT_LACK", false);
        set.m_strSort = "SEQ";
        set.m_strFilter = "SEQ = 0";
        ASSERT_TRUE(set.Open(CRecordset::snapshot, nullptr, c.options));
        try {
            // The rows before it are read; the error comes with the row that holds it.
            for (set.RequeryFilter(c.filter); !set.IsEOF(); set.MoveNext())
                ASSERT_LT(set.m_seq, 450);
            ADD_FAILURE() << "no error";
        } catch (CDBException& e) {
            EXPECT_NE(e.m_strError.Find("column T_SHORT of table XT_LACK holds the character U+4E2D, which the program cannot hold"),
                      -1)
                << e.m_strError.str();
        }
        EXPECT_EQ(CountRows("XT_LACK", "T_SHORT IS NULL"), 899);
        ASSERT_TRUE(set.RequeryFilter("SEQ = 451"));
        ASSERT_FALSE(set.IsEOF());
        EXPECT_EQ(set.m_seq, 451);
        EXPECT_EQ(set.m_long, CString("r451"));
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, PackedRecordTextTest, ::testing::Values(DatabaseKindCases().back()),
                         DatabaseCaseName);

} // namespace
