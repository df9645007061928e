/*
 * Owns one particle emitter made by the shared particle system under an effect name. Create
 * returns null when the system gives none. Position, direction, loop and start calls go straight
 * to the emitter. Update scales time by mTimeScale and adds it to mElapsed. Draw skips a stopped
 * emitter.
 */
#include "TDEffect.h"

#include "Core/Render/DrawParticlesParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"

std::unique_ptr<TDEffect> TDEffect::Create(const std::string& name)
{
    auto emitter = render::ParticleSystem::Instance().CreateEmitter(name);
    if (!emitter)
        return nullptr;
    return std::unique_ptr<TDEffect>(new TDEffect(name, std::move(emitter)));
}

TDEffect::TDEffect(std::string name, std::unique_ptr<render::ParticleEmitter> emitter)
    : mName(std::move(name)), mEmitter(std::move(emitter))
{
}

TDEffect::~TDEffect() = default;

void TDEffect::SetPosition(TDVec2 pos, bool moveParticles)
{
    mPos = pos;
    mEmitter->SetPosition(pos.x, pos.y, moveParticles);
}

void TDEffect::SetDirection(float degrees)
{
    mEmitter->SetDirection(degrees);
}

void TDEffect::SetLoop(bool loop)
{
    mEmitter->SetLoopMode(loop ? 1 : 2);
}

void TDEffect::Start()
{
    mEmitter->Restart();
}

void TDEffect::Stop()
{
    // Only a playing emitter moves to finishing, so Stop on an emitter in any other state changes
    // nothing.
    if (mEmitter->GetState() == render::ParticleEmitter::STATE_PLAYING)
        mEmitter->SetState(render::ParticleEmitter::STATE_FINISHING);
}

void TDEffect::Update(float dt)
{
    float scaled = mTimeScale * dt;
    mElapsed += scaled;
    mEmitter->Update(scaled);
}

bool TDEffect::IsRunning() const
{
    // The finishing state counts as running, so Draw and the beam keep an emitter until it reaches
    // stopped.
    return mEmitter->GetState() != render::ParticleEmitter::STATE_STOPPED;
}

void TDEffect::Draw(render::Graphics& graphics)
{
    if (IsRunning())
        graphics.DrawParticles(*mEmitter).Execute();
}
