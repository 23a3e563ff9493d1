// Permeability rock types: the geological typing record carries the type before the group,
// files before 5.1.1 carry no fields (their records store nothing), and both tables travel
// through both databases.
#include "recordsets/PermeabilitySets.h"

#include "tests/recordsets/WellTablesRoundTrip.h"

#include <gtest/gtest.h>

namespace {

using rs_test::LoadRecord;
using rs_test::StoreRecord;
using rs_test::TextField;

TEST(PermeabilitySets, TypeTravelsBeforeGroup)
{
    CGeoPermeabilitySet geo(nullptr);
    const std::string record = TextField("W1") + TextField("10.5") + TextField("12") + TextField("K3") + TextField("G1");
    geo.m_strFileVersion = "5.1.1";
    EXPECT_EQ(LoadRecord(geo, record), 0u);
    EXPECT_STREQ(geo.m_PERMEABILITY_TYPE, "K3");
    EXPECT_STREQ(geo.m_GROUP_ID, "G1");
    EXPECT_EQ(StoreRecord(geo), record);
}

TEST(PermeabilitySets, FilesBefore511CarryNoFields)
{
    CCorePermeabilitySet core(nullptr);
    CGeoPermeabilitySet geo(nullptr);
    for (CExtRecordset* set : std::initializer_list<CExtRecordset*>{&core, &geo}) {
        SCOPED_TRACE(set->GetDefaultSQL().GetString());
        set->m_strFileVersion = "5.1.0";
        EXPECT_EQ(LoadRecord(*set, TextField("next")), TextField("next").size());
    }
    EXPECT_TRUE(core.m_UWI.IsEmpty());
    EXPECT_TRUE(core.m_TWO_TYPE_PCT.m_strText.IsEmpty());
    EXPECT_TRUE(geo.m_PERMEABILITY_TYPE.IsEmpty());
}

class PermeabilitySetsDatabase : public rs_test::WellTablesDatabase {};

TEST_P(PermeabilitySetsDatabase, SectionsRoundTripAndOldRecordsStoreNothing)
{
    CCorePermeabilitySet core(&Db());
    CGeoPermeabilitySet geo(&Db());
    RoundTrip({&core, &geo});

    // A record of a file before 5.1.1 has no fields: read into a new row it sets no column,
    // and the row is not stored.
    Execute({"DELETE FROM ZQ_CORE_PERMEABILITY"});
    CCorePermeabilitySet old(&Db());
    old.m_strFileVersion = "5.1.0";
    ASSERT_TRUE(old.Open());
    old.AddNew();
    LoadRecord(old, "");
    EXPECT_FALSE(old.Update());
    old.Close();
    EXPECT_EQ(CountRows("ZQ_CORE_PERMEABILITY", "1 = 1"), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, PermeabilitySetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
