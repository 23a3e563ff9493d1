// Enciphering and deciphering a generated file in place through the file cipher, against a plain
// copy of the same bytes that is written to disk and renamed over the file the same way.
// Usage: cipher_bench [megabytes]   (default 200)
#include "suiteutil/Cipher.h"

#include "platform/os/TempFolder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "cipher_bench: %s\n", what);
    std::exit(1);
}

void WriteFile(const std::string& path, size_t size)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        Fail("cannot create the file");
    std::vector<char> block(1 << 20);
    unsigned x = 1;
    for (size_t done = 0; done < size; done += block.size()) {
        for (char& c : block) {
            x = x * 1103515245u + 12345u;
            c = static_cast<char>(x >> 24);
        }
        std::fwrite(block.data(), 1, block.size(), out);
    }
    std::fclose(out);
}

// Reads the file in 10000-byte blocks into a new file beside it, writes it to disk and renames it
// over the original: the work of a rewrite without the cipher.
void CopyInPlace(const std::string& path)
{
    const std::string temp = path + ".copy";
    FILE* in = std::fopen(path.c_str(), "rb");
    FILE* out = std::fopen(temp.c_str(), "wb");
    if (!in || !out)
        Fail("cannot open the copy");
    std::vector<char> block(CCipher::BlockSize);
    size_t n;
    while ((n = std::fread(block.data(), 1, block.size(), in)) > 0)
        std::fwrite(block.data(), 1, n, out);
    std::fclose(in);
    std::fflush(out);
    fsync(fileno(out));
    std::fclose(out);
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        Fail("cannot rename the copy");
}

} // namespace

int main(int argc, char** argv)
{
    const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
    CTempFolder folder;
    if (!folder.Create("cipher-bench."))
        Fail("cannot create a temporary folder");
    const std::string path = std::string(folder.GetPath()) + "/well.dat";
    WriteFile(path, megabytes << 20);

    CCipher cipher;
    auto start = Clock::now();
    if (!cipher.ProcessFile(path.c_str(), "Benchmark 1", 0))
        Fail("encipher failed");
    const double encipher = Seconds(start);
    start = Clock::now();
    if (!cipher.ProcessFile(path.c_str(), "Benchmark 1", 1))
        Fail("decipher failed");
    const double decipher = Seconds(start);
    start = Clock::now();
    CopyInPlace(path);
    const double copy = Seconds(start);

    const double mb = static_cast<double>(megabytes);
    std::printf("%zu MB: encipher %.2f s (%.0f MB/s), decipher %.2f s (%.0f MB/s), plain copy %.2f s (%.0f MB/s)\n",
                megabytes, encipher, mb / encipher, decipher, mb / decipher, copy, mb / copy);
    return 0;
}
