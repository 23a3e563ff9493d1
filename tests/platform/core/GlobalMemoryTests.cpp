// Global memory blocks: sizes, zero-filling, locks, reallocation and release.
#include "platform/core/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// True when every one of the size bytes is zero; also true for size 0.
bool AllZero(const void* data, size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0)
            return false;
    }
    return true;
}

TEST(GlobalMemory, ZeroFilledBlockOfTheSizeAsked)
{
    // Both GHND and GPTR are expected to give a zero-filled block.
    for (UINT flags : {static_cast<UINT>(GHND), static_cast<UINT>(GPTR)}) {
        HGLOBAL block = GlobalAlloc(flags, 100);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(GlobalSize(block), 100u);
        void* data = GlobalLock(block);
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(AllZero(data, 100));
        GlobalUnlock(block);
        // GlobalFree returns null on success.
        EXPECT_EQ(GlobalFree(block), nullptr);
    }
}

TEST(GlobalMemory, ReallocKeepsHandleAndBytesAndZeroFillsGrowth)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    std::memset(GlobalLock(block), 0xAB, 16);
    GlobalUnlock(block);

    // Growing by 4096 with GMEM_MOVEABLE keeps the handle and the 16 bytes of 0xAB. GMEM_ZEROINIT
    // zero-fills the new tail.
    HGLOBAL grown = GlobalReAlloc(block, 16 + 4096, GMEM_MOVEABLE | GMEM_ZEROINIT);
    ASSERT_EQ(grown, block);
    EXPECT_EQ(GlobalSize(block), 16u + 4096u);
    unsigned char* data = static_cast<unsigned char*>(GlobalLock(block));
    EXPECT_EQ(data[0], 0xAB);
    EXPECT_EQ(data[15], 0xAB);
    EXPECT_TRUE(AllZero(data + 16, 4096));
    GlobalUnlock(block);

    // Shrinking to 8 keeps the leading bytes, so index 7 is still 0xAB.
    ASSERT_EQ(GlobalReAlloc(block, 8, GMEM_MOVEABLE), block);
    EXPECT_EQ(GlobalSize(block), 8u);
    EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(block))[7], 0xAB);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, LockCountAndNullHandles)
{
    // A zero-sized block still yields a non-null handle and a lockable pointer.
    HGLOBAL block = GlobalAlloc(GHND, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_NE(GlobalLock(block), nullptr);   // an empty block still locks
    EXPECT_NE(GlobalLock(block), nullptr);
    // Two locks need two unlocks. GlobalUnlock returns true while the lock count is still above
    // zero, and false once it reaches zero and on any call after that.
    EXPECT_TRUE(GlobalUnlock(block));         // still locked once
    EXPECT_FALSE(GlobalUnlock(block));        // now unlocked
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GlobalFree(block), nullptr);

    // Each of these calls accepts a null handle and returns null or 0.
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    EXPECT_EQ(GlobalSize(nullptr), 0u);
    EXPECT_EQ(GlobalReAlloc(nullptr, 10, GHND), nullptr);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

} // namespace
