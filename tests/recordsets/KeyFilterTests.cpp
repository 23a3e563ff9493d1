// The key-filter builder: exact texts of each piece (spacing as given, values quoted by the one
// quoting helper, dates per server kind), and filters that find exactly the intended row on the
// databases, also for values holding apostrophes.
#include "recordsets/KeyFilter.h"
#include "recordsets/ReportSets.h"
#include "recordsets/WellSets.h"

#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyFilter, PiecesKeepTheirTextAndQuoteEveryValue)
{
    struct Case {
        CString built;
        const char* expected;
    };
    const Case cases[] = {
        {CKeyFilter().Text("UWI = ", "W").Text(" AND BIT_NO = ", "7A"), "UWI = 'W' AND BIT_NO = '7A'"},
        {CKeyFilter().Text("UWI = ", "O'Brien"), "UWI = 'O''Brien'"},
        {CKeyFilter().Text("UWI = ", ""), "UWI = ''"},
        {CKeyFilter().Text("OBJ_TYPE =", "26"), "OBJ_TYPE ='26'"},
        {CKeyFilter().Text("UWI = ", "W").Literal(" "), "UWI = 'W' "},
        {CKeyFilter().Text("UWI = ", "W").Number(" AND TOP_DEPTH = ", "1234.5").Number("  AND BASE_DEPTH = ", "-7"),
         "UWI = 'W' AND TOP_DEPTH = 1234.5  AND BASE_DEPTH = -7"},
        {CKeyFilter().Number("ID = ", ".5"), "ID = .5"},
        {CKeyFilter().Number("ID = ", CDecimalString("12")), "ID = 12"},
        // Numbers from a file that are no numbers go in as quoted texts, never as SQL.
        {CKeyFilter().Number("ID = ", "1 OR 1=1"), "ID = '1 OR 1=1'"},
        {CKeyFilter().Number("ID = ", "1' OR '1'='1"), "ID = '1'' OR ''1''=''1'"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.built, c.expected);
}

TEST(KeyFilter, DatePieceFollowsTheServerKind)
{
    struct Case {
        const char* serverKind;
        const char* expected;
    };
    // Kinds are compared exactly: any other text is MICROSOFT JET.
    const Case cases[] = {
        {"MICROSOFT JET", "UWI = 'W' AND REPORT_DATE = #Mar 5, 2015#"},
        {"SYBASE", "UWI = 'W' AND REPORT_DATE = 'Mar 5, 2015'"},
        {"ORACLE", "UWI = 'W' AND REPORT_DATE = '5-Mar-2015'"},
        {"oracle", "UWI = 'W' AND REPORT_DATE = #Mar 5, 2015#"},
    };
    const TIMESTAMP_STRUCT date{2015, 3, 5, 0, 0, 0, 0};
    for (const Case& c : cases) {
        CMorningReportSet set(nullptr);
        set.m_strServerKind = c.serverKind;
        EXPECT_STREQ(CKeyFilter().Text("UWI = ", "W").Date(" AND REPORT_DATE = ", set, date).GetText(), c.expected)
            << c.serverKind;
    }

    // A date with no literal adds nothing, not even its lead.
    CMorningReportSet set(nullptr);
    const TIMESTAMP_STRUCT zero{};
    EXPECT_STREQ(CKeyFilter().Text("UWI = ", "W").Date(" AND REPORT_DATE = ", set, zero).GetText(), "UWI = 'W'");
}

class KeyFilterDatabase : public xfer_test::DatabaseTest {};

// Each UWI finds its own well and nothing else; a UWI made to look like SQL finds nothing.
TEST_P(KeyFilterDatabase, TextKeysFindExactlyTheirRow)
{
    CWellSet wells(&Db());
    CreateTable(Db(), wells);
    Execute({"INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('O''Brien', 'one')",
             "INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('O', 'two')",
             "INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('Brien', 'three')"});

    struct Case {
        const char* uwi;
        const char* name;   // NULL: no row
    };
    const Case cases[] = {{"O'Brien", "one"}, {"O", "two"}, {"x' OR 'a'='a", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uwi);
        CWellSet key(nullptr);
        key.m_UWI = c.uwi;
        key.BuildKeyFilter();

        CWellSet found(&Db());
        found.m_strFilter = key.m_strKeyFilter;
        ASSERT_TRUE(found.Open());
        if (!c.name) {
            EXPECT_TRUE(found.IsEOF());
            continue;
        }
        ASSERT_FALSE(found.IsEOF());
        EXPECT_STREQ(found.m_UWI, c.uwi);
        EXPECT_STREQ(found.m_WELL_NAME, c.name);
        found.MoveNext();
        EXPECT_TRUE(found.IsEOF());
    }
}

// The date piece of each server kind finds the report of that day and not the next day's.
TEST_P(KeyFilterDatabase, DatePieceFindsTheDay)
{
    CMorningReportSet reports(&Db());
    CreateTable(Db(), reports);
    Execute({"INSERT INTO ZQ_MORNING_REPORT (UWI, REPORT_DATE, FORMATION) VALUES ('W', '2015-03-05 00:00:00', 'first')",
             "INSERT INTO ZQ_MORNING_REPORT (UWI, REPORT_DATE, FORMATION) VALUES ('W', '2015-03-06 00:00:00', 'second')"});

    reports.m_strServerKind = ServerKind();
    reports.m_strFilter = CKeyFilter().Text("UWI = ", "W").Date(" AND REPORT_DATE = ", reports,
                                                                TIMESTAMP_STRUCT{2015, 3, 5, 0, 0, 0, 0});
    ASSERT_TRUE(reports.Open());
    ASSERT_FALSE(reports.IsEOF());
    EXPECT_STREQ(reports.m_FORMATION, "first");
    reports.MoveNext();
    EXPECT_TRUE(reports.IsEOF());
}

INSTANTIATE_TEST_SUITE_P(Databases, KeyFilterDatabase, ::testing::ValuesIn(xfer_test::AllDatabaseCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
