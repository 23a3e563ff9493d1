// Sample descriptions and their category lines: the colour repair of files before 3.3 (whatever
// the rock), a long description text through the record, and the key filters.
#include "recordsets/SampleSets.h"

#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rs_test::HandMadeRecord;
using rs_test::LoadRecord;
using rs_test::StoreRecord;
using rs_test::TextField;

TEST(SampleSets, ColourOfOlderFilesRepairedWhateverTheRock)
{
    struct Case {
        const char* version;
        const char* rock;
        const char* colour;
        const char* stored;
    };
    // Below 3.3 the colours "vcol", "m cold" and "dk cold" become "grn" for any rock. "3.10" still
    // counts as older, so versions compare part by part as numbers, not as text. "VCOL" and "lt
    // gy" stay as read, and from 3.3 no colour is changed.
    const Case cases[] = {
        {"2.5", "ss", "vcol", "grn"},         {"3.2", "lst", "m cold", "grn"},   {"3.2", "SH", "dk cold", "grn"},
        {"3.10", "ss", "vcol", "grn"},        {"3.0", "ss", "lt gy", "lt gy"},   {"3.2", "ss", "VCOL", "VCOL"},
        {"3.3", "ss", "vcol", "vcol"},        {"2016.0.2.0", "sh", "m cold", "m cold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.rock + " " + c.colour);
        CSampleDescSet desc(nullptr);
        desc.m_strFileVersion = c.version;
        const std::string record =
            HandMadeRecord(desc, 97, {{"ROCK_TYPE", TextField(c.rock)}, {"COLOR", TextField(c.colour)}});
        EXPECT_EQ(LoadRecord(desc, record), 0u);
        EXPECT_STREQ(desc.m_COLOR, c.stored);
        EXPECT_STREQ(desc.m_ROCK_TYPE, c.rock);
    }
}

TEST(SampleSets, LongDescriptionTravelsWhole)
{
    CSampleDescSet desc(nullptr);
    desc.m_UWI = "W1";
    desc.m_PRM_SUFFIX_CMT = "last comment";
    std::string text;
    for (int i = 0; text.size() < 6000; ++i)
        text += "grain " + std::to_string(i) + ", ";
    desc.m_SAMPLE_DESC = text.c_str();
    const std::string record = StoreRecord(desc);
    // The comment field must be followed directly by the description text, whole, in the stored
    // record.
    EXPECT_NE(record.find(TextField("last comment") + TextField(text)), std::string::npos);

    CSampleDescSet read(nullptr);
    read.m_strFileVersion = "2016.0.2.0";
    EXPECT_EQ(LoadRecord(read, record), 0u);
    EXPECT_EQ(read.m_SAMPLE_DESC.str(), text);
    EXPECT_STREQ(read.m_PRM_SUFFIX_CMT, "last comment");
}

TEST(SampleSets, KeyFilters)
{
    CSampleDescSet desc(nullptr);
    desc.m_UWI = "W1";
    desc.m_TOP_DEPTH.m_strText = "100.00";
    desc.m_BASE_DEPTH.m_strText = "105.50";
    desc.BuildKeyFilter();
    // Without a rock type there is no key, even with well and depths set.
    EXPECT_TRUE(desc.m_strKeyFilter.IsEmpty());
    desc.m_ROCK_TYPE = "ss";
    desc.BuildKeyFilter();
    EXPECT_STREQ(desc.m_strKeyFilter, "UWI = 'W1' AND TOP_DEPTH = 100.00 AND BASE_DEPTH = 105.50 AND ROCK_TYPE = 'ss'");
    desc.m_ROCK_TYPE = "s's";
    // A depth that is not a number goes in quoted, and the apostrophe in the rock type is doubled.
    desc.m_BASE_DEPTH.m_strText = "1; DROP TABLE X";
    desc.BuildKeyFilter();
    EXPECT_STREQ(desc.m_strKeyFilter,
                 "UWI = 'W1' AND TOP_DEPTH = 100.00 AND BASE_DEPTH = '1; DROP TABLE X' AND ROCK_TYPE = 's''s'");

    CSampleDataSet line(nullptr);
    line.m_UWI = "W1";
    line.m_TOP_DEPTH.m_strText = "100";
    line.m_BASE_DEPTH.m_strText = "105.5";
    line.m_ROCK_TYPE = "ss";
    line.m_CATEGORY = "ACC";
    line.BuildKeyFilter();
    // A category line has no key until its OBJ_TYPE is set.
    EXPECT_TRUE(line.m_strKeyFilter.IsEmpty());
    line.m_OBJ_TYPE = "pyr";
    line.BuildKeyFilter();
    EXPECT_STREQ(line.m_strKeyFilter, "UWI = 'W1' AND TOP_DEPTH = 100 AND BASE_DEPTH = 105.5 AND ROCK_TYPE = 'ss' "
                                      "AND CATEGORY = 'ACC' AND OBJ_TYPE = 'pyr'");

    // The line keeps its default import method, which reads back as 2, while the description set
    // to 1 reports 1.
    EXPECT_EQ(line.GetImportMethod(), 2);
    desc.m_nImportMethod = 1;
    EXPECT_EQ(desc.GetImportMethod(), 1);
}

} // namespace
