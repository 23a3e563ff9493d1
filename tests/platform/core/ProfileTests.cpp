// The profile (INI) functions: reading rules, and writes that change only the lines they concern.
#include "platform/core/Profile.h"

#include "tests/platform/core/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sys/stat.h>
#include <thread>

namespace {

// The data has CRLF ends, a comment line, blanks around a key and a value, quotes, an empty value
// and a byte above 0x7F, so each reading and writing rule has a line to act on.
const char kSettings[] =
    "; written by another program of the suite\r\n"
    "[General]\r\n"
    "Home Directory = C:\\Ombra \r\n"
    "Dynaset=y\r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Empty=\r\n"
    "\r\n"
    "[Open Log Columns]\r\n"
    "m_nUWICol=120\r\n"
    "m_nDateCol=-5\r\n"
    "\r\n"
    "[Other Program]\r\n"
    "Anything=\xB0 kept\r\n";

class ProfileTest : public ::testing::Test {
protected:
    // Each test starts from a fresh copy of kSettings in its own folder.
    void SetUp() override { WriteWholeFile(m_file, kSettings); }
    std::string Contents() const { return ReadWholeFile(m_file); }
    // The default "<default>" lets a test tell a missing key from one that is present but empty.
    CString Get(const char* section, const char* key, const char* defaultValue = "<default>") const
    {
        return GetPrivateProfileString(section, key, defaultValue, m_file.c_str());
    }

    TempFolder m_folder;
    std::string m_file = m_folder.Path("ZQGEOLOGY32.INI");
};

TEST_F(ProfileTest, ReadingRules)
{
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    // Each case is a section, a key and the value expected when the default is "<default>".
    const Case cases[] = {
        {"General", "Dynaset", "y"},
        {"GENERAL", "dynaset", "y"},                       // names ignore case
        {"General", "Home Directory", "C:\\Ombra"},        // blanks around key and value go
        {"General", "Quoted", "  spaced  "},               // one pair of quotes goes, inner blanks stay
        {"General", "Single", "x"},
        {"General", "Empty", ""},                          // present but empty: not the default
        {"General", "Missing", "<default>"},
        {"Missing Section", "Dynaset", "<default>"},
        {"Other Program", "Anything", "\xB0 kept"},
        {"Open Log Columns", "Dynaset", "<default>"},      // keys belong to their own section
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(Get(c.section, c.key), c.expected);
    }
    // A file that does not exist gives the default.
    EXPECT_EQ(GetPrivateProfileString("General", "Dynaset", "n", m_folder.Path("none.ini").c_str()), "n");
    // A null default reads as an empty string.
    EXPECT_EQ(Get("General", "Missing", nullptr), "");
}

TEST_F(ProfileTest, IntegersAreDecimalAndNegativeGivesZero)
{
    // Each key shows one parse rule. Leading blanks and "+" are accepted, and digits stop at the
    // first non-digit ("12px" gives 12). A negative or a word gives 0, and a value too large gives
    // 2147483647. Only an empty value or a missing key gives the default 90.
    WriteWholeFile(m_file, "[S]\nplain=120\nblanks=  42  \nnegative=-5\nword=abc\nsuffix=12px\nhuge=99999999999\nempty=\nplus=+7\n");
    struct Case {
        const char* key;
        UINT expected;
    };
    const Case cases[] = {
        {"plain", 120}, {"blanks", 42}, {"negative", 0}, {"word", 0}, {"suffix", 12},
        {"huge", 2147483647u}, {"empty", 90}, {"plus", 7}, {"missing", 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GetPrivateProfileInt("S", c.key, 90, m_file.c_str()), c.expected);
    }
    EXPECT_EQ(GetPrivateProfileInt("S", "x", 10, m_folder.Path("none.ini").c_str()), 10u);
}

TEST_F(ProfileTest, ReplacingAValueChangesOnlyItsLine)
{
    // Section and key match regardless of case, but the line keeps its own spelling "Dynaset".
    // Only its value changes, and every other byte of the file stays the same.
    ASSERT_TRUE(WritePrivateProfileString("general", "DYNASET", "n", m_file.c_str()));
    std::string expected = kSettings;
    expected.replace(expected.find("Dynaset=y"), 9, "Dynaset=n");
    EXPECT_EQ(Contents(), expected);
    EXPECT_EQ(Get("General", "Dynaset"), "n");
}

TEST_F(ProfileTest, NewKeyGoesAfterTheSectionsLastKeyAndNewSectionAtTheEnd)
{
    ASSERT_TRUE(WritePrivateProfileString("Open Log Columns", "m_nTDCol", "90", m_file.c_str()));
    ASSERT_TRUE(WritePrivateProfileInt("WellList Setup", "Column1", 75, m_file.c_str()));
    std::string expected = kSettings;
    // 15 is the length of "m_nDateCol=-5\r\n". The new key therefore lands right after the
    // section's last key, before the blank line that separates sections.
    expected.insert(expected.find("m_nDateCol=-5\r\n") + 15, "m_nTDCol=90\r\n");
    // A new section is appended at the end, with CRLF like the rest of this file.
    expected += "[WellList Setup]\r\nColumn1=75\r\n";
    EXPECT_EQ(Contents(), expected);
    EXPECT_EQ(GetPrivateProfileInt("WellList Setup", "Column1", 0, m_file.c_str()), 75u);
}

TEST_F(ProfileTest, LineEndsAreKeptAsFound)
{
    WriteWholeFile(m_file, "[A]\nx=1\n[B]\ny=2");   // LF, last line without one
    ASSERT_TRUE(WritePrivateProfileString("B", "z", "3", m_file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("C", "w", "4", m_file.c_str()));
    // The missing line end is added before the new key, and the new lines use LF as the file does.
    EXPECT_EQ(Contents(), "[A]\nx=1\n[B]\ny=2\nz=3\n[C]\nw=4\n");

    std::string fresh = m_folder.Path("fresh.ini");
    ASSERT_TRUE(WritePrivateProfileString("General", "Export Directory", "/data/exports", fresh.c_str()));
    // A file that does not exist is created, with CRLF line ends.
    EXPECT_EQ(ReadWholeFile(fresh), "[General]\r\nExport Directory=/data/exports\r\n");
}

TEST_F(ProfileTest, NullValueDeletesKeyAndNullKeyDeletesSection)
{
    ASSERT_TRUE(WritePrivateProfileString("General", "Dynaset", nullptr, m_file.c_str()));
    EXPECT_EQ(Get("General", "Dynaset"), "<default>");
    // A null key removes the section header and all of its lines.
    ASSERT_TRUE(WritePrivateProfileString("Open Log Columns", nullptr, nullptr, m_file.c_str()));
    EXPECT_EQ(Get("Open Log Columns", "m_nUWICol"), "<default>");

    std::string expected = kSettings;
    expected.erase(expected.find("Dynaset=y\r\n"), 11);
    size_t section = expected.find("[Open Log Columns]");
    // The erase runs from the header up to "[Other Program]", so the blank line after the section
    // goes too.
    expected.erase(section, expected.find("[Other Program]") - section);
    EXPECT_EQ(Contents(), expected);

    // Deleting what is not there changes nothing and succeeds.
    EXPECT_TRUE(WritePrivateProfileString("Nowhere", nullptr, nullptr, m_file.c_str()));
    // Deleting a missing key in an existing section also leaves the file untouched.
    EXPECT_TRUE(WritePrivateProfileString("General", "Nothing", nullptr, m_file.c_str()));
    EXPECT_EQ(Contents(), expected);
}

TEST_F(ProfileTest, EveryCallSeesTheFileAsItIsNow)
{
    EXPECT_EQ(Get("General", "Dynaset"), "y");
    // The rewrite happens outside the profile functions; the next read must still see it.
    WriteWholeFile(m_file, "[General]\r\nDynaset=Y\r\n");   // another program rewrote it
    EXPECT_EQ(Get("General", "Dynaset"), "Y");
}

TEST_F(ProfileTest, ASettledFileKeptBetweenReadsStillShowsEveryChange)
{
    // Reads of a file untouched for a while are served from memory; a change made in place,
    // even of the same size, or through a write of ours, is seen by the next read.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    // After the 2.1 second wait the file counts as settled, so these reads may be served from
    // memory.
    EXPECT_EQ(Get("General", "Dynaset"), "y");
    EXPECT_EQ(Get("Open Log Columns", "m_nUWICol"), "120");
    std::string changed = kSettings;
    changed.replace(changed.find("Dynaset=y"), 9, "Dynaset=n");
    // "r+b" rewrites the file in place with the same size and only one byte different. The next
    // read must still notice the change.
    FILE* file = std::fopen(m_file.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    std::fwrite(changed.data(), 1, changed.size(), file);
    std::fclose(file);
    EXPECT_EQ(Get("General", "Dynaset"), "n");
    // A write through the profile functions must also refresh what the next read returns.
    ASSERT_TRUE(WritePrivateProfileString("General", "Dynaset", "Y", m_file.c_str()));
    EXPECT_EQ(Get("General", "Dynaset"), "Y");
}

TEST_F(ProfileTest, TextsThatWouldBreakTheFileAreRefused)
{
    // A line break in a value would add a line of its own, such as "Dynaset=n", so the write is
    // refused.
    EXPECT_FALSE(WritePrivateProfileString("General", "MRU1", "well\r\nDynaset=n", m_file.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("General", "MRU1", "well\nx", m_file.c_str()));
    // An "=" in a key, a key starting with "[", a "]" in a section name and a null section are all
    // refused as well.
    EXPECT_FALSE(WritePrivateProfileString("General", "a=b", "v", m_file.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("General", "[x", "v", m_file.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("Gen]eral", "k", "v", m_file.c_str()));
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", m_file.c_str()));
    // None of the refused writes touched the file.
    EXPECT_EQ(Contents(), kSettings);
    // "=" in a value is fine: the key ends at the first one.
    ASSERT_TRUE(WritePrivateProfileString("General", "Filter", "UWI = 'w1'", m_file.c_str()));
    // The value reads back in full, with its inner "=" and blanks.
    EXPECT_EQ(Get("General", "Filter"), "UWI = 'w1'");
}

TEST_F(ProfileTest, WriteReplacesTheFileAtomicallyAndKeepsItsMode)
{
    // 0640 lets the test tell whether the mode was carried over to the file that replaces the old
    // one.
    ASSERT_EQ(chmod(m_file.c_str(), 0640), 0);
    ASSERT_TRUE(WritePrivateProfileString("General", "Last MRU", "W1", m_file.c_str()));
    struct stat st;
    ASSERT_EQ(stat(m_file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // No temporary file is left beside it.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) {
        (void)entry;
        ++entries;
    }
    // Only the INI file itself remains in the folder.
    EXPECT_EQ(entries, 1);
    // A file in a folder that does not exist cannot be written.
    EXPECT_FALSE(WritePrivateProfileString("A", "b", "c", m_folder.Path("no/such.ini").c_str()));
}

} // namespace
