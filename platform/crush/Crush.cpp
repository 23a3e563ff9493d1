// The container library: file layout, packing, extraction and the password-free checks.
// The layout is described in Crush.h.
#include "platform/crush/Crush.h"

#include "platform/core/CString.h"
#include "platform/crush/ArchiveIo.h"
#include "platform/crush/Blake2b.h"
#include "platform/crush/ChunkPipe.h"
#include "platform/crush/Compressor.h"
#include "platform/crush/Follow.h"
#include "platform/crush/KeyCache.h"
#include "platform/crush/Unpack.h"
#include "platform/os/Path.h"
#include "platform/os/TempFolder.h"

#include <sodium.h>
#include <zstd.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using namespace crush;

const unsigned char kMagic[8] = {'O', 'M', 'B', 'R', 'A', 'C', 'X', 0x1A};
const uint16_t kFormatVersion = 2;             // written; 1 (no recorded size) is still read
const uint16_t kFormatWithoutSize = 1;
// An entry of format 1 records no size: its output stops at this many times the archive's size.
// The export streams the packer writes compress some 3 to 10 times; a frame made to expand further
// (zstd reaches tens of thousands of times) is taken for damage.
const uint64_t kFormat1Expansion = 1024;
const size_t kPrefixBytes = 11;                 // magic, version, entry count
const uint32_t kOpsMin = 1, kOpsMax = 10;
const uint32_t kMemKiBMin = 8, kMemKiBMax = 262144;

// ---------------------------------------------------------------------------------------------
// Small helpers.

void PutLE(std::vector<unsigned char>& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Opens a regular file for reading; -1 when it cannot be opened or is not a regular file.
int OpenRegular(const std::string& native, uint64_t* size)
{
    int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    *size = static_cast<uint64_t>(st.st_size);
    return fd;
}

// Temporary names beside `native`: its folder, ".", its name, ".", 16 random hex digits, ".tmp".
// The name is cut so that the whole stays within a file name's limit of 255 bytes, whatever the
// name's length.
const size_t kTemporaryHexDigits = 16;
const char kTemporarySuffix[] = ".tmp";

// The folder (with its "/", or empty) and the start of the temporary names beside `native`.
void TemporaryPattern(const std::string& native, std::string& folder, std::string& start)
{
    size_t slash = native.rfind('/');
    folder = slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
    name.resize(std::min<size_t>(name.size(), 255 - (1 + 1 + kTemporaryHexDigits + 4)));
    start = "." + name + ".";
}

std::string TemporaryBeside(const std::string& native)
{
    unsigned char r[kTemporaryHexDigits / 2];
    randombytes_buf(r, sizeof r);
    char hex[kTemporaryHexDigits + 1];
    sodium_bin2hex(hex, sizeof hex, r, sizeof r);
    std::string folder, start;
    TemporaryPattern(native, folder, start);
    return folder + start + hex + kTemporarySuffix;
}

// Removes the temporary files beside `native` that a killed packing or unpacking left: those of
// this user whose lock no running process holds.
void RemoveAbandonedTemporaries(const std::string& native)
{
    std::string folder, start;
    TemporaryPattern(native, folder, start);
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> found;
    const size_t suffix = std::strlen(kTemporarySuffix);
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() == start.size() + kTemporaryHexDigits + suffix && name.compare(0, start.size(), start) == 0 &&
            name.compare(name.size() - suffix, suffix, kTemporarySuffix) == 0)
            found.push_back(folder + name);
    }
    closedir(dir);
    for (const std::string& path : found) {
        int fd = -1;
        if (AfxLockAbandonedFile(path.c_str(), &fd)) {
            unlink(path.c_str());
            close(fd);
        }
    }
}

// Creates a fresh temporary file beside `native` with the given mode, held locked while its
// descriptor is open (AfxCreateOwnedFile), after removing what killed runs left there. -1 when
// it cannot be created.
int CreateTemporaryBeside(const std::string& native, mode_t mode, std::string& temporary)
{
    RemoveAbandonedTemporaries(native);
    for (int attempt = 0; attempt < 8; ++attempt) {
        temporary = TemporaryBeside(native);
        int fd = AfxCreateOwnedFile(temporary.c_str(), mode);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST && errno != ENOENT)
            break;
    }
    temporary.clear();
    return -1;
}

// The bytes an unprivileged writer can still put in the folder of `native` (a file's path).
uint64_t FreeSpace(const std::string& native)
{
    size_t slash = native.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : native.substr(0, slash + 1);
    struct statvfs vfs;
    if (statvfs(folder.c_str(), &vfs) != 0)
        return 0;
    return static_cast<uint64_t>(vfs.f_bavail) * static_cast<uint64_t>(vfs.f_frsize);
}

// The last component of a system path ("\" or "/").
std::string LastComponent(const char* path)
{
    std::string s = path ? path : "";
    size_t sep = s.find_last_of("/\\");
    return sep == std::string::npos ? s : s.substr(sep + 1);
}

// A password (or key) in guarded memory, wiped when released.
class Secret {
public:
    ~Secret() { Clear(); }
    bool Assign(const char* text, size_t length)
    {
        Clear();
        m_data = static_cast<unsigned char*>(sodium_malloc(length ? length : 1));
        if (!m_data)
            return false;
        memcpy(m_data, text, length);
        m_length = length;
        return true;
    }
    void Clear()
    {
        if (m_data)
            sodium_free(m_data);            // zeroes the memory before releasing it
        m_data = nullptr;
        m_length = 0;
    }
    const char* data() const { return m_data ? reinterpret_cast<const char*>(m_data) : ""; }
    size_t size() const { return m_length; }
    // A password was assigned (the empty one included) and not cleared since.
    bool IsSet() const { return m_data != nullptr; }
    bool SameAs(const Secret& other) const
    {
        return m_length == other.m_length && sodium_memcmp(data(), other.data(), m_length) == 0;
    }

private:
    unsigned char* m_data = nullptr;
    size_t m_length = 0;
};

// Writes the archive through a buffer, hashing every byte written.
class HashedWriter {
public:
    explicit HashedWriter(int fd) : m_fd(fd) { m_buffer.reserve(4 * kChunk); }
    bool Write(const unsigned char* p, size_t n)
    {
        m_hash.Update(p, n);
        if (m_buffer.size() + n > m_buffer.capacity() && !Flush())
            return false;
        if (n >= m_buffer.capacity()) {
            bool ok = WriteAll(m_fd, p, n);
            m_written += n;
            Told();
            return ok;
        }
        m_buffer.insert(m_buffer.end(), p, p + n);
        return true;
    }
    bool Write(const std::vector<unsigned char>& v) { return Write(v.data(), v.size()); }
    bool Flush()
    {
        bool ok = WriteAll(m_fd, m_buffer.data(), m_buffer.size());
        m_written += m_buffer.size();
        m_buffer.clear();
        Told();
        // Writing back to disk starts as the archive grows, so that the flush before its rename
        // finds little left to do.
        if (ok && m_written - m_started >= kWriteBackBytes) {
            sync_file_range(m_fd, static_cast<off_t>(m_started), static_cast<off_t>(m_written - m_started),
                            SYNC_FILE_RANGE_WRITE);
            m_started = m_written;
        }
        return ok;
    }
    // Flushes and appends the checksum of everything written so far.
    bool WriteChecksum()
    {
        unsigned char digest[kChecksumBytes];
        m_hash.Final(digest);
        const bool ok = Flush() && WriteAll(m_fd, digest, sizeof digest);
        if (ok && m_growth)
            m_growth->Complete(m_written + sizeof digest);
        return ok;
    }
    // Tells `growth` how far the file is written, from now on (see Growth).
    void Tell(Growth* growth) { m_growth = growth; }

private:
    void Told()
    {
        if (m_growth)
            m_growth->Wrote(m_written);
    }

    static constexpr uint64_t kWriteBackBytes = 8 << 20;
    int m_fd;
    crush::Blake2b m_hash{kChecksumBytes};
    std::vector<unsigned char> m_buffer;
    uint64_t m_written = 0;                     // bytes handed to the file
    uint64_t m_started = 0;                     // bytes whose writing back has been started
    Growth* m_growth = nullptr;
};

// Runs a piece of work on a thread of its own; Wait() joins it. When no thread can be had, the
// work runs on the caller's thread at Wait(). Done() tells, without waiting, that it has ended.
class Background {
public:
    explicit Background(std::function<void()> work) : m_work(std::move(work))
    {
        try {
            m_thread = std::thread([this] {
                m_work();
                m_done.store(true, std::memory_order_release);
            });
        } catch (const std::system_error&) {
        }
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;
    ~Background() { Wait(); }
    bool Done() const { return m_done.load(std::memory_order_acquire); }
    void Wait()
    {
        if (m_thread.joinable()) {
            m_thread.join();
        } else if (!Done()) {
            m_work();
            m_done.store(true, std::memory_order_release);
        }
    }

private:
    std::function<void()> m_work;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// The archive's key: found among the kept keys, or derived on a thread of its own while the
// caller gets on with what needs no key (reading, compressing, checking). The password must stay
// valid until Wait() returned.
class ArchiveKey {
public:
    // Packing: the salt and key of an earlier packing under this password and limits, else a
    // fresh random salt.
    ArchiveKey(const Secret& password, uint32_t ops, uint32_t memKiB)
        : m_password(password), m_ops(ops), m_memKiB(memKiB), m_packing(true)
    {
        if (crush::FindPackingKey(password.data(), password.size(), ops, memKiB, m_salt, m_key)) {
            m_ok = true;
            return;
        }
        randombytes_buf(m_salt, sizeof m_salt);
        Start();
    }
    // Reading: the key of this password, salt and limits. A key derived here is kept only by
    // Keep(), once it opened the file: a wrong password never takes a place among the kept keys.
    ArchiveKey(const Secret& password, const unsigned char* salt, uint32_t ops, uint32_t memKiB)
        : m_password(password), m_ops(ops), m_memKiB(memKiB)
    {
        memcpy(m_salt, salt, sizeof m_salt);
        if (crush::FindKey(password.data(), password.size(), salt, ops, memKiB, m_key)) {
            m_ok = true;
            return;
        }
        Start();
    }
    void Keep()
    {
        if (m_derivation && Wait())
            crush::RememberKey(m_password.data(), m_password.size(), m_salt, m_ops, m_memKiB, m_key, false);
    }
    ~ArchiveKey()
    {
        m_derivation.reset();
        sodium_memzero(m_key, sizeof m_key);
    }
    const unsigned char* Salt() const { return m_salt; }
    bool Ready() const { return !m_derivation || m_derivation->Done(); }
    // The key once derived; NULL when the derivation could not get its memory.
    const unsigned char* Wait()
    {
        if (m_derivation)
            m_derivation->Wait();
        return m_ok ? m_key : nullptr;
    }

private:
    void Start()
    {
        m_derivation = std::make_unique<Background>([this] {
            m_ok = crush::DeriveKey(m_key, m_password.data(), m_password.size(), m_salt, m_ops, m_memKiB);
            if (m_ok && m_packing)
                crush::RememberKey(m_password.data(), m_password.size(), m_salt, m_ops, m_memKiB, m_key, m_packing);
        });
    }

    const Secret& m_password;
    uint32_t m_ops, m_memKiB;
    bool m_packing = false;
    bool m_ok = false;
    unsigned char m_salt[kSaltBytes];
    unsigned char m_key[kKeyBytes];
    std::unique_ptr<Background> m_derivation;
};

// The header as read from a file.
struct Header {
    int version = 0;
    int count = 0;
    bool hasSize = false;                       // format 2 on: the entry's size is recorded
    uint64_t size = 0;
    std::string name;
    unsigned char salt[kSaltBytes];
    uint32_t ops = 0, memKiB = 0;
    unsigned char streamHeader[kStreamHeaderBytes];
    std::vector<unsigned char> bytes;           // every header byte: the first chunk's additional data
};

bool MagicAndVersion(const unsigned char* p)
{
    int version = p[8] | p[9] << 8;
    return memcmp(p, kMagic, sizeof kMagic) == 0 && (version == kFormatVersion || version == kFormatWithoutSize);
}

// CRUSH_E_NOT_ARCHIVE for a foreign file, CRUSH_E_DAMAGED for a header that cannot be sound.
SHORT ReadHeader(HashedReader& in, Header& h)
{
    unsigned char prefix[kPrefixBytes];
    if (!in.Read(prefix, sizeof prefix))
        return CRUSH_E_DAMAGED;
    if (!MagicAndVersion(prefix))
        return CRUSH_E_NOT_ARCHIVE;
    h.bytes.assign(prefix, prefix + sizeof prefix);
    h.version = prefix[8] | prefix[9] << 8;
    h.hasSize = h.version >= kFormatVersion;
    h.count = prefix[10];
    if (h.count == 0)
        return CRUSH_OK;
    if (h.count != 1)
        return CRUSH_E_DAMAGED;
    unsigned char length;
    if (!in.Read(&length, 1) || length == 0)
        return CRUSH_E_DAMAGED;
    std::vector<unsigned char> rest(length + kSaltBytes + 8 + (h.hasSize ? 8 : 0) + kStreamHeaderBytes);
    if (!in.Read(rest.data(), rest.size()))
        return CRUSH_E_DAMAGED;
    const unsigned char* p = rest.data();
    h.name.assign(reinterpret_cast<const char*>(p), length);
    p += length;
    memcpy(h.salt, p, kSaltBytes);
    p += kSaltBytes;
    h.ops = GetLE32(p);
    h.memKiB = GetLE32(p + 4);
    p += 8;
    if (h.hasSize) {
        h.size = GetLE32(p) | static_cast<uint64_t>(GetLE32(p + 4)) << 32;
        p += 8;
    }
    memcpy(h.streamHeader, p, kStreamHeaderBytes);
    h.bytes.push_back(length);
    h.bytes.insert(h.bytes.end(), rest.begin(), rest.end());
    if (h.ops < kOpsMin || h.ops > kOpsMax || h.memKiB < kMemKiBMin || h.memKiB > kMemKiBMax)
        return CRUSH_E_DAMAGED;
    return CRUSH_OK;
}

// A key derived ahead of its extraction: when this thread already holds the password as the
// password-free test of an archive starts, the archive's key derives beside the test, so that
// Argon2id and the test's pass over the file run at once. The extraction that follows takes the
// key when its password, salt and limits are the same. The derivation works on a copy of the
// password of its own; the key joins the kept keys only once it opened the file (ArchiveKey::Keep).
class KeyAhead {
public:
    // False when the password cannot be copied.
    bool Start(const Secret& password, const Header& h)
    {
        if (!m_password.Assign(password.data(), password.size()))
            return false;
        memcpy(m_salt, h.salt, sizeof m_salt);
        m_ops = h.ops;
        m_memKiB = h.memKiB;
        m_key = std::make_unique<ArchiveKey>(m_password, h.salt, h.ops, h.memKiB);
        return true;
    }
    bool Matches(const Secret& password, const Header& h) const
    {
        return m_key && m_password.SameAs(password) && sodium_memcmp(m_salt, h.salt, sizeof m_salt) == 0 &&
               m_ops == h.ops && m_memKiB == h.memKiB;
    }
    ArchiveKey& Key() { return *m_key; }

private:
    Secret m_password;                          // declared first: outlives the derivation
    unsigned char m_salt[kSaltBytes];
    uint32_t m_ops = 0, m_memKiB = 0;
    std::unique_ptr<ArchiveKey> m_key;
};

// ---------------------------------------------------------------------------------------------
// Library state.

std::mutex g_mutex;
int g_starts = 0;
std::map<LONG, std::string> g_lists;            // listing handle -> native archive path
LONG g_nextHandle = 1;

enum class Mode { none, adding, extracting };

SHORT TestArchiveReader(HashedReader& in);

// The read-back test of an archive being packed, following its writing: a thread of its own reads
// the archive back from the file as its bytes are written (see Growth) and tests it as the
// password-free test does, so that once the checksum is written little is left to read.
class ReadBack {
public:
    // Opens the file anew for reading and starts the thread; NULL when the file cannot be opened.
    static std::unique_ptr<ReadBack> Start(const std::string& native)
    {
        int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        return std::unique_ptr<ReadBack>(new ReadBack(fd));
    }
    ReadBack(const ReadBack&) = delete;
    ReadBack& operator=(const ReadBack&) = delete;
    // Gives up the test when the file was not completed.
    ~ReadBack()
    {
        m_growth.Abandon();
        m_test.reset();
        close(m_fd);
    }
    Growth& FileGrowth() { return m_growth; }
    // The test's status, once the writer has told the file complete (Growth::Complete).
    SHORT Wait()
    {
        m_test->Wait();
        return m_status;
    }

private:
    explicit ReadBack(int fd) : m_fd(fd)
    {
        m_test = std::make_unique<Background>([this] {
            HashedReader in(m_fd, m_growth);
            m_status = TestArchiveReader(in);
        });
    }

    int m_fd;
    Growth m_growth;
    SHORT m_status = CRUSH_E_STATE;
    std::unique_ptr<Background> m_test;
};

struct ThreadState {
    CString workingFolder;
    Secret password;
    Mode mode = Mode::none;
    bool finished = false;                      // CrushFinish done; waiting for CrushFinish2
    int fd = -1;
    uint64_t size = 0;                          // extracting: the archive's size
    std::string archive;                        // adding: the archive's native path
    std::string temporary;                      // adding: the file written until CrushFinish
    std::unique_ptr<HashedWriter> writer;
    std::unique_ptr<ReadBack> readBack;         // adding: the test following the writing
    std::unique_ptr<KeyAhead> keyAhead;         // started by the test, for the next extraction
    bool entryAdded = false;
    bool spoiled = false;

    void StopReadBack()
    {
        if (writer)
            writer->Tell(nullptr);
        readBack.reset();
    }
    // Closes the archive; an unfinished or spoiled archive being written is deleted.
    void Abandon()
    {
        StopReadBack();
        if (fd >= 0)
            close(fd);
        if (mode == Mode::adding && !temporary.empty())
            unlink(temporary.c_str());
        fd = -1;
        size = 0;
        archive.clear();
        temporary.clear();
        writer.reset();
        entryAdded = false;
        spoiled = false;
        finished = false;
        mode = Mode::none;
    }
    // Ends the password's use: wipes it and the key derived ahead under it (waiting for the
    // derivation to end).
    void ForgetPassword()
    {
        keyAhead.reset();
        password.Clear();
    }
    ~ThreadState()
    {
        Abandon();
        keyAhead.reset();
    }
};

thread_local ThreadState t_state;

// The file this thread follows (CrushFollowFile): its compression, the password taken when the
// following began and that password's key, derived beside.
struct Following {
    std::string native;
    Secret password;
    std::unique_ptr<ArchiveKey> key;
    crush::FollowedFile file;
    // The key's limits, as CrushAddFile packs.
    static constexpr uint32_t kOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    static constexpr uint32_t kMemKiB = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
};

thread_local std::unique_ptr<Following> t_following;

bool Started()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_starts > 0;
}

// Wipes the password when an add or extract ends, whichever way it ends.
struct PasswordUse {
    ~PasswordUse() { t_state.ForgetPassword(); }
};

std::string ListPath(LONG handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_lists.find(handle);
    return it == g_lists.end() ? std::string() : it->second;
}

// Seals one chunk and writes it with its length.
bool SealChunk(HashedWriter& out, crypto_secretstream_xchacha20poly1305_state& stream,
               const unsigned char* plain, size_t length, unsigned char tag,
               const std::vector<unsigned char>* ad, std::vector<unsigned char>& sealed)
{
    unsigned long long sealedLength = 0;
    crypto_secretstream_xchacha20poly1305_push(&stream, sealed.data(), &sealedLength, plain, length,
                                               ad ? ad->data() : nullptr, ad ? ad->size() : 0, tag);
    unsigned char prefix[4];
    for (int i = 0; i < 4; ++i)
        prefix[i] = static_cast<unsigned char>(sealedLength >> (8 * i));
    return out.Write(prefix, 4) && out.Write(sealed.data(), static_cast<size_t>(sealedLength));
}

// The password-free test of an archive's one entry: header, chunk framing up to the checksum,
// and the checksum.
SHORT TestArchiveBytes(int fd, uint64_t size);
SHORT TestArchiveEntry(const std::string& path);

// When this thread holds a password, starts deriving the key of the archive at `path` for the
// extraction that follows (see KeyAhead); one already deriving for the same key is kept.
void StartKeyAhead(const std::string& path)
{
    ThreadState& s = t_state;
    if (!s.password.IsSet())
        return;
    uint64_t size = 0;
    int fd = OpenRegular(path, &size);
    if (fd < 0)
        return;
    HashedReader in(fd, size, false);
    Header h;
    bool sound = ReadHeader(in, h) == CRUSH_OK && h.count == 1;
    close(fd);
    if (!sound || (s.keyAhead && s.keyAhead->Matches(s.password, h)))
        return;
    s.keyAhead.reset();
    auto ahead = std::make_unique<KeyAhead>();
    if (ahead->Start(s.password, h))
        s.keyAhead = std::move(ahead);
}

// The header of an archive with its entry; every byte of it is the first chunk's additional data.
std::vector<unsigned char> EntryHeader(const std::string& name, const unsigned char* salt, uint32_t ops,
                                       uint32_t memKiB, uint64_t size, const unsigned char* streamHeader)
{
    std::vector<unsigned char> header(kMagic, kMagic + sizeof kMagic);
    PutLE(header, kFormatVersion, 2);
    header.push_back(1);
    header.push_back(static_cast<unsigned char>(name.size()));
    header.insert(header.end(), name.begin(), name.end());
    header.insert(header.end(), salt, salt + kSaltBytes);
    PutLE(header, ops, 4);
    PutLE(header, memKiB, 4);
    PutLE(header, size, 8);
    header.insert(header.end(), streamHeader, streamHeader + kStreamHeaderBytes);
    return header;
}

// The chunks' plaintexts of an entry in order, handed to `emit` (the last one with `final` set).
using ChunkProducer = std::function<SHORT(const EntryCompressor::Emit& emit)>;

// Seals the chunks `produce` gives, of an entry of `size` bytes, into the archive: the header,
// then the chunks. The chunks may come while the key is still deriving: the first ones wait in
// memory (up to kPendingBytes, besides the pipe's ring) until it is there, then the header and
// they are written. CRUSH_OK or a failure status.
SHORT PackEntry(uint64_t size, const std::string& name, uint32_t ops, uint32_t memKiB, ArchiveKey& key,
                HashedWriter& out, const ChunkProducer& produce)
{
    const size_t kPendingBytes = 8 << 20;
    crypto_secretstream_xchacha20poly1305_state stream;
    struct Wipe {
        crypto_secretstream_xchacha20poly1305_state& stream;
        ~Wipe() { sodium_memzero(&stream, sizeof stream); }
    } wipe{stream};
    std::vector<unsigned char> header;
    std::vector<std::vector<unsigned char>> pending;
    size_t pendingBytes = 0;
    bool started = false;
    std::vector<unsigned char> sealed(kChunk + kABytes);

    auto seal = [&](const unsigned char* plain, size_t length, unsigned char tag) {
        bool first = !header.empty();
        bool ok = SealChunk(out, stream, plain, length, tag, first ? &header : nullptr, sealed);
        if (first)
            header.clear();
        return ok;
    };
    // Writes the header and the waiting chunks once the key is there.
    auto start = [&]() -> SHORT {
        const unsigned char* k = key.Wait();
        if (!k)
            return CRUSH_E_MEMORY;
        unsigned char streamHeader[kStreamHeaderBytes];
        crypto_secretstream_xchacha20poly1305_init_push(&stream, streamHeader, k);
        header = EntryHeader(name, key.Salt(), ops, memKiB, size, streamHeader);
        started = true;
        if (!out.Write(header))
            return CRUSH_E_WRITE;
        for (const std::vector<unsigned char>& chunk : pending)
            if (!seal(chunk.data(), chunk.size(), crypto_secretstream_xchacha20poly1305_TAG_MESSAGE))
                return CRUSH_E_WRITE;
        std::vector<std::vector<unsigned char>>().swap(pending);
        return CRUSH_OK;
    };
    auto emit = [&](const unsigned char* plain, size_t length, unsigned char tag) -> SHORT {
        if (!started) {
            if (tag == crypto_secretstream_xchacha20poly1305_TAG_MESSAGE && !key.Ready() &&
                pendingBytes + length <= kPendingBytes) {
                pending.emplace_back(plain, plain + length);
                pendingBytes += length;
                return CRUSH_OK;
            }
            SHORT status = start();
            if (status != CRUSH_OK)
                return status;
        }
        return seal(plain, length, tag) ? CRUSH_OK : CRUSH_E_WRITE;
    };

    // Sealing, hashing and writing run on the pipe's thread, so that the producer's thread only
    // reads and compresses.
    ChunkPipe pipe([&](const unsigned char* plain, size_t length, bool final) -> short {
        return emit(plain, length,
                    final ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                          : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
    });
    const SHORT produced = produce([&](const unsigned char* plain, size_t length, bool final) -> short {
        return pipe.Put(plain, length, final);
    });
    if (produced != CRUSH_OK)
        return produced;
    return pipe.Finish();
}

// Compresses the file behind `in`, of `size` bytes, into chunks for `emit`.
SHORT CompressFile(int in, uint64_t size, const EntryCompressor::Emit& emit)
{
    const size_t kInputBlock = 1 << 20;
    EntryCompressor compressor(emit);
    if (!compressor.Init())
        return CRUSH_E_MEMORY;
    std::vector<unsigned char> input(kInputBlock);
    for (;;) {
        ssize_t n = ReadSome(in, input.data(), compressor.PieceLimit(input.size()));
        if (n < 0)
            return CRUSH_E_READ;
        // The header records the size: a file that changed while it was packed is not packed.
        const uint64_t total = compressor.Total() + static_cast<uint64_t>(n);
        if (total > size || (n == 0 && total != size))
            return CRUSH_E_READ;
        if (n == 0)
            break;
        SHORT status = compressor.Add(input.data(), static_cast<size_t>(n), total < size);
        if (status != CRUSH_OK)
            return status;
    }
    return compressor.End();
}

} // namespace

// -------------------------------------------------------------------------------------------------
// Start and stop.

SHORT CrushStartup()
{
    if (sodium_init() < 0)
        return CRUSH_E_MEMORY;
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_starts;
    return CRUSH_OK;
}

SHORT CrushShutdown()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_starts == 0)
            return CRUSH_E_NOT_STARTED;
        if (--g_starts > 0)
            return CRUSH_OK;
        g_lists.clear();
    }
    t_state.Abandon();
    t_following.reset();
    t_state.ForgetPassword();
    return CRUSH_OK;
}

int CrushStartCount()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_starts;
}

SHORT CrushSetWorkingFolder(LPCTSTR folder)
{
    if (!Started())
        return CRUSH_E_NOT_STARTED;
    t_state.workingFolder = folder;
    return CRUSH_OK;
}

SHORT CrushForgetKeys()
{
    t_state.keyAhead.reset();
    crush::ForgetKeys();
    return CRUSH_OK;
}

SHORT CrushSetPassword(LPCTSTR password)
{
    if (!Started())
        return CRUSH_E_NOT_STARTED;
    const char* text = password ? password : "";
    return t_state.password.Assign(text, strlen(text)) ? CRUSH_OK : CRUSH_E_MEMORY;
}

// -------------------------------------------------------------------------------------------------
// Adding and extracting.

SHORT CrushOpenArchive(LPCTSTR archivePath, int mode)
{
    if (!Started())
        return CRUSH_E_NOT_STARTED;
    ThreadState& s = t_state;
    s.Abandon();
    if (!archivePath || !*archivePath || (mode != CRUSH_MODE_ADD && mode != CRUSH_MODE_EXTRACT))
        return CRUSH_E_ARGUMENT;
    std::string native = AfxMapPath(archivePath).str();

    if (mode == CRUSH_MODE_ADD) {
        std::string temporary;
        int fd = CreateTemporaryBeside(native, 0666, temporary);
        if (fd < 0)
            return CRUSH_E_OPEN;
        s.mode = Mode::adding;
        s.fd = fd;
        s.archive = native;
        s.temporary = temporary;
        s.writer = std::make_unique<HashedWriter>(fd);
        return CRUSH_OK;
    }

    uint64_t size = 0;
    int fd = OpenRegular(native, &size);
    if (fd < 0)
        return CRUSH_E_OPEN;
    unsigned char prefix[10];
    if (size < sizeof prefix || !PreadAll(fd, prefix, sizeof prefix, 0) || !MagicAndVersion(prefix)) {
        close(fd);
        return CRUSH_E_NOT_ARCHIVE;
    }
    s.mode = Mode::extracting;
    s.fd = fd;
    s.size = size;
    return CRUSH_OK;
}

SHORT CrushAddFile(LPCTSTR filePath)
{
    if (!Started())
        return CRUSH_E_NOT_STARTED;
    PasswordUse wipe;
    ThreadState& s = t_state;
    if (s.mode != Mode::adding || s.finished || s.spoiled || s.entryAdded)
        return CRUSH_E_STATE;
    std::string name = LastComponent(filePath);
    if (name.empty() || name.size() > 255)
        return CRUSH_E_ARGUMENT;
    uint64_t size = 0;
    int in = OpenRegular(AfxMapPath(filePath).str(), &size);
    if (in < 0)
        return CRUSH_E_OPEN;
    std::unique_ptr<int, void (*)(int*)> closer(&in, [](int* fd) { close(*fd); });

    const uint32_t ops = Following::kOps;
    const uint32_t memKiB = Following::kMemKiB;
    // A file followed under the same password: its chunks are mostly compressed already.
    std::unique_ptr<Following> followed = std::move(t_following);
    if (followed && (followed->native != AfxMapPath(filePath).str() || !followed->password.SameAs(s.password) ||
                     followed->file.Finish(size) != CRUSH_OK))
        followed.reset();
    // The read-back test follows the writing (when the file cannot be opened again, CrushFinish
    // reads the archive back whole instead).
    s.readBack = ReadBack::Start(s.temporary);
    if (s.readBack)
        s.writer->Tell(&s.readBack->FileGrowth());
    SHORT status = CRUSH_OK;
    if (followed) {
        status = PackEntry(size, name, ops, memKiB, *followed->key, *s.writer,
                           [&](const EntryCompressor::Emit& emit) { return followed->file.Replay(emit); });
    } else {
        ArchiveKey key(s.password, ops, memKiB);
        status = PackEntry(size, name, ops, memKiB, key, *s.writer,
                           [&](const EntryCompressor::Emit& emit) { return CompressFile(in, size, emit); });
    }
    if (status != CRUSH_OK) {
        s.spoiled = true;
        return status;
    }
    s.entryAdded = true;
    return CRUSH_OK;
}

SHORT CrushFollowFile(LPCTSTR filePath)
{
    if (!Started())
        return CRUSH_E_NOT_STARTED;
    t_following.reset();
    if (!filePath || !*filePath)
        return CRUSH_E_ARGUMENT;
    auto following = std::make_unique<Following>();
    following->native = AfxMapPath(filePath).str();
    const bool taken = following->password.Assign(t_state.password.data(), t_state.password.size());
    t_state.password.Clear();
    if (!taken)
        return CRUSH_E_MEMORY;
    if (!following->file.Start(following->native))
        return CRUSH_E_OPEN;
    following->key = std::make_unique<ArchiveKey>(following->password, Following::kOps, Following::kMemKiB);
    t_following = std::move(following);
    return CRUSH_OK;
}

SHORT CrushFollowTo(ULONGLONG bytes)
{
    if (!t_following)
        return CRUSH_E_STATE;
    t_following->file.Publish(bytes);
    return CRUSH_OK;
}

SHORT CrushStopFollowing()
{
    t_following.reset();
    return CRUSH_OK;
}

SHORT CrushExtractFile(LPCTSTR entryName, LPCTSTR destFolder)
{
    if (!Started())
        return CRUSH_E_NOT_STARTED;
    PasswordUse wipe;
    ThreadState& s = t_state;
    CString folder = destFolder && *destFolder ? CString(destFolder) : s.workingFolder;
    if (folder.IsEmpty() || !AfxIsPlainFileName(entryName))
        return CRUSH_E_NAME;
    CString dest;
    if (!AfxJoinContained(folder, entryName, dest)) {
        // A link of that name leading out of the folder: the link itself goes, as any stale file.
        unlink(AfxMapPath(folder + "\\" + entryName));
        if (!AfxJoinContained(folder, entryName, dest))
            return CRUSH_E_NAME;
    }
    // A stale file of that name must never be taken for the new one.
    if (unlink(dest) != 0 && errno != ENOENT)
        return CRUSH_E_OPEN;
    if (s.mode != Mode::extracting || s.finished)
        return CRUSH_E_STATE;

    HashedReader in(s.fd, s.size);
    Header h;
    SHORT status = ReadHeader(in, h);
    if (status != CRUSH_OK)
        return status;
    if (h.count != 1 || CString(h.name).CompareNoCase(entryName) != 0)
        return CRUSH_E_NAME;

    // The key derives (or is taken from the test that started it) on a thread of its own while
    // this one prepares the output; then one pass over the file checks, opens, decompresses and
    // writes (crush::UnpackEntry).
    std::unique_ptr<KeyAhead> ahead = std::move(s.keyAhead);
    if (ahead && !ahead->Matches(s.password, h))
        ahead.reset();
    std::unique_ptr<ArchiveKey> own;
    if (!ahead)
        own = std::make_unique<ArchiveKey>(s.password, h.salt, h.ops, h.memKiB);
    ArchiveKey& key = ahead ? ahead->Key() : *own;

    // The entry must fit in the free space of its folder: a recorded size that does not is
    // refused before anything is written, and the output stops where the recorded size ends, so a
    // small hostile file cannot fill the disk. A file without a recorded size (format 1) stops at
    // kFormat1Expansion times its own size, or where the free space ends if that comes first.
    uint64_t space = FreeSpace(dest.str());
    if (h.hasSize && h.size > space) {
        // Unless the size itself is damage: the file is read once, for its test alone.
        SHORT test = TestArchiveBytes(s.fd, s.size);
        return test == CRUSH_OK ? SHORT(CRUSH_E_SPACE) : test;
    }
    const uint64_t format1Bound = s.size > UINT64_MAX / kFormat1Expansion ? UINT64_MAX : s.size * kFormat1Expansion;
    const uint64_t limit = h.hasSize ? h.size : std::min(space, format1Bound);
    const SHORT overrun = h.hasSize || limit == format1Bound ? CRUSH_E_DAMAGED : CRUSH_E_SPACE;
    std::string temporary;
    int out = CreateTemporaryBeside(dest.str(), 0600, temporary);
    if (out < 0)
        return CRUSH_E_OPEN;

    const unsigned char* k = key.Wait();
    uint64_t written = 0;
    int writeError = 0;
    if (!k) {
        status = CRUSH_E_MEMORY;
    } else {
        crush::SealedEntry entry{s.fd, s.size, h.bytes, h.streamHeader, k};
        status = crush::UnpackEntry(entry, out, limit, overrun, &written, &writeError);
    }
    if (status == CRUSH_OK)
        key.Keep();
    if (status == CRUSH_E_WRITE && (writeError == ENOSPC || writeError == EDQUOT))
        status = CRUSH_E_DISK_FULL;
    if (status == CRUSH_OK && h.hasSize && written != h.size)
        status = CRUSH_E_DAMAGED;
    if (close(out) != 0 && status == CRUSH_OK)
        status = errno == ENOSPC || errno == EDQUOT ? CRUSH_E_DISK_FULL : CRUSH_E_WRITE;
    if (status == CRUSH_OK && rename(temporary.c_str(), dest) != 0)
        status = CRUSH_E_WRITE;
    if (status != CRUSH_OK)
        unlink(temporary.c_str());
    return status;
}

SHORT CrushFinish()
{
    if (!Started())
        return CRUSH_E_NOT_STARTED;
    ThreadState& s = t_state;
    if (s.mode == Mode::none || s.finished)
        return CRUSH_E_STATE;
    if (s.mode == Mode::extracting) {
        close(s.fd);
        s.fd = -1;
        s.finished = true;
        return CRUSH_OK;
    }
    SHORT status = CRUSH_OK;
    if (s.spoiled) {
        status = CRUSH_E_WRITE;
    } else {
        if (!s.entryAdded) {
            std::vector<unsigned char> header(kMagic, kMagic + sizeof kMagic);
            PutLE(header, kFormatVersion, 2);
            header.push_back(0);
            if (!s.writer->Write(header))
                status = CRUSH_E_WRITE;
        }
        if (status == CRUSH_OK && !s.writer->WriteChecksum())
            status = CRUSH_E_WRITE;
    }
    // The new archive replaces the old one only once it is on disk and reads back sound; the
    // read-back test runs beside the flush.
    SHORT test = CRUSH_OK;
    if (status == CRUSH_OK) {
        const bool testing = s.entryAdded && !s.readBack;
        Background readBack([&] {
            if (testing)
                test = TestArchiveEntry(s.temporary);
        });
        if (fsync(s.fd) != 0)
            status = CRUSH_E_WRITE;
        if (s.readBack)
            test = s.readBack->Wait();
    }
    s.StopReadBack();
    int fd = s.fd;
    s.fd = -1;
    if (close(fd) != 0 && status == CRUSH_OK)
        status = CRUSH_E_WRITE;
    if (test != CRUSH_OK)
        status = CRUSH_E_WRITE;
    if (status == CRUSH_OK && rename(s.temporary.c_str(), s.archive.c_str()) != 0)
        status = CRUSH_E_WRITE;
    if (status != CRUSH_OK)
        unlink(s.temporary.c_str());
    s.temporary.clear();
    s.writer.reset();
    s.finished = true;
    return status;
}

SHORT CrushFinish2()
{
    if (!Started())
        return CRUSH_E_NOT_STARTED;
    t_state.Abandon();
    t_state.ForgetPassword();
    return CRUSH_OK;
}

// -------------------------------------------------------------------------------------------------
// Checks that need no password.

SHORT CrushIsArchive(LPCTSTR archivePath)
{
    if (!Started())
        return CRUSH_E_NOT_STARTED;
    if (!archivePath || !*archivePath)
        return CRUSH_E_ARGUMENT;
    uint64_t size = 0;
    int fd = OpenRegular(AfxMapPath(archivePath).str(), &size);
    if (fd < 0)
        return CRUSH_E_OPEN;
    unsigned char prefix[10];
    bool ours = size >= sizeof prefix && PreadAll(fd, prefix, sizeof prefix, 0) && MagicAndVersion(prefix);
    close(fd);
    return ours ? CRUSH_OK : CRUSH_E_NOT_ARCHIVE;
}

LONG CrushOpenList(LPCTSTR archivePath, int mode)
{
    if (mode != 1)
        return CRUSH_E_ARGUMENT;
    SHORT status = CrushIsArchive(archivePath);
    if (status != CRUSH_OK)
        return status;
    std::lock_guard<std::mutex> lock(g_mutex);
    LONG handle = g_nextHandle;
    g_nextHandle = g_nextHandle == INT32_MAX ? 1 : g_nextHandle + 1;
    g_lists[handle] = AfxMapPath(archivePath).str();
    return handle;
}

SHORT CrushFirstEntry(CRUSH_ENTRY* entry)
{
    if (!Started())
        return CRUSH_E_NOT_STARTED;
    if (!entry)
        return CRUSH_E_ARGUMENT;
    std::string path = ListPath(entry->hList);
    if (path.empty())
        return CRUSH_E_ARGUMENT;
    memset(entry->szName, 0, sizeof entry->szName);
    entry->nIndex = -1;
    uint64_t size = 0;
    int fd = OpenRegular(path, &size);
    if (fd < 0)
        return CRUSH_E_OPEN;
    unsigned char head[kPrefixBytes + 1 + 255];
    size_t available = static_cast<size_t>(std::min<uint64_t>(size, sizeof head));
    bool read = PreadAll(fd, head, available, 0);
    close(fd);
    if (!read || available < kPrefixBytes || head[10] == 0)
        return CRUSH_NO_ENTRY;
    if (available > kPrefixBytes) {
        size_t length = std::min<size_t>(head[kPrefixBytes], available - kPrefixBytes - 1);
        memcpy(entry->szName, head + kPrefixBytes + 1, length);
    }
    entry->nIndex = 0;
    return CRUSH_OK;
}

SHORT CrushTestEntry(CRUSH_ENTRY* entry)
{
    if (!Started())
        return CRUSH_E_NOT_STARTED;
    if (!entry)
        return CRUSH_E_ARGUMENT;
    std::string path = ListPath(entry->hList);
    if (path.empty() || entry->nIndex != 0)
        return CRUSH_E_ARGUMENT;
    StartKeyAhead(path);
    return TestArchiveEntry(path);
}

namespace {

SHORT TestArchiveBytes(int fd, uint64_t size)
{
    HashedReader in(fd, size);
    return TestArchiveReader(in);
}

SHORT TestArchiveReader(HashedReader& in)
{
    Header h;
    SHORT status = ReadHeader(in, h);
    if (status != CRUSH_OK)
        return status;
    if (h.count != 1)
        return CRUSH_E_DAMAGED;
    // The chunks must be framed exactly up to the checksum; their contents need the password.
    return CheckFramingToEnd(in, false);
}

SHORT TestArchiveEntry(const std::string& path)
{
    uint64_t size = 0;
    int fd = OpenRegular(path, &size);
    if (fd < 0)
        return CRUSH_E_OPEN;
    SHORT status = TestArchiveBytes(fd, size);
    close(fd);
    return status;
}

} // namespace

SHORT CrushNextEntry(CRUSH_ENTRY* entry)
{
    if (!Started())
        return CRUSH_E_NOT_STARTED;
    if (!entry || ListPath(entry->hList).empty())
        return CRUSH_E_ARGUMENT;
    // An archive holds one entry at most.
    memset(entry->szName, 0, sizeof entry->szName);
    entry->nIndex = -1;
    return CRUSH_NO_ENTRY;
}

SHORT CrushCloseHandle(LONG handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_lists.erase(handle) ? CRUSH_OK : CRUSH_E_ARGUMENT;
}
