// CString, the C-locale number helpers, the collections, the code-page conversions and the
// run-time classes: the rules other code leans on and that are easy to get subtly wrong.
#include "platform/core/CLocale.h"
#include "platform/core/CString.h"
#include "platform/core/Codepage.h"
#include "platform/core/Collections.h"
#include "platform/core/Exceptions.h"

#include "tests/platform/core/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <utility>

namespace {

TEST(CString, ExtractionClampsCountsAndPositions)
{
    const CString text("abcdef");
    struct Case {
        CString actual;
        const char* expected;
    };
    // A negative start clamps to 0, so Mid(-1, 2) gives "ab". A count past the end clamps to the
    // length, so Mid(4, 10) gives the two remaining "ef". A negative count, or a start at or past
    // the end, gives "".
    const Case cases[] = {
        {text.Mid(-1, 2), "ab"}, {text.Mid(4, 10), "ef"}, {text.Mid(10), ""}, {text.Mid(2, -1), ""},
        {text.Mid(6, 1), ""},    {text.Left(-1), ""},     {text.Left(10), "abcdef"},
        {text.Right(2), "ef"},   {text.Right(10), "abcdef"}, {text.Right(-3), ""},
    };
    // SCOPED_TRACE(i) tags any failure with the index of its case.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].actual, cases[i].expected);
    }
}

TEST(CString, FindHonoursTheStartAndStaysInside)
{
    const CString text("DELETE FROM T WHERE DATE BETWEEN");
    // "DATE" starts at 20; a search starting at 21 is past it, so -1.
    EXPECT_EQ(text.Find("DATE"), 20);
    EXPECT_EQ(text.Find("DATE", 21), -1);
    // Starting at 2 skips the 'E' at index 1 and finds the one at index 3.
    EXPECT_EQ(text.Find('E', 2), 3);
    EXPECT_EQ(text.Find('E', 100), -1);
    EXPECT_EQ(text.Find("E", 100), -1);
    // A negative start gives -1 rather than searching from 0.
    EXPECT_EQ(text.Find('E', -1), -1);
    EXPECT_EQ(text.Find("date"), -1);   // case-sensitive
    // The last 'E' is the one in "BETWEEN", at index 30.
    EXPECT_EQ(text.ReverseFind('E'), 30);
    EXPECT_EQ(CString().Find('x'), -1);
}

// The first character of a set, small sets and large ones alike, bytes past ASCII too.
TEST(CString, FindOneOfFindsTheFirstOfTheSet)
{
    struct Case {
        const char* text;
        const char* set;
        int found;
    };
    // The result is the index of the first character of the text that is in the set. For example,
    // "a=b]" finds "=" at 1 before "]" at 3. An empty or null set finds nothing.
    const Case cases[] = {
        {"1.5e-07", "eE", 3},          {"1.5E+07", "eE", 3},        {"12345", "eE", -1},
        {"", "eE", -1},                {"abc", "", -1},             {"abc", nullptr, -1},
        {"x;y{z}", ";{}", 1},          {"a=b]", ";{}[]=", 1},       {"plain", ";{}[]=", -1},
        {"caf\xe9!", "\xe9", 3},      {"caf\xe9!", "!?.,;:\xe9", 3}, {"abcd", "dcba", 0},
        {"abcde", "xyzwe", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.text).FindOneOf(c.set), c.found) << c.text << " in " << (c.set ? c.set : "NULL");
}

TEST(CString, ReplaceAndRemove)
{
    CString statement("DELETE FROM ZQ_ANNOTATION WHERE ZQ_ANNOTATION.UWI = 'w'");
    // The replacement contains the search text, but it is not searched again, so the count stays
    // at 2.
    EXPECT_EQ(statement.Replace("ZQ_ANNOTATION", "ZQ_RTF_ANNOTATION"), 2);   // replacement contains the text
    EXPECT_EQ(statement, "DELETE FROM ZQ_RTF_ANNOTATION WHERE ZQ_RTF_ANNOTATION.UWI = 'w'");

    CString number("1,234,567.50");
    EXPECT_EQ(number.Remove(','), 2);
    EXPECT_EQ(number, "1234567.50");

    CString runs("aaa");
    // In "aaa" the first two a's become "b" and the third is left alone, giving "ba" and a count
    // of 1.
    EXPECT_EQ(runs.Replace("aa", "b"), 1);   // left to right, no overlaps
    EXPECT_EQ(runs, "ba");
    // An empty search text replaces nothing and returns 0. The character form returns 0 when the
    // character is absent.
    EXPECT_EQ(runs.Replace("", "x"), 0);
    EXPECT_EQ(runs.Replace(',', '-'), 0);
}

TEST(CString, TrimmingUsesTheAsciiBlanksOnly)
{
    // The blanks here are space, tab, CR, LF, vertical tab and form feed, and all of them are
    // trimmed.
    CString text(" \t W1 \r\n\v\f");
    text.TrimRight();
    EXPECT_EQ(text, " \t W1");
    text.TrimLeft();
    EXPECT_EQ(text, "W1");
    CString nbsp("W1\xA0");   // a non-breaking space (0xA0) is a character, not a blank
    nbsp.Trim();
    EXPECT_EQ(nbsp, "W1\xA0");
    CString zeros("12.500");
    // TrimRight with a character strips only that character: "12.500" becomes "12.5".
    zeros.TrimRight('0');
    EXPECT_EQ(zeros, "12.5");
}

TEST(CString, CaseRulesAreAsciiOnly)
{
    EXPECT_EQ(CString("Horz").CompareNoCase("HORZ"), 0);
    // Folding covers ASCII only, so 0xE9 and 0xC9 stay different, while the ASCII part of "ab\xE9"
    // still folds.
    EXPECT_NE(CString("\xE9").CompareNoCase("\xC9"), 0);   // e-acute and E-acute are different
    EXPECT_EQ(CString("ab\xE9").CompareNoCase("AB\xE9"), 0);
    // Bytes are compared as unsigned values.
    EXPECT_GT(CString("\xE9").CompareNoCase("Z"), 0);       // bytes above 0x7F sort after ASCII
    // "_" is 0x5F, between 'A' (0x41) and 'a' (0x61), so this result shows which case the folding
    // uses.
    EXPECT_LT(CString("_").CompareNoCase("a"), 0);          // letters fold to lower case
    EXPECT_GT(CString("\xB0").Compare("z"), 0);
    CString upper("abc\xE9");
    // MakeUpper changes only the ASCII letters.
    upper.MakeUpper();
    EXPECT_EQ(upper, "ABC\xE9");
}

TEST(CString, BufferAccess)
{
    CString text;
    // GetBuffer(10) gives at least 10 writable bytes. ReleaseBuffer() without a length takes the
    // length from the first NUL, here 3.
    char* buffer = text.GetBuffer(10);
    std::strcpy(buffer, "abc");
    text.ReleaseBuffer();
    EXPECT_EQ(text.GetLength(), 3);
    EXPECT_GE(text.GetAllocLength(), 10);
    // GetBufferSetLength(5) fixes the length at 5. ReleaseBuffer(5) keeps the NUL at index 3
    // inside the text instead of stopping there.
    text.GetBufferSetLength(5)[4] = 'x';
    text.ReleaseBuffer(5);
    EXPECT_EQ(text.str(), std::string("abc\0x", 5));
}

TEST(CString, NumbersIgnoreTheProcessLocale)
{
    // CommaLocale is worked out once per process. An empty name means no installed comma locale
    // exists and none could be compiled.
    std::string comma = CommaLocale();
    if (comma.empty())
        GTEST_SKIP() << "no locale with a decimal comma available";
    ProcessLocale locale(comma);
    ASSERT_TRUE(locale.Active());
    char probe[32];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    // Confirms the locale switch really took effect before checking that CString ignores it.
    ASSERT_STREQ(probe, "1,5");   // the process really is in that locale

    CString text;
    // Format and AppendFormat must still write "." as the decimal point.
    text.Format("%.2lf|%0.0lf|%d", 1234.5, 7.0, -3);
    EXPECT_EQ(text, "1234.50|7|-3");
    text.AppendFormat(" %g", 0.25);
    EXPECT_EQ(text, "1234.50|7|-3 0.25");
    double value = 0;
    // AfxScanC reads "." as the decimal point and returns the number of fields converted.
    EXPECT_EQ(AfxScanC("12.75", "%lf", &value), 1);
    EXPECT_EQ(value, 12.75);
    EXPECT_EQ(AfxFormatC("%.3f", 2.5), "2.500");
}

TEST(Collections, StringMapLookupAndSetAt)
{
    CMapStringToString map;
    // Keys are case-sensitive, so "ss" and "SS" are two entries. The third SetAt replaces the
    // value of the first.
    map.SetAt("ss", "sandstone");
    map.SetAt("SS", "upper");
    map.SetAt("ss", "replaced");
    CString value("untouched");
    // A failed Lookup leaves its output argument unchanged.
    EXPECT_FALSE(map.Lookup("Ss", value));   // keys are exact
    EXPECT_EQ(value, "untouched");
    ASSERT_TRUE(map.Lookup("ss", value));
    EXPECT_EQ(value, "replaced");
    EXPECT_EQ(map.GetCount(), 2);

    CString key;
    int seen = 0;
    // GetNextAssoc advances pos and sets it to null after the last entry, which ends the loop.
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, key, value);
        ++seen;
    }
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(map.RemoveKey("SS"));
    EXPECT_FALSE(map.Lookup("SS", value));
}

TEST(Collections, ArraysAndLists)
{
    CUIntArray numbers;
    // SetAtGrow(3, 7) grows the array to 4 elements and fills elements 0 to 2 with zero.
    numbers.SetAtGrow(3, 7);
    ASSERT_EQ(numbers.GetSize(), 4);
    EXPECT_EQ(numbers[0], 0u);   // grown elements are zero
    // Trace: [0,0,0,7], then InsertAt(1, 5, 2) gives [0,5,5,0,0,7], then RemoveAt(0) gives
    // [5,5,0,0,7], size 5.
    numbers.InsertAt(1, 5, 2);
    numbers.RemoveAt(0);
    EXPECT_EQ(numbers.GetSize(), 5);
    EXPECT_EQ(numbers[0], 5u);
    EXPECT_EQ(numbers[4], 7u);

    CByteArray a, b;
    a.Add(1);
    b.Add(1);
    EXPECT_TRUE(a == b);
    b.Add(0);
    EXPECT_TRUE(a != b);

    CStringList list;
    // The POSITION returned for "b" stays valid while other elements are inserted around it.
    POSITION middle = list.AddTail("b");
    list.AddHead("a");
    list.InsertAfter(middle, "c");
    list.InsertBefore(middle, "a2");
    std::string order;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        order += list.GetNext(pos).str() + ",";
    EXPECT_EQ(order, "a,a2,b,c,");
    // Find returns that same POSITION, and null once the element has been removed.
    EXPECT_EQ(list.Find("b"), middle);
    list.RemoveAt(middle);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.Find("b"), nullptr);
    EXPECT_EQ(list.GetTail(), "c");
}

TEST(Codepage, EveryByteSurvivesTheRoundTrips)
{
    std::string all;
    // Every byte from 1 to 255 appears once, the five undefined ones included, so the round trips
    // must keep each of them.
    for (int i = 1; i < 256; ++i)
        all += static_cast<char>(i);
    EXPECT_EQ(Cp1252FromUtf8(Utf8FromCp1252(all)), all);
    EXPECT_EQ(Cp1252FromUtf16(Utf16FromCp1252(all)), all);
    // 0x80 becomes U+20AC in three UTF-8 bytes, and 0xB0 becomes U+00B0 in two.
    EXPECT_EQ(Utf8FromCp1252("\x80\xB0"), "\xE2\x82\xAC\xC2\xB0");   // euro sign, degree sign
    EXPECT_EQ(Utf16FromCp1252("\x80"), u"\u20ac");
}

// The strict look-up fails where the lenient conversion writes '?'; the five undefined bytes'
// control characters give those bytes back.
TEST(Codepage, ByteOfACodePointOrNone)
{
    const std::optional<unsigned char> none;
    // Each pair is a code point and the byte expected for it, or none. U+0081 maps back to 0x81 as
    // an undefined byte. U+0080 has no byte, because 0x80 stands for the euro sign.
    const std::pair<char32_t, std::optional<unsigned char>> cases[] = {
        {U'A', 'A'},  {0x20AC, 0x80}, {0x0178, 0x9F}, {0x00A0, 0xA0}, {0x00FF, 0xFF}, {0x0081, 0x81},
        {0x008D, 0x8D}, {0x008F, 0x8F}, {0x0090, 0x90}, {0x009D, 0x9D}, {0x0080, none}, {0x0082, none},
        {0x009F, none}, {0x0100, none}, {0x4E2D, none}, {0x1F600, none},
    };
    for (const auto& [cp, byte] : cases) {
        SCOPED_TRACE(static_cast<unsigned>(cp));
        EXPECT_EQ(Cp1252ByteOf(cp), byte);
    }
    // The lenient conversion shows the same split: U+0081 gives 0x81, while U+0080 gives '?'.
    EXPECT_EQ(Cp1252FromUtf8("\xC2\x81\xC2\x80"), "\x81?");
}

TEST(Codepage, MalformedInputBecomesQuestionMarks)
{
    struct Case {
        const char* utf8;
        const char* expected;
    };
    // Each malformed byte becomes its own '?'. A well-formed character outside the code page
    // becomes a single '?' for its whole sequence, so the three bytes of U+4E2D give one '?'.
    const Case cases[] = {
        {"a\xFF" "b", "a?b"},              // not a lead byte
        {"a\xC3", "a?"},                   // cut short at the end
        {"\xC3(", "?("},                   // bad continuation byte
        {"\xC0\x80" "x", "??x"},           // overlong form of NUL
        {"\xE0\x80\xAF", "???"},           // overlong form of "/"
        {"\xE4\xB8\xAD", "?"},             // valid, but not in Windows-1252
        {"\xF0\x9F\x98\x80", "?"},         // four bytes, outside Windows-1252
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Cp1252FromUtf8(c.utf8), c.expected);
    }
    EXPECT_EQ(Cp1252FromUtf16(u"\U0001F600A"), "?A");             // a surrogate pair is one character
    // The lone high surrogate gives one '?', and the 'A' after it is kept.
    EXPECT_EQ(Cp1252FromUtf16(std::u16string(u"\xD83D" u"AB")), "?AB");   // a lone high surrogate eats nothing
    EXPECT_EQ(Cp1252FromUtf16(std::u16string(u"A\xDE00")), "A?");
}

// The dynamic-creation macros let CreateObject build this class from its name.
class CTestShape : public CObject {
    DECLARE_DYNCREATE(CTestShape)
};
// Registers the class under its name, with CObject as its base.
IMPLEMENT_DYNCREATE(CTestShape, CObject)

TEST(RuntimeClasses, NamesBasesAndCreation)
{
    EXPECT_EQ(CRuntimeClass::FromName("CStringArray"), RUNTIME_CLASS(CStringArray));
    EXPECT_EQ(CRuntimeClass::FromName("NoSuchClass"), nullptr);
    CStringArray strings;
    EXPECT_TRUE(strings.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(strings.IsKindOf(RUNTIME_CLASS(CByteArray)));
    CArchiveException archiveError(CArchiveException::endOfFile);
    EXPECT_TRUE(archiveError.IsKindOf(RUNTIME_CLASS(CException)));

    // CStringArray is found by name but is not dynamically creatable, so CreateObject gives null.
    EXPECT_EQ(CRuntimeClass::CreateObject("CStringArray"), nullptr);   // dynamic only
    CObject* shape = CRuntimeClass::CreateObject("CTestShape");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetRuntimeClass(), RUNTIME_CLASS(CTestShape));
    // The caller owns the object that CreateObject returns.
    delete shape;
}

TEST(Exceptions, MessagesNameTheCause)
{
    // The exception carries a cause, an OS error and a file name; the name must appear in the
    // message text.
    CFileException missing(CFileException::fileNotFound, ENOENT, "/x/y.exp");
    EXPECT_NE(missing.GetMessageText().Find("/x/y.exp"), -1);
    char buffer[8];
    EXPECT_TRUE(missing.GetErrorMessage(buffer, sizeof buffer));
    // The buffer of 8 holds 7 characters plus the terminating NUL.
    EXPECT_EQ(std::strlen(buffer), 7u);   // cut to the buffer
    // ENOSPC maps to the diskFull cause.
    EXPECT_EQ(CFileException::OsErrorToException(ENOSPC), CFileException::diskFull);
    EXPECT_STRNE(CArchiveException(CArchiveException::endOfFile).what(), "");
}

} // namespace
