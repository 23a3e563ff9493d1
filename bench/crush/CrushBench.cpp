// Packing and unpacking a generated export stream (half random bytes, half text lines) through the
// container, against plain zstd streaming of the same bytes at the same level.
// The container flushes the archive to disk before giving it its name; plain zstd does not, so
// the packing figures differ by that flush.
// With "files", packs and then unpacks a run of small files under one password (as exporting all
// wells and importing them do), once with every key derived per file and once with the keys kept
// across the run.
// With "unpack", tests and unpacks a given archive again and again, as an import does (the
// password handed, the password-free test with the key deriving beside it, then the extraction),
// and prints each time and the median: two builds run in turn on one archive compare their
// unpacking on a busy machine.
// With "pack", packs a given file into a given archive again and again, and prints each time and
// the median.
// Usage: crush_bench [megabytes]   (default 200)
//        crush_bench files [count] [kilobytes]   (default 100 files of 256 KiB)
//        crush_bench unpack archive password [times]   (default 5)
//        crush_bench pack file archive password [times]   (default 5)
#include "platform/crush/Crush.h"
#include "platform/os/TempFolder.h"

#include <sodium.h>
#include <zstd.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void Fail(const char* what)
{
    fprintf(stderr, "crush_bench: %s\n", what);
    exit(1);
}

void WriteStream(const std::string& path, size_t size)
{
    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        Fail("cannot create the stream file");
    std::vector<char> block(1 << 20);
    unsigned x = 1;
    for (size_t done = 0; done < size; done += block.size()) {
        if (done < size / 2) {
            randombytes_buf(block.data(), block.size());
        } else {
            size_t pos = 0;
            while (pos < block.size()) {
                x = x * 1103515245u + 12345u;
                char line[96];
                int n = snprintf(line, sizeof line, "ZQ_DIGITAL_CURVE %u.%02u GR %u %s\r\n", x % 40000,
                                 (x >> 8) % 100, (x >> 12) % 997, (x & 1) ? "sandstone" : "shale");
                size_t take = std::min(static_cast<size_t>(n), block.size() - pos);
                memcpy(block.data() + pos, line, take);
                pos += take;
            }
        }
        fwrite(block.data(), 1, block.size(), out);
    }
    fclose(out);
}

// Plain zstd streaming from file to file at the container's level.
void ZstdCompress(const std::string& from, const std::string& to)
{
    FILE* in = fopen(from.c_str(), "rb");
    FILE* out = fopen(to.c_str(), "wb");
    if (!in || !out)
        Fail("zstd: cannot open files");
    ZSTD_CCtx* cctx = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, 3);
    std::vector<char> ibuf(ZSTD_CStreamInSize()), obuf(ZSTD_CStreamOutSize());
    for (;;) {
        size_t n = fread(ibuf.data(), 1, ibuf.size(), in);
        ZSTD_EndDirective mode = n < ibuf.size() ? ZSTD_e_end : ZSTD_e_continue;
        ZSTD_inBuffer zin{ibuf.data(), n, 0};
        bool done = false;
        while (!done) {
            ZSTD_outBuffer zout{obuf.data(), obuf.size(), 0};
            size_t left = ZSTD_compressStream2(cctx, &zout, &zin, mode);
            fwrite(obuf.data(), 1, zout.pos, out);
            done = mode == ZSTD_e_end ? left == 0 : zin.pos == zin.size;
        }
        if (mode == ZSTD_e_end)
            break;
    }
    ZSTD_freeCCtx(cctx);
    fclose(in);
    fclose(out);
}

void ZstdDecompress(const std::string& from, const std::string& to)
{
    FILE* in = fopen(from.c_str(), "rb");
    FILE* out = fopen(to.c_str(), "wb");
    if (!in || !out)
        Fail("zstd: cannot open files");
    ZSTD_DCtx* dctx = ZSTD_createDCtx();
    std::vector<char> ibuf(ZSTD_DStreamInSize()), obuf(ZSTD_DStreamOutSize());
    size_t n;
    while ((n = fread(ibuf.data(), 1, ibuf.size(), in)) > 0) {
        ZSTD_inBuffer zin{ibuf.data(), n, 0};
        while (zin.pos < zin.size) {
            ZSTD_outBuffer zout{obuf.data(), obuf.size(), 0};
            if (ZSTD_isError(ZSTD_decompressStream(dctx, &zout, &zin)))
                Fail("zstd: damaged frame");
            fwrite(obuf.data(), 1, zout.pos, out);
        }
    }
    ZSTD_freeDCtx(dctx);
    fclose(in);
    fclose(out);
}

long FileSize(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return -1;
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    fclose(f);
    return size;
}

void Report(const char* what, size_t bytes, double seconds)
{
    printf("%-34s %8.1f MB/s  (%.2f s)\n", what, bytes / 1e6 / seconds, seconds);
}

// Packs `count` copies of the stream into archives, then tests and unpacks each, as the engine
// does; the seconds of packing and of unpacking.
std::pair<double, double> PackAndUnpackRun(const std::string& dir, const std::string& stream, int count,
                                           bool forgetEachTime)
{
    auto t = Clock::now();
    for (int i = 0; i < count; ++i) {
        if (forgetEachTime)
            CrushForgetKeys();
        std::string archive = dir + "/well" + std::to_string(i) + ".exp";
        CrushSetPassword("run password");
        if (CrushOpenArchive(archive.c_str(), CRUSH_MODE_ADD) != CRUSH_OK || CrushAddFile(stream.c_str()) != CRUSH_OK ||
            CrushFinish() != CRUSH_OK)
            Fail("packing failed");
        CrushFinish2();
    }
    double pack = Seconds(t);
    CrushForgetKeys();                  // the import runs in another process
    std::string out = dir + "/out";
    mkdir(out.c_str(), 0700);
    t = Clock::now();
    for (int i = 0; i < count; ++i) {
        if (forgetEachTime)
            CrushForgetKeys();
        std::string archive = dir + "/well" + std::to_string(i) + ".exp";
        CrushSetPassword("run password");      // before the test, as the engine hands it
        LONG handle = CrushOpenList(archive.c_str(), 1);
        CRUSH_ENTRY entry = {};
        entry.hList = handle;
        if (handle < 0 || CrushFirstEntry(&entry) != CRUSH_OK || CrushTestEntry(&entry) != CRUSH_OK)
            Fail("verification failed");
        CrushCloseHandle(handle);
        CrushSetPassword("run password");
        if (CrushOpenArchive(archive.c_str(), CRUSH_MODE_EXTRACT) != CRUSH_OK ||
            CrushExtractFile("ombralog.dat", out.c_str()) != CRUSH_OK)
            Fail("unpacking failed");
        CrushFinish();
        CrushFinish2();
    }
    return {pack, Seconds(t)};
}

int RunOfFiles(int count, size_t kilobytes)
{
    CTempFolder folder;
    if (!folder.Create("crush-bench."))
        Fail("cannot create a temporary folder");
    std::string dir = folder.GetPath().str();
    std::string stream = dir + "/ombralog.dat";
    WriteStream(stream, kilobytes << 10);
    printf("run of %d files of %zu KiB under one password\n", count, kilobytes);
    auto [packEach, unpackEach] = PackAndUnpackRun(dir, stream, count, true);
    auto [packKept, unpackKept] = PackAndUnpackRun(dir, stream, count, false);
    printf("%-34s pack %.3f s, unpack %.3f s per file\n", "key derived for every file", packEach / count,
           unpackEach / count);
    printf("%-34s pack %.3f s, unpack %.3f s per file\n", "key kept across the run", packKept / count,
           unpackKept / count);
    printf("time ratio kept / derived per file: pack %.2f, unpack %.2f\n", packKept / packEach,
           unpackKept / unpackEach);
    return 0;
}

int UnpackAgain(const char* archive, const char* password, int times)
{
    CTempFolder folder;
    if (!folder.Create("crush-bench."))
        Fail("cannot create a temporary folder");
    std::string out = folder.GetPath().str();
    std::vector<double> seconds;
    for (int i = 0; i < times; ++i) {
        CrushForgetKeys();
        auto t = Clock::now();
        CrushSetPassword(password);             // before the test, as the engine hands it
        LONG handle = CrushOpenList(archive, 1);
        CRUSH_ENTRY entry = {};
        entry.hList = handle;
        if (handle < 0 || CrushFirstEntry(&entry) != CRUSH_OK || CrushTestEntry(&entry) != CRUSH_OK)
            Fail("verification failed");
        CrushCloseHandle(handle);
        CrushSetPassword(password);
        if (CrushOpenArchive(archive, CRUSH_MODE_EXTRACT) != CRUSH_OK || CrushExtractFile(entry.szName, out.c_str()) != CRUSH_OK)
            Fail("unpacking failed");
        CrushFinish();
        CrushFinish2();
        seconds.push_back(Seconds(t));
        printf("unpack %.3f s\n", seconds.back());
    }
    std::sort(seconds.begin(), seconds.end());
    printf("median unpack %.3f s\n", seconds[seconds.size() / 2]);
    return 0;
}

int PackAgain(const char* file, const char* archive, const char* password, int times)
{
    std::vector<double> seconds;
    for (int i = 0; i < times; ++i) {
        CrushForgetKeys();
        auto t = Clock::now();
        CrushSetPassword(password);
        if (CrushOpenArchive(archive, CRUSH_MODE_ADD) != CRUSH_OK || CrushAddFile(file) != CRUSH_OK ||
            CrushFinish() != CRUSH_OK)
            Fail("packing failed");
        CrushFinish2();
        seconds.push_back(Seconds(t));
        printf("pack %.3f s\n", seconds.back());
    }
    std::sort(seconds.begin(), seconds.end());
    printf("median pack %.3f s\n", seconds[seconds.size() / 2]);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 4 && strcmp(argv[1], "pack") == 0) {
        if (CrushStartup() != CRUSH_OK)
            Fail("cannot start the container library");
        int status = PackAgain(argv[2], argv[3], argv[4], argc > 5 ? std::max(atoi(argv[5]), 1) : 5);
        CrushShutdown();
        return status;
    }
    if (argc > 3 && strcmp(argv[1], "unpack") == 0) {
        if (CrushStartup() != CRUSH_OK)
            Fail("cannot start the container library");
        int status = UnpackAgain(argv[2], argv[3], argc > 4 ? std::max(atoi(argv[4]), 1) : 5);
        CrushShutdown();
        return status;
    }
    if (argc > 1 && strcmp(argv[1], "files") == 0) {
        if (CrushStartup() != CRUSH_OK)
            Fail("cannot start the container library");
        int status = RunOfFiles(argc > 2 ? atoi(argv[2]) : 100, argc > 3 ? strtoul(argv[3], nullptr, 10) : 256);
        CrushShutdown();
        return status;
    }
    size_t megabytes = argc > 1 ? strtoul(argv[1], nullptr, 10) : 200;
    size_t size = megabytes << 20;
    if (CrushStartup() != CRUSH_OK)
        Fail("cannot start the container library");
    CTempFolder folder;
    if (!folder.Create("crush-bench."))
        Fail("cannot create a temporary folder");
    std::string dir = folder.GetPath().str();
    std::string stream = dir + "/ombralog.dat", archive = dir + "/bench.exp", out = dir + "/out";
    WriteStream(stream, size);
    printf("stream: %zu MB, half random, half text\n", megabytes);

    auto t = Clock::now();
    CrushSetPassword("bench password");
    if (CrushOpenArchive(archive.c_str(), CRUSH_MODE_ADD) != CRUSH_OK || CrushAddFile(stream.c_str()) != CRUSH_OK ||
        CrushFinish() != CRUSH_OK)
        Fail("packing failed");
    CrushFinish2();
    Report("container pack (flushed to disk)", size, Seconds(t));

    t = Clock::now();
    LONG handle = CrushOpenList(archive.c_str(), 1);
    CRUSH_ENTRY entry = {};
    entry.hList = handle;
    if (handle < 0 || CrushFirstEntry(&entry) != CRUSH_OK || CrushTestEntry(&entry) != CRUSH_OK)
        Fail("verification failed");
    CrushCloseHandle(handle);
    Report("container test (no password)", size, Seconds(t));

    mkdir(out.c_str(), 0700);
    // A file from another process derives its key: so does this unpacking.
    CrushForgetKeys();
    t = Clock::now();
    CrushSetPassword("bench password");
    if (CrushOpenArchive(archive.c_str(), CRUSH_MODE_EXTRACT) != CRUSH_OK ||
        CrushExtractFile("ombralog.dat", out.c_str()) != CRUSH_OK)
        Fail("unpacking failed");
    CrushFinish();
    CrushFinish2();
    Report("container unpack", size, Seconds(t));
    long packed = FileSize(archive);

    std::string zst = dir + "/plain.zst", plain = dir + "/plain.out";
    t = Clock::now();
    ZstdCompress(stream, zst);
    Report("plain zstd compress", size, Seconds(t));
    t = Clock::now();
    ZstdDecompress(zst, plain);
    Report("plain zstd decompress", size, Seconds(t));
    printf("sizes: container %.1f MB, plain zstd %.1f MB\n", packed / 1e6, FileSize(zst) / 1e6);
    if (FileSize(out + "/ombralog.dat") != static_cast<long>(size) || FileSize(plain) != static_cast<long>(size))
        Fail("a round trip lost bytes");
    CrushShutdown();
    return 0;
}
