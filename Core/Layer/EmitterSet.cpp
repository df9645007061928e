/*
 * Holds particle emitters that are updated and drawn as one batch. mEmitters lists every emitter
 * in the order it was added and is what Update and DrawParticles walk; mOwned keeps the emitters
 * handed over by unique_ptr alive, while borrowed ones are only pointed to until Clear.
 */
#include "Core/Layer/EmitterSet.h"

#include "Core/Render/DrawParticlesParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleEmitter.h"

namespace layer
{
EmitterSet::EmitterSet() = default;
EmitterSet::~EmitterSet() = default;

void EmitterSet::Add(std::unique_ptr<render::ParticleEmitter> emitter)
{
    if (!emitter)
        return;
    // The raw pointer is taken before the move, as `emitter` is empty afterwards.
    mEmitters.push_back(emitter.get());
    mOwned.push_back(std::move(emitter));
}

void EmitterSet::AddBorrowed(render::ParticleEmitter* emitter)
{
    if (emitter)
        mEmitters.push_back(emitter);
}

void EmitterSet::Clear()
{
    mEmitters.clear();
    mOwned.clear();
}

void EmitterSet::Update(float seconds)
{
    for (render::ParticleEmitter* emitter : mEmitters)
        emitter->Update(seconds);
}

VNResultEnum EmitterSet::DrawParticles(render::Graphics& graphics)
{
    // An empty set returns VN_OK without asking the graphics to draw.
    if (mEmitters.empty())
        return VN_OK;
    return graphics.DrawParticles(mEmitters).Execute();
}
} // namespace layer
