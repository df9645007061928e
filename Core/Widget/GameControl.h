#pragma once
// gui::GameControl: a layer built from a layout by itself: the layers it creates are its children
// (deleted with it), and it keeps the rectangle covering the images it placed.

#include "Core/Layer/Layer.h"
#include "Core/Widget/GameControlHelper.h"

namespace gui
{
class GameControl : public layer::Layer, public GameControlHelper
{
public:
    VNResultEnum CreateImageLayer(WStringView name, int32_t mode, layer::Layer* parent,
                                  layer::ImageLayer** out) override;

    // The placed images' rectangle in this layer's space; empty before any.
    const math::Box3& GetImageRect() const { return mImageRect; }

private:
    math::Box3 mImageRect;
};
} // namespace gui
