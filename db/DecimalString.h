// CDecimalString: a numeric column value held as its text (what the database and the export
// stream carry; empty text = NULL) with the double the program computes with. Numbers are
// printed and read in the C locale. Also the tolerant comparisons of doubles used for depths
// and other measured values.
#pragma once

#include "platform/core/CString.h"

class CDecimalString {
public:
    // Empty text (NULL), 0 decimals; the value is not set.
    CDecimalString();
    CDecimalString(const CDecimalString& other);
    // The value printed with `decimals` decimals (record numbers use 0).
    CDecimalString(double value, int decimals, double secondValue = 0.0);
    CDecimalString(int value, int decimals, double secondValue = 0.0)
        : CDecimalString(static_cast<double>(value), decimals, secondValue) {}
    // The text taken unchanged (not parsed); 0 decimals.
    CDecimalString(const char* text);
    // UTF-16 text of `length` units, converted to Windows-1252; not parsed; 0 decimals.
    CDecimalString(const char16_t* text, int length);
    // The character repeated `repeat` times; not parsed; 0 decimals.
    CDecimalString(char ch, int repeat);

    CDecimalString& operator=(const CDecimalString& other);

    // Decimals of the format; the scale (10^n, 1 for n <= 0, at most INT_MAX) and the format
    // "%0.<n>lf" follow.
    void SetDecimals(int decimals);
    // Stores the value rounded to the decimals: text and value both hold the printed form.
    void SetValue(double value);
    // Stores the text without its "," (thousands separators), then parses it.
    void SetText(const char* text);
    // The text becomes the value printed with the format, then is parsed back. A negative
    // count of decimals prints as 0 decimals.
    void FormatText();
    // The value becomes the text read as a number; a text that does not start with a number
    // leaves the value as it was.
    void ParseText();
    // Removes trailing zeros after a decimal point (12.500 -> 12.5, 12.000 -> 12), with a "0"
    // put before a point in the first position (.5 -> 0.5); whole numbers and texts with an
    // exponent stay as they are. Then parses the text.
    void TrimZeros();
    // The value, or `defaultValue` when the text is empty.
    double GetValue(double defaultValue) const;
    // Decimals 0 (format and scale follow) and second value 0; text and value stay.
    void Reset();
    void SetSecondValue(double value) { m_dSecondValue = value; }

    CString m_strText;
    double m_dValue;
    int m_nDecimals;
    double m_dSecondValue;
    CString m_strFormat;
    int m_nScale;
};

// Comparisons with the absolute tolerance 5e-11: equal when |a - b| < 5e-11.
BOOL DblEqual(double a, double b);
BOOL DblNotEqual(double a, double b);
BOOL DblGreater(double a, double b);
BOOL DblGreaterEqual(double a, double b);
BOOL DblLess(double a, double b);
BOOL DblLessEqual(double a, double b);
