// Packing beside the writing: a file compressed while it is written packs into the same chunks as
// the finished file packed whole, whatever the size (a segment's exact end included), and a
// following that cannot be used (stopped, another password, another file) leaves the ordinary
// packing, never a wrong archive.
#include "CrushForge.h"
#include "CrushTestSupport.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

using crush_forge::Unseal;

const size_t kSegment = size_t(4) << 20;

class CrushFollowTest : public CrushTest {
protected:
    std::string StreamPath() const { return m_work + "/" + kStream; }

    // Writes `content` to the stream file in pieces of `piece` bytes, saying after each piece that
    // everything but its last `held` bytes is written for good, as an export does.
    void WriteFollowed(const std::string& content, size_t piece, size_t held, const char* password)
    {
        CrushSetWorkingFolder(m_work.c_str());
        CrushSetPassword(password);
        WriteBytes(StreamPath(), "");
        ASSERT_EQ(CrushFollowFile(StreamPath().c_str()), CRUSH_OK);
        int fd = open(StreamPath().c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(fd, 0);
        for (size_t at = 0; at < content.size(); at += piece) {
            const size_t n = std::min(piece, content.size() - at);
            ASSERT_EQ(write(fd, content.data() + at, n), static_cast<ssize_t>(n));
            const size_t end = at + n;
            EXPECT_EQ(CrushFollowTo(end > held ? end - held : 0), CRUSH_OK);
        }
        close(fd);
    }
};

} // namespace

TEST_F(CrushFollowTest, AFollowedFilePacksIntoTheChunksOfTheFinishedFile)
{
    struct Case {
        size_t size, piece, held;
    } cases[] = {
        {0, 1, 0},                           // nothing written
        {70000, 4096, 100},                  // less than a piece of the compressor
        {2 * kSegment, 300000, 0},           // ends exactly where a segment does, all handed over
        {2 * kSegment, 1 << 20, 1 << 20},    // the same, the last piece held until the end
        {2 * kSegment + 12345, 777777, 2},   // a short third segment
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string content = TextBytes(c.size, static_cast<unsigned>(c.size));
        WriteFollowed(content, c.piece, c.held, "pw");
        ASSERT_TRUE(Pack(At("followed.exp"), StreamPath(), "pw"));
        ASSERT_TRUE(Pack(At("whole.exp"), StreamPath(), "pw"));
        const std::vector<std::string> followed = Unseal(ReadBytes(At("followed.exp")), "pw");
        ASSERT_FALSE(followed.empty());
        EXPECT_TRUE(followed == Unseal(ReadBytes(At("whole.exp")), "pw"));
        ASSERT_EQ(Unpack(At("followed.exp"), m_dest, "pw"), CRUSH_OK);
        EXPECT_TRUE(ReadBytes(m_dest + "/" + kStream) == content);
    }
}

TEST_F(CrushFollowTest, AFollowingThatCannotBeUsedLeavesTheOrdinaryPacking)
{
    const std::string content = TextBytes(kSegment + 5000, 3);
    struct Case {
        const char* what;
        const char* addPassword;
        bool stop;
        bool otherFile;
    } cases[] = {
        {"stopped, then a byte handed over rewritten", "pw", true, false},
        {"another password at the add", "new", false, false},
        {"another file added", "pw", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFollowed(content, 65536, 0, "pw");
        std::string expected = content;
        if (c.stop) {
            EXPECT_EQ(CrushStopFollowing(), CRUSH_OK);
            expected[10] = '#';
            WriteBytes(StreamPath(), expected);
        }
        std::string added = StreamPath();
        if (c.otherFile) {
            // A file of the same name in another folder.
            mkdir(At("elsewhere").c_str(), 0700);
            added = At("elsewhere") + "/" + kStream;
            expected = TextBytes(9000, 4);
            WriteBytes(added, expected);
        }
        ASSERT_TRUE(Pack(At("out.exp"), added, c.addPassword));
        EXPECT_EQ(Unpack(At("out.exp"), m_dest, "pw") == CRUSH_OK, std::string(c.addPassword) == "pw");
        ASSERT_EQ(Unpack(At("out.exp"), m_dest, c.addPassword), CRUSH_OK);
        EXPECT_TRUE(ReadBytes(m_dest + "/" + kStream) == expected);
        // Nothing is left followed: the next packing of the stream is the ordinary one.
        ASSERT_TRUE(Pack(At("again.exp"), StreamPath(), "pw"));
    }
}
