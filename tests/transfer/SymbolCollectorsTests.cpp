// The collectors of the symbol collection, each rule seen through the items a well gives: rock
// colours, oil-show steps, accessories, NBR translations, the sub-interval fallback, the rules of
// the category-type collector per code, and the collectors that build their items themselves
// (generic symbols sharing a file, fill patterns, bed contacts).
#include "transfer/SymbolCollection.h"

#include "tests/support/TestDatabase.h"
#include "tests/transfer/SymbolTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using symbol_test::Lines;
using symbol_test::Pairs;
using symbol_test::Results;
using Strings = std::vector<std::string>;

class SymbolCollectorsTest : public xfer_test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        symbol_test::CreateSymbolTables(Db());
    }

    // Inserts the rows; a symbol row is "short form|category|long form|file".
    void Symbols(std::initializer_list<const char*> rows)
    {
        for (const char* row : rows) {
            std::vector<std::string> f;
            std::string text = row;
            for (size_t at; (at = text.find('|')) != std::string::npos; text = text.substr(at + 1))
                f.push_back(text.substr(0, at));
            f.push_back(text);
            Run("INSERT INTO ZQ_SYMBOL (SHORT_FORM, CATEGORY, LONG_FORM, FILENAME) VALUES ('" + f[0] + "', '" + f[1] +
                "', '" + f[2] + "', '" + f[3] + "')");
        }
    }
    void Rows(const std::string& head, std::initializer_list<const char*> values)
    {
        for (const char* v : values)
            Run(head + " VALUES " + v);
    }
    void Run(const std::string& statement) { Db().ExecuteSQL(statement.c_str()); }

    void Collect(Results& results, BOOL skipExtras = TRUE)
    {
        CSymbolCollection collection(&Db());
        collection.SetUWI("W1");
        collection.SetSymbolNameMap(&m_map);
        collection.m_strMode = "W";
        collection.Collect(results.items, skipExtras);
    }

    CMapStringToString m_map;
};

// A coloured rock takes the colour row at its top depth whose base is not below its own; oil
// shows step to 25/50/75/100 % (another stain type asks for an empty short form, which finds
// nothing); a "tbd" accessory without a blank is skipped; an NBR "bio" row is translated with
// "c_other", and a translation naming trace fossils asks for the row's own pair; a sub-interval
// whose well translation finds nothing falls back to the system translation, unless that well
// pair was asked before.
TEST_P(SymbolCollectorsTest, RockAndRecordRules)
{
    Symbols({"cgl red|rock|red conglomerate|c.wmf", "calc|cem|calcite cement|cc.wmf", "25%|oilshow|l25|25.wmf",
             "50%|oilshow|l50|50.wmf", "100%|oilshow|l100|100.wmf", "qos|oilshow|questionable|q.wmf",
             "ooid|grain|ooids|o.wmf", "pel|grain|pellets|p.wmf", "lam|c_other|laminae|l.wmf", "bur|tf|burrows|b.wmf",
             "chert|rock|chert|ch.wmf"});
    m_map.SetAt("W1 ooid rkc", "ooid2 fossil");
    m_map.SetAt("W1 pel rkc", "ooid2 fossil");
    m_map.SetAt("ooid rkc", "ooid grain");
    m_map.SetAt("pel rkc", "pel grain");
    m_map.SetAt("bur tf", "bur trace fossils");
    Rows("INSERT INTO ZQ_LITH_MAJOR_ROCK_TYPE (UWI, TOP_DEPTH, BASE_DEPTH, MAJOR_ROCK_TYPE)", {"('W1', 10, 20, 'CGL')"});
    Rows("INSERT INTO ZQ_LITH_ROCK_COLOR (UWI, TOP_DEPTH, BASE_DEPTH, COLOR)",
         {"('W1', 10, 25, 'blk')", "('W1', 10, 15, 'red')", "('W2', 10, 15, 'grn')"});
    Rows("INSERT INTO ZQ_DET_ACCESSARY (UWI, MD, CATEGORY, OBJ_TYPE)",
         {"('W1', 1, 'tbd', 'chert')", "('W1', 2, 'cem', 'calc')", "('W1', 3, 'other', 'chert')"});
    Rows("INSERT INTO ZQ_LITH_OIL_SHOW (UWI, SUB_TOP_DEPTH, STAIN_TYPE, STAIN_FROM)",
         {"('W1', 1, 'live', 25.9)", "('W1', 2, 'live', 50)", "('W1', 3, 'live', 76)", "('W1', 4, 'questionable', NULL)",
          "('W1', 5, 'dead', 80)", "('W1', 6, 'Live', 10)"});
    Rows("INSERT INTO ZQ_LITH_CATEGORY_SUBINTERVAL_2 (UWI, CATEGORY, OBJ_TYPE)", {"('W1', 'rkc', 'ooid')", "('W1', 'rkc', 'pel')"});
    Rows("INSERT INTO ZQ_NBR_SYMBOL (UWI, TOP_DEPTH, SHORT_FORM, CATEGORY)", {"('W1', 1, 'lam', 'bio')", "('W1', 2, 'bur', 'tf')"});
    Results results;
    Collect(results);
    EXPECT_EQ(Pairs(results), (Strings{"cgl red/rock", "calc/cem", "25%/oilshow", "50%/oilshow", "100%/oilshow",
                                       "qos/oilshow", "ooid/grain", "lam/c_other", "bur/tf"}));
}

// The category-type collector: a "tbd" word matched per row (a first match "nodules common" does
// not hide later nodules), "tbd_" rows only in the second list, cement, porosity, "cra" splits
// (" xlam" and "xbed"; xbed at position 0 adds nothing), trace fossils, rock components through
// the map and fractures cut before " fra".
TEST_P(SymbolCollectorsTest, CategoryRules)
{
    Symbols({"chert|nodules common|c1|1.wmf", "pyrite|nodules|p|2.wmf", "flint|nodules|f|3.wmf", "calcite|cem|c|4.wmf",
             "vug|por|vuggy|5.wmf", "shell|fossil|s|6.wmf", "burrows|trace fossils|b|7.wmf", "abc|xlam|a|8.wmf",
             "wavy|xbed|w|9.wmf", "open|fractures|o|10.wmf", "|xbed|empty|11.wmf"});
    m_map.SetAt("shell rkc", "shell fossil");
    Rows("INSERT INTO ZQ_LITH_CATEGORY_TYPE (UWI, CATEGORY, OBJ_TYPE)",
         {"('W1', 'tbd', 'chert nodules common')", "('W1', 'tbd', 'pyrite nodules')", "('W1', 'tbd_', 'flint nodules')",
          "('W1', 'cem', 'calcite')", "('W1', 'por', 'vug')", "('W1', 'rkc_', 'shell')", "('W1', 'tr fs', 'burrows')",
          "('W1', 'cra', 'abc xlam')", "('W1', 'cra', 'wavy xbed')", "('W1', 'cra', 'xbed')", "('W1', 'fra_', 'open')",
          "('W2', 'cem', 'calcite2')"});
    Results results;
    Collect(results);
    EXPECT_EQ(Pairs(results), (Strings{"chert/nodules common", "pyrite/nodules", "calcite/cem", "vug/por", "flint/nodules",
                                       "shell/fossil", "burrows/trace fossils", "abc/xlam", "wavy/xbed", "open/fractures"}));
}

// The collectors that build items: two generic NBR rows whose symbols share a file give one item;
// fill patterns with their labels, packed colours (empty columns give 0), hatch and gradient and
// a fill id cut before "   ["; bed contacts with their file names, once per key (the category
// pass keys by file only, and runs once per row).
TEST_P(SymbolCollectorsTest, ItemCollectors)
{
    Symbols({"gen1|fossil|generic|Same.wmf", "gen2|fossil|generic|same.wmf"});
    Rows("INSERT INTO ZQ_NBR_SYMBOL (UWI, TOP_DEPTH, LONG_FORM, SHORT_FORM, CATEGORY, IS_GENERIC)",
         {"('W1', 1, 'generic', 'gen1', 'fossil', 'y')", "('W1', 2, 'generic', 'gen2', 'fossil', 'y')"});
    Rows("INSERT INTO ZQ_GENERIC_CATEGORY (UWI, TOP_DEPTH, GROUP_ID, FILL_ID)",
         {"('W1', 1, 'SYSTEM_STAINS', 'S2')", "('W1', 2, 'SYSTEM_STAINS', 'L2')", "('W1', 3, 'FACIES', 'sand   [x]')",
          "('W1', 4, 'FACIES', 'missing')"});
    Rows("INSERT INTO ZQ_FACIES_FILL_TYPES (GROUP_ID, FILL_ID, LONG_NAME, BG_COLOR_RED, BG_COLOR_GREEN, BG_COLOR_BLUE, "
         "FG_COLOR_RED, FG_COLOR_GREEN, FG_COLOR_BLUE, PATTERN, GRADIENT)",
         {"('SYSTEM_STAINS', 'S2', 'slide', 255, 128, 0, NULL, NULL, 1, 'hs_cross', 'Y')",
          "('SYSTEM_STAINS', 'L2', 'stain', NULL, NULL, NULL, 300, 0, 0, NULL, 'n')",
          "('FACIES', 'sand', 'sand fill', 1, 2, 3, 4, 5, 6, 'dots', NULL)"});
    Rows("INSERT INTO ZQ_LITH_MAJOR_ROCK_TYPE (UWI, TOP_DEPTH, BASE_DEPTH, BASE_BEDDING_CONTACT)",
         {"('W1', 1, 2, 'Burrowed top')", "('W1', 2, 3, 'calcrete')", "('W1', 3, 4, 'sharp')", "('W1', 4, 5, 'sharp')"});
    Rows("INSERT INTO ZQ_LITH_CATEGORY_TYPE (UWI, CATEGORY, OBJ_TYPE)",
         {"('W1', 'cnt', 'Burrowed top')", "('W1', 'cnt', 'Burrowed base')"});
    Results results;
    Collect(results, FALSE);
    EXPECT_EQ(Lines(results), (Strings{
                                  "gen1 | fossil |  | same.wmf | generic (fossil) | generic",
                                  "gen1 | fossil |  | Same.wmf |  (Fossil) | generic",
                                  "sand | FACIES | W1 |  | FACIES | sand fill",
                                  "L2 | SYSTEM_STAINS | W1 |  | Oil Stains | stain",
                                  "S2 | SYSTEM_STAINS | W1 |  | Slides | slide",
                                  "N/A | Bed Contact |  | iburrowed.wmf | Burrowed top (Bed Contact) | Burrowed top",
                                  "N/A | Bed Contact |  | iCaliche.wmf | calcrete (Bed Contact) | calcrete",
                                  "N/A | Bed Contact |  | isharp.wmf | sharp (Bed Contact) | sharp",
                                  "N/A | Bed Contact |  | iBored.wmf | Burrowed base (Bed Contact) | Burrowed base",
                              }));
    ASSERT_EQ(results.items.GetSize(), 9);
    struct Fill {
        INT_PTR index;
        DWORD background, foreground;
        int hatch;
        BOOL gradient;
    };
    for (const Fill& f : {Fill{2, 0x030201, 0x060504, 0, FALSE}, Fill{3, 0, 44, -1, FALSE}, Fill{4, 33023, 0x010000, 4, TRUE}}) {
        EXPECT_EQ(results[f.index].m_crBackground, f.background) << f.index;
        EXPECT_EQ(results[f.index].m_crForeground, f.foreground) << f.index;
        EXPECT_EQ(results[f.index].m_nHatchStyle, f.hatch) << f.index;
        EXPECT_EQ(results[f.index].m_bGradient, f.gradient) << f.index;
    }
    EXPECT_EQ(results[0].m_crBackground, 0xFFFFFFFFu);

    // With skipExtras the fill patterns and bed contacts stay out.
    Results exported;
    Collect(exported, TRUE);
    EXPECT_EQ(exported.items.GetSize(), 2);
}

INSTANTIATE_TEST_SUITE_P(Databases, SymbolCollectorsTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
