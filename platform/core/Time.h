// CTime: a point in time as whole seconds since 1970-01-01 00:00 UTC. The calendar fields are
// those of local time (the process's time zone, TZ); Format and FormatGmt always use the C
// locale, so month and day names are English whatever locale a toolkit sets.
#pragma once

#include "platform/core/CString.h"

#include <ctime>
#include <functional>

class CTime {
public:
    // The current time; tests can fix it with SetClock.
    static CTime GetCurrentTime();
    // Replaces the clock GetCurrentTime reads; an empty function restores the system clock.
    static void SetClock(std::function<time_t()> now);

    CTime() = default;
    CTime(time_t time) : m_time(time) {}
    // The local date and time given; dst is 1 (summer time), 0 (standard time) or -1 (let the
    // time zone decide). Fields out of range are carried over as mktime does (month 13 is
    // January of the next year).
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);

    time_t GetTime() const { return m_time; }

    // Local time fields; month 1 to 12, day of week 1 (Sunday) to 7 (Saturday).
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;
    struct tm GetLocalTm() const;
    struct tm GetGmtTm() const;

    // strftime with the local or the UTC fields, in the C locale.
    CString Format(const char* format) const;
    CString FormatGmt(const char* format) const;

    bool operator==(const CTime& other) const { return m_time == other.m_time; }
    bool operator!=(const CTime& other) const { return m_time != other.m_time; }
    bool operator<(const CTime& other) const { return m_time < other.m_time; }
    bool operator>(const CTime& other) const { return m_time > other.m_time; }
    bool operator<=(const CTime& other) const { return m_time <= other.m_time; }
    bool operator>=(const CTime& other) const { return m_time >= other.m_time; }

private:
    time_t m_time = 0;
};
