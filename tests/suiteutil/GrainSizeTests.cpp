// Grain-size codes and names: conversions between the forms of a class, codes from sizes in both
// code systems and both families, bounds of codes, short codes and the long half-class names.
#include "suiteutil/GrainSize.h"

#include <gtest/gtest.h>

namespace {

// Each case converts a copy of the text in place and compares it. A long name or code whose letter
// case matches becomes the other form. A text in another letter case, with a leading space or with
// no matching class ("mud") comes back unchanged. An existing "l" or "u" suffix is replaced by the
// half that lowerHalf asks for, and the half is dropped when the long name is produced ("u bld u"
// gives "Upper Boulders").
TEST(GrainSize, ConvertBetweenTheFormsOfAClass)
{
    struct Case {
        const char* text;
        // TRUE asks ConvertGrainSizeCode for the long name, FALSE for the code.
        BOOL longName;
        // Picks which half suffix a produced code ends with: TRUE gives "l", FALSE gives "u".
        BOOL lowerHalf;
        const char* expected;
    };
    const Case cases[] = {
        {"Lower Clay", FALSE, TRUE, "l cly l"},
        {"vf snd", TRUE, TRUE, "Very Fine Sand"},
        {"u cbl l", FALSE, FALSE, "u cbl u"},
        {"grnl", FALSE, FALSE, "grnl u"},
        {"u bld u", TRUE, FALSE, "Upper Boulders"},
        {"lower clay", TRUE, TRUE, "lower clay"},      // other letter case: unchanged
        {" vf snd", TRUE, TRUE, " vf snd"},            // not trimmed here
        {"mud", TRUE, TRUE, "mud"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // ConvertGrainSizeCode rewrites its argument, so each case works on its own copy.
        CString text = c.text;
        ConvertGrainSizeCode(text, c.longName, c.lowerHalf);
        EXPECT_STREQ(text, c.expected);
    }
    // Unlike ConvertGrainSizeCode, ToGrainSizeCode trims spaces and tabs first, and FALSE still
    // selects the upper half, so "f pbl" gains " u".
    CString text = "  f pbl \t";
    ToGrainSizeCode(text, FALSE);
    EXPECT_STREQ(text, "f pbl u");
    // ToGrainSizeName also trims before looking the code up, giving the title-case long name.
    text = " c slt ";
    ToGrainSizeName(text);
    EXPECT_STREQ(text, "Coarse Silt");
}

// The system and size type match in any letter case ("CanStrat", "Grain"). Canstrat and amstrat
// give half-class codes and "other" gives whole-class codes. Crystalline sizes drop the "snd"
// family word or use crystal codes. Sizes below the first class give "" under canstrat. Sizes
// above the last class stay in the top class "u bld u". The 0.375 rows show that a size equal to a
// bound, or within 1e-11 of it, takes the lower row, while 0.3751 moves up to "m u snd".
TEST(GrainSize, CodeFromSize)
{
    struct Case {
        const char* system;
        const char* sizeType;
        double size;
        const char* expected;
    };
    const Case cases[] = {
        {"CanStrat", "Grain", 0.2, "f u snd"},
        {"other", "crystalline", 0.2, "f"},
        {"amstrat", "crystalline", 0.2, "f u"},
        {"other", "grain", 0.2, "f snd"},
        {"canstrat", "grain", 0.0005, ""},
        {"canstrat", "grain", 5000, "u bld u"},
        {"other", "grain", 5000, "u bld"},
        {"canstrat", "grain", 0.375, "m l snd"},                // on a bound: the lower row
        {"canstrat", "grain", 0.375 + 1e-11, "m l snd"},        // within the tolerance
        {"canstrat", "grain", 0.3751, "m u snd"},
        {"canstrat", "grain", 0.00098, "l cly l"},
        {"canstrat", "crystalline", 0.0019535, "l crypt u"},
        {"other", "crystalline", 0.0025, "mic u"},
        {"other", "crystalline", 5, "c mg"},
        {"canstrat", "crystalline", 20, "c pbl l"},             // classes 14 to 20: grain codes only
        {"other", "crystalline", 20, "c pbl"},
    };
    for (const Case& c : cases) {
        // The trace prints all three inputs, so a failing row can be told apart from rows sharing
        // a size.
        SCOPED_TRACE(testing::Message() << c.system << " " << c.sizeType << " " << c.size);
        EXPECT_STREQ(GrainSizeCodeFromSize(c.system, c.sizeType, c.size), c.expected);
    }
}

// Only an upper-half code is reduced to its whole class. For "grain" the family word stays ("vf
// snd"). Any other size type, including "Grain" in another case, maps to crystal codes, e.g. "grnl
// u" becomes "f mega". Lower-half codes, upper-case codes and the empty string are left as they
// are.
TEST(GrainSize, UpperHalfToWholeCode)
{
    struct Case {
        const char* code;
        const char* sizeType;
        const char* expected;
    };
    const Case cases[] = {
        {"vf u snd", "grain", "vf snd"},
        {"vf u snd", "crystalline", "vf"},
        {"u cly u", "crystalline", "u crypt"},   // the crystal codes of this operation's own table
        {"u vf slt", "Grain", "vf micxl"},       // the size type must be exactly "grain"
        {"grnl u", "crystalline", "f mega"},
        {"vc pbl u", "crystalline", "vc pbl"},
        {"vf l snd", "grain", "vf l snd"},       // a lower-half code stays
        {"VF U SND", "grain", "VF U SND"},
        {"", "grain", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // UpperHalfToWholeCode edits its argument in place.
        CString code = c.code;
        UpperHalfToWholeCode(code, c.sizeType);
        EXPECT_STREQ(code, c.expected);
    }
}

// Under canstrat a whole code gets a half-class range ("l cly" ends at 0.00147), while "other"
// gives the whole class (to 0.00195). A trailing "u" narrows "other" to the upper half. The exact
// variant returns unrounded bounds, 2^-10 and 2^-9 for "l cly", and its lower bound for "u c
// micxl" differs from the rounded one.
TEST(GrainSize, BoundsOfCodes)
{
    struct Case {
        const char* code;
        const char* system;
        bool exact;
        double min;
        double max;
    };
    const Case cases[] = {
        {"l cly", "canstrat", false, 0.00098, 0.00147},
        {"l cly", "other", false, 0.00098, 0.00195},
        {"u cbl", "CANSTRAT", false, 128, 192},
        {"u cbl", "other", false, 128, 256},
        {" L CLY U ", "other", false, 0.00147, 0.00195},   // lower-cased and trimmed
        {"mic u", "other", false, 0.00195, 0.00391},
        {"u c micxl", "amstrat", false, 0.037875, 0.0625},
        {"u c micxl", "amstrat", true, 0.046875, 0.0625},
        {"l cly", "other", true, 0.0009765625, 0.001953125},
        {"u bld u", "other", false, 768, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.system << " " << c.exact);
        // The -5 sentinel shows whether the call wrote each output at all.
        double min = -5;
        double max = -5;
        (c.exact ? GrainSizeBoundsExact : GrainSizeBounds)(c.code, c.system, "", &min, &max);
        EXPECT_DOUBLE_EQ(min, c.min);
        EXPECT_DOUBLE_EQ(max, c.max);
    }
    // An unknown code and a crystal code beyond class 13 both leave the outputs at their sentinels
    // instead of writing a value.
    double min = -5;
    double max = -5;
    GrainSizeBounds("clay", "other", "", &min, &max);
    GrainSizeBounds("m mega l", "other", "", &min, &max);   // no crystal codes past class 13
    EXPECT_EQ(min, -5);
    EXPECT_EQ(max, -5);
}

// ShortGrainSizeCode gives compact codes, and under canstrat it gives half codes such as "slt l".
// Amstrat grain yields "" for 3 mm, and so do grain 600 and crystalline 10000 under "other". Rows
// tolerate sizes just past a printed bound: crystalline 0.004 is still "crp" though its bounds end
// at 0.00391, while grain 0.0040001 moves on to "vf slt".
TEST(GrainSize, ShortCodesAndTheirBounds)
{
    struct Case {
        const char* system;
        const char* sizeType;
        double size;
        const char* expected;
    };
    const Case cases[] = {
        {"other", "crystalline", 20, "c mg"},
        {"other", "grain", 20, "c pbl"},
        {"amstrat", "grain", 3, ""},
        {"other", "grain", 0.00098, "cly"},        // first row: tolerant at both ends
        {"other", "crystalline", 0.004, "crp"},
        {"other", "grain", 0.0040001, "vf slt"},
        {"other", "grain", 0.125, "vf"},
        {"other", "foo", 3, "f mg"},               // up to 4 mm any size type but "grain" is crystal
        {"other", "foo", 5, "f pbl"},
        {"other", "grain", 4, "grnl"},
        {"other", "grain", 512, "bldr"},
        {"other", "grain", 600, ""},
        {"other", "crystalline", 10000, ""},
        {"Canstrat", "grain", 0.0039, "slt l"},
        {"canstrat", "crystalline", 0.05, "micxl u"},
        {"canstrat", "grain", 2, "vc u"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.system << " " << c.sizeType << " " << c.size);
        EXPECT_STREQ(ShortGrainSizeCode(c.system, c.sizeType, c.size), c.expected);
    }

    // Rows for ShortGrainSizeBounds, which reads a short code back to its range.
    struct BoundsCase {
        const char* code;
        const char* system;
        double min;
        double max;
    };
    // Letter case is ignored and spaced letters are accepted: "V F Slt" reads as the 0.00391 to
    // 0.00781 row, the same range the size 0.0040001 fell into.
    const BoundsCase bounds[] = {
        {"V F Slt", "other", 0.00391, 0.00781},
        {"crp", "other", 0.00098, 0.00391},
        {"c mg", "other", 4, 10000},
        {"v c pbl", "other", 32, 64},
        {"v f u", "amstrat", 0.09375, 0.125},
        {"micxl l", "canstrat", 0.00391, 0.03125},
        {"cly", "canstrat", -1, -1},               // another system's code
        {"sand", "other", -1, -1},
    };
    for (const BoundsCase& c : bounds) {
        SCOPED_TRACE(c.code);
        // Unlike GrainSizeBounds, an unknown or foreign code overwrites both outputs with -1, so
        // the 7 sentinel must change in every row.
        double min = 7;
        double max = 7;
        ShortGrainSizeBounds(c.code, c.system, "", &min, &max);
        EXPECT_DOUBLE_EQ(min, c.min);
        EXPECT_DOUBLE_EQ(max, c.max);
    }
}

// GrainSizeClassName returns the half-class name and, for canstrat and amstrat, also writes it
// into the name argument. With next TRUE it gives the class above, so 0.0005 under canstrat yields
// "" alone but the first class with next. At the top, next stays on "upper Boulders Upper". Sizes
// are rounded first, to 5 decimals below 1 mm and 2 from 1 mm on; for example, 1.004 is looked up
// as 1.00.
TEST(GrainSize, HalfClassNames)
{
    struct Case {
        const char* system;
        double size;
        BOOL next;
        const char* expected;
    };
    const Case cases[] = {
        {"canstrat", 0.2, FALSE, "Fine Upper Sand"},
        {"canstrat", 0.2, TRUE, "Medium Lower Sand"},
        {"canstrat", 0.0005, FALSE, ""},
        {"canstrat", 0.0005, TRUE, "lower Clay Lower"},
        {"amstrat", 0.375, FALSE, "Medium Lower Sand"},             // up to a bound: the class below
        {"amstrat", 0.375004, FALSE, "Medium Lower Sand"},          // rounded to 5 decimals first
        {"amstrat", 0.37501, FALSE, "Medium Upper Sand"},
        {"canstrat", 1.004, TRUE, "Very Coarse Lower Sand"},        // 2 decimals from 1 mm on
        {"canstrat", 800, FALSE, "upper Boulders Upper"},
        {"canstrat", 800, TRUE, "upper Boulders Upper"},
        {"other", 0.2, FALSE, "f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.system << " " << c.size << " " << c.next);
        // A mixed-case seed shows what the call does to the name argument.
        CString name = "Old NAME";
        EXPECT_STREQ(GrainSizeClassName(c.system, name, c.size, c.next, TRUE), c.expected);
        // For "other" the argument is only lowered in case ("old name") and the result is a code.
        // Every other system leaves the returned name in the argument.
        EXPECT_STREQ(name, CString(c.system) == "other" ? "old name" : c.expected);
    }
    // GrainSizeBlankText returns an empty string for these arguments.
    EXPECT_STREQ(GrainSizeBlankText("a", "b"), "");
}

} // namespace
