// Batched inserts on SQLite, which go as one blob per batch through the extension's xfer_rows:
// every value stored exactly as the same row sent alone stores it, doubles to the last bit, and
// a batch that does not follow the layout refused whole.
#include "SampleSets.h"

#include "platform/odbc/sqlite/xferrows.h"

#include <cfloat>
#include <cstdint>
#include <cstdlib>

using namespace xfer_test;

namespace {

// Each kind of value into columns of each affinity.
class CAffinitySet : public CRecordset {
public:
    CAffinitySet(CDatabase* db, const char* table) : CRecordset(db), m_table(table) { m_nFields = 9; }
    CString GetDefaultSQL() override { return m_table; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Long(pFX, "SEQ", m_seq);
        RFX_Text(pFX, "T_TEXT", m_text, 40000);
        RFX_Text(pFX, "T_NUM", m_textNum);
        RFX_Text(pFX, "T_NONE", m_textNone);
        RFX_Double(pFX, "D_REAL", m_real);
        RFX_Double(pFX, "D_TEXT", m_realText);
        RFX_Long(pFX, "L_INT", m_long);
        RFX_Long(pFX, "L_TEXT", m_longText);
        RFX_Date(pFX, "STAMP", m_stamp);
    }
    LONG m_seq = 0;
    CString m_text, m_textNum, m_textNone;
    double m_real = 0, m_realText = 0;
    LONG m_long = 0, m_longText = 0;
    TIMESTAMP_STRUCT m_stamp{};
    CString m_table;
};

// One text column of a query.
class CTextSet : public CRecordset {
public:
    explicit CTextSet(CDatabase* db) : CRecordset(db) { m_nFields = 1; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Text(pFX, "V", m_value, 255);
    }
    CString m_value;
};

const char* const kColumns[] = {"SEQ", "T_TEXT", "T_NUM", "T_NONE", "D_REAL", "D_TEXT", "L_INT", "L_TEXT", "STAMP"};

// The values of row `i`: each kind of value, texts into numeric columns and numbers into text
// columns, with NULLs in a pattern of their own per column.
const double kReals[] = {0.1 + 0.2, DBL_MAX, -DBL_MAX, 4.9406564584124654e-324, 2.2250738585072009e-308,
                         DBL_MIN, 1.0 / 3, 123456789.12345679, 1e21, -0.5, 0, 3.0, -0.0};

void FillRow(CAffinitySet& set, size_t i)
{
    static const std::string high = [] {
        std::string bytes;
        for (int c = 0x80; c <= 0xFF; ++c)
            if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D)
                bytes += static_cast<char>(c);
        return bytes;
    }();
    const std::string texts[] = {"", "NULL", "007", " 12 ", "1.5e3", "-0.000001", "1e999", "0x1F", "abc",
                                 "12345678901234567890.123456789", "line\nend\ttab'\"", high};
    const LONG longs[] = {2147483647, -2147483647 - 1, 0, -1, 7};
    set.m_text = CString((texts[i % std::size(texts)] + std::string(i % 97 == 0 ? 9000 : 0, 'x')).c_str());
    set.m_textNum = CString(texts[(i + 1) % std::size(texts)].c_str());
    set.m_textNone = CString(texts[(i + 2) % std::size(texts)].c_str());
    set.m_real = kReals[i % std::size(kReals)];
    set.m_realText = kReals[(i + 1) % std::size(kReals)];
    set.m_long = longs[i % std::size(longs)];
    set.m_longText = longs[(i + 1) % std::size(longs)];
    set.m_stamp = MakeDate(1900 + static_cast<int>(i % 200), 1 + static_cast<int>(i % 12),
                           1 + static_cast<int>(i % 28), static_cast<int>(i % 24), static_cast<int>(i % 60),
                           static_cast<int>(i * 7 % 60));
    set.m_stamp.fraction = static_cast<uint32_t>(i % 4 * 250000000);
    if (i % 5 == 1)
        set.SetFieldNull(&set.m_textNum);
    if (i % 7 == 2)
        set.SetFieldNull(&set.m_real);
    if (i % 11 == 3)
        set.SetFieldNull(&set.m_longText);
    if (i % 3 == 0)
        set.SetFieldNull(&set.m_stamp);
}

const char* const kTableColumns = "(SEQ INTEGER, T_TEXT TEXT, T_NUM NUMERIC, T_NONE, D_REAL DOUBLE PRECISION, "
                                  "D_TEXT VARCHAR(40), L_INT INTEGER, L_TEXT TEXT, STAMP TIMESTAMP)";

// The condition under which rows b and a of the same SEQ differ in a value or its storage class.
std::string AnyColumnDiffers()
{
    std::string differs;
    for (const char* column : kColumns)
        differs += std::string(differs.empty() ? "" : " OR ") + "quote(b." + column + ") IS NOT quote(a." + column +
                   ") OR typeof(b." + column + ") IS NOT typeof(a." + column + ")";
    return differs;
}

class SqliteBulkTest : public DatabaseTest {};

// Rows batched and the same rows sent one at a time store the same values of the same storage
// classes in every column, texts into numeric columns and numbers into text columns included;
// over several batches, one of them sent while later rows are added. Doubles keep every bit.
TEST_P(SqliteBulkTest, BatchedRowsStoreExactlyWhatRowsAloneStore)
{
    auto fill = [](CAffinitySet& set, size_t i) {
        set.m_seq = static_cast<LONG>(i);
        FillRow(set, i);
    };
    Execute({(std::string("CREATE TABLE XT_BULK ") + kTableColumns).c_str(),
             (std::string("CREATE TABLE XT_ALONE ") + kTableColumns).c_str()});
    // Enough rows for several batches, and long texts that fill one by their bytes.
    const size_t rows = 10000;
    for (const char* table : {"XT_BULK", "XT_ALONE"}) {
        CAffinitySet set(&Db(), table);
        set.m_strFilter = "1 = 2";
        set.Open();
        Db().BeginTrans();
        set.SetInsertBatch(std::strcmp(table, "XT_BULK") == 0 ? TRUE : FALSE);
        for (size_t i = 0; i < rows; ++i) {
            set.AddNew();
            fill(set, i);
            ASSERT_TRUE(set.Update());
        }
        set.Close();
        Db().CommitTrans();
    }
    EXPECT_EQ(CountRows("XT_BULK"), static_cast<long>(rows));
    EXPECT_EQ(CountRows("XT_BULK b JOIN XT_ALONE a ON a.SEQ = b.SEQ", AnyColumnDiffers().c_str()), 0);
    EXPECT_EQ(CountRows("XT_BULK b JOIN XT_ALONE a ON a.SEQ = b.SEQ"), static_cast<long>(rows));
    // The doubles as stored, read as the text of every digit (the driver reads a double's first
    // 15 digits only).
    CTextSet stored(&Db());
    for (size_t i = 0; i < std::size(kReals); ++i) {
        SCOPED_TRACE(i);
        if (i % 7 == 2 || kReals[i] == 0)
            continue;   // NULL in this row; a zero's sign is not kept by SQLite
        CString sql;
        sql.Format("SELECT quote(D_REAL) AS V FROM XT_BULK WHERE SEQ = %d", static_cast<int>(i));
        stored.IsOpen() ? stored.Close() : void();
        stored.Open(CRecordset::forwardOnly, sql, CRecordset::readOnly);
        ASSERT_FALSE(stored.IsEOF());
        double value = std::strtod(stored.m_value.GetString(), nullptr);
        EXPECT_EQ(std::memcmp(&value, &kReals[i], sizeof value), 0) << stored.m_value.GetString();
    }
}

// Changed rows held back and sent many per statement store what the same changes sent one row at
// a time store, value and storage class; rows that change other columns go in batches of their
// own, and a held row whose row is gone by the time its batch goes is reported, none of the
// batch stored.
TEST_P(SqliteBulkTest, BatchedUpdatesStoreExactlyWhatRowsAloneStore)
{
    Execute({(std::string("CREATE TABLE XT_BULK ") + kTableColumns).c_str(),
             (std::string("CREATE TABLE XT_ALONE ") + kTableColumns).c_str()});
    const size_t rows = 3000;
    for (const char* table : {"XT_BULK", "XT_ALONE"}) {
        CAffinitySet set(&Db(), table);
        set.m_strFilter = "1 = 2";
        set.Open();
        Db().BeginTrans();
        set.SetInsertBatch(TRUE);
        for (size_t i = 0; i < rows; ++i) {
            set.AddNew();
            set.m_seq = static_cast<LONG>(i);
            FillRow(set, i);
            ASSERT_TRUE(set.Update());
        }
        set.SetInsertBatch(FALSE);
        set.Close();
        Db().CommitTrans();
    }
    for (const char* table : {"XT_BULK", "XT_ALONE"}) {
        CAffinitySet set(&Db(), table);
        set.m_strSort = "SEQ";
        set.Open();
        Db().BeginTrans();
        set.SetUpdateBatch(std::strcmp(table, "XT_BULK") == 0 ? TRUE : FALSE);
        for (size_t i = 0; !set.IsEOF(); set.MoveNext(), ++i) {
            set.Edit();
            // Every column changed, or only some of them (another shape), or none.
            if (i % 4 != 3)
                FillRow(set, i % 4 == 2 ? i : i + 5);
            if (i % 4 == 1)
                set.m_text = "only this";
            set.Update();
        }
        set.SetUpdateBatch(FALSE);
        set.Close();
        Db().CommitTrans();
    }
    EXPECT_EQ(CountRows("XT_BULK b JOIN XT_ALONE a ON a.SEQ = b.SEQ", AnyColumnDiffers().c_str()), 0);
    EXPECT_EQ(CountRows("XT_BULK b JOIN XT_ALONE a ON a.SEQ = b.SEQ"), static_cast<long>(rows));
    EXPECT_EQ(CountRows("XT_BULK", "T_TEXT = 'only this'"), static_cast<long>(rows / 4));

    // A row deleted by a trigger on an earlier row of the same batch: the batch changes fewer rows
    // than it holds, which is reported as for a row sent alone.
    Execute({"CREATE TRIGGER XT_GONE AFTER UPDATE ON XT_BULK WHEN OLD.SEQ = 0 BEGIN "
             "DELETE FROM XT_BULK WHERE SEQ = 2; END"});
    CAffinitySet set(&Db(), "XT_BULK");
    set.m_strSort = "SEQ";
    set.Open();
    Db().BeginTrans();
    set.SetUpdateBatch(TRUE);
    try {
        // The walk's next read sends the held rows: the error may come from it.
        for (int i = 0; i < 3; ++i, set.MoveNext()) {
            set.Edit();
            set.m_text = "held";
            set.Update();
        }
        set.SetUpdateBatch(FALSE);
        ADD_FAILURE() << "the batch was stored";
    } catch (CDBException& e) {
        EXPECT_NE(std::string(e.m_strError.GetString()).find("changed or deleted"), std::string::npos)
            << e.m_strError.GetString();
    }
    Db().Rollback();
    set.Close();
    EXPECT_EQ(CountRows("XT_BULK", "T_TEXT = 'held'"), 0);
}

// Held rows change in the order they were stored, whatever the order of their identifiers: a
// row that takes a unique value another row gives up only after it fails, as it fails alone.
TEST_P(SqliteBulkTest, BatchedUpdatesChangeRowsInTheOrderTheyWereStored)
{
    Execute({(std::string("CREATE TABLE XT_ORDER ") + kTableColumns).c_str(),
             "CREATE UNIQUE INDEX XT_ORDER_L_INT ON XT_ORDER (L_INT)",
             "INSERT INTO XT_ORDER (SEQ, L_INT) VALUES (1, 1), (2, 2), (3, 3)"});
    struct Case {
        const char* sort;
        LONG values[3];   // the new L_INT of the rows in the order of the sort
        bool stored;
    };
    const Case cases[] = {
        {"SEQ DESC", {1, 4, 5}, false},   // the third row gives 1 up after the first takes it
        {"SEQ DESC", {4, 3, 2}, true},    // each row takes what the one before gave up
        {"SEQ", {2, 3, 4}, false},
        {"SEQ", {4, 1, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sort) + " " + std::to_string(c.values[0]));
        CAffinitySet set(&Db(), "XT_ORDER");
        set.m_strSort = c.sort;
        set.Open();
        Db().BeginTrans();
        set.SetUpdateBatch(TRUE);
        bool stored = true;
        try {
            for (LONG value : c.values) {
                set.Edit();
                set.m_long = value;
                set.Update();
                set.MoveNext();
            }
            set.SetUpdateBatch(FALSE);
        } catch (CDBException&) {
            stored = false;
        }
        EXPECT_EQ(stored, c.stored);
        Db().Rollback();
        set.Close();
    }
}

// The machine's bytes of a value, as the batch holds them.
template <class T> std::string Raw(T value)
{
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

std::string Tag(int kind)
{
    return std::string(1, static_cast<char>(kind));
}

std::string Header(uint32_t columns, uint32_t rows)
{
    return Raw(columns) + Raw(rows);
}

std::string Integer(int64_t value)
{
    return Tag(XFER_ROWS_INTEGER) + Raw(value);
}

std::string Text(const std::string& text, uint32_t length)
{
    return Tag(XFER_ROWS_TEXT) + Raw(length) + text;
}

std::string Text(const std::string& text)
{
    return Text(text, static_cast<uint32_t>(text.size()));
}

std::string Blob(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex = "x'";
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex + "'";
}

// A batch read as written: its rows, values and kinds; one that breaks the layout anywhere
// fails the statement with the function's message, and an INSERT of it stores none of its rows,
// also those before the fault.
TEST_P(SqliteBulkTest, BatchesAreReadWholeOrRefused)
{
    const std::string null = Tag(XFER_ROWS_NULL);
    const std::string good = Header(3, 2) + Integer(-5) + Tag(XFER_ROWS_REAL) + Raw(0.25) + Text("h\xC3\xA9") +
                             null + Tag(XFER_ROWS_BLOB) + Raw(uint32_t{2}) + "\x01\x02" + Text("");
    Execute({"CREATE TABLE XT_ROWS (A, B, C)",
             ("INSERT INTO XT_ROWS SELECT v0, v1, v2 FROM xfer_rows(" + Blob(good) + ")").c_str()});
    EXPECT_EQ(CountRows("XT_ROWS", "A = -5 AND typeof(A) = 'integer' AND B = 0.25 AND C = 'h\xE9'"), 1);
    EXPECT_EQ(CountRows("XT_ROWS", "A IS NULL AND B = x'0102' AND C = ''"), 1);
    EXPECT_EQ(CountRows(("xfer_rows(" + Blob(Header(4, 0)) + ")").c_str()), 0);

    struct Case {
        const char* what;
        std::string argument;   // the SQL of the function's argument
        const char* column;
    };
    const std::string row = Integer(1) + Text("ab");
    const Case cases[] = {
        {"no blob", "'abc'", "v0"},
        {"NULL", "NULL", "v0"},
        {"shorter than its header", Blob(Raw(uint32_t{1})), "v0"},
        {"no columns", Blob(Header(0, 0)), "v0"},
        {"too many columns", Blob(Header(XFER_ROWS_MAX_COLUMNS + 1, 1) + std::string(XFER_ROWS_MAX_COLUMNS + 1, 0)), "v0"},
        {"more rows than bytes", Blob(Header(2, 0xFFFFFFFF) + row), "v0"},
        {"unknown kind", Blob(Header(2, 2) + row + Tag(9) + null), "v0"},
        {"number cut short", Blob(Header(2, 2) + row + null + Integer(7).substr(0, 5)), "v0"},
        {"length cut short", Blob(Header(2, 2) + row + null + Text("").substr(0, 3)), "v0"},
        {"text past the end", Blob(Header(2, 2) + row + null + Text("abc", 0xFFFFFFFF)), "v0"},
        {"row cut short", Blob(Header(2, 2) + row + null), "v0"},
        {"bytes after the last row", Blob(Header(2, 2) + row + row + null), "v0"},
        {"a column beyond the batch's", Blob(Header(2, 2) + row + row), "v2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string sql = std::string("INSERT INTO XT_ROWS (A) SELECT ") + c.column + " FROM xfer_rows(" + c.argument + ")";
        try {
            Db().ExecuteSQL(sql.c_str());
            ADD_FAILURE() << "the batch was read";
        } catch (CDBException& e) {
            EXPECT_NE(std::string(e.m_strError.GetString()).find("xfer_rows"), std::string::npos)
                << e.m_strError.GetString();
        }
        EXPECT_EQ(CountRows("XT_ROWS"), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, SqliteBulkTest, ::testing::Values(AllDatabaseCases().front()), DatabaseCaseName);

} // namespace
