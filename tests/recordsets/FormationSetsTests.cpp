// Formation tops: the record of older files, the key filter, and the renumbering of imported IDs
// after the well's highest ID, in insert and update sections on a real database.
#include "recordsets/FormationSets.h"

#include "platform/ui/ScriptedUiDriver.h"
#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

namespace {

using rs_test::HandMadeRecord;
using rs_test::LoadRecord;
using rs_test::TextField;

const char kCurrentVersion[] = "2016.0.2.0";

// Old files lack the later columns: each gets its default, and the record ends where the file
// says. Without a connection the highest-ID query cannot open, so the ID becomes 1.
TEST(FormationSets, RecordsOfOlderFiles)
{
    struct Case {
        const char* version;
        size_t fields;   // the record's fields, in binding order
        const char* seqNo;
        const char* thickness;
        const char* displayType;
        const char* posx;
        const char* tvdThickness;
        const char* display;
        const char* clr;
    };
    const Case cases[] = {
        {"1.91", 24, "0", "0.00", "1", "", "", "0", ""},        // no SEQ_NO: EVALUATION follows ALIGNMENT
        {"1.92", 25, "23.5", "0.00", "1", "", "", "0", ""},
        {"3.1", 26, "23.5", "26.5", "1", "", "", "0", ""},
        {"10.0.0.2", 28, "23.5", "26.5", "27.5", "28.5", "", "0", ""},
        {"10.0.0.14", 29, "23.5", "26.5", "27.5", "28.5", "29.5", "0", ""},
        {kCurrentVersion, 31, "23.5", "26.5", "27.5", "28.5", "29.5", "30.5", "31.5"},
    };
    const std::string next = TextField("next record");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CFormationSet formation(nullptr);
        formation.m_strFileVersion = c.version;
        // Before 1.92 EVALUATION and CONCLUSION follow ALIGNMENT at once.
        const std::string record = c.fields == 24
                                       ? HandMadeRecord(formation, 22) + TextField("eval") + TextField("concl")
                                       : HandMadeRecord(formation, c.fields);
        EXPECT_EQ(LoadRecord(formation, record + next), next.size());
        EXPECT_STREQ(formation.m_SEQ_NO.m_strText, c.seqNo);
        EXPECT_STREQ(formation.m_THICKNESS.m_strText, c.thickness);
        EXPECT_STREQ(formation.m_DISPLAY_TYPE.m_strText, c.displayType);
        EXPECT_STREQ(formation.m_POSX.m_strText, c.posx);
        EXPECT_STREQ(formation.m_TVD_THICKNESS.m_strText, c.tvdThickness);
        EXPECT_STREQ(formation.m_DISPLAY.m_strText, c.display);
        EXPECT_STREQ(formation.m_CLR.m_strText, c.clr);
        EXPECT_STREQ(formation.m_ALIGNMENT.m_strText, "f22");
        EXPECT_STREQ(formation.m_ID.m_strText, "1");
    }
}

TEST(FormationSets, KeyFilterAndImportMethod)
{
    CFormationSet formation(nullptr);
    formation.m_UWI = "O'Brien";
    formation.m_strKeyFilter = "stale";
    formation.BuildKeyFilter();
    EXPECT_STREQ(formation.m_strKeyFilter, "");
    formation.m_ID.m_strText = "12";
    formation.BuildKeyFilter();
    EXPECT_STREQ(formation.m_strKeyFilter, "UWI = 'O''Brien' AND ID = 12");
    formation.m_ID.m_strText = "1 OR 1 = 1";
    formation.BuildKeyFilter();
    EXPECT_STREQ(formation.m_strKeyFilter, "UWI = 'O''Brien' AND ID = '1 OR 1 = 1'");

    for (auto [method, expected] : std::initializer_list<std::pair<int, int>>{{-1, 2}, {0, 2}, {1, 1}, {3, 3}}) {
        formation.m_nImportMethod = method;
        EXPECT_EQ(formation.GetImportMethod(), expected);
    }
}

class FormationSetsDatabase : public xfer_test::DatabaseTest {
protected:
    // Formation tops of the source database: well A with IDs 100, 105 and 112 and well B with 50
    // and 51, interleaved in file order (A100, B50, A105, B51, A112).
    void SetUpSource(xfer_test::CTestDatabase& source, CDatabase& db)
    {
        CFormationSet formation(&db);
        rs_test::CreateTable(db, formation);
        source.Execute({"INSERT INTO ZQ_FORMATION (UWI, ID, FORMATION, SEQ_NO) VALUES ('A', 100, 'a100', 1)",
                        "INSERT INTO ZQ_FORMATION (UWI, ID, FORMATION, SEQ_NO) VALUES ('B', 50, 'b50', 2)",
                        "INSERT INTO ZQ_FORMATION (UWI, ID, FORMATION, SEQ_NO) VALUES ('A', 105, 'a105', 3)",
                        "INSERT INTO ZQ_FORMATION (UWI, ID, FORMATION, SEQ_NO) VALUES ('B', 51, 'b51', 4)",
                        "INSERT INTO ZQ_FORMATION (UWI, ID, FORMATION, SEQ_NO) VALUES ('A', 112, 'a112', 5)"});
    }

    // Writes the source's rows of both wells (IDs from 50 up, in SEQ_NO order): in update mode as
    // one section; in insert mode as a section per well, A then B, since a delete statement may
    // remove rows of one well only (ImportEachWell reads them).
    void Export(CDatabase& db, const char* path, BOOL insertMode)
    {
        if (!insertMode) {
            CFormationSet formation(&db);
            formation.m_strFilter = "(UWI = 'A' OR UWI = 'B') AND ID >= 50";
            formation.m_strSort = "SEQ_NO";
            ASSERT_TRUE(rs_test::ExportSections(path, {{&formation, FALSE}}));
            return;
        }
        CFormationSet a(&db), b(&db);
        a.m_strFilter = "UWI = 'A' AND ID >= 50";
        b.m_strFilter = "UWI = 'B' AND ID >= 50";
        a.m_strSort = b.m_strSort = "SEQ_NO";
        ASSERT_TRUE(rs_test::ExportSections(path, {{&a, TRUE}, {&b, TRUE}}));
    }

    // Reads the insert-mode file, each section with its own well.
    bool ImportEachWell(const char* path)
    {
        int section = 0;
        return rs_test::ImportSections(path, Db(), ServerKind(), kCurrentVersion, "A", nullptr,
                                       [&section](CExtRecordset& set) { set.m_strUWI = section++ == 0 ? "A" : "B"; });
    }

    // The target: well A holds tops with IDs 1 to 7, well B none.
    void SetUpTarget()
    {
        CFormationSet formation(&Db());
        rs_test::CreateTable(Db(), formation);
        for (int id = 1; id <= 7; ++id) {
            CString insert;
            insert.Format("INSERT INTO ZQ_FORMATION (UWI, ID, FORMATION) VALUES ('A', %d, 'old%d')", id, id);
            Execute({insert.GetString()});
        }
    }

    long Top(const char* uwi, int id, const char* name)
    {
        CString condition;
        condition.Format("UWI = '%s' AND ID = %d AND FORMATION = '%s'", uwi, id, name);
        return CountRows("ZQ_FORMATION", condition);
    }
};

// An insert section whose delete statement leaves the target's tops of A in place: the file's
// IDs are never kept, each well counts on from its highest ID in file order, and a second import
// of the same file follows the first.
TEST_P(FormationSetsDatabase, InsertSectionsNumberAfterTheWellsHighestID)
{
    xfer_test::CTestDatabase source(Kind());
    CDatabase sourceDb;
    source.Open(sourceDb);
    SetUpSource(source, sourceDb);
    rs_test::ScratchFile stream;
    Export(sourceDb, stream.Path(), TRUE);
    SetUpTarget();

    ASSERT_TRUE(ImportEachWell(stream.Path()));
    EXPECT_EQ(Top("A", 8, "a100"), 1);
    EXPECT_EQ(Top("A", 9, "a105"), 1);
    EXPECT_EQ(Top("A", 10, "a112"), 1);
    EXPECT_EQ(Top("B", 1, "b50"), 1);
    EXPECT_EQ(Top("B", 2, "b51"), 1);
    EXPECT_EQ(Top("A", 7, "old7"), 1);

    ASSERT_TRUE(ImportEachWell(stream.Path()));
    EXPECT_EQ(Top("A", 11, "a100"), 1);
    EXPECT_EQ(Top("A", 13, "a112"), 1);
    EXPECT_EQ(Top("B", 3, "b50"), 1);
    EXPECT_EQ(Top("B", 4, "b51"), 1);
    EXPECT_EQ(CountRows("ZQ_FORMATION"), 17);
}

// An update section reads each record twice, once for its key and once into the row: the key
// carries the first new ID (no such row), the stored row the next one, and no existing top is
// overwritten.
TEST_P(FormationSetsDatabase, UpdateSectionsAdvanceTwicePerRecord)
{
    xfer_test::CTestDatabase source(Kind());
    CDatabase sourceDb;
    source.Open(sourceDb);
    SetUpSource(source, sourceDb);
    rs_test::ScratchFile stream;
    Export(sourceDb, stream.Path(), FALSE);
    SetUpTarget();

    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), kCurrentVersion, "A"));
    EXPECT_EQ(Top("A", 9, "a100"), 1);
    EXPECT_EQ(Top("A", 11, "a105"), 1);
    EXPECT_EQ(Top("A", 13, "a112"), 1);
    EXPECT_EQ(Top("B", 2, "b50"), 1);
    EXPECT_EQ(Top("B", 4, "b51"), 1);

    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), kCurrentVersion, "A"));
    EXPECT_EQ(Top("A", 15, "a100"), 1);
    EXPECT_EQ(Top("A", 19, "a112"), 1);
    EXPECT_EQ(Top("B", 6, "b50"), 1);
    EXPECT_EQ(Top("B", 8, "b51"), 1);
    EXPECT_EQ(CountRows("ZQ_FORMATION", "FORMATION LIKE 'old%'"), 7);
    EXPECT_EQ(CountRows("ZQ_FORMATION"), 17);
}

// A section whose delete statement removed the well's tops starts the well at 1; the highest-ID
// query of a UWI with an apostrophe finds its own well's rows.
TEST_P(FormationSetsDatabase, AssignNextIDAfterTheHighestOfItsWell)
{
    CFormationSet formation(&Db());
    rs_test::CreateTable(Db(), formation);
    Execute({"INSERT INTO ZQ_FORMATION (UWI, ID) VALUES ('O''Brien', 41)",
             "INSERT INTO ZQ_FORMATION (UWI, ID) VALUES ('O''Brien', 9)",
             "INSERT INTO ZQ_FORMATION (UWI, ID) VALUES ('other', 99)"});
    formation.m_UWI = "O'Brien";
    EXPECT_TRUE(formation.AssignNextID());
    EXPECT_STREQ(formation.m_ID.m_strText, "42");
    formation.m_UWI = "new";
    EXPECT_TRUE(formation.AssignNextID());
    EXPECT_STREQ(formation.m_ID.m_strText, "1");
}

// When the highest ID cannot be read, the error is shown once, the row keeps the file's ID, and
// the well's following rows count on from it.
TEST_P(FormationSetsDatabase, FailedHighestIDQueryKeepsTheFilesID)
{
    CScriptedUiDriver driver;
    driver.AnswerBox(IDOK);
    CFormationSet formation(&Db());   // no ZQ_FORMATION table here
    formation.m_strFileVersion = kCurrentVersion;
    const std::string record = HandMadeRecord(formation, 31, {{"UWI", TextField("A")}, {"ID", TextField("5")}});
    EXPECT_EQ(LoadRecord(formation, record), 0u);
    EXPECT_STREQ(formation.m_ID.m_strText, "5");
    EXPECT_EQ(LoadRecord(formation, record), 0u);
    EXPECT_STREQ(formation.m_ID.m_strText, "6");
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes().back().caption, "");
}

INSTANTIATE_TEST_SUITE_P(Databases, FormationSetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
