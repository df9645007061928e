#include "Framework/AllocatorSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

TEST(AllocatorSettings, AFrameSizedBlockComesFromTheHeapAndStaysThereWhenFreed)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "no glibc allocator settings here";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer replaces the allocator";
#else
    ASSERT_TRUE(framework::TuneAllocator());
    // glibc's default would map a 2 MiB block afresh and unmap it on free.
    constexpr size_t kBlock = 2 << 20;
    const struct mallinfo2 before = mallinfo2();
    void* block = std::malloc(kBlock);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kBlock);
    const struct mallinfo2 held = mallinfo2();
    EXPECT_EQ(held.hblkhd, before.hblkhd) << "the block was mapped on its own";
    EXPECT_GE(held.arena, kBlock);
    std::free(block);
    // Freed, it stays in the process for the next frame's block.
    EXPECT_GE(mallinfo2().arena, kBlock);
#endif
}
