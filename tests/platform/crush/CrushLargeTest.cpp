// A 200 MB stream packs and unpacks with flat memory: the peak resident size barely moves.
#include "CrushTestSupport.h"

#include <sodium.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

long PeakKiB()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Writes `size` bytes, the first half random and the second text, and returns their hash.
std::string WriteLargeStream(const std::string& path, size_t size)
{
    crypto_generichash_state hash;
    crypto_generichash_init(&hash, nullptr, 0, 32);
    std::ofstream out(path, std::ios::binary);
    std::string block(1 << 20, '\0');
    for (size_t done = 0; done < size; done += block.size()) {
        if (done < size / 2)
            randombytes_buf(block.data(), block.size());
        else
            block = TextBytes(block.size(), static_cast<unsigned>(done >> 20));
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
        crypto_generichash_update(&hash, reinterpret_cast<const unsigned char*>(block.data()), block.size());
    }
    unsigned char digest[32];
    crypto_generichash_final(&hash, digest, sizeof digest);
    return std::string(reinterpret_cast<char*>(digest), sizeof digest);
}

std::string HashFile(const std::string& path)
{
    crypto_generichash_state hash;
    crypto_generichash_init(&hash, nullptr, 0, 32);
    std::ifstream in(path, std::ios::binary);
    std::string block(1 << 20, '\0');
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
        crypto_generichash_update(&hash, reinterpret_cast<const unsigned char*>(block.data()),
                                  static_cast<size_t>(in.gcount()));
    unsigned char digest[32];
    crypto_generichash_final(&hash, digest, sizeof digest);
    return std::string(reinterpret_cast<char*>(digest), sizeof digest);
}

} // namespace

TEST_F(CrushTest, LargeStreamPacksAndUnpacksWithFlatMemory)
{
    const size_t size = 200u << 20;
    // Packing runs two compression workers, each with its own job buffers, beside the key
    // derivation (64 MiB) and the first chunks that wait for the key: a bounded amount, far below
    // the stream's 200 MiB.
    const long allowedGrowthKiB = 128 << 10;

    std::string stream = m_work + "/" + kStream;
    std::string digest = WriteLargeStream(stream, size);

    // A small round trip first, so that the key derivation's memory is in the peak already.
    std::string warm = At("warm");
    ASSERT_EQ(mkdir(warm.c_str(), 0700), 0);
    WriteBytes(warm + "/" + kStream, TextBytes(100000));
    ASSERT_TRUE(Pack(At("small.exp"), warm + "/" + kStream, "pw"));
    ASSERT_EQ(Unpack(At("small.exp"), m_dest, "pw"), CRUSH_OK);
    long before = PeakKiB();

    // Each step derives its key, as the first file of a run does: the derivation's memory comes on
    // top of the compression's while they run side by side.
    CrushForgetKeys();
    std::string archive = At("large.exp");
    ASSERT_TRUE(Pack(archive, stream, "pw"));
    EXPECT_LT(PeakKiB() - before, allowedGrowthKiB) << "packing";
    unlink(stream.c_str());
    CrushForgetKeys();
    ASSERT_EQ(Unpack(archive, m_dest, "pw"), CRUSH_OK);
    EXPECT_LT(PeakKiB() - before, allowedGrowthKiB) << "unpacking";
    EXPECT_TRUE(HashFile(m_dest + "/" + kStream) == digest);
    unlink(archive.c_str());
    unlink((m_dest + "/" + kStream).c_str());
}
