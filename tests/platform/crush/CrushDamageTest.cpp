// Damaged and rewritten archives: the test without the password catches every changed byte, and
// what a rewriter can keep checksum-consistent still never extracts.
#include "CrushTestSupport.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>

namespace {

// The archive's parts as the layout in Crush.h places them.
struct Layout {
    // Read from the single byte at offset 11, so a name here is at most 255 bytes long.
    size_t nameLength;
    size_t chunksBegin;                                  // 68 + name length
    std::vector<std::pair<size_t, size_t>> chunks;       // offset and size (length field included)
};

// Walks the chunks of a well-formed archive: each starts with a four-byte little-endian length, so
// a chunk with 1000 payload bytes spans 1004 bytes and the next begins 1004 bytes later.
Layout Parse(const std::string& a)
{
    Layout l;
    l.nameLength = static_cast<unsigned char>(a[11]);
    l.chunksBegin = 68 + l.nameLength;
    // The last 32 bytes are the checksum, so the walk stops where they begin.
    size_t end = a.size() - 32;
    for (size_t pos = l.chunksBegin; pos < end;) {
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i)
            length |= uint32_t(static_cast<unsigned char>(a[pos + i])) << (8 * i);
        l.chunks.push_back({pos, 4 + length});
        pos += 4 + length;
    }
    return l;
}

// The bytes before the checksum, followed by their fresh checksum.
std::string WithChecksum(const std::string& body)
{
    // An unkeyed 32-byte generic hash over everything before it, so anyone who rewrites the body
    // can compute a matching checksum again.
    unsigned char digest[32];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(body.data()),
                       body.size(), nullptr, 0);
    return body + std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::string Body(const std::string& archive) { return archive.substr(0, archive.size() - 32); }

// Writes little-endian, lowest byte first: 524288 is 0x00080000 and becomes the bytes 00 00 08 00.
void PutLE32(std::string& a, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        a[at + i] = static_cast<char>(value >> (8 * i));
}

} // namespace

class CrushDamageTest : public CrushTest {
protected:
    // The archive of a stream; `big` makes one of several chunks.
    std::string MakeArchive(bool big)
    {
        // The random bytes barely compress, so the big stream fills several chunks; callers assert
        // at least three.
        std::string stream = big ? TextBytes(100000) : TextBytes(1500);
        if (big) {
            std::string noise(150000, '\0');
            randombytes_buf(noise.data(), noise.size());
            stream += noise;
        }
        PackContent(At("good.exp"), stream, "pw");
        return ReadBytes(At("good.exp"));
    }

    // Extraction with the right password fails and leaves the destination folder empty.
    void ExpectNoExtraction(const std::string& bytes, const char* what)
    {
        SCOPED_TRACE(what);
        std::string path = At("bad.exp");
        WriteBytes(path, bytes);
        // A stale file of the stream's name is placed first, so the check also proves that a
        // failed extraction removes it rather than only not creating one.
        WriteBytes(m_dest + "/" + kStream, "stale");
        // Any negative status counts as a refusal here; the exact statuses are checked in later
        // tests.
        EXPECT_LT(Unpack(path, m_dest, "pw"), 0);
        EXPECT_TRUE(Entries(m_dest).empty());
    }
};

TEST_F(CrushDamageTest, AFlippedByteAnywhereIsReportedWithoutThePassword)
{
    std::string good = MakeArchive(false);
    ASSERT_GT(good.size(), 100u);
    std::string path = At("flipped.exp");
    for (size_t at = 0; at < good.size(); ++at) {
        for (unsigned char mask : {0x01, 0x80}) {
            std::string bad = good;
            bad[at] = static_cast<char>(bad[at] ^ mask);
            WriteBytes(path, bad);
            // The first ten bytes hold the magic and the version, byte 8 being the version, so
            // flipping them makes the file no archive at all; from byte 10 on it still looks like
            // one, and the test without the password has to catch the change.
            if (at < 10) {
                EXPECT_LT(CrushIsArchive(path.c_str()), 0) << "magic or version byte " << at;
            } else {
                EXPECT_EQ(CrushIsArchive(path.c_str()), CRUSH_OK) << at;
                EXPECT_FALSE(CheckPacked(path)) << "byte " << at << " mask " << int(mask);
            }
        }
    }
}

TEST_F(CrushDamageTest, DamagedArchivesNeverExtract)
{
    std::string good = MakeArchive(true);
    Layout l = Parse(good);
    ASSERT_GE(l.chunks.size(), 3u);
    auto flip = [&](size_t at) {
        std::string bad = good;
        bad[at] = static_cast<char>(bad[at] ^ 0x20);
        return bad;
    };
    // Offsets: 12 is the first name byte, 12 plus the name length the first salt byte, chunksBegin
    // minus 1 the last byte of the stream header, and size minus 33 the byte just before the
    // checksum.
    ExpectNoExtraction(flip(12), "entry name");
    ExpectNoExtraction(flip(12 + l.nameLength), "salt");
    ExpectNoExtraction(flip(l.chunksBegin - 1), "stream header");
    ExpectNoExtraction(flip(l.chunks[1].first), "second chunk's length");
    ExpectNoExtraction(flip(l.chunks[1].first + 100), "inside the second chunk");
    ExpectNoExtraction(flip(good.size() - 33), "last byte of the last chunk");
    ExpectNoExtraction(flip(good.size() - 1), "checksum");
    // Cuts: empty, at the end of the magic and version and one byte past it, the header alone,
    // without the checksum and the last chunk byte, and without only the last checksum byte.
    for (size_t size : {size_t(0), size_t(10), size_t(11), l.chunksBegin, good.size() - 33, good.size() - 1}) {
        std::string cut = good.substr(0, size);
        WriteBytes(At("cut.exp"), cut);
        EXPECT_FALSE(CheckPacked(At("cut.exp"))) << size;
        ExpectNoExtraction(cut, "truncated");
    }
    WriteBytes(At("long.exp"), good + "x");
    EXPECT_FALSE(CheckPacked(At("long.exp")));
    ExpectNoExtraction(good + "x", "one byte appended");
}

TEST_F(CrushDamageTest, RewrittenArchivesWithAFreshChecksumStillNeverExtract)
{
    std::string good = MakeArchive(true);
    Layout l = Parse(good);
    ASSERT_GE(l.chunks.size(), 3u);
    std::string body = Body(good);
    // Both helpers work on the body without the checksum, with length fields kept, so WithChecksum
    // can give every rewrite a matching tail.
    auto chunk = [&](size_t i) { return body.substr(l.chunks[i].first, l.chunks[i].second); };
    auto without = [&](size_t i) {
        return body.substr(0, l.chunks[i].first) + body.substr(l.chunks[i].first + l.chunks[i].second);
    };
    size_t last = l.chunks.size() - 1;

    struct Case {
        const char* what;
        std::string bytes;
        // Dropped, repeated or swapped whole chunks still parse as a framed archive, so only the
        // password-keyed opening can refuse them; trailing bytes or no chunk at all already fail
        // the framing.
        bool framedSoundly;                 // the test without the password cannot tell it
    } cases[] = {
        {"the FINAL chunk dropped", WithChecksum(without(last)), true},
        {"a chunk dropped", WithChecksum(without(1)), true},
        {"a chunk after the FINAL one", WithChecksum(body + chunk(1)), true},
        {"two chunks swapped", WithChecksum(body.substr(0, l.chunks[1].first) + chunk(2) + chunk(1) +
                                            body.substr(l.chunks[2].first + l.chunks[2].second)), true},
        {"bytes after the FINAL chunk", WithChecksum(body + "junk"), false},
        {"no chunk at all", WithChecksum(body.substr(0, l.chunksBegin)), false},
        {"entry name changed", [&] {
             std::string b = body;
             // The same length keeps the framing intact; extraction is still expected to refuse
             // the changed name.
             b[12] = 'O';
             return WithChecksum(b);
         }(), true},
    };
    for (const Case& c : cases) {
        WriteBytes(At("rewritten.exp"), c.bytes);
        EXPECT_EQ(CheckPacked(At("rewritten.exp")), c.framedSoundly) << c.what;
        ExpectNoExtraction(c.bytes, c.what);
    }
}

TEST_F(CrushDamageTest, AbsurdKeyLimitsAreRefusedBeforeAnyWork)
{
    std::string good = MakeArchive(false);
    // The operations limit sits at 28 plus the name length and the memory limit four bytes after
    // it; the labels count memory in KiB, so 524288 is 512 MiB and 0xFFFFFFFF about 4 TiB.
    size_t ops = 28 + Parse(good).nameLength, mem = ops + 4;
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"operations 0", ops, 0},
        {"operations huge", ops, 0xFFFFFFFFu},
        {"memory below the minimum", mem, 7},
        {"memory 4 TiB", mem, 0xFFFFFFFFu},
        {"memory 512 MiB", mem, 524288},
    };
    for (const Case& c : cases) {
        std::string body = Body(good);
        PutLE32(body, c.at, c.value);
        // The checksum is recomputed, so only the check of the limits themselves can refuse these,
        // both without and with the password.
        std::string bytes = WithChecksum(body);
        WriteBytes(At("limits.exp"), bytes);
        EXPECT_FALSE(CheckPacked(At("limits.exp"))) << c.what;
        ExpectNoExtraction(bytes, c.what);
    }
}

TEST_F(CrushDamageTest, AnArchiveChangedInPlaceAfterItsTestIsCheckedAgainWhenExtracted)
{
    std::string good = MakeArchive(true);
    const std::string path = At("changed.exp");
    WriteBytes(path, good);
    // Once the file system's clock has moved past the file's last change, the test remembers it.
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // Polls every millisecond until the coarse real-time clock is past the file's change time,
    // comparing seconds and then nanoseconds; a failing clock_gettime also ends the loop.
    for (timespec now{}; clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0 &&
                         (now.tv_sec < st.st_ctim.tv_sec ||
                          (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec <= st.st_ctim.tv_nsec));)
        usleep(1000);
    ASSERT_TRUE(CheckPacked(path));
    // The same bytes but the checksum's last one, written into the same file.
    int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    char last = static_cast<char>(good.back() ^ 0x01);
    ASSERT_EQ(pwrite(fd, &last, 1, static_cast<off_t>(good.size() - 1)), 1);
    close(fd);
    WriteBytes(m_dest + "/" + kStream, "stale");
    EXPECT_EQ(Unpack(path, m_dest, "pw"), CRUSH_E_DAMAGED);
    EXPECT_TRUE(Entries(m_dest).empty());
    EXPECT_FALSE(CheckPacked(path));
}

TEST_F(CrushDamageTest, DamageFarIntoALongEntryIsStillTheStatusAndLeavesNoFile)
{
    // Some hundred chunks: unpacking has opened, decompressed and written a great deal when it
    // meets the damage, and the fault found first in the entry's order is the status.
    std::string stream = TextBytes(2 << 20);
    std::string noise(6 << 20, '\0');
    randombytes_buf(noise.data(), noise.size());
    stream += noise;
    PackContent(At("long.exp"), stream, "pw");
    std::string good = ReadBytes(At("long.exp"));
    Layout l = Parse(good);
    ASSERT_GE(l.chunks.size(), 100u);
    std::string body = Body(good);
    const size_t late = l.chunks.size() - 5, last = l.chunks.size() - 1;

    std::string flipped = body;
    // Offset 100 lies inside the chunk's payload, past its length field, so the framing still
    // parses and the fresh checksum matches; only that chunk's opening fails.
    flipped[l.chunks[late].first + 100] ^= 0x01;
    std::string truncated = body.substr(0, l.chunks[last].first);
    struct Case {
        const char* what;
        std::string bytes;
        SHORT status;
    } cases[] = {
        {"a late chunk changed", WithChecksum(flipped), CRUSH_E_AUTH},
        {"the FINAL chunk dropped", WithChecksum(truncated), CRUSH_E_DAMAGED},
        {"a late chunk changed and the FINAL one dropped",
         WithChecksum(flipped.substr(0, l.chunks[last].first)), CRUSH_E_AUTH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(At("bad.exp"), c.bytes);
        WriteBytes(m_dest + "/" + kStream, "stale");
        EXPECT_EQ(Unpack(At("bad.exp"), m_dest, "pw"), c.status);
        EXPECT_TRUE(Entries(m_dest).empty());
    }
    // The untouched archive still extracts in full; comparing with == inside EXPECT_TRUE keeps a
    // failure from printing megabytes of both strings.
    ASSERT_EQ(Unpack(At("long.exp"), m_dest, "pw"), CRUSH_OK);
    EXPECT_TRUE(ReadBytes(m_dest + "/" + kStream) == stream);
}

// The extraction reads the file once: the checksum and framing are checked in the pass that opens
// the chunks, and damage still wins over any other refusal (a wrong password, a size beyond the
// free space). Every refusal leaves the destination folder empty, the stale stream removed.
TEST_F(CrushDamageTest, OnePassGivesEachRefusalItsStatusAndLeavesNoFile)
{
    std::string good = MakeArchive(true);
    Layout l = Parse(good);
    ASSERT_GE(l.chunks.size(), 3u);
    std::string flipped = good;
    // The old checksum is kept, so the file no longer matches it, and that damage outranks the
    // wrong password below.
    flipped[l.chunks[1].first + 100] ^= 0x20;
    // The recorded size (format 2, after the limits) far beyond any free space.
    std::string huge = Body(good);
    // The eight little-endian bytes of the recorded size become 0x10 in the top byte and zeros
    // elsewhere, which is 2^60 bytes.
    for (size_t i = 0; i < 8; ++i)
        huge[36 + l.nameLength + i] = i == 7 ? '\x10' : '\0';
    struct Case {
        const char* what;
        std::string bytes;
        const char* password;
        SHORT status;
    } cases[] = {
        {"wrong password", good, "PW", CRUSH_E_AUTH},
        {"a byte changed", flipped, "pw", CRUSH_E_DAMAGED},
        {"a byte changed, wrong password", flipped, "PW", CRUSH_E_DAMAGED},
        {"truncated", good.substr(0, good.size() - 33), "pw", CRUSH_E_DAMAGED},
        {"truncated, wrong password", good.substr(0, l.chunks[2].first), "PW", CRUSH_E_DAMAGED},
        {"size beyond the free space", WithChecksum(huge), "pw", CRUSH_E_SPACE},
        {"size beyond the free space, checksum not matching", huge + good.substr(good.size() - 32), "pw",
         CRUSH_E_DAMAGED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(At("bad.exp"), c.bytes);
        WriteBytes(m_dest + "/" + kStream, "stale");
        EXPECT_EQ(Unpack(At("bad.exp"), m_dest, c.password), c.status);
        EXPECT_TRUE(Entries(m_dest).empty());
    }
}
