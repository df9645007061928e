#pragma once
// Shared helpers for renderer tests on the headless back end.

#include "Core/Render/BufferDoubleCache.h"
#include "Core/Render/Image.h"
#include "Core/Render/RenderHeadless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace render::test
{
inline std::unique_ptr<RenderHeadless> MakeHeadless(uint32_t width = 64, uint32_t height = 48)
{
    auto r = std::make_unique<RenderHeadless>();
    RenderInitParam p;
    p.width = width;
    p.height = height;
    EXPECT_EQ(r->InitRender(nullptr, p), VN_OK);
    return r;
}

// An image loader for the particle system that makes every atlas a blank 16 x 16 texture.
inline std::unique_ptr<Image> BlankAtlas(Render& r, const WString&)
{
    auto image = std::make_unique<Image>();
    image->mOwnedTexture = std::make_unique<TextureHeadless>(r);
    if (image->mOwnedTexture->CreateLockable(16, 16) != VN_OK)
        return nullptr;
    image->mTexture = image->mOwnedTexture.get();
    image->mWidth = image->mHeight = 16;
    return image;
}

// Takes a quad's space from the caches and draws it indexed with `state`, as mesh drawing does.
inline void DrawQuad(Render& r, RenderState& state, bool force = true)
{
    SVertex2D* v = nullptr;
    uint32_t* i = nullptr;
    BufferRange<VertexBuffer<SVertex2D>> vr;
    BufferRange<IndexBuffer<uint32_t>> ir;
    ASSERT_EQ(r.GetVertexCache2D()->Alloc(4, v, vr), VN_OK);
    ASSERT_EQ(r.GetIndexCache32()->Alloc(6, i, ir), VN_OK);
    for (uint32_t k : {0, 1, 2, 0, 2, 3})
        *i++ = vr.first + k;
    state.vertexBuffer = vr.buffer->Impl();
    state.indexBuffer = ir.buffer->Impl();
    ASSERT_EQ(r.SetState(state, force), VN_OK);
    ASSERT_EQ(r.DrawIndexedPrimitive(PT_TRIANGLE_LIST, ir.first, 2, vr.first, 4), VN_OK);
}

inline size_t CountPrefix(const std::vector<std::string>& calls, const std::string& prefix)
{
    return std::count_if(calls.begin(), calls.end(),
                         [&](const std::string& c) { return c.compare(0, prefix.size(), prefix) == 0; });
}
} // namespace render::test
