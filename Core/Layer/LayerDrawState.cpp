/*
 * Saves the graphics context's colour, tint, shader, transform and blend mode, then applies the
 * layer's settings, and restores the saved ones in the destructor. An instance held on the stack
 * therefore scopes one layer's own drawing.
 */
#include "Core/Layer/LayerDrawState.h"

#include "Core/Layer/Layer.h"

namespace layer
{
LayerDrawState::LayerDrawState(render::Graphics& graphics, const Layer& layer, bool allowAdditive)
    : mGraphics(graphics), mColour(graphics.GetColour()), mTint(graphics.GetTint()),
      mShaderKind(graphics.GetShaderKind()), mShader(graphics.GetTexturedShader()),
      mTransform(graphics.GetTransform()), mBlendMode(graphics.GetBlendMode())
{
    graphics.SetTransform(&layer.GetWorldTransform());
    if (layer.GetUseTint())
    {
        graphics.SetShaderKind(2);
        graphics.SetTint(layer.GetTint());
    }
    else
        graphics.SetShaderKind(1);
    const float* c = layer.GetColour();
    // Alpha is the effective opacity, so the opacity of ancestors is applied too.
    graphics.SetColour(c[0], c[1], c[2], layer.GetEffectiveOpacity());
    // Additive blending needs both the caller's permission and the layer's flag; ParticlesLayer
    // passes false.
    graphics.SetBlendMode(allowAdditive && layer.IsAdditive() ? render::BLEND_ADDITIVE : render::BLEND_ALPHA);
}

LayerDrawState::~LayerDrawState()
{
    mGraphics.SetColour(mColour);
    mGraphics.SetTint(mTint);
    if (mShaderKind == 0)
        mGraphics.SetShader(mShader);
    else
        mGraphics.SetShaderKind(mShaderKind);
    mGraphics.SetTransform(mTransform);
    mGraphics.SetBlendMode(mBlendMode);
}
} // namespace layer
