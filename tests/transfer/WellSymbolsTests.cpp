// Well symbols between two databases: the export stages exactly the symbols a well of SQLite
// database A uses (a re-export replaces them) and carries their drawings; the section read into
// database B and the rebuild leave B's well symbols, choice-list entries and references as
// expected and remove the well's copies of drawings equal to B's system drawings. Also: the
// symbol-name map, a failed rebuild that keeps B's previous well symbols, a symbol whose rows
// fail alone, empty well folders removed, and staged names that would reach outside the
// well's folder.
#include "transfer/ImportExport.h"

#include "platform/core/Archive.h"
#include "platform/core/File.h"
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

// The rows of a table class's set, each formatted by `format`.
template <class Set, class Format>
Strings Rows(CDatabase& db, const std::string& filter, const char* sort, Format format)
{
    Set set(&db);
    set.m_strFilter = filter.c_str();
    set.m_strSort = sort;
    Strings rows;
    set.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly);
    for (; !set.IsEOF(); set.MoveNext())
        rows.push_back(format(set));
    return rows;
}

std::string Join(std::initializer_list<CString> values)
{
    std::string row;
    bool first = true;
    for (const CString& v : values) {
        row += (first ? "" : "|") + v.str();
        first = false;
    }
    return row;
}

class WellSymbolsTest : public xfer_test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        symbol_test::CreateSymbolTables(Db());
        m_stream = xfer_test::ScratchFolder() + "/" + xfer_test::UniqueName("symbols") + ".dat";
    }
    void TearDown() override
    {
        std::remove(m_stream.c_str());
        DatabaseTest::TearDown();
    }

    std::unique_ptr<CImportExport> Engine(CDatabase& db, const char* serverKind, const HomeFolder& home)
    {
        auto engine = std::make_unique<CImportExport>();
        engine->m_pDatabase = &db;
        engine->m_strServerKind = serverKind;
        engine->m_strUWI = "W1";
        engine->m_strHomeDirectory = home.System();
        return engine;
    }

    static void Run(CDatabase& db, std::initializer_list<std::string> statements)
    {
        for (const std::string& s : statements)
            db.ExecuteSQL(s.c_str());
    }

    // Stages a row in B as an export of A would have.
    void Stage(const char* uwi, const char* shortForm, const char* category, const char* file)
    {
        Run(Db(), {std::string("INSERT INTO ZQ_WELL_SYMBOL_STAGING (UWI, SHORT_FORM, CATEGORY, LONG_FORM, FILENAME, "
                               "WELL_SPECIFIC) VALUES ('") +
                   uwi + "', '" + shortForm + "', '" + category + "', '" + shortForm + " long', '" + file + "', 'NO')"});
    }

    // Well W1's previous symbols in B, and those of W2.
    void PreviousWellSymbols()
    {
        for (const char* uwi : {"W1", "W2"})
            Run(Db(), {std::string("INSERT INTO ZQ_WELL_SYMBOL (UWI, SHORT_FORM, CATEGORY, LONG_FORM, FILENAME) VALUES ('") +
                           uwi + "', 'old', 'rock', 'old rock', 'old.wmf')",
                       std::string("INSERT INTO ZQ_WELL_CHOICE_LIST (UWI, CATEGORY, SHORT_FORM, LONG_FORM) VALUES ('") + uwi +
                           "', 'rock', 'old', 'old rock')",
                       std::string("INSERT INTO ZQ_WELL_SYMBOL_REFERENCE (UWI, REF_SHORT_FORM, REF_CATEGORY, CATEGORY, "
                                   "SHORT_FORM) VALUES ('") +
                           uwi + "', 'old', 'rkc', 'rock', 'old')"});
    }

    Strings WellSymbols(const char* uwi = "W1")
    {
        return Rows<CWellSymbolSet>(Db(), std::string("UWI = '") + uwi + "'", "SHORT_FORM, CATEGORY", [](auto& r) {
            return Join({r.m_SHORT_FORM, r.m_CATEGORY, r.m_LONG_FORM, r.m_FILENAME});
        });
    }
    Strings Choices(const char* uwi = "W1")
    {
        return Rows<CWellChoiceSet>(Db(), std::string("UWI = '") + uwi + "'", "CATEGORY, SHORT_FORM", [](auto& r) {
            return Join({r.m_CATEGORY, r.m_SHORT_FORM, r.m_LONG_FORM});
        });
    }
    Strings References(const char* uwi = "W1")
    {
        return Rows<CWellSymbolRefSet>(Db(), std::string("UWI = '") + uwi + "'", "REF_SHORT_FORM", [](auto& r) {
            return Join({r.m_REF_SHORT_FORM, r.m_REF_CATEGORY, r.m_CATEGORY, r.m_SHORT_FORM});
        });
    }

    std::string m_stream;
};

// Database A (SQLite) with system, well-specific, generic NBR and user-defined symbols in use,
// their drawings in A's symbol folders; B (the test's database) whose system symbols partly
// differ.
TEST_P(WellSymbolsTest, ExportStagesCarriesAndRebuilds)
{
    CScriptedUiDriver ui;
    xfer_test::CTestDatabase databaseA(xfer_test::DatabaseKind::SQLite);
    CDatabase a;
    databaseA.Open(a);
    symbol_test::CreateSymbolTables(a);
    HomeFolder homeA, homeB;
    auto symbol = [](const char* shortForm, const char* category, const char* longForm, const char* file,
                     const char* udc = "n") {
        return std::string("INSERT INTO ZQ_SYMBOL (SHORT_FORM, CATEGORY, LONG_FORM, FILENAME, UDC) VALUES ('") + shortForm +
               "', '" + category + "', '" + longForm + "', '" + file + "', '" + udc + "')";
    };
    Run(a, {symbol("ss", "rock", "sandstone", "ss.wmf"), symbol("sh calc", "rock", "calcareous shale", "shcalc.wmf"),
            symbol("pyr", "accessory", "pyrite", "pyr.wmf"), symbol("chert", "nodules", "chert nodules", "chert.wmf"),
            symbol("gen", "fossil", "generic fossil", "gen.wmf"), symbol("ud1", "ab", "my symbol", "ud1.wmf", "y"),
            "INSERT INTO ZQ_WELL_SYMBOL (UWI, SHORT_FORM, CATEGORY, LONG_FORM, FILENAME) VALUES ('W1', 'ws', 'rock', "
            "'well sym', 'ws.wmf')",
            "INSERT INTO ZQ_SYMBOL_REFERENCE (REF_SHORT_FORM, REF_CATEGORY, SHORT_FORM, CATEGORY) VALUES ('pyrite', "
            "'rkc', 'pyr', 'accessory')",
            "INSERT INTO ZQ_LITH_MAJOR_ROCK_TYPE (UWI, TOP_DEPTH, BASE_DEPTH, MAJOR_ROCK_TYPE, ROCK_MODIFIER) VALUES "
            "('W1', 1, 2, 'ss', NULL)",
            "INSERT INTO ZQ_LITH_MAJOR_ROCK_TYPE (UWI, TOP_DEPTH, BASE_DEPTH, MAJOR_ROCK_TYPE, ROCK_MODIFIER) VALUES "
            "('W1', 2, 3, 'sh', 'calc')",
            "INSERT INTO ZQ_LITH_MAJOR_ROCK_TYPE (UWI, TOP_DEPTH, BASE_DEPTH, MAJOR_ROCK_TYPE, ROCK_MODIFIER) VALUES "
            "('W1', 3, 4, 'ws', NULL)",
            "INSERT INTO ZQ_DET_ACCESSARY (UWI, MD, CATEGORY, OBJ_TYPE) VALUES ('W1', 1, 'tbd', 'chert nodules')",
            "INSERT INTO ZQ_DET_ACCESSARY (UWI, MD, CATEGORY, OBJ_TYPE) VALUES ('W1', 2, 'rkc', 'pyrite')",
            "INSERT INTO ZQ_NBR_SYMBOL (UWI, TOP_DEPTH, LONG_FORM, SHORT_FORM, CATEGORY, IS_GENERIC) VALUES ('W1', 1, "
            "'generic fossil', 'gen', 'fossil', 'y')",
            "INSERT INTO ZQ_LITH_CATEGORY_TYPE (UWI, TOP_DEPTH, CATEGORY, OBJ_TYPE, IS_GENERIC) VALUES ('W1', 1, '195', "
            "'ud1', 'y')",
            // A stale staging row of the well, and another well's.
            "INSERT INTO ZQ_WELL_SYMBOL_STAGING (UWI, SHORT_FORM, CATEGORY) VALUES ('W1', 'stale', 'rock')",
            "INSERT INTO ZQ_WELL_SYMBOL_STAGING (UWI, SHORT_FORM, CATEGORY) VALUES ('W2', 'other', 'rock')"});
    for (const char* name : {"ss", "shcalc", "pyr", "chert", "gen", "ud1"}) {
        homeA.Put(std::string("SYMBOL/") + name + ".wmf", std::string(name) + " drawing");
        homeA.Put(std::string("SYMBOLM/") + name + ".wmf", std::string(name) + " m drawing");
    }
    homeA.Put("SYMBOL/W1/ws.wmf", "ws drawing");
    homeA.Put("SYMBOLM/W1/ws.wmf", "ws m drawing");

    const Strings staged = {
        "W1|chert|nodules|chert nodules|chert.wmf|NO", "W1|gen|fossil|generic fossil|gen.wmf|NO",
        "W1|gen|fossil|generic fossil|gen.wmf|NO",     "W1|pyr|accessory|pyrite|pyr.wmf|NO",
        "W1|sh calc|rock|calcareous shale|shcalc.wmf|NO", "W1|ss|rock|sandstone|ss.wmf|NO",
        "W1|ud1|ab|my symbol|ud1.wmf|NO",               "W1|ws|rock|well sym|ws.wmf|YES",
        "W2|other|rock|||",
    };
    for (int run = 0; run < 2; ++run) {
        auto engine = Engine(a, "MICROSOFT JET", homeA);
        CFile file(m_stream.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ASSERT_TRUE(engine->ExportWellSymbols(ar));
        ar.Close();
        file.Close();
        EXPECT_EQ(Rows<CWellSymbolStagingSet>(a, "", "UWI, SHORT_FORM, CATEGORY",
                                              [](auto& r) {
                                                  return Join({r.m_UWI, r.m_SHORT_FORM, r.m_CATEGORY, r.m_LONG_FORM,
                                                               r.m_FILENAME, r.m_WELL_SPECIFIC});
                                              }),
                  staged)
            << "export " << run;
        // The symbol-name map holds the references.
        CString value;
        EXPECT_TRUE(engine->m_mapSymbolNames.Lookup("pyrite rkc", value));
        EXPECT_STREQ(value, "pyr accessory");
    }
    EXPECT_TRUE(ui.Boxes().empty());

    // B: the sandstone and the generic fossil with A's drawings, the shale with another SYMBOL
    // drawing; the rest unknown. W1's previous well symbols go.
    Run(Db(), {symbol("ss", "rock", "sandstone", "ss.wmf"), symbol("sh calc", "rock", "shale of B", "shcalc.wmf"),
               symbol("gen", "fossil", "generic fossil", "gen.wmf")});
    for (const char* name : {"ss", "gen"}) {
        homeB.Put(std::string("SYMBOL/") + name + ".wmf", std::string(name) + " drawing");
        homeB.Put(std::string("SYMBOLM/") + name + ".wmf", std::string(name) + " m drawing");
    }
    homeB.Put("SYMBOL/shcalc.wmf", "B's own shale");
    homeB.Put("SYMBOLM/shcalc.wmf", "shcalc m drawing");
    PreviousWellSymbols();

    {
        CFile file(m_stream.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        CString tag, table;
        ar >> tag >> table;
        ASSERT_STREQ(tag, "[TABLE]");
        ASSERT_STREQ(table, "ZQ_WELL_SYMBOL_STAGING");
        CWellSymbolStagingSet section(&Db());
        section.m_strServerKind = ServerKind();
        section.m_strFileVersion = "2016.0.2.0";
        section.m_strUWI = "W1";
        section.m_strSymbolFolder = homeB.System("SYMBOL");
        section.m_strSymbolMFolder = homeB.System("SYMBOLM");
        CString error;
        ASSERT_TRUE(section.ImportTable(&ar, nullptr, TRUE, &error)) << error.GetString();
    }
    EXPECT_EQ(homeB.Read("SYMBOL/W1/ws.wmf"), "ws drawing");
    EXPECT_EQ(homeB.Read("SYMBOLM/W1/pyr.wmf"), "pyr m drawing");

    EXPECT_TRUE(Engine(Db(), ServerKind(), homeB)->ImportWellSymbols("W1"));
    EXPECT_EQ(WellSymbols(), (Strings{"chert|nodules|chert nodules|chert.wmf", "pyr|accessory|pyrite|pyr.wmf",
                                      "sh calc|rock|calcareous shale|shcalc.wmf", "ud1|ab|my symbol|ud1.wmf",
                                      "ws|rock|well sym|ws.wmf"}));
    EXPECT_EQ(Choices(), (Strings{"ab|ud1|my symbol", "rc accessory|pyr|pyrite", "rock|sh calc|calcareous shale",
                                  "rock|ws|well sym", "tbd|chert nodules|chert nodules"}));
    EXPECT_EQ(References(), Strings{"pyr|rkc|accessory|pyr"});
    EXPECT_EQ(WellSymbols("W2"), Strings{"old|rock|old rock|old.wmf"});
    EXPECT_EQ(Choices("W2").size(), 1u);
    // Copies equal to B's system drawings are gone, side by side; the others stay.
    EXPECT_EQ(export_test::Entries(homeB.Native("SYMBOL/W1")), (Strings{"chert.wmf", "pyr.wmf", "shcalc.wmf", "ud1.wmf", "ws.wmf"}));
    EXPECT_EQ(export_test::Entries(homeB.Native("SYMBOLM/W1")), (Strings{"chert.wmf", "pyr.wmf", "ud1.wmf", "ws.wmf"}));
    EXPECT_TRUE(ui.Boxes().empty());
    a.Close();
}

// A well that uses no symbol: nothing staged or changed, no section; no UWI: nothing at all.
TEST_P(WellSymbolsTest, NothingToStage)
{
    HomeFolder home;
    Run(Db(), {"INSERT INTO ZQ_WELL_SYMBOL_STAGING (UWI, SHORT_FORM, CATEGORY) VALUES ('W1', 'kept', 'rock')"});
    for (const char* uwi : {"W1", ""}) {
        auto engine = Engine(Db(), ServerKind(), home);
        engine->m_strUWI = uwi;
        {
            CFile file(m_stream.c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            EXPECT_TRUE(engine->ExportWellSymbols(ar));
            ar.Close();
        }
        CFile file(m_stream.c_str(), CFile::modeRead);
        EXPECT_EQ(file.GetLength(), 0u) << uwi;
        EXPECT_EQ(CountRows("ZQ_WELL_SYMBOL_STAGING"), 1);
    }
}

// A failure while inserting the staging rows: the stop box, FALSE, no section, and no staging
// row left for the well (its previous rows were removed before the inserts).
TEST_P(WellSymbolsTest, FailedStagingLeavesNoRows)
{
    HomeFolder home;
    Run(Db(), {"CREATE UNIQUE INDEX ZQ_TEST_STAGING ON ZQ_WELL_SYMBOL_STAGING (UWI, FILENAME)",
               "INSERT INTO ZQ_WELL_SYMBOL_STAGING (UWI, SHORT_FORM, CATEGORY) VALUES ('W1', 'stale', 'rock')",
               "INSERT INTO ZQ_SYMBOL (SHORT_FORM, CATEGORY, LONG_FORM, FILENAME) VALUES ('a', 'rock', 'a', 'same.wmf')",
               "INSERT INTO ZQ_SYMBOL (SHORT_FORM, CATEGORY, LONG_FORM, FILENAME) VALUES ('b', 'rock', 'b', 'same.wmf')",
               "INSERT INTO ZQ_LITH_MAJOR_ROCK_TYPE (UWI, TOP_DEPTH, MAJOR_ROCK_TYPE) VALUES ('W1', 1, 'a')",
               "INSERT INTO ZQ_LITH_MAJOR_ROCK_TYPE (UWI, TOP_DEPTH, MAJOR_ROCK_TYPE) VALUES ('W1', 2, 'b')"});
    CScriptedUiDriver ui;
    ui.AnswerBox(IDOK);
    auto engine = Engine(Db(), ServerKind(), home);
    {
        CFile file(m_stream.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        EXPECT_FALSE(engine->ExportWellSymbols(ar));
        ar.Close();
    }
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].type & MB_ICONSTOP, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_EQ(CountRows("ZQ_WELL_SYMBOL_STAGING"), 0);
    CFile file(m_stream.c_str(), CFile::modeRead);
    EXPECT_EQ(file.GetLength(), 0u);
}

// Every staged symbol equals B's system symbol: no well symbol, the copies and then the empty
// well folders go. A staged name that is not one plain name deletes nothing outside the well's
// folder (its drawings count as not carried).
TEST_P(WellSymbolsTest, MatchingSymbolsEmptyTheWellFolders)
{
    HomeFolder home;
    Run(Db(), {"INSERT INTO ZQ_SYMBOL (SHORT_FORM, CATEGORY, LONG_FORM, FILENAME) VALUES ('ss', 'rock', 'sandstone', 'ss.wmf')",
               "INSERT INTO ZQ_SYMBOL (SHORT_FORM, CATEGORY, LONG_FORM, FILENAME) VALUES ('x', 'rock', 'x', '..\\x.wmf')"});
    Stage("W1", "ss", "rock", "ss.wmf");
    Stage("W1", "x", "rock", "..\\x.wmf");
    Stage("W1", "x", "rock", "../x.wmf");
    Stage("W2", "w2", "rock", "w2.wmf");
    home.Put("SYMBOL/ss.wmf", "ss");
    home.Put("SYMBOLM/ss.wmf", "ss m");
    home.Put("SYMBOL/W1/ss.wmf", "ss");
    home.Put("SYMBOLM/W1/SS.WMF", "ss m");
    home.Put("SYMBOL/x.wmf", "outside");
    home.Put("SYMBOL/W1/notes.txt", "not a drawing");
    PreviousWellSymbols();
    EXPECT_TRUE(Engine(Db(), ServerKind(), home)->ImportWellSymbols("W1"));
    EXPECT_TRUE(WellSymbols().empty());
    EXPECT_TRUE(Choices().empty());
    EXPECT_TRUE(References().empty());
    EXPECT_EQ(WellSymbols("W2").size(), 1u);
    EXPECT_EQ(home.Read("SYMBOL/x.wmf"), "outside");
    // The SYMBOL folder keeps a file that is no drawing, so it stays; the SYMBOLM folder goes.
    EXPECT_EQ(export_test::Entries(home.Native("SYMBOL/W1")), Strings{"notes.txt"});
    EXPECT_FALSE(home.Has("SYMBOLM/W1"));
}

// A database error in the rebuild rolls everything back: W1 keeps its previous symbols, entries
// and references, the error is shown and the rebuild answers FALSE.
TEST_P(WellSymbolsTest, FailedRebuildKeepsThePreviousSymbols)
{
    HomeFolder home;
    Stage("W1", "new", "rock", "new.wmf");
    PreviousWellSymbols();
    Run(Db(), {"DROP TABLE ZQ_SYMBOL"});
    CScriptedUiDriver ui;
    ui.AnswerBox(IDOK);
    EXPECT_FALSE(Engine(Db(), ServerKind(), home)->ImportWellSymbols("W1"));
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(WellSymbols(), Strings{"old|rock|old rock|old.wmf"});
    EXPECT_EQ(Choices(), Strings{"rock|old|old rock"});
    EXPECT_EQ(References(), Strings{"old|rkc|rock|old"});
}

// A symbol whose statements fail is dropped alone, silently: the symbols before and after it are
// stored and committed (on PostgreSQL too, where a failed statement would spoil the transaction).
// Values with quotes are stored as they are.
TEST_P(WellSymbolsTest, FailingSymbolIsDroppedAlone)
{
    HomeFolder home;
    Run(Db(), {"CREATE UNIQUE INDEX ZQ_TEST_CHOICE ON ZQ_WELL_CHOICE_LIST (UWI, CATEGORY, SHORT_FORM)"});
    Stage("W1", "a", "fossil", "a.wmf");
    Stage("W1", "b", "rock", "b.wmf");
    Stage("W1", "b", "rock", "b.wmf");
    Stage("W1", "o''k", "nodules", "c.wmf");
    EXPECT_TRUE(Engine(Db(), ServerKind(), home)->ImportWellSymbols("W1"));
    EXPECT_EQ(WellSymbols(), (Strings{"a|fossil|a long|a.wmf", "b|rock|b long|b.wmf", "o'k|nodules|o'k long|c.wmf"}));
    EXPECT_EQ(Choices(), (Strings{"rc fossil|a|a long", "rock|b|b long", "tbd|o'k nodules|o'k long"}));
    EXPECT_EQ(References(), Strings{"a|rkc|fossil|a"});
}

INSTANTIATE_TEST_SUITE_P(Databases, WellSymbolsTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
