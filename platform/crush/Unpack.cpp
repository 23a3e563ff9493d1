// Unpacking of the container's entry: when the packer cut the zstd frame into segments, each
// segment's chunks are opened and decompressed on a thread of their own; else the chunks are opened
// in order and the frame decompressed in one stream.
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

// Reads the sealed chunks that follow the header, one after the other, checking their framing.
class ChunkReader {
public:
    explicit ChunkReader(HashedReader& in) : m_in(in) {}

    // Reads the next chunk's sealed bytes into `sealed` (room for kChunk + kABytes): CRUSH_OK and
    // their length; CRUSH_NO_ENTRY once the FINAL chunk was the last one; else a failure status.
    SHORT Read(unsigned char* sealed, size_t* sealedLength)
    {
        if (m_in.Remaining() == 0)
            return m_final ? CRUSH_NO_ENTRY : CRUSH_E_DAMAGED;
        if (m_final)
            return CRUSH_E_DAMAGED;             // a chunk after the FINAL one
        unsigned char prefix[4];
        if (!m_in.Read(prefix, 4)) {
            m_broken = true;
            return CRUSH_E_DAMAGED;
        }
        uint32_t length = GetLE32(prefix);
        if (length < kABytes || length > kChunk + kABytes || !m_in.Read(sealed, length)) {
            m_broken = true;
            return CRUSH_E_DAMAGED;
        }
        *sealedLength = length;
        return CRUSH_OK;
    }
    // The chunk read last carried the FINAL tag (told by the caller, who opens the chunks).
    bool Final() const { return m_final; }
    void SetFinal() { m_final = true; }
    // The framing broke: a chunk's length is out of range or runs past the checksum.
    bool Broken() const { return m_broken; }

private:
    HashedReader& m_in;
    bool m_final = false;
    bool m_broken = false;
};

// The tag of a chunk tells what it is: the FINAL one or any other (MESSAGE); other tags are not
// the packer's.
SHORT CheckTag(unsigned char tag, ChunkReader& reader)
{
    if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL)
        reader.SetFinal();
    else if (tag != crypto_secretstream_xchacha20poly1305_TAG_MESSAGE)
        return CRUSH_E_DAMAGED;
    return CRUSH_OK;
}

// Reads the chunks that follow the header and opens each.
class ChunkOpener {
public:
    ChunkOpener(HashedReader& in, crypto_secretstream_xchacha20poly1305_state& stream,
                const std::vector<unsigned char>& header)
        : m_reader(in), m_stream(stream), m_header(header)
    {
    }
    // Opens the next chunk into `plain` (room for kChunk bytes): CRUSH_OK and its length;
    // CRUSH_NO_ENTRY once the FINAL chunk was the last one; else a failure status (see
    // ChunkReader::Read).
    SHORT Open(unsigned char* plain, size_t* plainLength)
    {
        size_t length = 0;
        SHORT status = m_reader.Read(m_sealed.data(), &length);
        if (status != CRUSH_OK)
            return status;
        unsigned long long opened = 0;
        unsigned char tag = 0;
        if (crypto_secretstream_xchacha20poly1305_pull(&m_stream, plain, &opened, &tag, m_sealed.data(), length,
                                                       m_first ? m_header.data() : nullptr,
                                                       m_first ? m_header.size() : 0) != 0)
            return CRUSH_E_AUTH;
        m_first = false;
        *plainLength = static_cast<size_t>(opened);
        return CheckTag(tag, m_reader);
    }
    bool Broken() const { return m_reader.Broken(); }

private:
    ChunkReader m_reader;
    crypto_secretstream_xchacha20poly1305_state& m_stream;
    const std::vector<unsigned char>& m_header;
    std::vector<unsigned char> m_sealed = std::vector<unsigned char>(kChunk + kABytes);
    bool m_first = true;
};

// A chunk read but not yet opened, with the stream's state before and after it.
struct SealedChunk {
    crypto_secretstream_xchacha20poly1305_state before, after;
    size_t offset;                              // of its sealed bytes in the segment's
    size_t length;                              // of its sealed bytes
    unsigned char tag;                          // as the walk read it, not yet authenticated
};

// ChunkWalker::Next: a chunk read whose tag is not the packer's.
const SHORT kTagRefused = 102;

// Follows the secretstream's state from chunk to chunk without opening the chunks, so that they
// can be opened on several threads, each from the state recorded before it. The state after a
// chunk follows from the state before it, the chunk's tag (the first byte of the block the
// keystream covers from its second block on) and the authenticator stored at the chunk's end: the
// inner nonce takes the XOR of the authenticator's first bytes, the counter counts one up, and the
// key renews on a REKEY tag or when the counter wraps round. Opening a chunk from its recorded
// state checks its authenticator and that it leaves the stream in the recorded state after it; a
// chunk whose tag or authenticator differs from the walk's never passes as opened.
class ChunkWalker {
public:
    ChunkWalker(HashedReader& in, const crypto_secretstream_xchacha20poly1305_state& stream)
        : m_reader(in), m_state(stream)
    {
    }
    ~ChunkWalker() { sodium_memzero(&m_state, sizeof m_state); }
    ChunkWalker(const ChunkWalker&) = delete;
    ChunkWalker& operator=(const ChunkWalker&) = delete;

    // Reads the next chunk into `sealed` (room for kChunk + kABytes) and records it in `chunk`:
    // CRUSH_OK, CRUSH_NO_ENTRY or a failure status as ChunkReader::Read; kTagRefused for a chunk
    // read whose tag (still to be authenticated) is not the packer's.
    SHORT Next(unsigned char* sealed, SealedChunk& chunk)
    {
        size_t length = 0;
        SHORT status = m_reader.Read(sealed, &length);
        if (status != CRUSH_OK)
            return status;
        chunk.length = length;
        chunk.before = m_state;
        unsigned char block[64] = {};
        block[0] = sealed[0];
        crypto_stream_chacha20_ietf_xor_ic(block, block, sizeof block, m_state.nonce, 1U, m_state.k);
        chunk.tag = block[0];
        sodium_memzero(block, sizeof block);
        const unsigned char* mac = sealed + length - crypto_onetimeauth_poly1305_BYTES;
        unsigned char* counter = m_state.nonce;
        unsigned char* inner = m_state.nonce + kCounterBytes;
        for (size_t i = 0; i < kInnerNonceBytes; ++i)
            inner[i] ^= mac[i];
        sodium_increment(counter, kCounterBytes);
        if ((chunk.tag & crypto_secretstream_xchacha20poly1305_TAG_REKEY) != 0 ||
            sodium_is_zero(counter, kCounterBytes))
            crypto_secretstream_xchacha20poly1305_rekey(&m_state);
        chunk.after = m_state;
        return CheckTag(chunk.tag, m_reader) == CRUSH_OK ? SHORT(CRUSH_OK) : kTagRefused;
    }
    bool Final() const { return m_reader.Final(); }
    bool Broken() const { return m_reader.Broken(); }

private:
    // The stream's nonce: a 32-bit counter, then the inner nonce.
    static constexpr size_t kCounterBytes = 4;
    static constexpr size_t kInnerNonceBytes = 8;
    static_assert(sizeof(crypto_secretstream_xchacha20poly1305_state::nonce) == kCounterBytes + kInnerNonceBytes &&
                  kCounterBytes + kInnerNonceBytes == crypto_stream_chacha20_ietf_NONCEBYTES);

    ChunkReader m_reader;
    crypto_secretstream_xchacha20poly1305_state m_state;
};

// Opens a chunk the walk recorded into `plain` (room for kChunk bytes), from the state before it;
// `header` is the additional data of the entry's first chunk, else NULL. CRUSH_OK and the
// plaintext's length, CRUSH_E_AUTH when it does not authenticate, kWalkDiffers (below) when it
// authenticates but leaves another state or tag than the walk found.
const SHORT kWalkDiffers = 101;

SHORT OpenRecorded(const SealedChunk& chunk, const unsigned char* sealed, const std::vector<unsigned char>* header,
                   unsigned char* plain, size_t* plainLength)
{
    crypto_secretstream_xchacha20poly1305_state state = chunk.before;
    unsigned long long opened = 0;
    unsigned char tag = 0;
    int pulled = crypto_secretstream_xchacha20poly1305_pull(&state, plain, &opened, &tag, sealed, chunk.length,
                                                            header ? header->data() : nullptr,
                                                            header ? header->size() : 0);
    bool same = tag == chunk.tag && sodium_memcmp(state.k, chunk.after.k, sizeof state.k) == 0 &&
                sodium_memcmp(state.nonce, chunk.after.nonce, sizeof state.nonce) == 0;
    sodium_memzero(&state, sizeof state);
    if (pulled != 0)
        return CRUSH_E_AUTH;
    if (!same)
        return kWalkDiffers;
    *plainLength = static_cast<size_t>(opened);
    return CRUSH_OK;
}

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

// A segment's chunks at most: full ones up to kSegmentPackedBytes, then the short one that ends it.
constexpr size_t kSegmentChunks = kSegmentPackedBytes / kChunk + 1;
constexpr size_t kSegmentSealedBytes = kSegmentPackedBytes + kSegmentChunks * kABytes;

// One segment of the frame: its chunks as read, and what became of them.
struct Segment {
    enum class State { free, read, decoding, decoded };
    State state = State::free;
    std::unique_ptr<LargeBuffer> sealed;        // kSegmentSealedBytes, allocated on first use
    std::vector<SealedChunk> chunks;            // the chunks in the sealed bytes, in order
    bool tagRefused = false;                    // the last chunk's tag is not the packer's: it is
                                                // authenticated, and its plaintext is not used
    size_t packedSize = 0;                      // compressed bytes opened
    size_t plainSize = 0;                       // output bytes made and written
    SHORT opened = CRUSH_OK;                    // the fault right after the chunks' bytes
    bool last = false;                          // ends with the FINAL chunk
    bool endsFrame = false;                     // holds the frame's last block
    bool inTurn = false;                        // cannot be settled on its own
    int writeError = 0;                         // errno of a write of its output that failed

    Segment() { chunks.reserve(kSegmentChunks); }
    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;
    ~Segment() { Wipe(); }
    // The stream states recorded hold the key: wiped once used.
    void Wipe()
    {
        if (!chunks.empty())
            sodium_memzero(chunks.data(), chunks.size() * sizeof(SealedChunk));
        chunks.clear();
    }
};

// The segmented unpacking: one thread reads the chunks and gathers them into segments, following
// the stream's state from chunk to chunk (ChunkWalker); a few threads open (authenticate) the
// chunks of a segment each and decompress it on its own, writing each block of output where it
// belongs in the file as soon as it is made (while it is still in the processor's cache: a second
// pass over the output in memory costs more than the decompression on a busy machine); the
// caller's thread settles the segments in order. Every segment but the last holds kSegmentBytes
// of output, so segment n starts at n times that; one that does not is not the packer's, and the
// entry goes through the one-thread decompression. Nothing is decompressed before it
// authenticated. The memory is bounded: a ring of (threads + 3) segments of at most
// kSegmentSealedBytes of sealed chunks each, and per decompressing thread one buffer of
// kSegmentPackedBytes for the opened chunks and one of kSegmentBytes for the output.
class SegmentPipeline {
public:
    SegmentPipeline(ChunkWalker& walker, const std::vector<unsigned char>& header, size_t decoders)
        : m_walker(walker), m_header(header), m_decoders(decoders), m_ring(decoders + 3)
    {
    }
    SegmentPipeline(const SegmentPipeline&) = delete;
    SegmentPipeline& operator=(const SegmentPipeline&) = delete;

    SHORT Run(int out, uint64_t limit, uint64_t* written, int* writeError)
    {
        m_out = out;
        m_limit = limit;
        std::vector<std::thread> threads;
        threads.push_back(StartStage([this] { ReadSegments(); }));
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

    // Reading thread: fills the free segments in turn until the FINAL chunk or a fault.
    void ReadSegments()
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
                s->state = Segment::State::read;
                ++m_read;
                m_readingEnded = !more;
            }
            m_changed.notify_all();
            if (!more)
                return;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_readingEnded = true;
    }

    // Reads chunks into the segment up to its mark; false once nothing follows it.
    bool Fill(Segment& s, bool first)
    {
        s.Wipe();
        s.tagRefused = false;
        s.packedSize = 0;
        s.plainSize = 0;
        s.opened = CRUSH_OK;
        s.last = s.endsFrame = s.inTurn = false;
        if (!s.sealed)
            s.sealed = std::make_unique<LargeBuffer>(kSegmentSealedBytes);
        if (!s.sealed->get()) {
            s.inTurn = true;
            return false;
        }
        size_t sealedSize = 0, packedSize = 0;
        for (;;) {
            if (m_quit.load(std::memory_order_relaxed))
                return false;                   // the writing ended: what is read no longer matters
            if (packedSize + kChunk > kSegmentPackedBytes || s.chunks.size() == kSegmentChunks) {
                s.inTurn = true;                // no mark where a segment of the packer ends
                return false;
            }
            SealedChunk chunk;
            chunk.offset = sealedSize;
            SHORT status = m_walker.Next(s.sealed->get() + sealedSize, chunk);
            if (status != CRUSH_OK && status != kTagRefused) {
                s.opened = status;
                return false;
            }
            s.chunks.push_back(chunk);
            sodium_memzero(&chunk, sizeof chunk);
            if (status == kTagRefused) {
                s.tagRefused = true;
                s.opened = CRUSH_E_DAMAGED;
                return false;
            }
            size_t length = s.chunks.back().length - kABytes;
            sealedSize += s.chunks.back().length;
            packedSize += length;
            if (m_walker.Final()) {
                s.last = true;
                // Nothing may follow the FINAL chunk (the walk reads nothing after it).
                SealedChunk after;
                SHORT next = m_walker.Next(s.sealed->get() + sealedSize, after);
                sodium_memzero(&after, sizeof after);
                if (next != CRUSH_NO_ENTRY)
                    s.opened = next == kTagRefused ? SHORT(CRUSH_E_DAMAGED) : next;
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

    // The frame header at the start of the first segment, from its first chunk opened here: only a
    // plain frame (no dictionary, no checksum, no recorded content size, a window the one-thread
    // decompression accepts) is decompressed by segments.
    bool ReadFrameHeader(const Segment& s)
    {
        std::vector<unsigned char> plain(kChunk);
        size_t length = 0;
        const SealedChunk& chunk = s.chunks.front();
        if (OpenRecorded(chunk, s.sealed->get() + chunk.offset, &m_header, plain.data(), &length) != CRUSH_OK)
            return false;
        ZSTD_frameHeader frame;
        if (ZSTD_getFrameHeader(&frame, plain.data(), length) != 0 || frame.frameType != ZSTD_frame ||
            frame.dictID != 0 || frame.checksumFlag != 0 || frame.frameContentSize != ZSTD_CONTENTSIZE_UNKNOWN ||
            frame.windowSize > (uint64_t(1) << ZSTD_WINDOWLOG_LIMIT_DEFAULT))
            return false;
        m_frameHeaderBytes = frame.headerSize;
        m_blockMax = frame.blockSizeMax;
        return true;
    }

    // Opens the segment's chunks into `packed`, in order. A chunk that does not authenticate ends
    // them: CRUSH_E_AUTH becomes the fault after the bytes before it. False when a chunk's opening
    // differs from the walk.
    bool OpenChunks(Segment& s, bool first, unsigned char* packed)
    {
        s.packedSize = 0;
        for (size_t i = 0; i < s.chunks.size(); ++i) {
            size_t length = 0;
            SHORT status = OpenRecorded(s.chunks[i], s.sealed->get() + s.chunks[i].offset,
                                        first && i == 0 ? &m_header : nullptr, packed + s.packedSize, &length);
            if (status == CRUSH_E_AUTH) {
                s.opened = CRUSH_E_AUTH;
                s.last = false;
                return true;
            }
            if (status != CRUSH_OK)
                return false;
            if (!(s.tagRefused && i + 1 == s.chunks.size()))
                s.packedSize += length;
        }
        return true;
    }

    // Decompressing threads: take the segments read in turn, open their chunks and decompress them.
    void DecodeSegments()
    {
        std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> dctx(ZSTD_createDCtx(), ZSTD_freeDCtx);
        LargeBuffer packed(kSegmentPackedBytes); // the segment's chunks opened
        LargeBuffer output(kSegmentBytes);      // the segment's output: the history its blocks refer to
        for (;;) {
            Segment* s;
            uint64_t index;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [&] { return m_stop || m_taken < m_read || m_readingEnded; });
                if (m_stop || m_taken == m_read)
                    return;
                index = m_taken++;
                s = &At(index);
                s->state = Segment::State::decoding;
            }
            if (!s->inTurn && (!dctx || !packed.get() || !output.get() || !OpenChunks(*s, index == 0, packed.get()) ||
                               !Decode(*s, index, dctx.get(), packed.get(), output.get())))
                s->inTurn = s->writeError == 0;
            s->Wipe();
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
    bool Decode(Segment& s, uint64_t index, ZSTD_DCtx* dctx, const unsigned char* packed, unsigned char* output)
    {
        const bool first = index == 0;
        const uint64_t offset = index * kSegmentBytes;
        if (ZSTD_isError(ZSTD_decompressBegin(dctx)))
            return false;
        const unsigned char* p = packed + (first ? m_frameHeaderBytes : 0);
        const unsigned char* end = packed + s.packedSize;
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
                    return index < m_read && At(index).state == Segment::State::decoded;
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

    ChunkWalker& m_walker;
    const std::vector<unsigned char>& m_header;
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
    uint64_t m_read = 0;                        // segments read
    uint64_t m_taken = 0;                       // segments taken for decompressing
    uint64_t m_done = 0;                        // segments written and free again
    bool m_readingEnded = false;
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
    // One pass over the file from its first byte, by segments or in one stream: every byte read is
    // hashed as it comes, and where the unpacking stopped the framing is followed (hashing) up to
    // the checksum, so that damage wins over whatever else went wrong.
    auto pass = [&](bool bySegments) -> SHORT {
        *written = 0;
        *writeError = 0;
        crypto_secretstream_xchacha20poly1305_state stream;
        struct Wipe {
            crypto_secretstream_xchacha20poly1305_state& stream;
            ~Wipe() { sodium_memzero(&stream, sizeof stream); }
        } wipe{stream};
        HashedReader body(entry.fd, entry.size);
        if (!body.Skip(entry.header.size()))
            return CRUSH_E_DAMAGED;
        if (crypto_secretstream_xchacha20poly1305_init_pull(&stream, entry.streamHeader, entry.key) != 0)
            return CheckFramingToEnd(body) == CRUSH_OK ? SHORT(CRUSH_E_AUTH) : SHORT(CRUSH_E_DAMAGED);
        SHORT status;
        bool broken;
        if (bySegments) {
            ChunkWalker walker(body, stream);
            status = SegmentPipeline(walker, entry.header, SegmentDecoders()).Run(out, limit, written, writeError);
            broken = walker.Broken();
        } else {
            ChunkOpener opener(body, stream, entry.header);
            status = UnpackInTurn(opener, out, limit, overrun, written, writeError);
            broken = opener.Broken();
        }
        if (status == kDecodeInTurn)
            return status;                      // the pass in one stream reads the file again
        if (broken || CheckFramingToEnd(body) != CRUSH_OK)
            return CRUSH_E_DAMAGED;
        return status;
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
