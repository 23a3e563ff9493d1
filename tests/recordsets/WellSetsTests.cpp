// The well header: the export records of ZQ_WELL and ZQ_WELL_SECTION (layout, version gates of
// older files, date repair, the trimmed UWI handed to later sections), the well's key filter and
// captions, and records carried through both databases.
#include "recordsets/WellSets.h"

#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using rs_test::DateField;
using rs_test::HandMadeRecord;
using rs_test::LoadRecord;
using rs_test::StoreRecord;
using rs_test::TextField;

const char kCurrentVersion[] = "2016.0.2.0";

// A record read in full is written back byte for byte: the writer and the reader agree with
// each other and with the binding order.
TEST(WellSets, RecordHoldsEveryColumnInBindingOrder)
{
    CWellSet well(nullptr);
    CWellSectionSet section(nullptr);
    for (CExtRecordset* set : {static_cast<CExtRecordset*>(&well), static_cast<CExtRecordset*>(&section)}) {
        SCOPED_TRACE(set->GetDefaultSQL().GetString());
        const std::string record = HandMadeRecord(*set, set->m_nFields);
        set->m_strFileVersion = kCurrentVersion;
        EXPECT_EQ(LoadRecord(*set, record), 0u);
        EXPECT_EQ(StoreRecord(*set), record);
    }
    EXPECT_STREQ(well.m_UWI, "f1");
    EXPECT_STREQ(well.m_SURFACE_LOCATION, "f78");
    EXPECT_STREQ(section.m_TODAY_PRINT_BASE_DEPTH.m_strText, "9.5");
}

// Older files carry fewer fields; the reader takes exactly those and leaves the later columns
// NULL, also where the set held values before (an updated well).
TEST(WellSets, OlderFilesCarryFewerFields)
{
    struct Case {
        const char* version;
        int fields;
    };
    const Case cases[] = {
        {"3.0.0.0", 68},  {"3.1", 69},       {"7.0.0.0", 69},   {"7.1.0.0", 72},     {"9.0.0.5", 72},
        {"9.0.0.9", 76},  {"10.0.0.0", 77},  {"11.0.0.0", 77},  {"12.0.0.0", 78},    {kCurrentVersion, 78},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CWellSet well(nullptr);
        const std::string full = HandMadeRecord(well, 78);
        well.m_strFileVersion = kCurrentVersion;
        LoadRecord(well, full);

        well.m_strFileVersion = c.version;
        const std::string next = TextField("next record");
        EXPECT_EQ(LoadRecord(well, HandMadeRecord(well, c.fields) + next), next.size());

        const CString gated[] = {well.m_WELL_STATUS,   well.m_UTM_NORTH.m_strText, well.m_UTM_EAST.m_strText,
                                 well.m_HOLE_ID,       well.m_ICP_LONGITUDE,       well.m_ICP_LATITUDE,
                                 well.m_ICP_NS,        well.m_ICP_EW,              well.m_RIG_NO.m_strText,
                                 well.m_SURFACE_LOCATION};
        for (int i = 0; i < 10; ++i) {
            const int column = 69 + i;
            if (column <= c.fields)
                EXPECT_STREQ(gated[i], rs_test::ValueFor(rs_test::Columns(well)[column - 1], column).c_str());
            else
                EXPECT_TRUE(gated[i].IsEmpty()) << "column " << column;
        }
    }
}

// Dates out of range become NULL; UWI and WELL_NAME lose trailing blanks and are handed to the
// later sections; the key filter is built from the trimmed UWI, quoted.
TEST(WellSets, ReadingRepairsDatesAndTrimsTheWell)
{
    CWellSet well(nullptr);
    well.m_strFileVersion = kCurrentVersion;
    const std::string record = HandMadeRecord(well, 78, {
        {"UWI", TextField("O'Brien 1  ")},
        {"WELL_NAME", TextField("Deep \t")},
        {"SPUD_DATE", DateField({1850, 6, 1, 0, 0, 0, 0})},
        {"RIG_RELEASE_DATE", DateField({2003, 4, 5, 6, 7, 8, 0})},
        {"CONFIDLTY_RM_DATE", DateField({})},           // a NULL date travels as zeros
        {"FINAL_DRILL_DATE", DateField({2003, 4, 40, 0, 0, 0, 0})},
    });
    EXPECT_EQ(LoadRecord(well, record), 0u);

    EXPECT_TRUE(well.IsFieldNull(&well.m_SPUD_DATE));
    EXPECT_TRUE(well.IsFieldNull(&well.m_CONFIDLTY_RM_DATE));
    EXPECT_TRUE(well.IsFieldNull(&well.m_FINAL_DRILL_DATE));
    EXPECT_FALSE(well.IsFieldNull(&well.m_RIG_RELEASE_DATE));
    EXPECT_EQ(well.m_RIG_RELEASE_DATE.day, 5);
    EXPECT_EQ(well.m_SPUD_DATE.year, 0);   // a NULL date reads as zeros

    EXPECT_STREQ(well.m_UWI, "O'Brien 1");
    EXPECT_STREQ(well.m_WELL_NAME, "Deep");
    EXPECT_STREQ(well.m_strWellUWI, "O'Brien 1");
    EXPECT_STREQ(well.m_strWellName, "Deep");
    EXPECT_STREQ(well.GetWellUWI(), "O'Brien 1");
    EXPECT_STREQ(well.GetWellName(), "Deep");
    well.BuildKeyFilter();
    EXPECT_STREQ(well.m_strKeyFilter, "UWI = 'O''Brien 1'");

    // Read a second time, as an update section does, the result is the same.
    EXPECT_EQ(LoadRecord(well, record), 0u);
    EXPECT_STREQ(well.m_strWellUWI, "O'Brien 1");
}

TEST(WellSets, CaptionsWorkingValuesAndOtherKeys)
{
    CWellSet well(nullptr);
    EXPECT_STREQ(well.GetFieldCaption("agent"), "Drilling Contractor");
    EXPECT_STREQ(well.GetFieldCaption("LICENSEE"), "Oil Company");
    EXPECT_STREQ(well.GetFieldCaption("WELL_NAME"), "");

    well.BuildKeyFilter();
    EXPECT_STREQ(well.m_strKeyFilter, "UWI = ''");

    well.m_lWorkValue1 = 4;
    well.m_lWorkValue3 = 9;
    well.m_strWorkText = "x";
    well.SetNull(nullptr, TRUE);
    EXPECT_EQ(well.m_lWorkValue1, 0);
    EXPECT_EQ(well.m_lWorkValue3, 0);
    EXPECT_TRUE(well.m_strWorkText.IsEmpty());

    // The section keeps the base key filter: the set's own filter.
    CWellSectionSet section(nullptr);
    section.m_strFilter = "UWI = 'W'";
    section.m_UWI = "other";
    section.BuildKeyFilter();
    EXPECT_STREQ(section.m_strKeyFilter, "UWI = 'W'");

    // The companion tables have no export record.
    CWell2Set well2(nullptr);
    well2.m_UWI = "W";
    EXPECT_EQ(StoreRecord(well2), "");
}

class WellSetsDatabase : public xfer_test::DatabaseTest {};

// A row read from the database is written as the record of its values (numbers without their
// trailing zeros), and the record stored into an empty table gives the same row again.
TEST_P(WellSetsDatabase, RecordsCarryRowsThroughTheDatabase)
{
    std::unique_ptr<CExtRecordset> sets[] = {std::make_unique<CWellSet>(&Db()),
                                             std::make_unique<CWellSectionSet>(&Db())};
    for (auto& set : sets) {
        SCOPED_TRACE(set->GetDefaultSQL().GetString());
        CreateTable(Db(), *set);
        const CString table = set->GetDefaultSQL();
        const CString row = rs_test::InsertDistinctRow(Db(), *set);

        ASSERT_TRUE(set->Open(CRecordset::dynaset));
        ASSERT_FALSE(set->IsEOF());
        const std::string record = StoreRecord(*set);
        EXPECT_EQ(record, HandMadeRecord(*set, set->m_nFields));
        set->Close();

        Execute({"DELETE FROM " + table});
        ASSERT_TRUE(set->Open(CRecordset::dynaset));
        set->AddNew();
        set->m_strFileVersion = kCurrentVersion;
        LoadRecord(*set, record);
        EXPECT_TRUE(set->Update());
        set->Close();
        EXPECT_EQ(CountRows(table, row), 1);
        EXPECT_EQ(CountRows(table), 1);
    }
}

// Records of an old file, updating an existing well or adding a new one: the columns the file
// lacks and the date it repairs are stored NULL; the columns it carries are stored.
TEST_P(WellSetsDatabase, OldRecordsStoreNullsForWhatTheyLack)
{
    CWellSet well(&Db());
    CreateTable(Db(), well);
    rs_test::InsertDistinctRow(Db(), well);
    const std::string spud1850 = DateField({1850, 1, 1, 0, 0, 0, 0});

    well.m_strFilter = "UWI = 'f1'";
    ASSERT_TRUE(well.Open(CRecordset::dynaset));
    ASSERT_FALSE(well.IsEOF());
    well.Edit();
    well.m_strFileVersion = "3.0";
    LoadRecord(well, HandMadeRecord(well, 68, {{"WELL_NAME", TextField("Renamed")}, {"SPUD_DATE", spud1850}}));
    EXPECT_TRUE(well.Update());

    well.AddNew();
    LoadRecord(well, HandMadeRecord(well, 68, {{"UWI", TextField("new")}, {"SPUD_DATE", spud1850}}));
    EXPECT_TRUE(well.Update());
    well.Close();

    const char* lacking = "SPUD_DATE IS NULL AND WELL_STATUS IS NULL AND UTM_NORTH IS NULL AND UTM_EAST IS NULL AND "
                          "HOLE_ID IS NULL AND ICP_LONGITUDE IS NULL AND ICP_LATITUDE IS NULL AND ICP_NS IS NULL AND "
                          "ICP_EW IS NULL AND RIG_NO IS NULL AND SURFACE_LOCATION IS NULL AND REMARK = 'f68' AND "
                          "LOGGER_TVD = 67.5";
    EXPECT_EQ(CountRows("ZQ_WELL", CString("UWI = 'f1' AND WELL_NAME = 'Renamed' AND ") + lacking), 1);
    EXPECT_EQ(CountRows("ZQ_WELL", CString("UWI = 'new' AND ") + lacking), 1);
}

// The well header goes out and comes back through table sections: ZQ_WELL as an update section
// whose rows find their well by the key filter (a UWI with an apostrophe included) or are added,
// ZQ_WELL_SECTION as an insert section that first deletes the rows of the wells it carries.
TEST_P(WellSetsDatabase, SectionsRoundTrip)
{
    CWellSet well(&Db());
    CWellSectionSet section(&Db());
    CreateTable(Db(), well);
    CreateTable(Db(), section);
    const CString wellRow = rs_test::InsertDistinctRow(Db(), well);
    const CString sectionRow = rs_test::InsertDistinctRow(Db(), section);
    Execute({"INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('O''Brien', 'ob')",
             "INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('other', 'kept')",
             "INSERT INTO ZQ_WELL_SECTION (UWI, VERT_PRINT_TOP_DEPTH) VALUES ('other', 1)"});

    rs_test::ScratchFile stream;
    well.m_strFilter = "UWI = 'f1' OR UWI = 'O''Brien'";
    section.m_strFilter = "UWI = 'f1'";
    ASSERT_TRUE(rs_test::ExportSections(stream.Path(), {{&well, FALSE}, {&section, TRUE}}));

    // The database moves on: the wells are renamed, one loses its spud date, and the well gets a
    // second section row.
    Execute({"UPDATE ZQ_WELL SET WELL_NAME = 'changed', SPUD_DATE = NULL WHERE UWI <> 'other'",
             "INSERT INTO ZQ_WELL_SECTION (UWI, VERT_PRINT_TOP_DEPTH) VALUES ('f1', 5)"});
    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), kCurrentVersion, "f1"));
    EXPECT_EQ(CountRows("ZQ_WELL", wellRow), 1);
    EXPECT_EQ(CountRows("ZQ_WELL", "UWI = 'O''Brien' AND WELL_NAME = 'ob'"), 1);
    EXPECT_EQ(CountRows("ZQ_WELL", "UWI = 'other' AND WELL_NAME = 'kept'"), 1);
    EXPECT_EQ(CountRows("ZQ_WELL"), 3);
    EXPECT_EQ(CountRows("ZQ_WELL_SECTION", sectionRow), 1);
    EXPECT_EQ(CountRows("ZQ_WELL_SECTION", "UWI = 'f1'"), 1);
    EXPECT_EQ(CountRows("ZQ_WELL_SECTION", "UWI = 'other'"), 1);

    // Where the well is missing, the update section adds it.
    Execute({"DELETE FROM ZQ_WELL WHERE UWI = 'f1'"});
    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), kCurrentVersion, "f1"));
    EXPECT_EQ(CountRows("ZQ_WELL", wellRow), 1);
    EXPECT_EQ(CountRows("ZQ_WELL"), 3);
}

INSTANTIATE_TEST_SUITE_P(Databases, WellSetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
