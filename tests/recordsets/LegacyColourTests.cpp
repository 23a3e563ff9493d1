// The repair of the older colour codes: the four variants as a table of cases (the order of the
// rules, whole-value against in-place replacement, case rules), the versions it applies to, and
// the two lithology records that apply it as they are read.
#include "recordsets/CategorySets.h"
#include "recordsets/LegacyColour.h"
#include "recordsets/RockSets.h"

#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

namespace {

using rs_test::HandMadeRecord;
using rs_test::LoadRecord;
using rs_test::TextField;
using V = LegacyColourVariant;

TEST(LegacyColour, RewriteByVariant)
{
    struct Case {
        V variant;
        const char* rock;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        // Rock colours: shale first, then claystone.
        {V::RockColour, "sh", "vcol", "grn"},
        {V::RockColour, "SH", "m cold", "grn"},
        {V::RockColour, "Sh", "dk gn", "grn"},
        {V::RockColour, "sh", "cold", "grn"},
        {V::RockColour, "sh", "gy", "m gy"},
        {V::RockColour, "sh", "lt gy", "lt gy"},     // "gy" must be the whole value
        {V::RockColour, "sh", "GY", "GY"},           // ... in its exact case
        {V::RockColour, "sh", "Vcol", "Vcol"},       // codes are searched case-sensitively
        {V::RockColour, "sh", "brn", "brn"},         // the claystone rule is not for shale
        {V::RockColour, "clyst", "brn", "cold"},
        {V::RockColour, "CLYST", "vcol", "cold"},
        {V::RockColour, "clyst", "lt gn", "cold"},
        {V::RockColour, "clyst", "gy", "gy"},
        {V::RockColour, "clyst", "cold", "cold"},
        {V::RockColour, "ss", "vcol", "vcol"},
        {V::RockColour, "sh", "", ""},
        // Detailed lithology: shale only, and "gn" is no old code here.
        {V::DetailedLithology, "sh", "m cold", "grn"},
        {V::DetailedLithology, "SH", "vcol", "grn"},
        {V::DetailedLithology, "sh", "dk gn", "dk gn"},
        {V::DetailedLithology, "sh", "gy", "gy"},
        {V::DetailedLithology, "clyst", "vcol", "vcol"},
        // Sample descriptions: whatever the rock.
        {V::SampleDescription, "ss", "vcol", "grn"},
        {V::SampleDescription, "", "lt cold", "grn"},
        {V::SampleDescription, "sh", "gn", "gn"},
        // Object types: in place, only in values that name a shale.
        {V::ObjectType, "", "sh m cold", "sh m grn"},
        {V::ObjectType, "", "sh cold x", "sh grn x"},
        {V::ObjectType, "", "cold sh", "grn sh"},
        {V::ObjectType, "", "sh vcol", "sh grn"},
        {V::ObjectType, "", "sh vcol cold", "sh vcol grn"},   // "cold" before "vcol"
        {V::ObjectType, "", "ss m cold", "ss m cold"},
        {V::ObjectType, "", "SH m cold", "SH m cold"},
        {V::ObjectType, "", "sh gy", "sh gy"},
        {V::ObjectType, "", "sh", "sh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rock) + " / " + c.value);
        CString value = c.value;
        RewriteLegacyColour(c.variant, c.rock, value);
        EXPECT_STREQ(value, c.expected);
    }
}

// Files before 3.3 get the repair, whatever their other numbers; 3.3 and later keep their codes.
// The rock colour and both category classes apply it as they read a record.
TEST(LegacyColour, AppliedToRecordsOfFilesBefore3_3)
{
    struct Case {
        const char* version;
        bool repaired;
    };
    const Case cases[] = {{"1.0", true},  {"2.5", true},   {"3.2", true},          {"3.2.9.9", true},
                          {"3.3", false}, {"4.0", false}, {"10.0.0.0", false}, {"2016.0.2.0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CLithRockColorSet colour(nullptr);
        colour.m_strFileVersion = c.version;
        EXPECT_EQ(HasLegacyColours(colour), c.repaired);
        LoadRecord(colour, HandMadeRecord(colour, 21, {{"MAJOR_ROCK_TYPE", TextField("sh")}, {"COLOR", TextField("vcol")}}));
        EXPECT_STREQ(colour.m_COLOR, c.repaired ? "grn" : "vcol");

        CLithCatSubInterval2Set sub(nullptr);
        sub.m_strFileVersion = c.version;
        LoadRecord(sub, HandMadeRecord(sub, 18, {{"OBJ_TYPE", TextField("sh m cold")}}));
        EXPECT_STREQ(sub.m_OBJ_TYPE, c.repaired ? "sh m grn" : "sh m cold");

        CLithCatTypeSet type(nullptr);
        type.m_strFileVersion = c.version;
        LoadRecord(type, HandMadeRecord(type, 15, {{"OBJ_TYPE", TextField("sh vcol")}}));
        EXPECT_STREQ(type.m_OBJ_TYPE, c.repaired ? "sh grn" : "sh vcol");
    }
}

} // namespace
