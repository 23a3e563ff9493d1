// Curve fills, multi-curve arrays and dip meters: records of older files (whole records gated,
// MID_RGB from 2015.0.0.1), key filters, and the six tables carried through both databases.
#include "recordsets/CurveArraySets.h"

#include "tests/recordsets/WellTablesRoundTrip.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using rs_test::HandMadeRecord;
using rs_test::LoadRecord;
using rs_test::TextField;

// Each record is followed by a "next" field. Loading must consume exactly the version's fields and
// leave "next", and the set is empty only when the version carries no fields.
TEST(CurveArraySets, RecordsOfOlderFiles)
{
    struct Case {
        const char* table;
        const char* version;
        size_t fields;   // fields the record of that version carries
    };
    const Case cases[] = {
        {"ZQ_CURVE_ANALYSIS", "3.2", 0},           {"ZQ_CURVE_ANALYSIS", "3.3", 13},
        {"ZQ_MULTICURVE_ARRAY_GROUP", "12.0.0.0", 9}, {"ZQ_MULTICURVE_ARRAY_GROUP", "2015.0.0.1", 10},
        {"ZQ_DIP_METER_GROUP", "8.9", 0},          {"ZQ_DIP_METER_GROUP", "9.0.0.0", 2},
        {"ZQ_DIP_METER", "9.0.0.0", 0},            {"ZQ_DIP_METER", "9.0.0.1", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.version);
        // The set is made from the catalog by table name, with no database.
        std::unique_ptr<CExtRecordset> set(CRecordsetCatalog::FindTable(c.table)->Create(nullptr));
        set->m_strFileVersion = c.version;
        EXPECT_EQ(LoadRecord(*set, HandMadeRecord(*set, c.fields) + TextField("next")), TextField("next").size());
        EXPECT_EQ(bool(set->IsRecordEmpty()), c.fields == 0);
    }
}

TEST(CurveArraySets, KeyFilters)
{
    CCurveAnalysisSet fill(nullptr);
    fill.m_UWI = "W1";
    fill.BuildKeyFilter();
    // With no ID the filter is empty.
    EXPECT_TRUE(fill.m_strKeyFilter.IsEmpty());
    fill.m_ID.m_strText = "4";
    fill.BuildKeyFilter();
    // The numeric ID is written unquoted.
    EXPECT_STREQ(fill.m_strKeyFilter, "UWI = 'W1' AND ID = 4");

    CCurveAnalysisScaleSet scale(nullptr);
    scale.m_ID.m_strText = "4";
    scale.BuildKeyFilter();
    // Without a UWI the filter is empty even though an ID is set. With a UWI and no ID it is the
    // UWI alone.
    EXPECT_TRUE(scale.m_strKeyFilter.IsEmpty());
    scale.m_UWI = "W1";
    scale.m_ID.m_strText.Empty();
    scale.BuildKeyFilter();
    EXPECT_STREQ(scale.m_strKeyFilter, "UWI = 'W1'");

    CMultiArraySet array(nullptr);
    array.m_UWI = "O'Neil";
    array.m_GROUP_ID = "G";
    array.BuildKeyFilter();
    // The apostrophe in the UWI is doubled.
    EXPECT_STREQ(array.m_strKeyFilter, "UWI = 'O''Neil' AND GROUP_ID = 'G'");

    CDipMeterSet dip(nullptr);
    dip.m_UWI = "W1";
    dip.m_GROUP_ID = "G";
    dip.BuildKeyFilter();
    // GROUP_ID is set but stays out of the dip meter filter.
    EXPECT_STREQ(dip.m_strKeyFilter, "UWI = 'W1'");
}

class CurveArraySetsDatabase : public rs_test::WellTablesDatabase {};

TEST_P(CurveArraySetsDatabase, SectionsRoundTrip)
{
    std::vector<std::unique_ptr<CExtRecordset>> owned;
    std::vector<CExtRecordset*> sets;
    for (const char* table : {"ZQ_CURVE_ANALYSIS", "ZQ_CURVE_ANALYSIS_SCALE", "ZQ_MULTICURVE_ARRAY_GROUP",
                              "ZQ_MULTICURVE_ARRAY", "ZQ_DIP_METER_GROUP", "ZQ_DIP_METER"}) {
        // The vector of unique pointers owns the six sets, and RoundTrip gets plain pointers to
        // them.
        owned.emplace_back(CRecordsetCatalog::FindTable(table)->Create(&Db()));
        sets.push_back(owned.back().get());
    }
    RoundTrip(sets);
}

INSTANTIATE_TEST_SUITE_P(Databases, CurveArraySetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
