// Geology description texts, lithology summaries and templates: the rock columns of files from
// 3.1, the repaired report date, and the key filters, the summary's in each server kind's form
// finding its row on each database.
#include "recordsets/GeologyTextSets.h"

#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rs_test::DateField;
using rs_test::HandMadeRecord;
using rs_test::LoadRecord;
using rs_test::TextField;

// The one date behind every summary key here; the expected filters show it as #Mar 5, 2015#, 'Mar
// 5, 2015' or '5-Mar-2015' depending on the server kind.
const TIMESTAMP_STRUCT kMarch5{2015, 3, 5, 0, 0, 0, 0};

TEST(GeologyTextSets, RockColumnsFromVersion31)
{
    {
        CGeologyDescTextSet text(nullptr);
        text.m_strFileVersion = "3.0";
        text.m_ZX_ROCK_TYPE = "stale";
        // LoadRecord returns the bytes left unread, so getting back exactly the size of the
        // trailing "next" field shows a 3.0 record stops after nine fields; the rock columns are
        // then emptied, so the "stale" value set beforehand does not survive.
        EXPECT_EQ(LoadRecord(text, HandMadeRecord(text, 9) + TextField("next")), TextField("next").size());
        EXPECT_STREQ(text.m_LONG_TEXT, "f9");
        EXPECT_TRUE(text.m_ZX_ROCK_TYPE.IsEmpty());
        EXPECT_TRUE(text.m_ZX_ROCK_MODIFIER.IsEmpty());
        EXPECT_TRUE(text.m_ZX_ROCK_COLOR.IsEmpty());
    }
    CGeologyDescTextSet text(nullptr);
    text.m_strFileVersion = "3.1";
    // A 3.1 record has twelve fields and is read to its end; the checks show field 10 lands in the
    // rock type and field 12 in the colour.
    EXPECT_EQ(LoadRecord(text, HandMadeRecord(text, 12)), 0u);
    EXPECT_STREQ(text.m_ZX_ROCK_TYPE, "f10");
    EXPECT_STREQ(text.m_ZX_ROCK_COLOR, "f12");
}

TEST(GeologyTextSets, ReportDateOutOfRangeIsStoredNull)
{
    CLithDescSummarySet summary(nullptr);
    summary.m_strFileVersion = "2016.0.2.0";
    // Hour 30 cannot be a real time, so the loaded date comes back with year 0.
    TIMESTAMP_STRUCT hour30{2010, 4, 5, 30, 0, 0, 0};
    EXPECT_EQ(LoadRecord(summary, HandMadeRecord(summary, 5, {{"REPORT_DATE", DateField(hour30)}})), 0u);
    EXPECT_EQ(summary.m_REPORT_DATE.year, 0);
    EXPECT_STREQ(summary.m_REMARK, "f5");
    summary.m_UWI = "W1";
    summary.BuildKeyFilter();
    EXPECT_TRUE(summary.m_strKeyFilter.IsEmpty());   // no date, no key

    // Reading a valid date into the same set replaces the earlier empty date.
    EXPECT_EQ(LoadRecord(summary, HandMadeRecord(summary, 5, {{"REPORT_DATE", DateField(kMarch5)}})), 0u);
    EXPECT_EQ(summary.m_REPORT_DATE.day, 5);
}

TEST(GeologyTextSets, KeyFilters)
{
    CGeologyDescTextSet text(nullptr);
    text.m_UWI = "W1";
    text.m_TOP_DEPTH.m_strText = "10";
    text.m_BASE_DEPTH.m_strText = "12.5";
    text.m_HEADING = "Sandstone";
    text.BuildKeyFilter();
    // The two spaces before AND BASE_DEPTH are part of the expected text and must be matched
    // exactly.
    EXPECT_STREQ(text.m_strKeyFilter, "UWI = 'W1' AND TOP_DEPTH = 10  AND BASE_DEPTH = 12.5 AND HEADING = 'Sandstone'");
    // Each of the three key parts is emptied on its own and then restored, so every pass tests
    // exactly one missing part, and any one of them missing drops the whole filter.
    for (CString* emptied : {&text.m_HEADING, &text.m_TOP_DEPTH.m_strText, &text.m_BASE_DEPTH.m_strText}) {
        const CString kept = *emptied;
        emptied->Empty();
        text.BuildKeyFilter();
        EXPECT_TRUE(text.m_strKeyFilter.IsEmpty());
        *emptied = kept;
    }

    CLithDescTpSet templates(nullptr);
    templates.BuildKeyFilter();
    EXPECT_TRUE(templates.m_strKeyFilter.IsEmpty());
    // The apostrophe is doubled inside the quotes.
    templates.m_TP_ID = "T'1";
    templates.BuildKeyFilter();
    EXPECT_STREQ(templates.m_strKeyFilter, "TP_ID = 'T''1'");

    struct Case {
        const char* kind;
        const char* top;
        const char* expected;
    };
    // Server kinds are matched case-sensitively, so "Oracle" gets the JET form; an empty top depth
    // drops the depth piece together with its AND.
    const Case cases[] = {
        {"MICROSOFT JET", "1200.50", "UWI = 'W1' AND REPORT_DATE = #Mar 5, 2015# AND TOP_DEPTH = 1200.50"},
        {"SYBASE", "1200.50", "UWI = 'W1' AND REPORT_DATE = 'Mar 5, 2015' AND TOP_DEPTH = 1200.50"},
        {"ORACLE", "1200.50", "UWI = 'W1' AND REPORT_DATE = '5-Mar-2015' AND TOP_DEPTH = 1200.50"},
        {"Oracle", "1200.50", "UWI = 'W1' AND REPORT_DATE = #Mar 5, 2015# AND TOP_DEPTH = 1200.50"},
        {"SYBASE", "", "UWI = 'W1' AND REPORT_DATE = 'Mar 5, 2015'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.top);
        CLithDescSummarySet summary(nullptr);
        summary.m_strServerKind = c.kind;
        summary.m_UWI = "W1";
        summary.m_REPORT_DATE = kMarch5;
        summary.m_TOP_DEPTH.m_strText = c.top;
        summary.BuildKeyFilter();
        EXPECT_STREQ(summary.m_strKeyFilter, c.expected);
    }
}

class GeologyTextSetsDatabase : public xfer_test::DatabaseTest {};

// The summary key of each server kind, through the dialect adapter, finds its row.
TEST_P(GeologyTextSetsDatabase, SummaryKeyFindsItsRow)
{
    CLithDescSummarySet table(&Db());
    rs_test::CreateTable(Db(), table);
    // Each decoy row differs from the wanted one in a single key column: the same day at another
    // depth, or the same depth on the next day.
    Execute({"INSERT INTO ZQ_LITH_DESC_SUMMARY (UWI, REPORT_DATE, TOP_DEPTH, REMARK) "
             "VALUES ('W1', '2015-03-05 00:00:00', 1200.5, 'the one')",
             "INSERT INTO ZQ_LITH_DESC_SUMMARY (UWI, REPORT_DATE, TOP_DEPTH, REMARK) "
             "VALUES ('W1', '2015-03-05 00:00:00', 1300, 'same day')",
             "INSERT INTO ZQ_LITH_DESC_SUMMARY (UWI, REPORT_DATE, TOP_DEPTH, REMARK) "
             "VALUES ('W1', '2015-03-06 00:00:00', 1200.5, 'next day')"});
    for (const char* kind : {"MICROSOFT JET", "SYBASE", "ORACLE"}) {
        SCOPED_TRACE(kind);
        CLithDescSummarySet key(nullptr);
        key.m_strServerKind = kind;
        key.m_UWI = "W1";
        key.m_REPORT_DATE = kMarch5;
        // The key text "1200.50" is unquoted, so it still has to match the stored 1200.5 on every
        // server kind.
        key.m_TOP_DEPTH.m_strText = "1200.50";
        key.BuildKeyFilter();

        CLithDescSummarySet found(&Db());
        found.m_strFilter = key.m_strKeyFilter;
        ASSERT_TRUE(found.Open(CRecordset::snapshot));
        ASSERT_FALSE(found.IsEOF());
        EXPECT_STREQ(found.m_REMARK, "the one");
        found.MoveNext();
        EXPECT_TRUE(found.IsEOF());
        found.Close();

        // Without the depth, the key matches both March 5 rows but not the next day's row, which
        // gives the count of 2.
        key.m_TOP_DEPTH.m_strText.Empty();
        key.BuildKeyFilter();
        CLithDescSummarySet matches(&Db());
        EXPECT_EQ(rs_test::CountThroughSet(matches, key.m_strKeyFilter), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, GeologyTextSetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
