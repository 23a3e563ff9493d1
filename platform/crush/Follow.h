// Compression that follows a file while it is written (internal to platform/crush): a thread of
// its own reads the bytes the writer says are written for good and compresses them into chunk
// plaintexts, kept in an unnamed scratch file beside the followed one, so that packing the
// finished file only has to compress its last bytes and seal the chunks. The chunks are cut
// exactly as packing the finished file would cut them (Compressor.h).
#pragma once

#include "platform/crush/Compressor.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace crush {

class FollowedFile {
public:
    FollowedFile() = default;
    FollowedFile(const FollowedFile&) = delete;
    FollowedFile& operator=(const FollowedFile&) = delete;
    // Stops the thread; what it compressed is thrown away.
    ~FollowedFile();

    // Opens the file (a native path) for reading and the scratch file in its folder, and starts
    // the thread. FALSE when any of it cannot be had.
    bool Start(const std::string& native);
    // The first `bytes` bytes of the file will not change any more.
    void Publish(uint64_t bytes);
    // The file is complete at `size` bytes: compresses what is left and waits for it. CRUSH_OK, or
    // a failure status (the file changed behind what was published, a read or write failed): the
    // caller then packs the file the ordinary way.
    short Finish(uint64_t size);
    // After Finish gave CRUSH_OK: hands the chunks to `emit` in order, the last one final.
    short Replay(const EntryCompressor::Emit& emit);

private:
    void Run();
    short Store(const unsigned char* plain, size_t length);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    uint64_t m_published = 0;
    bool m_ended = false;
    uint64_t m_size = 0;
    bool m_stop = false;
    short m_status = 0;

    int m_in = -1;
    int m_scratch = -1;
    std::vector<uint32_t> m_lengths;   // of the chunks in the scratch file, in order
    std::thread m_thread;
};

} // namespace crush
