/*
 * Creates image layers through the helper and grows the image rectangle by each new image's two
 * corners, so the rectangle covers every image placed this way.
 */
#include "Core/Widget/GameControl.h"

#include "Core/Layer/ImageLayer.h"
#include "Core/Render/Image.h"

namespace gui
{
VNResultEnum GameControl::CreateImageLayer(WStringView name, int32_t mode, layer::Layer* parent,
                                           layer::ImageLayer** out)
{
    layer::ImageLayer* l = nullptr;
    // Without a parent the layer goes under this control; a failed call or a layer without an
    // image leaves the rectangle unchanged.
    VNResultEnum r = GameControlHelper::CreateImageLayer(name, mode, parent ? parent : this, &l);
    if (r == VN_OK && l && l->GetImage())
    {
        math::Vec3 p = l->GetPosition();
        mImageRect.Add(p);
        mImageRect.Add(p + math::Vec3(static_cast<float>(l->GetImage()->Width()),
                                      static_cast<float>(l->GetImage()->Height()), 0));
    }
    if (out)
        *out = l;
    return r;
}
} // namespace gui
