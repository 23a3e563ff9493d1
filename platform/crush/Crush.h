// The container library of export files: one entry (the temporary export stream), compressed with
// zstd and sealed under a password, with a checksum that tells a damaged file from a sound one
// without the password. One function per operation the engine calls; the engine never touches
// the container's bytes itself.
//
// File layout (integers little-endian):
//
//   offset   size  item
//   0        8     magic: 'O' 'M' 'B' 'R' 'A' 'C' 'X' 0x1A
//   8        2     format version: 2 (1: the same without the entry's size, still read)
//   10       1     entry count: 1, or 0 for an archive finished without an entry
//   -- the entry, when the count is 1 --
//   11       1     name length N, 1 to 255
//   12       N     entry name: the added file's name without folder, 8-bit text, no terminator
//   12+N     16    Argon2id salt (random per archive)
//   28+N     4     Argon2id operations limit, 1 to 10
//   32+N     4     Argon2id memory limit in KiB, 8 to 262144
//   36+N     8     the entry's size in bytes (the added file's size); not in format 1
//   44+N     24    XChaCha20-Poly1305 secretstream header
//   68+N           chunks, one after the other, each:
//                    4  ciphertext length L, 17 to 65553
//                    L  the next at most 65536 bytes of one zstd frame (the file's bytes
//                       compressed at level 3), sealed by the secretstream; the first chunk
//                       also authenticates bytes 0 to 67+N as additional data; the last chunk
//                       carries the FINAL tag, every other the MESSAGE tag
//                  A chunk other than the last that holds fewer than 65536 bytes (none at all,
//                  it may be) ends a segment of the frame: the frame's blocks after it refer to
//                  nothing before it, so that segments decompress each on its own. The packer
//                  ends a segment after every 4 MiB of the file; a frame without such marks (as
//                  older packers wrote them) is one stream, read as such.
//   -- end --
//   size-32  32    BLAKE2b-256 (unkeyed) of every byte before it
//
// The key is Argon2id (libsodium's crypto_pwhash, version 1.3) of the password bytes under the
// salt and the two limits of the file. Keys derived are kept for the rest of the process, so that a
// run of files under one password derives once: packing again under the same password reuses the
// salt and key of the previous packing (each file still has its own random secretstream header,
// hence its own stream key), and reading a file whose password, salt and limits were seen before
// reuses that key. The passwords are not kept (only a keyed hash of each), the keys lie in locked
// memory, and all is wiped by CrushForgetKeys and at the end of the process, not by CrushShutdown,
// so that engines made one after the other within a run share them.
//
// A reader refuses limits outside the ranges above, so a hostile file cannot make it allocate or
// compute without bound. A chunk that does not authenticate (wrong password, changed byte), a
// FINAL tag before the last chunk, a last chunk without it, anything between the last chunk and
// the checksum, a checksum that differs or a zstd frame that does not end with the last chunk:
// all are damage.
//
// State. The start count is per process; the archive being written or read and the password are
// per thread, so each thread (each run) drives its own operation. The password serves the next
// add or extract and is then wiped from memory; without one the empty password is used.
// Listing handles are per process.
//
// Paths are the system's (Windows-1252 text, "\" or "/"); each is mapped with AfxMapPath.
// Status results: 0 is success, a negative value a failure (CRUSH_E_...).
#pragma once

#include "platform/core/WinTypes.h"

enum : SHORT {
    CRUSH_OK = 0,
    CRUSH_NO_ENTRY = 1,           // CrushFirstEntry, CrushNextEntry: no (further) entry
    CRUSH_E_NOT_STARTED = -1,     // the library is not started
    CRUSH_E_ARGUMENT = -2,        // bad argument or mode, unknown handle
    CRUSH_E_STATE = -3,           // no archive open for this operation, or an entry already added
    CRUSH_E_OPEN = -4,            // a file cannot be opened or created
    CRUSH_E_NOT_ARCHIVE = -5,     // the file is not an archive of this library
    CRUSH_E_DAMAGED = -6,         // checksum, framing or header limits wrong
    CRUSH_E_AUTH = -7,            // a chunk does not authenticate: wrong password or changed bytes
    CRUSH_E_WRITE = -8,           // writing failed (disk full)
    CRUSH_E_READ = -9,            // reading failed
    CRUSH_E_NAME = -10,           // entry not in the archive, or a name that would leave the folder
    CRUSH_E_MEMORY = -11,         // the key derivation could not get its memory
    CRUSH_E_DISK_FULL = -12,      // CrushExtractFile: writing failed for want of space (disk full, quota)
    CRUSH_E_SPACE = -13,          // the entry is larger than the free space of the destination folder
};

// Modes of CrushOpenArchive.
enum : int {
    CRUSH_MODE_ADD = 0,           // create the archive for adding
    CRUSH_MODE_EXTRACT = 16,      // open an existing archive for extracting
};

// The entry block of the listing operations: 592 bytes owned by the caller, who puts the handle of
// CrushOpenList into the second 32-bit word; the library fills the rest.
struct CRUSH_ENTRY {
    DWORD dwReserved;             // not used by the library
    LONG hList;                   // handle returned by CrushOpenList
    LONG nIndex;                  // the entry the block is on
    DWORD dwReserved2;
    char szName[256];             // the entry's name, zero-terminated
    BYTE reserved[320];
};
static_assert(sizeof(CRUSH_ENTRY) == 592, "the entry block is 592 bytes");

// Starts the library: each call adds one to the start count (the first initialises the
// cryptography). Every other operation fails with CRUSH_E_NOT_STARTED while the count is 0.
SHORT CrushStartup();
// Takes one from the start count. At 0, this thread's open archive is abandoned (a half-written
// archive is deleted), its password wiped and every listing handle closed. Nested starts and
// stops therefore keep the library working until the outermost stop.
SHORT CrushShutdown();
// The current start count (for tests and diagnostics).
int CrushStartCount();

// Wipes the keys kept from earlier packings and extractions (see the key above): the next packing
// draws a fresh salt and every file derives its key again. Works whether or not the library is started.
SHORT CrushForgetKeys();

// Sets this thread's working folder: the destination of CrushExtractFile when none is given.
SHORT CrushSetWorkingFolder(LPCTSTR folder);
// Sets the password of this thread's next add or extract (8-bit bytes, compared exactly; may be
// empty). NULL is the empty password.
SHORT CrushSetPassword(LPCTSTR password);

// Opens an archive for this thread, abandoning one still open. CRUSH_MODE_ADD: the archive is
// written under a temporary name in its folder and takes its own name only at CrushFinish, so an
// interrupted packing never leaves a partial archive; negative when that file cannot be created.
// CRUSH_MODE_EXTRACT: the file is opened for reading; negative when it cannot be opened or is
// not an archive of this library.
SHORT CrushOpenArchive(LPCTSTR archivePath, int mode);
// Adds a file to the archive opened with CRUSH_MODE_ADD, as the entry named after the file (its
// name without folder). An archive holds one entry; a second add fails. A failure while writing
// spoils the archive: CrushFinish then deletes it instead of giving it its name.
SHORT CrushAddFile(LPCTSTR filePath);
// Packing beside the writing of a file: compression of the named file starts now, on a thread of
// its own, and takes each byte once the writer has said it is written for good (CrushFollowTo);
// the key of the password set now (CrushSetPassword; taken from the thread's state and wiped
// there, as an add does) is derived beside it too. A later
// CrushAddFile of the same file on this thread then only compresses the file's last bytes and
// seals; when the password has changed, or anything of the following failed, it packs the whole
// file as it would without. One file is followed per thread: a second call stops the first.
SHORT CrushFollowFile(LPCTSTR filePath);
// The first `bytes` bytes of the followed file will not change any more. A caller that cannot
// keep that promise stops the following (CrushStopFollowing) before it writes there.
SHORT CrushFollowTo(ULONGLONG bytes);
// Stops following; what was compressed is thrown away. Nothing happens when no file is followed.
SHORT CrushStopFollowing();
// Extracts the named entry of the archive opened with CRUSH_MODE_EXTRACT into the folder (this
// thread's working folder when the folder is NULL or empty), as a file of that name, mode 0600.
// The name must be a plain file name (AfxIsPlainFileName) and equal the archive's entry name,
// ignoring case (a to z). Once the name is accepted, an existing file or link of that name in the
// folder is removed first, whatever follows (no archive open, a foreign file); the entry is written
// under a temporary name and renamed only after the last chunk authenticated and the checksum
// matched, so a wrong password or a damaged archive leaves no file of that name behind. A write
// that fails for want of space gives CRUSH_E_DISK_FULL, any other CRUSH_E_WRITE.
// The entry's recorded size must fit in the folder's free space (CRUSH_E_SPACE before anything is
// written); unpacking stops as soon as the data runs past the recorded size (CRUSH_E_DAMAGED), and
// an entry that ends short of it is damaged too. An archive of format 1, which records no size,
// stops at 1024 times the archive's own size (CRUSH_E_DAMAGED), or where the folder's free space at
// the start ends when that comes first (CRUSH_E_SPACE). The file is read once: the archive's
// checksum and framing (the same test as CrushTestEntry) are checked in the same pass as the
// chunks are opened, decompressed and written; damage found there is the status (CRUSH_E_DAMAGED)
// whatever else went wrong.
SHORT CrushExtractFile(LPCTSTR entryName, LPCTSTR destFolder);
// First finishing call: completes the open operation. Adding: writes the checksum (and, without an
// entry, the empty archive's header), flushes the file to disk, reads it back through the
// password-free entry test and only then renames it to the archive's name, replacing a file of
// that name; a failure deletes the new file and leaves the old one. Extracting: closes the
// archive.
SHORT CrushFinish();
// Second finishing call: releases this thread's archive, abandoning it when CrushFinish was not
// called, and wipes the password.
SHORT CrushFinish2();

// CRUSH_OK when the file is an archive of this library (magic and format version); negative
// otherwise (missing, unreadable, a folder, another kind of file). The password is not needed.
SHORT CrushIsArchive(LPCTSTR archivePath);

// Opens an archive for listing its entries; `mode` must be 1. Returns a positive handle, or a
// negative status when the file cannot be opened or is not an archive of this library.
LONG CrushOpenList(LPCTSTR archivePath, int mode);
// Positions the block on the first entry: CRUSH_OK and the name filled in, CRUSH_NO_ENTRY when
// the archive has none, negative for a bad handle.
SHORT CrushFirstEntry(CRUSH_ENTRY* entry);
// Tests the entry the block is on without the password: CRUSH_OK when the archive's checksum
// matches, its chunks are framed exactly up to the checksum and its header limits are in range;
// negative otherwise. When this thread already holds the password of the extraction to follow
// (CrushSetPassword), the archive's key starts deriving beside the test; the extraction takes it
// when its password and the archive's salt and limits are the same, and the key is wiped with the
// password otherwise (the next add or extract, CrushFinish2, CrushForgetKeys, the last
// CrushShutdown).
SHORT CrushTestEntry(CRUSH_ENTRY* entry);
// Moves the block to the next entry: CRUSH_NO_ENTRY after the last one.
SHORT CrushNextEntry(CRUSH_ENTRY* entry);
// Closes a handle of CrushOpenList.
SHORT CrushCloseHandle(LONG handle);
