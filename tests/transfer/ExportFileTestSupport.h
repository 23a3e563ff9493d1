// Helpers of the engine's export-file tests: expected stream bytes written as the format's own
// items, file contents, a fixed clock, and the expected signature and header of an export.
#pragma once

#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace export_test {

// Expected bytes, item by item, in the archive encodings (little-endian).
class Bytes {
public:
    Bytes& Byte(unsigned value)
    {
        m_s += static_cast<char>(value & 0xFF);
        return *this;
    }
    Bytes& Word(unsigned value) { return Byte(value).Byte(value >> 8); }
    Bytes& Dword(uint32_t value) { return Word(value & 0xFFFF).Word(value >> 16); }
    Bytes& Qword(uint64_t value) { return Dword(static_cast<uint32_t>(value)).Dword(static_cast<uint32_t>(value >> 32)); }
    // A text: one length byte below 255, else 0xFF and a 16-bit length; then the characters.
    Bytes& Text(const std::string& text)
    {
        if (text.size() < 255)
            Byte(static_cast<unsigned>(text.size()));
        else
            Byte(0xFF).Word(static_cast<unsigned>(text.size()));
        m_s += text;
        return *this;
    }
    Bytes& Double(double value)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return Qword(bits);
    }
    // A time: 0x8000000A, then 64-bit seconds since 1970 UTC.
    Bytes& Time(int64_t seconds) { return Dword(0x8000000A).Qword(static_cast<uint64_t>(seconds)); }
    Bytes& Raw(const std::string& bytes)
    {
        m_s += bytes;
        return *this;
    }
    const std::string& str() const { return m_s; }

private:
    std::string m_s;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The names in a folder, sorted, without "." and "..".
inline std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (struct dirent* e = readdir(dir)) {
            std::string n = e->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Fixes the time CTime::GetCurrentTime returns for the object's lifetime.
class FixedClock {
public:
    explicit FixedClock(time_t now) { CTime::SetClock([now] { return now; }); }
    ~FixedClock() { CTime::SetClock({}); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

// 2019-06-14 09:30:00 UTC.
inline constexpr time_t kExportTime = 1560504600;

// The values of one header as they are written.
struct HeaderValues {
    std::string description;
    std::string log;
    std::string wellName;
    std::string uwi;
    std::string appVersion;
    std::string units = "Metric";
    std::string logConfiguration = "No";
    std::string entireWell = "No";
    std::string todaysInterval = "No";
    double todayTop = 0.0;
    double todayBase = 0.0;
    std::string morningReport;
    std::string interval;
    std::vector<std::string> intervalData;
    std::vector<std::string> recordData;
};

// Signature and header, field by field.
inline Bytes ExpectedHeader(const HeaderValues& v, time_t exportTime = kExportTime)
{
    Bytes b;
    b.Text("VELMORANT EARTHWORKS LTD.");
    b.Text("[HEADER]");
    b.Text("Time of Export: ").Time(exportTime);
    b.Text("Product: ").Text("OMBRA*SUITE");
    b.Text("Version: ").Text("2016.0.2.0");
    b.Text("Description: ").Text(v.description);
    b.Text("Log: ").Text(v.log);
    b.Text("Well Name: ").Text(v.wellName);
    b.Text("UWI: ").Text(v.uwi);
    b.Text("App Ver: ").Text(v.appVersion);
    b.Text("Storage Units: ").Text(v.units);
    b.Text("[EXPORT OPTIONS]");
    b.Text("Log Configuration: ").Text(v.logConfiguration);
    b.Text("Entire Well: ").Text(v.entireWell);
    b.Text("Today's Interval: ").Text(v.todaysInterval).Double(v.todayTop).Double(v.todayBase);
    b.Text("Morning Report: ").Text(v.morningReport);
    b.Text("Interval: ").Text(v.interval);
    b.Text("Interval Data:").Word(static_cast<unsigned>(v.intervalData.size()));
    for (const std::string& name : v.intervalData)
        b.Text(name);
    b.Text("Record Data:").Word(static_cast<unsigned>(v.recordData.size()));
    for (const std::string& name : v.recordData)
        b.Text(name);
    return b;
}

} // namespace export_test
