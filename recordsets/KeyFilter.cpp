// The key-filter builder shared by the table classes (see KeyFilter.h).
#include "recordsets/KeyFilter.h"

#include "db/ExtRecordset.h"

#include "platform/odbc/SqlText.h"

#include <cctype>
#include <string>

CKeyFilter& CKeyFilter::Text(const char* lead, const CString& value)
{
    m_strFilter += lead;
    m_strFilter += AfxSqlQuoteText(value);
    return *this;
}

CKeyFilter& CKeyFilter::TextOrNull(const char* lead, const CString& value)
{
    if (!value.IsEmpty())
        return Text(lead, value);
    // The lead is "<joint><column> =" with blanks around: the column is the word before "=".
    const std::string text = lead;
    // For " AND ID = ": '=' is at 8, the blank trim moves end back to 7 and the word scan stops at
    // 5, so the column is "ID" and " AND " is kept in front.
    const size_t equals = text.rfind('=');
    // A lead without '=' takes its last word as the column.
    size_t end = equals == std::string::npos ? text.size() : equals;
    while (end > 0 && text[end - 1] == ' ')
        --end;
    size_t begin = end;
    while (begin > 0 && (std::isalnum(static_cast<unsigned char>(text[begin - 1])) || text[begin - 1] == '_'))
        --begin;
    const std::string column = text.substr(begin, end - begin);
    m_strFilter += text.substr(0, begin).c_str();
    m_strFilter += ("(" + column + " = '' OR " + column + " IS NULL)").c_str();
    return *this;
}

CKeyFilter& CKeyFilter::Number(const char* lead, const char* value)
{
    m_strFilter += lead;
    m_strFilter += AfxSqlQuoteNumber(value);
    return *this;
}

CKeyFilter& CKeyFilter::Date(const char* lead, const CExtRecordset& set, const TIMESTAMP_STRUCT& date)
{
    CString literal = set.DateLiteral(date);
    // An empty literal skips the lead too, so the filter stays exactly as it was.
    if (!literal.IsEmpty()) {
        m_strFilter += lead;
        m_strFilter += literal;
    }
    return *this;
}

CKeyFilter& CKeyFilter::Literal(const char* text)
{
    m_strFilter += text;
    return *this;
}

bool KeyComparesExactly(const CString& value)
{
    const std::string& s = value.str();
    // An empty value passes both checks and counts as exact.
    if (!s.empty() && s.back() == ' ')
        return false;
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool KeyBelowLimit(const CString& value, int limit)
{
    // With a limit of 10, a 9-character value passes and a 10-character one does not; a limit of 0
    // or less passes any value.
    return limit <= 0 || value.GetLength() < limit;
}
