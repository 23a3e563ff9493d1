// Detailed lithology: the polygons' group upper-cased on ORACLE only, the shale colour repair of
// files before 3.3, and the key filters of groups and scale ranges.
#include "recordsets/DetLithologySets.h"

#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rs_test::HandMadeRecord;
using rs_test::LoadRecord;
using rs_test::TextField;

// The kinds include a lower-case "oracle", so the upper-casing is shown to hang on the exact text
// "ORACLE": only that kind turns the polygon's group into "GRP A". Groups, scales and accessories
// keep "grp a" under every kind.
TEST(DetLithologySets, PolygonGroupUpperCasedOnOracleOnly)
{
    for (const char* kind : {"ORACLE", "SYBASE", "MICROSOFT JET", "oracle"}) {
        SCOPED_TRACE(kind);
        CDetLithologySet polygon(nullptr);
        polygon.m_strServerKind = kind;
        polygon.m_strFileVersion = "2016.0.2.0";
        // LoadRecord returns the count of record bytes left unread, so 0 means the polygon read
        // its hand-made record to the end.
        EXPECT_EQ(LoadRecord(polygon, HandMadeRecord(polygon, 14, {{"GROUP_ID", TextField("grp a")}})), 0u);
        EXPECT_STREQ(polygon.m_GROUP_ID, std::string(kind) == "ORACLE" ? "GRP A" : "grp a");

        CDetLithologyGroupSet group(nullptr);
        CDetLithScaleSet scale(nullptr);
        CDetAccessorySet accessory(nullptr);
        group.m_strServerKind = scale.m_strServerKind = accessory.m_strServerKind = kind;
        // A group record is just two text fields, UWI then GROUP_ID, built here without
        // HandMadeRecord.
        EXPECT_EQ(LoadRecord(group, TextField("W1") + TextField("grp a")), 0u);
        EXPECT_STREQ(group.m_GROUP_ID, "grp a");
        EXPECT_EQ(LoadRecord(scale, HandMadeRecord(scale, 7, {{"GROUP_ID", TextField("grp a")}})), 0u);
        EXPECT_STREQ(scale.m_GROUP_ID, "grp a");
        EXPECT_EQ(LoadRecord(accessory, HandMadeRecord(accessory, 6, {{"GROUP_ID", TextField("grp a")}})), 0u);
        EXPECT_STREQ(accessory.m_GROUP_ID, "grp a");
    }
}

TEST(DetLithologySets, ShaleColourOfOlderFilesRepaired)
{
    struct Case {
        const char* version;
        const char* rock;
        const char* colour;
        const char* stored;
    };
    // The colour becomes "grn" only for files before 3.3 whose rock is "SH" in any case ("SH",
    // "sh") and whose colour is "m cold" or "vcol". "Sh" with "lt gy", "shale" with "cold", "ss",
    // and any 3.3 file keep the colour read.
    const Case cases[] = {
        {"2.0", "SH", "m cold", "grn"},  {"3.2", "sh", "vcol", "grn"},       {"2.0", "ss", "m cold", "m cold"},
        {"3.3", "SH", "m cold", "m cold"}, {"2.0", "Sh", "lt gy", "lt gy"}, {"3.2", "shale", "cold", "cold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.rock + " " + c.colour);
        CDetLithologySet polygon(nullptr);
        polygon.m_strFileVersion = c.version;
        EXPECT_EQ(LoadRecord(polygon, HandMadeRecord(polygon, 14, {{"MAJOR_ROCK_TYPE", TextField(c.rock)},
                                                                    {"COLOR", TextField(c.colour)}})),
                  0u);
        EXPECT_STREQ(polygon.m_COLOR, c.stored);
    }
}

// A group with an empty GROUP_ID matches both '' and NULL. An embedded quote is doubled ("G'1"
// gives 'G''1'). The exact text of each filter is compared.
TEST(DetLithologySets, KeyFilters)
{
    CDetLithologyGroupSet group(nullptr);
    group.m_UWI = "W1";
    group.BuildKeyFilter();
    EXPECT_STREQ(group.m_strKeyFilter, "UWI = 'W1' AND (GROUP_ID = '' OR GROUP_ID IS NULL)");
    group.m_GROUP_ID = "G'1";
    group.BuildKeyFilter();
    EXPECT_STREQ(group.m_strKeyFilter, "UWI = 'W1' AND GROUP_ID = 'G''1'");

    CDetLithScaleSet scale(nullptr);
    scale.m_UWI = "W1";
    scale.m_GROUP_ID = "G1";
    scale.m_TOP_DEPTH.m_strText = "100";
    // With only TOP_DEPTH set, the scale builds no filter. It needs both depths, and emptying
    // either one clears the filter again.
    scale.BuildKeyFilter();
    EXPECT_TRUE(scale.m_strKeyFilter.IsEmpty());
    scale.m_BASE_DEPTH.m_strText = "110.5";
    scale.BuildKeyFilter();
    EXPECT_STREQ(scale.m_strKeyFilter, "UWI = 'W1' AND GROUP_ID = 'G1' AND TOP_DEPTH = 100  AND BASE_DEPTH = 110.5");
    scale.m_TOP_DEPTH.m_strText.Empty();
    scale.BuildKeyFilter();
    EXPECT_TRUE(scale.m_strKeyFilter.IsEmpty());

    // Polygons and accessories keep the base key: the set's filter.
    CDetLithologySet polygon(nullptr);
    polygon.m_strFilter = "UWI = 'W1'";
    polygon.m_GROUP_ID = "G1";
    polygon.BuildKeyFilter();
    EXPECT_STREQ(polygon.m_strKeyFilter, "UWI = 'W1'");
    EXPECT_EQ(polygon.GetImportMethod(), 2);
}

} // namespace
