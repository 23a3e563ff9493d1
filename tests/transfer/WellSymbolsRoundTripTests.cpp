// A well's symbols from export to import, through the engine's own Export and Import: the
// export file of a well of SQLite database A carries the staged symbols and their drawings, and
// importing it into database B rebuilds W1's well symbols there (the system symbols of B that
// equal A's give none, and their copies in the well's folders are removed).
#include "transfer/ImportExport.h"

#include "recordsets/Catalog.h"

#include "platform/ui/ScriptedUiDriver.h"
#include "tests/recordsets/HomeFolderKit.h"
#include "tests/support/TestDatabase.h"
#include "tests/transfer/ExportFileTestSupport.h"
#include "tests/transfer/SymbolTestKit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using rs_test::HomeFolder;
using Strings = std::vector<std::string>;

void CreateAllTables(CDatabase& db)
{
    for (const CRecordsetClass* entry : CRecordsetCatalog::GetClasses()) {
        if (!entry->m_bDefinesTable)
            continue;
        std::unique_ptr<CExtRecordset> set(entry->Create(&db));
        CreateTable(db, *set);
    }
}

class WellSymbolsRoundTripTest : public xfer_test::DatabaseTest {
protected:
    // Exports well W1 of SQLite database A, which uses the system symbol ss and its own symbol ws,
    // into `exportFile`; creates every table in A and in the test's database.
    void ExportWellOfA(const std::string& exportFile)
    {
        xfer_test::CTestDatabase databaseA(xfer_test::DatabaseKind::SQLite);
        CDatabase a;
        databaseA.Open(a);
        CreateAllTables(a);
        CreateAllTables(Db());
        HomeFolder homeA;

        for (const char* sql : {
                 "INSERT INTO ZQ_WELL (UWI, WELL_NAME) VALUES ('W1', 'Well one')",
                 "INSERT INTO ZQ_SYMBOL (SHORT_FORM, CATEGORY, LONG_FORM, FILENAME) VALUES ('ss', 'rock', 'sandstone', 'ss.wmf')",
                 "INSERT INTO ZQ_SYMBOL (SHORT_FORM, CATEGORY, LONG_FORM, FILENAME) VALUES ('pyr', 'accessory', 'pyrite', 'pyr.wmf')",
                 "INSERT INTO ZQ_WELL_SYMBOL (UWI, SHORT_FORM, CATEGORY, LONG_FORM, FILENAME) VALUES ('W1', 'ws', 'rock', "
                 "'well sym', 'ws.wmf')",
                 "INSERT INTO ZQ_LITH_MAJOR_ROCK_TYPE (UWI, TOP_DEPTH, BASE_DEPTH, MAJOR_ROCK_TYPE) VALUES ('W1', 1, 2, 'ss')",
                 "INSERT INTO ZQ_LITH_MAJOR_ROCK_TYPE (UWI, TOP_DEPTH, BASE_DEPTH, MAJOR_ROCK_TYPE) VALUES ('W1', 2, 3, 'ws')",
                 "INSERT INTO ZQ_DET_ACCESSARY (UWI, MD, CATEGORY, OBJ_TYPE) VALUES ('W1', 1, 'cem', 'pyr')",
             })
            a.ExecuteSQL(sql);
        // The accessory's pair is (pyr, cem): not a symbol of A, so only ss and ws travel.
        homeA.Put("SYMBOL/ss.wmf", "ss drawing");
        homeA.Put("SYMBOLM/ss.wmf", "ss m drawing");
        homeA.Put("SYMBOL/W1/ws.wmf", "ws drawing");
        homeA.Put("SYMBOLM/W1/ws.wmf", "ws m drawing");

        {
            CImportExport engine;
            engine.m_pDatabase = &a;
            engine.m_strServerKind = "MICROSOFT JET";
            engine.m_strExportFile = exportFile.c_str();
            engine.m_strPassword = "pw";
            engine.m_strUWI = "W1";
            engine.m_strWellName = "Well one";
            engine.m_strStorageUnits = "Metric";
            engine.m_strHomeDirectory = homeA.System();
            ASSERT_TRUE(engine.Export());
        }
        a.Close();
    }
    int ImportInto(const HomeFolder& home, const std::string& exportFile, CString& error)
    {
        CImportExport engine;
        engine.m_pDatabase = &Db();
        engine.m_strServerKind = ServerKind();
        engine.m_strDatabaseUnits = "M";
        engine.m_strExportFile = exportFile.c_str();
        engine.m_strPassword = "pw";
        engine.m_strHomeDirectory = home.System();
        return engine.Import(FALSE, TRUE, &error);
    }
};

TEST_P(WellSymbolsRoundTripTest, ExportThenImportRebuildsTheWellSymbols)
{
    CScriptedUiDriver ui;
    HomeFolder homeB;
    const std::string exportFile = xfer_test::ScratchFolder() + "/" + xfer_test::UniqueName("symbols") + ".exp";
    ExportWellOfA(exportFile);

    Db().ExecuteSQL("INSERT INTO ZQ_SYMBOL (SHORT_FORM, CATEGORY, LONG_FORM, FILENAME) VALUES ('ss', 'rock', 'sandstone', "
                    "'ss.wmf')");
    Db().ExecuteSQL("INSERT INTO ZQ_WELL_SYMBOL (UWI, SHORT_FORM, CATEGORY, LONG_FORM, FILENAME) VALUES ('W1', 'old', "
                    "'rock', 'old', 'old.wmf')");
    homeB.Put("SYMBOL/ss.wmf", "ss drawing");
    homeB.Put("SYMBOLM/ss.wmf", "ss m drawing");
    CString error;
    EXPECT_EQ(ImportInto(homeB, exportFile, error), 1) << error.GetString();

    CWellSymbolSet symbols(&Db());
    symbols.m_strFilter = "UWI = 'W1'";
    symbols.m_strSort = "SHORT_FORM";
    symbols.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly);
    Strings rows;
    for (; !symbols.IsEOF(); symbols.MoveNext())
        rows.push_back(symbols.m_SHORT_FORM.str() + "|" + symbols.m_CATEGORY.str() + "|" + symbols.m_FILENAME.str());
    symbols.Close();
    EXPECT_EQ(rows, Strings{"ws|rock|ws.wmf"});
    EXPECT_EQ(homeB.Read("SYMBOL/W1/ws.wmf"), "ws drawing");
    EXPECT_FALSE(homeB.Has("SYMBOL/W1/ss.wmf"));
    EXPECT_FALSE(homeB.Has("SYMBOLM/W1/ss.wmf"));
    EXPECT_EQ(CountRows("ZQ_WELL_CHOICE_LIST", "UWI = 'W1'"), 1);
    std::remove(exportFile.c_str());
}

// A rebuild that fails writes no drawing of the file and deletes none of the well's: its symbols
// and their files stay as they were.
TEST_P(WellSymbolsRoundTripTest, FailedRebuildLeavesTheWellsDrawingsAsTheyWere)
{
    CScriptedUiDriver ui;
    HomeFolder homeB;
    const std::string exportFile = xfer_test::ScratchFolder() + "/" + xfer_test::UniqueName("symbols") + ".exp";
    ExportWellOfA(exportFile);

    Db().ExecuteSQL("INSERT INTO ZQ_WELL_SYMBOL (UWI, SHORT_FORM, CATEGORY, LONG_FORM, FILENAME) VALUES ('W1', 'ws', "
                    "'rock', 'older', 'ws.wmf')");
    homeB.Put("SYMBOL/ss.wmf", "ss drawing");
    homeB.Put("SYMBOL/W1/ws.wmf", "older ws drawing");
    homeB.Put("SYMBOL/W1/ss.wmf", "ss drawing");
    Db().ExecuteSQL("DROP TABLE ZQ_SYMBOL");   // the rebuild's look-up of the system symbols fails
    ui.AnswerBox(IDOK);
    CString error;
    EXPECT_NE(ImportInto(homeB, exportFile, error), 1);
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(export_test::Entries(homeB.Native("SYMBOL/W1")), (Strings{"ss.wmf", "ws.wmf"}));
    EXPECT_EQ(homeB.Read("SYMBOL/W1/ws.wmf"), "older ws drawing");
    EXPECT_EQ(homeB.Read("SYMBOL/W1/ss.wmf"), "ss drawing");
    EXPECT_FALSE(homeB.Has("SYMBOLM/W1"));
    EXPECT_EQ(CountRows("ZQ_WELL_SYMBOL", "UWI = 'W1' AND LONG_FORM = 'older'"), 1);
    std::remove(exportFile.c_str());
}

INSTANTIATE_TEST_SUITE_P(Databases, WellSymbolsRoundTripTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
