// Quoting of values for SQL texts.
#include "platform/odbc/SqlText.h"

#include <cctype>

// Builds SQL literals: a text goes between apostrophes with its specials doubled, and a number
// passes bare only when its whole text has number form.
CString AfxSqlQuoteText(const char* text, BOOL backslashEscapes)
{
    std::string out = "'";
    for (const char* p = text ? text : ""; *p; ++p) {
        // The doubled character is written twice, so it's gives 'it''s'; a null text gives ''.
        if (*p == '\'' || (backslashEscapes && *p == '\\'))
            out += *p;
        out += *p;
    }
    out += '\'';
    return CString(std::move(out));
}

BOOL AfxSqlIsNumber(const char* text)
{
    if (text == nullptr)
        return FALSE;
    const char* p = text;
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    if (*p == '+' || *p == '-')
        ++p;
    int digits = 0;
    while (digit(*p)) {
        ++p;
        ++digits;
    }
    if (*p == '.') {
        ++p;
        while (digit(*p)) {
            ++p;
            ++digits;
        }
    }
    // Digits before and after the point both count, so "5." and ".5" pass, but "." or "-" alone
    // fails.
    if (digits == 0)
        return FALSE;
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        // "1e" and "1e+" fail here.
        if (!digit(*p))
            return FALSE;
        while (digit(*p))
            ++p;
    }
    return *p == '\0';
}

CString AfxSqlQuoteNumber(const char* text)
{
    return AfxSqlIsNumber(text) ? CString(text) : AfxSqlQuoteText(text);
}
