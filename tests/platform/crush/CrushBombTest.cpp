// Decompression bombs: a small container whose entry unpacks to far more than it says, or says
// more than the disk can hold, stops before it fills the disk and leaves no stream behind.
#include "CrushForge.h"
#include "CrushTestSupport.h"

#include <sys/statvfs.h>

namespace {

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
