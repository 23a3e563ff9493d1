// CDecimalString and the tolerant comparisons of doubles.
#include "db/DecimalString.h"

#include "tests/platform/core/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(DecimalString, ConstructionForms)
{
    // By default: empty text, 0 decimals, a 0-decimal format and scale 1, that is 10^0.
    CDecimalString empty;
    EXPECT_TRUE(empty.m_strText.IsEmpty());
    EXPECT_EQ(empty.m_nDecimals, 0);
    EXPECT_EQ(empty.m_strFormat, "%0.0lf");
    EXPECT_EQ(empty.m_nScale, 1);

    CDecimalString record(3.0, 0, 0.0);
    EXPECT_EQ(record.m_strText, "3");
    // With 2 decimals the format becomes "%0.2lf" and the scale 10^2 = 100; 1234.5678 prints as
    // "1234.57", and the stored value is that rounded number.
    CDecimalString depth(1234.5678, 2);
    EXPECT_EQ(depth.m_strText, "1234.57");
    EXPECT_DOUBLE_EQ(depth.m_dValue, 1234.57);
    EXPECT_EQ(depth.m_strFormat, "%0.2lf");
    EXPECT_EQ(depth.m_nScale, 100);
    CDecimalString counted(65535, 0);
    EXPECT_EQ(counted.m_strText, "65535");

    // Texts are taken unchanged and not parsed.
    CDecimalString text("12.50abc");
    EXPECT_EQ(text.m_strText, "12.50abc");
    EXPECT_EQ(text.m_dValue, 0.0);
    CDecimalString wide(u"\u00b012.5", 5);
    EXPECT_EQ(wide.m_strText, "\xB0" "12.5");
    // A character and a count build the text by repetition: '9' three times gives "999".
    CDecimalString repeated('9', 3);
    EXPECT_EQ(repeated.m_strText, "999");

    CDecimalString copy(depth);
    EXPECT_EQ(copy.m_strText, "1234.57");
    EXPECT_EQ(copy.m_nScale, 100);
    // Self-assignment keeps the format.
    copy = copy;
    EXPECT_EQ(copy.m_strFormat, "%0.2lf");
}

TEST(DecimalString, SetTextRemovesSeparatorsAndParses)
{
    CDecimalString value;
    // Commas are removed before parsing: "1,234.50" becomes "1234.50" and the value 1234.5.
    value.SetText("1,234.50");
    EXPECT_EQ(value.m_strText, "1234.50");
    EXPECT_EQ(value.m_dValue, 1234.5);

    value.SetText("n/a");   // not a number: the value stays
    EXPECT_EQ(value.m_strText, "n/a");
    EXPECT_EQ(value.m_dValue, 1234.5);
}

TEST(DecimalString, SetValueRoundsToTheDecimals)
{
    CDecimalString value;
    value.SetDecimals(2);
    // 1.23456 at 2 decimals becomes the text "1.23" and the value 1.23.
    value.SetValue(1.23456);
    EXPECT_EQ(value.m_strText, "1.23");
    EXPECT_EQ(value.m_dValue, 1.23);
    // -0.004 rounds to zero but keeps its sign in the text.
    value.SetValue(-0.004);
    EXPECT_EQ(value.m_strText, "-0.00");

    value.SetDecimals(-3);   // no decimals, and no invalid printf format either
    // A negative count leaves the scale at 1, so 7.6 prints rounded to the whole number "8".
    EXPECT_EQ(value.m_nScale, 1);
    EXPECT_EQ(value.m_strFormat, "%0.-3lf");
    value.SetValue(7.6);
    EXPECT_EQ(value.m_strText, "8");

    value.SetDecimals(12);
    EXPECT_EQ(value.m_nScale, 2147483647);   // 10^12 does not fit: the scale saturates
    value.SetValue(1e300);                     // longer than any fixed buffer
    // 1e300 prints as a 1 followed by 300 zeros, which is 301 digits, plus the point and 12
    // decimals, which add 13 more.
    EXPECT_EQ(value.m_strText.GetLength(), 301 + 13);
    EXPECT_EQ(value.m_dValue, 1e300);
}

TEST(DecimalString, TrimZeros)
{
    struct Case {
        const char* text;
        const char* trimmed;
    };
    // Zeros after the point are dropped, and the point too when nothing follows it. ".500" gains a
    // leading zero, but "-.500" does not. Integers without a point, exponent forms and the empty
    // text stay as they are.
    const Case cases[] = {
        {"12.500", "12.5"}, {"12.000", "12"}, {"0.000", "0"}, {".500", "0.5"}, {"-.500", "-.5"},
        {"100", "100"},     {"3.10", "3.1"},  {"0.1230000000", "0.123"},   {"1.50e+20", "1.50e+20"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CDecimalString value(c.text);
        value.TrimZeros();
        EXPECT_EQ(value.m_strText, c.trimmed);
    }
    CDecimalString half(".500");
    half.TrimZeros();
    // Trimming also re-reads the value: ".500" gives 0.5.
    EXPECT_EQ(half.m_dValue, 0.5);
}

// Plain decimals take a fast path; every form reads as the C library reads it, and a text that
// is no number leaves the value as it was.
TEST(DecimalString, ParseTextReadsAsTheCLibrary)
{
    const char* numbers[] = {"12.5",  "-0.25", ".5",  "-.5",   "1.",   "0.1", "123456789.123456789",
                             "9007199254740993", "0.30000000000000004", "1e5", " 7", "+3", "1.2.3",
                             "12abc", "-0",   "00012.50"};
    for (const char* text : numbers) {
        SCOPED_TRACE(text);
        CDecimalString value(text);
        // The preset -99 shows whether ParseText wrote a value.
        value.m_dValue = -99;
        value.ParseText();
        // strtod reads the longest valid prefix: "12abc" gives 12, "1.2.3" gives 1.2, and a
        // leading blank is skipped.
        EXPECT_EQ(value.m_dValue, std::strtod(text, nullptr));
    }
    // strtod finds no number in any of these texts, so the value must stay -99.
    for (const char* text : {"", "-", ".", "abc", "-.", "--1"}) {
        SCOPED_TRACE(text);
        CDecimalString value(text);
        value.m_dValue = -99;
        value.ParseText();
        EXPECT_EQ(value.m_dValue, -99);
    }
}

TEST(DecimalString, GetValueAndReset)
{
    CDecimalString value(2.5, 1);
    // GetValue returns the stored double while the text is non-empty; with empty text it returns
    // the argument.
    EXPECT_EQ(value.GetValue(-999.25), 2.5);
    value.m_strText.Empty();
    EXPECT_EQ(value.GetValue(-999.25), -999.25);   // whatever the double holds

    CDecimalString kept(9.25, 2, 4.0);
    // Reset clears the decimals, format, scale and second value but keeps the text and the value.
    kept.Reset();
    EXPECT_EQ(kept.m_nDecimals, 0);
    EXPECT_EQ(kept.m_strFormat, "%0.0lf");
    EXPECT_EQ(kept.m_nScale, 1);
    EXPECT_EQ(kept.m_dSecondValue, 0.0);
    EXPECT_EQ(kept.m_strText, "9.25");
    EXPECT_EQ(kept.m_dValue, 9.25);
}

TEST(DecimalString, NumbersIgnoreTheProcessLocale)
{
    std::string comma = CommaLocale();
    if (comma.empty())
        GTEST_SKIP() << "no locale with a decimal comma available";
    ProcessLocale locale(comma);
    ASSERT_TRUE(locale.Active());
    // Under the comma locale, formatting still writes a point, and a comma is still read as a
    // thousands separator.
    CDecimalString value(1234.5, 2);
    EXPECT_EQ(value.m_strText, "1234.50");
    value.SetText("1,234.75");
    EXPECT_EQ(value.m_dValue, 1234.75);
    value.SetText("12.50");
    value.TrimZeros();
    EXPECT_EQ(value.m_strText, "12.5");
    EXPECT_EQ(value.m_dValue, 12.5);
}

TEST(TolerantComparisons, AbsoluteToleranceOfFiveTimesTenToTheMinusEleven)
{
    // Values count as equal when they differ by at most the tolerance, as with 4e-11, and as
    // different beyond it, as with 6e-11.
    EXPECT_TRUE(DblEqual(1.0, 1.0 + 4e-11));
    EXPECT_FALSE(DblEqual(1.0, 1.0 + 6e-11));
    EXPECT_TRUE(DblNotEqual(1.0, 1.0 + 6e-11));
    // The ordered comparisons use the same tolerance: Greater needs a margin larger than it, while
    // GreaterEqual and LessEqual also hold within it.
    EXPECT_TRUE(DblGreaterEqual(1.0 + 6e-11, 1.0));
    EXPECT_FALSE(DblGreater(1.0 + 4e-11, 1.0));
    EXPECT_TRUE(DblGreater(1.0 + 6e-11, 1.0));
    EXPECT_TRUE(DblGreaterEqual(1.0, 1.0 + 4e-11));
    EXPECT_FALSE(DblLess(1.0, 1.0 + 4e-11));
    EXPECT_TRUE(DblLess(1.0, 1.0 + 6e-11));
    EXPECT_TRUE(DblLessEqual(1.0 + 4e-11, 1.0));
    EXPECT_FALSE(DblLessEqual(1.0 + 6e-11, 1.0));
    // Absolute, not relative: large values must match to the same 5e-11.
    EXPECT_FALSE(DblEqual(1e6, 1e6 + 1e-9));
}

} // namespace
