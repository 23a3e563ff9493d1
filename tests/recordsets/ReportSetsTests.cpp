// Daily reports and schedules: the morning report of older files, its key filter in the three
// server-kind forms (and each form finding its row on both databases), the schedules' filters,
// date repairs and field clearing.
#include "recordsets/ReportSets.h"

#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

namespace {

using rs_test::DateField;
using rs_test::HandMadeRecord;
using rs_test::LoadRecord;
using rs_test::TextField;

const char kCurrentVersion[] = "2016.0.2.0";
const TIMESTAMP_STRUCT kMarch5{2015, 3, 5, 0, 0, 0, 0};

TEST(ReportSets, MorningReportsOfOlderFiles)
{
    struct Case {
        const char* version;
        size_t fields;
        const char* accumulatedCost;
        const char* tvdDepth;
    };
    const Case cases[] = {
        {"3.1", 11, "", ""},
        {"5.1.1.0", 12, "12.5", ""},
        {"6.0.0.0", 13, "12.5", "13.5"},
    };
    const std::string next = TextField("next record");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CMorningReportSet report(nullptr);
        // Both gated columns start as "stale", so an empty expectation proves the reader clears a
        // column the older file lacks instead of leaving it as it was.
        report.m_ACCUML_COST.m_strText = report.m_TVD_MORNING_DEPTH.m_strText = "stale";
        report.m_strFileVersion = c.version;
        // LoadRecord returns the bytes left unread; getting exactly the next record's size back
        // shows each version consumes only its own fields.
        EXPECT_EQ(LoadRecord(report, HandMadeRecord(report, c.fields) + next), next.size());
        EXPECT_STREQ(report.m_REMARK, "f11");
        EXPECT_STREQ(report.m_ACCUML_COST.m_strText, c.accumulatedCost);
        EXPECT_STREQ(report.m_TVD_MORNING_DEPTH.m_strText, c.tvdDepth);
        EXPECT_EQ(report.m_REPORT_DATE.year, 2001);
    }
}

TEST(ReportSets, MorningReportKeyFilterPerServerKind)
{
    struct Case {
        const char* serverKind;
        const char* depth;
        const char* expected;
    };
    // Jet wraps the date in # signs, Sybase quotes "Mar 5, 2015", and Oracle quotes "5-Mar-2015".
    // The lowercase "oracle" gets the Jet form, so the kind is matched case-sensitively. An empty
    // depth drops the depth term, and a depth that is not a number goes in quoted as text.
    const Case cases[] = {
        {"MICROSOFT JET", "1234.5", "UWI = 'W' AND REPORT_DATE = #Mar 5, 2015# AND REPORT_DEPTH = 1234.5"},
        {"SYBASE", "1234.5", "UWI = 'W' AND REPORT_DATE = 'Mar 5, 2015' AND REPORT_DEPTH = 1234.5"},
        {"ORACLE", "1234.5", "UWI = 'W' AND REPORT_DATE = '5-Mar-2015' AND REPORT_DEPTH = 1234.5"},
        {"oracle", "1234.5", "UWI = 'W' AND REPORT_DATE = #Mar 5, 2015# AND REPORT_DEPTH = 1234.5"},
        {"SYBASE", "", "UWI = 'W' AND REPORT_DATE = 'Mar 5, 2015'"},
        {"SYBASE", "1 OR 1=1", "UWI = 'W' AND REPORT_DATE = 'Mar 5, 2015' AND REPORT_DEPTH = '1 OR 1=1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serverKind);
        CMorningReportSet report(nullptr);
        report.m_strServerKind = c.serverKind;
        report.m_UWI = "W";
        report.m_REPORT_DATE = kMarch5;
        report.m_REPORT_DEPTH.m_strText = c.depth;
        report.BuildKeyFilter();
        EXPECT_STREQ(report.m_strKeyFilter, c.expected);
    }
}

// A report without a date, or whose date needed repair when read, has no key, whatever its depth.
TEST(ReportSets, MorningReportWithoutADateHasNoKey)
{
    CMorningReportSet report(nullptr);
    report.m_UWI = "W";
    report.m_REPORT_DEPTH.m_strText = "100";
    // The filter starts as "stale", so the empty result shows BuildKeyFilter resets it rather than
    // leaving the old one.
    report.m_strKeyFilter = "stale";
    report.BuildKeyFilter();
    EXPECT_STREQ(report.m_strKeyFilter, "");

    report.m_strFileVersion = kCurrentVersion;
    // A year of 0 and a 40th day are both dates the reader repairs; after either load the depth is
    // "3.5", so only the missing date empties the key.
    const TIMESTAMP_STRUCT yearZero{0, 3, 5, 0, 0, 0, 0}, day40{2015, 3, 40, 0, 0, 0, 0};
    for (const TIMESTAMP_STRUCT& date : {yearZero, day40}) {
        LoadRecord(report, HandMadeRecord(report, 13, {{"REPORT_DATE", DateField(date)}}));
        EXPECT_STREQ(report.m_REPORT_DEPTH.m_strText, "3.5");
        report.BuildKeyFilter();
        EXPECT_STREQ(report.m_strKeyFilter, "");
    }
}

TEST(ReportSets, SchedulesKeysDatesAndClearing)
{
    CDrillingScheduleSet drilling(nullptr);
    CWorkScheduleSet work(nullptr);
    drilling.m_UWI = work.m_UWI = "O'Brien";
    work.m_OBJ_TYPE = "Rig";
    drilling.BuildKeyFilter();
    work.BuildKeyFilter();
    EXPECT_STREQ(drilling.m_strKeyFilter, "");
    EXPECT_STREQ(work.m_strKeyFilter, "");
    drilling.m_TOP_DEPTH.m_strText = work.m_TOP_DEPTH.m_strText = "150";
    drilling.BuildKeyFilter();
    work.BuildKeyFilter();
    EXPECT_STREQ(drilling.m_strKeyFilter, "UWI = 'O''Brien' AND TOP_DEPTH = 150");
    EXPECT_STREQ(work.m_strKeyFilter, "UWI = 'O''Brien' AND OBJ_TYPE = 'Rig' AND TOP_DEPTH = 150");

    work.m_strFileVersion = kCurrentVersion;
    // The override puts an impossible END_DATE into field 9's record: it comes back with year 0,
    // while START_DATE keeps the hand-made year 2001.
    LoadRecord(work, HandMadeRecord(work, 9, {{"END_DATE", DateField({2015, 3, 40, 0, 0, 0, 0})}}));
    EXPECT_EQ(work.m_START_DATE.year, 2001);
    EXPECT_EQ(work.m_END_DATE.year, 0);
    work.m_END_DATE = kMarch5;
    // ClearFields empties every text and decimal column checked below but leaves both dates as
    // they were, END_DATE keeping its day of 5.
    work.ClearFields();
    EXPECT_TRUE(work.m_UWI.IsEmpty() && work.m_OBJ_TYPE.IsEmpty() && work.m_TOP_DEPTH.m_strText.IsEmpty() &&
                work.m_BASE_DEPTH.m_strText.IsEmpty() && work.m_CONTRACTOR.IsEmpty() && work.m_WORKER.IsEmpty() &&
                work.m_REMARK.IsEmpty());
    EXPECT_EQ(work.m_START_DATE.year, 2001);
    EXPECT_EQ(work.m_END_DATE.day, 5);

    drilling.m_strFileVersion = kCurrentVersion;
    LoadRecord(drilling, HandMadeRecord(drilling, 4));
    EXPECT_EQ(drilling.m_DRILLING_DATE.year, 2001);
    drilling.ClearFields();
    EXPECT_TRUE(drilling.m_UWI.IsEmpty() && drilling.m_TOP_DEPTH.m_strText.IsEmpty() &&
                drilling.m_DISPLAY_FORMAT.IsEmpty());
    EXPECT_EQ(drilling.m_DRILLING_DATE.year, 2001);

    // Slide or rotate intervals keep the set's filter as their key.
    CSlideRotateSet slide(nullptr);
    // The slide set's key is its own m_strFilter; the different m_UWI shows the member plays no
    // part.
    slide.m_strFilter = "UWI = 'W'";
    slide.m_UWI = "other";
    slide.BuildKeyFilter();
    EXPECT_STREQ(slide.m_strKeyFilter, "UWI = 'W'");
    CMorningReportSet report(nullptr);
    for (CExtRecordset* set : std::initializer_list<CExtRecordset*>{&slide, &report}) {
        // An import method of 0 reads back as 2 for both sets, while 1 stays 1.
        set->m_nImportMethod = 0;
        EXPECT_EQ(set->GetImportMethod(), 2);
        set->m_nImportMethod = 1;
        EXPECT_EQ(set->GetImportMethod(), 1);
    }
}

class ReportSetsDatabase : public xfer_test::DatabaseTest {};

// The key filter of each server kind, run through the dialect adapter, finds the report of its
// date and depth on this database; without a depth it finds every report of the date.
TEST_P(ReportSetsDatabase, MorningReportKeyFindsItsRow)
{
    CMorningReportSet report(&Db());
    rs_test::CreateTable(Db(), report);
    // Only the first row matches well, date and depth; the second shares well and date, the third
    // is a day later, the fourth is another well, so the filter without a depth finds two rows.
    Execute({"INSERT INTO ZQ_MORNING_REPORT (UWI, REPORT_DATE, REPORT_DEPTH, REMARK) "
             "VALUES ('W', '2015-03-05 00:00:00', 1234.5, 'the one')",
             "INSERT INTO ZQ_MORNING_REPORT (UWI, REPORT_DATE, REPORT_DEPTH, REMARK) "
             "VALUES ('W', '2015-03-05 00:00:00', 1000, 'same day')",
             "INSERT INTO ZQ_MORNING_REPORT (UWI, REPORT_DATE, REPORT_DEPTH, REMARK) "
             "VALUES ('W', '2015-03-06 00:00:00', 1234.5, 'next day')",
             "INSERT INTO ZQ_MORNING_REPORT (UWI, REPORT_DATE, REPORT_DEPTH, REMARK) "
             "VALUES ('V', '2015-03-05 00:00:00', 1234.5, 'other well')"});
    for (const char* kind : {"MICROSOFT JET", "SYBASE", "ORACLE"}) {
        SCOPED_TRACE(kind);
        CMorningReportSet key(nullptr);
        key.m_strServerKind = kind;
        key.m_UWI = "W";
        key.m_REPORT_DATE = kMarch5;
        key.m_REPORT_DEPTH.m_strText = "1234.5";
        key.BuildKeyFilter();

        CMorningReportSet found(&Db());
        // The key filter becomes the set's filter, and the snapshot must then hold exactly the one
        // matching row.
        found.m_strFilter = key.m_strKeyFilter;
        ASSERT_TRUE(found.Open(CRecordset::snapshot));
        ASSERT_FALSE(found.IsEOF());
        EXPECT_STREQ(found.m_REMARK, "the one");
        found.MoveNext();
        EXPECT_TRUE(found.IsEOF());
        found.Close();

        // Emptying the depth and rebuilding drops the depth term, leaving well and date.
        key.m_REPORT_DEPTH.m_strText.Empty();
        key.BuildKeyFilter();
        CMorningReportSet matches(&Db());
        EXPECT_EQ(rs_test::CountThroughSet(matches, key.m_strKeyFilter), 2);
    }
}

// Runs each test once per database kind that DatabaseKindCases lists.
INSTANTIATE_TEST_SUITE_P(Databases, ReportSetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
