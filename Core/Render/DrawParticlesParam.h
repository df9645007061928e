#pragma once
// Payload of a particles draw (Graphics::DrawParticles): the emitters to draw and where to put the
// number of particles drawn. The parameter's transform applies to the generated quads.

#include "Core/Render/DrawParam.h"

#include <vector>

namespace render
{
class Graphics;
class ParticleEmitter;

struct DrawParticlesParam
{
    Graphics* graphics = nullptr;
    std::vector<ParticleEmitter*> emitters;
    uint32_t* drawn = nullptr; // optional

    VNResultEnum Execute(DrawParam& param);
};
} // namespace render
