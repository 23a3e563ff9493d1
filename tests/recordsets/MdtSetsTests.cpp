// MDT runs and points, gas summaries and mud types: MDT records only from 9.0.0.5 on, the
// run's test date taken as read while the report date is repaired, the report-date key in the
// form of each server kind (and found again by an update section on each database), and the
// four tables carried through both databases.
#include "recordsets/MdtSets.h"

#include "tests/recordsets/WellTablesRoundTrip.h"

#include <gtest/gtest.h>

namespace {

using rs_test::DateField;
using rs_test::HandMadeRecord;
using rs_test::LoadRecord;
using rs_test::TextField;

TEST(MdtSets, MdtRecordsOnlyFrom9005)
{
    const std::string next = TextField("next");
    CMdtRunSet run(nullptr);
    CMDTSet point(nullptr);
    run.m_strFileVersion = point.m_strFileVersion = "9.0.0.4";
    EXPECT_EQ(LoadRecord(run, next), next.size());
    EXPECT_EQ(LoadRecord(point, next), next.size());
    EXPECT_TRUE(run.IsRecordEmpty());
    EXPECT_TRUE(point.IsRecordEmpty());

    run.m_strFileVersion = point.m_strFileVersion = "9.0.0.5";
    // Hour 30 is out of range; the run keeps it while the gas summary below turns the same value
    // into NULL.
    const TIMESTAMP_STRUCT hour30{2015, 3, 3, 30, 0, 0, 0};
    // Hand-made fields carry their position, so text field 9 reads "f9" and numeric field 2 reads
    // "2.5"; the run reads its nine fields and stops before `next`.
    EXPECT_EQ(LoadRecord(run, HandMadeRecord(run, 9, {{"TEST_DATE", DateField(hour30)}}) + next), next.size());
    EXPECT_EQ(DateField(run.m_TEST_DATE), DateField(hour30));   // taken as read
    EXPECT_STREQ(run.m_DISPLAY, "f9");
    EXPECT_EQ(LoadRecord(point, HandMadeRecord(point, 15) + next), next.size());
    EXPECT_STREQ(point.m_COMMENT, "f15");
    EXPECT_STREQ(point.GetGroupKey(), "2.5");

    CGasSummarySet gas(nullptr);
    gas.m_strFileVersion = "9.0.0.5";
    // The 21-field summary uses the whole record, so nothing is left over.
    EXPECT_EQ(LoadRecord(gas, HandMadeRecord(gas, 21, {{"REPORT_DATE", DateField(hour30)}})), 0u);
    // Month 0 is how a NULL date shows in a TIMESTAMP_STRUCT.
    EXPECT_EQ(gas.m_REPORT_DATE.month, 0);   // repaired: NULL
    EXPECT_STREQ(gas.m_REMARK, "f21");
}

TEST(MdtSets, GasSummaryKeyPerServerKind)
{
    struct Case {
        const char* serverKind;
        TIMESTAMP_STRUCT date;
        const char* top;
        const char* filter;
    };
    const TIMESTAMP_STRUCT march3{2015, 3, 3, 0, 0, 0, 0};
    // Each server kind writes the same 3 March 2015 in its own form: Jet as #Mar 3, 2015#, Sybase
    // as 'Mar 3, 2015', Oracle as '3-Mar-2015'. TOP_DEPTH goes in unquoted as its text, and an
    // empty depth drops that clause.
    const Case cases[] = {
        {"MICROSOFT JET", march3, "1200.50", "UWI = 'W' AND REPORT_DATE = #Mar 3, 2015# AND TOP_DEPTH = 1200.50"},
        {"SYBASE", march3, "1200.50", "UWI = 'W' AND REPORT_DATE = 'Mar 3, 2015' AND TOP_DEPTH = 1200.50"},
        {"ORACLE", march3, "1200.50", "UWI = 'W' AND REPORT_DATE = '3-Mar-2015' AND TOP_DEPTH = 1200.50"},
        {"SYBASE", march3, "", "UWI = 'W' AND REPORT_DATE = 'Mar 3, 2015'"},
        {"ORACLE", {2015, 0, 3, 0, 0, 0, 0}, "1200.50", ""},   // month 0: no date, no filter
        {"MICROSOFT JET", {}, "1200.50", ""},                   // NULL date
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.serverKind) + " " + c.top);
        CGasSummarySet gas(nullptr);
        gas.m_strServerKind = c.serverKind;
        gas.m_UWI = "W";
        gas.m_REPORT_DATE = c.date;
        gas.m_TOP_DEPTH.m_strText = c.top;
        gas.BuildKeyFilter();
        EXPECT_STREQ(gas.m_strKeyFilter, c.filter);
    }
    // With no override the import method is 2; setting m_nImportMethod replaces it.
    CGasSummarySet gas(nullptr);
    EXPECT_EQ(gas.GetImportMethod(), 2);
    gas.m_nImportMethod = 1;
    EXPECT_EQ(gas.GetImportMethod(), 1);
}

TEST(MdtSets, RunAndMudTypeKeys)
{
    CMDTSet point(nullptr);
    point.m_UWI = "W";
    point.m_SEQ_NO.m_strText = "4";
    // SEQ_NO alone is not enough: the filter stays empty until RUN_NO is set, and SEQ_NO never
    // appears in it.
    point.BuildKeyFilter();
    EXPECT_TRUE(point.m_strKeyFilter.IsEmpty());   // no run
    point.m_RUN_NO.m_strText = "2";
    point.BuildKeyFilter();
    EXPECT_STREQ(point.m_strKeyFilter, "UWI = 'W' AND RUN_NO = 2");
    CMdtRunSet run(nullptr);
    run.m_RUN_NO.m_strText = "2";
    run.BuildKeyFilter();
    EXPECT_TRUE(run.m_strKeyFilter.IsEmpty());   // no well

    CMudTypeSet mud(nullptr);
    mud.m_UWI = "W";
    mud.BuildKeyFilter();
    EXPECT_TRUE(mud.m_strKeyFilter.IsEmpty());
    // The mud filter needs TOP_DEPTH as well as UWI. NAME never appears in it, though ClearFields
    // empties it with the key fields.
    mud.m_TOP_DEPTH.m_strText = "1500";
    mud.BuildKeyFilter();
    EXPECT_STREQ(mud.m_strKeyFilter, "UWI = 'W' AND TOP_DEPTH = 1500");
    mud.m_NAME = "oil";
    mud.ClearFields();
    EXPECT_TRUE(mud.m_UWI.IsEmpty() && mud.m_NAME.IsEmpty() && mud.m_TOP_DEPTH.m_strText.IsEmpty());
}

class MdtSetsDatabase : public rs_test::WellTablesDatabase {};

TEST_P(MdtSetsDatabase, SectionsRoundTrip)
{
    CMdtRunSet run(&Db());
    CMDTSet point(&Db());
    CGasSummarySet gas(&Db());
    CMudTypeSet mud(&Db());
    // All four sets share one call, so every table goes through the same export and import.
    RoundTrip({&run, &point, &gas, &mud});
}

// MDT sections of a file before 9.0.0.5 store nothing and leave the stream at the next section.
TEST_P(MdtSetsDatabase, OlderMdtSectionsStoreNothing)
{
    CMdtRunSet run(&Db());
    CMudTypeSet mud(&Db());
    rs_test::CreateTable(Db(), run);
    rs_test::CreateTable(Db(), mud);
    rs_test::ScratchFile stream;
    {
        CFile file(stream.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << CString("[TABLE]") << CString("ZQ_MDT_RUN") << CString("DELETE FROM ZQ_MDT_RUN WHERE UWI = 'W'")
           << CString("INSERT") << static_cast<WORD>(2);
        ar << CString("[TABLE]") << CString("ZQ_MUD_TYPE") << CString("DELETE") << CString("INSERT")
           << static_cast<WORD>(1);
        // The one mud record is four texts: UWI, TOP_DEPTH, a second depth and NAME.
        ar << CString("W") << CString("1500") << CString("1600") << CString("oil");
        ar.Close();
    }
    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), "9.0.0.4", "W"));
    EXPECT_EQ(CountRows("ZQ_MDT_RUN"), 0);
    // The single mud row is found, which shows the skipped run section left the stream at the next
    // section.
    EXPECT_EQ(CountRows("ZQ_MUD_TYPE", "UWI = 'W' AND TOP_DEPTH = 1500 AND NAME = 'oil'"), 1);
}

// An update section finds the stored summary by its report-date key on every server kind: the
// row is replaced, not added.
class GasSummaryUpdateDatabase : public xfer_test::DatabaseTest {};

TEST_P(GasSummaryUpdateDatabase, UpdateSectionReplacesTheRowOfItsDate)
{
    CGasSummarySet gas(&Db());
    rs_test::CreateTable(Db(), gas);
    // The two rows differ only in REPORT_DATE, so only the date part of the key can pick the 3
    // March row.
    Execute({"INSERT INTO ZQ_GAS_SUMMARY (UWI, REPORT_DATE, TOP_DEPTH, REMARK) "
             "VALUES ('W', '2015-03-03 00:00:00', 1200.5, 'old')",
             "INSERT INTO ZQ_GAS_SUMMARY (UWI, REPORT_DATE, TOP_DEPTH, REMARK) "
             "VALUES ('W', '2015-03-04 00:00:00', 1200.5, 'other day')"});
    rs_test::ScratchFile stream;
    {
        // The record is built with no database and written straight with Serialize, as an update
        // section holds it.
        CGasSummarySet record(nullptr);
        record.m_UWI = "W";
        record.m_REPORT_DATE = {2015, 3, 3, 0, 0, 0, 0};
        record.m_TOP_DEPTH.m_strText = "1200.50";
        record.m_REMARK = "new";
        CFile file(stream.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        // "UPDATE" marks the section, and the WORD 1 counts the one record that follows.
        ar << CString("[TABLE]") << CString("ZQ_GAS_SUMMARY") << CString("DELETE") << CString("UPDATE")
           << static_cast<WORD>(1);
        record.Serialize(ar);
        ar.Close();
    }
    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), "2016.0.2.0", "W"));
    // Still two rows: the 3 March row was replaced in place, not joined by a third.
    EXPECT_EQ(CountRows("ZQ_GAS_SUMMARY"), 2);
    EXPECT_EQ(CountRows("ZQ_GAS_SUMMARY", "REMARK = 'new'"), 1);
    EXPECT_EQ(CountRows("ZQ_GAS_SUMMARY", "REMARK = 'other day'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Databases, MdtSetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);
// This suite runs over AllDatabaseCases, while the MDT suite above uses DatabaseKindCases.
INSTANTIATE_TEST_SUITE_P(Databases, GasSummaryUpdateDatabase, ::testing::ValuesIn(xfer_test::AllDatabaseCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
