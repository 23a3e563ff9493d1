// Steering data: the records of older files (zones added in 2016.0.1.0, the reference well of a
// curve in 2016.0.2.0), the curve defaults filled for every version, the well-only key filter,
// and the four tables carried through both databases.
#include "recordsets/SteeringSets.h"

#include "tests/recordsets/WellTablesRoundTrip.h"

#include <gtest/gtest.h>

namespace {

using rs_test::HandMadeRecord;
using rs_test::LoadRecord;
using rs_test::TextField;

TEST(SteeringSets, RecordsOfOlderFiles)
{
    CSteerRefSet ref(nullptr);
    ref.m_IN_ZONE.m_strText = ref.m_OUT_ZONE.m_strText = "5";
    ref.m_strFileVersion = "2016.0.0.0";
    EXPECT_EQ(LoadRecord(ref, HandMadeRecord(ref, 6) + TextField("next")), 5u);
    EXPECT_STREQ(ref.m_TYPE_OFFSET.m_strText, "6.5");
    EXPECT_STREQ(ref.m_IN_ZONE.m_strText, "0.00");
    EXPECT_STREQ(ref.m_OUT_ZONE.m_strText, "0.00");
    ref.m_strFileVersion = "2016.0.1.0";
    EXPECT_EQ(LoadRecord(ref, HandMadeRecord(ref, 8)), 0u);
    EXPECT_STREQ(ref.m_OUT_ZONE.m_strText, "8.5");

    CSteerCurveSet curve(nullptr);
    curve.m_REF_UWI = "stale";
    curve.m_strFileVersion = "2016.0.1.0";
    EXPECT_EQ(LoadRecord(curve, HandMadeRecord(curve, 12)), 0u);
    EXPECT_TRUE(curve.m_REF_UWI.IsEmpty());
    EXPECT_STREQ(curve.m_SKIP_NULL.m_strText, "12.5");

    // Empty null value and skip flag get their defaults, whatever the version.
    for (const char* version : {"2016.0.1.0", "2016.0.2.0"}) {
        SCOPED_TRACE(version);
        CSteerCurveSet empty(nullptr);
        empty.m_strFileVersion = version;
        const int fields = CString(version) == "2016.0.2.0" ? 13 : 12;
        LoadRecord(empty, HandMadeRecord(empty, fields, {{"NULL_VALUE", TextField("")}, {"SKIP_NULL", TextField("")}}));
        EXPECT_STREQ(empty.m_NULL_VALUE.m_strText, "-999.25");
        EXPECT_STREQ(empty.m_SKIP_NULL.m_strText, "0");
    }
}

TEST(SteeringSets, KeyFilterIsTheWellAlone)
{
    CSegmentSet segment(nullptr);
    CSteerRefSet ref(nullptr);
    CSteerCurveSet curve(nullptr);
    CSteerZoneSet zone(nullptr);
    for (CExtRecordset* set : std::initializer_list<CExtRecordset*>{&segment, &ref, &curve, &zone}) {
        SCOPED_TRACE(set->GetDefaultSQL().GetString());
        set->BuildKeyFilter();
        EXPECT_TRUE(set->m_strKeyFilter.IsEmpty());
    }
    segment.m_UWI = "100/01-02-003-04W5/00";
    segment.BuildKeyFilter();
    EXPECT_STREQ(segment.m_strKeyFilter, "UWI = '100/01-02-003-04W5/00' ");
    zone.m_UWI = "O'Brien";
    zone.BuildKeyFilter();
    EXPECT_STREQ(zone.m_strKeyFilter, "UWI = 'O''Brien' ");
}

class SteeringSetsDatabase : public rs_test::WellTablesDatabase {};

// Each table's rows of one well go out and come back in place of the well's rows, other wells
// untouched.
TEST_P(SteeringSetsDatabase, SectionsRoundTrip)
{
    CSegmentSet segment(&Db());
    CSteerRefSet ref(&Db());
    CSteerCurveSet curve(&Db());
    CSteerZoneSet zone(&Db());
    RoundTrip({&segment, &ref, &curve, &zone});
}

INSTANTIATE_TEST_SUITE_P(Databases, SteeringSetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
