// The table classes of annotations, formation tests, wireline logging, MDT runs, gas summaries,
// mud types, symbols and well symbols, cores, core plugs, sidewall cores and permeability types:
// what each binds, column kind by column kind, and that each opens and exchanges a full row on a
// database whose tables the schema generator makes from the classes' own descriptors.
#include "recordsets/AnnotationSets.h"
#include "recordsets/Catalog.h"
#include "recordsets/FormationTestSets.h"
#include "recordsets/SymbolSets.h"
#include "recordsets/WellSymbolSets.h"

#include "tests/recordsets/TableClassTestKit.h"
#include "tests/support/TestDatabase.h"
#include "tools/SchemaSql.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Kinds as the table descriptions write them: t (text 255), t1000, t40000, x (decimal text: a
// number bound as its text, so it is described as text 255), dN (decimal with N decimals), D
// (date), B (long binary).
const rs_test::ClassCase kClasses[] = {
    {"CRTFAnnotationSet", "ZQ_RTF_ANNOTATION", true, "t:19 t40000:1 d0:6 d2:3 d4:5"},
    {"CRTFAnnotationMaxIDSet", "ZQ_RTF_ANNOTATION", false, "d0:1"},
    {"CAnnotationSet", "ZQ_ANNOTATION", true, "t:17 t40000:1 d0:5 d2:8"},
    {"CAnnotationMaxIDSet", "ZQ_ANNOTATION", false, "d0:1"},
    {"CAnnotationGroupSet", "ZQ_RTF_ANNOTATION", false, "t:1"},
    {"CCommentSet", "ZQ_COMMENT", true, "t:4"},
    {"CWellTestSet", "ZQ_WELL_FORMATION_TEST", true, "t:12 x:1 t40000:6 d0:1 d2:8 D:1"},
    {"CWellTestPeriodSet", "ZQ_WELL_TEST_PERIOD", true, "t:7 t40000:1 d0:3 d2:3"},
    {"CWirelineLoggingSet", "ZQ_WELL_LOG_JOB", true, "t:9 t40000:1 d1:1 d2:12 D:1"},
    {"CWirelineTripSet", "ZQ_WELL_LOG_TRIP", true, "t:5 t40000:3 d0:2 d1:3 d2:7 d4:4 D:2"},
    {"CMdtRunSet", "ZQ_MDT_RUN", true, "t:6 t40000:1 d0:1 D:1"},
    {"CMDTSet", "ZQ_MDT", true, "t:2 t40000:1 d0:2 d2:4 d4:6"},
    {"CGasSummarySet", "ZQ_GAS_SUMMARY", true, "t:2 d2:2 d3:16 D:1"},
    {"CMudTypeSet", "ZQ_MUD_TYPE", true, "t:2 d0:2"},
    {"CSymbolSet", "ZQ_SYMBOL", true, "t:11 d0:5"},
    {"CSymbolRefSet", "ZQ_SYMBOL_REFERENCE", true, "t:4"},
    {"CChoiceListSet", "ZQ_CHOICE_LIST", true, "t:4 d0:1"},
    {"CFavoritesSet", "ZQ_FAVORITES", true, "t:3"},
    {"CGeologyDictSet", "ZQ_GEOLOGY_DICTIONARY", true, "t:4"},
    {"CWellSymbolStagingSet", "ZQ_WELL_SYMBOL_STAGING", true, "t:12 d0:5"},
    {"CWellSymbolSet", "ZQ_WELL_SYMBOL", true, "t:11 d0:5"},
    {"CWellSymbolRefSet", "ZQ_WELL_SYMBOL_REFERENCE", true, "t:5"},
    {"CWellChoiceSet", "ZQ_WELL_CHOICE_LIST", true, "t:4 d0:1"},
    {"CWellCoreSet", "ZQ_WELL_CORE", true, "t:9 t40000:1 d0:1 d2:3 d3:3 D:1"},
    {"CCoreHeaderSet", "ZQ_CORE_HEADER", true, "t:8 t40000:1 d2:5 D:1"},
    {"CCoreAnalysisGroupSet", "ZQ_CORE_ANALYSIS_GROUP", true, "t:2 d0:4"},
    {"CCoreAnalysisSet", "ZQ_CORE_ANALYSIS", true, "t:6 d2:7"},
    {"CCoreAnalysisSectionsSet", "ZQ_CORE_ANALYSIS_SECTIONS", true, "t:5 d0:8 d2:2"},
    {"CCoreBoxSet", "ZQ_CORE_BOX_DATA", true, "t:1 d0:3 d2:2"},
    {"CCoreRowSet", "ZQ_CORE_ROW_DATA", true, "t:1 d0:4 d2:3"},
    {"CCoreTestSet", "ZQ_CORE_TEST", true, "t:5 d0:1 d2:2"},
    {"CDeanStarkDataSet", "ZQ_DEAN_STARK", true, "t:3 d2:2"},
    {"CCorePlugGroupSet", "ZQ_CORE_PLUG_DATA_GROUP", true, "t:3"},
    {"CCorePlugDataSet", "ZQ_CORE_PLUG_DATA", true, "t:5 d2:10 d4:14"},
    {"CSideWallCoreRunSet", "ZQ_SIDEWALL_CORE_RUN", true, "t:5 d0:4 d2:2 D:1"},
    {"CSideWallCoreSet", "ZQ_SIDEWALL_CORE", true, "t:7 t40000:2 d0:2 d2:3"},
    {"CCorePermeabilitySet", "ZQ_CORE_PERMEABILITY", true, "t:2 d0:6 d2:2"},
    {"CGeoPermeabilitySet", "ZQ_GEO_PERMEABILITY", true, "t:3 d2:2"},
};

TEST(DeclaredSetsC, RegisteredWithTheirTablesAndColumnKinds)
{
    for (const rs_test::ClassCase& c : kClasses)
        rs_test::CheckDeclaredClass(c);
}

class DeclaredSetsCDatabase : public xfer_test::DatabaseTest {
protected:
    void CreateTables()
    {
        for (const rs_test::ClassCase& c : kClasses) {
            if (c.definesTable)
                CreateTable(Db(), *rs_test::Create(c.className, &Db()));
        }
    }
};

// Each table class reads a row whose every column holds its own value and writes all its members
// back (every field marked changed): the row is unchanged only when every column travels through
// a member of its own.
TEST_P(DeclaredSetsCDatabase, OpensAndExchangesEveryColumn)
{
    CreateTables();
    for (const rs_test::ClassCase& c : kClasses) {
        if (!c.definesTable)
            continue;
        SCOPED_TRACE(c.className);
        std::unique_ptr<CExtRecordset> set = rs_test::Create(c.className, &Db());
        const CString condition = rs_test::InsertDistinctRow(Db(), *set);

        ASSERT_TRUE(set->Open(CRecordset::dynaset));
        ASSERT_FALSE(set->IsEOF());
        set->Edit();
        set->SetFieldDirty(nullptr, TRUE);
        set->Update();
        set->Close();
        EXPECT_EQ(CountRows(c.table, condition), 1);
        EXPECT_EQ(CountRows(c.table), 1);
    }
}

// The MAX(ID) classes read the largest ID of the filtered rows, and no value (NULL) when no row
// matches; the group class lists each group once.
TEST_P(DeclaredSetsCDatabase, QueryClassesReadTheirExpressions)
{
    CreateTables();
    Execute({"INSERT INTO ZQ_RTF_ANNOTATION (UWI, GROUP_ID, ID) VALUES ('W', 'G', 3)",
             "INSERT INTO ZQ_RTF_ANNOTATION (UWI, GROUP_ID, ID) VALUES ('W', 'G', 12)",
             "INSERT INTO ZQ_RTF_ANNOTATION (UWI, GROUP_ID, ID) VALUES ('W', 'H', 40)",
             "INSERT INTO ZQ_ANNOTATION (UWI, GROUP_ID, ID) VALUES ('W', 'G', 5)"});

    struct MaxCase {
        const char* className;
        const char* filter;
        const char* maxID;
    };
    for (const MaxCase& c : {MaxCase{"CRTFAnnotationMaxIDSet", "UWI = 'W' AND GROUP_ID = 'G'", "12"},
                             MaxCase{"CRTFAnnotationMaxIDSet", "UWI = 'W' AND GROUP_ID = 'X'", ""},
                             MaxCase{"CAnnotationMaxIDSet", "UWI = 'W' AND GROUP_ID = 'G'", "5"}}) {
        SCOPED_TRACE(std::string(c.className) + " " + c.filter);
        std::unique_ptr<CExtRecordset> set = rs_test::Create(c.className, &Db());
        set->m_strFilter = c.filter;
        ASSERT_TRUE(set->Open(CRecordset::snapshot));
        ASSERT_FALSE(set->IsEOF());
        CDecimalString& maxID = c.className == std::string("CAnnotationMaxIDSet")
                                    ? static_cast<CAnnotationMaxIDSet&>(*set).m_MAX_ID
                                    : static_cast<CRTFAnnotationMaxIDSet&>(*set).m_MAX_ID;
        EXPECT_STREQ(maxID.m_strText, c.maxID);
    }

    CAnnotationGroupSet groups(&Db());
    groups.m_strSort = "1";
    ASSERT_TRUE(groups.Open());
    std::vector<std::string> found;
    for (; !groups.IsEOF(); groups.MoveNext())
        found.push_back(static_cast<const char*>(groups.m_GROUP_ID));
    EXPECT_EQ(found, (std::vector<std::string>{"G", "H"}));
}

// The symbol file name loses its trailing blanks on every exchange, read or written; a decimal
// text keeps its trailing zeros where a decimal column loses them.
TEST_P(DeclaredSetsCDatabase, FileNamesTrimmedAndDecimalTextKept)
{
    CreateTables();
    Execute({"INSERT INTO ZQ_SYMBOL (SHORT_FORM, FILENAME) VALUES ('S', 'a.wmf  ')",
             "INSERT INTO ZQ_WELL_SYMBOL_STAGING (UWI, FILENAME) VALUES ('W', 'a.wmf  ')",
             "INSERT INTO ZQ_WELL_SYMBOL (UWI, FILENAME) VALUES ('W', 'a.wmf  ')",
             "INSERT INTO ZQ_WELL_FORMATION_TEST (UWI, TOOL_CHASED_DISTANCE, MUD_DROP) VALUES ('W', '12.50', 12.50)"});

    CSymbolSet symbol(&Db());
    CWellSymbolStagingSet staging(&Db());
    CWellSymbolSet wellSymbol(&Db());
    struct TrimCase {
        CExtRecordset* set;
        CString* fileName;
    };
    for (const TrimCase& c : {TrimCase{&symbol, &symbol.m_FILENAME}, TrimCase{&staging, &staging.m_FILENAME},
                              TrimCase{&wellSymbol, &wellSymbol.m_FILENAME}}) {
        const CString table = c.set->GetDefaultSQL();
        SCOPED_TRACE(static_cast<const char*>(table));
        ASSERT_TRUE(c.set->Open(CRecordset::dynaset));
        ASSERT_FALSE(c.set->IsEOF());
        EXPECT_STREQ(*c.fileName, "a.wmf");
        c.set->AddNew();
        *c.fileName = "b.wmf \t ";
        c.set->Update();
        c.set->Close();
        EXPECT_EQ(CountRows(table, "FILENAME = 'b.wmf'"), 1);
    }

    CWellTestSet test(&Db());
    ASSERT_TRUE(test.Open());
    ASSERT_FALSE(test.IsEOF());
    EXPECT_STREQ(test.m_TOOL_CHASED_DISTANCE.m_strText, "12.50");
    EXPECT_STREQ(test.m_MUD_DROP.m_strText, "12.5");
}

INSTANTIATE_TEST_SUITE_P(Databases, DeclaredSetsCDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
