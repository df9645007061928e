/*
 * Each Apply evaluates the track's envelopes at one time and hands the results to the layer's
 * setters: motion always, colour and tint only for tracks with colour envelopes.
 */
#include "Core/Animation/LayerAnim.h"

#include "Core/Animation/AnimData.h"
#include "Core/Layer/Layer.h"

#include <algorithm>

namespace animation
{
void LayerAnim::Apply(float t)
{
    const auto& m = mTrack.motion;
    // The setters mark the layer changed only where a value differs.
    mLayer.SetPosition(
        {m[ENV_POSITION_X].Evaluate(t), m[ENV_POSITION_Y].Evaluate(t), m[ENV_POSITION_Z].Evaluate(t)});
    // The rotation vector is pitch, heading, bank, not the envelope order of heading, pitch, bank.
    mLayer.SetRotation({m[ENV_PITCH].Evaluate(t), m[ENV_HEADING].Evaluate(t), m[ENV_BANK].Evaluate(t)});
    mLayer.SetScale({m[ENV_SCALE_X].Evaluate(t), m[ENV_SCALE_Y].Evaluate(t), m[ENV_SCALE_Z].Evaluate(t)});
    // Dissolve 0 is fully opaque; clamping makes a dissolve of 1.3 give opacity 0 rather than a
    // negative value.
    mLayer.SetOpacity(1.0f - std::clamp(m[ENV_DISSOLVE].Evaluate(t), 0.0f, 1.0f));
    // Without colour envelopes the layer's colour and tint are left as they were.
    if (mTrack.hasColour)
    {
        const auto& c = mTrack.colour;
        mLayer.SetColour(std::clamp(c[0].Evaluate(t), 0.0f, 1.0f), std::clamp(c[1].Evaluate(t), 0.0f, 1.0f),
                         std::clamp(c[2].Evaluate(t), 0.0f, 1.0f));
        mLayer.SetTint(std::clamp(c[3].Evaluate(t), 0.0f, 1.0f));
    }
}
} // namespace animation
