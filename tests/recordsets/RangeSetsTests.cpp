// Ranges, visual ranges and rock properties: the key filters (the well guards them; a visual
// range's key names its group only) and the three exported tables carried through both databases.
#include "recordsets/RangeSets.h"

#include "tests/recordsets/WellTablesRoundTrip.h"

#include <gtest/gtest.h>

namespace {

TEST(RangeSets, KeyFilters)
{
    CRangeDataSet data(nullptr);
    data.m_ID = "R1";
    data.BuildKeyFilter();
    EXPECT_TRUE(data.m_strKeyFilter.IsEmpty());   // no well
    data.m_UWI = "W";
    data.m_ID.Empty();
    data.BuildKeyFilter();
    EXPECT_STREQ(data.m_strKeyFilter, "UWI = 'W' AND ID = ''");

    // Every range of a group gives the group's filter.
    CVisualRangeSet range(nullptr);
    range.m_UWI = "W";
    range.m_GROUP_ID = "O'Neil";
    range.m_TOP_DEPTH.m_strText = "100";
    range.BuildKeyFilter();
    EXPECT_STREQ(range.m_strKeyFilter, "UWI = 'W' AND GROUP_ID = 'O''Neil'");
    range.m_UWI.Empty();
    range.BuildKeyFilter();
    EXPECT_TRUE(range.m_strKeyFilter.IsEmpty());

    // The group's identifier is a text column and goes in quoted.
    CVisualRangeGroupSet group(nullptr);
    group.m_UWI = "W";
    group.BuildKeyFilter();
    EXPECT_STREQ(group.m_strKeyFilter, "UWI = 'W'");
    group.m_GROUP_ID = "7";
    group.BuildKeyFilter();
    EXPECT_STREQ(group.m_strKeyFilter, "UWI = 'W' AND GROUP_ID = '7'");
    EXPECT_STREQ(group.GetGroupKey(), "7");

    CRockPropertySet property(nullptr);
    property.BuildKeyFilter();
    EXPECT_TRUE(property.m_strKeyFilter.IsEmpty());
    property.m_ID.m_strText = "12";
    property.BuildKeyFilter();
    EXPECT_STREQ(property.m_strKeyFilter, "ID = '12'");
    EXPECT_TRUE(rs_test::StoreRecord(property).empty());   // no export record
}

TEST(RangeSets, VisualRangeKeepsTheDecimalsWritten)
{
    CVisualRangeSet range(nullptr);
    range.m_strFileVersion = "1.8";
    const std::string record = rs_test::HandMadeRecord(range, 4) + rs_test::TextField("2") + rs_test::TextField("3.10");
    EXPECT_EQ(rs_test::LoadRecord(range, record), 0u);
    EXPECT_STREQ(range.m_DIR_TYPE.m_strText, "2");
    EXPECT_STREQ(range.m_POSX.m_strText, "3.10");
    EXPECT_EQ(rs_test::StoreRecord(range), record);
}

class RangeSetsDatabase : public rs_test::WellTablesDatabase {};

TEST_P(RangeSetsDatabase, SectionsRoundTrip)
{
    CVisualRangeGroupSet group(&Db());
    CVisualRangeSet range(&Db());
    CRangeDataSet data(&Db());
    RoundTrip({&group, &range, &data});
}

INSTANTIATE_TEST_SUITE_P(Databases, RangeSetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
