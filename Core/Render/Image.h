#pragma once
// The handle draw commands use: which texture to sample, the image's logical size and where it
// lies inside its texture (an atlas region, or the whole texture).

#include "Core/Base/Matrix4.h"
#include "Core/Base/Types.h"
#include "Core/Resource/SharedPtr.h"

#include <memory>

namespace resource
{
class ResourceTexture;
}

namespace render
{
class Texture;

class Image : base::NoCopy
{
public:
    Image();
    ~Image();

    Texture* GetTexture() const { return mTexture; }
    uint32_t Width() const { return mWidth; }
    uint32_t Height() const { return mHeight; }
    // The image's region inside its texture in texture coordinates (0, 0, 1, 1 for a whole texture).
    float U() const { return mU; }
    float V() const { return mV; }
    float DU() const { return mDU; }
    float DV() const { return mDV; }
    bool InAtlas() const { return mInAtlas; }
    // Render-target images with their own projection use it instead of the screen's.
    const math::Matrix4* Projection() const { return mProjection.get(); }
    // Pixel-exact hit test in image pixels (through the atlas region when there is one).
    bool HitTest(int32_t x, int32_t y) const;

    int32_t mTexelX = 0;
    int32_t mTexelY = 0;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;

    // Filled by the renderer (CreateImage, CreateRenderTarget).
    SharedPtr<resource::ResourceTexture> mResource;
    Texture* mTexture = nullptr;
    std::unique_ptr<Texture> mOwnedTexture; // render targets own their texture
    std::unique_ptr<math::Matrix4> mProjection;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    float mU = 0, mV = 0, mDU = 1, mDV = 1;
    bool mInAtlas = false;
};
} // namespace render
