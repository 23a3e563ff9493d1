// Unpacking of the container's entry: the chunks are opened in order; the zstd frame they carry is
// decompressed a segment per thread when the packer cut it into segments, else in one stream.
#define ZSTD_STATIC_LINKING_ONLY                // block-level decoding of a segment (ZSTD_decompressBlock)
#include "platform/crush/Unpack.h"

#include "platform/crush/ArchiveIo.h"
#include "platform/crush/Crush.h"
#include "platform/crush/SlotRing.h"

#include <sodium.h>
#include <zstd.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace crush {
namespace {

// Reads the chunks that follow the header and opens each.
class ChunkOpener {
public:
    ChunkOpener(HashedReader& in, crypto_secretstream_xchacha20poly1305_state& stream,
                const std::vector<unsigned char>& header, const std::atomic<SHORT>& verdict)
        : m_in(in), m_stream(stream), m_header(header), m_verdict(verdict)
    {
    }
    // Opens the next chunk into `plain` (room for kChunk bytes): CRUSH_OK and its length;
    // CRUSH_NO_ENTRY once the FINAL chunk was the last one; else a failure status. Stops with
    // CRUSH_E_DAMAGED once the checksum pass running beside found damage.
    SHORT Open(unsigned char* plain, size_t* plainLength)
    {
        if (m_in.Remaining() == 0)
            return m_final ? CRUSH_NO_ENTRY : CRUSH_E_DAMAGED;
        if (m_final)
            return CRUSH_E_DAMAGED;             // a chunk after the FINAL one
        if (m_verdict.load(std::memory_order_relaxed) != CRUSH_OK)
            return CRUSH_E_DAMAGED;
        unsigned char prefix[4];
        if (!m_in.Read(prefix, 4))
            return CRUSH_E_DAMAGED;
        uint32_t length = GetLE32(prefix);
        if (length < kABytes || length > kChunk + kABytes || !m_in.Read(m_sealed.data(), length))
            return CRUSH_E_DAMAGED;
        unsigned long long opened = 0;
        unsigned char tag = 0;
        if (crypto_secretstream_xchacha20poly1305_pull(&m_stream, plain, &opened, &tag, m_sealed.data(), length,
                                                       m_first ? m_header.data() : nullptr,
                                                       m_first ? m_header.size() : 0) != 0)
            return CRUSH_E_AUTH;
        m_first = false;
        if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL)
            m_final = true;
        else if (tag != crypto_secretstream_xchacha20poly1305_TAG_MESSAGE)
            return CRUSH_E_DAMAGED;
        *plainLength = static_cast<size_t>(opened);
        return CRUSH_OK;
    }

    // The chunk opened last carried the FINAL tag.
    bool Final() const { return m_final; }

private:
    HashedReader& m_in;
    crypto_secretstream_xchacha20poly1305_state& m_stream;
    const std::vector<unsigned char>& m_header;
    const std::atomic<SHORT>& m_verdict;
    std::vector<unsigned char> m_sealed = std::vector<unsigned char>(kChunk + kABytes);
    bool m_first = true, m_final = false;
};

// Decompresses the chunks' plaintext, in order, into a sink: `Space` gives room for output,
// `Commit` takes the bytes put there (false when they cannot be written).
class EntryDecoder {
public:
    // The output may reach `limit` bytes; past it, `overrun` is the status (the recorded size: the
    // entry is damaged; without one, the free space: it is too large).
    EntryDecoder(uint64_t limit, SHORT overrun)
        : m_dctx(ZSTD_createDCtx(), ZSTD_freeDCtx), m_limit(limit), m_overrun(overrun)
    {
    }
    bool Created() const { return m_dctx != nullptr; }
    uint64_t Written() const { return m_written; }

    template <class Sink>
    SHORT Feed(const unsigned char* plain, size_t length, Sink& sink)
    {
        ZSTD_inBuffer zin{plain, length, 0};
        // After a call that filled the output, call again to flush the rest, unless that call
        // completed the frame; bytes after the end of the frame are damage.
        bool full = true;
        while (zin.pos < zin.size || (full && m_frameLeft != 0)) {
            if (m_frameLeft == 0)
                return CRUSH_E_DAMAGED;
            size_t room = 0;
            unsigned char* output = sink.Space(&room);
            ZSTD_outBuffer zout{output, room, 0};
            m_frameLeft = ZSTD_decompressStream(m_dctx.get(), &zout, &zin);
            if (ZSTD_isError(m_frameLeft))
                return CRUSH_E_DAMAGED;
            if (zout.pos > m_limit - m_written)
                return m_overrun;
            if (!sink.Commit(zout.pos))
                return CRUSH_E_WRITE;
            m_written += zout.pos;
            full = zout.pos == zout.size;
        }
        return CRUSH_OK;
    }
    // After the last chunk: the zstd frame must be complete.
    SHORT Finish() const { return m_frameLeft == 0 ? CRUSH_OK : CRUSH_E_DAMAGED; }

private:
    std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> m_dctx;
    uint64_t m_limit;
    SHORT m_overrun;
    uint64_t m_written = 0;
    size_t m_frameLeft = 1;                     // 0 once the zstd frame is complete
};

// Output written as it comes, from a buffer small enough to stay in the processor's cache.
class WritingSink {
public:
    explicit WritingSink(int out) : m_out(out), m_buffer(ZSTD_DStreamOutSize()) {}
    unsigned char* Space(size_t* room)
    {
        *room = m_buffer.size();
        return m_buffer.data();
    }
    bool Commit(size_t n)
    {
        if (WriteAll(m_out, m_buffer.data(), n))
            return true;
        m_error = errno;
        return false;
    }
    int Error() const { return m_error; }

private:
    int m_out;
    std::vector<unsigned char> m_buffer;
    int m_error = 0;
};

// A thread for one stage; Joinable() is false when none could be had.
std::thread StartStage(std::function<void()> work)
{
    try {
        return std::thread(std::move(work));
    } catch (const std::system_error&) {
        return std::thread();
    }
}

// The one-thread decompression: the chunks are opened on a thread of their own, ahead of the
// caller's thread, which decompresses their plaintext and writes the output as it comes, from a
// buffer small enough to stay in the processor's cache. The two are joined by a ring of bounded
// size; without a thread to spare, each chunk is opened where it is decompressed.
SHORT UnpackInTurn(ChunkOpener& opener, int out, uint64_t limit, SHORT overrun, uint64_t* written, int* writeError)
{
    EntryDecoder decoder(limit, overrun);
    if (!decoder.Created())
        return CRUSH_E_MEMORY;
    const size_t kPlainSlots = 32;

    // The opening stage fills a ring of plaintext chunks.
    crush::SlotRing plain(kPlainSlots, kChunk);
    SHORT opened = CRUSH_OK;
    std::thread opening = StartStage([&] {
        for (;;) {
            crush::Slot* slot = plain.Free();
            if (!slot)
                break;                          // the decompression stopped
            SHORT status = opener.Open(slot->data.data(), &slot->size);
            if (status != CRUSH_OK) {
                opened = status == CRUSH_NO_ENTRY ? SHORT(CRUSH_OK) : status;
                break;
            }
            plain.Publish();
        }
        plain.Close();
    });
    WritingSink sink(out);
    if (!opening.joinable()) {
        // One thread: each chunk is opened, decompressed and written in turn.
        std::vector<unsigned char> chunk(kChunk);
        SHORT status = CRUSH_OK;
        for (;;) {
            size_t length = 0;
            status = opener.Open(chunk.data(), &length);
            if (status == CRUSH_NO_ENTRY) {
                status = decoder.Finish();
                break;
            }
            if (status == CRUSH_OK)
                status = decoder.Feed(chunk.data(), length, sink);
            if (status != CRUSH_OK)
                break;
        }
        *written = decoder.Written();
        *writeError = sink.Error();
        return status;
    }

    SHORT decoded = CRUSH_OK;
    while (crush::Slot* chunk = plain.Next()) {
        decoded = decoder.Feed(chunk->data.data(), chunk->size, sink);
        plain.Release();
        if (decoded != CRUSH_OK)
            break;
    }
    plain.Stop();
    opening.join();
    *written = decoder.Written();
    *writeError = sink.Error();
    // The chunk being decompressed comes before those opened ahead of it.
    if (decoded != CRUSH_OK)
        return decoded;
    if (opened != CRUSH_OK)
        return opened;
    return decoder.Finish();
}

// Status of a segmented unpacking that cannot settle the entry on its own: the entry goes through
// UnpackInTurn from its start.
const SHORT kDecodeInTurn = 100;

// Anonymous memory asked for in large pages: the buffers of segments are touched from end to end
// on every unpacking, and large pages spare the thousands of page faults of small ones.
class LargeBuffer {
public:
    explicit LargeBuffer(size_t size) : m_size(size)
    {
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            return;
        madvise(p, size, MADV_HUGEPAGE);
        m_data = static_cast<unsigned char*>(p);
    }
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;
    ~LargeBuffer()
    {
        if (m_data)
            munmap(m_data, m_size);
    }
    unsigned char* get() const { return m_data; }

private:
    size_t m_size;
    unsigned char* m_data = nullptr;
};

// One segment of the frame: its compressed bytes as opened, and what became of them.
struct Segment {
    enum class State { free, opened, decoding, decoded };
    State state = State::free;
    std::unique_ptr<LargeBuffer> packed;        // kSegmentPackedBytes, allocated on first use
    size_t packedSize = 0;
    size_t plainSize = 0;                       // output bytes made and written
    SHORT opened = CRUSH_OK;                    // the opening's fault right after these bytes
    bool last = false;                          // ends with the FINAL chunk
    bool endsFrame = false;                     // holds the frame's last block
    bool inTurn = false;                        // cannot be settled on its own
    int writeError = 0;                         // errno of a write of its output that failed
};

// The segmented unpacking: one thread opens the chunks and gathers them into segments, a few
// threads decompress the segments each on its own and write each block of output where it
// belongs in the file as soon as it is made (while it is still in the processor's cache: a second
// pass over the output in memory costs more than the decompression on a busy machine), and the
// caller's thread settles the segments in order. Every segment but the last holds kSegmentBytes
// of output, so segment n starts at n times that; one that does not is not the packer's, and the
// entry goes through the one-thread decompression. The memory is bounded: a ring of (threads + 3)
// segments of at most kSegmentPackedBytes of compressed bytes each, and one buffer of
// kSegmentBytes per decompressing thread.
class SegmentPipeline {
public:
    SegmentPipeline(ChunkOpener& opener, size_t decoders)
        : m_opener(opener), m_decoders(decoders), m_ring(decoders + 3)
    {
    }
    SegmentPipeline(const SegmentPipeline&) = delete;
    SegmentPipeline& operator=(const SegmentPipeline&) = delete;

    SHORT Run(int out, uint64_t limit, uint64_t* written, int* writeError)
    {
        m_out = out;
        m_limit = limit;
        std::vector<std::thread> threads;
        threads.push_back(StartStage([this] { OpenSegments(); }));
        for (size_t i = 0; i < m_decoders && threads.back().joinable(); ++i)
            threads.push_back(StartStage([this] { DecodeSegments(); }));
        SHORT status = threads.size() == m_decoders + 1 && threads.back().joinable()
                           ? SettleSegments(written, writeError)
                           : kDecodeInTurn;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_quit.store(true, std::memory_order_relaxed);
        }
        m_changed.notify_all();
        for (std::thread& t : threads)
            if (t.joinable())
                t.join();
        return status;
    }

private:
    Segment& At(uint64_t index) { return m_ring[index % m_ring.size()]; }

    // Opening thread: fills the free segments in turn until the FINAL chunk or a fault.
    void OpenSegments()
    {
        for (uint64_t index = 0;; ++index) {
            Segment* s;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [&] { return m_stop || index - m_done < m_ring.size(); });
                if (m_stop)
                    break;
                s = &At(index);
            }
            bool more = Fill(*s, index == 0);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                s->state = Segment::State::opened;
                ++m_opened;
                m_openingEnded = !more;
            }
            m_changed.notify_all();
            if (!more)
                return;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_openingEnded = true;
    }

    // Opens chunks into the segment up to its mark; false once nothing follows it.
    bool Fill(Segment& s, bool first)
    {
        s.packedSize = 0;
        s.plainSize = 0;
        s.opened = CRUSH_OK;
        s.last = s.endsFrame = s.inTurn = false;
        if (!s.packed)
            s.packed = std::make_unique<LargeBuffer>(kSegmentPackedBytes);
        if (!s.packed->get()) {
            s.inTurn = true;
            return false;
        }
        for (;;) {
            if (m_quit.load(std::memory_order_relaxed))
                return false;                   // the writing ended: what is opened no longer matters
            if (s.packedSize + kChunk > kSegmentPackedBytes) {
                s.inTurn = true;                // no mark where a segment of the packer ends
                return false;
            }
            size_t length = 0;
            SHORT status = m_opener.Open(s.packed->get() + s.packedSize, &length);
            if (status != CRUSH_OK) {
                s.opened = status;
                return false;
            }
            s.packedSize += length;
            if (m_opener.Final()) {
                s.last = true;
                // Nothing may follow the FINAL chunk.
                SHORT after = m_opener.Open(s.packed->get() + s.packedSize, &length);
                if (after != CRUSH_NO_ENTRY)
                    s.opened = after;
                break;
            }
            if (length < kChunk)
                break;
        }
        if (first && !ReadFrameHeader(s)) {
            s.inTurn = true;
            return false;
        }
        return !s.last && s.opened == CRUSH_OK;
    }

    // The frame header at the start of the first segment: only a plain frame (no dictionary, no
    // checksum, no recorded content size, a window the one-thread decompression accepts) is
    // decompressed by segments.
    bool ReadFrameHeader(const Segment& s)
    {
        ZSTD_frameHeader frame;
        if (ZSTD_getFrameHeader(&frame, s.packed->get(), s.packedSize) != 0 || frame.frameType != ZSTD_frame ||
            frame.dictID != 0 || frame.checksumFlag != 0 || frame.frameContentSize != ZSTD_CONTENTSIZE_UNKNOWN ||
            frame.windowSize > (uint64_t(1) << ZSTD_WINDOWLOG_LIMIT_DEFAULT))
            return false;
        m_frameHeaderBytes = frame.headerSize;
        m_blockMax = frame.blockSizeMax;
        return true;
    }

    // Decompressing threads: take the opened segments in turn.
    void DecodeSegments()
    {
        std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> dctx(ZSTD_createDCtx(), ZSTD_freeDCtx);
        LargeBuffer output(kSegmentBytes);      // the segment's output: the history its blocks refer to
        for (;;) {
            Segment* s;
            uint64_t index;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [&] { return m_stop || m_taken < m_opened || m_openingEnded; });
                if (m_stop || m_taken == m_opened)
                    return;
                index = m_taken++;
                s = &At(index);
                s->state = Segment::State::decoding;
            }
            if (!s->inTurn && (!dctx || !output.get() || !Decode(*s, index, dctx.get(), output.get())))
                s->inTurn = s->writeError == 0;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                s->state = Segment::State::decoded;
            }
            m_changed.notify_all();
        }
    }

    // Decompresses the segment's blocks into its output, from a fresh state (the packer's segments
    // refer to nothing before them), and writes each block to the file. False when the segment
    // cannot be settled on its own or a write failed; blocks cut short by a fault of the opening
    // end the segment without that.
    bool Decode(Segment& s, uint64_t index, ZSTD_DCtx* dctx, unsigned char* output)
    {
        const bool first = index == 0;
        const uint64_t offset = index * kSegmentBytes;
        if (ZSTD_isError(ZSTD_decompressBegin(dctx)))
            return false;
        const unsigned char* p = s.packed->get() + (first ? m_frameHeaderBytes : 0);
        const unsigned char* end = s.packed->get() + s.packedSize;
        const bool cut = s.opened != CRUSH_OK;
        const size_t kBlockHeaderBytes = 3;
        while (p < end) {
            if (s.endsFrame)
                return false;                   // bytes after the frame's last block
            if (static_cast<size_t>(end - p) < kBlockHeaderBytes)
                return cut;
            uint32_t header = p[0] | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
            bool lastBlock = header & 1;
            unsigned type = (header >> 1) & 3;  // 0 stored, 1 one byte repeated, 2 compressed
            size_t size = header >> 3;
            size_t content = type == 1 ? 1 : size;
            if (type == 3 || size > m_blockMax)
                return false;
            if (static_cast<size_t>(end - p) - kBlockHeaderBytes < content)
                return cut;
            p += kBlockHeaderBytes;
            unsigned char* at = output + s.plainSize;
            size_t room = kSegmentBytes - s.plainSize;
            size_t made = size;
            if (type == 2) {
                made = ZSTD_decompressBlock(dctx, at, room, p, size);
                if (ZSTD_isError(made) || made > m_blockMax)
                    return false;
            } else {
                if (size > room)
                    return false;
                if (type == 0)
                    memcpy(at, p, size);
                else
                    memset(at, *p, size);
                ZSTD_insertBlock(dctx, at, size);
            }
            if (made > m_limit - std::min(m_limit, offset + s.plainSize))
                return false;                   // past the limit: the one-thread decompression says how
            bool put;
            {
                std::lock_guard<std::mutex> lock(m_writing);
                put = PwriteAll(m_out, at, made, offset + s.plainSize);
            }
            if (!put) {
                s.writeError = errno ? errno : EIO;
                return false;
            }
            s.plainSize += made;
            p += content;
            s.endsFrame = lastBlock;
        }
        return true;
    }

    // The caller's thread: settles the segments in order; the first fault in that order is the status.
    SHORT SettleSegments(uint64_t* written, int* writeError)
    {
        for (uint64_t index = 0;; ++index) {
            Segment* s;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [&] {
                    return index < m_opened && At(index).state == Segment::State::decoded;
                });
                s = &At(index);
            }
            if (s->inTurn)
                return kDecodeInTurn;
            *written += s->plainSize;
            if (s->writeError != 0) {
                *writeError = s->writeError;
                return CRUSH_E_WRITE;
            }
            if (s->opened != CRUSH_OK)
                return s->opened;
            if (s->last || s->endsFrame)
                return s->last && s->endsFrame ? SHORT(CRUSH_OK) : kDecodeInTurn;
            if (s->plainSize != kSegmentBytes)
                return kDecodeInTurn;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                s->state = Segment::State::free;
                ++m_done;
            }
            m_changed.notify_all();
        }
    }

    ChunkOpener& m_opener;
    const size_t m_decoders;
    int m_out = -1;
    uint64_t m_limit = 0;
    std::vector<Segment> m_ring;
    size_t m_frameHeaderBytes = 0;              // set by the opening before the first segment is opened
    size_t m_blockMax = 0;
    std::mutex m_mutex;
    std::mutex m_writing;                       // one write into the file at a time: the system
                                                // serialises them anyway, and spins while it does
    std::condition_variable m_changed;
    uint64_t m_opened = 0;                      // segments opened
    uint64_t m_taken = 0;                       // segments taken for decompressing
    uint64_t m_done = 0;                        // segments written and free again
    bool m_openingEnded = false;
    bool m_stop = false;
    std::atomic<bool> m_quit{false};            // m_stop, read without the lock
};

// Threads that decompress segments: a few, leaving a processor to the opening and one to the
// writing where there are that many; none on a machine of one processor.
size_t SegmentDecoders()
{
    unsigned processors = std::thread::hardware_concurrency();
    return processors < 2 ? 0 : std::clamp<size_t>(processors - 2, 1, 4);
}

} // namespace

SHORT UnpackEntry(const SealedEntry& entry, int out, uint64_t limit, SHORT overrun, uint64_t* written,
                  int* writeError)
{
    // One pass over the chunks from the first, by segments or in one stream.
    auto pass = [&](bool bySegments) -> SHORT {
        *written = 0;
        *writeError = 0;
        crypto_secretstream_xchacha20poly1305_state stream;
        struct Wipe {
            crypto_secretstream_xchacha20poly1305_state& stream;
            ~Wipe() { sodium_memzero(&stream, sizeof stream); }
        } wipe{stream};
        if (crypto_secretstream_xchacha20poly1305_init_pull(&stream, entry.streamHeader, entry.key) != 0)
            return CRUSH_E_AUTH;
        HashedReader body(entry.fd, entry.size, false);
        if (!body.Skip(entry.header.size()))
            return CRUSH_E_DAMAGED;
        ChunkOpener opener(body, stream, entry.header, entry.verdict);
        if (bySegments)
            return SegmentPipeline(opener, SegmentDecoders()).Run(out, limit, written, writeError);
        return UnpackInTurn(opener, out, limit, overrun, written, writeError);
    };
    SHORT status = SegmentDecoders() > 0 ? pass(true) : kDecodeInTurn;
    if (status == kDecodeInTurn) {
        if (ftruncate(out, 0) != 0 || lseek(out, 0, SEEK_SET) != 0) {
            *writeError = errno;
            return CRUSH_E_WRITE;
        }
        status = pass(false);
    }
    return status;
}

} // namespace crush
