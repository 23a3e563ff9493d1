// Version texts of export files: parsing, the record sets' comparison and the engine's header
// comparison.
#include "db/FileVersion.h"

#include <gtest/gtest.h>

namespace {

// ParseVersionText fills four numbers, and any it cannot find become 0. A single number lands in
// the second slot, so "7" gives 0.7.0.0. Numbers after the fourth are dropped. A part without
// digits, or an empty part as in "1..3", reads as 0. Letters after the digits are skipped, so
// "3.1beta.2" keeps 1 and 2. A leading space and a minus sign are accepted. A number above the int
// range clamps to 2147483647.
TEST(FileVersion, Parsing)
{
    struct Case {
        const char* text;
        int a, b, c, d;
    };
    const Case cases[] = {
        {"2016.0.2.0", 2016, 0, 2, 0}, {"3.3", 3, 3, 0, 0},         {"5.1.1", 5, 1, 1, 0},
        {"10.0.0.10", 10, 0, 0, 10},   {"7", 0, 7, 0, 0},           {"1.2.3.4.5", 1, 2, 3, 4},
        {"1.92", 1, 92, 0, 0},         {"", 0, 0, 0, 0},            {"x.2", 0, 2, 0, 0},
        {"3.1beta.2", 3, 1, 2, 0},     {" 4.-1", 4, -1, 0, 0},      {"99999999999.1", 2147483647, 1, 0, 0},
        {"1..3", 1, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting at -1 makes a slot the parser left unwritten fail the check instead of passing
        // as 0.
        int a = -1, b = -1, cc = -1, d = -1;
        ParseVersionText(c.text, &a, &b, &cc, &d);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
        EXPECT_EQ(cc, c.c);
        EXPECT_EQ(d, c.d);
    }
    // A null text counts as no version. Only the sum is checked: four starting values of -1 cannot
    // sum to 0 unless every slot was written.
    int a = -1, b = -1, c = -1, d = -1;
    ParseVersionText(nullptr, &a, &b, &c, &d);
    EXPECT_EQ(a + b + c + d, 0);
}

// Shared by both comparison tests: the file's version text, the literal it is compared with, the
// operator text and the expected BOOL.
struct CompareCase {
    const char* file;
    const char* literal;
    const char* op;
    BOOL expected;
};

// A one-digit second number reads as tens: "3.3" equals "3.30" and ranks above "3.10", and "1.8"
// equals "1.80". Only "<", "<=", ">", ">=" and "=" are operators, so "==" and "<>" give FALSE. An
// empty file text, literal or operator also gives FALSE, even where 0 < 9 would hold.
TEST(FileVersion, RecordSetComparisonOrdersNumberByNumber)
{
    const CompareCase cases[] = {
        {"3.2.0.0", "3.3", "<", TRUE},           {"3.3.0.0", "3.3", "<", FALSE},
        {"2.9.0.0", "3.3", "<", TRUE},           {"10.0.0.5", "10.0.0.10", "<", TRUE},
        {"10.0.0.10", "10.0.0.10", "<", FALSE},  {"5.1.2.0", "5.1.1.5", ">=", TRUE},
        {"5.1.1.0", "5.1.1", ">=", TRUE},        {"5.1.0.9", "5.1.1", ">=", FALSE},
        {"10.0.1.0", "10.0.0.4", ">=", TRUE},    {"7.0.2.0", "7.1.0.0", "<=", TRUE},
        {"7.0.1.0", "7.0.1.0", "<=", TRUE},      {"7.1.0.1", "7.1.0.0", "<=", FALSE},
        {"9.0.0.5", "9.0.0.4", ">", TRUE},       {"3.10.0.0", "3.3", ">=", FALSE},
        {"3.10.0.0", "3.3", "<", TRUE},          {"12.0.0.0", "12.0.0.0", ">=", TRUE},
        {"", "9.0.0.0", "<", FALSE},             {"9.0.0.0", "9.0.0.0", "==", FALSE},
        {"9.0.0.0", "9.0.0.0", "=", TRUE},       {"9.0.0.0", "", "=", FALSE},
        {"9.0.0.0", "9.0.0.0", "", FALSE},       {"9.1.0.0", "9.0.1.9", ">=", TRUE},
        {"2016.0.3.0", "2016.0.2.0", ">", TRUE}, {"3.30.0.0", "3.3", "=", TRUE},
        {"1.8", "1.8", "=", TRUE},               {"1.80", "1.8", "=", TRUE},
        {"1.9", "1.8", "<>", FALSE},             {"1.8", "1.8", "<>", FALSE},   // not an operator
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.op + " " + c.literal);
        EXPECT_EQ(CompareVersionText(c.file, c.literal, c.op), c.expected);
    }
}

TEST(FileVersion, HeaderComparisonLooksAtTheFirstNumberOrAtEachNumberAlone)
{
    const CompareCase cases[] = {
        {"2016.0.3.0", "2016.0.2.0", ">", FALSE},   // first number only
        {"2017.0.0.0", "2016.0.2.0", ">", TRUE},    // rejected as newer
        {"2016.0.9.9", "2016.0.2.0", ">", FALSE},   // accepted
        {"2015.9.9.9", "2016.0.0.0", "<", TRUE},
        {"9.1.0.0", "9.0.1.9", ">=", FALSE},        // each later number on its own
        {"9.0.1.9", "9.0.1.9", ">=", TRUE},
        {"2016.0.2.0", "9.0.1.9", ">=", TRUE},
        {"3.0.5.0", "3.1", ">=", FALSE},            // no Storage Units field
        {"3.1.0.0", "3.1", ">=", TRUE},
        {"1.92", "1.92", ">=", TRUE},
        {"1.100", "1.92", ">=", TRUE},              // no x10 rule here
        {"3.10.0.0", "3.3", ">=", TRUE},
        {"3.2.0.0", "3.2.1.0", "<=", TRUE},
        {"3.2.1.0", "3.1.2.0", "<=", FALSE},
        {"4.0.0.0", "4", "=", FALSE},               // "4" reads as 0.4
        {"5.0.0.0", "5.0.0.0", "=", TRUE},
        {"5.0.0.0", "5.0.0.0", "!=", FALSE},
        {"", "1.92", ">=", FALSE},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.op + " " + c.literal);
        EXPECT_EQ(CompareHeaderVersionText(c.file, c.literal, c.op), c.expected);
    }
}

} // namespace
