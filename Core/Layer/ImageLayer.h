#pragma once
// layer::ImageLayer: draws one image with its top-left corner at the layer's origin; hit only where
// the image's hit mask is set.

#include "Core/Layer/Layer.h"

namespace render
{
class Image;
}

namespace layer
{
class ImageLayer : public Layer
{
public:
    ImageLayer();
    explicit ImageLayer(render::Image* image, bool ownsImage = true);
    ~ImageLayer() override;

    // Replaces the image (deleting the old one when owned).
    void SetImage(render::Image* image, bool ownsImage);
    render::Image* GetImage() const { return mImage; }

    VNResultEnum DrawSelf(render::Graphics& graphics) override;
    void ComputeLocalBounds() override;
    bool HitTestPoint(const math::Vec3& point) const override;

private:
    render::Image* mImage = nullptr;
    bool mOwnsImage = false;
};
} // namespace layer
