/*
 * Keeps a numeric column's text and its double in step. Value setters print the value with the
 * decimal count in the C locale, then parse the printed text back. Text setters clean the text and
 * parse it. Raw-text constructors store the text unparsed, so m_dValue stays 0 until ParseText
 * runs. Parsing reads plain decimals with std::from_chars and anything else with the C scanner.
 */
#include "db/DecimalString.h"

#include "platform/core/CLocale.h"
#include "platform/core/Codepage.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

// The default format "%0.0lf" and scale 1 match the zero decimals, so a later SetDecimals is not
// needed for whole numbers.
CDecimalString::CDecimalString()
    : m_dValue(0.0), m_nDecimals(0), m_dSecondValue(0.0), m_strFormat("%0.0lf"), m_nScale(1)
{
}

// Delegating to the default constructor first means every member holds a defined value before the
// assignment copies over it.
CDecimalString::CDecimalString(const CDecimalString& other)
    : CDecimalString()
{
    *this = other;
}

CDecimalString::CDecimalString(double value, int decimals, double secondValue)
    : CDecimalString()
{
    m_dValue = value;
    // SetDecimals must run before FormatText so that the printed text uses the requested count.
    // For example, (3.14159, 2) gives the text "3.14", and parsing that text back makes m_dValue
    // 3.14.
    SetDecimals(decimals);
    m_dSecondValue = secondValue;
    FormatText();
}

CDecimalString::CDecimalString(const char* text)
    : CDecimalString()
{
    m_strText = text;
}

CDecimalString::CDecimalString(const char16_t* text, int length)
    : CDecimalString()
{
    // A null pointer or a length of zero or less leaves the text empty, which stands for NULL.
    if (text && length > 0)
        m_strText = CString(Cp1252FromUtf16(std::u16string_view(text, static_cast<size_t>(length))));
}

CDecimalString::CDecimalString(char ch, int repeat)
    : CDecimalString()
{
    m_strText = CString(ch, repeat);
}

CDecimalString& CDecimalString::operator=(const CDecimalString& other)
{
    // The self-assignment check returns early before any member is copied.
    if (this == &other)
        return *this;
    m_dValue = other.m_dValue;
    m_nDecimals = other.m_nDecimals;
    m_dSecondValue = other.m_dSecondValue;
    m_strFormat = other.m_strFormat;
    m_nScale = other.m_nScale;
    m_strText = other.m_strText;
    return *this;
}

void CDecimalString::SetDecimals(int decimals)
{
    m_nDecimals = decimals;
    long long scale = 1;
    // The loop stops once the scale passes INT_MAX, so the long long never overflows. Decimals 3
    // give 1000; decimals 10 reach 10^10, which is clamped to INT_MAX; zero or negative decimals
    // keep 1.
    for (int i = 0; i < decimals && scale <= INT_MAX; ++i)
        scale *= 10;
    m_nScale = scale > INT_MAX ? INT_MAX : static_cast<int>(scale);
    // "%%" prints a literal percent sign, so 2 decimals give the format "%0.2lf".
    m_strFormat.Format("%%0.%dlf", decimals);
}

void CDecimalString::SetValue(double value)
{
    m_dValue = value;
    FormatText();
}

void CDecimalString::SetText(const char* text)
{
    m_strText = text;
    // For example, "1,234.5" is stored as "1234.5" and parsed to 1234.5.
    m_strText.Remove(',');
    ParseText();
}

void CDecimalString::FormatText()
{
    // The format always follows the decimals, so print with them directly; that also keeps a
    // negative count from reaching printf as an invalid format.
    m_strText = AfxFormatC("%0.*f", m_nDecimals < 0 ? 0 : m_nDecimals, m_dValue);
    // Parsing back makes m_dValue the rounded printed number rather than the raw input.
    ParseText();
}

void CDecimalString::ParseText()
{
    // Plain decimals ("-12.5", "0.25", "7"), nearly every stored value, are read without the
    // C library's scanner; both give the correctly rounded double.
    const char* text = m_strText.GetString();
    const char* end = text + m_strText.GetLength();
    const char* p = text + (text != end && *text == '-' ? 1 : 0);
    // A text counts as plain only if it is an optional "-" followed only by digits and points. So
    // "1e5", "+3", " 7" and a lone "-" all go to the scanner instead.
    bool plain = p != end && ((*p >= '0' && *p <= '9') || *p == '.');
    for (const char* q = p; plain && q != end; ++q)
        plain = (*q >= '0' && *q <= '9') || *q == '.';
    double value;
    if (plain) {
        auto result = std::from_chars(text, end, value, std::chars_format::fixed);
        // When from_chars fails, as on "." alone, control falls through to the scanner.
        if (result.ec == std::errc() && result.ptr != text) {
            m_dValue = value;
            return;
        }
    }
    // The scanner reports 1 only when it read a number; any other result leaves m_dValue as it
    // was.
    if (AfxScanC(m_strText, "%lf", &value) == 1)
        m_dValue = value;
}

void CDecimalString::TrimZeros()
{
    if (m_strText.IsEmpty())
        return;
    if (m_strText.Find('.') >= 0 && m_strText.FindOneOf("eE") < 0) {
        // The "0" is put in before trimming, so ".000" becomes "0.000" and then "0". Without it
        // the text would trim down to "", which would turn the value into NULL.
        if (m_strText[0] == '.')
            m_strText.Insert(0, '0');
        m_strText.TrimRight('0');
        m_strText.TrimRight('.');
    }
    ParseText();
}

double CDecimalString::GetValue(double defaultValue) const
{
    // An empty text stands for NULL, so the held double is ignored.
    return m_strText.IsEmpty() ? defaultValue : m_dValue;
}

void CDecimalString::Reset()
{
    SetDecimals(0);
    m_dSecondValue = 0.0;
}

// The tolerance is absolute, so it is the same for small and large magnitudes. For example,
// DblEqual(1.0, 1.0 + 1e-11) is TRUE and DblGreater(1.0 + 1e-11, 1.0) is FALSE.
BOOL DblEqual(double a, double b) { return std::fabs(a - b) < 5e-11; }
BOOL DblNotEqual(double a, double b) { return !DblEqual(a, b); }
BOOL DblGreater(double a, double b) { return !DblEqual(a, b) && a > b; }
BOOL DblGreaterEqual(double a, double b) { return DblEqual(a, b) || a > b; }
BOOL DblLess(double a, double b) { return !DblEqual(a, b) && a < b; }
BOOL DblLessEqual(double a, double b) { return DblEqual(a, b) || a < b; }
