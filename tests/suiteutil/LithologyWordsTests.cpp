// Lithology description words, scale texts, category code words, and the geologist-log lookup
// on both databases.
#include "suiteutil/LithologyWords.h"

#include "recordsets/LithologySets.h"
#include "tools/SchemaSql.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Outputs are always overwritten. The rock word is lowered in case, and a bracketed note is cut
// off together with the character before "[". The second word goes to type after "cht" or "cgl"
// and to colour after "sh" or "clyst". "sst fine" stays whole as the word.
TEST(LithologyWords, SplitAndJoinRockWords)
{
    struct Case {
        const char* text;
        const char* word;
        const char* type;
        const char* colour;
    };
    const Case cases[] = {
        {"Cht Chalcedonic [weathered]", "cht", "chalcedonic", ""},
        {"cgl Polymict", "cgl", "polymict", ""},
        {"sh m cold", "sh", "", "m cold"},
        {"CLYST Red Brown", "clyst", "", "red brown"},
        {"Clyst", "clyst", "", ""},
        {"sst fine", "sst fine", "", ""},
        {"sh[note]", "s", "", ""},          // the character before "[" always goes with it
        {"[note]", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CString word = "old";
        CString type = "old";
        CString colour = "old";
        SplitLithologyWord(c.text, &word, &type, &colour);
        EXPECT_STREQ(word, c.word);
        EXPECT_STREQ(type, c.type);
        EXPECT_STREQ(colour, c.colour);
    }
}

// The rock keeps its letter case. A colour of exactly "m cold" becomes "grn" after "SH", while "M
// cold" is appended as given. After "Cgl" the type is appended and the colour ignored. "clyst"
// with type "x" gains only a trailing space, and "sst" drops both.
TEST(LithologyWords, JoinKeepsTheRocksCase)
{
    struct Case {
        const char* rock;
        const char* type;
        const char* colour;
        const char* expected;
    };
    const Case cases[] = {
        {"SH", "", "m cold", "SH grn"},
        {"sh", "", "M cold", "sh M cold"},   // only exactly "m cold" becomes "grn"
        {"Cgl", "polymict", "red", "Cgl polymict"},
        {"clyst", "x", "", "clyst "},
        {"sst", "fine", "red", "sst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rock);
        CString word = "old";
        JoinLithologyWord(&word, c.rock, c.type, c.colour);
        EXPECT_STREQ(word, c.expected);
    }
}

// When the separator is found, both sides are trimmed and TRUE is returned.
TEST(LithologyWords, SplitAtText)
{
    CString before = " old ";
    CString after = " old ";
    EXPECT_TRUE(SplitAtText(" sandstone  - grey ", &before, " - ", &after, FALSE));
    EXPECT_STREQ(before, "sandstone");
    EXPECT_STREQ(after, "grey");

    // Not found: the whole text goes to one output, and both are trimmed.
    before = " kept ";
    after = " old ";
    // With FALSE the whole trimmed text goes to after and before is only trimmed. With TRUE it
    // goes to before and after keeps its value.
    SplitAtText(" sandstone grey ", &before, " - ", &after, FALSE);
    EXPECT_STREQ(after, "sandstone grey");
    EXPECT_STREQ(before, "kept");
    SplitAtText(" shale ", &before, " - ", &after, TRUE);
    EXPECT_STREQ(before, "shale");
    EXPECT_STREQ(after, "sandstone grey");
}

// PickScaleText takes the integer part of the value as an index into the list: 3.7 picks entry 3,
// "fair". Values below 0, indexes past the last entry (10.5 with ten entries, 11 with eleven) and
// an empty list all give "".
TEST(LithologyWords, ScaleTexts)
{
    CStringArray eleven;
    for (const char* text : {"none", "trace", "poor", "fair", "good", "v good", "g", "h", "i", "j", "k"})
        eleven.Add(text);
    CStringArray ten;
    for (INT_PTR i = 0; i < 10; ++i)
        ten.Add(eleven[i]);
    CStringArray empty;

    struct Case {
        double value;
        CStringArray* list;
        const char* expected;
    };
    const Case cases[] = {
        {3.7, &eleven, "fair"}, {0, &eleven, "none"}, {10.5, &eleven, "k"}, {10.5, &ten, ""},
        {-0.1, &eleven, ""},    {11, &eleven, ""},    {1, &empty, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_STREQ(PickScaleText("", c.value, c.list), c.expected);
    }

    struct RangeCase {
        const char* text;
        double min;
        double max;
    };
    // ScaleRangeOfText trims the text and returns entry index - 1 to index, except that entry 0
    // gives 0 to 0. For example, " good " at index 4 gives 3 to 4. The appended "poor" at index 11
    // gives 10 to 11. "Good" matches nothing and leaves the -9 sentinels.
    eleven.Add("poor");   // a later equal entry wins
    const RangeCase ranges[] = {{"none", 0, 0}, {" good ", 3, 4}, {"poor", 10, 11}, {"Good", -9, -9}};
    for (const RangeCase& c : ranges) {
        SCOPED_TRACE(c.text);
        double min = -9;
        double max = -9;
        ScaleRangeOfText(c.text, "", "", &min, &max, &eleven);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(max, c.max);
    }
}

// Codes convert both ways for numbers 3..14 except 6. SymbolCategoryFromCode is case sensitive and
// gives -1 for "SRT" and "". Numbers without a code write "" over the output.
TEST(LithologyWords, CategoryCodes)
{
    const struct {
        int number;
        const char* code;
    } table[] = {{3, "srt"}, {4, "rnd"}, {5, "fwk"}, {7, "rkc"}, {8, "dig"}, {9, "cem"},
                 {10, "mtx"}, {11, "por"}, {12, "prm"}, {13, "fis"}, {14, "ind"}};
    for (const auto& c : table) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SymbolCategoryFromCode(c.code), c.number);
        CString code = "old";
        SymbolCategoryCode(c.number, &code);
        EXPECT_STREQ(code, c.code);
    }
    EXPECT_EQ(SymbolCategoryFromCode("SRT"), -1);
    EXPECT_EQ(SymbolCategoryFromCode(""), -1);
    for (int number : {6, 2, 0, 15, -1}) {
        CString code = "old";
        SymbolCategoryCode(number, &code);
        EXPECT_STREQ(code, "");
    }
}

// Runs on each database kind listed by DatabaseKindCases, through the instantiation at the end of
// the file.
class GeologistLog : public xfer_test::DatabaseTest {};

// FindGeologistLog sets the id only when the well has a "GEOLOGIST" row. Otherwise the output
// keeps its seed: a well with only a mudlog, an empty UWI, and a UWI holding quotes and SQL words.
TEST_P(GeologistLog, FindsTheWellsGeologistLogThroughTheQuotedUWI)
{
    CLithLogSet set(&Db());
    // The table is created from the recordset's own definition before rows are inserted.
    CreateTable(Db(), set);
    // The doubled quote in 'O''Hara 1' stores O'Hara 1, so the lookup has to handle a quote inside
    // the UWI.
    Execute({"INSERT INTO ZQ_LITH_LOG (UWI, ID, SOURCE) VALUES ('100/04-16', 'GEOLOGIST', 'a')",
             "INSERT INTO ZQ_LITH_LOG (UWI, ID, SOURCE) VALUES ('100/04-16', 'MUDLOG', 'b')",
             "INSERT INTO ZQ_LITH_LOG (UWI, ID, SOURCE) VALUES ('O''Hara 1', 'GEOLOGIST', 'c')",
             "INSERT INTO ZQ_LITH_LOG (UWI, ID, SOURCE) VALUES ('200/01-01', 'MUDLOG', 'd')"});
    struct Case {
        const char* uwi;
        const char* expected;
    };
    const Case cases[] = {
        {"100/04-16", "GEOLOGIST"},
        {"O'Hara 1", "GEOLOGIST"},
        {"200/01-01", "unchanged"},
        {"x' OR UWI <> 'x", "unchanged"},   // a UWI cannot widen the filter
        {"", "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uwi);
        CString id = "unchanged";
        FindGeologistLog(&Db(), c.uwi, &id);
        EXPECT_STREQ(id, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, GeologistLog, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
