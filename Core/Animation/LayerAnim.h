#pragma once
// animation::LayerAnim: plays one animation track on one layer: position, rotation (pitch about x,
// heading about y, bank about z), scale, opacity from dissolve, and colour and tint when the track
// has colour envelopes. Neither the track nor the layer is owned.

#include "Core/Animation/Anim.h"

namespace layer
{
class Layer;
}

namespace animation
{
struct AnimTrack;

class LayerAnim : public Anim
{
public:
    LayerAnim(const AnimTrack& track, layer::Layer& layer) : mTrack(track), mLayer(layer) {}
    void Apply(float time) override;

private:
    const AnimTrack& mTrack;
    layer::Layer& mLayer;
};
} // namespace animation
