// Keys kept across the files of a run: packings under one password share one salt and key (each
// file with its own stream header), and no other password, salt or run ever gets that key.
#include "CrushForge.h"
#include "CrushTestSupport.h"

namespace {

// The salt and the secretstream header of a packed archive, where the layout in Crush.h puts them.
std::string Salt(const std::string& archive)
{
    return archive.substr(12 + static_cast<unsigned char>(archive[11]), 16);
}

std::string StreamHeader(const std::string& archive)
{
    return archive.substr(44 + static_cast<unsigned char>(archive[11]), 24);
}

class CrushKeyTest : public CrushTest {
protected:
    void SetUp() override
    {
        CrushTest::SetUp();
        CrushForgetKeys();
    }
    void TearDown() override
    {
        CrushForgetKeys();
        CrushTest::TearDown();
    }

    // Packs `content` into the archive `name`; its bytes.
    std::string PackNamed(const std::string& name, const std::string& content, const char* password)
    {
        PackContent(At(name), content, password);
        return ReadBytes(At(name));
    }

    // Unpacks the archive `name` and compares the stream with `content`.
    void ExpectUnpacks(const std::string& name, const std::string& content, const char* password)
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(Unpack(At(name), m_dest, password), CRUSH_OK);
        EXPECT_TRUE(ReadBytes(m_dest + "/" + kStream) == content);
        unlink((m_dest + "/" + kStream).c_str());
    }

    void ExpectRefused(const std::string& name, const char* password)
    {
        SCOPED_TRACE(std::string(name) + " under \"" + password + "\"");
        WriteBytes(m_dest + "/" + kStream, "stale");
        EXPECT_EQ(Unpack(At(name), m_dest, password), CRUSH_E_AUTH);
        EXPECT_TRUE(Entries(m_dest).empty());
    }
};

TEST_F(CrushKeyTest, FilesPackedInOneRunShareTheSaltEachWithItsOwnStreamHeader)
{
    const std::string first = TextBytes(150000, 1), second = TextBytes(90000, 2);
    std::string a = PackNamed("a.exp", first, "run password");
    std::string b = PackNamed("b.exp", second, "run password");
    EXPECT_EQ(Salt(a), Salt(b));
    EXPECT_NE(StreamHeader(a), StreamHeader(b));
    ExpectUnpacks("a.exp", first, "run password");
    ExpectUnpacks("b.exp", second, "run password");

    // Read as another process would, deriving each key from the file; the next run draws a new salt.
    CrushForgetKeys();
    ExpectUnpacks("b.exp", second, "run password");
    ExpectUnpacks("a.exp", first, "run password");
    std::string c = PackNamed("c.exp", first, "run password");
    EXPECT_NE(Salt(c), Salt(a));
    ExpectUnpacks("c.exp", first, "run password");
}

TEST_F(CrushKeyTest, DifferentPasswordsNeverShareAKey)
{
    const std::string content = TextBytes(70000);
    const char* passwords[] = {"pw", "pw1", "PW", "", "pw "};
    const size_t n = std::size(passwords);
    std::vector<std::string> salts;
    for (size_t i = 0; i < n; ++i)
        salts.push_back(Salt(PackNamed("p" + std::to_string(i) + ".exp", content, passwords[i])));
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j)
            EXPECT_NE(salts[i], salts[j]) << i << " " << j;
        ExpectRefused("p" + std::to_string(i) + ".exp", passwords[(i + 1) % n]);
        ExpectUnpacks("p" + std::to_string(i) + ".exp", content, passwords[i]);
    }
    // A password packed with again keeps its own salt.
    EXPECT_EQ(Salt(PackNamed("again.exp", content, "pw1")), salts[1]);
}

TEST_F(CrushKeyTest, FilesOfOtherRunsStillReadAndNeverLendTheirSaltToPacking)
{
    const std::string content = TextBytes(60000);
    std::string packed = PackNamed("ours.exp", content, "pw");
    // Two files of other runs under the same password: other salts, other limits.
    const std::string other = crush_forge::Forge(2, kStream, content.size(), content, "pw", 1, 8);
    const std::string older = crush_forge::Forge(2, kStream, content.size(), content, "pw");
    WriteBytes(At("other.exp"), other);
    WriteBytes(At("older.exp"), older);
    for (int round = 0; round < 2; ++round) {
        ExpectUnpacks("other.exp", content, "pw");
        ExpectUnpacks("older.exp", content, "pw");
        ExpectUnpacks("ours.exp", content, "pw");
        ExpectRefused("other.exp", "wrong");
    }
    std::string next = PackNamed("next.exp", content, "pw");
    EXPECT_EQ(Salt(next), Salt(packed));
    EXPECT_NE(Salt(next), Salt(other));
    EXPECT_NE(Salt(next), Salt(older));
}

// The engine hands the password before its test, so that the key derives while the test reads
// the file; the extraction takes that key only for its own password and file.
TEST_F(CrushKeyTest, AKeyDerivedBesideTheTestServesOnlyTheSamePasswordAndFile)
{
    const std::string one = TextBytes(80000, 1), two = TextBytes(90000, 2);
    PackNamed("one.exp", one, "Secret");
    PackNamed("two.exp", two, "Other");
    struct Case {
        const char* what;
        const char* tested;
        const char* testPassword;
        const char* password;
        SHORT status;
    } cases[] = {
        {"the same password and file", "one.exp", "Secret", "Secret", CRUSH_OK},
        {"a wrong password before the test", "one.exp", "secret", "Secret", CRUSH_OK},
        {"a wrong password at the extraction", "one.exp", "Secret", "Secret ", CRUSH_E_AUTH},
        {"another file tested", "two.exp", "Secret", "Secret", CRUSH_OK},
        {"a wrong password throughout", "one.exp", "Secre", "Secre", CRUSH_E_AUTH},
        {"the right password again", "one.exp", "Secret", "Secret", CRUSH_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CrushForgetKeys();
        CrushSetPassword(c.testPassword);
        ASSERT_TRUE(CheckPacked(At(c.tested)));
        WriteBytes(m_dest + "/" + kStream, "stale");
        EXPECT_EQ(Unpack(At("one.exp"), m_dest, c.password), c.status);
        if (c.status == CRUSH_OK)
            EXPECT_TRUE(ReadBytes(m_dest + "/" + kStream) == one);
        else
            EXPECT_TRUE(Entries(m_dest).empty());
        unlink((m_dest + "/" + kStream).c_str());
    }
    // A password handed for a test whose extraction never comes is wiped with the archive's release.
    CrushSetPassword("Secret");
    ASSERT_TRUE(CheckPacked(At("one.exp")));
    CrushFinish2();
    ASSERT_EQ(CrushOpenArchive(At("one.exp").c_str(), CRUSH_MODE_EXTRACT), CRUSH_OK);
    EXPECT_EQ(CrushExtractFile(kStream, m_dest.c_str()), CRUSH_E_AUTH);
    CrushFinish();
    CrushFinish2();
}

TEST_F(CrushKeyTest, AWrongPasswordFailsAfterTheRightOneWasUsed)
{
    const std::string content = TextBytes(80000);
    PackNamed("well.exp", content, "Secret");
    ExpectUnpacks("well.exp", content, "Secret");
    for (const char* wrong : {"secret", "Secret ", "", "Secre"})
        ExpectRefused("well.exp", wrong);
    ExpectUnpacks("well.exp", content, "Secret");
}

} // namespace
