// Text and number parsing and checks: time texts, the survey identifier layout, the name rule,
// numbers with a range, fixed-width fields, window numbers and four-digit year formats.
#include "suiteutil/TextChecks.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ScriptedUiDriver.h"

#include <gtest/gtest.h>

namespace {

TEST(TextChecks, ParseTimeText)
{
    struct Case {
        const char* text;
        bool ok;
        int hour;
        int minute;
        int second;
    };
    // An empty field between or after colons reads as 0, but a missing hour is refused. Each field
    // has at most two digits, hours must be under 24 and minutes under 60.
    const Case cases[] = {
        {"7:05", true, 7, 5, 0},
        {" 23:59:59", true, 23, 59, 59},
        {"12::30", true, 12, 0, 30},
        {"7:", true, 7, 0, 0},
        {"24:00", false, 0, 0, 0},
        {"7:60", false, 0, 0, 0},
        {"7:5:100", false, 0, 0, 0},
        {"1230", false, 0, 0, 0},
        {":30", false, 0, 0, 0},
        {"123:00", false, 0, 0, 0},
        {"7:0a", false, 0, 0, 0},
        {"7:00:00:00", false, 0, 0, 0},
        {"\xb2:00", false, 0, 0, 0},    // a superscript two is no digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The stamp starts with 9s and a fraction of 777. The checks show the date is never
        // touched, the fraction is always cleared, and a refused text leaves hour, minute and
        // second at 0.
        TIMESTAMP_STRUCT stamp{2024, 5, 17, 9, 9, 9, 777};
        EXPECT_EQ(ParseTimeText(c.text, &stamp), c.ok ? TRUE : FALSE);
        EXPECT_EQ(stamp.year, 2024);
        EXPECT_EQ(stamp.month, 5);
        EXPECT_EQ(stamp.day, 17);
        EXPECT_EQ(stamp.hour, c.hour);
        EXPECT_EQ(stamp.minute, c.minute);
        EXPECT_EQ(stamp.second, c.second);
        EXPECT_EQ(stamp.fraction, 0u);
    }
}

TEST(TextChecks, FormatSurveyUWIAndSimpleTests)
{
    // Sixteen characters led by 1 get the separators and an upper-case W. A length of 15, or a
    // lead digit of 2, is only upper-cased.
    EXPECT_STREQ(FormatSurveyUWI("100041604512w500"), "100/04-16-045-12W5/0");
    EXPECT_STREQ(FormatSurveyUWI("100041604512w50"), "100041604512W50");
    EXPECT_STREQ(FormatSurveyUWI("200041604512w500"), "200041604512W500");

    // An empty text counts as all digits; a byte above 127 does not.
    EXPECT_TRUE(IsAllDigits(""));
    EXPECT_TRUE(IsAllDigits("0123456789"));
    EXPECT_FALSE(IsAllDigits("12 "));
    EXPECT_FALSE(IsAllDigits("\xb9"));

    CString out = "old";
    // Space, tab, carriage return and line feed are trimmed. The result is written into out and
    // returned through it.
    EXPECT_STREQ(*TrimLeadingSpace(&out, " \t\r\n x y "), "x y ");
    EXPECT_STREQ(*TrimLeadingSpace(&out, " \t "), "");
    EXPECT_STREQ(*TrimLeadingSpace(&out, "\xa0x"), "\xa0x");   // a no-break space is kept

    AfxRegisterString(61001, "Formation Tops");
    CStringArray list;
    list.Add("Well Header");
    list.Add("Formation Tops");
    CString wanted = "formation tops";
    // The list match is case-sensitive.
    EXPECT_FALSE(IsInStringList(&list, &wanted));
    wanted = "Formation Tops";
    EXPECT_TRUE(IsInStringList(&list, &wanted));
    EXPECT_TRUE(IsResourceStringInList(&list, 61001));
    EXPECT_FALSE(IsResourceStringInList(&list, 61999));
    CString loaded = "old";
    // An id that was never registered loads as an empty string.
    EXPECT_STREQ(*LoadResourceString(&loaded, 61999), "");
}

TEST(TextChecks, NameCharacters)
{
    CScriptedUiDriver driver;
    for (const char* name : {"", "Well A-1 (dev)_2", "abcXYZ 09"})
        EXPECT_TRUE(CheckNameCharacters(name, "Name", FALSE)) << name;
    for (const char* name : {"Well.1", "caf\xe9", "a/b", "tab\there"})
        EXPECT_FALSE(CheckNameCharacters(name, "Name", TRUE)) << name;
    EXPECT_TRUE(driver.Boxes().empty());

    driver.AnswerBox(IDOK);
    // With FALSE, an invalid name shows a stop box that uses the field name as passed.
    EXPECT_FALSE(CheckNameCharacters("Well.1", "Project Name", FALSE));
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_STREQ(driver.Boxes()[0].text,
                 "Project Name may only contain the following characters:\n\n   A to Z\n   0 to 9\n   space\n"
                 "   _ - ( )");
    EXPECT_EQ(driver.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
}

TEST(TextChecks, NumbersWithARange)
{
    struct IntCase {
        const char* text;
        int min;
        int max;
        bool ok;
        int value;
    };
    // A range of 0 to 0, or a minimum above the maximum such as 10 to 1, is not checked. Leading
    // blanks are skipped and text after the number is ignored. A text with no number, or one
    // beyond an int, is refused and leaves the value alone.
    const IntCase ints[] = {
        {"11", 0, 0, true, 11},     {"-5000", 0, 0, true, -5000}, {"11", 1, 10, false, 0},
        {"10", 1, 10, true, 10},    {" 7abc", 1, 10, true, 7},    {"abc", 0, 0, false, 0},
        {"", 0, 0, false, 0},       {"5", 10, 1, true, 5},         {"99999999999", 0, 0, false, 0},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.text);
        CString text = c.text;
        int value = -1;
        EXPECT_EQ(ParseIntInRange(&text, &value, c.min, c.max), c.ok ? TRUE : FALSE);
        EXPECT_EQ(value, c.ok ? c.value : -1);
    }

    struct DoubleCase {
        const char* text;
        double min;
        double max;
        bool ok;
        double value;
    };
    // 2.5 is refused above a maximum of 2, exponents are read, and nan is refused even when a
    // range is given.
    const DoubleCase doubles[] = {
        {"2.5", 0, 0, true, 2.5}, {"2.5", 0, 2, false, 0}, {" -0.25e1", -3, 0, true, -2.5},
        {"x", 0, 0, false, 0},    {"nan", 0, 10, false, 0},
    };
    for (const DoubleCase& c : doubles) {
        SCOPED_TRACE(c.text);
        CString text = c.text;
        double value = -1;
        EXPECT_EQ(ParseDoubleInRange(&text, &value, 2, c.min, c.max), c.ok ? TRUE : FALSE);
        EXPECT_EQ(value, c.ok ? c.value : -1);
    }
}

TEST(TextChecks, FitTextToWidth)
{
    struct Case {
        const char* text;
        int width;
        int mode;
        const char* expected;
    };
    // Mode 2 right-aligns numbers, adds decimal zeros as shown, and cuts overflow from the left.
    // Mode 1 left-aligns and pads or cuts on the right. A negative width gives an empty text, and
    // mode 3 leaves the text unchanged.
    const Case cases[] = {
        {"3.5", 8, 2, "    3.50"},
        {"12", 8, 2, "   12.00"},
        {"3.", 6, 2, "   3.0"},
        {"3.125", 8, 2, "   3.125"},
        {"123456.75", 6, 2, "456.75"},   // the leftmost characters are lost
        {"abc", 5, 1, "abc  "},
        {"abcdef", 3, 1, "abc"},
        {"abc", -2, 1, ""},
        {"abc", 5, 3, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.width << " " << c.mode);
        CString text = c.text;
        FitTextToWidth(&text, c.width, c.mode);
        EXPECT_STREQ(text, c.expected);
    }
}

TEST(TextChecks, SetWindowNumberAndYearFormats)
{
    CWnd window;
    window.Attach(AfxCreateTopLevel(UI_DIALOG, 1, 0, "", CRect(0, 0, 100, 100)));
    CString text;
    SetWindowNumber(&window, 2.5, nullptr);
    window.GetWindowText(text);
    // With no format, %f applies and gives six decimals.
    EXPECT_STREQ(text, "2.500000");
    SetWindowNumber(&window, 1e300, "");       // longer than any fixed buffer: written whole
    window.GetWindowText(text);
    // 1e300 in %f form is 301 digits, a point and six decimals: 308 characters.
    EXPECT_EQ(text.GetLength(), 301 + 7);
    SetWindowNumber(&window, 1234.5678, "%.2f");
    window.GetWindowText(text);
    EXPECT_STREQ(text, "1234.57");
    window.DestroyWindow();

    // A YY run becomes YYYY. In "dd y mm Y" the first year letter, of either case, becomes YYYY
    // and the later one is dropped. A format with no year comes back unchanged.
    EXPECT_STREQ(ExpandYearFormat("MM/DD/YY"), "MM/DD/YYYY");
    EXPECT_STREQ(ExpandYearFormat("YY-MM-DD"), "YYYY-MM-DD");
    EXPECT_STREQ(ExpandYearFormat("dd y mm Y"), "dd YYYY mm ");
    EXPECT_STREQ(ExpandYearFormat("MM/DD"), "MM/DD");
}

} // namespace
