#pragma once
// Device texture. Textures filled from images keep a hit mask (one bit per pixel, set where the
// pixel is opaque enough to take a mouse hit); render targets and lockable textures have none.

#include "Core/Base/Types.h"

#include <cstdint>
#include <vector>

namespace render
{
class Render;
class ImageData;

class Texture : base::NoCopy
{
public:
    // Registers with the renderer so that device events reach every texture.
    explicit Texture(Render& render);
    virtual ~Texture();

    virtual VNResultEnum CreateFromImage(ImageData& image) = 0;
    virtual VNResultEnum CreateRenderTarget(uint32_t width, uint32_t height) = 0;
    virtual VNResultEnum CreateLockable(uint32_t width, uint32_t height) = 0;
    // True when (x, y) lies inside and its mask bit is set.
    virtual bool HitTest(int32_t x, int32_t y) const;
    virtual void OnResetDevice() {}
    virtual void OnLostDevice() {}
    // Lockable textures only: 32-bit ARGB pixels, `pitch` bytes per row.
    virtual VNResultEnum Lock(uint32_t& pixelCount, uint32_t& pitch, void*& bits) = 0;
    virtual VNResultEnum Unlock() = 0;
    // The top level as 32-bit ARGB, row 0 at the top (screenshots and tests).
    virtual VNResultEnum ReadPixels(std::vector<uint32_t>& argb) = 0;

    uint32_t Width() const { return mWidth; }
    uint32_t Height() const { return mHeight; }
    bool IsRenderTarget() const { return mIsRenderTarget; }
    bool IsLockable() const { return mIsLockable; }
    const std::vector<uint8_t>& HitMask() const { return mHitMask; }
    Render& GetRender() const { return mRender; }

protected:
    // Sizes the mask for width x height bits, all clear.
    void ResetHitMask() { mHitMask.assign((static_cast<size_t>(mWidth) * mHeight + 7) / 8, 0); }

    Render& mRender;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    bool mIsRenderTarget = false;
    bool mIsLockable = false;
    std::vector<uint8_t> mHitMask; // bit x + y * width, least significant bit first
};

inline void SetMaskBit(std::vector<uint8_t>& mask, size_t bit)
{
    mask[bit >> 3] |= static_cast<uint8_t>(1u << (bit & 7));
}
} // namespace render
