// The system tables on real databases: the setup set of an empty table, one row per distinct
// grantee, the access-control join under its caller's filter, and the sequence and option numbers.
#include "recordsets/Catalog.h"
#include "recordsets/SystemSets.h"

#include "tests/support/TestDatabase.h"
#include "tools/SchemaSql.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Runs once per database kind; SetUp creates every table the tests read, so each test only inserts
// its own rows.
class SystemSetsTest : public xfer_test::DatabaseTest {
protected:
    std::unique_ptr<CDatabase> MakeConnection() override { return std::make_unique<CDynaDatabase>(); }
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skipped case has no database to create tables in, so setup stops here.
        if (IsSkipped())
            return;
        // These sets have no database; they only describe their tables to the schema generator and
        // are never opened.
        CSystemSetupSet setup(nullptr);
        CSequenceSet sequence(nullptr);
        CAccessCtlListSet access(nullptr);
        CSystemOptionSet option(nullptr);
        for (CRecordset* set : std::initializer_list<CRecordset*>{&setup, &sequence, &access, &option})
            CreateTable(Db(), *set);
        // The well table is looked up by table name because the access-control join below reads
        // UWI and WELL_NAME from it.
        const CRecordsetClass* wells = CRecordsetCatalog::FindTable("ZQ_WELL");
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_NE(wells, nullptr);
        std::unique_ptr<CExtRecordset> well(wells->Create(nullptr));
        CreateTable(Db(), *well);
    }
};

TEST_P(SystemSetsTest, EmptySetupTableStandsAtItsEnd)
{
    CSystemSetupSet setup(&Db());
    // A snapshot of an empty table has no current record, so it stands at both ends at once.
    ASSERT_TRUE(setup.Open(CRecordset::snapshot));
    EXPECT_TRUE(setup.IsEOF());
    EXPECT_TRUE(setup.IsBOF());
}

TEST_P(SystemSetsTest, AccessControlSetsReadGranteesAndTheWellJoin)
{
    Execute({"INSERT INTO ZQ_ACCESS_CONTROL_LIST (AC_GRANTEE_ID, AC_OBJECT_ID, AC_PERMISSION) VALUES ('ANN', 'W1', 'R')",
             "INSERT INTO ZQ_ACCESS_CONTROL_LIST (AC_GRANTEE_ID, AC_OBJECT_ID, AC_PERMISSION) VALUES ('ANN', 'W2', 'RW')",
             "INSERT INTO ZQ_ACCESS_CONTROL_LIST (AC_GRANTEE_ID, AC_OBJECT_ID, AC_PERMISSION) VALUES ('BOB', 'W1', 'R')",
             "INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('W1', 'First')",
             "INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('W2', 'Second')"});
    CAccCtlGranteeSet grantees(&Db());
    ASSERT_TRUE(grantees.Open(CRecordset::snapshot));
    // A multiset keeps duplicates, so ANN's two grants would show as two entries; matching one ANN
    // proves the set yields each grantee once.
    std::multiset<std::string> names;
    for (; !grantees.IsEOF(); grantees.MoveNext())
        names.insert(grantees.m_AC_GRANTEE_ID.str());
    EXPECT_EQ(names, (std::multiset<std::string>{"ANN", "BOB"}));

    CAccCtlWellSet wells(&Db());
    // The join lives in the caller's filter: AC_OBJECT_ID = UWI pairs each grant with its well,
    // and the grantee clause drops BOB's row, leaving W1 and W2.
    wells.m_strFilter = "AC_OBJECT_ID = UWI AND AC_GRANTEE_ID = 'ANN'";
    // Sorting by name puts "First" before "Second", the order the vector comparison expects.
    wells.m_strSort = "WELL_NAME";
    ASSERT_TRUE(wells.Open(CRecordset::snapshot));
    std::vector<std::string> rows;
    for (; !wells.IsEOF(); wells.MoveNext())
        rows.push_back((wells.m_AC_OBJECT_ID + " " + wells.m_AC_PERMISSION + " " + wells.m_WELL_NAME).str());
    EXPECT_EQ(rows, (std::vector<std::string>{"W1 R First", "W2 RW Second"}));
}

TEST_P(SystemSetsTest, SequenceAndOptionNumbers)
{
    // ID goes in as text and NEXT_VALUE as a number with three decimals, so the reads below
    // contrast kept and trimmed forms.
    Execute({"INSERT INTO ZQ_SEQUENCE (ID, NAME, NEXT_VALUE, MIN_VALUE, MAX_VALUE, INC_VALUE) "
             "VALUES ('1.50', 'COLOR', 12.000, 1, 99999, 1)",
             "INSERT INTO ZQ_SYSTEM_OPTION (ID, NAME, STRING_OPTION, NUMBER_OPTION) VALUES ('7', 'UNITS', 'M', '12.50')"});
    CSequenceSet sequence(&Db());
    ASSERT_TRUE(sequence.Open(CRecordset::snapshot));
    EXPECT_EQ(sequence.m_ID.m_strText, "1.50");          // decimal text: kept as written
    EXPECT_EQ(sequence.m_NEXT_VALUE.m_strText, "12");    // decimal(0): trailing zeros trimmed
    EXPECT_EQ(sequence.m_MAX_VALUE.m_strText, "99999");
    sequence.Edit();
    // Reads 12 and writes 13; closing and reopening checks that the change reached the table.
    sequence.m_NEXT_VALUE.SetValue(sequence.m_NEXT_VALUE.GetValue(0) + 1);
    EXPECT_TRUE(sequence.Update());
    sequence.Close();
    ASSERT_TRUE(sequence.Open(CRecordset::snapshot));
    EXPECT_EQ(sequence.m_NEXT_VALUE.m_strText, "13");

    CSystemOptionSet option(&Db());
    ASSERT_TRUE(option.Open(CRecordset::snapshot));
    // The inserted '12.50' comes back with its trailing zero, unlike NEXT_VALUE.
    EXPECT_EQ(option.m_NUMBER_OPTION.m_strText, "12.50");
    EXPECT_EQ(option.m_STRING_OPTION, "M");
}

// Each case from DatabaseKindCases gets its own run, named by DatabaseCaseName.
INSTANTIATE_TEST_SUITE_P(Databases, SystemSetsTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
