// Packing and unpacking a large export stream through the engine (CImportExport::CompressExportFile
// and CImportExport::ExpandExportFile) against the zstd command at level 3 on the same file.
//
// The stream is written as an export writes it: the signature and header, then table sections
// of digital-curve-like rows (UWI, depth, value, curve name, a flag word) and of long-binary
// blocks of sampled doubles, then "[END]".
//
// The engine does more than compress: it derives the key from the password (Argon2id), seals
// every chunk, checksums the archive and verifies it after packing (one more read of the whole
// file) and flushes it to disk before renaming; unpacking derives the key, then checks the
// archive's checksum in the one pass that opens, decompresses and writes. The figures show what
// that costs over plain compression. Each step derives its key, as the first file of a run does
// (later files of a run under the same password reuse it). Packing and the zstd command's
// compression run in turn XFER_BENCH_RUNS times (default 3), then unpacking and its
// decompression; the figures are their medians.
//
// Needs the zstd command (Debian: apt-get install zstd); without it the comparison is made
// against libzstd streaming in this process, and the bench says so.
// Usage: export_file_bench [megabytes [folder]]   (default 200; with a folder, the archive and the
// stream are left there as bench.exp and plain.dat, for unpacking them again with crush_bench)
// Build it without sanitizers, e.g.
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release && ninja -C build/release export_file_bench
#include "transfer/ImportExport.h"

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/crush/Crush.h"
#include "platform/os/Path.h"
#include "platform/os/TempFolder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zstd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

[[noreturn]] void Fail(const char* what)
{
    fprintf(stderr, "export_file_bench: %s\n", what);
    exit(1);
}

long long FileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// Writes an export stream of about `size` bytes.
void WriteStream(CImportExport& engine, const std::string& path, long long size)
{
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    engine.SerializeHeader(ar, FALSE, FALSE);
    unsigned x = 12345;
    auto next = [&x] { return x = x * 1103515245u + 12345u; };
    const CString uwi = "100/06-21-045-07W5/00";
    const char* curves[] = {"GR", "RHOB", "NPHI", "DT", "ILD"};
    for (int section = 0; file.GetPosition() < static_cast<ULONGLONG>(size); ++section) {
        ar << CString("[TABLE]");
        if (section % 4 == 3) {
            // Long-binary curve samples: doubles that change a little from one to the next.
            ar << CString("ZQ_DIGITAL_CURVE") << CString("DELETE FROM ZQ_DIGITAL_CURVE WHERE UWI = '" + uwi + "'")
               << CString("INSERT") << static_cast<WORD>(64);
            for (int row = 0; row < 64; ++row) {
                ar << uwi << CString(curves[row % 5]);
                std::vector<double> samples(4096);
                double v = 50.0 + next() % 100;
                for (double& s : samples)
                    s = v += (static_cast<int>(next() % 2001) - 1000) / 1000.0;
                ar.WriteCount(static_cast<DWORD>(samples.size() * sizeof(double)));
                ar.Write(samples.data(), static_cast<UINT>(samples.size() * sizeof(double)));
            }
        } else {
            ar << CString("ZQ_LITH_INTERVAL") << CString("DELETE FROM ZQ_LITH_INTERVAL WHERE UWI = '" + uwi + "'")
               << CString("INSERT") << static_cast<WORD>(65535);
            double depth = 1000.0 + section;
            for (int row = 0; row < 65535; ++row) {
                depth += 0.125;
                ar << uwi << depth << depth + 0.125 << static_cast<double>(next() % 10000) / 100.0
                   << CString(curves[next() % 5]) << static_cast<WORD>(next() % 7);
            }
        }
    }
    ar << CString("[END]");
    ar.Close();
    file.Close();
}

// Runs a command without a shell; its exit status, or -1 when it could not be started.
int Run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// libzstd streaming from file to file at level 3, for a machine without the command.
void LibCompress(const std::string& from, const std::string& to, bool compress)
{
    FILE* in = fopen(from.c_str(), "rb");
    FILE* out = fopen(to.c_str(), "wb");
    if (!in || !out)
        Fail("libzstd: cannot open files");
    ZSTD_CCtx* cctx = ZSTD_createCCtx();
    ZSTD_DCtx* dctx = ZSTD_createDCtx();
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, 3);
    std::vector<char> ibuf(ZSTD_CStreamInSize()), obuf(ZSTD_CStreamOutSize());
    for (;;) {
        size_t n = fread(ibuf.data(), 1, ibuf.size(), in);
        bool last = n < ibuf.size();
        ZSTD_inBuffer zin{ibuf.data(), n, 0};
        bool done = false;
        while (!done) {
            ZSTD_outBuffer zout{obuf.data(), obuf.size(), 0};
            size_t left;
            if (compress) {
                left = ZSTD_compressStream2(cctx, &zout, &zin, last ? ZSTD_e_end : ZSTD_e_continue);
                done = last ? left == 0 : zin.pos == zin.size;
            } else {
                left = ZSTD_decompressStream(dctx, &zout, &zin);
                done = zin.pos == zin.size && zout.pos < zout.size;
            }
            if (ZSTD_isError(left))
                Fail("libzstd failed");
            fwrite(obuf.data(), 1, zout.pos, out);
        }
        if (last)
            break;
    }
    ZSTD_freeCCtx(cctx);
    ZSTD_freeDCtx(dctx);
    fclose(in);
    fclose(out);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Report(const char* what, long long bytes, double seconds)
{
    printf("%-40s %8.1f MB/s  (%.2f s)\n", what, bytes / 1e6 / seconds, seconds);
}

} // namespace

int main(int argc, char** argv)
{
    long long megabytes = argc > 1 ? strtoll(argv[1], nullptr, 10) : 200;
    if (megabytes <= 0)
        Fail("usage: export_file_bench [megabytes [folder]]");
    CTempFolder folder;
    if (!folder.Create("export-bench."))
        Fail("cannot create a temporary folder");
    const std::string dir = folder.GetPath().str();
    const std::string exp = dir + "/bench.exp";

    CImportExport engine;
    engine.m_strUWI = "100/06-21-045-07W5/00";
    engine.m_strDescription = "benchmark";
    const std::string stream = AfxMapPath(engine.GetTempStreamPath()).str();
    WriteStream(engine, stream, megabytes << 20);
    const long long size = FileSize(stream);
    printf("stream: %.1f MB of header, row sections and curve samples\n", size / 1e6);

    // Packing and its anchor run in turn, XFER_BENCH_RUNS times (default 3), and each figure is the
    // median of its runs, as for unpacking below. Each packing derives its key, as the first file
    // of a run does; the outputs of the previous turn are removed first, outside the timing.
    const char* runsText = getenv("XFER_BENCH_RUNS");
    const int runs = std::max(runsText ? atoi(runsText) : 3, 1);
    const std::string zst = dir + "/plain.dat.zst";
    const bool command = Run({"zstd", "--version"}) == 0;
    if (!command)
        printf("the zstd command is missing (apt-get install zstd): comparing against libzstd\n");
    std::vector<double> packs, compressions;
    for (int run = 0; run < runs; ++run) {
        unlink(exp.c_str());
        unlink(zst.c_str());
        CrushForgetKeys();
        auto t = Clock::now();
        if (!engine.CompressExportFile(exp.c_str(), engine.GetTempStreamPath(), "bench password"))
            Fail("packing failed");
        packs.push_back(Seconds(t));
        t = Clock::now();
        if (command && Run({"zstd", "-3", "-q", "-f", stream, "-o", zst}) != 0)
            Fail("zstd -3 failed");
        if (!command)
            LibCompress(stream, zst, true);
        compressions.push_back(Seconds(t));
    }
    const double pack = Median(packs), compress = Median(compressions);
    Report("engine pack (key, seal, verify, flush)", size, pack);
    Report(command ? "zstd command -3" : "libzstd level 3", size, compress);

    // The reference works on a copy of the stream, since unpacking replaces the engine's.
    const std::string plain = dir + "/plain.dat", back = dir + "/back.dat";
    if (rename(stream.c_str(), plain.c_str()) != 0)
        Fail("cannot move the stream");

    // Unpacking and its anchor run in turn, XFER_BENCH_RUNS times (default 3), and each figure is
    // the median of its runs: a busy machine's one slow moment then moves neither.
    std::vector<double> unpacks, decompressions;
    for (int run = 0; run < runs; ++run) {
        // The import of a file from another process derives its key: so does this one.
        CrushForgetKeys();
        auto t = Clock::now();
        CString unpacked;
        if (!engine.ExpandExportFile(exp.c_str(), unpacked, "bench password", TRUE, nullptr) ||
            FileSize(stream) != size)
            Fail("unpacking failed");
        unpacks.push_back(Seconds(t));
        t = Clock::now();
        if (command && Run({"zstd", "-d", "-q", "-f", zst, "-o", back}) != 0)
            Fail("zstd -d failed");
        if (!command)
            LibCompress(zst, back, false);
        decompressions.push_back(Seconds(t));
    }
    const double unpack = Median(unpacks), decompress = Median(decompressions);
    Report("engine unpack (check, open, decompress)", size, unpack);
    Report(command ? "zstd command -d" : "libzstd decompress", size, decompress);
    if (FileSize(back) != size)
        Fail("the reference round trip lost bytes");
    printf("sizes: export file %.1f MB, zstd %.1f MB\n", FileSize(exp) / 1e6, FileSize(zst) / 1e6);
    printf("time ratio engine / %s: pack %.2f, unpack %.2f\n", command ? "zstd command" : "libzstd",
           pack / compress, unpack / decompress);
    if (argc > 2 && (rename(exp.c_str(), (std::string(argv[2]) + "/bench.exp").c_str()) != 0 ||
                     rename(plain.c_str(), (std::string(argv[2]) + "/plain.dat").c_str()) != 0))
        Fail("cannot keep the archive and the stream");
    return 0;
}
