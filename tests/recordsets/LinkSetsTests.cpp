// Links: the record with the linked file's bytes, the reader that writes the file into the home
// directory's Linked_Files folder (and refuses names that would leave it), the version gate, the
// key filter, and round trips through the section writer and reader on real databases.
#include "recordsets/LinkSets.h"

#include "platform/ui/ScriptedUiDriver.h"
#include "tests/recordsets/HomeFolderKit.h"
#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

namespace {

using rs_test::HomeFolder;
using rs_test::LoadRecord;
using rs_test::SettingsWithHome;
using rs_test::StoreRecord;
using rs_test::TextField;

const char kCurrentVersion[] = "2016.0.2.0";
const char kAskReplace[] = "File exists....\n\n\ta.pdf\n\nDo you want to replace this file with the one in the EXP file?";

// The record of a link whose columns are W1, 7, 10.5, 20, the path, a.pdf and a remark, followed
// by the carried bytes in the archive's count form.
std::string LinkRecord(const std::string& path, const std::string& file, const std::string& carried)
{
    std::string count;
    count += static_cast<char>(carried.size() & 0xFF);
    count += static_cast<char>((carried.size() >> 8) & 0xFF);
    return TextField("W1") + TextField("7") + TextField("10.5") + TextField("20") + TextField(path) + TextField(file) +
           TextField("remark") + count + carried;
}

void FillLink(CLinksSet& link, const CString& path, const char* file)
{
    link.m_UWI = "W1";
    link.m_LOG_ID = "7";
    link.m_LINKDEPTH.m_strText = "10.5";
    link.m_LINKXPOS.m_strText = "20";
    link.m_LINK_PATH = path;
    link.m_LINK_FILE = file;
    link.m_LINK_REMARK = "remark";
}

TEST(LinkSets, KeyFilter)
{
    struct Case {
        const char* uwi;
        const char* logId;
        const char* filter;
    };
    const Case cases[] = {
        {"W1", "", "UWI = 'W1'"},
        {"W1", "7", "UWI = 'W1' AND LOG_ID = '7'"},
        {"", "", "UWI = ''"},
        {"O'Brien", "x'y", "UWI = 'O''Brien' AND LOG_ID = 'x''y'"},
    };
    for (const Case& c : cases) {
        CLinksSet link(nullptr);
        link.m_UWI = c.uwi;
        link.m_LOG_ID = c.logId;
        link.BuildKeyFilter();
        EXPECT_STREQ(link.m_strKeyFilter, c.filter);
    }
}

// The file's path is LINK_PATH and LINK_FILE joined with nothing between them: without its
// closing separator the folder is part of the name looked for. A missing file travels empty.
TEST(LinkSets, RecordCarriesTheLinkedFile)
{
    HomeFolder disk;
    disk.Put("Docs/a.pdf", "%PDF-1");
    disk.Put("Docsa.pdf", "other");
    CLinksSet link(nullptr);
    FillLink(link, disk.System("Docs\\"), "a.pdf");
    EXPECT_EQ(StoreRecord(link), LinkRecord(disk.System("Docs\\").str(), "a.pdf", "%PDF-1"));
    FillLink(link, disk.System("Docs"), "a.pdf");
    EXPECT_EQ(StoreRecord(link), LinkRecord(disk.System("Docs").str(), "a.pdf", "other"));
    FillLink(link, disk.System("Docs\\"), "missing.pdf");
    EXPECT_EQ(StoreRecord(link), LinkRecord(disk.System("Docs\\").str(), "missing.pdf", ""));
}

// Importing points the link at the home directory's copy and writes the bytes there; a record
// without bytes writes nothing; an empty home directory is reported and leaves LINK_PATH empty.
TEST(LinkSets, ReaderWritesIntoTheHomeDirectory)
{
    HomeFolder home;
    CScriptedUiDriver ui;
    {
        SettingsWithHome settings(home.System());
        CLinksSet link(nullptr);
        link.m_strFileVersion = kCurrentVersion;
        EXPECT_EQ(LoadRecord(link, LinkRecord("C:\\Docs\\", "a.pdf", "%PDF-1")), 0u);
        EXPECT_EQ(link.m_LINK_PATH, home.System("Linked_Files\\"));
        EXPECT_STREQ(link.m_LINK_FILE, "a.pdf");
        EXPECT_STREQ(link.m_LINKDEPTH.m_strText, "10.5");
        EXPECT_EQ(home.Read("Linked_Files/a.pdf"), "%PDF-1");

        EXPECT_EQ(LoadRecord(link, LinkRecord("C:\\Docs\\", "empty.pdf", "")), 0u);
        EXPECT_FALSE(home.Has("Linked_Files/empty.pdf"));
        EXPECT_TRUE(ui.Boxes().empty());
    }
    for (const char* configured : std::initializer_list<const char*>{"", nullptr}) {
        std::unique_ptr<SettingsWithHome> settings;
        if (configured)
            settings = std::make_unique<SettingsWithHome>(configured);
        ui.ExpectBox("Home Directory is invalid!");
        CLinksSet link(nullptr);
        link.m_strFileVersion = kCurrentVersion;
        EXPECT_EQ(LoadRecord(link, LinkRecord("C:\\Docs\\", "b.pdf", "bytes")), 0u);
        EXPECT_STREQ(link.m_LINK_PATH, "");
        EXPECT_STREQ(link.m_LINK_FILE, "b.pdf");
        EXPECT_EQ(ui.Boxes().back().caption, "INI Error");
        EXPECT_EQ(ui.Boxes().back().type & (MB_TYPEMASK | MB_ICONMASK), static_cast<UINT>(MB_OK | MB_ICONSTOP));
        EXPECT_TRUE(ui.Boxes().back().type & MB_TASKMODAL);
    }
}

// Files before 12.0.0.0 carry no link fields: nothing is read, nothing written, nothing asked,
// and the record counts as empty (it is not stored).
TEST(LinkSets, OlderFilesCarryNothing)
{
    HomeFolder home;
    SettingsWithHome settings(home.System());
    CScriptedUiDriver ui;
    CLinksSet link(nullptr);
    link.m_strFileVersion = "11.9.9.9";
    const std::string record = LinkRecord("C:\\Docs\\", "a.pdf", "%PDF-1");
    EXPECT_EQ(LoadRecord(link, record), record.size());
    EXPECT_TRUE(link.IsRecordEmpty());
    EXPECT_FALSE(home.Has("Linked_Files"));
    EXPECT_TRUE(ui.Boxes().empty());
}

// A file name out of the record that is not one plain name writes nothing, says so, and the
// record is still complete (the row is stored pointing at the home folder). A declared byte count
// beyond what the stream holds ends in the archive's error, not in an allocation of that size.
TEST(LinkSets, NamesLeavingTheFolderAreRefused)
{
    HomeFolder home;
    SettingsWithHome settings(home.System("suite"));
    CScriptedUiDriver ui;
    const std::string hostile[] = {"../x", "..", home.Native("abs.pdf"), "sub/x", "sub\\x", "C:x"};
    for (const std::string& name : hostile) {
        SCOPED_TRACE(name);
        ui.AnswerBox(IDOK);
        CLinksSet link(nullptr);
        link.m_strFileVersion = kCurrentVersion;
        EXPECT_EQ(LoadRecord(link, LinkRecord("", name, "payload")), 0u);
        EXPECT_EQ(link.m_LINK_PATH, home.System("suite\\Linked_Files\\"));
        EXPECT_NE(ui.Boxes().back().text.Find(name.c_str()), -1);
    }
    EXPECT_EQ(ui.Boxes().size(), std::size(hostile));
    EXPECT_FALSE(home.Has("x"));
    EXPECT_FALSE(home.Has("suite/x"));
    EXPECT_FALSE(home.Has("abs.pdf"));
    EXPECT_FALSE(home.Has("suite/Linked_Files/sub"));

    CLinksSet link(nullptr);
    link.m_strFileVersion = kCurrentVersion;
    std::string lying = LinkRecord("", "a.pdf", "");
    lying.resize(lying.size() - 2);
    lying += std::string("\xFF\xFF\xFF\xFF\xFF\x7F", 6) + "abc";
    EXPECT_THROW(LoadRecord(link, lying), CArchiveException);
    EXPECT_FALSE(home.Has("suite/Linked_Files/a.pdf"));
}

class LinkSetsDatabase : public xfer_test::DatabaseTest {
protected:
    // A link of W1 to a file of the source installation, exported as one section.
    void ExportLink(const HomeFolder& source, const char* path, BOOL insertMode)
    {
        CLinksSet link(&Db());
        rs_test::CreateTable(Db(), link);
        CString insert = "INSERT INTO ZQ_LINKS (UWI, LOG_ID, LINKDEPTH, LINK_PATH, LINK_FILE) VALUES ('W1', '7', 1234.5, '" +
                         source.System("Docs\\") + "', 'a.pdf')";
        Execute({insert.GetString()});
        link.m_strFilter = "UWI = 'W1'";
        ASSERT_TRUE(rs_test::ExportSections(path, {{&link, insertMode}}));
    }
};

// Exported from one installation and imported into another: the row points at the receiving
// home directory's copy, which holds the same bytes. A second import finds the same file and asks
// nothing; a differing file on disk asks before it is replaced.
TEST_P(LinkSetsDatabase, RoundTripBetweenInstallations)
{
    HomeFolder source, target;
    source.Put("Docs/a.pdf", std::string("%PDF\0\x01\xFF", 7));
    rs_test::ScratchFile stream;
    ExportLink(source, stream.Path(), TRUE);

    SettingsWithHome settings(target.System());
    CScriptedUiDriver ui;
    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), kCurrentVersion, "W1"));
    EXPECT_EQ(target.Read("Linked_Files/a.pdf"), source.Read("Docs/a.pdf"));
    CString stored = "UWI = 'W1' AND LINK_FILE = 'a.pdf' AND LINK_PATH = '" + target.System("Linked_Files\\") + "'";
    EXPECT_EQ(CountRows("ZQ_LINKS", stored), 1);
    EXPECT_EQ(CountRows("ZQ_LINKS"), 1);   // the section's delete statement replaced the well's links

    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), kCurrentVersion, "W1"));
    EXPECT_TRUE(ui.Boxes().empty());

    for (int answer : {IDNO, IDYES}) {
        target.Put("Linked_Files/a.pdf", "changed");
        ui.ExpectBox(kAskReplace, answer);
        ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), kCurrentVersion, "W1"));
        EXPECT_EQ(target.Read("Linked_Files/a.pdf"), answer == IDYES ? source.Read("Docs/a.pdf") : "changed");
    }
    EXPECT_EQ(ui.Boxes().size(), 2u);
    EXPECT_EQ(CountRows("ZQ_LINKS", stored), 1);
}

// An update section reads each record twice: the file is offered twice, and the second time the
// disk already holds the same bytes, so nothing is asked. The link row found by its key is
// overwritten with the local path.
TEST_P(LinkSetsDatabase, UpdateSectionsOfferTheFileTwiceAndAskNothing)
{
    HomeFolder source, target;
    source.Put("Docs/a.pdf", "bytes");
    rs_test::ScratchFile stream;
    ExportLink(source, stream.Path(), FALSE);

    SettingsWithHome settings(target.System());
    CScriptedUiDriver ui;
    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), kCurrentVersion, "W1"));
    EXPECT_EQ(target.Read("Linked_Files/a.pdf"), "bytes");
    EXPECT_TRUE(ui.Boxes().empty());
    CString stored = "UWI = 'W1' AND LINK_PATH = '" + target.System("Linked_Files\\") + "'";
    EXPECT_EQ(CountRows("ZQ_LINKS", stored), 1);
    EXPECT_EQ(CountRows("ZQ_LINKS"), 1);
}

// A hand-made section whose file name leads out of the folder: the row is stored, the refusal
// is shown, and nothing is written outside the folder.
TEST_P(LinkSetsDatabase, HostileSectionStoresTheRowAndWritesNothingOutside)
{
    HomeFolder target;
    CLinksSet link(&Db());
    rs_test::CreateTable(Db(), link);
    rs_test::ScratchFile stream;
    {
        std::string section = TextField("[TABLE]") + TextField("ZQ_LINKS") + TextField("[RETAIN]") + TextField("INSERT");
        section += std::string("\x01\x00", 2);
        section += LinkRecord("", "../../escaped.pdf", "payload");
        WriteWholeFile(stream.Path(), section);
    }
    SettingsWithHome settings(target.System("suite"));
    CScriptedUiDriver ui;
    ui.AnswerBox(IDOK);
    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), kCurrentVersion, "W1"));
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_NE(ui.Boxes()[0].text.Find("../../escaped.pdf"), -1);
    EXPECT_EQ(CountRows("ZQ_LINKS", "LINK_FILE = '../../escaped.pdf'"), 1);
    EXPECT_FALSE(target.Has("escaped.pdf"));
    EXPECT_FALSE(target.Has("suite/escaped.pdf"));
}

INSTANTIATE_TEST_SUITE_P(Databases, LinkSetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
