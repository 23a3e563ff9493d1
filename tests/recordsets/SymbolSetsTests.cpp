// The shared libraries: the system symbol record with its two drawings, the version gates of
// symbols and choice lists, the duplicate checks that merge symbols, references and choice lists
// on import, and the favourites and dictionary that replace their tables, on real databases.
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

const char kCurrentVersion[] = "2016.0.2.0";

// A byte array in the archive's count form (16 bits below 0xFFFF).
std::string Carried(const std::string& bytes)
{
    std::string count;
    count += static_cast<char>(bytes.size() & 0xFF);
    count += static_cast<char>((bytes.size() >> 8) & 0xFF);
    return count + bytes;
}

void SetFolders(CExtRecordset& set, const HomeFolder& home)
{
    if (auto* symbol = dynamic_cast<CSymbolSet*>(&set)) {
        symbol->m_strSymbolFolder = home.System("SYMBOL");
        symbol->m_strSymbolMFolder = home.System("SYMBOLM");
    }
}

// The record: the sixteen columns, then both drawings; a missing SYMBOLM copy travels as an
// empty array without a word.
TEST(SymbolSets, RecordCarriesBothDrawings)
{
    HomeFolder home;
    home.Put("SYMBOL/cross.wmf", std::string("\x01\x00\x09", 3));
    CScriptedUiDriver ui;
    CSymbolSet symbol(nullptr);
    symbol.m_strFileVersion = kCurrentVersion;
    const std::string columns = HandMadeRecord(symbol, 16, {{"FILENAME", TextField("cross.wmf")}});
    ASSERT_EQ(LoadRecord(symbol, columns + Carried("") + Carried("")), 0u);
    SetFolders(symbol, home);
    EXPECT_EQ(StoreRecord(symbol), columns + Carried(std::string("\x01\x00\x09", 3)) + Carried(""));
    EXPECT_TRUE(ui.Boxes().empty());
}

// Older files lack UDC (before 10.0.0.8) and UD (before 2016.0.1.0): the record ends earlier and
// the column is empty. An empty long form arrives as one line feed.
TEST(SymbolSets, RecordsOfOlderFiles)
{
    const std::string next = TextField("next");
    for (auto [version, withUdc] : {std::pair{"10.0.0.7", false}, std::pair{"10.0.0.8", true}}) {
        SCOPED_TRACE(version);
        CSymbolSet symbol(nullptr);
        symbol.m_strFileVersion = version;
        std::string record = HandMadeRecord(symbol, withUdc ? 16 : 15, {{"LONG_FORM", TextField("")}});
        EXPECT_EQ(LoadRecord(symbol, record + Carried("") + Carried("") + next), next.size());
        EXPECT_STREQ(symbol.m_UDC, withUdc ? "f16" : "");
        EXPECT_STREQ(symbol.m_LONG_FORM, "\n");
        EXPECT_STREQ(symbol.m_SYMBOL_TYPE, "f15");
    }
    for (auto [version, withUd] : {std::pair{"2016.0.0.9", false}, std::pair{"2016.0.1.0", true}}) {
        SCOPED_TRACE(version);
        CChoiceListSet choice(nullptr);
        choice.m_strFileVersion = version;
        EXPECT_EQ(LoadRecord(choice, HandMadeRecord(choice, withUd ? 5 : 4) + next), next.size());
        EXPECT_STREQ(choice.m_UD, withUd ? "f5" : "");
        EXPECT_STREQ(choice.m_SEQ_NO.m_strText, "4.5");
    }
}

TEST(SymbolSets, KeyFiltersAndImportMethod)
{
    CFavoritesSet favourite(nullptr);
    favourite.m_SHORT_FORM = "x";
    favourite.m_strFilter = "UWI = 'W'";
    favourite.m_strKeyFilter = "stale";
    favourite.BuildKeyFilter();
    EXPECT_STREQ(favourite.m_strKeyFilter, "");

    CGeologyDictSet dictionary(nullptr);
    dictionary.m_strKeyFilter = "stale";
    dictionary.BuildKeyFilter();
    EXPECT_STREQ(dictionary.m_strKeyFilter, "");
    dictionary.m_SHORT_FORM = "s'h";
    dictionary.BuildKeyFilter();
    EXPECT_STREQ(dictionary.m_strKeyFilter, "SHORT_FORM = 's''h'");
    for (auto [method, expected] : std::initializer_list<std::pair<int, int>>{{-1, 2}, {0, 2}, {1, 1}, {4, 4}}) {
        dictionary.m_nImportMethod = method;
        EXPECT_EQ(dictionary.GetImportMethod(), expected);
    }
}

class SymbolSetsDatabase : public xfer_test::DatabaseTest {
protected:
    void CreateTables()
    {
        CSymbolSet symbol(&Db());
        CSymbolRefSet reference(&Db());
        CChoiceListSet choice(&Db());
        CFavoritesSet favourite(&Db());
        CGeologyDictSet dictionary(&Db());
        for (CExtRecordset* set : std::initializer_list<CExtRecordset*>{&symbol, &reference, &choice, &favourite, &dictionary})
            rs_test::CreateTable(Db(), *set);
    }

    // Exports the four tables of the system-symbol run and the dictionary, without filters.
    void ExportLibraries(const HomeFolder& home, const char* path)
    {
        CSymbolSet symbol(&Db());
        SetFolders(symbol, home);
        CSymbolRefSet reference(&Db());
        CChoiceListSet choice(&Db());
        CFavoritesSet favourite(&Db());
        CGeologyDictSet dictionary(&Db());
        ASSERT_TRUE(rs_test::ExportSections(path, {{&symbol, TRUE},
                                                   {&reference, TRUE},
                                                   {&choice, TRUE},
                                                   {&favourite, TRUE},
                                                   {&dictionary, TRUE}}));
    }

    bool Import(const char* path, const HomeFolder& home)
    {
        return rs_test::ImportSections(path, Db(), ServerKind(), kCurrentVersion, "", nullptr,
                                       [&](CExtRecordset& set) { SetFolders(set, home); });
    }

    void FillLibraries()
    {
        Execute({"INSERT INTO ZQ_SYMBOL (SHORT_FORM, CATEGORY, LONG_FORM, FILENAME, WIDTH) VALUES ('ss', 'rock', 'Sandstone', 'ss.wmf ', 10)",
                 "INSERT INTO ZQ_SYMBOL (SHORT_FORM, CATEGORY, LONG_FORM, FILENAME) VALUES ('ls', 'rock', 'Limestone', 'ls.wmf')",
                 "INSERT INTO ZQ_SYMBOL_REFERENCE (REF_SHORT_FORM, REF_CATEGORY, CATEGORY, SHORT_FORM) VALUES ('ss', 'rock', 'c', 's')",
                 "INSERT INTO ZQ_CHOICE_LIST (CATEGORY, SHORT_FORM, LONG_FORM, SEQ_NO) VALUES ('colour', 'r', 'red', 1)",
                 "INSERT INTO ZQ_CHOICE_LIST (CATEGORY, SHORT_FORM, LONG_FORM, SEQ_NO) VALUES ('canstrat rock', 'x', 'x', 2)",
                 "INSERT INTO ZQ_CHOICE_LIST (CATEGORY, SHORT_FORM, LONG_FORM, SEQ_NO) VALUES ('grain wentworth', 'y', 'y', 3)",
                 "INSERT INTO ZQ_FAVORITES (LONG_FORM, SHORT_FORM, CATEGORY) VALUES ('Sandstone', 'ss', 'rock')",
                 "INSERT INTO ZQ_GEOLOGY_DICTIONARY (SHORT_FORM, LONG_FORM, CATEGORY) VALUES ('ss', 'sandstone', 'rock')"});
    }
};

// The libraries of one installation imported into another: symbols, references and choice lists
// merge without duplicates (a second import adds nothing), the drawings land in the receiving
// symbol folders with the same bytes, and an identical drawing asks nothing.
TEST_P(SymbolSetsDatabase, LibrariesMergeWithoutDuplicates)
{
    CreateTables();
    FillLibraries();
    HomeFolder source, target;
    source.Put("SYMBOL/ss.wmf", std::string("\xD7\xCD\xC6\x9A\0\0", 6));
    source.Put("SYMBOLM/ss.wmf", "mono");
    source.Put("SYMBOL/ls.wmf", "lime");
    rs_test::ScratchFile stream;
    ExportLibraries(source, stream.Path());

    // The receiving database has the references and the choice entry already, and no symbols.
    Execute({"DELETE FROM ZQ_SYMBOL", "DELETE FROM ZQ_CHOICE_LIST WHERE CATEGORY <> 'colour'",
             "UPDATE ZQ_SYMBOL_REFERENCE SET CATEGORY = 'mine'", "DELETE FROM ZQ_FAVORITES",
             "INSERT INTO ZQ_GEOLOGY_DICTIONARY (SHORT_FORM) VALUES ('local')"});
    CScriptedUiDriver ui;
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(Import(stream.Path(), target));
        EXPECT_EQ(CountRows("ZQ_SYMBOL"), 2);
        EXPECT_EQ(CountRows("ZQ_SYMBOL", "SHORT_FORM = 'ss' AND FILENAME = 'ss.wmf' AND WIDTH = 10"), 1);
        EXPECT_EQ(CountRows("ZQ_SYMBOL_REFERENCE"), 1);
        EXPECT_EQ(CountRows("ZQ_SYMBOL_REFERENCE", "CATEGORY = 'mine'"), 1);
        EXPECT_EQ(CountRows("ZQ_CHOICE_LIST"), 1);   // canstrat and wentworth lists are never imported
        EXPECT_EQ(CountRows("ZQ_FAVORITES"), 1);
        EXPECT_EQ(CountRows("ZQ_GEOLOGY_DICTIONARY"), 1);   // replaced: the local entry is gone
        EXPECT_EQ(CountRows("ZQ_GEOLOGY_DICTIONARY", "SHORT_FORM = 'ss'"), 1);
    }
    EXPECT_EQ(target.Read("SYMBOL/ss.wmf"), source.Read("SYMBOL/ss.wmf"));
    EXPECT_EQ(target.Read("SYMBOLM/ss.wmf"), "mono");
    EXPECT_EQ(target.Read("SYMBOL/ls.wmf"), "lime");
    EXPECT_FALSE(target.Has("SYMBOLM/ls.wmf"));
    EXPECT_TRUE(ui.Boxes().empty());
}

// A drawing that differs on the receiving side asks before it is replaced, even when the row is
// then skipped as a duplicate: No keeps both copies; Yes replaces the SYMBOL copy and lets the
// SYMBOLM copy follow without a second question.
TEST_P(SymbolSetsDatabase, DifferingDrawingAsksBeforeItIsReplaced)
{
    CreateTables();
    Execute({"INSERT INTO ZQ_SYMBOL (SHORT_FORM, CATEGORY, LONG_FORM, FILENAME) VALUES ('ss', 'rock', 'Sandstone', 'ss.wmf')"});
    HomeFolder source, target;
    source.Put("SYMBOL/ss.wmf", "new");
    source.Put("SYMBOLM/ss.wmf", "new m");
    rs_test::ScratchFile stream;
    ExportLibraries(source, stream.Path());

    CScriptedUiDriver ui;
    for (int answer : {IDNO, IDYES}) {
        target.Put("SYMBOL/ss.wmf", "old");
        target.Put("SYMBOLM/ss.wmf", "old m");
        ui.ExpectBox("File exists....\n\n\tss.wmf\n\nDo you want to replace this file with the one in the EXP file?", answer);
        ASSERT_TRUE(Import(stream.Path(), target));
        EXPECT_EQ(target.Read("SYMBOL/ss.wmf"), answer == IDYES ? "new" : "old");
        EXPECT_EQ(target.Read("SYMBOLM/ss.wmf"), answer == IDYES ? "new m" : "old m");
        EXPECT_EQ(ui.Boxes().back().caption, "Symbol File Import Options");
    }
    EXPECT_EQ(ui.Boxes().size(), 2u);
    EXPECT_EQ(CountRows("ZQ_SYMBOL"), 1);
}

// The duplicate checks query by the record's values only: an empty value restricts nothing (a
// reference with both REF_ columns empty is skipped whenever the table holds a row), a value with
// an apostrophe is quoted, and a failing query is shown and the record stored.
TEST_P(SymbolSetsDatabase, DuplicateChecks)
{
    CreateTables();
    Execute({"INSERT INTO ZQ_SYMBOL (SHORT_FORM, CATEGORY) VALUES ('o''k', 'rock')",
             "INSERT INTO ZQ_SYMBOL_REFERENCE (REF_SHORT_FORM, REF_CATEGORY) VALUES ('a', 'b')",
             "INSERT INTO ZQ_CHOICE_LIST (CATEGORY, SHORT_FORM) VALUES ('c', 's')"});
    struct Case {
        const char* shortForm;
        const char* category;
        BOOL accepted;
    };
    const Case symbols[] = {
        {"o'k", "rock", FALSE}, {"o'k", "fossil", TRUE}, {"", "rock", FALSE}, {"", "fossil", TRUE}, {"o'k", "", FALSE}, {"", "", FALSE},
    };
    for (const Case& c : symbols) {
        SCOPED_TRACE(std::string(c.shortForm) + "/" + c.category);
        CSymbolSet symbol(&Db());
        symbol.m_SHORT_FORM = c.shortForm;
        symbol.m_CATEGORY = c.category;
        EXPECT_EQ(symbol.AcceptImportedRecord(), c.accepted);
    }
    CSymbolRefSet reference(&Db());
    reference.m_CATEGORY = "other";
    EXPECT_FALSE(reference.AcceptImportedRecord());
    reference.m_REF_SHORT_FORM = "a";
    reference.m_REF_CATEGORY = "b";
    EXPECT_FALSE(reference.AcceptImportedRecord());
    reference.m_REF_CATEGORY = "z";
    EXPECT_TRUE(reference.AcceptImportedRecord());

    CChoiceListSet choice(&Db());
    choice.m_CATEGORY = "c";
    choice.m_SHORT_FORM = "t";
    EXPECT_TRUE(choice.AcceptImportedRecord());
    choice.m_SHORT_FORM = "s";
    EXPECT_FALSE(choice.AcceptImportedRecord());
    for (const char* category : {"canstrat", "xwentworthx"}) {
        choice.m_CATEGORY = category;
        EXPECT_FALSE(choice.AcceptImportedRecord());
    }
    choice.m_CATEGORY = "Canstrat";   // the test is case-sensitive
    EXPECT_TRUE(choice.AcceptImportedRecord());

    Execute({"DROP TABLE ZQ_CHOICE_LIST"});
    CScriptedUiDriver ui;
    ui.AnswerBox(IDOK);
    choice.m_CATEGORY = "c";
    EXPECT_TRUE(choice.AcceptImportedRecord());
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_NE(ui.Boxes()[0].caption.Find("State:"), -1);
}

// A symbol's file name out of the file that would leave the symbol folders writes nothing, says
// so, and the row is stored; symbol folders of an empty home directory (the root's) take nothing.
TEST_P(SymbolSetsDatabase, NamesLeavingTheSymbolFoldersAreRefused)
{
    CreateTables();
    HomeFolder target;
    rs_test::ScratchFile stream;
    {
        std::string section = TextField("[TABLE]") + TextField("ZQ_SYMBOL") + TextField("[RETAIN]") + TextField("INSERT");
        section += std::string("\x02\x00", 2);
        CSymbolSet symbol(nullptr);
        for (const char* name : {"../evil.wmf", "sub/evil.wmf"})
            section += HandMadeRecord(symbol, 16, {{"SHORT_FORM", TextField(name)}, {"FILENAME", TextField(name)}}) +
                       Carried("payload") + Carried("");
        WriteWholeFile(stream.Path(), section);
    }
    CScriptedUiDriver ui;
    ui.AnswerBox(IDOK);
    ui.AnswerBox(IDOK);
    ASSERT_TRUE(Import(stream.Path(), target));
    ASSERT_EQ(ui.Boxes().size(), 2u);
    EXPECT_NE(ui.Boxes()[0].text.Find("../evil.wmf"), -1);
    EXPECT_EQ(CountRows("ZQ_SYMBOL"), 2);
    EXPECT_FALSE(target.Has("evil.wmf"));
    EXPECT_FALSE(target.Has("SYMBOL/sub"));

    CSymbolSet rooted(&Db());
    rooted.m_strSymbolFolder = "\\SYMBOL";
    rooted.m_strSymbolMFolder = "\\SYMBOLM";
    rooted.m_strFileVersion = kCurrentVersion;
    ui.AnswerBox(IDOK);
    EXPECT_EQ(LoadRecord(rooted, HandMadeRecord(rooted, 16, {{"FILENAME", TextField("x.wmf")}}) + Carried("p") + Carried("")), 0u);
    EXPECT_EQ(ui.Boxes().size(), 3u);
    EXPECT_FALSE(std::filesystem::exists("/SYMBOL/x.wmf"));
}

INSTANTIATE_TEST_SUITE_P(Databases, SymbolSetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
