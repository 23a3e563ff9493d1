/*
 * Implements handle-based global memory. Each handle points to a heap Block that holds a marker, a
 * lock count, the requested size and a separately allocated data buffer. GlobalLock hands out that
 * buffer and counts locks, GlobalReAlloc moves the buffer while the Block, and so the handle,
 * stays put, and GlobalFree releases both. Each entry point first checks the marker through
 * FromHandle.
 */
#include "platform/core/GlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kMagic = 0x474D454D;   // marks a live block

struct Block {
    uint32_t magic;
    UINT locks;
    // The size the caller asked for, which may be 0 though the buffer holds at least one byte;
    // GlobalSize reports this value.
    SIZE_T size;
    void* data;
};

Block* FromHandle(HGLOBAL handle)
{
    Block* block = static_cast<Block*>(handle);
    return block && block->magic == kMagic ? block : nullptr;
}

// The allocation behind a block of `bytes` bytes is at least one byte, so that locking an
// empty block still gives an address.
void* Allocate(SIZE_T bytes, bool zero)
{
    SIZE_T n = bytes ? bytes : 1;
    return zero ? std::calloc(n, 1) : std::malloc(n);
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    Block* block = new (std::nothrow) Block{kMagic, 0, bytes, nullptr};
    if (!block)
        return nullptr;
    block->data = Allocate(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (!block->data) {
        delete block;
        return nullptr;
    }
    return block;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags)
{
    Block* block = FromHandle(handle);
    if (!block)
        return nullptr;
    // On failure realloc leaves the old buffer in place, so returning NULL here keeps the block as
    // it was.
    void* data = std::realloc(block->data, bytes ? bytes : 1);
    if (!data)
        return nullptr;
    // Only bytes beyond the old size are zeroed: growing from 10 to 16 bytes clears bytes 10 to
    // 15.
    if ((flags & GMEM_ZEROINIT) && bytes > block->size)
        std::memset(static_cast<char*>(data) + block->size, 0, bytes - block->size);
    block->data = data;
    block->size = bytes;
    return block;
}

LPVOID GlobalLock(HGLOBAL handle)
{
    Block* block = FromHandle(handle);
    if (!block)
        return nullptr;
    ++block->locks;
    return block->data;
}

BOOL GlobalUnlock(HGLOBAL handle)
{
    Block* block = FromHandle(handle);
    if (!block || block->locks == 0)
        return FALSE;
    --block->locks;
    // TRUE while other locks remain; a block with no locks fails above instead of going below
    // zero.
    return block->locks > 0;
}

SIZE_T GlobalSize(HGLOBAL handle)
{
    Block* block = FromHandle(handle);
    return block ? block->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL handle)
{
    if (!handle)
        return nullptr;
    Block* block = FromHandle(handle);
    if (!block)
        return handle;
    std::free(block->data);
    block->magic = 0;
    delete block;
    return nullptr;
}
