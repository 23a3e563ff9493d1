// The legacy well-log and mud tables: no export record, the ID operations that change nothing,
// and numbers kept exactly as written in both databases.
#include "recordsets/LegacySets.h"

#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(LegacySets, NoExportRecordAndNothingToAssign)
{
    std::unique_ptr<CExtRecordset> sets[] = {
        std::make_unique<CWellLogJobsSet>(nullptr),      std::make_unique<CWellLogTripsSet>(nullptr),
        std::make_unique<CWellLogToolsSet>(nullptr),     std::make_unique<CWellLogCurvesSet>(nullptr),
        std::make_unique<CWellLogCurveIntSet>(nullptr),  std::make_unique<CWellLogCrvScaleSet>(nullptr),
        std::make_unique<CWellLogDigitCrvSet>(nullptr),  std::make_unique<CWellLogCrvDigitsSet>(nullptr),
        std::make_unique<CMudSamplesSet>(nullptr),       std::make_unique<CMudResistivitiesSet>(nullptr),
    };
    for (auto& set : sets) {
        SCOPED_TRACE(set->GetDefaultSQL().GetString());
        set->m_strFilter = "wb_uwi = 'W'";
        EXPECT_EQ(rs_test::StoreRecord(*set), "");
        EXPECT_TRUE(set->AssignNextID());
        set->BuildKeyFilter();
        EXPECT_STREQ(set->m_strKeyFilter, "wb_uwi = 'W'");
    }
}

class LegacySetsDatabase : public xfer_test::DatabaseTest {};

// Numbers are bound as their text: a fetched value keeps its trailing zeros, and a value written
// through the set is stored as written.
TEST_P(LegacySetsDatabase, NumbersKeepTheirText)
{
    CWellLogCrvDigitsSet digits(&Db());
    CreateTable(Db(), digits);
    Execute({"INSERT INTO well_log_crv_digits (wb_uwi, depth, value) VALUES ('W', '1200.50', '0.1230000000')"});

    ASSERT_TRUE(digits.Open(CRecordset::dynaset));
    ASSERT_FALSE(digits.IsEOF());
    EXPECT_STREQ(digits.m_value.m_strText, "0.1230000000");
    EXPECT_STREQ(digits.m_depth.m_strText, "1200.50");
    EXPECT_EQ(digits.m_value.m_nDecimals, 10);

    digits.AddNew();
    digits.m_wb_uwi = "V";
    digits.m_value.m_strText = "5.500";
    EXPECT_TRUE(digits.Update());
    digits.Close();
    EXPECT_EQ(CountRows("well_log_crv_digits", "wb_uwi = 'V' AND value = '5.500' AND depth IS NULL"), 1);
}

INSTANTIATE_TEST_SUITE_P(Databases, LegacySetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
