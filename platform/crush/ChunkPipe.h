// Chunk plaintexts handed to a thread of their own (internal to platform/crush): the compressing
// thread puts each chunk in and goes on compressing, while the pipe's thread seals, hashes and
// writes them in order through the sink. The chunks wait in a fixed ring of slots, so the memory
// stays bounded whatever the sink's pace. When no thread can be had, the sink runs on the caller's
// thread at each Put.
#pragma once

#include "platform/crush/Compressor.h"
#include "platform/crush/SlotRing.h"

#include <atomic>
#include <cstddef>
#include <thread>

namespace crush {

class ChunkPipe {
public:
    // The sink runs on the pipe's thread, once per chunk in order; its first failure stops the pipe.
    explicit ChunkPipe(EntryCompressor::Emit sink);
    ChunkPipe(const ChunkPipe&) = delete;
    ChunkPipe& operator=(const ChunkPipe&) = delete;
    // Stops the pipe without waiting for the chunks not yet sunk.
    ~ChunkPipe();

    // Copies the chunk into the pipe; waits while the ring is full. CRUSH_OK, or the sink's failure.
    short Put(const unsigned char* plain, size_t length, bool final);
    // No more chunks: waits until the sink has taken every chunk put. CRUSH_OK or the sink's failure.
    short Finish();

private:
    void Run();

    EntryCompressor::Emit m_sink;
    SlotRing m_ring;
    std::atomic<short> m_status{0};
    std::thread m_thread;
};

} // namespace crush
