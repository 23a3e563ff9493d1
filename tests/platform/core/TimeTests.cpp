// CTime: local-time fields under a fixed time zone, C-locale formatting, and the test clock.
#include "platform/core/Time.h"

#include "tests/platform/core/CoreTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Mountain time with summer time (UTC-7, UTC-6 from March to November), defined inline so no
// time-zone database is needed.
class TimeTest : public ::testing::Test {
protected:
    // Copies the previous TZ into a string before overwriting it, because the pointer returned by
    // getenv may no longer be valid after setenv; tzset then makes the library read the new zone
    // before any conversion runs.
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        if (tz)
            m_previousTz = tz;
        setenv("TZ", "MST7MDT,M3.2.0,M11.1.0", 1);
        tzset();
    }
    void TearDown() override
    {
        // When the process had no TZ at all, the variable is removed again rather than set, so the
        // library goes back to its default zone.
        if (m_hadTz)
            setenv("TZ", m_previousTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        // Drops any clock a test fixed, so later tests read the system time.
        CTime::SetClock(nullptr);
    }

    bool m_hadTz = false;
    std::string m_previousTz;
};

TEST_F(TimeTest, LocalFieldsAndSecondsAgree)
{
    struct Case {
        int year, month, day, hour, minute, second;
        time_t utc;
        int dayOfWeek;
    };
    // Worked numbers: 14:30:15 at UTC-7 is 21:30:15 UTC; 17:00 on 1969-12-31 at UTC-7 is exactly
    // 0; 2214197999 is above 2147483647, so the last case needs a time_t wider than 32 bits.
    const Case cases[] = {
        {2015, 3, 5, 14, 30, 15, 1425591015, 5},     // standard time: 21:30:15 UTC, a Thursday
        {2015, 7, 1, 0, 0, 0, 1435730400, 4},        // summer time: 06:00 UTC, a Wednesday
        {1969, 12, 31, 17, 0, 0, 0, 4},              // the epoch itself
        {2040, 2, 29, 23, 59, 59, 2214197999, 4},    // beyond 32-bit seconds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        // Each case is checked both ways, fields to seconds and seconds back to fields, so an
        // offset applied twice or not at all fails one direction.
        CTime time(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(time.GetTime(), c.utc);
        CTime back(c.utc);
        EXPECT_EQ(back.GetYear(), c.year);
        EXPECT_EQ(back.GetMonth(), c.month);
        EXPECT_EQ(back.GetDay(), c.day);
        EXPECT_EQ(back.GetHour(), c.hour);
        EXPECT_EQ(back.GetMinute(), c.minute);
        EXPECT_EQ(back.GetSecond(), c.second);
        // Day of the week counts Sunday as 1, so Thursday is 5 and Wednesday 4.
        EXPECT_EQ(back.GetDayOfWeek(), c.dayOfWeek);
    }
}

TEST_F(TimeTest, FormatUsesLocalOrUtcFieldsAndEnglishNamesWhateverTheLocale)
{
    // March 5 comes before the second Sunday of March, so this is standard time and UTC is seven
    // hours later, on the next day.
    CTime time(2018, 3, 5, 22, 15, 0);   // 2018-03-06 05:15 UTC
    auto check = [&] {
        EXPECT_EQ(time.Format("%b%d-%y"), "Mar05-18");
        EXPECT_EQ(time.Format("%A, %B %d, %Y"), "Monday, March 05, 2018");
        EXPECT_EQ(time.FormatGmt("%Y-%m-%d %H:%M"), "2018-03-06 05:15");
        EXPECT_EQ(time.Format(""), "");
        EXPECT_EQ(time.Format("%Y").GetLength(), 4);
    };
    // Run under the current locale and again under one with other month names; both runs must give
    // the same English text.
    check();
    std::string german = CommaLocale();
    if (german.empty())
        GTEST_SKIP() << "no locale with other month names available";
    ProcessLocale locale(german);
    ASSERT_TRUE(locale.Active());
    check();
}

TEST_F(TimeTest, LongFormatsAreNotCut)
{
    // 500 literal characters plus a four-digit year give 504, the epoch formatted in UTC being
    // 1970.
    std::string format(500, 'x');
    format += "%Y";
    EXPECT_EQ(CTime(0).FormatGmt(format.c_str()).GetLength(), 504);
}

TEST_F(TimeTest, TheClockCanBeFixed)
{
    // The fixed value is the 2015 case above, so GetYear shows the derived fields come from the
    // installed clock.
    CTime::SetClock([] { return static_cast<time_t>(1425591015); });
    EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 1425591015);
    EXPECT_EQ(CTime::GetCurrentTime().GetYear(), 2015);
    CTime::SetClock(nullptr);
    // Once the clock is cleared, the time read afterwards cannot be earlier than the system time
    // read just before.
    time_t before = time(nullptr);
    EXPECT_GE(CTime::GetCurrentTime().GetTime(), before);
}

TEST_F(TimeTest, Comparisons)
{
    CTime early(100), late(200);
    EXPECT_TRUE(early < late);
    EXPECT_TRUE(late > early);
    EXPECT_TRUE(early <= CTime(100));
    EXPECT_TRUE(late >= CTime(200));
    EXPECT_TRUE(early == CTime(100));
    EXPECT_TRUE(early != late);
    EXPECT_FALSE(late < early);
}

} // namespace
