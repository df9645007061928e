#pragma once
// One particle effect of the level: an emitter of the named effect made through the particle
// system, with a time scale (1 unless a caller stretches the effect) and the time it has run.

#include "td/TDVec2.h"

#include <memory>
#include <string>

namespace render
{
class Graphics;
class ParticleEmitter;
} // namespace render

class TDEffect
{
public:
    // The named effect, or null when the particle system has no such effect.
    static std::unique_ptr<TDEffect> Create(const std::string& name);
    ~TDEffect();

    // `moveParticles`: the particles already emitted move along.
    void SetPosition(TDVec2 pos, bool moveParticles = false);
    void SetDirection(float degrees);
    void SetLoop(bool loop);
    void Start();
    // Stops emitting; the effect runs out when its last particle dies.
    void Stop();
    void Update(float dt);
    bool IsRunning() const;
    void Draw(render::Graphics& graphics);

    const std::string& Name() const { return mName; }
    TDVec2 Position() const { return mPos; }
    float Elapsed() const { return mElapsed; }
    render::ParticleEmitter& Emitter() { return *mEmitter; }

    float mTimeScale = 1.0f;
    // What keeps a looping effect going (the owner's code; 0: nothing, it plays once).
    int mHold = 0;

private:
    TDEffect(std::string name, std::unique_ptr<render::ParticleEmitter> emitter);

    std::string mName;
    std::unique_ptr<render::ParticleEmitter> mEmitter;
    TDVec2 mPos;
    float mElapsed = 0.0f;
};
