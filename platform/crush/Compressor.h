// The compression of an entry (internal to platform/crush): the entry's bytes go in as pieces and
// come out as the plaintext of the archive's chunks, cut into segments as ArchiveIo.h describes.
// Packing a finished file and packing a file that follows its writer (Follow.h) both use it, so
// their chunks are cut alike.
#pragma once

#include <zstd.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace crush {

class EntryCompressor {
public:
    // Receives each chunk's plaintext, the last one with `final` set; returns a CRUSH_ status.
    using Emit = std::function<short(const unsigned char* plain, size_t length, bool final)>;

    explicit EntryCompressor(Emit emit);
    // FALSE when the compression context cannot be had.
    bool Init();
    // The most bytes the next piece may hold (at most `want`): a piece never runs past the end
    // of a segment.
    size_t PieceLimit(size_t want) const;
    // The next piece (n > 0); `more` tells whether bytes of the entry follow it, which decides
    // whether a segment that ends with it is marked. CRUSH_OK or a failure status.
    short Add(const unsigned char* p, size_t n, bool more);
    // Ends the frame after the last piece and emits the final chunk.
    short End();
    uint64_t Total() const { return m_total; }

private:
    short Compress(ZSTD_inBuffer& in, ZSTD_EndDirective directive);
    short EmitFull();

    Emit m_emit;
    std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx*)> m_cctx;
    bool m_segmented = false;
    uint64_t m_total = 0;
    std::vector<unsigned char> m_plain;
    ZSTD_outBuffer m_out{};
};

} // namespace crush
