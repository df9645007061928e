#pragma once
// layer::EmitterSet: the particle system's emitters as a ParticleEmitterSet, so that a
// ParticlesLayer can show effects made by render::ParticleSystem. Emitters are added owned or
// borrowed; all of them are drawn in one call, in the order they were added.

#include "Core/Layer/ParticleEmitterSet.h"

#include <memory>
#include <vector>

namespace render
{
class ParticleEmitter;
}

namespace layer
{
class EmitterSet : public ParticleEmitterSet
{
public:
    EmitterSet();
    ~EmitterSet() override;

    void Add(std::unique_ptr<render::ParticleEmitter> emitter);
    // Not owned: the caller keeps it alive while it is in the set.
    void AddBorrowed(render::ParticleEmitter* emitter);
    void Clear();
    // Advances every emitter by `seconds`.
    void Update(float seconds);

    size_t GetCount() const { return mEmitters.size(); }
    render::ParticleEmitter* Get(size_t index) const { return mEmitters[index]; }

    VNResultEnum DrawParticles(render::Graphics& graphics) override;

private:
    std::vector<render::ParticleEmitter*> mEmitters;
    std::vector<std::unique_ptr<render::ParticleEmitter>> mOwned;
};
} // namespace layer
