// Display types, fonts and graphics: the graphics layouts of 4.x, 5.0 and current files, the
// twin refusal, rich-text fonts of files before 9.0.0.7 and their character formats (OFFSET
// quoted on PostgreSQL), key filters, and the sequence of colour and layer types.
#include "recordsets/DisplaySets.h"
#include "recordsets/SystemSets.h"

#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using rs_test::HandMadeRecord;
using rs_test::LoadRecord;
using rs_test::StoreRecord;
using rs_test::TextField;

// Builds a long-binary field as the records lay it out: a 4-byte little-endian length, then the
// bytes. For example, "PIC" gives 03 00 00 00 'P' 'I' 'C'.
std::string Picture(const std::string& bytes)
{
    std::string field(4, '\0');
    for (int i = 0; i < 4; ++i)
        field[static_cast<size_t>(i)] = static_cast<char>((bytes.size() >> (8 * i)) & 0xFF);
    return field + bytes;
}

TEST(DisplaySets, GraphicsLayouts)
{
    // Six text fields that, in the 5.0 and current layouts, start with TOP_DEPTH, so the first
    // one, "1", lands there.
    const std::string six = TextField("1") + TextField("2") + TextField("3") + TextField("4") + TextField("5")
                            + TextField("6");
    {
        CGraphicsSet graphic(nullptr);
        graphic.m_strFileVersion = "4.9";
        // A 4.9 file carries no graphics fields: nothing is consumed, "next" stays unread, and the
        // members get their fallback values.
        EXPECT_EQ(LoadRecord(graphic, TextField("next")), TextField("next").size());
        EXPECT_STREQ(graphic.m_GROUP_ID, "0");
        EXPECT_STREQ(graphic.m_GRAPHICS_POSX.m_strText, "0.0000");
        EXPECT_TRUE(graphic.m_TOP_DEPTH.m_strText.IsEmpty());
    }
    {
        CGraphicsSet graphic(nullptr);
        graphic.m_strFileVersion = "5.0";
        // Preset so the load can show that a 5.0 record leaves GRAPHICS_POSX untouched, while
        // GROUP_ID is still forced to "0".
        graphic.m_GRAPHICS_POSX.m_strText = "kept";
        // The 5.0 layout has UWI and three further texts before the six fields, then the picture,
        // then REMARK.
        const std::string record = TextField("W1") + TextField("a") + TextField("b") + TextField("c") + six
                                   + Picture("PIC") + TextField("remark");
        EXPECT_EQ(LoadRecord(graphic, record), 0u);
        EXPECT_STREQ(graphic.m_GROUP_ID, "0");
        EXPECT_STREQ(graphic.m_TOP_DEPTH.m_strText, "1");
        EXPECT_STREQ(graphic.m_REMARK, "remark");
        EXPECT_STREQ(graphic.m_GRAPHICS_POSX.m_strText, "kept");
    }
    for (const char* version : {"10.0.0.13", "10.0.0.14"}) {
        CGraphicsSet graphic(nullptr);
        graphic.m_strFileVersion = version;
        const bool posx = CString(version) == "10.0.0.14";
        const std::string record = TextField("W1") + TextField("G") + six + Picture("PIC") + TextField("r")
                                   + (posx ? TextField("1.5") : "");
        EXPECT_EQ(LoadRecord(graphic, record), 0u);
        EXPECT_STREQ(graphic.m_GRAPHICS_POSX.m_strText, posx ? "1.5" : "");
        if (posx) {
            EXPECT_EQ(StoreRecord(graphic), record);   // the current layout, picture before REMARK
        }
    }
}

TEST(DisplaySets, RichFonts)
{
    CRichFontSet font(nullptr);
    font.m_strFileVersion = "9.0.0.6";
    font.m_FAMILY = "kept";
    EXPECT_EQ(LoadRecord(font, TextField("next")), TextField("next").size());
    EXPECT_STREQ(font.m_FAMILY, "kept");
    font.m_strFileVersion = "9.0.0.7";
    EXPECT_EQ(LoadRecord(font, HandMadeRecord(font, 28)), 0u);

    font.m_UWI = "W1";
    font.m_TYPE = "T";
    // The key needs UWI. TYPE is added only when set, and without UWI no filter is built even if
    // TYPE is set.
    font.BuildKeyFilter();
    EXPECT_STREQ(font.m_strKeyFilter, "UWI = 'W1' AND TYPE = 'T'");
    font.m_TYPE.Empty();
    font.BuildKeyFilter();
    EXPECT_STREQ(font.m_strKeyFilter, "UWI = 'W1'");
    font.m_UWI.Empty();
    font.m_TYPE = "T";
    font.BuildKeyFilter();
    EXPECT_TRUE(font.m_strKeyFilter.IsEmpty());

    CHARFORMAT2 format;
    format.sSpacing = -20;
    format.wWeight = 700;
    // All bits set checks that the colour is written as unsigned decimal text, "4294967295", and
    // read back unchanged.
    format.crTextColor = 0xFFFFFFFF;
    std::strcpy(format.szFaceName, "Arial");
    font.SetCharFormat(&format);
    EXPECT_STREQ(font.m_SPACING.m_strText, "-20");
    EXPECT_STREQ(font.m_WEIGHT.m_strText, "700");
    EXPECT_STREQ(font.m_TXT_CLR.m_strText, "4294967295");
    EXPECT_STREQ(font.m_FAMILY, "Arial");
    // Reading back truncates the height, so "240.9" gives 240. The 40-character family is cut to
    // 31 characters, since szFaceName holds 32 characters including the terminator.
    font.m_HEIGHT.SetText("240.9");
    font.m_FAMILY = CString('x', 40);
    CHARFORMAT2 back;
    font.GetCharFormat(&back);
    EXPECT_EQ(back.yHeight, 240);
    EXPECT_EQ(back.sSpacing, -20);
    EXPECT_EQ(back.crTextColor, 0xFFFFFFFFu);
    EXPECT_EQ(std::strlen(back.szFaceName), 31u);   // cut to fit
}

TEST(DisplaySets, KeyFilters)
{
    CColorTypeSet color(nullptr);
    color.m_ID.m_strText = "3";
    color.BuildKeyFilter();
    // The colour ID is quoted in the key even though it is held as decimal text.
    EXPECT_STREQ(color.m_strKeyFilter, "ID = '3'");
    CGraphicsSet graphic(nullptr);
    graphic.m_UWI = "W'1";
    graphic.m_GROUP_ID = "G";
    graphic.BuildKeyFilter();
    // The quote in the well name is doubled in the filter.
    EXPECT_STREQ(graphic.m_strKeyFilter, "UWI = 'W''1' AND GROUP_ID = 'G'");
}

class DisplaySetsDatabase : public xfer_test::DatabaseTest {};

// Two records of one section with the same well, group and top depth store one row; a graphic
// with a zero-length picture is stored with GRAPHIC NULL.
TEST_P(DisplaySetsDatabase, GraphicsTwinsAndEmptyPictures)
{
    CGraphicsSet graphics(&Db());
    CreateTable(Db(), graphics);
    rs_test::ScratchFile stream;
    {
        CFile file(stream.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        // The section header is written by hand: a marker, the table name, two mode words, and a
        // count of 3 to match the three records serialized below.
        ar << CString("[TABLE]") << CString("ZQ_GRAPHICS") << CString("DELETE") << CString("INSERT")
           << static_cast<WORD>(3);
        // The second record at depth 10 repeats the first one's well, group and depth, so only two
        // rows arrive. No record sets a picture, so both rows have GRAPHIC NULL.
        for (const char* top : {"10", "10", "20"}) {
            CGraphicsSet record(nullptr);
            record.m_UWI = "W1";
            record.m_GROUP_ID = "G";
            record.m_TOP_DEPTH.m_strText = top;
            record.m_REMARK = top;
            record.Serialize(ar);
        }
        ar.Close();
    }
    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), "2016.0.2.0", "W1"));
    EXPECT_EQ(CountRows("ZQ_GRAPHICS"), 2);
    EXPECT_EQ(CountRows("ZQ_GRAPHICS", "GRAPHIC IS NULL"), 2);
}

// A twin is what the database finds, whether the table held graphics of the well or not: a depth
// written otherwise, a group differing in case, a depth close by, another well's stored graphic;
// pictures are stored with their bytes.
TEST_P(DisplaySetsDatabase, GraphicsTwinsAcrossWellsGroupsAndDepths)
{
    CGraphicsSet graphics(&Db());
    CreateTable(Db(), graphics);
    // This row of another well, at depth 5, is the stored graphic that the case "W2 G 5" must find
    // as its twin.
    Execute({"INSERT INTO ZQ_GRAPHICS (UWI, GROUP_ID, TOP_DEPTH, REMARK) VALUES ('W2', 'G', 5, 'before')"});
    struct Case {
        const char* uwi;
        const char* group;
        const char* top;
        bool stored;
    };
    // "10.00" equals 10 as a number, so it is a twin and not stored, while the group "g" is stored
    // as a row of its own. "20.004" is stored beside 20, and the second "20" is a twin of the
    // first. That leaves five new rows beside the W2 row.
    const Case cases[] = {{"W1", "G", "10", true},   {"W1", "G", "10.00", false}, {"W1", "g", "10", true},
                          {"W2", "G", "5", false},   {"W2", "G", "6", true},      {"W1", "G", "20", true},
                          {"W1", "G", "20.004", true}, {"W1", "G", "20", false}};
    // The length 7 is passed so the embedded NUL survives. The picture mixes a backslash, a double
    // quote, braces, a comma, a NUL and 0xFF with 5000 'p' bytes, and all of it must come back
    // byte for byte.
    const std::string picture = std::string("\\\"{},\x00\xFF", 7) + std::string(5000, 'p');
    rs_test::ScratchFile stream;
    {
        CFile file(stream.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << CString("[TABLE]") << CString("ZQ_GRAPHICS") << CString("DELETE") << CString("INSERT")
           << static_cast<WORD>(std::size(cases));
        for (size_t i = 0; i < std::size(cases); ++i) {
            CGraphicsSet record(nullptr);
            record.m_UWI = cases[i].uwi;
            record.m_GROUP_ID = cases[i].group;
            record.m_TOP_DEPTH.m_strText = cases[i].top;
            record.m_REMARK = std::to_string(i).c_str();
            // The picture goes into movable global memory because the test fills and reads m_hData
            // only through GlobalLock and GlobalUnlock.
            record.m_GRAPHIC.m_hData = GlobalAlloc(GMEM_MOVEABLE, picture.size());
            std::memcpy(GlobalLock(record.m_GRAPHIC.m_hData), picture.data(), picture.size());
            GlobalUnlock(record.m_GRAPHIC.m_hData);
            record.m_GRAPHIC.m_dwDataLength = picture.size();
            record.Serialize(ar);
        }
        ar.Close();
    }
    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), "2016.0.2.0", "W1"));
    // The count starts at 1 for the W2 row inserted before the import.
    int stored = 1;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CountRows("ZQ_GRAPHICS", ("REMARK = '" + std::to_string(i) + "'").c_str()), cases[i].stored ? 1 : 0);
        stored += cases[i].stored ? 1 : 0;
    }
    EXPECT_EQ(CountRows("ZQ_GRAPHICS"), stored);
    CGraphicsSet read(&Db());
    // The first case's row is read back to compare its stored picture with the bytes written.
    read.m_strFilter = "REMARK = '0'";
    ASSERT_TRUE(read.Open());
    ASSERT_FALSE(read.IsEOF());
    ASSERT_EQ(read.m_GRAPHIC.m_dwDataLength, picture.size());
    EXPECT_EQ(std::memcmp(GlobalLock(read.m_GRAPHIC.m_hData), picture.data(), picture.size()), 0);
    GlobalUnlock(read.m_GRAPHIC.m_hData);
}

// Rich-text fonts travel through the database, OFFSET included (a reserved word on PostgreSQL).
TEST_P(DisplaySetsDatabase, RichFontsRoundTrip)
{
    CRichFontSet fonts(&Db());
    CreateTable(Db(), fonts);
    const CString row = rs_test::InsertDistinctRow(Db(), fonts);
    // InsertDistinctRow puts "f1" in the first column, so this filter exports the single row just
    // inserted.
    fonts.m_strFilter = "UWI = 'f1'";
    rs_test::ScratchFile stream;
    ASSERT_TRUE(rs_test::ExportSections(stream.Path(), {{&fonts, TRUE}}));
    Execute({"DELETE FROM ZQ_RCH_FONTS"});
    // The returned condition names every column's value, so finding it once shows each column,
    // OFFSET included, survived the export, the delete and the import.
    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), "2016.0.2.0", "f1"));
    EXPECT_EQ(CountRows("ZQ_RCH_FONTS", row), 1);
}

TEST_P(DisplaySetsDatabase, SequenceGivesTheNextIdentifier)
{
    CSystemSetupSet setup(&Db());
    CSequenceSet sequence(&Db());
    CColorTypeSet color(&Db());
    CreateTable(Db(), setup);
    CreateTable(Db(), sequence);
    // Each type class draws its ID from its own named sequence row: colours from 'COLOR', layer
    // types from 'DOC LAYER TYPE'.
    Execute({"INSERT INTO ZQ_SEQUENCE (NAME, NEXT_VALUE) VALUES ('COLOR', 17)",
             "INSERT INTO ZQ_SEQUENCE (NAME, NEXT_VALUE) VALUES ('DOC LAYER TYPE', 4)"});
    EXPECT_TRUE(color.AssignNextID());
    EXPECT_STREQ(color.m_ID.m_strText, "17");
    // AssignNextID hands out the stored value, 17, and leaves 18 in the row for the next call.
    EXPECT_EQ(CountRows("ZQ_SEQUENCE", "NAME = 'COLOR' AND NEXT_VALUE = 18"), 1);
    CLayerTypeSet layer(&Db());
    EXPECT_TRUE(layer.AssignNextID());
    EXPECT_STREQ(layer.m_ID.m_strText, "4");
}

INSTANTIATE_TEST_SUITE_P(Databases, DisplaySetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
