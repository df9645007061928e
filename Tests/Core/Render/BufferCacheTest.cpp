/*
 * Tests the engine's table of vertex formats, which vertex caches the headless renderer creates,
 * and the rules of a small VertexCache2D. Allocation is allowed only between Begin and End.
 * Requests are packed one after another in the primary buffer, and a request that no longer fits
 * goes to an overflow block while later small ones return to the primary. The primary restarts at
 * zero each frame. The last test checks the lock and reserve protocol of a raw index buffer.
 */
#include "RenderTestUtil.h"

using namespace render;
using namespace render::test;

TEST(VertexFormats, EngineFormatsAreRegisteredInOrder)
{
    const auto& f = VertexFormats();
    ASSERT_GE(f.size(), 3u);
    struct Expect
    {
        uint32_t stride, fvf, cache, overflow;
        size_t elements;
    } expect[] = {{32, 0x41C2, 81920, 10240, 4}, {16, 0x042, 5120, 1024, 2}, {24, 0x4102, 0, 0, 2}};
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(f[i].index, i);
        EXPECT_EQ(f[i].stride, expect[i].stride);
        EXPECT_EQ(f[i].fvf, expect[i].fvf) << i;
        EXPECT_EQ(f[i].cacheSize, expect[i].cache);
        EXPECT_EQ(f[i].overflowSize, expect[i].overflow);
        EXPECT_EQ(f[i].elements.size(), expect[i].elements);
    }
    // Element 3 of format 0 sits at byte 24 of its 32-byte stride.
    EXPECT_EQ(f[0].elements[3].name, "tutv");
    EXPECT_EQ(f[0].elements[3].offset, 24u);
    EXPECT_EQ(f[0].position.components, 4u);
    EXPECT_EQ(f[1].position.components, 3u);
}

TEST(VertexFormats, RendererMakesCachesOnlyForFormatsWithSizes)
{
    auto r = MakeHeadless();
    EXPECT_NE(r->VertexCache(0), nullptr);
    EXPECT_NE(r->VertexCache(1), nullptr);
    // Format 2 has cache and overflow sizes of 0, so no cache is made for it.
    EXPECT_EQ(r->VertexCache(2), nullptr);
    EXPECT_EQ(r->GetVertexCache2D()->Primary()->Impl()->Count(), 81920u);
    EXPECT_EQ(r->GetIndexCache32()->Primary()->Impl()->Count(), 61440u);
}

class BufferCache : public ::testing::Test
{
protected:
    std::unique_ptr<RenderHeadless> r = MakeHeadless();
    // The primary holds 6 vertices and each overflow block holds 4, as the allocation tests below
    // rely on.
    VertexCache2D cache{*r, 6, 4};
    SVertex2D* p = nullptr;
    BufferRange<VertexBuffer<SVertex2D>> range;

    void SetUp() override { ASSERT_EQ(cache.Init(), VN_OK); }
};

TEST_F(BufferCache, AllocationsFollowEachOtherInOneBuffer)
{
    ASSERT_EQ(cache.Begin(), VN_OK);
    ASSERT_EQ(cache.Alloc(2, p, range), VN_OK);
    SVertex2D* first = p;
    auto firstRange = range;
    ASSERT_EQ(cache.Alloc(2, p, range), VN_OK);
    EXPECT_EQ(firstRange.first, 0u);
    EXPECT_EQ(range.first, 2u);
    EXPECT_EQ(range.buffer, firstRange.buffer);
    // Two vertices of the 32-byte format-0 stride apart.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(p) - reinterpret_cast<uint8_t*>(first), 2 * 32);
    EXPECT_EQ(cache.End(), VN_OK);
    // End unlocks the buffers it handed out.
    EXPECT_FALSE(range.buffer->Impl()->IsLocked());

    // The next frame starts at the beginning again.
    ASSERT_EQ(cache.Begin(), VN_OK);
    ASSERT_EQ(cache.Alloc(3, p, range), VN_OK);
    EXPECT_EQ(range.first, 0u);
    cache.End();
}

TEST_F(BufferCache, TooLittleRoomGoesToOverflowButLaterSmallRequestsReturn)
{
    cache.Begin();
    ASSERT_EQ(cache.Alloc(4, p, range), VN_OK); // primary: 2 left
    // 4 does not fit in the 2 left, so the request takes a fresh overflow block from its start.
    ASSERT_EQ(cache.Alloc(4, p, range), VN_OK);
    EXPECT_NE(range.buffer, cache.Primary());
    EXPECT_EQ(range.first, 0u);
    EXPECT_EQ(cache.OverflowCount(), 1u);
    // 2 still fits in the primary, at the position where the first allocation ended.
    ASSERT_EQ(cache.Alloc(2, p, range), VN_OK);
    EXPECT_EQ(range.buffer, cache.Primary());
    EXPECT_EQ(range.first, 4u);
    EXPECT_EQ(cache.End(), VN_OK);
}

TEST_F(BufferCache, OversizedRequestFailsAndReservesNothing)
{
    cache.Begin();
    ASSERT_EQ(cache.Alloc(3, p, range), VN_OK);
    // 5 exceeds both the overflow block size of 4 and the 3 left in the primary. The failure
    // writes null to p and moves neither the write position nor the overflow count.
    EXPECT_EQ(cache.Alloc(5, p, range), VN_FAIL); // more than an overflow block, primary has 3
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(cache.Primary()->Impl()->WritePosition(), 3u);
    EXPECT_EQ(cache.OverflowCount(), 0u);
    cache.End();
}

TEST_F(BufferCache, FrameBracketsAreChecked)
{
    EXPECT_EQ(cache.Alloc(1, p, range), VN_FAIL); // outside a frame
    EXPECT_EQ(cache.End(), VN_FAIL);
    EXPECT_EQ(cache.Begin(), VN_OK);
    // A second Begin inside an open frame is rejected.
    EXPECT_EQ(cache.Begin(), VN_FAIL);
    EXPECT_EQ(cache.End(), VN_OK);
}

TEST(BufferReserve, HandsOutWhatIsLeftThenNothing)
{
    auto r = MakeHeadless();
    std::unique_ptr<IndexBufferImpl> b;
    // This buffer holds five entries, as the reserves below show.
    ASSERT_EQ(r->CreateIndexBufferImpl(2, 5, true, b), VN_OK);
    void* p = nullptr;
    uint32_t got = 0;
    // Reserve needs the buffer locked.
    EXPECT_EQ(b->Reserve(1, p, got), VN_FAIL); // not locked
    EXPECT_EQ(b->Create(2, 5, true), VN_FAIL); // already has its storage
    ASSERT_EQ(b->Lock(), VN_OK);
    EXPECT_EQ(b->Lock(), VN_FAIL);
    EXPECT_EQ(b->Reserve(3, p, got), VN_OK);
    EXPECT_EQ(got, 3u);
    // A request larger than what is left is granted only in part: 2 of the 3 asked.
    EXPECT_EQ(b->Reserve(3, p, got), VN_OK);
    EXPECT_EQ(got, 2u);
    // A full buffer still returns VN_OK but grants 0 and a null pointer, so callers must check
    // got.
    EXPECT_EQ(b->Reserve(1, p, got), VN_OK);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(b->Unlock(), VN_OK);
    EXPECT_EQ(b->Unlock(), VN_FAIL);
}
