// The container's file layout as its reader and writer share it (internal to platform/crush): the
// sizes of the chunk framing and of the checksum, and the file access both sides use. The layout
// itself is described in Crush.h.
#pragma once

#include "platform/crush/Blake2b.h"
#include "platform/crush/Crush.h"

#include <sodium.h>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace crush {

inline constexpr size_t kChunk = 65536;         // plaintext bytes per chunk at most
inline constexpr size_t kABytes = crypto_secretstream_xchacha20poly1305_ABYTES;
inline constexpr size_t kStreamHeaderBytes = crypto_secretstream_xchacha20poly1305_HEADERBYTES;
inline constexpr size_t kChecksumBytes = 32;

// The entry's zstd frame is cut into segments that decompress each on its own: the packer starts
// a new independent stretch of the frame after every kSegmentBytes of the file, and a non-final
// chunk shorter than kChunk (or empty) marks where each ends. A segment's output is at most
// kSegmentBytes; its compressed bytes are at most kSegmentPackedBytes (stored, incompressible
// data included).
inline constexpr size_t kSegmentBytes = size_t(4) << 20;
inline constexpr size_t kSegmentPackedBytes = kSegmentBytes + kSegmentBytes / 8;

static_assert(kStreamHeaderBytes == 24);
static_assert(kABytes == 17);

inline uint32_t GetLE32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline bool WriteAll(int fd, const unsigned char* p, size_t n)
{
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Reads up to n bytes; -1 on error.
inline ssize_t ReadSome(int fd, unsigned char* p, size_t n)
{
    for (;;) {
        ssize_t r = read(fd, p, n);
        if (r < 0 && errno == EINTR)
            continue;
        return r;
    }
}

// Writes n bytes at the offset; false (errno set) when they cannot all be written.
inline bool PwriteAll(int fd, const unsigned char* p, size_t n, uint64_t offset)
{
    while (n > 0) {
        ssize_t w = pwrite(fd, p, n, static_cast<off_t>(offset));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            if (w == 0)
                errno = EIO;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
        offset += static_cast<uint64_t>(w);
    }
    return true;
}

inline bool PreadAll(int fd, unsigned char* p, size_t n, off_t offset)
{
    while (n > 0) {
        ssize_t r = pread(fd, p, n, offset);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        p += r;
        n -= static_cast<size_t>(r);
        offset += r;
    }
    return true;
}

// An archive as its writer grows it, for a reader that follows the writing: the writer tells how
// many bytes are in the file, then its final size (or that it gave up); the reader waits for them.
class Growth {
public:
    struct State {
        uint64_t written;
        bool complete;                          // `written` is the final size
        bool abandoned;                         // the writer gave up: no more bytes come
    };
    void Wrote(uint64_t total) { Set(total, false, false); }
    void Complete(uint64_t size) { Set(size, true, false); }
    void Abandon() { Set(0, false, true); }
    // Waits until more than `bytes` are written, or the file is complete or abandoned.
    State WaitBeyond(uint64_t bytes)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [&] { return m_state.written > bytes || m_state.complete || m_state.abandoned; });
        return m_state;
    }

private:
    void Set(uint64_t written, bool complete, bool abandoned)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_state = {abandoned ? m_state.written : written, complete, abandoned};
        }
        m_wake.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    State m_state{0, false, false};
};

// Reads the archive's bytes before its checksum through a buffer, hashing every byte read unless
// made without the hash (a reader whose checksum another pass checks).
class HashedReader {
public:
    HashedReader(int fd, uint64_t fileSize, bool hashing = true)
        : m_fd(fd), m_limit(fileSize >= kChecksumBytes ? fileSize - kChecksumBytes : 0), m_hashing(hashing),
          m_buffer(static_cast<size_t>(std::clamp<uint64_t>(fileSize, 1, kReadBlock)))
    {
    }
    // A reader that follows the writing of the archive: it reads only bytes written and waits for
    // more, until the file is complete. An abandoned file ends where its writing stopped.
    HashedReader(int fd, Growth& growth) : m_fd(fd), m_limit(0), m_hashing(true), m_buffer(kReadBlock), m_growth(&growth)
    {
    }
    uint64_t Remaining()
    {
        if (m_growth)
            Await(1);
        return m_limit - m_pos;
    }
    uint64_t Position() const { return m_pos; }
    // Reads exactly n bytes; false when they are not all there before the checksum.
    bool Read(unsigned char* p, size_t n)
    {
        return Consume(n, [&p](const unsigned char* from, size_t take) {
            memcpy(p, from, take);
            p += take;
        });
    }
    // Passes over n bytes (hashing them).
    bool Skip(size_t n)
    {
        return Consume(n, [](const unsigned char*, size_t) {});
    }
    // Once every byte before the checksum has been read: does the stored checksum match?
    bool ChecksumMatches()
    {
        if (Remaining() != 0)
            return false;
        unsigned char digest[kChecksumBytes];
        unsigned char stored[kChecksumBytes];
        m_hash.Final(digest);
        return PreadAll(m_fd, stored, sizeof stored, static_cast<off_t>(m_limit)) &&
               sodium_memcmp(digest, stored, sizeof digest) == 0;
    }

private:
    // Hands the next n bytes, piece by piece as the buffer holds them, to `take`.
    template <class Take>
    bool Consume(size_t n, Take take)
    {
        if (m_growth)
            Await(n);
        if (n > m_limit - m_pos)
            return false;
        while (n > 0) {
            if (m_next == m_filled && !Fill())
                return false;
            size_t piece = std::min(n, m_filled - m_next);
            const unsigned char* from = m_buffer.data() + m_next;
            if (m_hashing)
                m_hash.Update(from, piece);
            take(from, piece);
            m_next += piece;
            m_pos += piece;
            n -= piece;
        }
        return true;
    }
    bool Fill()
    {
        size_t want = static_cast<size_t>(std::min<uint64_t>(m_buffer.size(), m_limit - m_pos));
        ssize_t r = pread(m_fd, m_buffer.data(), want, static_cast<off_t>(m_pos));
        while (r < 0 && errno == EINTR)
            r = pread(m_fd, m_buffer.data(), want, static_cast<off_t>(m_pos));
        if (r <= 0)
            return false;
        m_next = 0;
        m_filled = static_cast<size_t>(r);
        return true;
    }

    // Following the writing: waits until `n` bytes before the checksum lie ahead or the file's end
    // is known. Until then, every byte written but the last kChecksumBytes lies before the
    // checksum, whatever follows.
    void Await(uint64_t n)
    {
        for (;;) {
            const Growth::State state = m_growth->WaitBeyond(m_pos + kChecksumBytes + n - 1);
            if (state.complete || state.abandoned) {
                m_limit = state.abandoned                    ? m_limit
                          : state.written >= kChecksumBytes ? state.written - kChecksumBytes
                                                            : 0;
                m_growth = nullptr;
                return;
            }
            m_limit = state.written - kChecksumBytes;
            if (m_limit - m_pos >= n)
                return;
        }
    }

    static constexpr size_t kReadBlock = 1 << 20;
    int m_fd;
    uint64_t m_limit;
    uint64_t m_pos = 0;
    bool m_hashing;
    std::vector<unsigned char> m_buffer;
    size_t m_next = 0, m_filled = 0;
    crush::Blake2b m_hash{kChecksumBytes};
    Growth* m_growth = nullptr;
};

// Follows the chunks' framing from the reader's position (at a chunk's start) up to the checksum,
// hashing what it passes over, and compares the checksum: CRUSH_OK when every chunk's length is in
// range, they end exactly at the checksum and it matches; CRUSH_E_DAMAGED otherwise. `any`: a
// chunk was read before.
inline SHORT CheckFramingToEnd(HashedReader& in, bool any = true)
{
    while (in.Remaining() > 0) {
        unsigned char prefix[4];
        if (!in.Read(prefix, 4))
            return CRUSH_E_DAMAGED;
        uint32_t length = GetLE32(prefix);
        if (length < kABytes || length > kChunk + kABytes || !in.Skip(length))
            return CRUSH_E_DAMAGED;
        any = true;
    }
    return any && in.ChecksumMatches() ? SHORT(CRUSH_OK) : SHORT(CRUSH_E_DAMAGED);
}

} // namespace crush
