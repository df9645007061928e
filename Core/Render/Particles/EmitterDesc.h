#pragma once
// A named emitter as the effect file describes it: its emission timeline and its particle kinds.

#include "Core/Render/Particles/ParticleDesc.h"

#include <string>
#include <vector>

namespace ptc
{
struct EmitterDesc
{
    std::string name;
    float duration = 1.0f; // seconds of one emission cycle (the emitter's interval)
    bool loop = false;     // as authored: repeat the cycle, or emit once and end with the last particle
    float prewarm = 0.0f;  // seconds simulated when the emitter enters its interval
    std::vector<ParticleDesc> particles;
};
} // namespace ptc
