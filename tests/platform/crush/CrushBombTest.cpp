// Decompression bombs: a small container whose entry unpacks to far more than it says, or says
// more than the disk can hold, stops before it fills the disk and leaves no stream behind.
#include "CrushForge.h"
#include "CrushTestSupport.h"

#include <sys/resource.h>
#include <sys/statvfs.h>

#include <csignal>

namespace {

using crush_forge::BombFrame;
using crush_forge::Forge;

class CrushBombTest : public CrushTest {
protected:
    SHORT UnpackForged(const std::string& bytes)
    {
        std::string path = At("forged.exp");
        WriteBytes(path, bytes);
        WriteBytes(m_dest + "/" + kStream, "stale");
        return Unpack(path, m_dest, "pw");
    }
};

TEST_F(CrushBombTest, DataPastTheRecordedSizeStopsTheUnpacking)
{
    // 32 MiB of zeros in a container of a few kilobytes that records 1 MiB.
    std::string bomb = Forge(2, kStream, 1 << 20, std::string(32u << 20, '\0'), "pw");
    ASSERT_LT(bomb.size(), 10000u);
    EXPECT_EQ(UnpackForged(bomb), CRUSH_E_DAMAGED);
    EXPECT_TRUE(Entries(m_dest).empty());
    // Ending short of the recorded size is damage too.
    EXPECT_EQ(UnpackForged(Forge(2, kStream, 1001, std::string(1000, 'x'), "pw")), CRUSH_E_DAMAGED);
    EXPECT_TRUE(Entries(m_dest).empty());
}

// While alive, the process may not write a file past `bytes`: a write beyond fails (EFBIG) instead of
// raising SIGXFSZ, so an unpacking that wrote past its bound would end with CRUSH_E_WRITE.
class FileSizeLimit {
public:
    explicit FileSizeLimit(uint64_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_previous = signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = m_before;
        limited.rlim_cur = static_cast<rlim_t>(bytes);
        m_set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        signal(SIGXFSZ, m_previous);
    }
    bool Set() const { return m_set; }

private:
    struct rlimit m_before;
    void (*m_previous)(int);
    bool m_set = false;
};

TEST_F(CrushBombTest, TwoGibibyteBombsOfEitherFormatStopAtTheirBoundAndLeaveNothing)
{
    // The frame is sound: a small one unpacks to what it says.
    ASSERT_EQ(UnpackForged(Forge(2, kStream, 1 << 20, "", "pw", 1, 8, BombFrame(1 << 20))), CRUSH_OK);
    EXPECT_EQ(ReadBytes(m_dest + "/" + kStream), std::string(1 << 20, '\0'));

    const std::string frame = BombFrame(uint64_t(2) << 30);
    struct Case {
        int version;
        uint64_t declared;                      // format 2: what the header records
    } cases[] = {{1, 0}, {2, 1 << 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string bomb = Forge(c.version, kStream, c.declared, "", "pw", 1, 8, frame);
        ASSERT_LT(bomb.size(), 70000u);
        // Format 2 stops at its recorded size; format 1, which records none, at 1024 times its size.
        const uint64_t bound = c.version == 1 ? bomb.size() * uint64_t(1024) : c.declared;
        SHORT status;
        {
            FileSizeLimit limit(bound);
            ASSERT_TRUE(limit.Set());
            status = UnpackForged(bomb);
        }
        EXPECT_EQ(status, CRUSH_E_DAMAGED);
        EXPECT_TRUE(Entries(m_dest).empty());
    }
}

TEST_F(CrushBombTest, ARecordedSizeBeyondTheFreeSpaceIsRefusedBeforeWriting)
{
    struct statvfs vfs;
    ASSERT_EQ(statvfs(m_dest.c_str(), &vfs), 0);
    uint64_t space = uint64_t(vfs.f_bavail) * vfs.f_frsize;
    EXPECT_EQ(UnpackForged(Forge(2, kStream, space + (1u << 30), "small", "pw")), CRUSH_E_SPACE);
    EXPECT_TRUE(Entries(m_dest).empty());
}

TEST_F(CrushBombTest, SoundEntriesOfBothFormatsUnpack)
{
    const std::string content = TextBytes(200000);
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        ASSERT_EQ(UnpackForged(Forge(version, kStream, content.size(), content, "pw")), CRUSH_OK);
        EXPECT_EQ(ReadBytes(m_dest + "/" + kStream), content);
    }
    // The packer records the size: what it writes unpacks, and the size sits after the limits.
    PackContent(At("packed.exp"), content, "pw");
    std::string packed = ReadBytes(At("packed.exp"));
    size_t at = 36 + std::string(kStream).size();
    uint64_t recorded = 0;
    for (int i = 7; i >= 0; --i)
        recorded = (recorded << 8) | static_cast<unsigned char>(packed[at + i]);
    EXPECT_EQ(recorded, content.size());
    EXPECT_EQ(static_cast<unsigned char>(packed[8]), 2u);
    ASSERT_EQ(Unpack(At("packed.exp"), m_dest, "pw"), CRUSH_OK);
    EXPECT_EQ(ReadBytes(m_dest + "/" + kStream), content);
}

} // namespace
