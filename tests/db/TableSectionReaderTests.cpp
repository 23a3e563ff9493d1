// The table-section reader on real databases: round trips in insert and update mode, the markers,
// the delete statement's rewrites and its second, upper-cased run on ORACLE, the transaction
// (a failing row takes the deletion back with it), refused statements and a damaged stream; and the
// date rewriting of carried statements.
#include "TableSectionSupport.h"

#include "db/DeleteStatement.h"

#include "platform/ui/ScriptedUiDriver.h"

namespace {

using namespace section_test;

using TableSectionReaderTest = SectionTest;

const char* const kWell = "O'Neil 1";   // an apostrophe in the UWI must survive every SQL text

CString WellFilter()
{
    return "UWI = " + AfxSqlQuoteText(kWell);
}

// The NOTE of every row, by UWI and SEQ.
std::vector<std::string> Notes(CDatabase& db)
{
    CSectionSampleSet set(&db);
    set.m_strSort = "UWI, SEQ";
    EXPECT_TRUE(set.Open(CRecordset::snapshot));
    std::vector<std::string> notes;
    for (; !set.IsEOF(); set.MoveNext())
        notes.push_back(set.m_NOTE.str());
    return notes;
}

TEST_P(TableSectionReaderTest, InsertSectionReplacesTheWellsRowsAndKeepsEveryValue)
{
    const std::string binary(100000, '\x5a');
    AddRow(Db(), {kWell, "1", "1234.56", "first \xe9", Date(2015, 3, 5, 10, 20, 30), binary});
    AddRow(Db(), {kWell, "2", "-0.25", std::string(30000, 'n'), Date(1999, 12, 31), std::string()});
    AddRow(Db(), {kWell, "3", "", "", std::nullopt, std::nullopt});
    AddRow(Db(), {"W2", "1", "9", "not exported", std::nullopt, std::nullopt});
    AddRow(Target(), {kWell, "7", "1", "replaced", std::nullopt, std::nullopt});
    AddRow(Target(), {"W2", "5", "2", "other well stays", std::nullopt, std::nullopt});

    CStreamFile stream;
    auto source = MakeSet(Db());
    source->m_strFilter = WellFilter();
    stream.Store([&](CArchive& ar) {
        ASSERT_TRUE(source->ExportTable(&ar, TRUE, nullptr));
        ar << CString("[END]");
    });

    CStatusWindow status;
    CString error;
    m_strFileUWI = kWell;
    ASSERT_TRUE(ImportStream(stream, Target(), &error, nullptr, &status)) << error.GetString();
    EXPECT_EQ(status.Text(), "Loaded successfully.");
    // An empty long binary travels as length 0, which reads back as none.
    std::vector<std::string> expected = ReadRows(Db(), WellFilter());
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(expected[1], std::string(kWell) + "|2|-0.25|" + Digest(std::string(30000, 'n')) + "|1999-12-31 00:00:00|0:");
    expected[1].replace(expected[1].size() - 2, 2, "NULL");
    EXPECT_EQ(ReadRows(Target(), WellFilter()), expected);
    EXPECT_EQ(expected[2], std::string(kWell) + "|3|||NULL|NULL");
    EXPECT_EQ(ReadRows(Target(), "UWI = 'W2'"), std::vector<std::string>{"W2|5|2|other well stays|NULL|NULL"});
    EXPECT_FALSE(Target().IsInTransaction());
}

TEST_P(TableSectionReaderTest, UpdateSectionOverwritesTheKeyedRowAndAddsTheOthers)
{
    AddRow(Db(), {kWell, "1", "5", "new", std::nullopt, std::nullopt});
    AddRow(Db(), {kWell, "2", "6", "added", std::nullopt, std::nullopt});
    AddRow(Db(), {"", "3", "7", "no key", std::nullopt, std::nullopt});
    AddRow(Target(), {kWell, "1", "1", "old", Date(2001, 1, 1), std::nullopt});
    AddRow(Target(), {"W9", "1", "8", "unrelated", std::nullopt, std::nullopt});

    CStreamFile stream;
    auto source = MakeSet(Db());
    stream.Store([&](CArchive& ar) { ASSERT_TRUE(source->ExportTable(&ar, FALSE, nullptr)); });
    auto target = MakeSet(Target());
    CString error;
    stream.Load([&](CArchive& ar) {
        CString tag, name;
        ar >> tag >> name;
        EXPECT_TRUE(target->ImportTable(&ar, nullptr, TRUE, &error)) << error.GetString();
    });
    // The keyed row is overwritten in place (its date becomes NULL, as the record carries it);
    // only the two added records pass the record filter and the post-insert hook. The record
    // without a key is added: it overwrites nothing.
    EXPECT_EQ(ReadRows(Target()), (std::vector<std::string>{std::string(kWell) + "|1|5|new|NULL|NULL",
                                                             std::string(kWell) + "|2|6|added|NULL|NULL",
                                                             "W9|1|8|unrelated|NULL|NULL",
                                                             "|3|7|no key|NULL|NULL"}));
    EXPECT_EQ(target->m_nAccepts, 2);
    EXPECT_EQ(target->m_nPostInserts, 2);
}

TEST_P(TableSectionReaderTest, MarkersStatusTextsAndTheOracleSecondRun)
{
    AddRow(Target(), {"w1", "1", "", "lower", std::nullopt, std::nullopt});
    AddRow(Target(), {"W1", "1", "", "upper", std::nullopt, std::nullopt});
    AddRow(Target(), {"W2", "1", "", "kept", std::nullopt, std::nullopt});
    m_strFileUWI = "w1";
    struct Case {
        std::string section;
        const char* status;
        std::vector<std::string> notes;   // NOTE of the rows left, by UWI and SEQ
        int accepts;
    };
    const Case cases[] = {
        // "[RETAIN]": nothing deleted; new records pass the record filter.
        {CBytes().Text("[RETAIN]").Text("INSERT").U16(2).Row("W3", "1", "", "reject").Row("W3", "2", "", "new").str(),
         "Loaded successfully.", {"upper", "kept", "new", "lower"}, 2},
        {CBytes().Text("[RETAIN]").Text("INSERT").U16(0).str(), "Filtering new records in...",
         {"upper", "kept", "new", "lower"}, 0},
        // A statement with no rows runs and is committed. On ORACLE it runs a second time,
        // upper-cased, only where that still keeps to the file's well: "UWI = 'W1'" names another
        // well than "w1" on a case-sensitive server, so W1's row stays on every kind.
        {CBytes().Text("DELETE FROM ZQ_XFER_SAMPLE WHERE UWI = 'w1'").Text("INSERT").U16(0).str(), "Deleting...",
         {"upper", "kept", "new"}, 0},
        // No statement at all deletes nothing either.
        {CBytes().Text("").Text("INSERT").U16(0).str(), "Deleting...", {"upper", "kept", "new"}, 0},
        {CBytes().Text("DELETE").Text("UPDATE").U16(0).str(), "", {"upper", "kept", "new"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        CStreamFile stream;
        stream.SetBytes(c.section);
        CStatusWindow status;
        auto set = MakeSet(Target());
        stream.Load([&](CArchive& ar) { EXPECT_TRUE(set->ImportTable(&ar, &status, TRUE, nullptr)); });
        EXPECT_EQ(status.Text(), c.status);
        EXPECT_EQ(set->m_nAccepts, c.accepts);
        EXPECT_EQ(Notes(Target()), c.notes);
    }
}

// The carried statement is adapted to the file's version before it runs: symbol and choice-list
// statements of old files and percent-fill statements by UWI keep the rows, the well's own
// rich-text annotation groups are kept, old annotation statements name the rich-text table, and
// the fill-type table's statement never runs.
TEST_P(TableSectionReaderTest, StatementsAreAdaptedToTheFilesVersion)
{
    struct Case {
        const char* table;
        const char* version;
        const char* statement;
        bool deletes;
    };
    const Case cases[] = {
        {"ZQ_SYMBOL", "5.0.0.0", "DELETE FROM ZQ_SYMBOL WHERE UWI = 'W1'", false},
        {"ZQ_SYMBOL", "10.0.0.0", "DELETE FROM ZQ_SYMBOL WHERE UWI = 'W1'", false},
        {"ZQ_SYMBOL", "6.0.2.0", "DELETE FROM ZQ_SYMBOL WHERE UWI = 'W1'", true},
        {"ZQ_CHOICE_LIST", "2016.0.2.0", "DELETE FROM ZQ_CHOICE_LIST WHERE UWI = 'W1'", false},
        {"ZQ_PERCENT_FILL", "7.0.1.0", "DELETE FROM ZQ_PERCENT_FILL  WHERE UWI = 'W1'", false},
        {"ZQ_PERCENT_FILL", "7.0.2.0", "DELETE FROM ZQ_PERCENT_FILL  WHERE UWI = 'W1'", true},
        {"ZQ_RTF_ANNOTATION", "8.0.0.0", "DELETE FROM ZQ_ANNOTATION WHERE UWI = 'W1'", true},
        {"ZQ_RTF_ANNOTATION", "9.0.0.0", "DELETE FROM ZQ_RTF_ANNOTATION WHERE UWI = 'W1' AND GROUP_ID = 'w1 7'", false},
        {"ZQ_FACIES_FILL_TYPES", "2016.0.2.0", "DELETE FROM ZQ_FACIES_FILL_TYPES", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.version);
        CreateSampleTable(Db(), c.table);
        AddRow(Db(), {"W1", "1", "", "", std::nullopt, std::nullopt}, c.table);
        CStreamFile stream;
        stream.SetBytes(CBytes().Text(c.statement).Text("INSERT").U16(0).str());
        auto set = MakeSet(Db(), c.table);
        set->m_strFileVersion = c.version;
        set->m_strUWI = "W1";
        CString error;
        stream.Load([&](CArchive& ar) { EXPECT_TRUE(set->ImportTable(&ar, nullptr, TRUE, &error)) << error.GetString(); });
        EXPECT_EQ(CountRows(c.table), c.deletes ? 0 : 1);
        Execute({CString("DROP TABLE " + CString(c.table))});
    }
}

// A database error on the 10th of 20 rows: no row of the section stays, and neither does its
// deletion, which ran in the same transaction. Rows sent one at a time (SQLite, for a set with a
// long binary) stop at the failing row; rows held back for a batch (PostgreSQL) meet the error
// when their batch is sent, after the later records' hooks ran, which are rolled back with them.
TEST_P(TableSectionReaderTest, FailingRowRollsBackTheSectionWithItsDeletion)
{
    for (int i = 1; i <= 20; ++i) {
        CString seq, depth;
        seq.Format("%d", i == 10 ? 3 : i);   // the 10th row repeats the key of the 3rd
        depth.Format("%d", i);
        AddRow(Db(), {"W1", seq.str(), depth.str(), "", std::nullopt, std::nullopt});
    }
    Target().ExecuteSQL("CREATE UNIQUE INDEX ZQ_XFER_SAMPLE_KEY ON ZQ_XFER_SAMPLE (UWI, SEQ)");
    AddRow(Target(), {"W1", "100", "", "old", std::nullopt, std::nullopt});
    AddRow(Target(), {"W2", "1", "", "other well", std::nullopt, std::nullopt});

    CStreamFile stream;
    auto source = MakeSet(Db());
    source->m_strFilter = "UWI = 'W1'";
    source->m_strSort = "DEPTH";
    stream.Store([&](CArchive& ar) { ASSERT_TRUE(source->ExportTable(&ar, TRUE, nullptr)); });

    CScriptedUiDriver driver;
    driver.AnswerBox(IDOK);
    auto target = MakeSet(Target());
    CString error;
    stream.Load([&](CArchive& ar) {
        CString tag, name;
        ar >> tag >> name;
        EXPECT_FALSE(target->ImportTable(&ar, nullptr, FALSE, &error));
    });
    EXPECT_FALSE(error.IsEmpty());
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, error);
    EXPECT_EQ(driver.Boxes()[0].type, static_cast<UINT>(MB_ICONWARNING | MB_TASKMODAL));
    EXPECT_EQ(target->m_nPostInserts, IsSQLite() ? 9 : 20);
    target.reset();
    EXPECT_FALSE(Target().IsInTransaction());
    EXPECT_EQ(ReadRows(Target()),
              (std::vector<std::string>{"W1|100||old|NULL|NULL", "W2|1||other well|NULL|NULL"}));
}

// A hand-made section whose statement is not one this program writes: nothing of it runs or is
// stored, the reason reaches the user, and the import of that file ends there.
TEST_P(TableSectionReaderTest, HostileDeleteStatementsAreRefused)
{
    Execute({"CREATE TABLE ZQ_XFER_OTHER (NAME VARCHAR(255))", "INSERT INTO ZQ_XFER_OTHER (NAME) VALUES ('victim')"});
    AddRow(Db(), {"W1", "1", "", "existing", std::nullopt, std::nullopt});
    const char* const statements[] = {
        "DELETE FROM ZQ_XFER_OTHER",
        "DELETE FROM ZQ_XFER_SAMPLE WHERE UWI = 'W1'; DROP TABLE ZQ_XFER_OTHER",
        "DELETE FROM ZQ_XFER_SAMPLE WHERE UWI IN (SELECT NAME FROM ZQ_XFER_OTHER)",
        "DELETE FROM ZQ_XFER_SAMPLE WHERE UWI = 'W1' OR lower(UWI) = 'w1'",
        "DELETE FROM ZQ_XFER_SAMPLE WHERE UWI = 'X' -- ' OR 1 = 1",
        "DROP TABLE ZQ_XFER_OTHER",
    };
    for (const char* statement : statements) {
        SCOPED_TRACE(statement);
        CStreamFile stream;
        stream.SetBytes(CBytes().Header("ZQ_XFER_SAMPLE", statement, "INSERT", 1).Row("W1", "2", "", "smuggled")
                            .Text("[END]").str());
        CString error;
        EXPECT_FALSE(ImportStream(stream, Db(), &error));
        EXPECT_NE(error.Find("The table ZQ_XFER_SAMPLE was not imported"), -1) << error.GetString();
        EXPECT_EQ(ReadRows(Db()), std::vector<std::string>{"W1|1||existing|NULL|NULL"});
        EXPECT_EQ(CountRows("ZQ_XFER_OTHER"), 1);
        EXPECT_FALSE(Db().IsInTransaction());
    }
    // Not quiet: the reason is shown as the database errors are.
    CScriptedUiDriver driver;
    driver.AnswerBox(IDOK);
    CStreamFile stream;
    stream.SetBytes(CBytes().Text("DELETE FROM ZQ_XFER_OTHER").Text("INSERT").U16(0).str());
    auto set = MakeSet(Db());
    stream.Load([&](CArchive& ar) { EXPECT_FALSE(set->ImportTable(&ar, nullptr, FALSE, nullptr)); });
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text,
              "The table ZQ_XFER_SAMPLE was not imported: its delete statement is not one this program writes "
              "(it deletes from another table (ZQ_XFER_OTHER)).\nNothing of this table was deleted or stored.");
    EXPECT_EQ(CountRows("ZQ_XFER_OTHER"), 1);
}

// A statement longer than any this program writes is refused before it is read or checked, even
// when its length prefix promises far more than the stream holds.
TEST_P(TableSectionReaderTest, OversizedStatementsAreRefusedBeforeTheyAreRead)
{
    AddRow(Db(), {"W1", "1", "", "existing", std::nullopt, std::nullopt});
    // A statement of 32-bit length: 0xFF, 0xFFFF, then the length.
    auto longText = [](uint32_t length, const std::string& bytes) {
        return CBytes().Raw("\xff").U16(0xffff).U32(length).Raw(bytes).str();
    };
    std::string valid = "DELETE FROM ZQ_XFER_SAMPLE WHERE UWI = 'W1'";
    while (valid.size() <= DELETE_STATEMENT_MAX_LENGTH)
        valid += " OR UWI = 'W1'";
    const std::string streams[] = {
        longText(static_cast<uint32_t>(valid.size()), valid) + CBytes().Text("INSERT").U16(0).str(),
        longText(200u << 20, "DELETE FROM ZQ_XFER_SAMPLE WHERE UWI = 'W1' OR "),
    };
    for (const std::string& bytes : streams) {
        CStreamFile stream;
        stream.SetBytes(bytes);
        auto set = MakeSet(Db());
        CString error;
        stream.Load([&](CArchive& ar) { EXPECT_FALSE(set->ImportTable(&ar, nullptr, TRUE, &error)); });
        EXPECT_NE(error.Find("longer than 262144 characters"), -1) << error.GetString();
        EXPECT_EQ(ReadRows(Db()), std::vector<std::string>{"W1|1||existing|NULL|NULL"});
    }
}

// A month-name text is a date only beside a date column: a text column compared with it, in a
// delete statement or in a key filter, finds its own row.
TEST_P(TableSectionReaderTest, MonthNameTextsStayTextsBesideTextColumns)
{
    AddRow(Db(), {"W1", "1", "", "Jan 2, 2020", Date(2001, 1, 1), std::nullopt});
    AddRow(Db(), {"W1", "2", "", "2020-01-02 00:00:00", Date(2001, 1, 1), std::nullopt});
    AddRow(Db(), {"W1", "3", "", "dated", Date(2020, 1, 2), std::nullopt});
    AddRow(Db(), {"Jan 2, 2020", "4", "1", "keyed", std::nullopt, std::nullopt});
    CStreamFile stream;
    stream.SetBytes(CBytes()
                        .Header("ZQ_XFER_SAMPLE", "DELETE FROM ZQ_XFER_SAMPLE WHERE UWI = 'W1' AND NOTE = 'Jan 2, 2020'", "INSERT", 0)
                        .Header("ZQ_XFER_SAMPLE", "DELETE FROM ZQ_XFER_SAMPLE WHERE UWI = 'W1' AND SPUD_DATE = 'Jan 2, 2020'", "INSERT", 0)
                        .Header("ZQ_XFER_SAMPLE", "DELETE", "UPDATE", 1).Row("Jan 2, 2020", "4", "2", "updated")
                        .Text("[END]").str());
    CString error;
    ASSERT_TRUE(ImportStream(stream, Db(), &error)) << error.GetString();
    EXPECT_EQ(ReadRows(Db()), (std::vector<std::string>{"Jan 2, 2020|4|2|updated|NULL|NULL",
                                                        "W1|2||2020-01-02 00:00:00|2001-01-01 00:00:00|NULL"}));
}

// A stream that ends inside a row raises the archive exception; the section's open transaction is
// rolled back first, so nothing of it stays.
TEST_P(TableSectionReaderTest, DamagedStreamLeavesNothingHalfStored)
{
    AddRow(Db(), {"W1", "1", "", "existing", std::nullopt, std::nullopt});
    const std::string whole = CBytes().Text("[RETAIN]").Text("INSERT").U16(3).Row("W1", "2", "", "a")
                                  .Row("W1", "3", "", "b").Row("W1", "4", "", "c").str();
    CStreamFile stream;
    stream.SetBytes(whole.substr(0, whole.size() - 10));
    auto set = MakeSet(Db());
    stream.Load([&](CArchive& ar) { EXPECT_THROW(set->ImportTable(&ar, nullptr, TRUE, nullptr), CArchiveException); });
    set.reset();
    EXPECT_FALSE(Db().IsInTransaction());
    EXPECT_EQ(ReadRows(Db()), std::vector<std::string>{"W1|1||existing|NULL|NULL"});

    // Any other exception on the way (here the user's cancel after the second row) rolls the
    // section back too: a transaction left open would be committed with the next section.
    struct CCancellingSet : CSectionSampleSet {
        using CSectionSampleSet::CSectionSampleSet;
        void PostInsertHook(CArchive& ar) override
        {
            CSectionSampleSet::PostInsertHook(ar);
            if (m_nPostInserts == 2)
                AfxThrowUserException();
        }
    };
    stream.SetBytes(whole);
    auto cancelling = std::make_unique<CCancellingSet>(&Db());
    cancelling->m_strServerKind = ServerKind();
    cancelling->m_strFileVersion = "2016.0.2.0";
    stream.Load([&](CArchive& ar) {
        EXPECT_THROW(cancelling->ImportTable(&ar, nullptr, TRUE, nullptr), CUserException);
    });
    cancelling.reset();
    EXPECT_FALSE(Db().IsInTransaction());
    EXPECT_EQ(ReadRows(Db()), std::vector<std::string>{"W1|1||existing|NULL|NULL"});

    // The reader refuses a storing archive and reads nothing.
    auto other = MakeSet(Db());
    stream.Store([&](CArchive& ar) { EXPECT_FALSE(other->ImportTable(&ar, nullptr, TRUE, nullptr)); });
    EXPECT_EQ(stream.Bytes(), "");
}

INSTANTIATE_TEST_SUITE_P(Databases, TableSectionReaderTest, ::testing::ValuesIn(xfer_test::AllDatabaseCases()),
                         xfer_test::DatabaseCaseName);

TEST(TableSectionDatesTest, CarriedStatementsTakeTheTargetsDateForm)
{
    const char* const head = "DELETE FROM ZQ_MORNING_REPORT WHERE UWI = 'W'";
    const CString between = CString(head) + " AND REPORT_DATE BETWEEN 'Jan 01, 2005' AND 'Feb 01, 2005'";
    const CString hashes = CString(head) + " AND REPORT_DATE >= #Jan 01, 2005# AND REPORT_DATE <= #Feb 01, 2005#";
    struct Case {
        const char* kind;
        const char* version;
        CString statement;
        CString expected;
    };
    const Case cases[] = {
        {"MICROSOFT JET", "2016.0.2.0", between, hashes},
        {"MICROSOFT JET", "2016.0.2.0", between + " AND X = 'dropped'", hashes},
        {"MICROSOFT JET", "2016.0.2.0", hashes, hashes},
        {"anything else", "2016.0.2.0", between, hashes},
        {"ORACLE", "2016.0.2.0", hashes,
         CString(head) + " AND REPORT_DATE  BETWEEN '01-Jan-2005' AND '01-Feb-2005'"},
        {"ORACLE", "2016.0.2.0", between, between},
        {"SYBASE", "2016.0.2.0", hashes, hashes},
        {"SYBASE", "2016.0.2.0", between, between},
        {"ORACLE", "4.0", CString(head) + " AND REPORT_DATE > #x", CString(head) + " AND REPORT_DATE > #x"},
        {"ORACLE", "2016.0.2.0", CString(head) + " AND NO_DATE_RANGE = 1", CString(head) + " AND NO_DATE_RANGE = 1"},
        {"MICROSOFT JET", "2016.0.2.0", CString(head) + " AND REPORT_DATE BETWEEN 'Jan 01, 2005",
         CString(head) + " AND REPORT_DATE BETWEEN 'Jan 01, 2005"},
        {"ORACLE", "2016.0.2.0", CString(head) + " AND SEQ > 1 AND DATED = 2", CString(head) + " AND SEQ > 1 AND DATED = 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + ": " + c.statement.str());
        CExtRecordset set(nullptr);
        set.m_strServerKind = c.kind;
        set.m_strFileVersion = c.version;
        CString statement = c.statement;
        set.RewriteDates(statement);
        EXPECT_EQ(statement, c.expected);
    }
    EXPECT_EQ(CExtRecordset::ToOracleDate("Jan 05, 2005"), "05-Jan-2005");
    EXPECT_EQ(CExtRecordset::ToOracleDate("Mar 5,  2015 "), "5-Mar-2015");
    EXPECT_EQ(CExtRecordset::ToOracleDate("Jan05,2005"), "");
    EXPECT_EQ(CExtRecordset::ToOracleDate("Jan 05 2005"), "");
}

} // namespace
