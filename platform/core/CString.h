// CString: 8-bit text in the Windows-1252 code page, exactly the bytes the export stream and the
// settings file carry. Case rules are ASCII only (a to z); numbers are formatted in the C locale.
#pragma once

#include "platform/core/WinTypes.h"

#include <cstdarg>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const char* text);                 // NULL gives the empty text
    CString(const char* text, int length);     // exactly `length` bytes
    CString(char ch, int repeat = 1);
    CString(const std::string& text) : m_str(text) {}
    CString(std::string&& text) noexcept : m_str(std::move(text)) {}
    explicit CString(std::string_view text) : m_str(text) {}

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* text);
    CString& operator=(char ch);

    // Size and access.
    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    char GetAt(int index) const;               // index must lie inside the text
    void SetAt(int index, char ch);
    char operator[](int index) const { return GetAt(index); }
    operator const char*() const { return m_str.c_str(); }
    const char* GetString() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }

    // Concatenation.
    CString& operator+=(const CString& text) { m_str += text.m_str; return *this; }
    CString& operator+=(const char* text);
    CString& operator+=(char ch) { m_str += ch; return *this; }
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

    // Comparison: Compare is byte order (strcmp), CompareNoCase folds a to z only.
    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;
    int Collate(const char* text) const { return Compare(text); }
    int CollateNoCase(const char* text) const { return CompareNoCase(text); }

    // Extraction; counts out of range are clamped as the class library does.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* charSet) const;
    CString SpanExcluding(const char* charSet) const;

    // Changes in place.
    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    void TrimLeft();                           // white space: space, \t, \n, \v, \f, \r
    void TrimRight();
    void Trim() { TrimRight(); TrimLeft(); }
    void TrimLeft(char ch);
    void TrimRight(char ch);
    void TrimLeft(const char* charSet);
    void TrimRight(const char* charSet);
    int Replace(char oldCh, char newCh);       // returns the number of replacements
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);                       // returns the number of characters removed
    int Insert(int index, char ch);            // returns the new length
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);      // returns the new length

    // Search: -1 when not found.
    int Find(char ch, int start = 0) const;
    int Find(const char* text, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* charSet) const;

    // printf formatting, always with the C locale's "." decimal point.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Direct buffer access: GetBuffer gives room for at least minLength characters; ReleaseBuffer
    // takes the length given, or the length up to the first zero byte when -1.
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    int GetAllocLength() const { return static_cast<int>(m_str.capacity()); }

private:
    std::string m_str;
};

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const char* b);
bool operator==(const char* a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, const char* b);
bool operator!=(const char* a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, const char* b);
bool operator>(const CString& a, const char* b);
bool operator<=(const CString& a, const char* b);
bool operator>=(const CString& a, const char* b);
bool operator>(const CString& a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator>=(const CString& a, const CString& b);

// ASCII-only character rules shared by the text helpers.
inline char AfxToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
inline char AfxToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline bool AfxIsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The hash used by the maps keyed by CString.
struct CStringHash {
    size_t operator()(const CString& s) const { return std::hash<std::string>()(s.str()); }
};
