// CRecordset on real databases: storing and reading every column kind with NULLs, editing by row
// identity, the walk, several sets at once, transactions.
#include "SampleSets.h"

#include "platform/core/CLocale.h"
#include "platform/odbc/SqlText.h"

#include <cmath>

using namespace xfer_test;

namespace {

// Windows-1252 text: e acute, degree sign, euro sign.
const char kAccented[] = "Caf\xE9 12\xB0 \x80";

std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// The columns of the batched-insert tables: texts short and long, a number held as text, a double,
// an integer and a date.
class CBatchSet : public CRecordset {
public:
    CBatchSet(CDatabase* db, const char* table) : CRecordset(db), m_table(table) { m_nFields = 6; }
    CString GetDefaultSQL() override { return m_table; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Text(pFX, "NAME", m_name);
        RFX_Text(pFX, "REMARK", m_remark, 40000);
        RFX_Text(pFX, "DEPTH", m_depth);
        RFX_Double(pFX, "RATIO", m_ratio);
        RFX_Long(pFX, "SEQ", m_seq);
        RFX_Date(pFX, "REPORT_DATE", m_date);
    }
    CString m_name, m_remark, m_depth;
    double m_ratio = 0;
    LONG m_seq = 0;
    TIMESTAMP_STRUCT m_date{};
    CString m_table;
};

class RecordsetTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (!IsSkipped())
            Execute({SampleTableDDL(Kind())});
    }

    // Adds rows named "row<i>" with SEQ i through one set.
    void AddRows(int count, const char* table = "XT_SAMPLE")
    {
        CSampleSet set(&Db(), table);
        set.m_strFilter = "1 = 2";
        set.Open();
        Db().BeginTrans();
        for (int i = 0; i < count; ++i) {
            set.AddNew();
            set.m_name.Format("row%d", i);
            set.m_seq = i;
            ASSERT_TRUE(set.Update());
        }
        Db().CommitTrans();
    }

    // Stores `count` rows with SEQ i and DATA bytesOf(i) through one set's batch, DATA NULL where
    // isNull(i).
    template <class Bytes, class Null>
    void StoreBytes(int count, Bytes bytesOf, Null isNull)
    {
        CSampleSet set(&Db());
        set.m_strFilter = "1 = 2";
        set.Open();
        Db().BeginTrans();
        set.SetInsertBatch(TRUE);
        for (int i = 0; i < count; ++i) {
            set.AddNew();
            set.m_seq = i;
            if (!isNull(i))
                SetBytes(set.m_data, bytesOf(i));
            ASSERT_TRUE(set.Update());
            if (set.m_data.m_hData != nullptr)
                GlobalFree(set.m_data.m_hData);
            set.m_data.m_hData = nullptr;
            set.m_data.m_dwDataLength = 0;
        }
        set.SetInsertBatch(FALSE);
        Db().CommitTrans();
    }
};

TEST_P(RecordsetTest, StoresAndReadsEveryKindWithNulls)
{
    const double sum = 0.1 + 0.2;
    const std::string megabyte = Pattern(1 << 20);
    std::string longRemark;
    for (int i = 0; i < 3000; ++i)
        longRemark += "remark \xE9 ";
    {
        CSampleSet set(&Db());
        set.m_strFilter = "1 = 2";
        ASSERT_TRUE(set.Open());
        EXPECT_TRUE(set.IsBOF() && set.IsEOF());

        set.AddNew();
        set.m_name = kAccented;
        set.m_remark = longRemark.c_str();
        set.m_depth = "12.500";
        set.m_ratio = sum;
        set.m_seq = 7;
        set.m_date = MakeDate(2026, 12, 12, 10, 30, 5);
        SetBytes(set.m_data, megabyte);
        ASSERT_TRUE(set.Update());
        // The members keep what was stored, not the record before AddNew.
        EXPECT_STREQ(set.m_name, kAccented);
        EXPECT_EQ(set.m_data.m_dwDataLength, megabyte.size());

        set.AddNew();
        set.m_name = "empty block";
        SetBytes(set.m_data, "");
        ASSERT_TRUE(set.Update());

        set.AddNew();
        set.m_name = "no block";
        ASSERT_TRUE(set.Update());
    }
    EXPECT_EQ(CountRows("XT_SAMPLE", "REMARK IS NULL AND DEPTH IS NULL AND REPORT_DATE IS NULL AND SEQ IS NULL"), 2);
    EXPECT_EQ(CountRows("XT_SAMPLE", "DATA IS NULL"), 1);

    CSampleSet set(&Db());
    set.m_strSort = "SEQ, NAME";
    ASSERT_TRUE(set.Open());
    // NULL SEQ sorts first on SQLite and last on PostgreSQL: find the rows by name.
    int seen = 0;
    for (; !set.IsEOF(); set.MoveNext(), ++seen) {
        if (set.m_name == kAccented) {
            EXPECT_EQ(set.m_remark, CString(longRemark.c_str()));
            EXPECT_STREQ(set.m_depth, IsSQLite() ? "12.5" : "12.500");
            if (IsSQLite())
                EXPECT_NEAR(set.m_ratio, sum, 1e-15);   // SQLite reads REAL through 15 digits
            else
                EXPECT_EQ(set.m_ratio, sum);
            EXPECT_EQ(set.m_seq, 7);
            EXPECT_TRUE(SameDate(set.m_date, MakeDate(2026, 12, 12, 10, 30, 5)));
            EXPECT_TRUE(GetBytes(set.m_data) == megabyte);
            EXPECT_FALSE(set.IsFieldNull(&set.m_data));
        } else {
            EXPECT_TRUE(set.IsFieldNull(&set.m_remark));
            EXPECT_TRUE(set.m_remark.IsEmpty() && set.m_depth.IsEmpty());
            EXPECT_TRUE(set.IsFieldNull(&set.m_date));
            EXPECT_TRUE(SameDate(set.m_date, TIMESTAMP_STRUCT{}));
            EXPECT_TRUE(set.IsFieldNull(&set.m_seq));
            if (set.m_name == "empty block") {
                EXPECT_NE(set.m_data.m_hData, nullptr);
                EXPECT_EQ(set.m_data.m_dwDataLength, 0u);
                EXPECT_FALSE(set.IsFieldNull(&set.m_data));
            } else {
                EXPECT_STREQ(set.m_name, "no block");
                EXPECT_EQ(set.m_data.m_hData, nullptr);
                EXPECT_TRUE(set.IsFieldNull(&set.m_data));
            }
        }
    }
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(set.GetRecordCount(), 3);
}

TEST_P(RecordsetTest, NumbersHeldAsTextAndDatesThatAreNoDates)
{
    struct Case {
        const char* written;
        const char* sqlite;
        const char* postgres;
    } cases[] = {
        {"12.500", "12.5", "12.500"}, {"7.000", "7", "7.000"}, {"100", "100", "100"},
        {"0.00001", "0.00001", "0.00001"}, {"-0.5", "-0.5", "-0.5"}, {"", "", ""},
    };
    {
        CSampleSet set(&Db());
        set.m_strFilter = "1 = 2";
        set.Open();
        int seq = 0;
        for (const Case& c : cases) {
            set.AddNew();
            set.m_seq = seq++;
            set.m_depth = c.written;
            set.m_date = MakeDate(2026, 4, 31);   // no such day: stored as NULL
            ASSERT_TRUE(set.Update());
        }
    }
    EXPECT_EQ(CountRows("XT_SAMPLE", "DEPTH IS NULL"), 1);
    EXPECT_EQ(CountRows("XT_SAMPLE", "REPORT_DATE IS NULL"), 6);
    CSampleSet set(&Db());
    set.m_strSort = "SEQ";
    set.Open();
    for (const Case& c : cases) {
        ASSERT_FALSE(set.IsEOF());
        EXPECT_STREQ(set.m_depth, IsSQLite() ? c.sqlite : c.postgres) << c.written;
        EXPECT_EQ(set.IsFieldNull(&set.m_depth), *c.written == '\0');
        set.MoveNext();
    }
    set.Close();
    if (IsSQLite()) {
        // Text that is no date must not read as NULL.
        Execute({"INSERT INTO XT_SAMPLE (NAME, REPORT_DATE) VALUES ('bad', 'garbage')"});
        set.m_strFilter = "NAME = 'bad'";
        EXPECT_THROW(set.Open(), CDBException);
    }
}

TEST_P(RecordsetTest, EditAndDeleteChangeExactlyTheirRow)
{
    {
        CSampleSet set(&Db());
        set.m_strFilter = "1 = 2";
        set.Open();
        for (int i = 0; i < 3; ++i) {
            set.AddNew();
            set.m_name = "same";
            set.m_ratio = 0.1 + 0.2;
            set.m_seq = 1;
            set.Update();
        }
    }
    CSampleSet set(&Db());
    set.Open();
    set.MoveNext();
    set.Edit();
    set.m_seq = 99;
    ASSERT_TRUE(set.Update());
    EXPECT_EQ(CountRows("XT_SAMPLE", "SEQ = 99"), 1);
    // A second edit of the same row (PostgreSQL gave it a new ctid).
    set.Edit();
    set.m_name = "changed";
    ASSERT_TRUE(set.Update());
    EXPECT_EQ(CountRows("XT_SAMPLE", "SEQ = 99 AND NAME = 'changed'"), 1);
    // Nothing changed: nothing stored.
    set.Edit();
    EXPECT_FALSE(set.Update());
    set.Edit();
    set.m_name = "changed";
    EXPECT_FALSE(set.Update());
    // Emptying a text stores NULL.
    set.Edit();
    set.m_name.Empty();
    ASSERT_TRUE(set.Update());
    EXPECT_EQ(CountRows("XT_SAMPLE", "SEQ = 99 AND NAME IS NULL"), 1);
    set.Delete();
    EXPECT_TRUE(set.IsDeleted());
    EXPECT_EQ(CountRows("XT_SAMPLE"), 2);
    EXPECT_EQ(CountRows("XT_SAMPLE", "SEQ = 99"), 0);
    try {
        set.Edit();
        FAIL() << "Edit of a deleted row";
    } catch (CDBException& e) {
        EXPECT_EQ(e.m_nRetCode, AFX_SQL_ERROR_NO_CURRENT_RECORD);
    }
}

TEST_P(RecordsetTest, AnInsertedRowIsTheRowEditActsOn)
{
    AddRows(2);
    CSampleSet set(&Db());
    set.m_strFilter = "SEQ = 0";
    set.Open();
    set.AddNew();
    set.m_name = "new";
    set.m_seq = 5;
    ASSERT_TRUE(set.Update());
    set.Edit();
    set.m_seq = 6;
    ASSERT_TRUE(set.Update());
    EXPECT_EQ(CountRows("XT_SAMPLE", "NAME = 'new' AND SEQ = 6"), 1);
    EXPECT_EQ(CountRows("XT_SAMPLE", "SEQ = 0 AND NAME = 'row0'"), 1);
    // The walk stays where it was until Requery.
    EXPECT_STREQ(set.m_name, "new");
    set.MoveNext();
    EXPECT_TRUE(set.IsEOF());
    set.m_strFilter = "SEQ >= 0";
    set.Requery();
    EXPECT_EQ(set.GetRecordCount(), 1);
    set.MoveLast();
    EXPECT_EQ(set.GetRecordCount(), 3);
}

TEST_P(RecordsetTest, ARowChangedByAnotherSetSinceItWasRead)
{
    AddRows(1);
    CSampleSet first(&Db()), second(&Db());
    first.Open();
    second.Open();
    first.Edit();
    first.m_name = "first";
    ASSERT_TRUE(first.Update());
    second.Edit();
    second.m_seq = 42;
    if (IsSQLite()) {
        // The rowid stays: the last writer wins, column by column.
        ASSERT_TRUE(second.Update());
        EXPECT_EQ(CountRows("XT_SAMPLE", "NAME = 'first' AND SEQ = 42"), 1);
    } else {
        // The ctid read by `second` is gone: nothing is stored.
        try {
            second.Update();
            FAIL() << "update of a row changed since it was read";
        } catch (CDBException& e) {
            EXPECT_EQ(e.m_nRetCode, AFX_SQL_ERROR_NO_ROWS_AFFECTED) << e.m_strError.GetString();
        }
        EXPECT_EQ(CountRows("XT_SAMPLE", "SEQ = 42"), 0);
        EXPECT_THROW(second.Delete(), CDBException);
        EXPECT_EQ(CountRows("XT_SAMPLE"), 1);
    }
}

TEST_P(RecordsetTest, UpdateRules)
{
    AddRows(1);
    CSampleSet set(&Db());
    set.Open();
    EXPECT_TRUE(set.CanUpdate() && set.CanAppend());
    try {
        set.Update();
        FAIL();
    } catch (CDBException& e) {
        EXPECT_EQ(e.m_nRetCode, AFX_SQL_ERROR_ILLEGAL_MODE);
    }
    // CancelUpdate gives back the record of before AddNew.
    set.AddNew();
    set.m_name = "never";
    set.CancelUpdate();
    EXPECT_STREQ(set.m_name, "row0");
    set.MoveNext();
    try {
        set.Edit();
        FAIL();
    } catch (CDBException& e) {
        EXPECT_EQ(e.m_nRetCode, AFX_SQL_ERROR_NO_CURRENT_RECORD);
    }
    set.Close();
    set.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly);
    EXPECT_FALSE(set.CanUpdate());
    try {
        set.AddNew();
        FAIL();
    } catch (CDBException& e) {
        EXPECT_EQ(e.m_nRetCode, AFX_SQL_ERROR_RECORDSET_READONLY);
    }
    // SetFieldNull marks a field for storing even when its value did not change.
    set.Close();
    set.Open();
    set.Edit();
    set.SetFieldNull(&set.m_seq);
    EXPECT_TRUE(set.IsFieldDirty(&set.m_seq));
    ASSERT_TRUE(set.Update());
    EXPECT_EQ(CountRows("XT_SAMPLE", "SEQ IS NULL AND NAME = 'row0'"), 1);
    // A set without a database does not open.
    CSampleSet orphan(nullptr);
    EXPECT_FALSE(orphan.Open());
}

// Inserts held back inside a transaction (SetInsertBatch) arrive whole: every value and NULL as
// if sent one by one, seen by another set as soon as it opens, over several batches and a last
// short one. A row the database refuses inside a batch raises the error of that row sent alone,
// also when its batch was sent while later rows were added, and the rollback leaves none of the
// rows. On PostgreSQL, the planning rule set for a batch's statement is the server's own again
// once the batch is stored or refused, before the transaction ends.
TEST_P(RecordsetTest, BatchedInsertsArriveWholeAndARefusedRowIsNamed)
{
    Execute({IsSQLite() ? "CREATE TABLE XT_BATCH (NAME VARCHAR(255), REMARK TEXT, DEPTH NUMERIC, RATIO DOUBLE "
                          "PRECISION, SEQ INTEGER CHECK (SEQ <> 13), REPORT_DATE TIMESTAMP)"
                        : "CREATE TABLE XT_BATCH (NAME VARCHAR(255), REMARK TEXT, DEPTH NUMERIC, RATIO DOUBLE "
                          "PRECISION, SEQ INTEGER CONSTRAINT seq_not_13 CHECK (SEQ <> 13), REPORT_DATE TIMESTAMP)"});
    // Row i: some columns NULL, each in its own pattern; long remarks now and then, and a run of
    // rows with remarks near the column's limit.
    auto fill = [](CBatchSet& set, int i) {
        if (i % 3 != 0)
            set.m_name.Format("%s %d", kAccented, i);
        if (i % 50 == 0 || (i >= 500 && i < 530))
            set.m_remark = CString(std::string(i >= 500 && i < 530 ? 39000 : 9000 + i, 'r').c_str());
        if (i % 4 != 0)
            set.m_depth.Format("%d.25", i);
        if (i % 5 != 0)
            set.m_ratio = i * 0.5;
        set.m_seq = i + 100;
        if (i % 2 != 0)
            set.m_date = MakeDate(2000 + i % 20, 1 + i % 12, 1 + i % 28);
    };
    auto serversPlanRule = [this] {
        return IsSQLite() || CountRows("pg_settings", "name = 'plan_cache_mode' AND setting = 'auto'") == 1;
    };
    const int rows = 600;
    {
        CBatchSet set(&Db(), "XT_BATCH");
        set.m_strFilter = "1 = 2";
        set.Open();
        Db().BeginTrans();
        set.SetInsertBatch(TRUE);
        for (int i = 0; i < rows; ++i) {
            set.AddNew();
            fill(set, i);
            ASSERT_TRUE(set.Update());
        }
        CBatchSet check(&Db(), "XT_BATCH");
        check.m_strSort = "SEQ";
        check.Open();
        int i = 0;
        for (; !check.IsEOF(); check.MoveNext(), ++i) {
            SCOPED_TRACE(i);
            CBatchSet expected(nullptr, "XT_BATCH");
            fill(expected, i);
            EXPECT_EQ(check.m_name, expected.m_name);
            EXPECT_EQ(check.IsFieldNull(&check.m_name), expected.m_name.IsEmpty());
            EXPECT_EQ(check.m_remark, expected.m_remark);
            EXPECT_EQ(check.m_depth, expected.m_depth);
            EXPECT_EQ(check.IsFieldNull(&check.m_ratio), i % 5 == 0);
            EXPECT_EQ(check.m_ratio, expected.m_ratio);
            EXPECT_EQ(check.m_seq, i + 100);
            EXPECT_EQ(check.IsFieldNull(&check.m_date), i % 2 == 0);
            EXPECT_TRUE(SameDate(check.m_date, expected.m_date));
        }
        EXPECT_EQ(i, rows);
        EXPECT_TRUE(serversPlanRule());
        Db().CommitTrans();
    }
    // Once in the last batch, sent as the set closes; once in the first and once in a later
    // full batch of long rows, sent while later rows are added, its error raised by a later call.
    const std::pair<int, int> cases[] = {{0, 13}, {20000, 13}, {20000, 150}};
    for (auto [remark, at] : cases) {
        SCOPED_TRACE(remark);
        SCOPED_TRACE(at);
        // The error of row `at` (SEQ 13, refused) as it is when that row is sent alone.
        CString alone;
        {
            CBatchSet set(&Db(), "XT_BATCH");
            set.m_strFilter = "1 = 2";
            set.Open();
            set.AddNew();
            fill(set, at);
            if (remark != 0)
                set.m_remark = CString(std::string(static_cast<size_t>(remark), 'r').c_str());
            set.m_seq = 13;
            try {
                set.Update();
                ADD_FAILURE() << "row 13 was stored";
            } catch (CDBException& e) {
                alone = e.m_strError;
            }
        }
        ASSERT_FALSE(alone.IsEmpty());
        CString batched;
        CBatchSet set(&Db(), "XT_BATCH");
        set.m_strFilter = "1 = 2";
        set.Open();
        Db().BeginTrans();
        set.SetInsertBatch(TRUE);
        try {
            for (int i = 0; i < (remark != 0 ? 200 : 40); ++i) {
                set.AddNew();
                fill(set, i);
                if (remark != 0)
                    set.m_remark = CString(std::string(static_cast<size_t>(remark), 'r').c_str());
                set.m_seq = i == at ? 13 : i == 13 ? 99 : i;
                set.Update();
            }
            set.Close();   // sends what is held back
            ADD_FAILURE() << "row 13 was stored";
        } catch (CDBException& e) {
            batched = e.m_strError;
        }
        EXPECT_TRUE(serversPlanRule());
        Db().Rollback();
        EXPECT_EQ(batched, alone);
        EXPECT_EQ(CountRows("XT_BATCH", "SEQ < 100"), 0);
        EXPECT_EQ(CountRows("XT_BATCH"), rows);
    }
}

// A batch stores exactly what the same rows sent one at a time store: texts with the characters
// that quote or separate values in the batch's own encoding (quotes, backslashes, braces, commas,
// blanks, line ends, the word NULL in any case) and every Windows-1252 character, texts that need
// none of that, an empty text apart from NULL, doubles to their last digit and at their extremes,
// the integer limits, dates with a time and with and without its fraction, and a number given as
// text. On PostgreSQL, so do the rows of batches that fail and go again one row at a time.
TEST_P(RecordsetTest, BatchedValuesAreStoredAsRowsSentAlone)
{
    std::string high;
    for (int c = 0xA0; c <= 0xFF; ++c)
        high += static_cast<char>(c);
    const std::string texts[] = {"\"", "\\", "\\\"", "{a,b}", "a, b", " lead and trail ", "line\nend\ttab\r",
                                 "NULL", "null", "", "'", "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91"
                                 "\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F", high, "(1,2)", "x\"y\\z{}",
                                 "NuLl", "NULLS", " ", "v\vf\f", "plain-text_1/2"};
    const double reals[] = {0.1 + 0.2, 1.0 / 3, -2.0 / 3 * 1e-300, 2.2250738585072014e-308, 1.7976931348623157e308,
                            123456789.12345679, -0.5, 1e21, 0};
    const LONG longs[] = {2147483647, -2147483647, 0, -1};
    const char* numbers[] = {"1.5e3", "-0.000001", "12345678901234567890.123456789", "0"};
    // Row i's remark ends in its number, so that a filter finds it alone.
    auto remark = [&](size_t i) {
        return texts[(i + 3) % std::size(texts)] + std::string(i % 5 == 0 ? 9000 : 0, 'x') + "#" + std::to_string(i);
    };
    auto fill = [&](CBatchSet& set, size_t i) {
        set.m_name = CString(texts[i % std::size(texts)].c_str());
        if (i % 7 == 3)
            set.SetFieldNull(&set.m_name);
        set.m_remark = CString(remark(i).c_str());
        set.m_depth = numbers[i % std::size(numbers)];
        set.m_ratio = reals[i % std::size(reals)];
        set.m_seq = longs[i % std::size(longs)];
        if (i % 6 != 5) {
            set.m_date = MakeDate(1900 + static_cast<int>(i * 7 % 200), 1 + static_cast<int>(i % 12),
                                  1 + static_cast<int>(i % 28), static_cast<int>(i % 24), static_cast<int>(i % 60),
                                  static_cast<int>(i * 13 % 60));
            set.m_date.fraction = static_cast<uint32_t>(i % 4 * 250000000 + i % 3 * 1000);
        }
    };
    Execute({"CREATE TABLE XT_BATCHED (NAME VARCHAR(255), REMARK TEXT, DEPTH NUMERIC, RATIO DOUBLE PRECISION, "
             "SEQ INTEGER, REPORT_DATE TIMESTAMP)",
             "CREATE TABLE XT_ALONE (NAME VARCHAR(255), REMARK TEXT, DEPTH NUMERIC, RATIO DOUBLE PRECISION, "
             "SEQ INTEGER, REPORT_DATE TIMESTAMP)"});
    std::vector<const char*> tables = {"XT_BATCHED", "XT_ALONE"};
    if (!IsSQLite()) {
        // A table that refuses a statement of more than one row: each of its batches fails and
        // its rows go again one at a time, from what the batch kept of them.
        Execute({"CREATE TABLE XT_REFUSED (NAME VARCHAR(255), REMARK TEXT, DEPTH NUMERIC, RATIO DOUBLE PRECISION, "
                 "SEQ INTEGER, REPORT_DATE TIMESTAMP)",
                 "CREATE FUNCTION xt_one_row() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                 "IF (SELECT count(*) FROM added) > 1 THEN RAISE EXCEPTION 'one row at a time'; END IF; "
                 "RETURN NULL; END $$",
                 "CREATE TRIGGER xt_one_row AFTER INSERT ON XT_REFUSED REFERENCING NEW TABLE AS added "
                 "FOR EACH STATEMENT EXECUTE FUNCTION xt_one_row()"});
        tables.push_back("XT_REFUSED");
    }
    const size_t rows = 300;
    for (const char* table : tables) {
        CBatchSet set(&Db(), table);
        set.m_strFilter = "1 = 2";
        set.Open();
        Db().BeginTrans();
        set.SetInsertBatch(std::strcmp(table, "XT_ALONE") != 0 ? TRUE : FALSE);
        for (size_t i = 0; i < rows; ++i) {
            set.AddNew();
            fill(set, i);
            ASSERT_TRUE(set.Update());
        }
        Db().CommitTrans();
    }
    for (const char* table : tables) {
        if (std::strcmp(table, "XT_ALONE") == 0)
            continue;
        SCOPED_TRACE(table);
        CBatchSet batch(&Db(), table), alone(&Db(), "XT_ALONE");
        for (CBatchSet* set : {&batch, &alone}) {
            set->m_strSort = "REMARK";
            set->Open();
        }
        size_t count = 0;
        for (; !batch.IsEOF() && !alone.IsEOF(); batch.MoveNext(), alone.MoveNext(), ++count) {
            SCOPED_TRACE(count);
            EXPECT_EQ(batch.m_name, alone.m_name);
            EXPECT_EQ(batch.IsFieldNull(&batch.m_name), alone.IsFieldNull(&alone.m_name));
            EXPECT_EQ(batch.m_remark, alone.m_remark);
            EXPECT_EQ(batch.m_depth, alone.m_depth);
            EXPECT_EQ(batch.m_ratio, alone.m_ratio);
            EXPECT_EQ(batch.m_seq, alone.m_seq);
            EXPECT_EQ(batch.IsFieldNull(&batch.m_date), alone.IsFieldNull(&alone.m_date));
            EXPECT_TRUE(SameDate(batch.m_date, alone.m_date));
            EXPECT_EQ(batch.m_date.fraction, alone.m_date.fraction);
        }
        EXPECT_EQ(count, rows);
        EXPECT_TRUE(batch.IsEOF() && alone.IsEOF());
    }
    // The values themselves: every text and double as given, an empty text not NULL.
    CBatchSet check(&Db(), "XT_BATCHED");
    for (size_t i = 3; i < rows; i += 5) {
        SCOPED_TRACE(i);
        check.m_strFilter = "REMARK = " + AfxSqlQuoteText(CString(remark(i).c_str()));
        check.IsOpen() ? check.Requery() : check.Open();
        ASSERT_FALSE(check.IsEOF());
        EXPECT_EQ(std::string(check.m_name.GetString(), static_cast<size_t>(check.m_name.GetLength())),
                  i % 7 == 3 ? std::string() : texts[i % std::size(texts)]);
        EXPECT_EQ(check.IsFieldNull(&check.m_name), i % 7 == 3);
        // SQLite's driver does not keep a double's last digits (the largest comes back
        // infinite), batched or not; PostgreSQL keeps every digit.
        if (!IsSQLite()) {
            EXPECT_EQ(check.m_ratio, reals[i % std::size(reals)]);
        }
        EXPECT_EQ(check.m_seq, longs[i % std::size(longs)]);
    }
}

// A NOT NULL column with a default that a row leaves unset is left out of its INSERT, so rows of
// one set can list different columns: each batch goes with its own columns and its values land
// in them, also when its batch fails and its rows go again one at a time (from the compact copy
// of a batch that is not the set's first).
TEST_P(RecordsetTest, BatchesListingDifferentColumnsStoreEachValueInItsColumn)
{
    if (IsSQLite())
        GTEST_SKIP() << "SQLite's driver reports no column NOT NULL: every column is listed";
    const char* columns = " (NAME VARCHAR(40) DEFAULT 'unnamed' NOT NULL, REMARK VARCHAR(40) DEFAULT 'none' NOT NULL, "
                          "DEPTH NUMERIC, RATIO DOUBLE PRECISION, SEQ INTEGER, REPORT_DATE TIMESTAMP)";
    // XT_ONE_ROW refuses a statement of more than one row: each batch goes again row by row.
    Execute({(std::string("CREATE TABLE XT_DEFAULTS") + columns).c_str(),
             (std::string("CREATE TABLE XT_ONE_ROW") + columns).c_str(),
             "CREATE FUNCTION xt_one_row() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
             "IF (SELECT count(*) FROM added) > 1 THEN RAISE EXCEPTION 'one row at a time'; END IF; "
             "RETURN NULL; END $$",
             "CREATE TRIGGER xt_one_row AFTER INSERT ON XT_ONE_ROW REFERENCING NEW TABLE AS added "
             "FOR EACH STATEMENT EXECUTE FUNCTION xt_one_row()"});
    // Runs of rows that set NAME only, REMARK only, NAME only again, and both.
    auto sets = [](int i) { return i < 5 ? 1 : i < 10 ? 2 : i < 14 ? 1 : 3; };
    const int rows = 18;
    for (const char* table : {"XT_DEFAULTS", "XT_ONE_ROW"}) {
        SCOPED_TRACE(table);
        {
            CBatchSet set(&Db(), table);
            set.m_strFilter = "1 = 2";
            set.Open();
            Db().BeginTrans();
            set.SetInsertBatch(TRUE);
            for (int i = 0; i < rows; ++i) {
                set.AddNew();
                set.m_seq = i;
                if (sets(i) & 1)
                    set.m_name.Format("name%d", i);
                if (sets(i) & 2)
                    set.m_remark.Format("remark%d", i);
                ASSERT_TRUE(set.Update());
            }
            set.Close();
            Db().CommitTrans();
        }
        CBatchSet check(&Db(), table);
        check.m_strSort = "SEQ";
        check.Open();
        int i = 0;
        for (; !check.IsEOF(); check.MoveNext(), ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(check.m_seq, i);
            CString name, remark;
            name.Format("name%d", i);
            remark.Format("remark%d", i);
            EXPECT_EQ(check.m_name, sets(i) & 1 ? name : CString("unnamed"));
            EXPECT_EQ(check.m_remark, sets(i) & 2 ? remark : CString("none"));
        }
        EXPECT_EQ(i, rows);
    }
}

// Long binaries held back for a batch are stored byte for byte: NULL apart from empty, every
// byte value (the array literal's quotes, backslashes, braces and commas among them), a block of
// some hundred kilobytes, and, between held rows, a block too large to be held (sent alone); the
// member's block is free again for the next record.
TEST_P(RecordsetTest, BatchedLongBinariesAreStoredByteForByte)
{
    std::string every;
    for (int c = 0; c < 256; ++c)
        every += static_cast<char>(c);
    const std::string large = Pattern(3 << 20);
    const std::string blocks[] = {"", every, "\\\"{},NULL", std::string(1, '\0'), large, "x", Pattern(200000)};
    const int rows = 40;
    auto bytesOf = [&](int i) { return blocks[static_cast<size_t>(i) % std::size(blocks)]; };
    StoreBytes(rows, bytesOf, [](int i) { return i % 5 == 4; });
    EXPECT_EQ(CountRows("XT_SAMPLE", "DATA IS NULL"), rows / 5);
    CSampleSet set(&Db());
    set.m_strSort = "SEQ";
    ASSERT_TRUE(set.Open());
    int seen = 0;
    for (; !set.IsEOF(); set.MoveNext(), ++seen) {
        SCOPED_TRACE(seen);
        ASSERT_EQ(set.m_seq, seen);
        EXPECT_EQ(set.IsFieldNull(&set.m_data), seen % 5 == 4);
        if (seen % 5 != 4) {
            EXPECT_TRUE(GetBytes(set.m_data) == bytesOf(seen));
        }
    }
    EXPECT_EQ(seen, rows);
}

// Long binaries are read in groups of rows sized to the query's longest value (on PostgreSQL the
// driver holds a group at once): rows whose values are all short, or all within a few groups of
// a hundred kilobytes, come back byte for byte and in order, forward, back to the first row (the
// query runs again) and through a requery.
TEST_P(RecordsetTest, LongBinariesReadInGroupsComeBackWhole)
{
    struct Case {
        const char* name;
        size_t longest;
    } cases[] = {{"short values", 40}, {"values of a few groups", 150000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Execute({"DELETE FROM XT_SAMPLE"});
        const int rows = 230;
        auto bytesOf = [&c](int i) { return i % 7 == 3 ? Pattern(c.longest) : Pattern(static_cast<size_t>(i % 5)); };
        StoreBytes(rows, bytesOf, [](int i) { return i % 11 == 6; });
        CSampleSet set(&Db());
        set.m_strSort = "SEQ";
        ASSERT_TRUE(set.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly));
        auto walk = [&](int from) {
            int seen = from;
            for (; !set.IsEOF(); set.MoveNext(), ++seen) {
                SCOPED_TRACE(seen);
                ASSERT_EQ(set.m_seq, seen);
                ASSERT_EQ(set.IsFieldNull(&set.m_data), seen % 11 == 6);
                if (seen % 11 != 6) {
                    ASSERT_TRUE(GetBytes(set.m_data) == bytesOf(seen));
                }
            }
            EXPECT_EQ(seen, rows);
        };
        walk(0);
        set.MoveFirst();
        walk(0);
        set.m_strFilter = "SEQ >= 100";
        set.Requery();
        walk(100);
    }
}

// A walk reads each row's texts whole into the same members, whatever the row before held:
// longer or shorter, Windows-1252 characters beyond ASCII or none, NULL or empty.
TEST_P(RecordsetTest, AWalkReadsEachRowsTextsWhole)
{
    const std::string texts[] = {std::string(255, 'L'), "s", "caf\xE9 \x80" + std::string(200, '\xE9'), "\xB0", "", "",
                                 "plain again", std::string(255, '\xFF'), "x"};
    Execute({"CREATE TABLE XT_WALKED (NAME VARCHAR(255), REMARK TEXT, DEPTH NUMERIC, RATIO DOUBLE PRECISION, "
             "SEQ INTEGER, REPORT_DATE TIMESTAMP)"});
    {
        CBatchSet set(&Db(), "XT_WALKED");
        set.m_strFilter = "1 = 2";
        set.Open();
        for (size_t i = 0; i < std::size(texts); ++i) {
            set.AddNew();
            set.m_name = CString(texts[i].c_str());
            if (i == 5)
                set.SetFieldNull(&set.m_name);
            set.m_remark = CString(texts[std::size(texts) - 1 - i].c_str());
            set.m_seq = static_cast<LONG>(i);
            ASSERT_TRUE(set.Update());
        }
    }
    CBatchSet walk(&Db(), "XT_WALKED");
    walk.m_strSort = "SEQ";
    walk.Open();
    size_t i = 0;
    for (; !walk.IsEOF(); walk.MoveNext(), ++i) {
        SCOPED_TRACE(i);
        ASSERT_LT(i, std::size(texts));
        EXPECT_EQ(walk.m_name.str(), i == 5 ? std::string() : texts[i]);
        EXPECT_EQ(walk.IsFieldNull(&walk.m_name), i == 4 || i == 5);
        EXPECT_EQ(walk.m_remark.str(), texts[std::size(texts) - 1 - i]);
    }
    EXPECT_EQ(i, std::size(texts));
}

// Rows held back and then discarded (an import that stops) leave nothing behind: the rows the set
// holds back next are sent with their own values only, in full batches and a last short one.
TEST_P(RecordsetTest, DiscardedInsertsLeaveNothingForTheNextBatch)
{
    Execute({"CREATE TABLE XT_BATCH (NAME VARCHAR(255), REMARK TEXT, DEPTH NUMERIC, RATIO DOUBLE PRECISION, "
             "SEQ INTEGER, REPORT_DATE TIMESTAMP)"});
    CBatchSet set(&Db(), "XT_BATCH");
    set.m_strFilter = "1 = 2";
    set.Open();
    Db().BeginTrans();
    set.SetInsertBatch(TRUE);
    auto add = [&set](int seq) {
        set.AddNew();
        set.m_name.Format("n%d", seq);
        set.m_seq = seq;
        return set.Update();
    };
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(add(i));
    set.DiscardInserts();
    const int kept = 9000;   // more than one full batch
    for (int i = 10; i < 10 + kept; ++i)
        ASSERT_TRUE(add(i));
    set.Close();
    Db().CommitTrans();
    EXPECT_EQ(CountRows("XT_BATCH"), kept);
    EXPECT_EQ(CountRows("XT_BATCH", "SEQ < 10"), 0);
    EXPECT_EQ(CountRows("XT_BATCH", "NAME IN ('n10', 'n11', 'n9009')"), 3);
}

// A set requeried with one filter after another finds each filter's rows, whatever its literals
// hold (apostrophes, question marks, texts that look like names) and with apostrophes in comments.
TEST_P(RecordsetTest, RequeriedFiltersFindTheirRows)
{
    CShortSet add(&Db());
    add.Open();
    const char* names[] = {"O'Brien", "what?", "SEQ", "a''b", ""};
    for (int i = 0; i < 5; ++i) {
        add.AddNew();
        add.m_name = names[i];
        add.m_seq = i;
        add.Update();
    }
    CShortSet set(&Db());
    set.m_strFilter = "1 = 2";
    set.Open();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        set.m_strFilter = "NAME = " + AfxSqlQuoteText(names[i]) + " AND SEQ >= 0";
        set.Requery();
        ASSERT_FALSE(set.IsEOF());
        EXPECT_EQ(set.m_seq, i);
        set.MoveNext();
        EXPECT_TRUE(set.IsEOF());
    }
    set.m_strFilter = "NAME = 'nobody' /* it's */ -- isn't\n OR SEQ = 1";
    set.Requery();
    ASSERT_FALSE(set.IsEOF());
    EXPECT_EQ(set.m_seq, 1);
    set.m_strFilter = "SEQ = 4";
    set.Requery();
    ASSERT_FALSE(set.IsEOF());
    EXPECT_TRUE(set.IsFieldNull(&set.m_name));
}

// A lookup per key, as the update-mode import makes it: each filter finds its own row (whether
// or not the last run was read to its end, with a long column that is read row by row), the row
// found is the one Edit changes, a filter of another shape or one that finds nothing works on
// the same set, and the walk goes on from a lookup as from a Requery.
TEST_P(RecordsetTest, FiltersLookedUpOneAfterAnotherFindAndEditTheirRows)
{
    AddRows(6);
    CSampleSet set(&Db());
    set.m_strFilter = "1 = 2";
    set.Open();
    Db().BeginTrans();
    const int order[] = {3, 0, 5, 3, 1};
    for (int seq : order) {
        SCOPED_TRACE(seq);
        CString name;
        name.Format("row%d", seq);
        ASSERT_TRUE(set.RequeryFilter("NAME = " + AfxSqlQuoteText(name)));
        ASSERT_FALSE(set.IsEOF());
        EXPECT_STREQ(set.m_name, name);
        set.Edit();
        set.m_remark += "x";
        ASSERT_TRUE(set.Update());
    }
    Db().CommitTrans();
    EXPECT_EQ(CountRows("XT_SAMPLE", "REMARK = 'xx' AND NAME = 'row3'"), 1);
    EXPECT_EQ(CountRows("XT_SAMPLE", "REMARK = 'x'"), 3);
    EXPECT_EQ(CountRows("XT_SAMPLE", "REMARK IS NULL"), 2);

    set.RequeryFilter("NAME = 'nobody' OR NAME = 'it''s'");
    EXPECT_TRUE(set.IsEOF() && set.IsBOF());
    set.RequeryFilter("SEQ >= 4");
    ASSERT_FALSE(set.IsEOF());
    set.MoveNext();
    ASSERT_FALSE(set.IsEOF());
    set.MoveNext();
    EXPECT_TRUE(set.IsEOF());
    set.MoveFirst();
    EXPECT_FALSE(set.IsEOF());
    EXPECT_EQ(set.m_strFilter, "SEQ >= 4");
    // A date literal of the filter is read as on any other run.
    set.RequeryFilter("NAME = 'row2'");
    set.Edit();
    set.m_date = TIMESTAMP_STRUCT{2005, 1, 5, 0, 0, 0, 0};
    set.Update();
    set.RequeryFilter("REPORT_DATE = #Jan 05, 2005#");
    ASSERT_FALSE(set.IsEOF());
    EXPECT_STREQ(set.m_name, "row2");
    set.RequeryFilter("NAME = 'row4'");
    EXPECT_STREQ(set.m_name, "row4");
}

// Lookups of a shape the server cannot prepare on its own (a literal without a column to give it
// a type) find their rows as the others do, in the same transaction, which stays usable; once the
// set is closed no statement it prepared is left on the connection.
TEST_P(RecordsetTest, LookupsOfEveryShapeFindTheirRowsAndLeaveNothingPrepared)
{
    AddRows(4);
    {
        CSampleSet set(&Db());
        set.m_strFilter = "1 = 2";
        set.Open();
        Db().BeginTrans();
        for (const char* filter : {"NAME = 'row1' AND 'x' IS NOT NULL", "NAME = 'row2'",
                                   "NAME = 'row3' AND 'x' IS NOT NULL", "SEQ = 0 AND NAME = 'row0'"}) {
            SCOPED_TRACE(filter);
            ASSERT_TRUE(set.RequeryFilter(filter));
            ASSERT_FALSE(set.IsEOF());
            set.Edit();
            set.m_remark = filter;
            ASSERT_TRUE(set.Update());
            set.MoveNext();
            EXPECT_TRUE(set.IsEOF());
        }
        Db().CommitTrans();
        set.Close();
    }
    EXPECT_EQ(CountRows("XT_SAMPLE", "REMARK IS NOT NULL"), 4);
    EXPECT_EQ(CountRows("XT_SAMPLE", "REMARK LIKE '%x%' AND NAME IN ('row1', 'row3')"), 2);
    if (!IsSQLite()) {
        EXPECT_EQ(CountRows("pg_prepared_statements", "from_sql"), 0);
    }
}

// Marking a NULL field NULL again changes nothing stored: with nothing else changed no
// statement runs (the row keeps its identity, so a later Edit still finds it); with another
// change only that one is stored.
// Rows of one look-up kept aside and edited later, as the update-mode import does: a kept row
// comes back with every value and NULL mark, whether edited at once (EditKeptRow) or returned to
// and changed before Edit; Update stores only what changed since Edit, and CancelUpdate gives
// back the kept values.
TEST_P(RecordsetTest, KeptRowsComeBackWholeAndStoreOnlyTheirChanges)
{
    Execute({"CREATE TABLE XT_KEPT (NAME VARCHAR(255), REMARK TEXT, DEPTH NUMERIC, RATIO DOUBLE PRECISION, "
             "SEQ INTEGER, REPORT_DATE TIMESTAMP)"});
    const std::string longRemark(30000, 'r');
    Execute({("INSERT INTO XT_KEPT VALUES ('a', '" + longRemark + "', 12.5, 0.25, 1, '2026-12-13 10:30:05')").c_str(),
             "INSERT INTO XT_KEPT VALUES ('b', NULL, NULL, NULL, NULL, NULL)",
             "INSERT INTO XT_KEPT VALUES ('c', '', 3, -1.5, 3, '1999-01-02 03:04:05')"});
    CBatchSet set(&Db(), "XT_KEPT");
    set.m_strFilter = "1 = 2";
    ASSERT_TRUE(set.Open());
    Db().BeginTrans();
    set.SetUpdateBatch(TRUE);
    set.m_strSort = "NAME";
    ASSERT_TRUE(set.RequeryFilter("NAME IN ('a', 'b', 'c')"));
    std::vector<std::string> rows;
    std::vector<int> kept;
    auto row = [&set] {
        std::string text = set.m_name.str() + "|" + set.m_remark.str() + "|" + set.m_depth.str() + "|" +
                           std::to_string(set.m_ratio) + "|" + std::to_string(set.m_seq) + "|";
        text.append(reinterpret_cast<const char*>(&set.m_date), sizeof set.m_date);
        for (void* field : std::initializer_list<void*>{&set.m_remark, &set.m_depth, &set.m_ratio, &set.m_seq,
                                                        &set.m_date})
            text += set.IsFieldNull(field) ? 'N' : '-';
        return text;
    };
    for (; !set.IsEOF(); set.MoveNext()) {
        rows.push_back(row());
        kept.push_back(set.KeepRow());
        ASSERT_GE(kept.back(), 0);
    }
    ASSERT_EQ(rows.size(), 3u);

    // Unchanged: nothing stored. Changed and given up: the kept values come back.
    set.EditKeptRow(kept[0]);
    EXPECT_EQ(row(), rows[0]);
    EXPECT_FALSE(set.Update());
    set.EditKeptRow(kept[1]);
    EXPECT_EQ(row(), rows[1]);
    set.m_remark = "changed";
    set.m_seq = 9;
    set.CancelUpdate();
    EXPECT_EQ(row(), rows[1]);
    // A member changed between ReturnToKeptRow and Edit is what Edit remembers.
    set.ReturnToKeptRow(kept[2]);
    EXPECT_EQ(row(), rows[2]);
    set.m_seq = 30;
    set.Edit();
    EXPECT_FALSE(set.Update());
    // The same rows edited again: only the changed fields are stored, NULLs left NULL.
    set.EditKeptRow(kept[1]);
    set.m_seq = 2;
    EXPECT_TRUE(set.Update());
    set.EditKeptRow(kept[0]);
    set.m_ratio = 0.5;
    EXPECT_TRUE(set.Update());
    set.ForgetKeptRows();
    EXPECT_THROW(set.EditKeptRow(kept[0]), CDBException);
    set.SetUpdateBatch(FALSE);
    Db().CommitTrans();
    EXPECT_EQ(CountRows("XT_KEPT", "NAME = 'b' AND SEQ = 2 AND REMARK IS NULL AND DEPTH IS NULL AND RATIO IS NULL "
                                   "AND REPORT_DATE IS NULL"), 1);
    const std::string editedA = "NAME = 'a' AND RATIO = 0.5 AND SEQ = 1 AND REMARK = '" + longRemark + "'";
    EXPECT_EQ(CountRows("XT_KEPT", editedA.c_str()), 1);
    EXPECT_EQ(CountRows("XT_KEPT", "NAME = 'c' AND SEQ = 3"), 1);
}

TEST_P(RecordsetTest, ANullMarkedNullAgainStoresNothing)
{
    AddRows(2);
    CSampleSet set(&Db());
    set.m_strFilter = "NAME = 'row0'";
    set.Open();
    ASSERT_TRUE(set.IsFieldNull(&set.m_date));
    set.Edit();
    set.SetFieldNull(&set.m_date);
    EXPECT_TRUE(set.Update());
    set.Edit();
    set.SetFieldNull(&set.m_date);
    set.SetFieldNull(&set.m_remark);
    set.m_seq = 7;
    EXPECT_TRUE(set.Update());
    set.Edit();
    set.m_remark = "kept";
    EXPECT_TRUE(set.Update());
    EXPECT_EQ(CountRows("XT_SAMPLE", "SEQ = 7 AND REMARK = 'kept' AND REPORT_DATE IS NULL"), 1);
    EXPECT_EQ(CountRows("XT_SAMPLE", "SEQ = 1 AND NAME = 'row1'"), 1);
}

TEST_P(RecordsetTest, WalksForwardAndBackInBlocks)
{
    AddRows(700);
    struct Mode {
        bool longColumns;
    } modes[] = {{false}, {true}};
    for (const Mode& mode : modes) {
        std::unique_ptr<CShortSet> shortSet;
        std::unique_ptr<CSampleSet> longSet;
        CRecordset* set;
        LONG* seq;
        if (mode.longColumns) {
            longSet = std::make_unique<CSampleSet>(&Db());
            set = longSet.get();
            seq = &longSet->m_seq;
        } else {
            shortSet = std::make_unique<CShortSet>(&Db());
            set = shortSet.get();
            seq = &shortSet->m_seq;
        }
        set->m_strSort = "SEQ";
        set->Open();
        EXPECT_EQ(set->GetRecordCount(), 1);
        for (int i = 0; i < 300; ++i)
            set->MoveNext();
        EXPECT_EQ(*seq, 300);
        EXPECT_EQ(set->GetRecordCount(), 301);
        set->Move(-250);
        EXPECT_EQ(*seq, 50);
        set->Move(0);
        EXPECT_EQ(*seq, 50);
        set->MovePrev();
        EXPECT_EQ(*seq, 49);
        set->MoveLast();
        EXPECT_EQ(*seq, 699);
        EXPECT_EQ(set->GetRecordCount(), 700);
        set->MoveNext();
        EXPECT_TRUE(set->IsEOF());
        EXPECT_THROW(set->MoveNext(), CDBException);
        set->MovePrev();
        EXPECT_EQ(*seq, 699);
        set->MoveFirst();
        EXPECT_EQ(*seq, 0);
        set->MovePrev();
        EXPECT_TRUE(set->IsBOF());
        EXPECT_FALSE(set->IsEOF());
        set->Move(5, SQL_FETCH_ABSOLUTE);
        EXPECT_EQ(*seq, 4);
    }
    CShortSet forward(&Db());
    forward.Open(CRecordset::forwardOnly);
    forward.MoveNext();
    try {
        forward.MovePrev();
        FAIL();
    } catch (CDBException& e) {
        EXPECT_EQ(e.m_nRetCode, AFX_SQL_ERROR_RECORDSET_FORWARD_ONLY);
    }
}

// A walk keeps the last few blocks it fetched: moves back into them read the rows (and the row
// Edit acts on) from memory, moves further back run the query again, also after the end was
// reached with a text literal in the filter.
TEST_P(RecordsetTest, MovesBackIntoKeptBlocksAndBeyondThem)
{
    AddRows(2000);
    CShortSet set(&Db());
    set.m_strFilter = "NAME <> 'none'";
    set.m_strSort = "SEQ";
    set.Open();
    struct Step {
        WORD fetchType;
        long rows;
        LONG seq;
    } steps[] = {
        {SQL_FETCH_ABSOLUTE, 1000, 999}, {SQL_FETCH_RELATIVE, -200, 799}, {SQL_FETCH_RELATIVE, 900, 1699},
        {SQL_FETCH_RELATIVE, -1, 1698},  {SQL_FETCH_RELATIVE, -1500, 198}, {SQL_FETCH_LAST, 0, 1999},
        {SQL_FETCH_RELATIVE, -21, 1978}, {SQL_FETCH_RELATIVE, -400, 1578}, {SQL_FETCH_FIRST, 0, 0},
        {SQL_FETCH_RELATIVE, 1978, 1978},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.seq);
        set.Move(step.rows, step.fetchType);
        ASSERT_FALSE(set.IsEOF());
        EXPECT_EQ(set.m_seq, step.seq);
        EXPECT_EQ(set.m_name, CString(AfxFormatC("row%ld", static_cast<long>(step.seq)).c_str()));
    }
    EXPECT_EQ(set.GetRecordCount(), 2000);
    set.MoveLast();
    set.Move(-1999 + 1978);
    set.Edit();
    set.m_name = "edited";
    ASSERT_TRUE(set.Update());
    while (!set.IsEOF())
        set.MoveNext();
    set.MoveFirst();
    EXPECT_EQ(set.m_seq, 0);
    CShortSet check(&Db());
    check.m_strFilter = "NAME = 'edited'";
    check.Open();
    ASSERT_FALSE(check.IsEOF());
    EXPECT_EQ(check.m_seq, 1978);
    check.MoveNext();
    EXPECT_TRUE(check.IsEOF());
}

// A row the server fails on, in the first block or a later one, in auto-commit or a transaction,
// in a walk or in a count: the rows before it are read, and the error raised is the server's own.
TEST_P(RecordsetTest, ARowTheServerFailsOnRaisesItsMessage)
{
    if (IsSQLite())
        GTEST_SKIP() << "SQLite divides by zero into NULL";
    struct CCountSet : CRecordset {
        using CRecordset::CRecordset;
        void DoFieldExchange(CFieldExchange* pFX) override { RFX_Long(pFX, "COUNT(*)", m_count); }
        LONG m_count = 0;
    };
    AddRows(1000);
    for (int failing : {5, 700}) {
        for (bool inTransaction : {false, true}) {
            SCOPED_TRACE("row " + std::to_string(failing) + (inTransaction ? ", in a transaction" : ""));
            if (inTransaction) {
                ASSERT_TRUE(Db().BeginTrans());
            }
            CString filter;
            filter.Format("1 / (SEQ - %d) <> 99", failing);
            CShortSet set(&Db());
            set.m_strFilter = filter;
            int read = 0;
            CString error;
            try {
                set.Open();
                for (; !set.IsEOF(); set.MoveNext(), ++read)
                    ASSERT_EQ(set.m_seq, read);
            } catch (CDBException& e) {
                error = e.m_strError;
            }
            EXPECT_NE(error.Find("division by zero"), -1) << error.str();
            EXPECT_LE(read, failing);
            CCountSet count(&Db());
            error.Empty();
            try {
                count.Open(CRecordset::forwardOnly, "SELECT COUNT(*) FROM XT_SAMPLE WHERE " + filter, CRecordset::readOnly);
            } catch (CDBException& e) {
                error = e.m_strError;
            }
            EXPECT_NE(error.Find("division by zero"), -1) << error.str();
            if (inTransaction)
                Db().Rollback();
        }
    }
}

TEST_P(RecordsetTest, SeveralSetsAtOnceAcrossTransactions)
{
    Execute({IsSQLite() ? "CREATE TABLE XT_OTHER (NAME VARCHAR(255), REMARK TEXT, DEPTH NUMERIC, RATIO DOUBLE PRECISION, "
                          "SEQ INTEGER, REPORT_DATE TIMESTAMP, DATA BLOB)"
                        : "CREATE TABLE XT_OTHER (NAME VARCHAR(255), REMARK TEXT, DEPTH NUMERIC, RATIO DOUBLE PRECISION, "
                          "SEQ INTEGER, REPORT_DATE TIMESTAMP, DATA BYTEA)"});
    AddRows(1000);
    CShortSet walker(&Db());
    walker.m_strSort = "SEQ";
    walker.Open();
    CSampleSet inserter(&Db(), "XT_OTHER");
    inserter.m_strFilter = "1 = 2";
    inserter.Open();
    int walked = 0;
    ASSERT_TRUE(Db().BeginTrans());
    for (; !walker.IsEOF(); walker.MoveNext(), ++walked) {
        ASSERT_EQ(walker.m_seq, walked);
        inserter.AddNew();
        inserter.m_seq = walker.m_seq;
        inserter.m_name = walker.m_name;
        ASSERT_TRUE(inserter.Update());
        if (walked % 100 == 50) {
            // A third set edits a row of the walked table, ahead of the walk.
            CSampleSet editor(&Db());
            editor.m_strFilter.Format("SEQ = %d", walked + 10);
            editor.Open();
            editor.Edit();
            editor.m_name = "edited";
            ASSERT_TRUE(editor.Update());
        }
        if (walked % 250 == 249 && walked < 900) {
            ASSERT_TRUE(Db().CommitTrans());
            ASSERT_TRUE(Db().BeginTrans());
        }
    }
    // Rows 750 to 999 were inserted in the transaction still open: roll them back.
    ASSERT_TRUE(Db().Rollback());
    EXPECT_EQ(walked, 1000);
    EXPECT_EQ(CountRows("XT_OTHER"), 750);
    EXPECT_EQ(CountRows("XT_SAMPLE", "NAME = 'edited'"), 7);

    // A walk survives a rollback in its middle.
    walker.MoveFirst();
    ASSERT_TRUE(Db().BeginTrans());
    for (int i = 0; i < 300; ++i)
        walker.MoveNext();
    inserter.AddNew();
    inserter.m_seq = -1;
    inserter.Update();
    ASSERT_TRUE(Db().Rollback());
    EXPECT_EQ(walker.m_seq, 300);
    int rest = 0;
    for (; !walker.IsEOF(); walker.MoveNext())
        ++rest;
    EXPECT_EQ(rest, 700);
    EXPECT_EQ(CountRows("XT_OTHER", "SEQ = -1"), 0);

    // The server keeps no cursor of a set read to its end, nor of one closed in its middle. In
    // auto-commit the sets' cursors are read in one transaction of their own, which the last of
    // them to close ends: nothing of it then holds the table. A write meanwhile is stored when it
    // returns, and the walk goes on after it.
    if (!IsSQLite()) {
        const char* const others = "statement NOT LIKE '%pg_cursors%'";   // the count's own
        CDatabase server;
        Database().Open(server);
        EXPECT_EQ(CountRows("pg_cursors", others), 0);
        walker.MoveFirst();
        walker.MoveNext();
        EXPECT_EQ(CountRows("pg_cursors", others), 1);
        {
            CShortSet whole(&Db());
            whole.Open();
            while (!whole.IsEOF())
                whole.MoveNext();
        }
        walker.Close();
        EXPECT_EQ(CountRows("pg_cursors", others), 0);
        ASSERT_TRUE(server.BeginTrans());
        EXPECT_NO_THROW(server.ExecuteSQL("LOCK TABLE XT_SAMPLE IN ACCESS EXCLUSIVE MODE NOWAIT"));
        server.Rollback();

        walker.Open();
        walker.MoveNext();
        CSampleSet editor(&Db());
        editor.m_strFilter = "SEQ = 5";
        editor.Open();
        editor.Edit();
        editor.m_name = "stored at once";
        ASSERT_TRUE(editor.Update());
        EXPECT_EQ(xfer_test::CountRows(server, "XT_SAMPLE", "NAME = 'stored at once'"), 1);
        Db().ExecuteSQL("UPDATE XT_SAMPLE SET NAME = 'stored too' WHERE SEQ = 6");
        EXPECT_EQ(xfer_test::CountRows(server, "XT_SAMPLE", "NAME = 'stored too'"), 1);
        int walkedOn = 1;
        for (; !walker.IsEOF(); walker.MoveNext())
            ++walkedOn;
        EXPECT_EQ(walkedOn, 1000);
    }
}

TEST_P(RecordsetTest, DateLiteralsOfEveryServerKindFindTheirRows)
{
    {
        CSampleSet set(&Db());
        set.m_strFilter = "1 = 2";
        set.Open();
        struct Row {
            int seq;
            TIMESTAMP_STRUCT date;
        } rows[] = {{11, MakeDate(2026, 12, 11)}, {12, MakeDate(2026, 12, 12)},
                    {13, MakeDate(2026, 12, 12, 10, 30)}, {14, MakeDate(2026, 12, 13)},
                    {15, MakeDate(2025, 1, 5)}};
        for (const Row& r : rows) {
            set.AddNew();
            set.m_seq = r.seq;
            set.m_date = r.date;
            set.Update();
        }
    }
    struct Case {
        const char* filter;
        long count;
    } cases[] = {
        {"REPORT_DATE = #Dec 12, 2026#", 1},
        {"REPORT_DATE = #12/12/2026#", 1},
        {"REPORT_DATE = 'Dec 12, 2026'", 1},
        {"REPORT_DATE = '12-Dec-2026'", 1},
        {"REPORT_DATE = '12-DEC-2026'", 1},
        {"REPORT_DATE = #Dec 12, 2026 10:30:00#", 1},
        {"REPORT_DATE >= #Dec 12, 2026# AND REPORT_DATE <= #Dec 12, 2026 23:59:59#", 2},
        {"REPORT_DATE BETWEEN 'Dec 11, 2026' AND 'Dec 12, 2026'", 2},
        {"REPORT_DATE BETWEEN '11-Dec-2026' AND '13-Dec-2026'", 4},
        {"REPORT_DATE >= 'Dec 12, 2026' AND REPORT_DATE <= 'Dec 13, 2026'", 3},
        {"REPORT_DATE IN ('Dec 11, 2026', '13-Dec-2026')", 2},
        {"REPORT_DATE <> 'Jan 5, 2025' AND REPORT_DATE < #Dec 12, 2026#", 1},
        {"Year(REPORT_DATE) = 2026", 4},
        {"Year([REPORT_DATE]) =2026 AND Month([REPORT_DATE]) =12 AND Day([REPORT_DATE]) =12", 2},
        {"trunc(REPORT_DATE) = '12-Dec-2026'", 2},
        {"trunc(REPORT_DATE, 'DDD')=to_date('12-Dec-2026', 'DD-MON-YYYY')", 2},
        {"trunc(REPORT_DATE, 'MONTH')=to_date('1-Dec-2026', 'DD-MON-YYYY')", 4},
        {"trunc(REPORT_DATE, 'YYYY')>to_date('1-Jan-1900', 'DD-MON-YYYY')", 5},
    };
    // Counted through a set that binds REPORT_DATE: its descriptors tell the adapter it is a date.
    for (const Case& c : cases) {
        CSampleSet counter(&Db());
        counter.m_strFilter = c.filter;
        counter.Open();
        long count = 0;
        for (; !counter.IsEOF(); counter.MoveNext())
            ++count;
        EXPECT_EQ(count, c.count) << c.filter;
    }
    CShortSet set(&Db());
    set.m_strFilter = "REPORT_DATE = #Dec 12, 2026#";
    set.Open();
    EXPECT_EQ(set.m_seq, 12);
    const std::vector<CString> dates = {"REPORT_DATE"};
    Db().ExecuteSQL("DELETE FROM XT_SAMPLE WHERE REPORT_DATE BETWEEN 'Dec 11, 2026' AND 'Dec 12, 2026'", &dates);
    EXPECT_EQ(CountRows("XT_SAMPLE"), 3);
}

TEST_P(RecordsetTest, DriverErrorsArriveWithTheDriversText)
{
    try {
        Db().ExecuteSQL("SELECT * FROM NO_SUCH_TABLE");
        FAIL() << "no error";
    } catch (CDBException& e) {
        CString error = e.m_strError;
        error.MakeUpper();
        EXPECT_GE(error.Find("NO_SUCH_TABLE"), 0) << e.m_strError.GetString();
        EXPECT_EQ(e.m_strStateNativeOrigin.Find("State:"), 0) << e.m_strStateNativeOrigin.GetString();
        EXPECT_GE(e.m_strStateNativeOrigin.Find(",Native:"), 0);
        EXPECT_EQ(e.m_nRetCode, SQL_ERROR);
    }
    CSampleSet missing(&Db(), "NO_SUCH_TABLE");
    EXPECT_THROW(missing.Open(), CDBException);
    EXPECT_FALSE(missing.IsOpen());
    // A statement that touches no row succeeds.
    EXPECT_NO_THROW(Db().ExecuteSQL("DELETE FROM XT_SAMPLE WHERE SEQ = 12345"));
    EXPECT_NO_THROW(Db().ExecuteSQL("UPDATE XT_SAMPLE SET SEQ = 1 WHERE SEQ = 12345"));
}

TEST_P(RecordsetTest, ReservedColumnNames)
{
    Execute({IsSQLite() ? "CREATE TABLE XT_FONT (UWI VARCHAR(20), OFFSET INTEGER)"
                        : "CREATE TABLE XT_FONT (UWI VARCHAR(20), \"offset\" INTEGER)"});
    class CFontSet : public CRecordset {
    public:
        explicit CFontSet(CDatabase* db) : CRecordset(db) {}
        CString GetDefaultSQL() override { return "XT_FONT"; }
        void DoFieldExchange(CFieldExchange* pFX) override
        {
            RFX_Text(pFX, "UWI", m_uwi, 20);
            RFX_Long(pFX, "OFFSET", m_offset);
        }
        CString m_uwi;
        LONG m_offset = 0;
    } set(&Db());
    set.m_strFilter = "1 = 2";
    set.Open();
    set.AddNew();
    set.m_uwi = "W1";
    set.m_offset = 3;
    ASSERT_TRUE(set.Update());
    Db().ExecuteSQL("UPDATE XT_FONT SET OFFSET = 4 WHERE OFFSET = 3");
    set.m_strFilter = "UWI = 'W1' AND OFFSET = 4";
    set.Requery();
    ASSERT_FALSE(set.IsEOF());
    set.Edit();
    set.m_offset = 5;
    ASSERT_TRUE(set.Update());
    EXPECT_EQ(CountRows("XT_FONT", "OFFSET = 5"), 1);
}

TEST_P(RecordsetTest, ExpressionColumnsAndCatalogue)
{
    AddRows(3);
    class CMaxSet : public CRecordset {
    public:
        explicit CMaxSet(CDatabase* db) : CRecordset(db) {}
        CString GetDefaultSQL() override { return "XT_SAMPLE"; }
        void DoFieldExchange(CFieldExchange* pFX) override { RFX_Text(pFX, "MAX(SEQ)", m_max); }
        CString m_max;
    } max(&Db());
    max.Open();
    EXPECT_STREQ(max.m_max, "2");
    EXPECT_FALSE(max.CanUpdate());
    max.m_strFilter = "SEQ > 100";
    max.Requery();
    EXPECT_FALSE(max.IsEOF());   // an aggregate over no rows is one NULL row
    EXPECT_TRUE(max.IsFieldNull(&max.m_max));

    class CTablesSet : public CRecordset {
    public:
        explicit CTablesSet(CDatabase* db) : CRecordset(db) {}
        void DoFieldExchange(CFieldExchange* pFX) override
        {
            RFX_Text(pFX, "table_qualifier", m_qualifier);
            RFX_Text(pFX, "table_owner", m_owner);
            RFX_Text(pFX, "table_name", m_name);
            RFX_Text(pFX, "table_type", m_type);
            RFX_Text(pFX, "remarks", m_remarks);
        }
        CString m_qualifier, m_owner, m_name, m_type, m_remarks;
    } tables(&Db());
    ASSERT_TRUE(tables.OpenTables(nullptr, nullptr, IsSQLite() ? "XT_%" : "xt_%", "TABLE"));
    ASSERT_FALSE(tables.IsEOF());
    CString name = tables.m_name;
    name.MakeUpper();
    EXPECT_STREQ(name, "XT_SAMPLE");
    EXPECT_STREQ(tables.m_type, "TABLE");
}

// A read-only set describes its columns more lightly than a writable one: it must still read
// numbers held as text alike and answer the same NULL rule when asked.
TEST_P(RecordsetTest, ReadOnlyAndWritableSetsDescribeColumnsAlike)
{
    Execute({"CREATE TABLE XT_RULE (CODE VARCHAR(10) NOT NULL, RATIO DOUBLE PRECISION, DEPTH NUMERIC, "
             "TAKEN DATE)",
             "INSERT INTO XT_RULE VALUES ('a', 0.00001, 12.5, NULL)"});
    class CRuleSet : public CRecordset {
    public:
        explicit CRuleSet(CDatabase* db) : CRecordset(db) {}
        CString GetDefaultSQL() override { return "XT_RULE"; }
        void DoFieldExchange(CFieldExchange* pFX) override
        {
            pFX->SetFieldType(CFieldExchange::outputColumn);
            RFX_Text(pFX, "CODE", m_code);
            RFX_Text(pFX, "RATIO", m_ratio);
            RFX_Text(pFX, "DEPTH", m_depth);
            RFX_Date(pFX, "TAKEN", m_taken);
        }
        CString m_code, m_ratio, m_depth;
        TIMESTAMP_STRUCT m_taken{};
    };
    for (DWORD options : {DWORD(CRecordset::none), DWORD(CRecordset::readOnly)}) {
        SCOPED_TRACE(options == CRecordset::readOnly ? "read-only" : "writable");
        CRuleSet set(&Db());
        set.Open(CRecordset::snapshot, nullptr, options);
        ASSERT_FALSE(set.IsEOF());
        EXPECT_EQ(set.CanUpdate(), options != CRecordset::readOnly);
        EXPECT_STREQ(set.m_ratio, "0.00001");
        EXPECT_STREQ(set.m_depth, "12.5");
        EXPECT_TRUE(set.IsFieldNull(&set.m_taken));
        EXPECT_EQ(set.IsFieldNullable(&set.m_code), IsSQLite());   // SQLite's driver: any column takes NULL
        EXPECT_TRUE(set.IsFieldNullable(&set.m_ratio));
        EXPECT_TRUE(set.IsFieldNullable(&set.m_taken));
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, RecordsetTest, ::testing::ValuesIn(DatabaseKindCases()), DatabaseCaseName);

TEST(FieldExchangeTest, DescribesColumnsWithoutADatabase)
{
    CSampleSet set(nullptr);
    std::vector<CColumnDescriptor> columns;
    set.GetColumnDescriptors(columns);
    struct Expected {
        const char* name;
        CColumnDescriptor::Kind kind;
        int maxLength;
    } expected[] = {
        {"NAME", CColumnDescriptor::kindText, 255},    {"REMARK", CColumnDescriptor::kindText, 40000},
        {"DEPTH", CColumnDescriptor::kindText, 255},   {"RATIO", CColumnDescriptor::kindDouble, 0},
        {"SEQ", CColumnDescriptor::kindLong, 0},       {"REPORT_DATE", CColumnDescriptor::kindDate, 0},
        {"DATA", CColumnDescriptor::kindLongBinary, 0},
    };
    ASSERT_EQ(columns.size(), std::size(expected));
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_STREQ(columns[i].name, expected[i].name);
        EXPECT_EQ(columns[i].kind, expected[i].kind) << expected[i].name;
        EXPECT_EQ(columns[i].maxLength, expected[i].maxLength) << expected[i].name;
    }
}

} // namespace
