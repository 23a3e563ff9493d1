// The export-stream field helpers: the 16-byte date record, long binaries with and without data,
// the date repair, and the writing of files carried in export records.
#include "db/ArchiveFields.h"
#include "db/ExtRecordset.h"

#include "platform/core/File.h"
#include "platform/core/GlobalMemory.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "tests/platform/core/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

namespace {

std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

// Writes with `write` into a file and returns its bytes.
template <class Write>
std::string Stored(TempFolder& folder, Write write)
{
    std::string path = folder.Path("stream.dat");
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    file.Close();
    return ReadWholeFile(path);
}

// Reads with `read` from a file holding `bytes`.
template <class Read>
void Loaded(TempFolder& folder, const std::string& bytes, Read read)
{
    std::string path = folder.Path("stream.dat");
    WriteWholeFile(path, bytes);
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// The expected bytes are the date's fields written one after another in a 16-byte record, and
// reading them back must restore every field of `ts`, fraction included, as the byte-wise compare
// below checks.
TEST(ArchiveFields, DateRecordIsSixteenBytesFieldByField)
{
    TempFolder folder;
    TIMESTAMP_STRUCT ts{2026, 12, 12, 18, 30, 5, 123456000};
    std::string expected = Bytes({0xEA, 0x07, 12, 0, 12, 0, 18, 0, 30, 0, 5, 0, 0x00, 0xCA, 0x5B, 0x07});
    EXPECT_EQ(Stored(folder, [&](CArchive& ar) { ArchiveWriteTimestamp(ar, ts); }), expected);
    TIMESTAMP_STRUCT read{};
    Loaded(folder, expected, [&](CArchive& ar) { ArchiveReadTimestamp(ar, read); });
    EXPECT_EQ(std::memcmp(&read, &ts, sizeof ts), 0);
}

TEST(ArchiveFields, LongBinaryWithAndWithoutData)
{
    TempFolder folder;
    // A long binary without data is stored as only its four-byte length of zero, with nothing
    // behind it.
    CLongBinary none;
    EXPECT_EQ(Stored(folder, [&](CArchive& ar) { ArchiveWriteLongBinary(ar, none); }), Bytes({0, 0, 0, 0}));

    // 40,000 bytes cross the 32768-byte pieces.
    CLongBinary data;
    data.m_dwDataLength = 40000;
    // GHND gives a movable, zero-filled block, which the writer must lock to reach its bytes.
    data.m_hData = GlobalAlloc(GHND, data.m_dwDataLength);
    BYTE* bytes = static_cast<BYTE*>(GlobalLock(data.m_hData));
    // The `i * 7` pattern, cut to a byte, makes neighbouring bytes differ, so a piece written
    // twice, skipped or shifted at the 32768-byte border would fail the compare.
    for (int i = 0; i < 40000; ++i)
        bytes[i] = static_cast<BYTE>(i * 7);
    GlobalUnlock(data.m_hData);
    std::string stored = Stored(folder, [&](CArchive& ar) { ArchiveWriteLongBinary(ar, data); });
    // The stored form is a four-byte length followed by the 40,000 data bytes, hence 40004.
    ASSERT_EQ(stored.size(), 40004u);
    EXPECT_EQ(stored.substr(0, 4), Bytes({0x40, 0x9C, 0, 0}));

    CLongBinary read;
    // Four zero bytes are added after the stored record so that the second read inside the
    // callback meets a length of 0.
    Loaded(folder, stored + Bytes({0, 0, 0, 0}), [&](CArchive& ar) {
        ArchiveReadLongBinary(ar, read);
        ASSERT_NE(read.m_hData, nullptr);
        ASSERT_EQ(read.m_dwDataLength, 40000u);
        const BYTE* back = static_cast<const BYTE*>(GlobalLock(read.m_hData));
        // The data read back must equal the stored payload, which starts after the four-byte
        // length.
        EXPECT_EQ(std::memcmp(back, stored.data() + 4, 40000), 0);
        GlobalUnlock(read.m_hData);
        // A length of 0 leaves the long binary without data block, freeing the one it had.
        ArchiveReadLongBinary(ar, read);
        EXPECT_EQ(read.m_hData, nullptr);
        EXPECT_EQ(read.m_dwDataLength, 0u);
    });
}

TEST(ArchiveFields, LongBinaryLongerThanTheStreamRaisesBeforeAllocating)
{
    // Nothing is allocated before the length is checked against the bytes left in the stream, so
    // the throw leaves `read` without a data block.
    TempFolder folder;
    CLongBinary read;
    // A length of 0xFFFFFFF0 with only three bytes behind it.
    Loaded(folder, Bytes({0xF0, 0xFF, 0xFF, 0xFF, 1, 2, 3}), [&](CArchive& ar) {
        EXPECT_THROW(ArchiveReadLongBinary(ar, read), CArchiveException);
    });
    EXPECT_EQ(read.m_hData, nullptr);
}

class CPlainSet : public CExtRecordset {
public:
    // A record set with no database is enough to reach the date repair and file-writing helpers,
    // which these tests call directly.
    CPlainSet() : CExtRecordset(nullptr) {}
};

TEST(ArchiveFields, DateRepair)
{
    // The upper limit of an intact year follows the clock: the current year plus one passes, and
    // plus two is reset to 1900.
    int thisYear = CTime::GetCurrentTime().GetYear();
    struct Case {
        int year, day, hour, minute;
        bool intact;
        int repairedYear, repairedDay, repairedHour, repairedMinute;
    };
    // Each case gives the date, whether `FixTimestamp` reports it intact, and the fields it must
    // hold afterwards. For example, day 32 becomes 1, and hour 25 with minute 60 become 24 and 59.
    // Year 1900 is reported broken but stays 1900.
    const Case cases[] = {
        {1901, 1, 0, 0, true, 1901, 1, 0, 0},
        {1900, 1, 0, 0, false, 1900, 1, 0, 0},
        {0, 0, 0, 0, false, 1900, 0, 0, 0},                 // the NULL date of the stream
        {thisYear + 1, 5, 0, 0, true, thisYear + 1, 5, 0, 0},
        {thisYear + 2, 5, 0, 0, false, 1900, 5, 0, 0},
        {2000, 32, 0, 0, false, 2000, 1, 0, 0},
        {2000, 31, 24, 59, true, 2000, 31, 24, 59},
        {2000, 31, 25, 60, false, 2000, 31, 24, 59},
    };
    CPlainSet set;
    for (const Case& c : cases) {
        // The month is always 1 and the second and fraction are 0, so only year, day, hour and
        // minute vary.
        TIMESTAMP_STRUCT ts{static_cast<int16_t>(c.year), 1, static_cast<uint16_t>(c.day),
                            static_cast<uint16_t>(c.hour), static_cast<uint16_t>(c.minute), 0, 0};
        EXPECT_EQ(set.FixTimestamp(&ts), c.intact ? TRUE : FALSE) << c.year << "/" << c.day;
        EXPECT_EQ(ts.year, c.repairedYear);
        EXPECT_EQ(ts.day, c.repairedDay);
        EXPECT_EQ(ts.hour, c.repairedHour);
        EXPECT_EQ(ts.minute, c.repairedMinute);
    }
    // A null date is reported as broken rather than repaired.
    EXPECT_FALSE(set.FixTimestamp(nullptr));
}

class EmbeddedFileTest : public ::testing::Test {
protected:
    CByteArray Data(const char* text)
    {
        CByteArray data;
        for (const char* p = text; *p; ++p)
            data.Add(static_cast<BYTE>(*p));
        return data;
    }
    // The folders the system names, in its own form.
    CString Symbol() { return CString(m_home.Path().c_str()) + "\\SYMBOL"; }
    CString SymbolM() { return CString(m_home.Path().c_str()) + "\\SYMBOLM"; }
    std::string Native(const char* relative) { return m_home.Path() + "/" + relative; }

    TempFolder m_home;
    // The scripted driver records every message box and answers it from the queued answers, so
    // tests can count boxes and check their text.
    CScriptedUiDriver m_ui;
    CPlainSet m_set;
};

TEST_F(EmbeddedFileTest, NewFileIsWrittenWithItsFolders)
{
    CByteArray data = Data("drawing");
    // The name mixes backslashes and slashes, and the helper must create both missing subfolders
    // before writing. Empty data is refused without a file or a box.
    EXPECT_TRUE(m_set.WriteEmbeddedFile(&data, Symbol() + "\\100/01-02\\cross.wmf", Symbol()));
    EXPECT_EQ(ReadWholeFile(Native("SYMBOL/100/01-02/cross.wmf")), "drawing");
    CByteArray empty;
    EXPECT_FALSE(m_set.WriteEmbeddedFile(&empty, Symbol() + "\\other.wmf", Symbol()));
    EXPECT_FALSE(std::filesystem::exists(Native("SYMBOL/other.wmf")));
    EXPECT_TRUE(m_ui.Boxes().empty());
}

TEST_F(EmbeddedFileTest, IdenticalFileIsLeftAloneWithoutAQuestion)
{
    CByteArray data = Data("same");
    ASSERT_TRUE(m_set.WriteEmbeddedFile(&data, Symbol() + "\\a.wmf", Symbol()));
    // Writing the same bytes again over an identical file counts as success and asks nothing.
    EXPECT_TRUE(m_set.WriteEmbeddedFile(&data, Symbol() + "\\a.wmf", Symbol()));
    EXPECT_TRUE(m_ui.Boxes().empty());
}

TEST_F(EmbeddedFileTest, YesReplacesAndLetsTheSecondCopyBeReplacedToo)
{
    CByteArray old = Data("old"), fresh = Data("new");
    ASSERT_TRUE(m_set.WriteEmbeddedFile(&old, Symbol() + "\\a.wmf", Symbol()));
    ASSERT_TRUE(m_set.WriteEmbeddedFile(&old, SymbolM() + "\\a.wmf", SymbolM()));

    // Yes both replaces this file and sets `m_bReplaceFiles`. The second copy under SYMBOLM is
    // then replaced without another box, and the flag is cleared afterwards.
    m_ui.ExpectBox("File exists....\n\n\ta.wmf\n\nDo you want to replace this file with the one in the EXP file?", IDYES);
    EXPECT_TRUE(m_set.WriteEmbeddedFile(&fresh, Symbol() + "\\a.wmf", Symbol()));
    ASSERT_EQ(m_ui.Boxes().size(), 1u);
    EXPECT_EQ(m_ui.Boxes()[0].caption, "Symbol File Import Options");
    EXPECT_EQ(m_ui.Boxes()[0].type & (MB_TYPEMASK | MB_ICONMASK), static_cast<UINT>(MB_YESNOCANCEL | MB_ICONSTOP));
    EXPECT_EQ(ReadWholeFile(Native("SYMBOL/a.wmf")), "new");
    EXPECT_TRUE(m_set.m_bReplaceFiles);

    EXPECT_TRUE(m_set.WriteEmbeddedFile(&fresh, SymbolM() + "\\a.wmf", SymbolM()));
    EXPECT_EQ(ReadWholeFile(Native("SYMBOLM/a.wmf")), "new");
    EXPECT_FALSE(m_set.m_bReplaceFiles);
    EXPECT_EQ(m_ui.Boxes().size(), 1u);
}

TEST_F(EmbeddedFileTest, NoKeepsBothCopies)
{
    CByteArray old = Data("old"), fresh = Data("new");
    ASSERT_TRUE(m_set.WriteEmbeddedFile(&old, Symbol() + "\\a.wmf", Symbol()));
    ASSERT_TRUE(m_set.WriteEmbeddedFile(&old, SymbolM() + "\\a.wmf", SymbolM()));
    // A single No answers for both copies: the second write asks nothing and keeps the old bytes
    // too.
    m_ui.AnswerBox(IDNO);
    EXPECT_TRUE(m_set.WriteEmbeddedFile(&fresh, Symbol() + "\\a.wmf", Symbol()));
    EXPECT_TRUE(m_set.WriteEmbeddedFile(&fresh, SymbolM() + "\\a.wmf", SymbolM()));
    EXPECT_EQ(ReadWholeFile(Native("SYMBOL/a.wmf")), "old");
    EXPECT_EQ(ReadWholeFile(Native("SYMBOLM/a.wmf")), "old");
    EXPECT_EQ(m_ui.Boxes().size(), 1u);
}

TEST_F(EmbeddedFileTest, NamesLeadingOutOfTheFolderAreRefused)
{
    std::filesystem::create_directories(Native("SYMBOL"));
    std::filesystem::create_directories(Native("outside"));
    std::filesystem::create_symlink(Native("outside"), Native("SYMBOL/link"));
    CByteArray data = Data("payload");
    // Each name leaves the folder in a different way: through parent steps, through a link
    // pointing outside, through a drive component, as a full path elsewhere, or as a sibling whose
    // name only starts with the folder's name.
    const CString hostile[] = {
        Symbol() + "\\..\\evil.wmf",
        Symbol() + "\\..\\..\\evil.wmf",
        Symbol() + "\\sub\\..\\..\\evil.wmf",
        Symbol() + "\\link\\evil.wmf",
        Symbol() + "\\C:\\evil.wmf",
        CString(Native("outside/evil.wmf").c_str()),
        Symbol() + "evil.wmf",
    };
    for (const CString& path : hostile) {
        // Each refusal shows exactly one box, answered here with OK, so the box count must match
        // the number of names.
        m_ui.AnswerBox(IDOK);
        EXPECT_FALSE(m_set.WriteEmbeddedFile(&data, path, Symbol())) << path.GetString();
    }
    EXPECT_EQ(m_ui.Boxes().size(), std::size(hostile));
    EXPECT_FALSE(std::filesystem::exists(Native("evil.wmf")));
    EXPECT_FALSE(std::filesystem::exists(Native("outside/evil.wmf")));
    EXPECT_FALSE(std::filesystem::exists(Native("SYMBOLevil.wmf")));
}

// Links are never followed, not even to a place inside the folder, and only regular files are
// written: a pipe of the file's name is refused at once instead of blocking the import.
TEST_F(EmbeddedFileTest, LinksPipesAndFoldersOfTheFilesNameAreRefused)
{
    // The name is taken by a folder, a named pipe and a link. The link points inside the folder,
    // at a file that does not exist yet.
    std::filesystem::create_directories(Native("SYMBOL/folder.wmf"));
    ASSERT_EQ(mkfifo(Native("SYMBOL/pipe.wmf").c_str(), 0600), 0);
    std::filesystem::create_symlink(Native("SYMBOL/real.wmf"), Native("SYMBOL/inside.wmf"));
    CByteArray data = Data("payload");
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"\\pipe.wmf", "which is not a regular file here"},
        {"\\folder.wmf", "which is not a regular file here"},
        {"\\inside.wmf", "which lies outside the folder"},
    };
    for (const Case& c : cases) {
        m_ui.AnswerBox(IDOK);
        EXPECT_FALSE(m_set.WriteEmbeddedFile(&data, Symbol() + c.name, Symbol())) << c.name;
        ASSERT_FALSE(m_ui.Boxes().empty());
        EXPECT_NE(m_ui.Boxes().back().text.Find(c.message), -1) << m_ui.Boxes().back().text.GetString();
    }
    // Following the link would have created `real.wmf`, so its absence shows the link was refused
    // and not followed.
    EXPECT_FALSE(std::filesystem::exists(Native("SYMBOL/real.wmf")));
}

// A thread swaps a folder on the file's way for a link to a folder outside, and back, while files
// are written: none ever lands outside.
TEST_F(EmbeddedFileTest, ALinkSwappedInWhileWritingNeverLeadsOutside)
{
    std::filesystem::create_directories(Native("SYMBOL/sub"));
    std::filesystem::create_directories(Native("outside"));
    std::filesystem::create_symlink(Native("outside"), Native("SYMBOL/swap"));
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        const std::string a = Native("SYMBOL/sub"), b = Native("SYMBOL/swap");
        while (!stop)
            renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
    });
    CByteArray data = Data("payload");
    size_t answers = 0;
    int written = 0;
    for (int i = 0; i < 3000; ++i) {
        // An answer is queued only when the previous one has been used, so at most one is pending
        // whatever number of writes were refused.
        if (m_ui.Boxes().size() == answers) {
            m_ui.AnswerBox(IDOK);   // a refusal (the link met on the way) shows one box
            ++answers;
        }
        CString name;
        name.Format("\\sub\\f%d.wmf", i);
        written += m_set.WriteEmbeddedFile(&data, Symbol() + name, Symbol()) ? 1 : 0;
    }
    stop = true;
    swapper.join();
    // An answer still queued is used up by one certain refusal, so none is left unused.
    if (m_ui.Boxes().size() < answers)
        m_set.WriteEmbeddedFile(&data, Symbol() + "\\..\\x.wmf", Symbol());
    EXPECT_TRUE(std::filesystem::is_empty(Native("outside")));
    // At least one write must succeed, showing the swapping did not merely make every write fail.
    EXPECT_GT(written, 0);
}

} // namespace

namespace {

// A set with a 10-character text column and a text member that is no column.
class CShortTextSet : public CExtRecordset {
public:
    // One field, matching the single column bound in `DoFieldExchange`.
    CShortTextSet() : CExtRecordset(nullptr) { m_nFields = 1; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_ExtText(pFX, "NAME", m_NAME, 10);
    }
    void Serialize(CArchive& ar) override
    {
        // The record layout read here is a one-byte length followed by that many characters, once
        // for the column and once for the note.
        ArchiveReadText(ar, m_NAME);
        ArchiveReadText(ar, m_strNote);
    }
    CString m_NAME;
    CString m_strNote;
};

TEST(ArchiveFields, TextReadIntoAColumnIsCutToTheColumn)
{
    TempFolder folder;
    std::string fifteen = "ABCDEFGHIJKLMNO";
    std::string record = Bytes({15}) + fifteen + Bytes({15}) + fifteen;
    CShortTextSet set;
    // `ReadRecord` cuts the column text to its 10-character width but leaves the note, which is no
    // column, whole. Once the read ends, no set is left registered as the reading set.
    Loaded(folder, record, [&](CArchive& ar) { set.ReadRecord(ar); });
    EXPECT_EQ(set.m_NAME, "ABCDEFGHIJ");
    EXPECT_EQ(set.m_strNote, fifteen.c_str());
    EXPECT_EQ(CExtRecordset::GetReadingSet(), nullptr);
    // Outside a record read nothing is cut.
    Loaded(folder, record, [&](CArchive& ar) { set.Serialize(ar); });
    EXPECT_EQ(set.m_NAME, fifteen.c_str());
}

} // namespace
