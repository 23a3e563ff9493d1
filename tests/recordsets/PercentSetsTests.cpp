// Percent layers and fills: fills of files before 7.1 collected as texts for the engine (once per
// record, also in an update section) and not stored themselves; current fills kept as read.
#include "recordsets/PercentSets.h"

#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rs_test::LoadRecord;
using rs_test::TextField;

std::string OldFill(const char* id, const char* red)
{
    return TextField(id) + TextField("x") + TextField(red) + TextField("0") + TextField("0") + TextField("0")
           + TextField("0") + TextField("255") + TextField("solid") + TextField("none");
}

// Reads `count` records of one stream with the set's Serialize, as a table section does.
void LoadRecords(CPercentFillSet& set, const std::string& bytes, int count)
{
    rs_test::ScratchFile scratch;
    {
        CFile file(scratch.Path(), CFile::modeCreate | CFile::modeWrite);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    }
    CFile file(scratch.Path(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    for (int i = 0; i < count; ++i)
        set.Serialize(ar);
    ar.Flush();
    EXPECT_EQ(file.GetPosition(), file.GetLength());
}

TEST(PercentSets, OlderFillsCollectedInFileOrder)
{
    for (const char* version : {"7.0.0.0", "7.0.9.9"}) {
        SCOPED_TRACE(version);
        CPercentFillSet fill(nullptr);
        fill.m_strFileVersion = version;
        LoadRecords(fill, OldFill("F1", "255") + OldFill("F2", "1") + OldFill("F3", "2"), 3);
        ASSERT_EQ(fill.m_astrLegacyFills.GetSize(), 3);
        EXPECT_STREQ(fill.m_astrLegacyFills[0], "0|0|255|255|0|0|none|F1|solid|");
        EXPECT_STREQ(fill.m_astrLegacyFills[1], "0|0|1|255|0|0|none|F2|solid|");
        EXPECT_STREQ(fill.m_astrLegacyFills[2], "0|0|2|255|0|0|none|F3|solid|");
        EXPECT_TRUE(fill.IsRecordEmpty());
        EXPECT_TRUE(fill.m_ID.IsEmpty());
        EXPECT_TRUE(fill.m_BG_COLOR_BLUE.m_strText.IsEmpty());
        EXPECT_TRUE(fill.m_GRADIENT.IsEmpty());
    }

    CPercentFillSet current(nullptr);
    current.m_strFileVersion = "7.1.0.0";
    EXPECT_EQ(LoadRecord(current, OldFill("F1", "255")), 0u);
    EXPECT_EQ(current.m_astrLegacyFills.GetSize(), 0);
    EXPECT_STREQ(current.m_ID, "F1");
    EXPECT_STREQ(current.m_LOG_ID, "x");
    EXPECT_STREQ(current.m_BG_COLOR_RED.m_strText, "255");
    EXPECT_STREQ(current.m_GRADIENT, "none");
}

TEST(PercentSets, KeyFilterAndAcceptance)
{
    CPercentSet layer(nullptr);
    layer.m_UWI = "W1";
    layer.BuildKeyFilter();
    EXPECT_TRUE(layer.m_strKeyFilter.IsEmpty());
    layer.m_ID = "7";
    layer.BuildKeyFilter();
    EXPECT_STREQ(layer.m_strKeyFilter, "UWI = 'W1' AND ID = '7'");
    EXPECT_TRUE(layer.AcceptImportedRecord());
}

class PercentSetsDatabase : public xfer_test::DatabaseTest {};

// An update section reads each record twice (once for its key); an old fill is collected once,
// and neither old fill becomes a row.
TEST_P(PercentSetsDatabase, OlderFillsOfAnUpdateSectionCollectedOnce)
{
    CPercentFillSet fill(&Db());
    rs_test::CreateTable(Db(), fill);
    rs_test::ScratchFile stream;
    {
        const std::string bytes = TextField("ZQ_PERCENT_FILL") + TextField("DELETE") + TextField("UPDATE")
                                  + std::string("\x02\x00", 2) + OldFill("F1", "255") + OldFill("F2", "1");
        CFile file(stream.Path(), CFile::modeCreate | CFile::modeWrite);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    }
    CFile file(stream.Path(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    CString table;
    ar >> table;
    fill.m_strServerKind = ServerKind();
    fill.m_strFileVersion = "7.0.0.0";
    CString error;
    ASSERT_TRUE(fill.ImportTable(&ar, nullptr, TRUE, &error)) << error.GetString();
    ASSERT_EQ(fill.m_astrLegacyFills.GetSize(), 2);
    EXPECT_STREQ(fill.m_astrLegacyFills[0], "0|0|255|255|0|0|none|F1|solid|");
    EXPECT_STREQ(fill.m_astrLegacyFills[1], "0|0|1|255|0|0|none|F2|solid|");
    EXPECT_EQ(CountRows("ZQ_PERCENT_FILL"), 0);
}

// The delete statement names the well when the well has layers, whether the set is closed, open on
// the well's first layer (as the export asks), walked past its rows, or open on a range without
// any of them; and no row when the well has none.
TEST_P(PercentSetsDatabase, DeleteStatementNamesTheWellWhenItHasLayers)
{
    {
        CPercentSet layers(&Db());
        rs_test::CreateTable(Db(), layers);
    }
    Execute({"INSERT INTO ZQ_PERCENT_LAYER (ID, UWI, TOP_DEPTH, BASE_DEPTH, PCTVAL) VALUES "
             "('a', 'W1', 10, 20, 5), ('b', 'W1', 100, 200, 6)"});
    const char* const range = "UWI = 'W1' AND (TOP_DEPTH >= 500 AND TOP_DEPTH < 600)";
    struct Case {
        const char* uwi;
        const char* filter;
        int moves;   // -1: not opened; else opened and moved on so many rows
        const char* where;
    };
    const Case cases[] = {
        {"W1", "UWI = 'W1'", -1, "UWI = 'W1'"}, {"W1", "UWI = 'W1'", 0, "UWI = 'W1'"},
        {"W1", "UWI = 'W1'", 1, "UWI = 'W1'"},  {"W1", "UWI = 'W1'", 2, "UWI = 'W1'"},
        {"W1", range, 0, range},                {"W2", "UWI = 'W2'", -1, "UWI = ''"},
        {"W2", "UWI = 'W2'", 0, "UWI = ''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " moved " + std::to_string(c.moves));
        CPercentSet set(&Db());
        set.m_strUWI = c.uwi;
        set.m_strFilter = c.filter;
        if (c.moves >= 0) {
            ASSERT_TRUE(set.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly));
            for (int i = 0; i < c.moves && !set.IsEOF(); ++i)
                set.MoveNext();
        }
        EXPECT_STREQ(set.GetDeleteStatement(), (std::string("DELETE FROM ZQ_PERCENT_LAYER  WHERE ") + c.where).c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, PercentSetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
