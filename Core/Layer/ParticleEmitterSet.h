#pragma once
// layer::ParticleEmitterSet: what a ParticlesLayer draws: the particle system's emitters behind one
// drawing call, so that layers do not depend on the particle library.

#include "Core/Base/Types.h"

namespace render
{
class Graphics;
}

namespace layer
{
class ParticleEmitterSet
{
public:
    virtual ~ParticleEmitterSet() = default;
    // Draws the live particles through the context's current transform, colour and shader.
    virtual VNResultEnum DrawParticles(render::Graphics& graphics) = 0;
};
} // namespace layer
