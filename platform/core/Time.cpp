/*
 * Implements CTime over a time_t count of seconds, with a clock that tests can replace. The
 * replacement function lives in a function-local static guarded by its own mutex; GetCurrentTime
 * copies it under the lock and calls it outside it. Calendar fields come from localtime_r or
 * gmtime_r, and Format and FormatGmt share one strftime helper.
 */
#include "platform/core/Time.h"

#include "platform/core/CLocale.h"

#include <mutex>
#include <string>

namespace {

std::mutex& ClockMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<time_t()>& Clock()
{
    static std::function<time_t()> clock;
    return clock;
}

CString FormatTm(const struct tm& fields, const char* format)
{
    if (!format || !*format)
        return CString();
    CLocaleScope scope;
    // strftime gives 0 both for an empty result and for a buffer too small: grow a few times.
    for (size_t size = 128; size <= 64 * 1024; size *= 4) {
        std::string buffer(size, '\0');
        size_t n = strftime(buffer.data(), buffer.size(), format, &fields);
        if (n > 0) {
            buffer.resize(n);
            return CString(std::move(buffer));
        }
    }
    return CString();
}

} // namespace

CTime CTime::GetCurrentTime()
{
    std::function<time_t()> clock;
    {
        std::lock_guard<std::mutex> lock(ClockMutex());
        // Copied so the clock runs without the mutex held; a SetClock during the call does not
        // affect the copy in use.
        clock = Clock();
    }
    // An empty function, the default, means the system clock.
    return CTime(clock ? clock() : time(nullptr));
}

void CTime::SetClock(std::function<time_t()> now)
{
    std::lock_guard<std::mutex> lock(ClockMutex());
    Clock() = std::move(now);
}

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst)
{
    struct tm fields = {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // Any positive dst becomes 1 and any negative one -1, the three values mktime accepts.
    fields.tm_isdst = dst < 0 ? -1 : (dst > 0 ? 1 : 0);
    // mktime normalises the fields: month 13 of 2023 becomes January 2024. When it cannot
    // represent the time it returns -1, which is stored as is.
    m_time = mktime(&fields);
}

struct tm CTime::GetLocalTm() const
{
    struct tm fields = {};
    // The fields start at zero, so a failed conversion returns an all-zero struct tm rather than
    // garbage.
    localtime_r(&m_time, &fields);
    return fields;
}

struct tm CTime::GetGmtTm() const
{
    struct tm fields = {};
    gmtime_r(&m_time, &fields);
    return fields;
}

int CTime::GetYear() const { return GetLocalTm().tm_year + 1900; }
int CTime::GetMonth() const { return GetLocalTm().tm_mon + 1; }
int CTime::GetDay() const { return GetLocalTm().tm_mday; }
int CTime::GetHour() const { return GetLocalTm().tm_hour; }
int CTime::GetMinute() const { return GetLocalTm().tm_min; }
int CTime::GetSecond() const { return GetLocalTm().tm_sec; }
// tm_wday counts from 0 for Sunday, so Sunday gives 1 and Saturday 7.
int CTime::GetDayOfWeek() const { return GetLocalTm().tm_wday + 1; }

CString CTime::Format(const char* format) const
{
    return FormatTm(GetLocalTm(), format);
}

CString CTime::FormatGmt(const char* format) const
{
    return FormatTm(GetGmtTm(), format);
}
