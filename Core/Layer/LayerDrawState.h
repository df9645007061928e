#pragma once
// Sets up the graphics context for one layer's own drawing (its world transform, shader, colour with
// the effective opacity, blend mode) and puts the previous settings back when it goes.

#include "Core/Render/Graphics.h"

namespace layer
{
class Layer;

class LayerDrawState : base::NoCopy
{
public:
    LayerDrawState(render::Graphics& graphics, const Layer& layer, bool allowAdditive);
    ~LayerDrawState();

private:
    render::Graphics& mGraphics;
    math::Colour mColour;
    float mTint;
    int32_t mShaderKind;
    render::ShaderTextured* mShader;
    const math::Transform3D* mTransform;
    int32_t mBlendMode;
};
} // namespace layer
