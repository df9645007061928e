#pragma once
// One running emitter: its particles, its timeline and its place on the screen.
//
// Timeline: an emitter enters its interval (ToInterval1 or Restart) and emits for one cycle of the
// authored duration. Looping, the cycle repeats; once, it stops emitting at the end of the cycle.
// With the interrupt set it emits nothing more. It is alive while it is in its interval and either
// still emits or still has particles; Update reports the end, and the emitter leaves its interval.

#include "Core/Render/Particles/EmitterDesc.h"
#include "Core/Render/Particles/Random.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ptc
{
// One particle ready to draw: corners clockwise from top-left (before rotation) and ARGB colour.
struct ParticleQuad
{
    float x[4];
    float y[4];
    float u[4];
    float v[4];
    uint32_t argb;
};

// A run of quads drawn with one atlas and one blend mode.
struct RenderBatch
{
    int32_t atlas;
    bool additive;
    uint32_t first; // index of the first quad
    uint32_t count;
};

enum LoopMode : int32_t
{
    LOOP_AS_AUTHORED = 0,
    LOOP_ALWAYS = 1,
    LOOP_ONCE = 2,
};

class Emitter
{
public:
    Emitter(std::shared_ptr<const EmitterDesc> desc, uint64_t seed);

    // An independent copy in the same state, with a generator of its own (seeded from this one's
    // seed and its count of copies, so a run stays reproducible).
    std::unique_ptr<Emitter> Duplicate();

    const EmitterDesc& Desc() const { return *mDesc; }
    void SetSeed(uint64_t seed);

    // Drops all particles, starts the cycle at 0 and simulates the authored prewarm time.
    void ToInterval1();
    // Drops all particles and starts the cycle at 0 without prewarm.
    void Restart();
    // Drops all particles and leaves the interval.
    void Stop();
    bool InInterval() const { return mInInterval; }
    // In the interval and still in its first cycle.
    bool IsInterval1() const { return mInInterval && mCycle == 0; }

    // Stops emission; the emitter ends when its last particle dies.
    void SetInterrupt(bool interrupt) { mInterrupt = interrupt; }
    bool IsInterrupt() const { return mInterrupt; }

    void SetLoopMode(int32_t mode);
    int32_t GetLoopMode() const { return mLoopMode; }
    bool Loops() const;

    // true: live particles move with the emitter; false: they stay where they were emitted.
    void SetPositionMode(bool moveParticles) { mMoveParticles = moveParticles; }
    bool GetPositionMode() const { return mMoveParticles; }
    void SetPosition(float x, float y);
    float GetX() const { return mX; }
    float GetY() const { return mY; }
    // Degrees added to every particle kind's authored direction.
    void SetDirection(float degrees) { mDirection = degrees; }
    float GetDirection() const { return mDirection; }

    // Interpolation on: Update takes the time it is given. Off: the caller passes GetUpdateTime().
    void SetInterpolationMode(bool on) { mInterpolation = on; }
    bool IsInterpolationMode() const { return mInterpolation; }
    static constexpr float GetUpdateTime() { return 1000.0f / 60.0f; }

    // Advances by `milliseconds`; false when the emitter is not (or no longer) alive.
    bool Update(float milliseconds);

    size_t ParticleCount() const;
    // Appends one batch per particle kind that has live particles, and the quads they refer to.
    void CollectQuads(std::vector<RenderBatch>& batches, std::vector<ParticleQuad>& quads) const;

private:
    struct Particle
    {
        float x, y, vx, vy;
        float age, invLife;
        float angle, spin; // degrees, degrees per second
        float sizeScale;
    };

    struct Kind
    {
        std::vector<Particle> particles;
        float emitDebt = 0.0f; // fractional particles owed by the rate
    };

    void Reset();
    void Step(float dt);
    void EmitSpan(float from, float to, float dt, float stepEnd);
    void Spawn(size_t kindIndex, uint32_t count, float ageAtEnd, float ageStep);

    std::shared_ptr<const EmitterDesc> mDesc;
    std::vector<Kind> mKinds;
    Random mRandom;
    uint64_t mSeed = 0;
    uint32_t mCopies = 0;

    float mTime = 0.0f; // seconds into the current cycle
    uint32_t mCycle = 0;
    bool mInInterval = false;
    bool mEmissionDone = false;
    bool mInterrupt = false;
    int32_t mLoopMode = LOOP_AS_AUTHORED;
    bool mMoveParticles = false;
    bool mInterpolation = true;
    float mX = 0.0f, mY = 0.0f;
    float mDirection = 0.0f;
};
} // namespace ptc
