// Well symbols and the staging table: where a staged symbol's drawings are read on export and
// written on import (the well's subfolders), the messages for a missing or unwritable drawing,
// removal of the well's copies, the copies between a collected symbol, the staging row and the
// well symbol, and a staging section's round trip on real databases.
#include "recordsets/WellSymbolSets.h"

#include "recordsets/SymbolDesc.h"
#include "recordsets/SymbolSets.h"

#include "platform/ui/ScriptedUiDriver.h"
#include "tests/recordsets/HomeFolderKit.h"
#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

namespace {

using rs_test::HandMadeRecord;
using rs_test::HomeFolder;
using rs_test::LoadRecord;
using rs_test::StoreRecord;
using rs_test::TextField;

std::string Carried(const std::string& bytes)
{
    std::string count;
    count += static_cast<char>(bytes.size() & 0xFF);
    count += static_cast<char>((bytes.size() >> 8) & 0xFF);
    return count + bytes;
}

template <class Set>
void SetFolders(Set& set, const HomeFolder& home)
{
    set.m_strSymbolFolder = home.System("SYMBOL");
    set.m_strSymbolMFolder = home.System("SYMBOLM");
}

// Export reads a system symbol from the symbol folders themselves and only an exactly "YES"
// well-specific one from the well's subfolders; the engine's flag always reads the subfolders.
TEST(WellSymbolSets, WhereDrawingsAreLoaded)
{
    HomeFolder home;
    home.Put("SYMBOL/a.wmf", "system");
    home.Put("SYMBOLM/a.wmf", "system m");
    home.Put("SYMBOL/W1/a.wmf", "well");
    home.Put("SYMBOLM/W1/a.wmf", "well m");
    struct Case {
        const char* wellSpecific;
        BOOL flag;
        const char* symbol;
        const char* symbolM;
    };
    const Case cases[] = {
        {"NO", FALSE, "system", "system m"},
        {"yes", FALSE, "system", "system m"},
        {"YES", FALSE, "well", "well m"},
        {"NO", TRUE, "well", "well m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wellSpecific) + (c.flag ? " flag" : ""));
        CWellSymbolStagingSet staging(nullptr);
        SetFolders(staging, home);
        staging.m_UWI = "W1";
        staging.m_FILENAME = "a.wmf";
        staging.m_WELL_SPECIFIC = c.wellSpecific;
        staging.LoadSymbolFiles(c.flag);
        EXPECT_EQ(std::string(staging.m_SymbolFile.begin(), staging.m_SymbolFile.end()), c.symbol);
        EXPECT_EQ(std::string(staging.m_SymbolMFile.begin(), staging.m_SymbolMFile.end()), c.symbolM);
    }
    CWellSymbolStagingSet hostile(nullptr);
    SetFolders(hostile, home);
    hostile.m_UWI = "..";
    hostile.m_FILENAME = "a.wmf";
    hostile.LoadSymbolFiles(TRUE);
    EXPECT_EQ(hostile.m_SymbolFile.GetSize(), 0);
}

// A symbol whose drawing exists only in the SYMBOLM folder: exported with its SYMBOLM bytes and
// an "Export Error" after the record; imported (into the well's subfolders, though it is a
// system symbol) with an "Import Error", while its SYMBOLM copy is still written.
TEST(WellSymbolSets, MissingDrawingIsReportedBothWays)
{
    HomeFolder source, target;
    source.Put("SYMBOLM/m.wmf", "only m");
    CScriptedUiDriver ui;
    CWellSymbolStagingSet staging(nullptr);
    const std::string columns = HandMadeRecord(staging, 17, {{"UWI", TextField("W1")},
                                                             {"FILENAME", TextField("m.wmf")},
                                                             {"WELL_SPECIFIC", TextField("NO")}});
    ui.AnswerBox(IDOK);   // no drawing carried: the import's message
    ASSERT_EQ(LoadRecord(staging, columns + Carried("") + Carried("")), 0u);
    SetFolders(staging, source);
    ui.ExpectBox("The file m.wmf was not found and cannot be exported");
    const std::string record = StoreRecord(staging);
    EXPECT_EQ(record, columns + Carried("") + Carried("only m"));
    EXPECT_EQ(ui.Boxes().back().caption, "Export Error");

    CWellSymbolStagingSet imported(nullptr);
    SetFolders(imported, target);
    ui.ExpectBox("Failed to write file " + target.System("SYMBOL") + "\\W1\\m.wmf. Not found in EXP file");
    EXPECT_EQ(LoadRecord(imported, record), 0u);
    EXPECT_EQ(ui.Boxes().back().caption, "Import Error - User Defined Symbols");
    EXPECT_EQ(target.Read("SYMBOLM/W1/m.wmf"), "only m");
    EXPECT_FALSE(target.Has("SYMBOLM/m.wmf"));
    EXPECT_STREQ(imported.m_UWI, "W1");
    EXPECT_STREQ(imported.m_WELL_SPECIFIC, "NO");
}

// A UWI or file name out of the file that is not one plain name writes nothing anywhere; the
// SYMBOL copy's failure is reported as any other. Removal refuses such names as well, and
// removing a copy that is not there is no error.
TEST(WellSymbolSets, WellFoldersOfHostileNamesAreRefused)
{
    HomeFolder home;
    home.Put("SYMBOL/keep.wmf", "system");
    CScriptedUiDriver ui;
    struct Case {
        const char* uwi;
        const char* file;
    };
    const Case cases[] = {{"..", "keep.wmf"}, {"", "keep.wmf"}, {"a/b", "x.wmf"}, {"W1", "../keep.wmf"}, {"W1", "/tmp/x.wmf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.uwi) + " " + c.file);
        CWellSymbolStagingSet staging(nullptr);
        SetFolders(staging, home);
        ui.AnswerBox(IDOK);
        const std::string record = HandMadeRecord(staging, 17, {{"UWI", TextField(c.uwi)}, {"FILENAME", TextField(c.file)}});
        EXPECT_EQ(LoadRecord(staging, record + Carried("evil") + Carried("evil m")), 0u);
        EXPECT_EQ(ui.Boxes().back().caption, "Import Error - User Defined Symbols");
        staging.RemoveSymbolFile();
        staging.RemoveSymbolMFile();
    }
    EXPECT_EQ(home.Read("SYMBOL/keep.wmf"), "system");
    EXPECT_FALSE(home.Has("SYMBOL/a"));
    EXPECT_FALSE(home.Has("SYMBOLM/keep.wmf"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/x.wmf") && ReadWholeFile("/tmp/x.wmf") == "evil");

    home.Put("SYMBOL/W1/a.wmf", "s");
    home.Put("SYMBOLM/W1/a.wmf", "m");
    CWellSymbolStagingSet staging(nullptr);
    SetFolders(staging, home);
    staging.m_UWI = "W1";
    staging.m_FILENAME = "a.wmf";
    staging.RemoveSymbolFile();
    EXPECT_FALSE(home.Has("SYMBOL/W1/a.wmf"));
    EXPECT_TRUE(home.Has("SYMBOLM/W1/a.wmf"));
    staging.RemoveSymbolMFile();
    staging.RemoveSymbolMFile();
    EXPECT_FALSE(home.Has("SYMBOLM/W1/a.wmf"));
}

TEST(WellSymbolSets, CopiesBetweenSymbolRecords)
{
    CSymbolDesc item;
    EXPECT_EQ(item.m_crBackground, 0xFFFFFFFFu);
    EXPECT_EQ(item.m_nHatchStyle, -1);
    item.m_strShortForm = "ss";
    item.m_strCategory = "rock";
    item.m_strLongForm = "Sandstone";
    item.m_strFileName = "ss.wmf";
    item.m_Width = CDecimalString(12.5, 2);
    item.m_strSymbolType = "F";
    item.m_strName = "not staged";

    CWellSymbolStagingSet staging(nullptr);
    staging.m_strSymbolFolder = "folder";
    staging.CopyFrom(item, "EXPORTED");
    EXPECT_STREQ(staging.m_UWI, "EXPORTED");
    EXPECT_STREQ(staging.m_WELL_SPECIFIC, "NO");
    EXPECT_STREQ(staging.m_FILENAME, "ss.wmf");
    EXPECT_STREQ(staging.m_WIDTH.m_strText, "12.50");
    EXPECT_EQ(staging.m_WIDTH.m_nDecimals, 2);
    EXPECT_STREQ(staging.m_HEIGHT.m_strText, "");
    EXPECT_STREQ(staging.m_SYMBOL_TYPE, "F");
    EXPECT_STREQ(staging.m_strSymbolFolder, "folder");
    item.m_strUWI = "OWN";
    staging.CopyFrom(item, "EXPORTED");
    EXPECT_STREQ(staging.m_UWI, "OWN");
    EXPECT_STREQ(staging.m_WELL_SPECIFIC, "YES");

    CWellSymbolSet wellSymbol(nullptr);
    wellSymbol.CopyFrom(staging, "");
    EXPECT_STREQ(wellSymbol.m_UWI, "OWN");
    EXPECT_STREQ(wellSymbol.m_LONG_FORM, "Sandstone");
    EXPECT_STREQ(wellSymbol.m_WIDTH.m_strText, "12.50");
    wellSymbol.CopyFrom(staging, "W9");
    EXPECT_STREQ(wellSymbol.m_UWI, "W9");

    CSymbolSet symbol(nullptr);
    symbol.m_SHORT_FORM = "ls";
    symbol.m_ALIGNMENT = "C";
    staging.CopyFrom(symbol, "W2");
    EXPECT_STREQ(staging.m_UWI, "W2");
    EXPECT_STREQ(staging.m_SHORT_FORM, "ls");
    EXPECT_STREQ(staging.m_ALIGNMENT, "C");
    EXPECT_STREQ(staging.m_WIDTH.m_strText, "");
    EXPECT_STREQ(staging.m_WELL_SPECIFIC, "NO");
    staging.CopyFrom(wellSymbol);
    EXPECT_STREQ(staging.m_UWI, "W9");
    EXPECT_STREQ(staging.m_SHORT_FORM, "ss");
    EXPECT_STREQ(staging.m_WELL_SPECIFIC, "YES");
}

// The well symbol's record puts SHORT_FORM and CATEGORY before LONG_FORM; without folders it
// reads and writes no file, with them it carries and writes back the folders' drawings.
TEST(WellSymbolSets, WellSymbolRecord)
{
    CWellSymbolSet wellSymbol(nullptr);
    wellSymbol.m_UWI = "W1";
    wellSymbol.m_LONG_FORM = "long";
    wellSymbol.m_SHORT_FORM = "short";
    wellSymbol.m_CATEGORY = "cat";
    wellSymbol.m_FILENAME = "a.wmf";
    const std::string head = TextField("W1") + TextField("short") + TextField("cat") + TextField("long") + TextField("a.wmf");
    const std::string tail(11, '\0');   // eleven empty columns
    EXPECT_EQ(StoreRecord(wellSymbol), head + tail + Carried("") + Carried(""));

    HomeFolder source, target;
    source.Put("SYMBOL/a.wmf", "d");
    SetFolders(wellSymbol, source);
    const std::string record = StoreRecord(wellSymbol);
    EXPECT_EQ(record, head + tail + Carried("d") + Carried(""));
    CWellSymbolSet imported(nullptr);
    SetFolders(imported, target);
    EXPECT_EQ(LoadRecord(imported, record), 0u);
    EXPECT_STREQ(imported.m_LONG_FORM, "long");
    EXPECT_EQ(target.Read("SYMBOL/a.wmf"), "d");
}

class WellSymbolSetsDatabase : public xfer_test::DatabaseTest {};

// A well's staging rows exported from one installation and imported into another: every drawing
// lands in the receiving well's subfolders with the same bytes, and the rows are stored.
TEST_P(WellSymbolSetsDatabase, StagingRoundTripBetweenInstallations)
{
    CWellSymbolStagingSet staging(&Db());
    rs_test::CreateTable(Db(), staging);
    Execute({"INSERT INTO ZQ_WELL_SYMBOL_STAGING (UWI, SHORT_FORM, CATEGORY, FILENAME, WIDTH, WELL_SPECIFIC) "
             "VALUES ('W1', 'ss', 'rock', 'ss.wmf', 10, 'NO')",
             "INSERT INTO ZQ_WELL_SYMBOL_STAGING (UWI, SHORT_FORM, CATEGORY, FILENAME, WELL_SPECIFIC) "
             "VALUES ('W1', 'own', 'rock', 'own.wmf', 'YES')",
             "INSERT INTO ZQ_WELL_SYMBOL_STAGING (UWI, SHORT_FORM, FILENAME, WELL_SPECIFIC) VALUES ('W2', 'x', 'x.wmf', 'NO')"});
    HomeFolder source, target;
    source.Put("SYMBOL/ss.wmf", std::string("\xD7\xCD\0\x01", 4));
    source.Put("SYMBOLM/ss.wmf", "ss m");
    source.Put("SYMBOL/W1/own.wmf", "own");
    source.Put("SYMBOLM/W1/own.wmf", "own m");
    rs_test::ScratchFile stream;
    SetFolders(staging, source);
    staging.m_strFilter = "UWI = 'W1'";
    ASSERT_TRUE(rs_test::ExportSections(stream.Path(), {{&staging, TRUE}}));

    Execute({"DELETE FROM ZQ_WELL_SYMBOL_STAGING"});
    CScriptedUiDriver ui;
    auto folders = [&](CExtRecordset& set) { SetFolders(dynamic_cast<CWellSymbolStagingSet&>(set), target); };
    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), "2016.0.2.0", "W1", nullptr, folders));
    EXPECT_EQ(target.Read("SYMBOL/W1/ss.wmf"), source.Read("SYMBOL/ss.wmf"));
    EXPECT_EQ(target.Read("SYMBOLM/W1/ss.wmf"), "ss m");
    EXPECT_EQ(target.Read("SYMBOL/W1/own.wmf"), "own");
    EXPECT_EQ(target.Read("SYMBOLM/W1/own.wmf"), "own m");
    EXPECT_FALSE(target.Has("SYMBOL/ss.wmf"));
    EXPECT_EQ(CountRows("ZQ_WELL_SYMBOL_STAGING"), 2);
    EXPECT_EQ(CountRows("ZQ_WELL_SYMBOL_STAGING", "SHORT_FORM = 'ss' AND WIDTH = 10 AND WELL_SPECIFIC = 'NO'"), 1);
    EXPECT_TRUE(ui.Boxes().empty());

    // The rebuild reads the imported rows' copies from the well's subfolders.
    CWellSymbolStagingSet rebuilt(&Db());
    SetFolders(rebuilt, target);
    rebuilt.m_strFilter = "SHORT_FORM = 'ss'";
    ASSERT_TRUE(rebuilt.Open());
    ASSERT_FALSE(rebuilt.IsEOF());
    rebuilt.LoadSymbolFiles(TRUE);
    EXPECT_EQ(std::string(rebuilt.m_SymbolMFile.begin(), rebuilt.m_SymbolMFile.end()), "ss m");
}

INSTANTIATE_TEST_SUITE_P(Databases, WellSymbolSetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
