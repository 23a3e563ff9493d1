// Well location and business associates: the survey-coordinate record (layout, the coordinate
// kind of older files), the key filters of all five classes, the metes-and-bounds observation
// number, and survey coordinates carried through both databases.
#include "recordsets/LocationSets.h"

#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

namespace {

using rs_test::HandMadeRecord;
using rs_test::LoadRecord;
using rs_test::StoreRecord;
using rs_test::TextField;

TEST(LocationSets, SurveyCoordinateRecordAndTheCoordinateKindOfOlderFiles)
{
    CSurveyCoordsSet coords(nullptr);
    const std::string full = HandMadeRecord(coords, 24);
    coords.m_strFileVersion = "2016.0.2.0";
    EXPECT_EQ(LoadRecord(coords, full), 0u);
    EXPECT_EQ(StoreRecord(coords), full);
    EXPECT_STREQ(coords.m_COORD_TYPE.m_strText, "24.5");

    // A file that carries COORD_TYPE keeps it, also when it is empty.
    EXPECT_EQ(LoadRecord(coords, HandMadeRecord(coords, 24, {{"COORD_TYPE", TextField("")}})), 0u);
    EXPECT_TRUE(coords.m_COORD_TYPE.m_strText.IsEmpty());

    // Older files end after RANGE; the kind becomes 1.
    const std::string next = TextField("next record");
    for (const char* version : {"2016.0.0.0", "2016.0.1.9", "9.0.0.0"}) {
        SCOPED_TRACE(version);
        coords.m_strFileVersion = version;
        EXPECT_EQ(LoadRecord(coords, HandMadeRecord(coords, 23) + next), next.size());
        EXPECT_STREQ(coords.m_RANGE.m_strText, "23.5");
        EXPECT_STREQ(coords.m_COORD_TYPE.m_strText, "1");
    }
}

TEST(LocationSets, KeyFilters)
{
    CSurveyCoordsSet coords(nullptr);
    coords.BuildKeyFilter();
    EXPECT_STREQ(coords.m_strKeyFilter, "");
    coords.m_UWI = "O'Brien";
    coords.BuildKeyFilter();
    EXPECT_STREQ(coords.m_strKeyFilter, "UWI = 'O''Brien' ");

    CBusinessAssociateSet associate(nullptr);
    associate.m_strKeyFilter = "stale";
    associate.BuildKeyFilter();
    EXPECT_STREQ(associate.m_strKeyFilter, "");
    associate.m_ID = "A7";
    associate.BuildKeyFilter();
    EXPECT_STREQ(associate.m_strKeyFilter, "ID = 'A7'");

    // The node tables build their filter from their key columns even when those are empty.
    CNodeSet node(nullptr);
    node.m_node_id = "N1";
    node.BuildKeyFilter();
    EXPECT_STREQ(node.m_strKeyFilter, "node_id = 'N1' AND loc_qual = ''");

    CDLSNTSSet dls(nullptr);
    dls.m_n_node_id = "N1";
    dls.m_source = "it's";
    dls.m_n_loc_qual = "Q";
    dls.m_loc_obs_no = "2";
    dls.BuildKeyFilter();
    EXPECT_STREQ(dls.m_strKeyFilter,
                 "n_node_id = 'N1' AND source = 'it''s' AND n_loc_qual = 'Q' AND loc_obs_no = '2'");

    CMetesBoundsSet bounds(nullptr);
    bounds.m_n_node_id = "N1";
    bounds.BuildKeyFilter();
    EXPECT_STREQ(bounds.m_strKeyFilter, "n_node_id = 'N1' AND n_loc_qual = '' AND loc_obs_no = ''");
}

TEST(LocationSets, IdAssignmentAndRecordsOfTheUntransferredTables)
{
    CMetesBoundsSet bounds(nullptr);
    bounds.SetNull(&bounds.m_loc_obs_no, TRUE);
    EXPECT_TRUE(bounds.AssignNextID());
    EXPECT_STREQ(bounds.m_loc_obs_no, "1.0");
    EXPECT_FALSE(bounds.IsFieldNull(&bounds.m_loc_obs_no));

    CBusinessAssociateSet associate(nullptr);
    CNodeSet node(nullptr);
    CDLSNTSSet dls(nullptr);
    associate.m_ID = "A7";
    node.m_node_id = "N1";
    dls.m_n_node_id = "N1";
    for (CExtRecordset* set : {static_cast<CExtRecordset*>(&associate), static_cast<CExtRecordset*>(&node),
                               static_cast<CExtRecordset*>(&dls), static_cast<CExtRecordset*>(&bounds)}) {
        SCOPED_TRACE(set->GetDefaultSQL().GetString());
        EXPECT_TRUE(set->AssignNextID());
        EXPECT_EQ(StoreRecord(*set), "");
    }
    EXPECT_STREQ(associate.m_ID, "A7");
    EXPECT_STREQ(node.m_node_id, "N1");
}

class LocationSetsDatabase : public xfer_test::DatabaseTest {};

// Survey coordinates read from the database are written as the record of their values, and the
// record of an older file is stored with the coordinate kind 1.
TEST_P(LocationSetsDatabase, SurveyCoordinatesThroughTheDatabase)
{
    CSurveyCoordsSet coords(&Db());
    CreateTable(Db(), coords);
    rs_test::InsertDistinctRow(Db(), coords);
    ASSERT_TRUE(coords.Open(CRecordset::dynaset));
    ASSERT_FALSE(coords.IsEOF());
    const std::string record = StoreRecord(coords);
    EXPECT_EQ(record, HandMadeRecord(coords, 24));

    coords.AddNew();
    coords.m_strFileVersion = "2016.0.0.0";
    LoadRecord(coords, HandMadeRecord(coords, 23, {{"UWI", TextField("old")}}));
    EXPECT_TRUE(coords.Update());
    coords.Close();
    EXPECT_EQ(CountRows("ZQ_SURVEY_COORDS", "UWI = 'old' AND COORD_TYPE = 1 AND DEG_N = 16.5"), 1);
}

// Survey coordinates go out as an insert section of the well and come back in place of the rows
// the well has by then; another well's rows stay.
TEST_P(LocationSetsDatabase, SectionRoundTrip)
{
    CSurveyCoordsSet coords(&Db());
    CreateTable(Db(), coords);
    const CString row = rs_test::InsertDistinctRow(Db(), coords);
    Execute({"INSERT INTO ZQ_SURVEY_COORDS (UWI, EAST, COORD_TYPE) VALUES ('f1', 12.25, 2)",
             "INSERT INTO ZQ_SURVEY_COORDS (UWI, EAST) VALUES ('other', 1)"});

    rs_test::ScratchFile stream;
    coords.m_strFilter = "UWI = 'f1'";
    ASSERT_TRUE(rs_test::ExportSections(stream.Path(), {{&coords, TRUE}}));

    Execute({"UPDATE ZQ_SURVEY_COORDS SET EAST = 99, COORD_TYPE = NULL WHERE UWI = 'f1'",
             "INSERT INTO ZQ_SURVEY_COORDS (UWI, EAST) VALUES ('f1', 7)"});
    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), "2016.0.2.0", "f1"));
    EXPECT_EQ(CountRows("ZQ_SURVEY_COORDS", row), 1);
    EXPECT_EQ(CountRows("ZQ_SURVEY_COORDS", "UWI = 'f1' AND EAST = 12.25 AND COORD_TYPE = 2"), 1);
    EXPECT_EQ(CountRows("ZQ_SURVEY_COORDS", "UWI = 'f1'"), 2);
    EXPECT_EQ(CountRows("ZQ_SURVEY_COORDS", "UWI = 'other'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Databases, LocationSetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
