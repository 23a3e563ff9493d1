// The record-set base on both databases: Open without a connection, the dynaset switch, members
// keeping the inserted values, SafeUpdate outside edit mode, MoveBy on an empty set, and the
// decimal columns' NULL and trailing-zero rules.
#include "db/ExtRecordset.h"

#include "platform/ui/ScriptedUiDriver.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// A small table class: a text key, a decimal(3) and a date.
class CSampleBaseSet : public CExtRecordset {
public:
    explicit CSampleBaseSet(CDatabase* database)
        : CExtRecordset(database)
    {
        InitColumns();
    }
    CString GetDefaultSQL() override { return "ZQ_SAMPLE_BASE"; }
    // The column names match the table created in SetUp, and fields are exchanged in the order
    // UWI, DEPTH, SPUD_DATE.
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_ExtText(pFX, "UWI", m_UWI);
        RFX_ExtDecimal(pFX, "DEPTH", m_DEPTH, 3);
        RFX_ExtDate(pFX, "SPUD_DATE", m_SPUD_DATE);
    }
    // The counters let the tests see when the base class calls its hooks.
    void AfterMove() override { ++m_nAfterMoves; }
    void AfterAddNew() override { ++m_nAfterAddNews; }

    CString m_UWI;
    CDecimalString m_DEPTH;
    TIMESTAMP_STRUCT m_SPUD_DATE{};
    int m_nAfterMoves = 0;
    int m_nAfterAddNews = 0;
};

class ExtRecordsetTest : public xfer_test::DatabaseTest {
protected:
    // A CDynaDatabase connection lets the tests flip m_bUseDynaset.
    std::unique_ptr<CDatabase> MakeConnection() override { return std::make_unique<CDynaDatabase>(); }

    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skipped database kind returns before any table is created.
        if (IsSkipped())
            return;
        Execute({"CREATE TABLE ZQ_SAMPLE_BASE (UWI VARCHAR(255), DEPTH NUMERIC, SPUD_DATE TIMESTAMP)"});
        // The switch is off by default, so snapshot opens stay snapshots except in the switch
        // test.
        static_cast<CDynaDatabase&>(Db()).m_bUseDynaset = FALSE;
    }
};

TEST_P(ExtRecordsetTest, OpenWithoutConnectionFails)
{
    CSampleBaseSet set(nullptr);
    // Without a database, Open returns FALSE and leaves the set closed.
    EXPECT_FALSE(set.Open(CRecordset::snapshot));
    EXPECT_FALSE(set.IsOpen());
}

TEST_P(ExtRecordsetTest, DynasetSwitchOverridesTheOpenType)
{
    auto& db = static_cast<CDynaDatabase&>(Db());
    for (BOOL useDynaset : {FALSE, TRUE}) {
        db.m_bUseDynaset = useDynaset;
        CSampleBaseSet set(&db);
        ASSERT_TRUE(set.Open(CRecordset::snapshot));
        // With the switch on, the set opens as a dynaset even though a snapshot was requested.
        EXPECT_EQ(set.GetOpenType(), useDynaset ? static_cast<UINT>(CRecordset::dynaset)
                                                : static_cast<UINT>(CRecordset::snapshot));
    }
}

TEST_P(ExtRecordsetTest, MembersKeepTheInsertedValuesAfterUpdate)
{
    Execute({"INSERT INTO ZQ_SAMPLE_BASE (UWI, DEPTH) VALUES ('FIRST', 1.5)"});
    CSampleBaseSet set(&Db());
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    // Open stands on the first row, so FIRST is already loaded.
    ASSERT_EQ(set.m_UWI, "FIRST");
    set.AddNew();
    EXPECT_EQ(set.m_nAfterAddNews, 1);
    set.m_UWI = "SECOND";
    set.m_DEPTH.SetText("2.250");
    // After Update the members keep what was set, including the trailing zero of "2.250". Fetched
    // values, by contrast, lose it in the last test.
    ASSERT_TRUE(set.Update());
    EXPECT_EQ(set.m_UWI, "SECOND");
    EXPECT_EQ(set.m_DEPTH.m_strText, "2.250");
    EXPECT_EQ(CountRows("ZQ_SAMPLE_BASE"), 2);
}

TEST_P(ExtRecordsetTest, UpdateWithNothingSetStoresNothing)
{
    CSampleBaseSet set(&Db());
    // The filter "1 = 2" opens an empty set.
    set.m_strFilter = "1 = 2";
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    set.AddNew();
    // An added record with no field set makes Update return FALSE and insert no row.
    EXPECT_FALSE(set.Update());
    EXPECT_EQ(CountRows("ZQ_SAMPLE_BASE"), 0);
}

TEST_P(ExtRecordsetTest, SafeUpdateOutsideEditModeDoesNothing)
{
    Execute({"INSERT INTO ZQ_SAMPLE_BASE (UWI) VALUES ('W1')"});
    CSampleBaseSet set(&Db());
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    set.m_UWI = "CHANGED";
    // Without AddNew or Edit, SafeUpdate returns FALSE and the row keeps W1.
    EXPECT_FALSE(set.SafeUpdate());
    EXPECT_EQ(CountRows("ZQ_SAMPLE_BASE", "UWI = 'W1'"), 1);
}

TEST_P(ExtRecordsetTest, SafeUpdateShowsTheDatabaseErrorAndAnswersFalse)
{
    CScriptedUiDriver ui;
    CSampleBaseSet set(&Db());
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    set.AddNew();
    set.m_UWI = "W1";
    // Dropping the table makes the pending insert fail. SafeUpdate then shows one warning box with
    // an empty caption and the database's text, answered by the IDOK queued next.
    Execute({"DROP TABLE ZQ_SAMPLE_BASE"});
    ui.AnswerBox(IDOK);
    EXPECT_FALSE(set.SafeUpdate());
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].caption, "");
    EXPECT_EQ(ui.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_FALSE(ui.Boxes()[0].text.IsEmpty());
}

TEST_P(ExtRecordsetTest, MoveByOnAnEmptySetStandsOnAnEmptyRecord)
{
    CSampleBaseSet set(&Db());
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    ASSERT_TRUE(set.IsBOF() && set.IsEOF());
    // MoveBy on an empty set does not throw and calls no AfterMove.
    EXPECT_NO_THROW(set.MoveBy(1));
    EXPECT_EQ(set.m_nAfterMoves, 0);
}

TEST_P(ExtRecordsetTest, MoveByCallsAfterMoveUnlessBrowsing)
{
    Execute({"INSERT INTO ZQ_SAMPLE_BASE (UWI) VALUES ('A')", "INSERT INTO ZQ_SAMPLE_BASE (UWI) VALUES ('B')"});
    CSampleBaseSet set(&Db());
    set.m_strSort = "UWI";
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    set.MoveBy(1);
    EXPECT_EQ(set.m_UWI, "B");
    EXPECT_EQ(set.m_nAfterMoves, 1);
    // While browsing, MoveBy still moves, back to "A", but AfterMove is not called.
    set.m_bBrowsing = TRUE;
    set.MoveBy(-1);
    EXPECT_EQ(set.m_UWI, "A");
    EXPECT_EQ(set.m_nAfterMoves, 1);
}

TEST_P(ExtRecordsetTest, SetNullOnAllFieldsCallsAfterAddNew)
{
    CSampleBaseSet set(&Db());
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    set.AddNew();
    int before = set.m_nAfterAddNews;
    // Nulling one field does not call AfterAddNew; passing nullptr nulls every field and calls it
    // once.
    set.SetNull(&set.m_UWI, TRUE);
    EXPECT_EQ(set.m_nAfterAddNews, before);
    set.SetNull(nullptr, TRUE);
    EXPECT_EQ(set.m_nAfterAddNews, before + 1);
}

TEST_P(ExtRecordsetTest, EmptyDecimalIsStoredAsNullAndFetchedValuesLoseTrailingZeros)
{
    Execute({"INSERT INTO ZQ_SAMPLE_BASE (UWI, DEPTH) VALUES ('TRIM', 12.500)",
             "INSERT INTO ZQ_SAMPLE_BASE (UWI, DEPTH) VALUES ('WHOLE', 100)"});
    {
        // The inner scope closes this set before the second one opens.
        CSampleBaseSet set(&Db());
        set.m_strFilter = "1 = 2";
        ASSERT_TRUE(set.Open(CRecordset::snapshot));
        set.AddNew();
        set.m_UWI = "EMPTY";
        ASSERT_TRUE(set.Update());
    }
    EXPECT_EQ(CountRows("ZQ_SAMPLE_BASE", "UWI = 'EMPTY' AND DEPTH IS NULL"), 1);

    CSampleBaseSet set(&Db());
    set.m_strSort = "UWI";
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    struct Expected { const char* uwi; const char* depth; };
    // Sorted by UWI, the rows are EMPTY, TRIM and WHOLE. A NULL depth reads as empty text, 12.500
    // becomes "12.5", and the zeros of 100 before the point stay.
    for (Expected expected : {Expected{"EMPTY", ""}, Expected{"TRIM", "12.5"}, Expected{"WHOLE", "100"}}) {
        ASSERT_FALSE(set.IsEOF());
        EXPECT_EQ(set.m_UWI, expected.uwi);
        EXPECT_EQ(set.m_DEPTH.m_strText, expected.depth) << expected.uwi;
        set.MoveNext();
    }
}

// Each test runs once for every database kind that DatabaseKindCases returns.
INSTANTIATE_TEST_SUITE_P(Databases, ExtRecordsetTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
