// The entry's frame in segments: the packer marks where each 4 MiB of the file ends, the frame
// still reads as one stream, and marks that do not fall where the packer puts them (forged ones,
// or none at all in older files) never change what unpacks.
#include "CrushForge.h"
#include "CrushTestSupport.h"

#include <sodium.h>
#include <zstd.h>

#include <cstdint>
#include <memory>

namespace {

using crush_forge::Forge;
using crush_forge::Unseal;

const size_t kSegment = size_t(4) << 20;

// The content of a zstd frame read as one stream, as a reader that knows nothing of segments
// reads it; empty when the frame is damaged or incomplete.
std::string DecompressAsOneStream(const std::string& frame)
{
    std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> dctx(ZSTD_createDCtx(), ZSTD_freeDCtx);
    std::string out, buffer(ZSTD_DStreamOutSize(), '\0');
    ZSTD_inBuffer in{frame.data(), frame.size(), 0};
    size_t left = 1;
    while (in.pos < in.size) {
        ZSTD_outBuffer o{buffer.data(), buffer.size(), 0};
        left = ZSTD_decompressStream(dctx.get(), &o, &in);
        if (ZSTD_isError(left))
            return std::string();
        out.append(buffer.data(), o.pos);
    }
    return left == 0 ? out : std::string();
}

// Text that repeats itself from one segment to the next: a frame whose segments referred to
// earlier ones would find matches there.
std::string RepeatingText(size_t size)
{
    std::string unit = TextBytes(700000, 7), out;
    while (out.size() < size)
        out += unit;
    out.resize(size);
    return out;
}

std::string Frame(const std::string& content)
{
    std::string frame(ZSTD_compressBound(content.size()), '\0');
    frame.resize(ZSTD_compress(frame.data(), frame.size(), content.data(), content.size(), 1));
    return frame;
}

class CrushSegmentTest : public CrushTest {
protected:
    SHORT UnpackBytes(const std::string& bytes)
    {
        WriteBytes(At("in.exp"), bytes);
        WriteBytes(m_dest + "/" + kStream, "stale");
        return Unpack(At("in.exp"), m_dest, "pw");
    }
};

} // namespace

TEST_F(CrushSegmentTest, ThePackerMarksEachSegmentAndTheFrameStillReadsAsOneStream)
{
    // Three segments, the last one short; and a file that ends exactly where a segment does.
    for (size_t size : {2 * kSegment + 12345, 2 * kSegment}) {
        SCOPED_TRACE(size);
        std::string content = RepeatingText(size);
        PackContent(At("seg.exp"), content, "pw");
        std::string archive = ReadBytes(At("seg.exp"));

        std::vector<std::string> chunks = Unseal(archive, "pw");
        ASSERT_FALSE(chunks.empty());
        size_t marks = 0;
        std::string frame;
        for (size_t i = 0; i < chunks.size(); ++i) {
            marks += i + 1 < chunks.size() && chunks[i].size() < 65536;
            frame += chunks[i];
        }
        EXPECT_EQ(marks, (size - 1) / kSegment);
        EXPECT_TRUE(DecompressAsOneStream(frame) == content);

        ASSERT_EQ(UnpackBytes(archive), CRUSH_OK);
        EXPECT_TRUE(ReadBytes(m_dest + "/" + kStream) == content);
    }
}

TEST_F(CrushSegmentTest, MarksWhereThePackerPutsNoneNeverChangeWhatUnpacks)
{
    // One frame compressed in one stream, every block free to refer to all before it.
    std::string text = RepeatingText(3 << 20);
    std::string noise(5 << 20, '\0');
    randombytes_buf(noise.data(), noise.size());
    struct Case {
        const char* what;
        const std::string& content;
        std::vector<size_t> pieces;
    } cases[] = {
        {"marks inside blocks, an empty chunk among them", text, {5000, 0, 65536, 12345, 1, 40000}},
        {"every chunk short", text, std::vector<size_t>(200, 40000)},
        {"no mark in more than a segment holds (an older file)", noise, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string archive =
            Forge(2, kStream, c.content.size(), c.content, "pw", 1, 8, Frame(c.content), c.pieces);
        ASSERT_EQ(UnpackBytes(archive), CRUSH_OK);
        EXPECT_TRUE(ReadBytes(m_dest + "/" + kStream) == c.content);
    }
}

TEST_F(CrushSegmentTest, TheFirstFaultInTheEntrysOrderIsTheStatusWhateverSegmentHoldsIt)
{
    std::string content = RepeatingText(3 * kSegment);
    PackContent(At("seg.exp"), content, "pw");
    std::string archive = ReadBytes(At("seg.exp"));
    std::string body = archive.substr(0, archive.size() - 32);
    auto withChecksum = [](const std::string& b) {
        unsigned char digest[32];
        crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(b.data()), b.size(),
                           nullptr, 0);
        return b + std::string(reinterpret_cast<const char*>(digest), sizeof digest);
    };
    // Offsets of the chunks' length fields, and the chunks that end a segment (short ones).
    std::vector<size_t> chunks, marks;
    for (size_t pos = 68 + static_cast<unsigned char>(archive[11]); pos < body.size();) {
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i)
            length |= uint32_t(static_cast<unsigned char>(body[pos + i])) << (8 * i);
        if (length < 65536 + 17)
            marks.push_back(chunks.size());
        chunks.push_back(pos);
        pos += 4 + length;
    }
    ASSERT_EQ(marks.size(), 3u);                // two marks and the FINAL chunk
    std::string early = body, both = body, late = body, tag = body, mac = body, swapped = body;
    early[chunks[marks[0]] + 50] ^= 0x20;
    both[chunks[marks[0]] + 50] ^= 0x20;
    both.resize(chunks.back());                 // the FINAL chunk dropped as well
    late[chunks.back() + 50] ^= 0x20;
    // The bytes each chunk's successor depends on: its sealed tag, and its authenticator.
    const size_t second = chunks[marks[0] + 1];
    tag[second + 4] ^= 0x02;                    // the MESSAGE tag would read as a FINAL one
    mac[chunks[2] - 16] ^= 0x01;
    const size_t full = chunks[marks[0] + 2] - second;
    ASSERT_EQ(chunks[marks[0] + 3] - chunks[marks[0] + 2], full);
    swapped.replace(second, full, body, second + full, full);
    swapped.replace(second + full, full, body, second, full);
    struct Case {
        const char* what;
        std::string bytes;
        SHORT status;
    } cases[] = {
        {"a chunk of the first segment changed", withChecksum(early), CRUSH_E_AUTH},
        {"that and the FINAL chunk dropped", withChecksum(both), CRUSH_E_AUTH},
        {"a chunk of the last segment changed", withChecksum(late), CRUSH_E_AUTH},
        {"the FINAL chunk dropped", withChecksum(body.substr(0, chunks.back())), CRUSH_E_DAMAGED},
        {"the tag of a chunk of the second segment changed", withChecksum(tag), CRUSH_E_AUTH},
        {"the authenticator of a chunk of the first segment changed", withChecksum(mac), CRUSH_E_AUTH},
        {"two chunks of the second segment swapped", withChecksum(swapped), CRUSH_E_AUTH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UnpackBytes(c.bytes), c.status);
        EXPECT_TRUE(Entries(m_dest).empty());
    }
}
