// A described well carried through an export stream and back on each database: sample
// descriptions with a long text and their category lines, description texts and summaries,
// detailed lithology (its group in an update section, polygons, scales of five decimals,
// accessories), generic groups and records with the fill types they use, percent layers and
// fills.
#include "recordsets/DetLithologySets.h"
#include "recordsets/GenericFillSets.h"
#include "recordsets/GeologyTextSets.h"
#include "recordsets/PercentSets.h"
#include "recordsets/SampleSets.h"

#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class DescribedWellDatabase : public xfer_test::DatabaseTest {};

TEST_P(DescribedWellDatabase, RoundTrip)
{
    struct Table {
        std::unique_ptr<CExtRecordset> set;
        const char* filter;
        BOOL insertMode;
        CString row;
    };
    std::vector<Table> tables;
    auto add = [&](CExtRecordset* set, const char* filter, BOOL insertMode = TRUE) {
        tables.push_back(Table{std::unique_ptr<CExtRecordset>(set), filter, insertMode, CString()});
    };
    // InsertDistinctRow gives column i the value "f<i>": the well is "f1" where UWI comes first.
    add(new CSampleDescSet(&Db()), "UWI = 'f1'");
    add(new CSampleDataSet(&Db()), "UWI = 'f1'");
    add(new CGeologyDescTextSet(&Db()), "UWI = 'f1'");
    add(new CLithDescSummarySet(&Db()), "UWI = 'f1'");
    add(new CDetLithologyGroupSet(&Db()), "UWI = 'f1'", FALSE);
    add(new CDetLithologySet(&Db()), "UWI = 'f1'");
    add(new CDetLithScaleSet(&Db()), "UWI = 'f1'");
    add(new CDetAccessorySet(&Db()), "UWI = 'f1'");
    add(new CGenericGroupSet(&Db()), "UWI = 'f1'");
    add(new CGenericSet(&Db()), "UWI = 'f1'");
    add(new CFillTypesSet(&Db()), "");
    add(new CPercentSet(&Db()), "UWI = 'f2'");
    add(new CPercentFillSet(&Db()), "LOG_ID = 'f2'");
    for (Table& t : tables) {
        rs_test::CreateTable(Db(), *t.set);
        t.row = rs_test::InsertDistinctRow(Db(), *t.set);
        t.set->m_strFilter = t.filter;
    }
    std::string longText;
    for (int i = 0; longText.size() < 5000; ++i)
        longText += "fine grained quartz " + std::to_string(i) + "; ";
    const CString longDesc = ("SAMPLE_DESC = '" + longText + "'").c_str();
    Execute({("INSERT INTO ZQ_SAMPLE_DESCRIPTION (UWI, TOP_DEPTH, BASE_DEPTH, ROCK_TYPE, SAMPLE_DESC) "
              "VALUES ('f1', 1, 2, 'ss', '" + longText + "')").c_str(),
             "INSERT INTO ZQ_DET_LITHOLOGY_SCALE (UWI, GROUP_ID, TOP_DEPTH, BASE_DEPTH, LEFT_SCALE, RIGHT_SCALE) "
             "VALUES ('f1', 'f2', 1, 2, 0.00125, 1)",
             // The well's generic record of the fill type (f1, f2) in the ending of older files.
             "INSERT INTO ZQ_GENERIC_CATEGORY (UWI, GROUP_ID, FILL_ID, TOP_DEPTH) VALUES ('f1', 'f1', 'f2   []', 7)",
             "INSERT INTO ZQ_FACIES_FILL_TYPES (GROUP_ID, FILL_ID) VALUES ('f9', 'other')"});

    rs_test::ScratchFile stream;
    {
        CFile file(stream.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        for (Table& t : tables) {
            t.set->m_strUWI = "f1";
            if (t.set->GetDefaultSQL() == "ZQ_PERCENT_LAYER")
                t.set->m_strUWI = "f2";
            t.set->m_strLogID = "f2";
            ASSERT_TRUE(t.set->ExportTable(&ar, t.insertMode, nullptr)) << t.set->GetDefaultSQL().GetString();
        }
        ar.Close();
    }
    for (Table& t : tables)
        Execute({"DELETE FROM " + t.set->GetDefaultSQL()});

    // Read with the wells and the log the sections were written for.
    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), "2016.0.2.0", "f1", nullptr,
                                        [](CExtRecordset& set) {
                                            if (set.GetDefaultSQL() == "ZQ_PERCENT_LAYER")
                                                set.m_strUWI = "f2";
                                            set.m_strLogID = "f2";
                                        }));
    for (Table& t : tables) {
        SCOPED_TRACE(t.set->GetDefaultSQL().GetString());
        EXPECT_EQ(CountRows(t.set->GetDefaultSQL(), t.row), 1);
    }
    EXPECT_EQ(CountRows("ZQ_SAMPLE_DESCRIPTION", longDesc), 1);
    EXPECT_EQ(CountRows("ZQ_DET_LITHOLOGY_SCALE", "LEFT_SCALE = 0.00125"), 1);
    EXPECT_EQ(CountRows("ZQ_GENERIC_CATEGORY", "FILL_ID = 'f2   []'"), 1);
    EXPECT_EQ(CountRows("ZQ_FACIES_FILL_TYPES"), 1);   // only the fill type the well uses
}

INSTANTIATE_TEST_SUITE_P(Databases, DescribedWellDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
