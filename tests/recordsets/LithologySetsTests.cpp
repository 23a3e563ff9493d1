// The lithology family: logs, intervals, interbeds, rock types and colours, grain size,
// classification, carbonate texture, oil shows, categories, NBR symbols and oil stains. Their key
// filters (exact text, quoted values), the reading of older files (version gates, whole records
// absent, fill-ins), the import methods, and a described well carried through both databases,
// with the log section updating the logs it matches.
#include "recordsets/CategorySets.h"
#include "recordsets/GrainSets.h"
#include "recordsets/LithologySets.h"
#include "recordsets/NbrSymbolSets.h"
#include "recordsets/OilShowSets.h"
#include "recordsets/RockSets.h"

#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace {

using rs_test::DateField;
using rs_test::HandMadeRecord;
using rs_test::LoadRecord;
using rs_test::StoreRecord;
using rs_test::TextField;

const char kCurrentVersion[] = "2016.0.2.0";

// ---------------------------------------------------------------------------------------------
// Key filters

// The key filter of a set whose key columns hold values with apostrophes and depths as stored,
// after `change`; a stale filter is always replaced.
template <class Set>
std::string KeyFilterOf(const std::function<void(Set&)>& change = nullptr)
{
    Set set(nullptr);
    set.m_UWI = "O'Hara";
    if constexpr (requires { set.m_LITH_LOG_ID; })
        set.m_LITH_LOG_ID = "L'1";
    if constexpr (requires { set.m_ID; })
        set.m_ID = "I1";
    set.m_TOP_DEPTH.m_strText = "100.5";
    set.m_BASE_DEPTH.m_strText = "200";
    if constexpr (requires { set.m_MAJOR_ROCK_TYPE; }) {
        set.m_MAJOR_ROCK_TYPE = "sh";
        set.m_BEDDING_TYPE = "b'd";
    }
    if constexpr (requires { set.m_SUB_TOP_DEPTH; }) {
        set.m_SUB_TOP_DEPTH.m_strText = "101";
        set.m_SUB_BASE_DEPTH.m_strText = "102.25";
    }
    if constexpr (requires { set.m_CATEGORY; })
        set.m_CATEGORY = "cat";
    if constexpr (requires { set.m_OBJ_TYPE; })
        set.m_OBJ_TYPE = "o'x";
    if (change)
        change(set);
    set.m_strKeyFilter = "stale";
    set.BuildKeyFilter();
    return set.m_strKeyFilter.str();
}

template <class Set>
void NoSubTop(Set& set)
{
    set.m_SUB_TOP_DEPTH.m_strText.Empty();
}

template <class Set>
void NoSubBase(Set& set)
{
    set.m_SUB_BASE_DEPTH.m_strText.Empty();
}

TEST(LithologySets, KeyFilters)
{
    const std::string rockType = "UWI = 'O''Hara' AND LITH_LOG_ID = 'L''1' AND TOP_DEPTH = 100.5  AND BASE_DEPTH = 200"
                                 " AND MAJOR_ROCK_TYPE = 'sh' AND BEDDING_TYPE = 'b''d'";
    const std::string sub = " AND SUB_TOP_DEPTH = 101 AND SUB_BASE_DEPTH = 102.25";
    struct Case {
        const char* what;
        std::string filter;
        std::string expected;
    };
    const Case cases[] = {
        {"log", KeyFilterOf<CLithLogSet>(), "UWI = 'O''Hara' AND ID = 'I1'"},
        {"log without ID", KeyFilterOf<CLithLogSet>([](auto& s) { s.m_ID.Empty(); }),
         "UWI = 'O''Hara' AND (ID = '' OR ID IS NULL)"},
        {"interval", KeyFilterOf<CLithIntervalSet>(),
         "UWI = 'O''Hara' AND LITH_LOG_ID = 'L''1' AND TOP_DEPTH = 100.5  AND BASE_DEPTH = 200"},
        {"interval without top", KeyFilterOf<CLithIntervalSet>([](auto& s) { s.m_TOP_DEPTH.m_strText.Empty(); }), ""},
        {"interval without base", KeyFilterOf<CLithIntervalSet>([](auto& s) { s.m_BASE_DEPTH.m_strText.Empty(); }),
         ""},
        {"interval, depth no number",
         KeyFilterOf<CLithIntervalSet>([](auto& s) { s.m_TOP_DEPTH.m_strText = "1 OR 1=1"; }),
         "UWI = 'O''Hara' AND LITH_LOG_ID = 'L''1' AND TOP_DEPTH = '1 OR 1=1'  AND BASE_DEPTH = 200"},
        {"interbed", KeyFilterOf<CLithInterbedSet>(), "UWI = 'O''Hara'"},
        {"interbed without UWI", KeyFilterOf<CLithInterbedSet>([](auto& s) { s.m_UWI.Empty(); }), ""},
        // The rock type alone has two blanks before AND MAJOR_ROCK_TYPE.
        {"rock type", KeyFilterOf<CLithRockTypeSet>(),
         "UWI = 'O''Hara' AND LITH_LOG_ID = 'L''1' AND TOP_DEPTH = 100.5  AND BASE_DEPTH = 200"
         "  AND MAJOR_ROCK_TYPE = 'sh' AND BEDDING_TYPE = 'b''d'"},
        {"rock type without rock", KeyFilterOf<CLithRockTypeSet>([](auto& s) { s.m_MAJOR_ROCK_TYPE.Empty(); }), ""},
        {"rock type, depths NULL",
         KeyFilterOf<CLithRockTypeSet>([](auto& s) { s.m_TOP_DEPTH.m_strText.Empty(); }),
         "UWI = 'O''Hara' AND LITH_LOG_ID = 'L''1' AND TOP_DEPTH = ''  AND BASE_DEPTH = 200"
         "  AND MAJOR_ROCK_TYPE = 'sh' AND BEDDING_TYPE = 'b''d'"},
        {"colour", KeyFilterOf<CLithRockColorSet>(), rockType + sub},
        {"colour without sub top", KeyFilterOf<CLithRockColorSet>(NoSubTop<CLithRockColorSet>), ""},
        {"colour without sub base", KeyFilterOf<CLithRockColorSet>(NoSubBase<CLithRockColorSet>), ""},
        {"grain size", KeyFilterOf<CLithGrainSizeSet>(), rockType + sub},
        {"grain size without sub base", KeyFilterOf<CLithGrainSizeSet>(NoSubBase<CLithGrainSizeSet>), ""},
        {"classification", KeyFilterOf<CLithRockClassSet>(), rockType + sub},
        {"classification without sub top", KeyFilterOf<CLithRockClassSet>(NoSubTop<CLithRockClassSet>), ""},
        {"texture, empty matrix", KeyFilterOf<CLithCarbonateTextureSet>(), rockType + sub + " AND MATRIX = ''"},
        {"texture", KeyFilterOf<CLithCarbonateTextureSet>([](auto& s) { s.m_MATRIX = "mud'st"; }),
         rockType + sub + " AND MATRIX = 'mud''st'"},
        {"texture without sub top", KeyFilterOf<CLithCarbonateTextureSet>(NoSubTop<CLithCarbonateTextureSet>), ""},
        {"oil show", KeyFilterOf<CLithOilShowSet>(), rockType + sub},
        {"oil show without sub base", KeyFilterOf<CLithOilShowSet>(NoSubBase<CLithOilShowSet>), ""},
        {"category sub-interval 1", KeyFilterOf<CLithCatSubInterval1Set>(), rockType + " AND CATEGORY = 'cat'" + sub},
        {"category sub-interval 1 without sub top",
         KeyFilterOf<CLithCatSubInterval1Set>(NoSubTop<CLithCatSubInterval1Set>), ""},
        {"category sub-interval 2", KeyFilterOf<CLithCatSubInterval2Set>(),
         rockType + " AND CATEGORY = 'cat'" + sub + " AND OBJ_TYPE = 'o''x'"},
        {"category sub-interval 2 without sub base",
         KeyFilterOf<CLithCatSubInterval2Set>(NoSubBase<CLithCatSubInterval2Set>), ""},
        {"category type", KeyFilterOf<CLithCatTypeSet>(), rockType + " AND CATEGORY = 'cat' AND OBJ_TYPE = 'o''x'"},
        {"category type without object", KeyFilterOf<CLithCatTypeSet>([](auto& s) { s.m_OBJ_TYPE.Empty(); }), ""},
        {"NBR symbol", KeyFilterOf<CNBRSymbolSet>(), "UWI = 'O''Hara' AND TOP_DEPTH = 100.5  AND BASE_DEPTH = 200"},
        {"NBR symbol without top", KeyFilterOf<CNBRSymbolSet>([](auto& s) { s.m_TOP_DEPTH.m_strText.Empty(); }), ""},
        {"NBR symbol without base", KeyFilterOf<CNBRSymbolSet>([](auto& s) { s.m_BASE_DEPTH.m_strText.Empty(); }), ""},
        // Oil stains keep the base rule: the set's own filter.
        {"oil stain", KeyFilterOf<COilStainSet>([](auto& s) { s.m_strFilter = "UWI = 'W'"; }), "UWI = 'W'"},
        {"oil stain, no filter", KeyFilterOf<COilStainSet>(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.filter, c.expected) << c.what;
}

// The detail classes report the import method handed in, or 2 when none was; every record of the
// second category table and of the NBR symbols is stored.
TEST(LithologySets, ImportMethodsAndAcceptance)
{
    CLithIntervalSet interval(nullptr);
    CLithRockTypeSet rockType(nullptr);
    CLithRockColorSet colour(nullptr);
    CLithGrainSizeSet grain(nullptr);
    CLithRockClassSet rockClass(nullptr);
    CLithCarbonateTextureSet texture(nullptr);
    CLithOilShowSet show(nullptr);
    CLithCatSubInterval1Set sub1(nullptr);
    CLithCatSubInterval2Set sub2(nullptr);
    CLithCatTypeSet type(nullptr);
    for (CExtRecordset* set : std::initializer_list<CExtRecordset*>{&interval, &rockType, &colour, &grain, &rockClass,
                                                                    &texture, &show, &sub1, &sub2, &type}) {
        SCOPED_TRACE(set->GetDefaultSQL().GetString());
        const std::pair<int, int> methods[] = {{-1, 2}, {0, 2}, {1, 1}, {3, 3}};
        for (auto [handedIn, expected] : methods) {
            set->m_nImportMethod = handedIn;
            EXPECT_EQ(set->GetImportMethod(), expected) << handedIn;
        }
    }
    CNBRSymbolSet symbol(nullptr);
    EXPECT_TRUE(sub2.AcceptImportedRecord());
    EXPECT_TRUE(symbol.AcceptImportedRecord());
}

// ---------------------------------------------------------------------------------------------
// Reading older files

// The number of fields a file of each version carries, and that the reader takes exactly those:
// the record after it is left unread.
struct GateCase {
    const char* version;
    int fields;
};

template <class Set>
void ExpectFieldsRead(Set& set, const GateCase& c, const std::map<std::string, std::string>& given = {})
{
    set.m_strFileVersion = c.version;
    const std::string next = TextField("next record");
    EXPECT_EQ(LoadRecord(set, HandMadeRecord(set, static_cast<size_t>(c.fields), given) + next), next.size());
}

// A log date out of range arrives NULL, a valid one as it was.
TEST(LithologySets, LogDatesAreRepaired)
{
    CLithLogSet log(nullptr);
    log.m_strFileVersion = kCurrentVersion;
    const TIMESTAMP_STRUCT valid{2015, 3, 5, 10, 20, 30, 0};
    EXPECT_EQ(LoadRecord(log, HandMadeRecord(log, 6, {{"LOGGED_DATE", DateField(valid)}})), 0u);
    EXPECT_EQ(DateField(log.m_LOGGED_DATE), DateField(valid));
    EXPECT_FALSE(log.IsFieldNull(&log.m_LOGGED_DATE));

    EXPECT_EQ(LoadRecord(log, HandMadeRecord(log, 6, {{"LOGGED_DATE", DateField({1850, 1, 1, 0, 0, 0, 0})}})), 0u);
    EXPECT_TRUE(log.IsFieldNull(&log.m_LOGGED_DATE));
    EXPECT_EQ(log.m_LOGGED_DATE.year, 0);
    EXPECT_STREQ(log.m_SOURCE, "f3");
}

// Interbeds exist from 7.0 on: older records read nothing and are empty; newer ones get "MT" for
// empty lithologies and bedding type, and only for those.
TEST(LithologySets, InterbedsOfOlderAndNewerFiles)
{
    for (const GateCase& c : {GateCase{"6.9.9.9", 0}, GateCase{"2.0", 0}}) {
        SCOPED_TRACE(c.version);
        CLithInterbedSet interbed(nullptr);
        interbed.m_UWI = "W1";
        interbed.m_MAIN_LITHOLOGY = "ss";
        ExpectFieldsRead(interbed, c);
        EXPECT_TRUE(interbed.m_UWI.IsEmpty());
        EXPECT_TRUE(interbed.m_MAIN_LITHOLOGY.IsEmpty());
        EXPECT_TRUE(interbed.m_BEDDING_TYPE.IsEmpty());
    }
    for (const char* version : {"7.0", "7.0.0.0", kCurrentVersion}) {
        SCOPED_TRACE(version);
        CLithInterbedSet interbed(nullptr);
        ExpectFieldsRead(interbed, {version, 14},
                         {{"MAIN_LITHOLOGY", TextField("")},
                          {"SEC_LITHOLOGY", TextField("")},
                          {"BEDDING_TYPE", TextField("")},
                          {"SEC_GRAIN_SIZE_FROM", TextField("")},
                          {"TOP_PERCENT", TextField("")}});
        EXPECT_STREQ(interbed.m_MAIN_LITHOLOGY, "MT");
        EXPECT_STREQ(interbed.m_SEC_LITHOLOGY, "MT");
        EXPECT_STREQ(interbed.m_BEDDING_TYPE, "MT");
        EXPECT_TRUE(interbed.m_SEC_GRAIN_SIZE_FROM.IsEmpty());
        EXPECT_TRUE(interbed.m_TOP_PERCENT.m_strText.IsEmpty());
        EXPECT_STREQ(interbed.m_INCLINED, "f14");

        ExpectFieldsRead(interbed, {version, 14}, {{"MAIN_LITHOLOGY", TextField("ls")}});
        EXPECT_STREQ(interbed.m_MAIN_LITHOLOGY, "ls");
    }
}

// Rock types: dip from 3.3, bedding contacts from 5.0, vertical extents from 10.0.0.4 (else
// -300 and 300); a shale without modifier gets "m gy" in files of every version.
TEST(LithologySets, RockTypesOfOlderFiles)
{
    struct Case {
        GateCase gate;
        const char* dip;
        const char* contact;
        const char* extentTop;
        const char* extentBase;
    };
    const Case cases[] = {
        {{"2.9", 15}, "", "", "-300", "300"},
        {{"3.3", 16}, "16.5", "", "-300", "300"},
        {{"5.0", 18}, "16.5", "f17", "-300", "300"},
        {{"10.0.0.3", 18}, "16.5", "f17", "-300", "300"},
        {{"10.0.0.4", 20}, "16.5", "f17", "19.5", "20.5"},
        {{kCurrentVersion, 20}, "16.5", "f17", "19.5", "20.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gate.version);
        CLithRockTypeSet rockType(nullptr);
        rockType.m_DIP_ANGLE.m_strText = "9";
        ExpectFieldsRead(rockType, c.gate);
        EXPECT_STREQ(rockType.m_DIP_ANGLE.m_strText, c.dip);
        EXPECT_STREQ(rockType.m_TOP_BEDDING_CONTACT, c.contact);
        EXPECT_STREQ(rockType.m_TVD_EXTENT_TOP.m_strText, c.extentTop);
        EXPECT_STREQ(rockType.m_TVD_EXTENT_BASE.m_strText, c.extentBase);
        EXPECT_STREQ(rockType.m_ROCK_MODIFIER, "f6");
    }

    struct Modifier {
        const char* version;
        const char* rock;
        const char* modifier;
        const char* expected;
    };
    const Modifier modifiers[] = {
        {"2.0", "sh", "", "m gy"},       {kCurrentVersion, "SH", "", "m gy"}, {"5.0", "Sh", "", "m gy"},
        {kCurrentVersion, "sh", "dk", "dk"}, {kCurrentVersion, "clyst", "", ""}, {kCurrentVersion, "shale", "", ""},
    };
    for (const Modifier& m : modifiers) {
        SCOPED_TRACE(std::string(m.version) + " " + m.rock);
        CLithRockTypeSet rockType(nullptr);
        rockType.m_strFileVersion = m.version;
        LoadRecord(rockType, HandMadeRecord(rockType, 20, {{"MAJOR_ROCK_TYPE", TextField(m.rock)},
                                                           {"ROCK_MODIFIER", TextField(m.modifier)}}));
        EXPECT_STREQ(rockType.m_ROCK_MODIFIER, m.expected);
    }
}

// Texture: coarsening after 5.1.1 (not at it), matrix from 6.0.0.0.
TEST(LithologySets, TexturesOfOlderFiles)
{
    struct Case {
        GateCase gate;
        const char* coarsening;
        const char* matrix;
    };
    const Case cases[] = {
        {{"5.1", 12}, "", ""},         {{"5.1.1.0", 12}, "", ""},      {{"5.1.1.1", 13}, "f13", ""},
        {{"5.2", 13}, "f13", ""},      {{"6.0.0.0", 14}, "f13", "f14"}, {{kCurrentVersion, 14}, "f13", "f14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gate.version);
        CLithCarbonateTextureSet texture(nullptr);
        texture.m_MATRIX = "old";
        ExpectFieldsRead(texture, c.gate);
        EXPECT_STREQ(texture.m_TYPE_IND, "f12");
        EXPECT_STREQ(texture.m_COARSENING_SEQ, c.coarsening);
        EXPECT_STREQ(texture.m_MATRIX, c.matrix);
    }
}

// Category types: IS_GENERIC from 10.0.0.10 on (number by number), "n" before.
TEST(LithologySets, CategoryTypesOfOlderFiles)
{
    struct Case {
        GateCase gate;
        const char* generic;
    };
    const Case cases[] = {{{"9.0.0.9", 14}, "n"}, {{"9.5", 14}, "n"}, {{"10.0.0.10", 15}, "f15"},
                          {{"11.0", 15}, "f15"},   {{kCurrentVersion, 15}, "f15"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gate.version);
        CLithCatTypeSet type(nullptr);
        ExpectFieldsRead(type, c.gate);
        EXPECT_STREQ(type.m_DISPLAY_Y, "f14");
        EXPECT_STREQ(type.m_IS_GENERIC, c.generic);
    }
}

// NBR symbols: abundance from 5.2.0 (else 0), bed restriction from 7.0.0.0 and IS_GENERIC from
// 10.0.0.7 (else "n"); empty forms become "MT" in every version.
TEST(LithologySets, NbrSymbolsOfOlderFiles)
{
    struct Case {
        GateCase gate;
        const char* abundance;
        const char* restricted;
        const char* generic;
    };
    const Case cases[] = {
        {{"5.1", 7}, "0", "n", "n"},           {{"5.2.0", 8}, "8.5", "n", "n"},
        {{"7.0.0.0", 9}, "8.5", "f9", "n"},    {{"10.0.0.6", 9}, "8.5", "f9", "n"},
        {{"10.0.0.7", 10}, "8.5", "f9", "f10"}, {{kCurrentVersion, 10}, "8.5", "f9", "f10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gate.version);
        CNBRSymbolSet symbol(nullptr);
        ExpectFieldsRead(symbol, c.gate, {{"SHORT_FORM", TextField("")}, {"LONG_FORM", TextField("")}});
        EXPECT_STREQ(symbol.m_CATEGORY, "f7");
        EXPECT_STREQ(symbol.m_ABUNDANCE.m_strText, c.abundance);
        EXPECT_STREQ(symbol.m_BED_RESTRICTED, c.restricted);
        EXPECT_STREQ(symbol.m_IS_GENERIC, c.generic);
        EXPECT_STREQ(symbol.m_SHORT_FORM, "MT");
        EXPECT_STREQ(symbol.m_LONG_FORM, "MT");
    }
    CNBRSymbolSet symbol(nullptr);
    ExpectFieldsRead(symbol, {kCurrentVersion, 10});
    EXPECT_STREQ(symbol.m_SHORT_FORM, "f6");
    EXPECT_STREQ(symbol.m_LONG_FORM, "f5");
}

// Oil stains exist from 5.0 on: older records read nothing and are empty; an empty TYPE of a newer
// file becomes "None".
TEST(LithologySets, OilStainsOfOlderAndNewerFiles)
{
    COilStainSet stain(nullptr);
    stain.m_UWI = "W1";
    ExpectFieldsRead(stain, {"4.9", 0});
    EXPECT_TRUE(stain.m_UWI.IsEmpty());
    EXPECT_TRUE(stain.m_TYPE.IsEmpty());

    ExpectFieldsRead(stain, {"5.0", 6}, {{"TYPE", TextField("")}});
    EXPECT_STREQ(stain.m_UWI, "f1");
    EXPECT_STREQ(stain.m_TYPE, "None");
    ExpectFieldsRead(stain, {kCurrentVersion, 6});
    EXPECT_STREQ(stain.m_TYPE, "f5");
}

// An oil show with only its key writes the key and then 40 empty texts, and reads back NULL.
TEST(LithologySets, OilShowWithOnlyItsKey)
{
    CLithOilShowSet show(nullptr);
    show.m_UWI = "W1";
    show.m_SUB_BASE_DEPTH.m_strText = "12.5";
    std::string expected = TextField("W1");
    for (int i = 2; i <= 48; ++i)
        expected += TextField(i == 8 ? "12.5" : "");
    EXPECT_EQ(StoreRecord(show), expected);

    CLithOilShowSet read(nullptr);
    read.m_strFileVersion = "3.0";
    read.m_STAIN_TYPE = "stale";
    EXPECT_EQ(LoadRecord(read, expected), 0u);
    EXPECT_TRUE(read.m_STAIN_TYPE.IsEmpty());
    EXPECT_TRUE(read.m_MINFL_SUFFIX_CMT.IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// Through the databases

class LithologyDatabase : public xfer_test::DatabaseTest {
protected:
    void Run(const CString& statement) { Execute({statement.GetString()}); }
};

// A log section is an update section: a log of the file replaces the values of the log with its
// key, a log the database lacks is added, and a log without ID replaces the well's log stored with
// a NULL ID (the empty ID it travels as), so importing again adds nothing.
TEST_P(LithologyDatabase, LogSectionUpdatesTheLogsItMatches)
{
    CLithLogSet log(&Db());
    CreateTable(Db(), log);
    Execute({"INSERT INTO ZQ_LITH_LOG (UWI, ID, SOURCE, TOP_DEPTH, LOGGED_DATE) "
             "VALUES ('O''Hara', 'L1', 'mud log', 100.25, '2015-03-05 00:00:00')",
             "INSERT INTO ZQ_LITH_LOG (UWI, ID, SOURCE) VALUES ('O''Hara', 'L2', 'second')",
             "INSERT INTO ZQ_LITH_LOG (UWI, SOURCE) VALUES ('O''Hara', 'no id')",
             "INSERT INTO ZQ_LITH_LOG (UWI, ID, SOURCE) VALUES ('other', 'L1', 'other well')"});

    rs_test::ScratchFile stream;
    log.m_strFilter = "UWI = 'O''Hara'";
    ASSERT_TRUE(rs_test::ExportSections(stream.Path(), {{&log, FALSE}}));

    Execute({"UPDATE ZQ_LITH_LOG SET SOURCE = 'edited', TOP_DEPTH = 5, LOGGED_DATE = NULL "
             "WHERE UWI = 'O''Hara' AND ID = 'L1'",
             "DELETE FROM ZQ_LITH_LOG WHERE ID = 'L2'"});
    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), kCurrentVersion, "O'Hara"));

    EXPECT_EQ(CountRows("ZQ_LITH_LOG", "UWI = 'O''Hara' AND ID = 'L1'"), 1);
    EXPECT_EQ(CountRows("ZQ_LITH_LOG", "UWI = 'O''Hara' AND ID = 'L1' AND SOURCE = 'mud log' AND TOP_DEPTH = 100.25 "
                                       "AND LOGGED_DATE IS NOT NULL"),
              1);
    EXPECT_EQ(CountRows("ZQ_LITH_LOG", "UWI = 'O''Hara' AND ID = 'L2' AND SOURCE = 'second'"), 1);
    EXPECT_EQ(CountRows("ZQ_LITH_LOG", "UWI = 'O''Hara' AND ID IS NULL AND SOURCE = 'no id'"), 1);
    EXPECT_EQ(CountRows("ZQ_LITH_LOG", "UWI = 'other' AND ID = 'L1' AND SOURCE = 'other well'"), 1);
    EXPECT_EQ(CountRows("ZQ_LITH_LOG"), 4);
}

// A described well goes out table by table (the log as an update section, the rest as insert
// sections of the well) and comes back in place of the rows the well has by then: every column
// as it was, another well's rows untouched.
TEST_P(LithologyDatabase, DescribedWellRoundTrip)
{
    CLithLogSet log(&Db());
    CLithIntervalSet interval(&Db());
    CLithRockTypeSet rockType(&Db());
    CLithRockColorSet colour(&Db());
    CLithGrainSizeSet grain(&Db());
    CLithRockClassSet rockClass(&Db());
    CLithOilShowSet show(&Db());
    CLithCatSubInterval1Set sub1(&Db());
    CLithCatSubInterval2Set sub2(&Db());
    CLithCatTypeSet type(&Db());
    CLithCarbonateTextureSet texture(&Db());
    CLithInterbedSet interbed(&Db());
    CNBRSymbolSet symbol(&Db());
    COilStainSet stain(&Db());
    const std::vector<CExtRecordset*> sets = {&log,  &interval, &rockType, &colour, &grain,    &rockClass, &show,
                                              &sub1, &sub2,     &type,     &texture, &interbed, &symbol,   &stain};
    std::vector<CString> rows;
    for (CExtRecordset* set : sets) {
        CreateTable(Db(), *set);
        rows.push_back(rs_test::InsertDistinctRow(Db(), *set));
        Run("INSERT INTO " + set->GetDefaultSQL() + " (UWI) VALUES ('other')");
        set->m_strFilter = "UWI = 'f1'";
    }

    rs_test::ScratchFile stream;
    ASSERT_TRUE(rs_test::ExportSections(
        stream.Path(), {{&log, FALSE},  {&interval, TRUE}, {&rockType, TRUE}, {&colour, TRUE},  {&grain, TRUE},
                        {&rockClass, TRUE}, {&show, TRUE}, {&sub1, TRUE},     {&sub2, TRUE},    {&type, TRUE},
                        {&texture, TRUE}, {&interbed, TRUE}, {&symbol, TRUE}, {&stain, TRUE}}));

    // By the time of the import the well has changed: its log edited, a second row in every other
    // table.
    Run("UPDATE ZQ_LITH_LOG SET SOURCE = 'edited' WHERE UWI = 'f1'");
    for (CExtRecordset* set : sets)
        if (set != &log)
            rs_test::InsertDistinctRow(Db(), *set);

    std::vector<std::string> imported;
    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), kCurrentVersion, "f1", &imported));
    ASSERT_EQ(imported.size(), sets.size());
    for (size_t i = 0; i < sets.size(); ++i) {
        const CString table = sets[i]->GetDefaultSQL();
        SCOPED_TRACE(table.GetString());
        EXPECT_EQ(imported[i], table.str());
        EXPECT_EQ(CountRows(table, rows[i]), 1);
        EXPECT_EQ(CountRows(table, "UWI = 'f1'"), 1);
        EXPECT_EQ(CountRows(table, "UWI = 'other'"), 1);
    }
}

// A table section as an older file carries it, its records given as bytes.
std::string Section(const char* table, const char* statement, WORD rows, const std::string& records)
{
    return TextField("[TABLE]") + TextField(table) + TextField(statement) + TextField("INSERT") +
           std::string{static_cast<char>(rows & 0xFF), static_cast<char>(rows >> 8)} + records;
}

// The sections of a file of version 2.5, one after the other: each reader takes exactly the fields
// of its version (a wrong count would misread the next section), the texture section under its
// older name, colour codes repaired, defaults and fill-ins stored, and the records of tables the
// version did not have stored as nothing.
TEST_P(LithologyDatabase, SectionsOfAnOlderFile)
{
    CLithCarbonateTextureSet texture(nullptr);
    CLithRockColorSet colour(nullptr);
    CLithInterbedSet interbed(nullptr);
    CLithCatTypeSet type(nullptr);
    COilStainSet stain(nullptr);
    CLithRockTypeSet rockType(nullptr);
    CNBRSymbolSet symbol(nullptr);
    for (CExtRecordset* set : std::initializer_list<CExtRecordset*>{&texture, &colour, &interbed, &type, &stain,
                                                                    &rockType, &symbol})
        CreateTable(Db(), *set);
    Execute({"INSERT INTO ZQ_LITH_CARB_TEXTURE (UWI, SIZE_FROM) VALUES ('W1', 'replaced')"});

    const std::string uwi = TextField("W1");
    const std::string file =
        Section("ZQ_LITH_CARB_TEX", "DELETE FROM ZQ_LITH_CARB_TEXTURE WHERE UWI = 'W1'", 1,
                HandMadeRecord(texture, 12, {{"UWI", uwi}})) +
        Section("ZQ_LITH_ROCK_COLOR", "DELETE", 2,
                HandMadeRecord(colour, 21, {{"UWI", uwi}, {"MAJOR_ROCK_TYPE", TextField("sh")}, {"COLOR", TextField("vcol")}}) +
                HandMadeRecord(colour, 21, {{"UWI", uwi}, {"MAJOR_ROCK_TYPE", TextField("clyst")}, {"COLOR", TextField("brn")}})) +
        Section("ZQ_LITH_INTERBEDS", "DELETE", 3, "") +
        Section("ZQ_LITH_CATEGORY_TYPE", "DELETE", 1,
                HandMadeRecord(type, 14, {{"UWI", uwi}, {"OBJ_TYPE", TextField("sh m cold")}})) +
        Section("ZQ_OIL_STAINS", "DELETE", 2, "") +
        Section("ZQ_LITH_MAJOR_ROCK_TYPE", "DELETE", 1,
                HandMadeRecord(rockType, 15, {{"UWI", uwi}, {"MAJOR_ROCK_TYPE", TextField("SH")}, {"ROCK_MODIFIER", TextField("")}})) +
        Section("ZQ_NBR_SYMBOL", "DELETE", 1,
                HandMadeRecord(symbol, 7, {{"UWI", uwi}, {"LONG_FORM", TextField("")}, {"SHORT_FORM", TextField("")}}));
    rs_test::ScratchFile stream;
    {
        CFile out(stream.Path(), CFile::modeCreate | CFile::modeWrite);
        out.Write(file.data(), static_cast<UINT>(file.size()));
        out.Close();
    }

    std::vector<std::string> imported;
    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), "2.5", "W1", &imported));
    EXPECT_EQ(imported.size(), 7u);

    EXPECT_EQ(CountRows("ZQ_LITH_CARB_TEXTURE"), 1);
    EXPECT_EQ(CountRows("ZQ_LITH_CARB_TEXTURE",
                        "UWI = 'W1' AND TYPE_IND = 'f12' AND COARSENING_SEQ IS NULL AND MATRIX IS NULL"),
              1);
    EXPECT_EQ(CountRows("ZQ_LITH_ROCK_COLOR", "MAJOR_ROCK_TYPE = 'sh' AND COLOR = 'grn'"), 1);
    EXPECT_EQ(CountRows("ZQ_LITH_ROCK_COLOR", "MAJOR_ROCK_TYPE = 'clyst' AND COLOR = 'cold'"), 1);
    EXPECT_EQ(CountRows("ZQ_LITH_INTERBEDS"), 0);
    EXPECT_EQ(CountRows("ZQ_LITH_CATEGORY_TYPE", "OBJ_TYPE = 'sh m grn' AND IS_GENERIC = 'n' AND DISPLAY_Y = 'f14'"), 1);
    EXPECT_EQ(CountRows("ZQ_OIL_STAINS"), 0);
    EXPECT_EQ(CountRows("ZQ_LITH_MAJOR_ROCK_TYPE",
                        "ROCK_MODIFIER = 'm gy' AND LITH_DESC = 'f15' AND DIP_ANGLE IS NULL AND TOP_BEDDING_CONTACT IS "
                        "NULL AND TVD_EXTENT_TOP = -300 AND TVD_EXTENT_BASE = 300"),
              1);
    EXPECT_EQ(CountRows("ZQ_NBR_SYMBOL", "CATEGORY = 'f7' AND SHORT_FORM = 'MT' AND LONG_FORM = 'MT' AND ABUNDANCE = 0 "
                                         "AND BED_RESTRICTED = 'n' AND IS_GENERIC = 'n'"),
              1);
}

INSTANTIATE_TEST_SUITE_P(Databases, LithologyDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
