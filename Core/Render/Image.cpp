#include "Core/Render/Image.h"

#include "Core/Render/ResourceTexture.h"
#include "Core/Render/Texture.h"

#include <cmath>

namespace render
{
Image::Image() = default;

Image::~Image() = default;

bool Image::HitTest(int32_t x, int32_t y) const
{
    if (!mTexture || x < 0 || y < 0 || static_cast<uint32_t>(x) >= mWidth ||
        static_cast<uint32_t>(y) >= mHeight)
        return false;
    // Map image pixels to texels of the region (an atlas region may be stored at another scale).
    float tx = (mU + (x + 0.5f) / mWidth * mDU) * mTexture->Width();
    float ty = (mV + (y + 0.5f) / mHeight * mDV) * mTexture->Height();
    return mTexture->HitTest(static_cast<int32_t>(std::floor(tx)), static_cast<int32_t>(std::floor(ty)));
}
} // namespace render
