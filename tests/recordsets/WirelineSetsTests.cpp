// Wireline logging jobs and trips: the job's remark only from 1.92 on, dates repaired to NULL
// one by one, the key filters, and both tables carried through both databases.
#include "recordsets/WirelineSets.h"

#include "tests/recordsets/WellTablesRoundTrip.h"

#include <gtest/gtest.h>

namespace {

using rs_test::DateField;
using rs_test::HandMadeRecord;
using rs_test::LoadRecord;
using rs_test::TextField;

TEST(WirelineSets, JobRemarkOnlyFrom192)
{
    // Files before version 1.92 carry 23 job fields and later ones 24, so only the last two
    // versions may read a remark.
    for (const char* version : {"1.8", "1.91", "1.92", "2016.0.2.0"}) {
        SCOPED_TRACE(version);
        CWirelineLoggingSet job(nullptr);
        job.m_REMARK = "stale";
        job.m_strFileVersion = version;
        // The job's own version check picks the field count, so the test follows the same boundary
        // the loader uses.
        const bool remark = job.CompareVersion("1.92", ">=") != FALSE;
        const std::string next = TextField("next");
        // HandMadeRecord fills field k with the text "fk", and LoadRecord returns the bytes it
        // left unread. The trailing "next" field must come back whole, so the job reads exactly 23
        // or 24 fields and never runs into the following record.
        EXPECT_EQ(LoadRecord(job, HandMadeRecord(job, remark ? 24 : 23) + next), next.size());
        EXPECT_STREQ(job.m_MECH_ASSIST_IND, "f23");
        // For 1.8 and 1.91 the old "stale" remark is cleared rather than kept.
        EXPECT_STREQ(job.m_REMARK, remark ? "f24" : "");
    }
}

TEST(WirelineSets, DatesRepairedOneByOne)
{
    CWirelineTripSet trip(nullptr);
    trip.m_strFileVersion = "1.8";
    const TIMESTAMP_STRUCT onBottom{2005, 6, 7, 8, 9, 0, 0};
    // Two dates in one record: the valid ON_BOTTOM_DATE must survive while only the bad TRIP_DATE
    // is voided.
    LoadRecord(trip, HandMadeRecord(trip, 26, {{"ON_BOTTOM_DATE", DateField(onBottom)},
                                               {"TRIP_DATE", DateField({2005, 6, 7, 8, 75, 0, 0})}}));
    EXPECT_EQ(trip.m_TRIP_DATE.month, 0);   // minute 75: repaired, NULL
    EXPECT_EQ(DateField(trip.m_ON_BOTTOM_DATE), DateField(onBottom));

    CWirelineLoggingSet job(nullptr);
    job.m_strFileVersion = "1.92";
    // Day 40 of June is repaired to NULL the same way in a job record.
    LoadRecord(job, HandMadeRecord(job, 24, {{"LOGGING_DATE", DateField({2005, 6, 40, 0, 0, 0, 0})}}));
    EXPECT_EQ(job.m_LOGGING_DATE.month, 0);
}

TEST(WirelineSets, KeyFilters)
{
    CWirelineLoggingSet job(nullptr);
    job.m_UWI = "W";
    // With no JOB_ID the job's key is incomplete, so no filter is built.
    job.BuildKeyFilter();
    EXPECT_TRUE(job.m_strKeyFilter.IsEmpty());
    job.m_JOB_ID = "J'1";
    // The apostrophe in J'1 is doubled inside the quoted value.
    job.BuildKeyFilter();
    EXPECT_STREQ(job.m_strKeyFilter, "UWI = 'W' AND JOB_ID = 'J''1'");

    CWirelineTripSet trip(nullptr);
    trip.m_UWI = "W";
    trip.m_JOB_ID = "J1";
    trip.BuildKeyFilter();
    EXPECT_TRUE(trip.m_strKeyFilter.IsEmpty());   // no run number
    trip.m_RUN_NO.m_strText = "3";
    trip.BuildKeyFilter();
    // RUN_NO is compared as a number, without quotes.
    EXPECT_STREQ(trip.m_strKeyFilter, "UWI = 'W' AND JOB_ID = 'J1' AND RUN_NO = 3");
}

class WirelineSetsDatabase : public rs_test::WellTablesDatabase {};

TEST_P(WirelineSetsDatabase, SectionsRoundTrip)
{
    CWirelineLoggingSet job(&Db());
    CWirelineTripSet trip(&Db());
    // Job and trip sections share one stream, so the import must read them one after the other.
    RoundTrip({&job, &trip});
}

// Runs the round trip once for each database kind.
INSTANTIATE_TEST_SUITE_P(Databases, WirelineSetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
