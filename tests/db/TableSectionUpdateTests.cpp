// The update-mode import of a set whose records are read ahead: the rows of a window of records,
// found with one query, must be stored exactly as record-by-record look-ups store them, across
// several windows, with keys that repeat, keys that are absent, keys the table holds twice or
// only in another case or with a trailing blank, windows that repeat the keys of earlier windows,
// a window walked while the changes of the one before are sent, and a record that fails in the
// middle of a window; and changed rows sent many per statement keep the file's order.
#include "TableSectionSupport.h"

namespace {

using namespace section_test;

// The sample table without its long-binary column, keyed by UWI alone; it reads records ahead
// when asked to.
class CAheadSampleSet : public CSectionSampleSet {
public:
    CAheadSampleSet(CDatabase* database, BOOL ahead)
        : CSectionSampleSet(database, "ZQ_XFER_SAMPLE", FALSE)
        , m_bAhead(ahead)
    {
    }
    void BuildKeyFilter() override
    {
        m_strKeyFilter.Empty();
        if (!m_UWI.IsEmpty())
            m_strKeyFilter = "UWI = " + AfxSqlQuoteText(m_UWI);
    }
    BOOL ReadsRecordsAhead() const override { return m_bAhead; }

    BOOL m_bAhead;
};

struct Record {
    std::string uwi;
    std::string depth;
    std::string note;
};

std::string SectionBytes(const std::vector<Record>& records)
{
    CBytes bytes;
    bytes.Header("ZQ_XFER_SAMPLE", "DELETE", "UPDATE", static_cast<unsigned>(records.size()));
    for (const Record& r : records)
        bytes.Text(r.uwi).Text("1").Text(r.depth).Text(r.note).NullDate();
    return bytes.str();
}

// The rows of the table before the import, in one statement.
void Fill(CDatabase& db, const std::vector<Record>& rows, const char* seq = "1")
{
    std::string sql = "INSERT INTO ZQ_XFER_SAMPLE (UWI, SEQ, DEPTH, NOTE) VALUES ";
    for (size_t i = 0; i < rows.size(); ++i) {
        sql += (i ? ", (" : "(") + AfxSqlQuoteText(rows[i].uwi.c_str()).str() + ", " + seq + ", " + rows[i].depth +
               ", " + AfxSqlQuoteText(rows[i].note.c_str()).str() + ")";
    }
    db.ExecuteSQL(sql.c_str());
}

class TableSectionUpdateTest : public SectionTest {
protected:
    BOOL Import(CDatabase& db, BOOL ahead, const std::string& bytes, CString& error)
    {
        CStreamFile stream;
        stream.SetBytes(bytes);
        CAheadSampleSet set(&db, ahead);
        set.m_strServerKind = ServerKind();
        set.m_strFileVersion = "2016.0.2.0";
        set.m_strUWI = "W1";
        BOOL result = FALSE;
        stream.Load([&](CArchive& ar) {
            CString tag, name;
            ar >> tag >> name;
            result = set.ImportTable(&ar, nullptr, TRUE, &error);
        });
        EXPECT_FALSE(db.IsInTransaction());
        return result;
    }
    // Fills both databases with `table` and imports `file` into Db() reading ahead and into
    // Target() record by record: the rows of Db(), which must be those of Target().
    std::vector<std::string> ImportBothWays(const std::vector<Record>& table, const std::vector<Record>& file)
    {
        Fill(Db(), table);
        Fill(Target(), table);
        const std::string bytes = SectionBytes(file);
        CString error;
        EXPECT_TRUE(Import(Db(), TRUE, bytes, error)) << error.GetString();
        EXPECT_TRUE(Import(Target(), FALSE, bytes, error)) << error.GetString();
        std::vector<std::string> rows = ReadRows(Db());
        EXPECT_EQ(rows, ReadRows(Target()));
        return rows;
    }
    // How many of `rows` are `row`.
    static long Count(const std::vector<std::string>& rows, const std::string& row)
    {
        return std::count(rows.begin(), rows.end(), row);
    }
};

CString Key(int i)
{
    CString key;
    key.Format("K%04d", i);
    return key;
}

TEST_P(TableSectionUpdateTest, ReadAheadStoresWhatRecordByRecordLookupsStore)
{
    // The table: every even key of 0..2399, a key held twice, one in upper case, one with a
    // trailing blank, one with an apostrophe, and a row the file does not name.
    std::vector<Record> table;
    for (int i = 0; i < 2400; i += 2)
        table.push_back({Key(i).str(), std::to_string(i), "old"});
    for (const char* uwi : {"TWICE", "TWICE", "CASE", "BLANK ", "O'Neil"})
        table.push_back({uwi, "7", "old"});
    table.push_back({"UNNAMED", "8", "stays"});

    // The file: every key of 0..2399 (odd ones absent), a third of them unchanged; keys repeated
    // inside one window (an existing one and an absent one, whose second record updates the row
    // the first added); the special keys; and a record without a key.
    std::vector<Record> file;
    for (int i = 0; i < 2400; ++i) {
        file.push_back({Key(i).str(), std::to_string(i), i % 3 == 0 ? "old" : "new " + std::to_string(i)});
        if (i == 1200)
            file.push_back({Key(1100).str(), "1", "again"});
        if (i == 1250)
            file.push_back({Key(1101).str(), "2", "added, then updated"});
    }
    for (const char* uwi : {"TWICE", "case", "BLANK", "O'Neil", ""})
        file.push_back({uwi, "9", std::string("from file ") + uwi});

    const std::vector<std::string> rows = ImportBothWays(table, file);
    EXPECT_EQ(rows.size(), 2409u);
    EXPECT_EQ(Count(rows, "K0000|1|0|old|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "K0002|1|2|new 2|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "K0005|1|5|new 5|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "K1100|1|1|again|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "K1101|1|2|added, then updated|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "K2399|1|2399|new 2399|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "O'Neil|1|9|from file O'Neil|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "TWICE|1|9|from file TWICE|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "TWICE|1|7|old|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "CASE|1|7|old|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "case|1|9|from file case|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "UNNAMED|1|8|stays|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "|1|9|from file |NULL|NULL"), 1);
}

// Windows whose every key finds its row: a window that begins with the last key of the window
// before it, one that repeats the keys of the window two before it (the rows' places changed by
// then), and keys the window's query must carry as they are (apostrophe, braces and comma,
// blanks, the word NULL, a double quote, a backslash).
TEST_P(TableSectionUpdateTest, WindowsRepeatingEarlierKeysStoreWhatRecordByRecordLookupsStore)
{
    const std::vector<std::string> special = {"O'Neil", "{a,b}", " lead", "trail ", "NULL", "Q\"uote", "back\\slash"};
    std::vector<Record> table;
    for (int i = 0; i < 3000; ++i)
        table.push_back({Key(i).str(), std::to_string(i), "old"});
    for (const std::string& uwi : special)
        table.push_back({uwi, "7", "old"});

    std::vector<Record> file;
    auto run = [&file](int from, int to, const std::string& note) {
        for (int i = from; i < to; ++i)
            file.push_back({Key(i).str(), std::to_string(i + 1), note + " " + std::to_string(i)});
    };
    run(0, 1000, "first");
    run(999, 1999, "second");   // begins with the first window's last key
    run(0, 1000, "third");      // the first window's keys again
    for (size_t k = 0; k < special.size(); ++k)
        file.push_back({special[k], std::to_string(k), "from file " + special[k]});
    run(2000, 2500, "fourth");
    run(1500, 1600, "fifth");

    const std::vector<std::string> rows = ImportBothWays(table, file);
    EXPECT_EQ(rows.size(), table.size());
    EXPECT_EQ(Count(rows, "K0000|1|1|third 0|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "K0999|1|1000|third 999|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "K1000|1|1001|second 1000|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "K1550|1|1551|fifth 1550|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "K2499|1|2500|fourth 2499|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "K2500|1|2500|old|NULL|NULL"), 1);
    for (size_t k = 0; k < special.size(); ++k)
        EXPECT_EQ(Count(rows, special[k] + "|1|" + std::to_string(k) + "|from file " + special[k] + "|NULL|NULL"), 1)
            << special[k];
}

// The rows of a window are looked up while the window before it is stored; what that window
// stored must still be seen when a row of it was sent early: the last record of the first window
// changes DEPTH after records that changed NOTE, which sends theirs at once, and the next window
// begins with the key before it, its NOTE set back as it was.
TEST_P(TableSectionUpdateTest, NextWindowSeesRowsTheWindowBeforeSentEarly)
{
    std::vector<Record> table;
    for (int i = 0; i < 2100; ++i)
        table.push_back({Key(i).str(), std::to_string(i), "old"});
    std::vector<Record> file;
    for (int i = 0; i < 1000; ++i)
        file.push_back({Key(i).str(), std::to_string(i == 999 ? 5000 : i), "new " + std::to_string(i)});
    file.push_back({Key(998).str(), "6000", "old"});
    for (int i = 1000; i < 2100; ++i)
        file.push_back({Key(i).str(), std::to_string(i), "next " + std::to_string(i)});

    const std::vector<std::string> rows = ImportBothWays(table, file);
    EXPECT_EQ(Count(rows, "K0998|1|6000|old|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "K0999|1|5000|new 999|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "K2099|1|2099|next 2099|NULL|NULL"), 1);
}

// The changes of a window are sent while the next window's rows, looked up before them, are
// walked: a row among them whose change is on its way must be read again. Each window after the
// first begins with a key of the window before, its NOTE set back as the table had it.
TEST_P(TableSectionUpdateTest, WindowWalkedWhileTheChangesBeforeItAreSentReadsTheirRowsAgain)
{
    std::vector<Record> table;
    for (int i = 0; i < 3100; ++i)
        table.push_back({Key(i).str(), std::to_string(i), "old"});
    std::vector<Record> file;
    auto run = [&file](int from, int to, const std::string& note) {
        for (int i = from; i < to; ++i)
            file.push_back({Key(i).str(), std::to_string(i), note + " " + std::to_string(i)});
    };
    run(0, 1000, "first");
    file.push_back({Key(500).str(), "500", "old"});
    run(1000, 1999, "second");
    file.push_back({Key(1500).str(), "1500", "old"});
    run(2000, 2999, "third");
    run(3000, 3100, "fourth");

    const std::vector<std::string> rows = ImportBothWays(table, file);
    EXPECT_EQ(Count(rows, "K0500|1|500|old|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "K1500|1|1500|old|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "K0501|1|501|first 501|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "K1501|1|1501|second 1501|NULL|NULL"), 1);
    EXPECT_EQ(Count(rows, "K3099|1|3099|fourth 3099|NULL|NULL"), 1);
}

// A record that fails in the middle of a window (its new DEPTH is another row's, under a unique
// index) takes the whole section back, the rows of the windows before it included, and names the
// error a record-by-record import names: in the last window, and in a window whose changed rows
// are sent while the next window is stored.
TEST_P(TableSectionUpdateTest, FailingRecordInAWindowLeavesNoneOfTheSection)
{
    for (int count : {1500, 2600}) {
        SCOPED_TRACE(count);
        std::vector<Record> table;
        for (int i = 0; i < count; ++i)
            table.push_back({Key(i).str(), std::to_string(i), "old"});
        for (CDatabase* db : {&Db(), &Target()}) {
            db->ExecuteSQL("DELETE FROM ZQ_XFER_SAMPLE");
            Fill(*db, table);
            db->ExecuteSQL("CREATE UNIQUE INDEX IF NOT EXISTS ZQ_XFER_SAMPLE_DEPTH ON ZQ_XFER_SAMPLE (DEPTH)");
        }
        const std::vector<std::string> before = ReadRows(Db());

        std::vector<Record> file;
        for (int i = 0; i < count; ++i)
            file.push_back({Key(i).str(), std::to_string(i == 1234 ? 10005 : i + 10000), "new"});
        file.push_back({"ABSENT", "99999", "new"});
        CString error, alone;
        EXPECT_FALSE(Import(Db(), TRUE, SectionBytes(file), error));
        EXPECT_FALSE(Import(Target(), FALSE, SectionBytes(file), alone));
        EXPECT_FALSE(error.IsEmpty());
        EXPECT_EQ(error, alone);
        EXPECT_EQ(ReadRows(Db()), before);
    }
}

// Changed rows held back and sent together still reach the server in the file's order with the
// rows added between them (the record without a key is added without a look-up, which would send
// them): each added record takes a value of a unique column that the record before it gave up.
TEST_P(TableSectionUpdateTest, ChangedAndAddedRowsKeepTheFilesOrder)
{
    Fill(Db(), {{"A", "1", "a"}, {"B", "2", "b"}});
    Db().ExecuteSQL("CREATE UNIQUE INDEX ZQ_XFER_SAMPLE_DEPTH ON ZQ_XFER_SAMPLE (DEPTH)");
    CString error;
    ASSERT_TRUE(Import(Db(), TRUE,
                       SectionBytes({{"A", "3", "a"}, {"", "1", "c"}, {"B", "5", "b"}, {"D", "2", "d"}, {"A", "4", "a"}}),
                       error))
        << error.GetString();
    EXPECT_EQ(ReadRows(Db()), (std::vector<std::string>{"A|1|4|a|NULL|NULL", "B|1|5|b|NULL|NULL",
                                                        "D|1|2|d|NULL|NULL", "|1|1|c|NULL|NULL"}));
}

INSTANTIATE_TEST_SUITE_P(Databases, TableSectionUpdateTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
