// Unpacking of the container's entry (internal to platform/crush): the chunks after the header are
// opened (authenticated) in order, the zstd frame they carry is decompressed and the output written
// to a file. Only authenticated plaintext is decompressed; the caller writes to a temporary file
// that it renames only once everything has been checked.
#pragma once

#include "platform/core/WinTypes.h"

#include <cstdint>
#include <vector>

namespace crush {

// The sealed entry of an archive opened for extracting.
struct SealedEntry {
    int fd;                                     // the archive, open for reading
    uint64_t size;                              // its size in bytes, checksum included
    const std::vector<unsigned char>& header;   // every header byte: the chunks follow them
    const unsigned char* streamHeader;          // the secretstream header
    const unsigned char* key;                   // the entry's key
};

// Opens, authenticates and decompresses the entry's chunks into `out` (a file open for writing, at
// its start), in one pass over the file that also makes the password-free test: every byte is
// hashed as it is read, and after the last chunk (or where a fault stopped the unpacking) the
// chunks' framing is followed up to the checksum, which must match. Damage found so is the status
// (CRUSH_E_DAMAGED) whatever else went wrong. The output may reach `limit` bytes; past it,
// `overrun` is the status. Otherwise CRUSH_OK or a failure status; the first fault in the order of
// the entry's bytes is the status, whatever ran ahead of it. `*written` is the count of bytes written, `*writeError` the errno of a write that
// failed.
//
// A frame cut into segments (see kSegmentBytes) is opened and decompressed a segment per thread,
// in a bounded ring of segments written out in order; one thread reads the chunks ahead and
// follows the stream's state from chunk to chunk, so that each segment's chunks open on their
// own. Anything a segment cannot settle on its own (a frame without segment marks, a mark inside
// a block, a block that does not decode on its own, a chunk that opens otherwise than the walk
// foresaw) sends the whole entry through the one-thread decompression from its start, whose
// result is then the result: both give the same bytes for every frame the packer writes.
SHORT UnpackEntry(const SealedEntry& entry, int out, uint64_t limit, SHORT overrun, uint64_t* written,
                  int* writeError);

} // namespace crush
