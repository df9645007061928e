#pragma once
// layer::ParticlesLayer: draws a particle emitter set at the layer's transform, always with alpha
// blending and the multiply shader. Never hit.

#include "Core/Layer/Layer.h"
#include "Core/Layer/ParticleEmitterSet.h"

namespace layer
{
class ParticlesLayer : public Layer
{
public:
    ParticlesLayer() = default;
    ~ParticlesLayer() override { SetEmitters(nullptr, false); }

    // Replaces the emitters (deleting the old set when owned).
    void SetEmitters(ParticleEmitterSet* emitters, bool owns)
    {
        if (mOwnsEmitters && mEmitters != emitters)
            delete mEmitters;
        mEmitters = emitters;
        mOwnsEmitters = emitters && owns;
    }
    ParticleEmitterSet* GetEmitters() const { return mEmitters; }

    VNResultEnum DrawSelf(render::Graphics& graphics) override;

private:
    ParticleEmitterSet* mEmitters = nullptr;
    bool mOwnsEmitters = false;
};
} // namespace layer
