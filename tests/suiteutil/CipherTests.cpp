// The file cipher: round trips and the header check, what a refused operation leaves behind,
// the keystream across blocks, the status carried to the new file, the default password of the
// settings, and a golden vector that freezes the format.
#include "suiteutil/Cipher.h"

#include "tests/suiteutil/SuiteTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using suite_test::ReadBytes;
using suite_test::ScopedApp;
using suite_test::ScopedFolder;
using suite_test::WriteBytes;

// Deterministic test data: byte i is (i * 131 + i / 256) mod 256. Bytes 0, 1 and 2 are 0, 131 and
// 6, and byte 256 is 1 rather than 0, so the pattern does not repeat every 256 bytes.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 256) & 0xFF);
    return bytes;
}

// 64-bit FNV-1a with the standard offset basis and prime, letting the golden test pin all 25033
// bytes with one number.
uint64_t Fnv1a(const std::string& bytes)
{
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char b : bytes) {
        hash ^= b;
        hash *= 1099511628211ull;
    }
    return hash;
}

class CipherTest : public ::testing::Test {
protected:
    ScopedFolder folder;
    // Declared after folder so the folder exists when the path is built; each test gets its own
    // folder and cipher.
    std::string path = folder.File("well.dat");
    CCipher cipher;
};

TEST_F(CipherTest, EnciphersAndDeciphersWithAPasswordDifferingOnlyInCase)
{
    // Sizes 0 and 1 test the edges, and 25000 spans three 10000-byte blocks.
    for (size_t size : {size_t{0}, size_t{1}, size_t{25000}}) {
        SCOPED_TRACE(size);
        const std::string plain = Pattern(size);
        WriteBytes(path, plain);
        ASSERT_TRUE(cipher.ProcessFile(path.c_str(), "Sandstone 7", 0));
        const std::string enciphered = ReadBytes(path);
        // The enciphered file is the 33-byte header followed by a body of the plain file's length.
        ASSERT_EQ(enciphered.size(), size + 33);
        if (size > 0) {
            EXPECT_NE(enciphered.substr(33), plain);
        }
        // The header is checked against the upper-cased password, so any letter case of it
        // matches.
        EXPECT_TRUE(cipher.CheckHeader(path.c_str(), "SANDSTONE 7"));

        ASSERT_TRUE(cipher.ProcessFile(path.c_str(), "sANDSTONE 7", 1));
        EXPECT_EQ(ReadBytes(path), plain);
        // Only well.dat remains, so the rewrite leaves no scratch file behind.
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"well.dat"});
    }
}

// The keystream runs on across the 10000-byte blocks: the body of a 25000-byte file equals the
// plain bytes run through one restarted keystream in a single call.
TEST_F(CipherTest, KeystreamRunsOnAcrossBlocks)
{
    const std::string plain = Pattern(25000);
    WriteBytes(path, plain);
    ASSERT_TRUE(cipher.ProcessFile(path.c_str(), "shale", 0));
    std::string expected = plain;
    CCipher whole;
    // The password "shale" is passed with its length 5. One call over all 25000 bytes must equal
    // what ProcessFile wrote after its header.
    whole.Transform(expected.data(), static_cast<int>(expected.size()), "shale", 5, TRUE);
    EXPECT_EQ(ReadBytes(path).substr(33), expected);
}

TEST_F(CipherTest, EncipheringTwiceThenDecipheringOnceGivesTheOnceEncipheredFile)
{
    WriteBytes(path, Pattern(3000));
    ASSERT_TRUE(cipher.ProcessFile(path.c_str(), "limestone", 0));
    const std::string once = ReadBytes(path);
    ASSERT_TRUE(cipher.ProcessFile(path.c_str(), "limestone", 0));
    // A second encipherment adds another 33-byte layer rather than being refused, and one
    // decipherment removes only that outer layer.
    EXPECT_EQ(ReadBytes(path).size(), once.size() + 33);
    ASSERT_TRUE(cipher.ProcessFile(path.c_str(), "limestone", 1));
    EXPECT_EQ(ReadBytes(path), once);
}

// A refused operation leaves the file byte for byte as it was and nothing else in the folder.
TEST_F(CipherTest, RefusedOperationsChangeNothing)
{
    WriteBytes(path, Pattern(500));
    ASSERT_TRUE(cipher.ProcessFile(path.c_str(), "dolomite", 0));
    const std::string enciphered = ReadBytes(path);
    struct Case {
        const char* what;
        std::string content;
        std::string password;
        int mode;
    };
    // Each case must be refused before anything is written: a password one byte short, a file with
    // no header, a 32-byte file one byte short of a header, a 52-byte password in either
    // direction, and an empty password while no settings supply a default.
    const Case cases[] = {
        {"wrong password", enciphered, "dolomit", 1},
        {"plain file", Pattern(500), "dolomite", 1},
        {"shorter than the header", enciphered.substr(0, 32), "dolomite", 1},
        {"password over 51 bytes", enciphered, std::string(52, 'p'), 1},
        {"password over 51 bytes, encipher", Pattern(10), std::string(52, 'p'), 0},
        {"empty password without a default", Pattern(10), "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.content);
        EXPECT_FALSE(cipher.ProcessFile(path.c_str(), c.password.c_str(), c.mode));
        EXPECT_EQ(ReadBytes(path), c.content);
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"well.dat"});
    }
    // A missing file fails both calls, and no file is created under its name.
    EXPECT_FALSE(cipher.ProcessFile(folder.File("missing.dat").c_str(), "dolomite", 0));
    EXPECT_FALSE(cipher.CheckHeader(folder.File("missing.dat").c_str(), "dolomite"));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"well.dat"});
}

TEST_F(CipherTest, ThroughALinkTheLinkedFileIsRewritten)
{
    WriteBytes(path, Pattern(100));
    const std::string link = folder.File("link.dat");
    ASSERT_EQ(symlink("well.dat", link.c_str()), 0);
    // Enciphering through the link rewrites well.dat to 100 + 33 = 133 bytes, while link.dat stays
    // a symbolic link.
    ASSERT_TRUE(cipher.ProcessFile(link.c_str(), "marl", 0));
    EXPECT_EQ(ReadBytes(path).size(), 133u);
    struct stat status {};
    ASSERT_EQ(lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_TRUE(cipher.ProcessFile(link.c_str(), "marl", 1));
    EXPECT_EQ(ReadBytes(path), Pattern(100));
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"link.dat", "well.dat"}));
}

TEST_F(CipherTest, ReadOnlyFileIsRefusedUnchanged)
{
    WriteBytes(path, Pattern(100));
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // Only a thrown CFileException with accessDenied passes; a normal return counts as a failure.
    try {
        cipher.ProcessFile(path.c_str(), "granite", 0);
        ADD_FAILURE() << "a read-only file was rewritten";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    }
    EXPECT_EQ(ReadBytes(path), Pattern(100));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"well.dat"});
}

TEST_F(CipherTest, NewFileKeepsTimesAndPermissions)
{
    WriteBytes(path, Pattern(20000));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    // Both times carry nanoseconds, so copying them only to whole seconds would fail the checks
    // below.
    const struct timespec times[2] = {{1000000000, 123456789}, {1100000000, 987654321}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        struct stat before {};
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        ASSERT_TRUE(cipher.ProcessFile(path.c_str(), "chert", mode));
        struct stat after {};
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino);     // a new file took the name
        // The new file must take over the old one's permission bits and both times, in the
        // encipher pass and again in the decipher pass.
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_atim.tv_sec, times[0].tv_sec);
        EXPECT_EQ(after.st_atim.tv_nsec, times[0].tv_nsec);
        EXPECT_EQ(after.st_mtim.tv_sec, times[1].tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, times[1].tv_nsec);
    }
}

// An empty password stands for the default password of the settings file.
TEST_F(CipherTest, EmptyPasswordUsesTheDefaultOfTheSettings)
{
    // ScopedApp supplies the settings file that holds the default password.
    ScopedApp app(folder);
    ASSERT_TRUE(WritePrivateProfileString(CIPHER_SETTINGS_SECTION, CIPHER_DEFAULT_PASSWORD_KEY, "Basement Rock",
                                          app.SettingsFile()));
    const std::string other = folder.File("other.dat");
    WriteBytes(path, Pattern(700));
    WriteBytes(other, Pattern(700));
    ASSERT_TRUE(cipher.ProcessFile(path.c_str(), "", 0));
    ASSERT_TRUE(cipher.ProcessFile(other.c_str(), "basement rock", 0));
    // Enciphering is deterministic for a password: the empty password gives bytes identical to the
    // default typed in lower case.
    EXPECT_EQ(ReadBytes(path), ReadBytes(other));
    EXPECT_TRUE(cipher.CheckHeader(path.c_str(), "BASEMENT ROCK"));
    // Deciphering with an empty password falls back to the same default.
    ASSERT_TRUE(cipher.ProcessFile(other.c_str(), "", 1));
    EXPECT_EQ(ReadBytes(other), Pattern(700));
}

// Freezes the tag, the generator constants and the start offsets: a file enciphered by any
// build must stay readable by every later one.
TEST_F(CipherTest, GoldenVector)
{
    WriteBytes(path, Pattern(25000));
    ASSERT_TRUE(cipher.ProcessFile(path.c_str(), "Golden Key 7", 0));
    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 25033u);
    // Renders each byte as two lowercase hex digits; the buffer of 3 holds the digits and the
    // terminating NUL.
    auto hex = [](const std::string& s) {
        std::string out;
        char two[3];
        for (unsigned char b : s) {
            std::snprintf(two, sizeof two, "%02x", b);
            out += two;
        }
        return out;
    };
    // The 33-byte header, the first and last 8 body bytes and a hash of all 25033 bytes are
    // pinned. A change to any of them would leave files from earlier builds unreadable.
    EXPECT_EQ(hex(bytes.substr(0, 33)), "622c53108864eea99be71f12cb5a62b425e33e9b7e36989e1008dbff02b7e4ca74");
    EXPECT_EQ(hex(bytes.substr(33, 8)), "99c501adfe2c0226");
    EXPECT_EQ(hex(bytes.substr(bytes.size() - 8)), "e3465b8f896bcdeb");
    EXPECT_EQ(Fnv1a(bytes), 5647596310811689673ull);

    // A byte above 0x7f keeps its letter case (only a to z are upper-cased).
    cipher.BuildHeader("Gr\xe8s 9");
    // BuildHeader leaves its 33 bytes in m_szHeader, which is read here without a file.
    EXPECT_EQ(hex(std::string(cipher.m_szHeader, 33)), "2d7a659779b2f01c98c9ad751214b80d4e41c84c8fe9a675668d25aa7c412fcb7b");
}

TEST(CipherBytes, CompareBytesOrdersSignedBytes)
{
    CCipher cipher;
    // Equal bytes give 0, and a greater byte gives 1.
    EXPECT_EQ(cipher.CompareBytes("abc", "abc", 3), 0);
    EXPECT_EQ(cipher.CompareBytes("abd", "abc", 3), 1);
    EXPECT_EQ(cipher.CompareBytes("\x80", "\x01", 1), -1);   // -128 < 1
    EXPECT_EQ(cipher.CompareBytes("\x01", "\xff", 1), 1);    // 1 > -1
    // A length of 0 compares nothing and gives 0.
    EXPECT_EQ(cipher.CompareBytes("ab", "xy", 0), 0);
}

} // namespace
