/*
 * Gives each draw a contiguous run of vertices or indices inside dynamic device buffers, one cache
 * per element type. Alloc tries the primary block, then the overflow blocks in creation order, and
 * adds an overflow block when none has room. Every Alloc must fall between Begin and End, and End
 * unlocks whatever blocks are locked. The creator template builds vertex caches whose sizes
 * default to their format's sizes.
 */
#pragma once
// Per-frame space allocator over dynamic device buffers: every draw takes its vertices and indices
// from one of these. Each block is locked once per frame at its first allocation (discarding last
// frame's data) and unlocked by End, before the recorded frame is played back.

#include "Core/Render/Buffer.h"
#include "Core/Render/Render.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace render
{
class BufferDoubleCacheBase
{
public:
    virtual ~BufferDoubleCacheBase() = default;
    virtual VNResultEnum Begin() = 0;
    virtual VNResultEnum End() = 0;
};

template <class B> class BufferDoubleCache : public BufferDoubleCacheBase
{
public:
    using Element = typename B::Element;

    BufferDoubleCache(Render& render, uint32_t cacheSize, uint32_t overflowSize)
        : mRender(render), mCacheSize(cacheSize), mOverflowSize(overflowSize)
    {
    }

    // Creates the primary block; the cache is unusable when this fails.
    VNResultEnum Init() { return CreateBuffer(mCacheSize, mPrimary); }

    VNResultEnum Begin() override
    {
        // Begin twice without an End fails, so frames never nest.
        if (mInFrame)
            return VN_FAIL;
        mInFrame = true;
        return VN_OK;
    }

    VNResultEnum End() override
    {
        if (!mInFrame)
            return VN_FAIL;
        mInFrame = false;
        VNResultEnum result = VN_OK;
        // Every locked block is unlocked even after one unlock fails, and any failure makes End
        // return VN_FAIL.
        if (mPrimary && mPrimary->Impl()->IsLocked() && mPrimary->Impl()->Unlock() != VN_OK)
            result = VN_FAIL;
        for (auto& b : mOverflow)
            if (b->Impl()->IsLocked() && b->Impl()->Unlock() != VN_OK)
                result = VN_FAIL;
        return result;
    }

    // Hands out n consecutive elements; never spans two blocks. The caller must check the result
    // before writing through `pointer`.
    VNResultEnum Alloc(uint32_t n, Element*& pointer, BufferRange<B>& range)
    {
        pointer = nullptr;
        range = {};
        // Nothing is handed out outside Begin/End or before Init has made the primary block.
        if (!mInFrame || !mPrimary)
            return VN_FAIL;
        B* chosen = nullptr;
        if (Room(*mPrimary) >= n)
            chosen = mPrimary.get();
        else
        {
            for (auto& b : mOverflow)
                if (Room(*b) >= n)
                {
                    chosen = b.get();
                    break;
                }
        }
        if (!chosen)
        {
            // A request larger than a whole overflow block could never fit, so it fails without
            // creating one: overflow size 1000 and n 1500 fail here.
            if (mOverflowSize < n)
                return VN_FAIL;
            std::unique_ptr<B> fresh;
            if (VNResultEnum r = CreateBuffer(mOverflowSize, fresh); r != VN_OK)
                return r;
            chosen = fresh.get();
            mOverflow.push_back(std::move(fresh));
        }
        Buffer* impl = chosen->Impl();
        // A block is locked only at its first allocation of the frame, and later allocations
        // follow the earlier ones in the same block.
        if (!impl->IsLocked())
            if (VNResultEnum r = impl->Lock(); r != VN_OK)
                return r;
        // first is the write position before Reserve advances it, so it is the index of the first
        // handed-out element.
        range.first = impl->WritePosition();
        range.count = n;
        range.buffer = chosen;
        void* p = nullptr;
        uint32_t obtained = 0;
        if (VNResultEnum r = impl->Reserve(n, p, obtained); r != VN_OK)
            return r;
        // Room was checked above, so a short reservation counts as a failure; range is already
        // filled at this point while pointer stays null.
        if (obtained < n)
            return VN_FAIL;
        pointer = static_cast<Element*>(p);
        return VN_OK;
    }

    B* Primary() const { return mPrimary.get(); }
    size_t OverflowCount() const { return mOverflow.size(); }
    bool InFrame() const { return mInFrame; }

private:
    // Free elements from the current write position: Count 4096 with write position 4000 leaves
    // 96.
    static uint32_t Room(const B& b) { return b.Impl()->Count() - b.Impl()->WritePosition(); }

    VNResultEnum CreateBuffer(uint32_t count, std::unique_ptr<B>& out)
    {
        // Picked at compile time: an IndexBuffer gets indices of sizeof(Element) bytes, which is 4
        // for IndexCache32, and any other type gets a vertex buffer in its Element's format; both
        // are created dynamic.
        if constexpr (std::is_same_v<B, IndexBuffer<typename B::Element>>)
        {
            std::unique_ptr<IndexBufferImpl> impl;
            if (VNResultEnum r = mRender.CreateIndexBufferImpl(sizeof(Element), count, true, impl);
                r != VN_OK)
                return r;
            out = std::make_unique<B>(std::move(impl));
        }
        else
        {
            std::unique_ptr<VertexBufferImpl> impl;
            const VertexFormat& format = VertexFormats()[VertexFormatIndex<Element>::value];
            if (VNResultEnum r = mRender.CreateVertexBufferImpl(format, count, true, impl); r != VN_OK)
                return r;
            out = std::make_unique<B>(std::move(impl));
        }
        return VN_OK;
    }

    Render& mRender;
    bool mInFrame = false;
    uint32_t mCacheSize;
    uint32_t mOverflowSize;
    // One block per slot: the second member of each pair would never be used, so it is not made.
    std::unique_ptr<B> mPrimary;
    std::vector<std::unique_ptr<B>> mOverflow;
};

template <class V> class BufferDoubleCacheCreatorConcrete : public BufferDoubleCacheCreator
{
public:
    int32_t Create(Render& render, uint32_t cacheSize, uint32_t overflowSize,
                   BufferDoubleCacheBase*& out) const override
    {
        out = nullptr;
        const VertexFormat& format = VertexFormats()[VertexFormatIndex<V>::value];
        // A size of 0 takes the format's default. If Init fails, the cache is destroyed here and
        // out stays null; otherwise the caller owns the raw pointer.
        auto cache = std::make_unique<BufferDoubleCache<VertexBuffer<V>>>(
            render, cacheSize ? cacheSize : format.cacheSize,
            overflowSize ? overflowSize : format.overflowSize);
        if (VNResultEnum r = cache->Init(); r != VN_OK)
            return r;
        out = cache.release();
        return VN_OK;
    }
};

using VertexCache2D = BufferDoubleCache<VertexBuffer<SVertex2D>>;
using VertexCacheGeom = BufferDoubleCache<VertexBuffer<SVertexGeom>>;
using IndexCache32 = BufferDoubleCache<IndexBuffer<uint32_t>>;
} // namespace render
