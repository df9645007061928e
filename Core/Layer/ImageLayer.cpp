/*
 * Wraps one image as a layer. The image's size becomes the layer's own bounds, and its hit mask is
 * the exact hit test. Drawing goes through LayerDrawState, so the world transform, colour and
 * opacity apply. SetImage handles ownership and invalidates the cached bounds so that the next
 * UpdateBounds measures again.
 */
#include "Core/Layer/ImageLayer.h"

#include "Core/Layer/LayerDrawState.h"
#include "Core/Render/Image.h"

#include <cmath>

namespace layer
{
ImageLayer::ImageLayer()
{
    mHasOwnBounds = true;
}

ImageLayer::ImageLayer(render::Image* image, bool ownsImage) : ImageLayer()
{
    SetImage(image, ownsImage);
}

ImageLayer::~ImageLayer()
{
    SetImage(nullptr, false);
}

void ImageLayer::SetImage(render::Image* image, bool ownsImage)
{
    // The old image is deleted only when the pointer changes, so SetImage with the current image
    // keeps it alive instead of freeing it.
    if (mOwnsImage && mImage != image)
        delete mImage;
    mImage = image;
    // A null image is never marked owned, so the destructor's SetImage(nullptr, false) deletes an
    // owned image once and does nothing otherwise.
    mOwnsImage = image && ownsImage;
    InvalidateBounds();
}

VNResultEnum ImageLayer::DrawSelf(render::Graphics& graphics)
{
    if (!mImage)
        return VN_OK;
    LayerDrawState state(graphics, *this, true);
    return graphics.DrawImage(*mImage).Execute();
}

void ImageLayer::ComputeLocalBounds()
{
    // Without an image the box stays as UpdateBounds reset it, empty, so the layer cannot be hit.
    if (mImage)
        mLocalBounds = math::Box3(
            {0, 0, 0}, {static_cast<float>(mImage->Width()), static_cast<float>(mImage->Height()), 0});
}

bool ImageLayer::HitTestPoint(const math::Vec3& point) const
{
    if (!mImage)
        return false;
    // The pixel whose centre is nearest; the image maps its pixels to texels through its region.
    return mImage->HitTest(static_cast<int32_t>(std::floor(point.x)),
                           static_cast<int32_t>(std::floor(point.y)));
}
} // namespace layer
