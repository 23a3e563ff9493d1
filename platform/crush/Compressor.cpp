// The compression of an entry into chunk plaintexts (see Compressor.h).
#include "platform/crush/Compressor.h"

#include "platform/crush/ArchiveIo.h"
#include "platform/crush/Crush.h"

#include <algorithm>
#include <thread>

namespace crush {

namespace {

const int kLevel = 3;

} // namespace

EntryCompressor::EntryCompressor(Emit emit) : m_emit(std::move(emit)), m_cctx(ZSTD_createCCtx(), ZSTD_freeCCtx) {}

bool EntryCompressor::Init()
{
    if (!m_cctx || ZSTD_isError(ZSTD_CCtx_setParameter(m_cctx.get(), ZSTD_c_compressionLevel, kLevel)))
        return false;
    // Compression runs on worker threads beside the caller's, which seals and writes. The frame
    // stays one ordinary zstd frame, cut into segments that decompress each on its own (see
    // kSegmentBytes): every job of the workers starts from a clean state, without the previous
    // job's data, and after every kSegmentBytes of the file the frame is flushed and the chunk
    // that holds the flushed end is sealed short (empty when need be) to mark it. When the
    // library has no worker threads, the frame is one stream without marks.
    const int kJobBytes = 1 << 20;
    const int kNoOverlap = 1;
    int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 5u)) - 1;
    m_segmented = !ZSTD_isError(ZSTD_CCtx_setParameter(m_cctx.get(), ZSTD_c_nbWorkers, workers)) &&
                  !ZSTD_isError(ZSTD_CCtx_setParameter(m_cctx.get(), ZSTD_c_jobSize, kJobBytes)) &&
                  !ZSTD_isError(ZSTD_CCtx_setParameter(m_cctx.get(), ZSTD_c_overlapLog, kNoOverlap));
    if (!m_segmented)
        ZSTD_CCtx_setParameter(m_cctx.get(), ZSTD_c_nbWorkers, 0);
    m_plain.resize(kChunk);
    m_out = {m_plain.data(), m_plain.size(), 0};
    return true;
}

size_t EntryCompressor::PieceLimit(size_t want) const
{
    if (!m_segmented)
        return want;
    return static_cast<size_t>(std::min<uint64_t>(want, kSegmentBytes - m_total % kSegmentBytes));
}

short EntryCompressor::EmitFull()
{
    short status = m_emit(m_plain.data(), m_out.pos, false);
    m_out.pos = 0;
    return status;
}

short EntryCompressor::Add(const unsigned char* p, size_t n, bool more)
{
    m_total += n;
    const bool segmentEnds = m_segmented && n > 0 && m_total % kSegmentBytes == 0 && more;
    const ZSTD_EndDirective directive = segmentEnds ? ZSTD_e_flush : ZSTD_e_continue;
    ZSTD_inBuffer in{p, n, 0};
    short status = Compress(in, directive);
    if (status != CRUSH_OK)
        return status;
    if (segmentEnds) {
        // The mark: a full chunk first goes as it is, then the short (or empty) one.
        status = m_out.pos == m_out.size ? EmitFull() : short(CRUSH_OK);
        if (status == CRUSH_OK)
            status = EmitFull();
        if (status != CRUSH_OK)
            return status;
    }
    return CRUSH_OK;
}

short EntryCompressor::End()
{
    ZSTD_inBuffer in{nullptr, 0, 0};
    short status = Compress(in, ZSTD_e_end);
    return status != CRUSH_OK ? status : m_emit(m_plain.data(), m_out.pos, true);
}

// Runs the compressor over `in` until the directive is done: all input taken (continue), or
// the flush or the frame's end written out; full chunks are emitted as they fill.
short EntryCompressor::Compress(ZSTD_inBuffer& in, ZSTD_EndDirective directive)
{
    for (;;) {
        if (m_out.pos == m_out.size) {
            short status = EmitFull();
            if (status != CRUSH_OK)
                return status;
        }
        size_t left = ZSTD_compressStream2(m_cctx.get(), &m_out, &in, directive);
        if (ZSTD_isError(left))
            return CRUSH_E_MEMORY;
        if (directive == ZSTD_e_continue ? in.pos == in.size : left == 0)
            return CRUSH_OK;
    }
}

} // namespace crush
