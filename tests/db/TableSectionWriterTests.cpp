// The table-section writer: the section's bytes against hand-built ones, the delete statement of
// every table rule, the statements passing the import-side check, the split of a large table into
// several sections, and the failures.
#include "TableSectionSupport.h"

#include "db/DeleteStatement.h"
#include "db/TableSection.h"

#include "platform/ui/ScriptedUiDriver.h"

namespace {

using namespace section_test;

using TableSectionWriterTest = SectionTest;

// Rows are added out of SEQ order and one belongs to W2, so the expected bytes show that the
// writer keeps only the filtered rows, in sort order. Insert mode writes the full delete statement
// and "INSERT". Otherwise the header holds just "DELETE" and "UPDATE". A filter that matches
// nothing gives a header with a count of 0 and no rows.
TEST_P(TableSectionWriterTest, SectionBytesMatchHandBuiltOnes)
{
    // The explicit length keeps the embedded NUL and the 0xff byte, so the blob is written as all
    // four bytes.
    const std::string binary("\x01\x02\x00\xff", 4);
    AddRow(Db(), {"W1", "2", "", "", std::nullopt, std::nullopt});
    AddRow(Db(), {"W1", "1", "12.50", "first", Date(2015, 3, 5, 10, 20, 30), binary});
    AddRow(Db(), {"W2", "1", "3", "other well", std::nullopt, std::nullopt});
    // SEQ 1 comes before SEQ 2. DEPTH "12.50" comes out as "12.5", an absent date as NullDate(),
    // and an absent blob as a zero length, U32(0).
    const std::string rows = CBytes()
                                 .Text("W1").Text("1").Text("12.5").Text("first").Date(2015, 3, 5, 10, 20, 30)
                                 .Binary(binary)
                                 .Text("W1").Text("2").Text("").Text("").NullDate().U32(0)
                                 .str();
    struct Case {
        BOOL insertMode;
        const char* filter;
        std::string expected;
        const char* status;
    };
    const Case cases[] = {
        {TRUE, "UWI = 'W1'",
         CBytes().Header("ZQ_XFER_SAMPLE", "DELETE FROM ZQ_XFER_SAMPLE WHERE UWI = 'W1'", "INSERT", 2).Raw(rows).str(),
         "Record [2]..."},
        {FALSE, "UWI = 'W1'", CBytes().Header("ZQ_XFER_SAMPLE", "DELETE", "UPDATE", 2).Raw(rows).str(), "Record [2]..."},
        {TRUE, "UWI = 'NONE'",
         CBytes().Header("ZQ_XFER_SAMPLE", "DELETE FROM ZQ_XFER_SAMPLE WHERE UWI = 'NONE'", "INSERT", 0).str(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        CStatusWindow status;
        // Each case expects a different text, "" when no row is written, so the writer replaces
        // this text in every case.
        status.SetWindowText("before");
        CStreamFile stream;
        auto set = MakeSet(Db());
        set->m_strFilter = c.filter;
        set->m_strSort = "SEQ";
        stream.Store([&](CArchive& ar) { EXPECT_TRUE(set->ExportTable(&ar, c.insertMode, &status)); });
        EXPECT_EQ(stream.Bytes(), c.expected);
        // The export closes the set it opened, on success too.
        EXPECT_FALSE(set->IsOpen());
        EXPECT_EQ(status.Text(), c.status);
    }
}

// Rows deleted by someone else between the count and the walk: the section says how many rows it
// really holds, so the stream stays readable and nothing follows in the place of the missing rows.
class CVanishingRowsSet : public CSectionSampleSet {
public:
    using CSectionSampleSet::CSectionSampleSet;
    // SEQ 2 and 3 vanish at the moment the writer asks for the delete statement. The expected
    // three rows and count of 3 show the writer had already read them.
    CString GetDeleteStatement() override
    {
        m_pDatabase->ExecuteSQL("DELETE FROM ZQ_XFER_SAMPLE WHERE SEQ > 1");
        return CSectionSampleSet::GetDeleteStatement();
    }
};

// The table is read once: rows another statement deletes once the walk has begun do not change
// what the section holds, and its count is the rows written.
TEST_P(TableSectionWriterTest, TheCountIsTheRowsOfTheOneWalk)
{
    for (const char* seq : {"1", "2", "3"})
        AddRow(Db(), {"W1", seq, "", "", std::nullopt, std::nullopt});
    CStreamFile stream;
    CVanishingRowsSet set(&Db());
    set.m_strServerKind = ServerKind();
    set.m_strSort = "SEQ";
    stream.Store([&](CArchive& ar) {
        EXPECT_TRUE(set.ExportTable(&ar, TRUE, nullptr));
        // The marker right after the section proves nothing was written in place of the vanished
        // rows.
        ar << CString("[END]");
    });
    CBytes expected;
    // There is no filter, so the delete statement has no WHERE clause.
    expected.Header("ZQ_XFER_SAMPLE", "DELETE FROM ZQ_XFER_SAMPLE", "INSERT", 3);
    for (const char* seq : {"1", "2", "3"})
        expected.Text("W1").Text(seq).Text("").Text("").NullDate().U32(0);
    EXPECT_EQ(stream.Bytes(), expected.Text("[END]").str());
    // Only SEQ 1 is left, so the override's delete did run during the export.
    EXPECT_EQ(CountRows("ZQ_XFER_SAMPLE"), 1);
}

// A stream opened for loading fails silently. A missing table fails with one warning box and
// writes no byte.
TEST_P(TableSectionWriterTest, FailuresWriteNothingOrReportTheDatabaseError)
{
    CScriptedUiDriver driver;
    CStreamFile stream;
    stream.SetBytes("");
    auto set = MakeSet(Db());
    // The archive reads rather than stores, so the export refuses it before any database work and
    // shows no box.
    stream.Load([&](CArchive& ar) { EXPECT_FALSE(set->ExportTable(&ar, TRUE, nullptr)); });
    EXPECT_TRUE(driver.Boxes().empty());

    auto missing = MakeSet(Db(), "ZQ_XFER_MISSING");
    // The scripted driver answers the expected box with OK, so the failure path runs to its end.
    driver.AnswerBox(IDOK);
    stream.Store([&](CArchive& ar) { EXPECT_FALSE(missing->ExportTable(&ar, TRUE, nullptr)); });
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_FALSE(driver.Boxes()[0].text.IsEmpty());
    EXPECT_EQ(driver.Boxes()[0].caption, "");
    EXPECT_EQ(driver.Boxes()[0].type, static_cast<UINT>(MB_ICONWARNING | MB_TASKMODAL));
    // Not even a header is written for the missing table.
    EXPECT_EQ(stream.Bytes(), "");
}

// Every test above runs once per database kind from DatabaseKindCases().
INSTANTIATE_TEST_SUITE_P(Databases, TableSectionWriterTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

// A table of more rows than one section holds goes out as consecutive sections; read back into an
// empty database it gives every row.
using LargeTableSectionTest = SectionTest;

TEST_P(LargeTableSectionTest, SeventyThousandRowsRoundTripInTwoSections)
{
    // The range gives 70000 rows: one full section of 65535 and a second of 4465.
    const int first = 10000, last = 79999;   // five-digit numbers: every row has the same size
    CString insert;
    // The recursive query inserts the whole range in one statement, SEQ from first to last, all of
    // well W1.
    insert.Format("INSERT INTO ZQ_XFER_SAMPLE (UWI, SEQ, DEPTH) WITH RECURSIVE n(i) AS "
                  "(SELECT %d UNION ALL SELECT i + 1 FROM n WHERE i < %d) SELECT 'W1', i, 1.5 FROM n",
                  first, last);
    Execute({insert});
    const unsigned total = last - first + 1;
    CStreamFile stream;
    auto set = MakeSet(Db());
    set->m_strFilter = "UWI = 'W1'";
    stream.Store([&](CArchive& ar) {
        ASSERT_TRUE(set->ExportTable(&ar, TRUE, nullptr));
        ar << CString("[END]");
    });

    const std::string bytes = stream.Bytes();
    const std::string firstHeader =
        CBytes().Header("ZQ_XFER_SAMPLE", "DELETE FROM ZQ_XFER_SAMPLE WHERE UWI = 'W1'", "INSERT", 65535).str();
    // Every SEQ has five digits, so this one row's size times the total gives the length of all
    // rows.
    const size_t rowSize = CBytes().Row("W1", "12345", "1.5", "").str().size();
    // Only the first section carries the filtered delete statement. The second holds just
    // "DELETE".
    const std::string secondHeader = CBytes().Header("ZQ_XFER_SAMPLE", "DELETE", "INSERT", total - 65535).str();
    // The expected length is the two headers, 70000 equal rows and the end marker, so the stream
    // holds exactly two sections.
    ASSERT_EQ(bytes.size(), firstHeader.size() + secondHeader.size() + total * rowSize + CBytes().Text("[END]").str().size());
    EXPECT_EQ(bytes.substr(0, firstHeader.size()), firstHeader);
    // The second header starts right after the first section's 65535 rows.
    EXPECT_EQ(bytes.substr(firstHeader.size() + 65535 * rowSize, secondHeader.size()), secondHeader);

    // This row of the target matches the first section's delete, so equal row lists below also
    // show that the delete ran.
    AddRow(Target(), {"W1", "1", "", "replaced by the import", std::nullopt, std::nullopt});
    int sections = 0;
    CString error;
    // ImportStream reports how many sections it read.
    ASSERT_TRUE(ImportStream(stream, Target(), &error, &sections)) << error.GetString();
    EXPECT_EQ(sections, 2);
    const std::vector<std::string> imported = ReadRows(Target());
    EXPECT_EQ(imported.size(), total);
    EXPECT_TRUE(imported == ReadRows(Db()));
}

INSTANTIATE_TEST_SUITE_P(Databases, LargeTableSectionTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

// The set has no database. Building the delete statement needs only the table name, the filter,
// the UWI and the log id.
CString DeleteStatementOf(const char* table, const char* filter, const char* uwi = "", const char* logId = "")
{
    CSectionSampleSet set(nullptr, table);
    set.m_strFilter = filter;
    set.m_strUWI = uwi;
    set.m_strLogID = logId;
    return set.GetDeleteStatement();
}

// Only the first owner prefix is dropped ("A.B.ZQ_WELL" gives "B.ZQ_WELL"). The carbonate texture
// alias is matched in any case and comes out in upper case. Other names keep their case.
TEST(TableSectionNameTest, OwnerPrefixAndTheCarbonateTextureAlias)
{
    EXPECT_EQ(SectionTableName("ZQ_WELL"), "ZQ_WELL");
    EXPECT_EQ(SectionTableName("OWNER.ZQ_WELL"), "ZQ_WELL");
    EXPECT_EQ(SectionTableName("A.B.ZQ_WELL"), "B.ZQ_WELL");
    EXPECT_EQ(SectionTableName("zq_lith_carb_tex"), "ZQ_LITH_CARB_TEXTURE");
    EXPECT_EQ(SectionTableName("OWNER.ZQ_Lith_Carb_Tex"), "ZQ_LITH_CARB_TEXTURE");
    EXPECT_EQ(SectionTableName("well_log_curves"), "well_log_curves");
}

// ZQ_ANNOTATION is deleted as ZQ_RTF_ANNOTATION. ZQ_PERCENT_FILL ignores the filter and keys on
// the log id, even an empty one. The symbol and choice-list tables are "[RETAIN]" in any letter
// case. The rest add " WHERE filter" only when a filter is set.
TEST(TableSectionDeleteStatementTest, EachTableRule)
{
    struct Case {
        const char* table;
        const char* filter;
        const char* uwi;
        const char* logId;
        const char* expected;
    };
    const Case cases[] = {
        {"ZQ_DIGITAL_CURVE", "UWI = 'W' AND ID IN ( 'GR', 'RHOB')", "", "",
         "DELETE FROM ZQ_DIGITAL_CURVE WHERE UWI = 'W' AND ID IN ( 'GR', 'RHOB')"},
        {"OWNER.ZQ_DIGITAL_CURVE_SCALE", "UWI = 'W'", "", "", "DELETE FROM ZQ_DIGITAL_CURVE_SCALE WHERE UWI = 'W'"},
        {"ZQ_DIGITAL_CURVE_DATA", "", "", "", "DELETE FROM ZQ_DIGITAL_CURVE_DATA"},
        {"ZQ_ANNOTATION", "UWI = 'W' AND GROUP_ID <> 'lithtext' ", "", "",
         "DELETE FROM ZQ_RTF_ANNOTATION WHERE UWI = 'W' AND GROUP_ID <> 'lithtext' "},
        {"zq_rtf_annotation", "", "", "", "DELETE FROM zq_rtf_annotation"},
        {"ZQ_DIRECTIONAL_SURVEY_POINT", "UWI = 'O''Neil'", "O'Neil", "",
         "DELETE FROM ZQ_DIRECTIONAL_SURVEY_POINT  WHERE UWI = 'O''Neil'"},
        {"ZQ_PERCENT_FILL", "", "W", "L 1", "DELETE FROM ZQ_PERCENT_FILL  WHERE LOG_ID = 'L 1'"},
        {"ZQ_PERCENT_FILL", "", "", "", "DELETE FROM ZQ_PERCENT_FILL  WHERE LOG_ID = ''"},
        {"zq_lith_carb_tex", "UWI = 'W' ", "", "", "DELETE FROM ZQ_LITH_CARB_TEXTURE WHERE UWI = 'W' "},
        {"ZQ_SYMBOL", "UWI = 'W'", "", "", "[RETAIN]"},
        {"zq_symbol_reference", "", "", "", "[RETAIN]"},
        {"ZQ_CHOICE_LIST", "", "", "", "[RETAIN]"},
        {"OWNER.ZQ_WELL", "UWI = 'W'", "", "", "DELETE FROM ZQ_WELL WHERE UWI = 'W'"},
        {"ZQ_FAVORITES", "", "", "", "DELETE FROM ZQ_FAVORITES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(DeleteStatementOf(c.table, c.filter, c.uwi, c.logId), c.expected);
    }
}

// Every statement the writer builds from the filters the export sets passes the import-side check,
// also after the reader adapted its dates to each server kind.
TEST(TableSectionDeleteStatementTest, WrittenStatementsPassTheImportCheck)
{
    const char* const tables[] = {"ZQ_WELL", "ZQ_DIGITAL_CURVE", "ZQ_ANNOTATION", "ZQ_RTF_ANNOTATION",
                                  "ZQ_DIRECTIONAL_SURVEY_POINT", "ZQ_PERCENT_FILL", "ZQ_LITH_CARB_TEX",
                                  "ZQ_SYMBOL", "ZQ_MORNING_REPORT", "ZQ_DIRECTIONAL_SURVEY"};
    // The filters cover the export's forms: quoted quotes, ranges by comparison and by BETWEEN, IN
    // lists, LIKE with a negative number, and dates in three literal styles.
    const char* const filters[] = {
        "",
        "UWI = 'O''Neil #1'",
        "UWI = 'W' ",
        "UWI = 'W' AND ((TOP_DEPTH >= 100.00 AND TOP_DEPTH < 200.00) OR (TOP_DEPTH >= 300.00 AND TOP_DEPTH < 400.00))",
        "UWI = 'W' AND (TOP_DEPTH BETWEEN 100.00 AND 200.00 OR TOP_DEPTH BETWEEN 300.00 AND 400.00)",
        "UWI = 'W' AND ID IN ( 'GR', 'RHOB')",
        "UWI = 'W' AND GROUP_ID LIKE 'lithtext' AND ((TEXT_Y >= -5 AND TEXT_Y < 7.5))",
        "UWI = 'W' AND REPORT_DATE >= #Mar 5, 2015# AND REPORT_DATE <= #Mar 9, 2015#",
        "UWI = 'W' AND REPORT_DATE BETWEEN 'Mar 5, 2015' AND 'Mar 9, 2015'",
        "UWI = 'W' AND REPORT_DATE BETWEEN '5-Mar-2015' AND '9-Mar-2015'",
    };
    for (const char* table : tables) {
        for (const char* filter : filters) {
            // Each server kind is tried, since RewriteDates changes the date literals per kind.
            for (const char* kind : {"MICROSOFT JET", "SYBASE", "ORACLE"}) {
                CSectionSampleSet set(nullptr, table);
                set.m_strFilter = filter;
                // Quotes in the UWI and the log id exercise the doubling of quotes inside the
                // built statements.
                set.m_strUWI = "O'Neil #1";
                set.m_strLogID = "L'1";
                set.m_strServerKind = kind;
                CString statement = set.GetDeleteStatement();
                set.RewriteDates(statement);
                SCOPED_TRACE(statement.GetString());
                CString reason;
                // Any action but Refused counts as passing. The reason is printed when one is
                // refused.
                EXPECT_NE(ValidateDeleteStatement(statement, SectionTableName(table), &reason),
                          DeleteStatementAction::Refused)
                    << reason.GetString();
                // The same statement in upper case must pass too, so the check cannot depend on
                // letter case.
                statement.MakeUpper();
                EXPECT_NE(ValidateDeleteStatement(statement, SectionTableName(table), &reason),
                          DeleteStatementAction::Refused)
                    << reason.GetString();
            }
        }
    }
}

} // namespace
