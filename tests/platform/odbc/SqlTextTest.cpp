// The quoting helper and the dialect adapter's rewriting, as exact texts.
#include "platform/odbc/SqlDialect.h"
#include "platform/odbc/SqlText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each value is quoted two ways. AfxSqlQuoteText always wraps the value in single quotes and
// doubles every quote inside it. AfxSqlQuoteNumber leaves a value bare only when the whole text
// reads as a number: "1e3" and ".5" stay bare, but "12 " with its trailing space and "1; DROP
// TABLE X" are quoted as texts.
TEST(SqlTextTest, QuotesTextsAndKeepsNumbersBare)
{
    struct Case {
        const char* value;
        const char* text;
        // The expected AfxSqlQuoteNumber result for the same value.
        const char* number;
    } cases[] = {
        {"W1", "'W1'", "'W1'"},
        {"O'Neil", "'O''Neil'", "'O''Neil'"},
        {"x' OR '1' = '1", "'x'' OR ''1'' = ''1'", "'x'' OR ''1'' = ''1'"},
        {"", "''", "''"},
        {"100.00", "'100.00'", "100.00"},
        {"-5", "'-5'", "-5"},
        {".5", "'.5'", ".5"},
        {"1e3", "'1e3'", "1e3"},
        {"12 ", "'12 '", "'12 '"},
        {"1; DROP TABLE X", "'1; DROP TABLE X'", "'1; DROP TABLE X'"},
        {"Caf\xE9", "'Caf\xE9'", "'Caf\xE9'"},
    };
    for (const Case& c : cases) {
        // The value is streamed after the check so a failure names the case that broke.
        EXPECT_STREQ(AfxSqlQuoteText(c.value), c.text) << c.value;
        EXPECT_STREQ(AfxSqlQuoteNumber(c.value), c.number) << c.value;
    }
}

// On SQLite and PostgreSQL, #...# literals and m/d/yyyy forms become 'YYYY-MM-DD HH:MM:SS' text,
// and "Other" keeps the SQL unchanged. Only SQLite also converts quoted month-name and d-Mon-yyyy
// texts, and only where they meet a listed date column, on either side of =, >=, IN or BETWEEN, or
// inside trunc(). PostgreSQL also quotes OFFSET as "offset" except before a number after LIMIT,
// and drops brackets around names.
TEST(SqlDialectTest, RewritesDateLiteralsNamesAndBrackets)
{
    struct Case {
        const char* dbms;
        const char* in;
        const char* out;
    } cases[] = {
        {"SQLite", "UWI = 'W' AND REPORT_DATE = #Mar 5, 2015# AND REPORT_DEPTH = 1234.5",
         "UWI = 'W' AND REPORT_DATE = '2015-03-05 00:00:00' AND REPORT_DEPTH = 1234.5"},
        {"SQLite", "REPORT_DATE = 'Mar 5, 2015'", "REPORT_DATE = '2015-03-05 00:00:00'"},
        {"SQLite", "REPORT_DATE = '5-Mar-2015'", "REPORT_DATE = '2015-03-05 00:00:00'"},
        {"SQLite", "REPORT_DATE = '05-MAR-2015'", "REPORT_DATE = '2015-03-05 00:00:00'"},
        {"SQLite", "SPUD_DATE <#Mar 15,  2018 23:59:59#", "SPUD_DATE <'2018-03-15 23:59:59'"},
        {"SQLite", "D IN ('Jan 1, 2000', '2-Feb-2001')",
         "D IN ('2000-01-01 00:00:00', '2001-02-02 00:00:00')"},
        {"SQLite", "D = #12/31/2026#", "D = '2026-12-31 00:00:00'"},
        // Not dates: left alone.
        {"SQLite", "NAME = 'Mar 5' AND X = 'Feb 30, 2020' AND Y = '2015-03-05'",
         "NAME = 'Mar 5' AND X = 'Feb 30, 2020' AND Y = '2015-03-05'"},
        {"SQLite", "NAME = 'it''s #1#'", "NAME = 'it''s #1#'"},
        {"SQLite", "OFFSET = 3", "OFFSET = 3"},
        {"PostgreSQL", "REPORT_DATE = #Mar 5, 2015#", "REPORT_DATE = '2015-03-05 00:00:00'"},
        {"PostgreSQL", "REPORT_DATE = '5-Mar-2015'", "REPORT_DATE = '5-Mar-2015'"},
        {"PostgreSQL", "UWI = 'W' AND OFFSET = 3 AND offset_x = 1",
         "UWI = 'W' AND \"offset\" = 3 AND offset_x = 1"},
        {"PostgreSQL", "Year([SPUD_DATE]) =2005 AND NAME = '[X]'", "Year(SPUD_DATE) =2005 AND NAME = '[X]'"},
        {"PostgreSQL", "A = \"OFFSET\" -- OFFSET\n", "A = \"OFFSET\" -- OFFSET\n"},
        // Before a number OFFSET is the clause of LIMIT, not the column.
        {"PostgreSQL", "UWI ORDER BY UWI LIMIT 5 OFFSET  20", "UWI ORDER BY UWI LIMIT 5 OFFSET  20"},
        {"Other", "REPORT_DATE = #Mar 5, 2015#", "REPORT_DATE = #Mar 5, 2015#"},
        // Month-name texts become dates only where they meet a date column (REPORT_DATE, D).
        {"SQLite", "NOTE = 'Jan 2, 2020' OR REPORT_DATE = 'Jan 2, 2020'",
         "NOTE = 'Jan 2, 2020' OR REPORT_DATE = '2020-01-02 00:00:00'"},
        {"SQLite", "'Jan 2, 2020' = T.REPORT_DATE AND 'Jan 2, 2020' = NOTE",
         "'2020-01-02 00:00:00' = T.REPORT_DATE AND 'Jan 2, 2020' = NOTE"},
        {"SQLite", "D NOT BETWEEN 'Jan 1, 2000' AND '2-Feb-2001' AND NOTE IN ('Jan 1, 2000')",
         "D NOT BETWEEN '2000-01-01 00:00:00' AND '2001-02-02 00:00:00' AND NOTE IN ('Jan 1, 2000')"},
        {"SQLite", "REPORT_DATE >= 'Jan 1, 2000' AND NOTE <= 'Jan 1, 2000'",
         "REPORT_DATE >= '2000-01-01 00:00:00' AND NOTE <= 'Jan 1, 2000'"},
        {"SQLite", "trunc(REPORT_DATE) = '12-Dec-2026' AND NOTE LIKE 'Dec 12, 2026'",
         "trunc(REPORT_DATE) = '2026-12-12 00:00:00' AND NOTE LIKE 'Dec 12, 2026'"},
        {"SQLite", "UWI = 'Mar 5, 2015'", "UWI = 'Mar 5, 2015'"},
    };
    // Passed as Rewrite's third argument; the second, a column list, is null here, yet OFFSET is
    // still quoted on PostgreSQL.
    const std::vector<CString> dates = {"REPORT_DATE", "D"};
    for (const Case& c : cases)
        EXPECT_STREQ(CSqlDialect(c.dbms).Rewrite(c.in, nullptr, &dates), c.out) << c.dbms << ": " << c.in;
    // With no date columns known, a quoted text stays as written.
    EXPECT_STREQ(CSqlDialect("SQLite").Rewrite("REPORT_DATE = 'Mar 5, 2015'"), "REPORT_DATE = 'Mar 5, 2015'");
}

TEST(SqlDialectTest, LiteralsEndWhereTheServerEndsThem)
{
    // On a server that reads a backslash as an escape, 'W1\' OR X = ' is one literal.
    const char sql[] = "A = 'W1\\' OR D = 'Jan 2, 2020'";
    CSqlDialect lite("SQLite");
    const std::vector<CString> dates = {"D"};
    EXPECT_STREQ(lite.Rewrite(sql, nullptr, &dates), "A = 'W1\\' OR D = '2020-01-02 00:00:00'");
    lite.SetBackslashEscapes(TRUE);
    EXPECT_STREQ(lite.Rewrite(sql, nullptr, &dates), sql);
    // AfxSqlLiteralEnd returns the index of the closing quote. In 'a''b\' x' that is 6 when only
    // '' escapes and 9 when \' also escapes; an unclosed literal gives npos.
    EXPECT_EQ(AfxSqlLiteralEnd("'a''b\\' x'", 0, FALSE), 6u);
    EXPECT_EQ(AfxSqlLiteralEnd("'a''b\\' x'", 0, TRUE), 9u);
    EXPECT_EQ(AfxSqlLiteralEnd("'open", 0, FALSE), std::string_view::npos);

    // With the flag on, the backslash is doubled as well, so \' can no longer end the literal
    // early; without it the backslash stays single.
    EXPECT_STREQ(AfxSqlQuoteText("\\' OR 1=1; --"), "'\\'' OR 1=1; --'");
    EXPECT_STREQ(AfxSqlQuoteText("\\' OR 1=1; --", TRUE), "'\\\\'' OR 1=1; --'");
}

// An empty result means the system is accepted. Any other name gets a message quoting it, and an
// empty name is shown as "(no name)".
TEST(SqlDialectTest, OnlyKnownDatabaseSystemsAreAccepted)
{
    EXPECT_STREQ(AfxSqlCheckDbms("SQLite"), "");
    EXPECT_STREQ(AfxSqlCheckDbms("PostgreSQL"), "");
    for (const char* name : {"MySQL", "Microsoft SQL Server", "Oracle"}) {
        CString message = AfxSqlCheckDbms(name);
        EXPECT_GE(message.Find(CString("\"") + name + "\" is not supported"), 0) << message.GetString();
    }
    EXPECT_GE(AfxSqlCheckDbms("").Find("(no name)"), 0);
}

// On PostgreSQL a reserved name is quoted and lowercased, while an ordinary name or an expression
// such as MAX(ID) is returned as is. SQLite leaves OFFSET bare. Rewrite quotes names from its
// column list the same way, here USER.
TEST(SqlDialectTest, QuotesReservedColumnNamesOnPostgreSQL)
{
    CSqlDialect pg("PostgreSQL"), lite("SQLite");
    EXPECT_STREQ(pg.QuoteIdentifier("OFFSET"), "\"offset\"");
    EXPECT_STREQ(pg.QuoteIdentifier("DEPTH"), "DEPTH");
    EXPECT_STREQ(pg.QuoteIdentifier("MAX(ID)"), "MAX(ID)");
    EXPECT_STREQ(lite.QuoteIdentifier("OFFSET"), "OFFSET");
    std::vector<CString> columns = {"USER"};
    EXPECT_STREQ(pg.Rewrite("USER = 'x'", &columns), "\"user\" = 'x'");
}

TEST(SqlDialectTest, StoredDateText)
{
    TIMESTAMP_STRUCT ts{2026, 12, 12, 10, 30, 5, 0};
    // The fraction, held in nanoseconds, is written only when nonzero and cut to milliseconds:
    // 123456789 gives .123.
    EXPECT_STREQ(AfxSqlFormatTimestamp(ts), "2026-12-12 10:30:05");
    ts.fraction = 123456789;
    EXPECT_STREQ(AfxSqlFormatTimestamp(ts), "2026-12-12 10:30:05.123");
    // Every field keeps its zeros, and a year beyond four digits is written whole.
    EXPECT_STREQ(AfxSqlFormatTimestamp({7, 1, 2, 3, 4, 9, 0}), "0007-01-02 03:04:09");
    EXPECT_STREQ(AfxSqlFormatTimestamp({12026, 1, 2, 0, 0, 0, 0}), "12026-01-02 00:00:00");

    // Parsing accepts a space or T between date and time, times without seconds, month names in
    // either order and m/d/yyyy. It rejects dates that cannot exist: 2/29 passes in 2024 but not
    // in the non-leap 2026.
    struct Case {
        const char* text;
        bool ok;
        TIMESTAMP_STRUCT value;
    } cases[] = {
        {"2026-12-12 10:30:05", true, {2026, 12, 12, 10, 30, 5, 0}},
        {"2026-12-12 10:30:05.5", true, {2026, 12, 12, 10, 30, 5, 500000000}},
        {"2026-12-12T10:30", true, {2026, 12, 12, 10, 30, 0, 0}},
        {"2026-12-12", true, {2026, 12, 12, 0, 0, 0, 0}},
        {"Dec 12, 2026", true, {2026, 12, 12, 0, 0, 0, 0}},
        {"12-dec-2026", true, {2026, 12, 12, 0, 0, 0, 0}},
        {"2/29/2024", true, {2024, 2, 29, 0, 0, 0, 0}},
        {"2/29/2026", false, {}},
        {"2026-13-01", false, {}},
        {"garbage", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        // Filled with ones first so the memcmp proves that a failed parse resets every field to
        // zero and a good one writes every field.
        TIMESTAMP_STRUCT out{1, 1, 1, 1, 1, 1, 1};
        EXPECT_EQ(AfxSqlParseTimestamp(c.text, out) != FALSE, c.ok) << c.text;
        EXPECT_EQ(std::memcmp(&out, &c.value, sizeof out), 0) << c.text;
    }
    // The month must lie in 1 to 12 and the day within that month's length; April has 30 days, so
    // the 31st fails.
    EXPECT_FALSE(AfxSqlIsValidTimestamp(TIMESTAMP_STRUCT{2026, 0, 1, 0, 0, 0, 0}));
    EXPECT_FALSE(AfxSqlIsValidTimestamp(TIMESTAMP_STRUCT{2026, 4, 31, 0, 0, 0, 0}));
    EXPECT_TRUE(AfxSqlIsValidTimestamp(TIMESTAMP_STRUCT{2026, 4, 30, 23, 59, 59, 0}));
}

} // namespace
