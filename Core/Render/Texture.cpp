/*
 * Ties each texture's lifetime to its renderer's registry and tests mouse hits against the bit
 * mask.
 */
#include "Core/Render/Texture.h"

#include "Core/Render/Render.h"

namespace render
{
Texture::Texture(Render& render) : mRender(render)
{
    mRender.RegisterTexture(this);
}

Texture::~Texture()
{
    mRender.UnregisterTexture(this);
}

bool Texture::HitTest(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= mWidth || static_cast<uint32_t>(y) >= mHeight ||
        mHitMask.empty())
        return false;
    // For width 10, (3, 2) is bit 23: byte 2, bit 7.
    size_t bit = static_cast<size_t>(x) + static_cast<size_t>(y) * mWidth;
    return (mHitMask[bit >> 3] >> (bit & 7)) & 1;
}
} // namespace render
