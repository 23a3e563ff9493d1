// printf and scanf in the C locale ("." as decimal point, ASCII rules), whatever locale a toolkit
// sets for the process. Every number the system formats or parses goes through these.
#pragma once

#include <cstdarg>
#include <string>

// Sets the calling thread to the C locale for its lifetime and restores the previous one after.
class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    void* m_previous;
};

std::string AfxFormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string AfxFormatVC(const char* format, va_list args);
// sscanf in the C locale: returns what sscanf returns.
int AfxScanC(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));
