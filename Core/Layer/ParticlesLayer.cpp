/*
 * Draws the emitter set inside a LayerDrawState, forcing shader kind 1 afterwards, even on tinted
 * layers.
 */
#include "Core/Layer/ParticlesLayer.h"

#include "Core/Layer/LayerDrawState.h"

namespace layer
{
VNResultEnum ParticlesLayer::DrawSelf(render::Graphics& graphics)
{
    if (!mEmitters)
        return VN_OK;
    LayerDrawState state(graphics, *this, false);
    graphics.SetShaderKind(1);
    return mEmitters->DrawParticles(graphics);
}
} // namespace layer
