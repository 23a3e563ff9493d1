// Core plugs and sidewall cores: the plug record line and its fixed-width fields, records in
// their file orders (fields 10 to 12 reversed, REMARK before REMARK_LONG, no run date), sidewall
// records of files before 5.1.1, key filters, and both families carried through both databases.
#include "recordsets/CorePlugSets.h"

#include "tests/recordsets/WellTablesRoundTrip.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using rs_test::HandMadeRecord;
using rs_test::LoadRecord;
using rs_test::StoreRecord;
using rs_test::TextField;

// Tests the core-plug and sidewall-core recordsets in two ways. Plain tests build sets with no
// database and check fixed-width field formatting, the order of fields in a stored record, the
// loading of records marked as older file versions, and key-filter text. The CorePlugSetsDatabase
// suite runs once per case from xfer_test::DatabaseKindCases. It creates real tables, formats plug
// record lines from opened rows, and carries the sets through export and import. The rs_test
// helpers StoreRecord, LoadRecord, TextField and HandMadeRecord build the serialised records and
// read them back.
TEST(CorePlugSets, FormatField)
{
    struct Case {
        const char* text;
        int width;
        int alignment;
        const char* expected;
    };
    // With alignment 2, text is right-aligned with two decimals, so "12" at width 8 gives "
    // 12.00". "12." keeps one decimal, empty text gives ".00", and an overlong number keeps its
    // rightmost characters, so "123456.75" at width 6 gives "456.75". Alignment 1 left-aligns and
    // cuts to the width. Alignments 0 and 3 leave the text as it is.
    const Case cases[] = {
        {"12", 8, 2, "   12.00"},     {"12.5", 8, 2, "   12.50"},   {"12.", 8, 2, "    12.0"},
        {"", 6, 2, "   .00"},         {"123456.75", 6, 2, "456.75"}, {"abc", 5, 1, "abc  "},
        {"abcdefghijkl", 5, 1, "abcde"}, {"x", 3, 0, "x"},           {"12", 5, 3, "12"},
    };
    for (const Case& c : cases) {
        CString text = c.text;
        FormatField(text, c.width, c.alignment);
        EXPECT_STREQ(text, c.expected) << c.text;
    }
    // PadField right-aligns like alignment 2 but adds no decimals, so "12" at width 5 becomes "
    // 12".
    CString plain = "12";
    PadField(plain, 5, 2);
    EXPECT_STREQ(plain, "   12");
}

// The empty subclass gives the parameterised tests their own suite name over the shared well-table
// database fixture.
class CorePlugSetsDatabase : public rs_test::WellTablesDatabase {};

// The record line of a plug: widths, alignments, the missing marks and the cut sample number.
TEST_P(CorePlugSetsDatabase, RecordLine)
{
    CCorePlugDataSet plugs(&Db());
    CreateTable(Db(), plugs);
    // A set that has not been opened yields an empty line instead of a formatted record.
    EXPECT_TRUE(plugs.FormatRecordLine().IsEmpty());   // not open
    // The second row has no TOP_DEPTH and a 14-character sample number, which is used for the
    // truncation check.
    Execute({"INSERT INTO ZQ_CORE_PLUG_DATA (UWI, TOP_DEPTH, SAMPLE_NO, ST_BLK_MASS_FRC_WTR, "
             "ST_BLK_MASS_FRC_SOLIDS, ST_BLK_MASS_FRC_TOTAL) VALUES ('W1', 1234.5, 'S01', 0.256, -1, 0.004)",
             "INSERT INTO ZQ_CORE_PLUG_DATA (UWI, SAMPLE_NO, ST_BLK_MASS_FRC_OIL) VALUES ('W2', 'ABCDEFGHIJKLMN', 0.5)"});
    // Sorting by UWI makes the W1 row the first record and the W2 row the second.
    plugs.m_strSort = "UWI";
    ASSERT_TRUE(plugs.Open());
    const CString first = plugs.FormatRecordLine();
    // The expected pieces add up to 100 characters: seven fields 11 wide, two fields 10 wide and a
    // three-character tail.
    EXPECT_EQ(first.GetLength(), 100);
    EXPECT_STREQ(first,
                 CString("    1234.50") + "        .00" + "        .00" + "    -99.999" + "       0.26" + "     -99.99"
                     + "     -99.99" + "    -99.99" + "S01       " + "SGS");
    plugs.MoveNext();
    // In percent mode 1 the fraction 0.5 prints as "50.000" in the fourth 11-wide field, at offset
    // 33 (3 × 11). The sample number is cut to 10 characters at offset 87 (7 × 11 + 10).
    plugs.m_nPercentMode = 1;
    const CString second = plugs.FormatRecordLine();
    EXPECT_EQ(second.Mid(33, 11), "     50.000");
    EXPECT_EQ(second.Mid(87, 10), "ABCDEFGHIJ");
}

TEST(CorePlugSets, RecordsInTheirFileOrder)
{
    CCorePlugDataSet plug(nullptr);
    plug.m_ST_BLK_MASS_FRC_SOLIDS.m_strText = "10";
    plug.m_ST_BLK_MASS_FRC_FLUIDS.m_strText = "11";
    plug.m_ST_BLK_MASS_FRC_TOTAL.m_strText = "12";
    // The members are set to 10, 11 and 12, but the stored record holds them in the order 12, 11,
    // 10.
    const std::string record = StoreRecord(plug);
    const std::string fields = TextField("12") + TextField("11") + TextField("10");
    EXPECT_NE(record.find(fields), std::string::npos);

    CSideWallCoreSet core(nullptr);
    core.m_REMARK = "short";
    core.m_REMARK_LONG = "long";
    const std::string coreRecord = StoreRecord(core);
    EXPECT_NE(coreRecord.find(TextField("short") + TextField("long")), std::string::npos);

    CSideWallCoreRunSet run(nullptr);
    // In a 5.1.1 record, four hand-made fields are followed by seven text fields. The load reads
    // all of it and returns 0, the last field lands in DISPLAY, and TEST_DATE keeps month 0.
    run.m_strFileVersion = "5.1.1";
    EXPECT_EQ(LoadRecord(run, HandMadeRecord(run, 4) + TextField("geo") + TextField("svc") + TextField("tool")
                                  + TextField("1") + TextField("2") + TextField("3") + TextField("Y")),
              0u);
    EXPECT_STREQ(run.m_DISPLAY, "Y");
    EXPECT_EQ(run.m_TEST_DATE.month, 0);

    for (CExtRecordset* set : std::initializer_list<CExtRecordset*>{&run, &core}) {
        // Under 5.1.0 both sets read nothing: the return equals the whole input length and the
        // record stays empty.
        set->m_strFileVersion = "5.1.0";
        EXPECT_EQ(LoadRecord(*set, TextField("next")), TextField("next").size());
        EXPECT_TRUE(set->IsRecordEmpty());
    }
}

TEST(CorePlugSets, KeyFilters)
{
    CCorePlugGroupSet group(nullptr);
    group.BuildKeyFilter();
    // An empty UWI still produces a filter, with an empty quoted value.
    EXPECT_STREQ(group.m_strKeyFilter, "UWI = ''");
    group.m_UWI = "W1";
    group.m_GROUP_ID = "7";
    group.BuildKeyFilter();
    EXPECT_STREQ(group.m_strKeyFilter, "UWI = 'W1' AND GROUP_ID = '7'");   // a text column: quoted

    CCorePlugDataSet plug(nullptr);
    plug.m_GROUP_ID = "G";
    plug.BuildKeyFilter();
    // Without a UWI the plug filter stays empty even though GROUP_ID is set. Once a UWI is set,
    // its embedded quote is doubled.
    EXPECT_TRUE(plug.m_strKeyFilter.IsEmpty());
    plug.m_UWI = "O'Neil";
    plug.BuildKeyFilter();
    EXPECT_STREQ(plug.m_strKeyFilter, "UWI = 'O''Neil' AND GROUP_ID = 'G'");

    CSideWallCoreRunSet run(nullptr);
    run.m_UWI = "W1";
    run.BuildKeyFilter();
    // The run filter needs RUN_NO as well as UWI. RUN_NO is written unquoted as a number.
    EXPECT_TRUE(run.m_strKeyFilter.IsEmpty());
    run.m_RUN_NO.m_strText = "2";
    run.BuildKeyFilter();
    EXPECT_STREQ(run.m_strKeyFilter, "UWI = 'W1' AND RUN_NO = 2");

    CSideWallCoreSet core(nullptr);
    core.m_UWI = "W1";
    core.m_CORE_NO.m_strText = "1 OR 1=1";
    core.BuildKeyFilter();
    // CORE_NO is written quoted, so the whole text, spaces and equals sign included, becomes one
    // literal.
    EXPECT_STREQ(core.m_strKeyFilter, "UWI = 'W1' AND CORE_NO = '1 OR 1=1'");
}

TEST_P(CorePlugSetsDatabase, SectionsRoundTrip)
{
    CCorePlugGroupSet group(&Db());
    CCorePlugDataSet plugs(&Db());
    CSideWallCoreSet cores(&Db());
    RoundTrip({&group, &plugs, &cores});

    // A run's date does not travel: the run comes back with TEST_DATE NULL.
    CSideWallCoreRunSet runs(&Db());
    CreateTable(Db(), runs);
    // Only the row with UWI 'f1' is exported. The table is then emptied and refilled by the
    // import, so the count checks the imported row alone.
    rs_test::InsertDistinctRow(Db(), runs);
    runs.m_strFilter = "UWI = 'f1'";
    rs_test::ScratchFile stream;
    ASSERT_TRUE(rs_test::ExportSections(stream.Path(), {{&runs, TRUE}}));
    Execute({"DELETE FROM ZQ_SIDEWALL_CORE_RUN"});
    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), "2016.0.2.0", "f1"));
    EXPECT_EQ(CountRows("ZQ_SIDEWALL_CORE_RUN", "UWI = 'f1' AND TEST_DATE IS NULL AND DISPLAY = 'f12'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Databases, CorePlugSetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
