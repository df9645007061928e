/*
 * Draws a list of particle emitters as one draw-parameter payload, and builds that payload for
 * Graphics.
 */
#include "Core/Render/DrawParticlesParam.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleEmitter.h"

namespace render
{
VNResultEnum DrawParticlesParam::Execute(DrawParam& param)
{
    uint32_t total = 0;
    VNResultEnum result = VN_OK;
    // Null entries are skipped. The loop stops at the first failing emitter, whose count still
    // joins the total, and that failure is returned.
    for (ParticleEmitter* emitter : emitters)
    {
        if (!emitter)
            continue;
        uint32_t n = 0;
        result = emitter->Draw(*graphics, param, &n);
        total += n;
        if (result != VN_OK)
            break;
    }
    if (drawn)
        *drawn = total;
    return result;
}

DrawUntransformedParam<DrawParticlesParam> Graphics::DrawParticles(ParticleEmitter& emitter, uint32_t* drawn)
{
    // A single emitter becomes a one-element list, so both overloads share Execute.
    return DrawUntransformedParam<DrawParticlesParam>(DrawParticlesParam{this, {&emitter}, drawn});
}

DrawUntransformedParam<DrawParticlesParam>
Graphics::DrawParticles(const std::vector<ParticleEmitter*>& emitters, uint32_t* drawn)
{
    return DrawUntransformedParam<DrawParticlesParam>(DrawParticlesParam{this, emitters, drawn});
}
} // namespace render
