// Global memory blocks as long binaries hold them: a handle to a block of a given size, locked
// to get at its bytes. The handle is never the address of the bytes, whatever the flags: every
// access goes through GlobalLock. Reallocation keeps the handle; addresses from earlier locks
// become invalid. Blocks are not shared between processes.
#pragma once

#include "platform/core/WinTypes.h"

typedef void* HGLOBAL;
typedef size_t SIZE_T;

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// A new block of `bytes` bytes, zero-filled with GMEM_ZEROINIT; NULL when memory runs out.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Resizes the block and returns its handle (the same one), or NULL when memory runs out, in
// which case the block is unchanged. With GMEM_ZEROINIT the bytes added are zero.
HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
// The block's bytes, and one more lock on it; NULL for a NULL handle. A block of 0 bytes gives
// a valid address at which nothing may be read or written.
LPVOID GlobalLock(HGLOBAL block);
// One lock fewer: TRUE while the block stays locked, FALSE once it is unlocked.
BOOL GlobalUnlock(HGLOBAL block);
// The block's allocated size in bytes (0 for NULL).
SIZE_T GlobalSize(HGLOBAL block);
// Frees the block (locked or not); returns NULL on success, else the handle.
HGLOBAL GlobalFree(HGLOBAL block);
