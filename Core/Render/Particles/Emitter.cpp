/*
 * Simulates one emitter from its EmitterDesc. Update splits elapsed time into steps of at most
 * 0.05 s. Each Step ages and moves every kind's live particles, then emits the part of the cycle
 * the step covers, wrapping or ending at duration. EmitSpan turns bursts and rates into Spawn
 * calls with birth ages, so emission does not depend on how time is sliced. CollectQuads turns
 * live particles into batched quads.
 */
#include "Core/Render/Particles/Emitter.h"

#include <algorithm>
#include <cmath>

namespace ptc
{
namespace
{
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Long frames are split so that drag and gravity stay stable after a hitch.
constexpr float kMaxStep = 0.05f;
constexpr float kPrewarmStep = 1.0f / 30.0f;

// Scrambles the seed with the salt, so each duplicate gets a different but repeatable random
// sequence.
uint64_t MixSeed(uint64_t seed, uint64_t salt)
{
    uint64_t z = seed + 0x9E3779B97F4A7C15ULL * (salt + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Clamps to 0..1 and truncates to 8 bits: 0.5 gives 127 and 1 gives 255.
uint32_t Channel(float v)
{
    return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f);
}
} // namespace

Emitter::Emitter(std::shared_ptr<const EmitterDesc> desc, uint64_t seed) : mDesc(std::move(desc))
{
    mKinds.resize(mDesc->particles.size());
    SetSeed(seed);
}

std::unique_ptr<Emitter> Emitter::Duplicate()
{
    // The copy is built from this emitter and shares its description. Its copy count is zeroed and
    // it is reseeded from this seed and the new count, so the first duplicate uses salt 1 and the
    // second salt 2.
    auto copy = std::make_unique<Emitter>(*this);
    ++mCopies;
    copy->mCopies = 0;
    copy->SetSeed(MixSeed(mSeed, mCopies));
    return copy;
}

void Emitter::SetSeed(uint64_t seed)
{
    mSeed = seed;
    mRandom.Seed(seed);
}

void Emitter::Reset()
{
    for (Kind& k : mKinds)
    {
        k.particles.clear();
        k.emitDebt = 0.0f;
    }
    mTime = 0.0f;
    mCycle = 0;
    mEmissionDone = false;
}

void Emitter::ToInterval1()
{
    Reset();
    mInInterval = true;
    // Runs prewarm seconds of simulation in 1/30 s steps, the last one shorter, so the effect
    // starts as if already running; prewarm 0 runs no step.
    for (float left = mDesc->prewarm; left > 0.0f; left -= kPrewarmStep)
        Step(std::min(left, kPrewarmStep));
}

void Emitter::Restart()
{
    Reset();
    mInInterval = true;
}

void Emitter::Stop()
{
    Reset();
    mInInterval = false;
}

void Emitter::SetLoopMode(int32_t mode)
{
    mLoopMode = (mode == LOOP_ALWAYS || mode == LOOP_ONCE) ? mode : LOOP_AS_AUTHORED;
}

bool Emitter::Loops() const
{
    if (mLoopMode == LOOP_ALWAYS)
        return true;
    if (mLoopMode == LOOP_ONCE)
        return false;
    return mDesc->loop;
}

void Emitter::SetPosition(float x, float y)
{
    // Particles that follow the emitter are shifted by the move; otherwise they stay put and only
    // new ones start at the new point.
    if (mMoveParticles)
    {
        const float dx = x - mX, dy = y - mY;
        for (Kind& k : mKinds)
            for (Particle& p : k.particles)
            {
                p.x += dx;
                p.y += dy;
            }
    }
    mX = x;
    mY = y;
}

bool Emitter::Update(float milliseconds)
{
    if (!mInInterval)
        return false;
    float left = milliseconds / 1000.0f;
    if (!(left > 0.0f)) // negative or NaN time does nothing
        left = 0.0f;
    // For example 120 ms runs steps of 0.05, 0.05 and 0.02 s.
    while (left > 0.0f)
    {
        const float step = std::min(left, kMaxStep);
        Step(step);
        left -= step;
    }
    // Keeps running while it can still emit or any particle lives; after that Update returns false
    // until Restart or ToInterval1.
    const bool emitting = !mInterrupt && !mEmissionDone;
    if (emitting || ParticleCount() > 0)
        return true;
    mInInterval = false;
    return false;
}

void Emitter::Step(float dt)
{
    for (size_t k = 0; k < mKinds.size(); ++k)
    {
        const ParticleDesc& d = mDesc->particles[k];
        // Drag removes a share of speed per second: drag 10 over a 0.05 s step keeps half, and the
        // floor at 0 stops a large drag from reversing motion.
        const float keep = std::max(0.0f, 1.0f - d.drag * dt);
        const float gx = d.gravityX * dt, gy = d.gravityY * dt;
        std::vector<Particle>& ps = mKinds[k].particles;
        size_t w = 0;
        for (size_t i = 0; i < ps.size(); ++i)
        {
            Particle p = ps[i];
            p.age += dt;
            // Expired particles are dropped by not copying them down; the write index keeps the
            // survivors in order.
            if (p.age * p.invLife >= 1.0f)
                continue;
            p.vx = (p.vx + gx) * keep;
            p.vy = (p.vy + gy) * keep;
            p.x += p.vx * dt;
            p.y += p.vy * dt;
            p.angle += p.spin * dt;
            ps[w++] = p;
        }
        ps.resize(w);
    }

    if (mInterrupt || mEmissionDone)
        return;
    const float duration = mDesc->duration;
    float from = mTime;
    float done = 0.0f; // seconds of this step already emitted
    // Splits the step where it crosses the cycle end: with duration 1, time 0.98 and a 0.05 s
    // step, it emits 0.98..1 at offset 0, wraps, then emits 0..0.03 at offset 0.02 and leaves time
    // at 0.03.
    while (true)
    {
        if (from >= duration)
        {
            if (!Loops())
            {
                mEmissionDone = true;
                break;
            }
            from = 0.0f;
            ++mCycle;
        }
        if (done >= dt)
            break;
        const float span = std::min(dt - done, duration - from);
        EmitSpan(from, from + span, done, dt);
        from += span;
        done += span;
    }
    mTime = from;
}

// Emits what falls in [from, to) of the cycle; `offset` is where that span starts inside the step
// of length `stepLength`, so each new particle is aged by the part of the step after its birth.
void Emitter::EmitSpan(float from, float to, float offset, float stepLength)
{
    for (size_t k = 0; k < mKinds.size(); ++k)
    {
        const ParticleDesc& d = mDesc->particles[k];
        for (const ParticleDesc::Burst& b : d.bursts)
            if (b.time >= from && b.time < to)
                Spawn(k, b.count, stepLength - (offset + b.time - from), 0.0f);
        if (d.rate > 0.0f)
        {
            Kind& kind = mKinds[k];
            // Fractions carry over between spans: rate 30 over 0.05 s adds 1.5, spawns 1 and keeps
            // 0.5.
            kind.emitDebt += d.rate * (to - from);
            // The epsilon keeps float sums such as 30 x (20 / 30) from losing a particle.
            const float whole = std::floor(kind.emitDebt + 1e-4f);
            kind.emitDebt -= whole;
            const uint32_t n = static_cast<uint32_t>(whole);
            if (n > 0)
            {
                const float gap = (to - from) / static_cast<float>(n);
                // The n births are spread evenly with the last at the span's end: 2 over a whole
                // 0.05 s step get ages 0.025 and 0.
                Spawn(k, n, stepLength - offset - gap, gap);
            }
        }
    }
}

void Emitter::Spawn(size_t kindIndex, uint32_t count, float firstAge, float ageStep)
{
    const ParticleDesc& d = mDesc->particles[kindIndex];
    std::vector<Particle>& ps = mKinds[kindIndex].particles;
    const float baseDirection = d.direction + mDirection;
    // Stops at maxParticles; the rest of the count is dropped.
    for (uint32_t i = 0; i < count && ps.size() < d.maxParticles; ++i)
    {
        const float age = std::max(0.0f, firstAge - ageStep * static_cast<float>(i));
        Particle p;
        const float life = mRandom.Range(d.lifeMin, d.lifeMax);
        p.invLife = 1.0f / life;
        // Degrees, with the spread centred: direction 90 with spread 30 gives about 75 to 105.
        const float angle = (baseDirection + mRandom.Range(-0.5f, 0.5f) * d.spread) * kDegToRad;
        const float speed = mRandom.Range(d.speedMin, d.speedMax);
        p.vx = std::cos(angle) * speed;
        p.vy = std::sin(angle) * speed;
        float ox = 0.0f, oy = 0.0f;
        switch (d.shape)
        {
        case SpawnShape::Point:
            break;
        case SpawnShape::Circle:
        case SpawnShape::Ring:
        {
            // The square root spreads circle points evenly over the area; a ring puts them on the
            // rim.
            const float r = d.shape == SpawnShape::Ring ? d.shapeA : d.shapeA * std::sqrt(mRandom.Unit());
            const float a = mRandom.Unit() * 360.0f * kDegToRad;
            ox = std::cos(a) * r;
            oy = std::sin(a) * r;
            break;
        }
        case SpawnShape::Rect:
            ox = mRandom.Range(-0.5f, 0.5f) * d.shapeA;
            oy = mRandom.Range(-0.5f, 0.5f) * d.shapeB;
            break;
        case SpawnShape::Line:
        {
            const float s = mRandom.Range(-0.5f, 0.5f) * d.shapeA;
            const float a = baseDirection * kDegToRad;
            ox = -std::sin(a) * s;
            oy = std::cos(a) * s;
            break;
        }
        }
        p.spin = mRandom.Range(d.spinMin, d.spinMax);
        p.angle = mRandom.Range(d.angleMin, d.angleMax) + p.spin * age;
        p.sizeScale = mRandom.Range(d.sizeScaleMin, d.sizeScaleMax);
        p.age = age;
        if (age * p.invLife >= 1.0f)
            continue;
        // Advanced by its age along its velocity, without gravity or drag for that part of the
        // step.
        p.x = mX + ox + p.vx * age;
        p.y = mY + oy + p.vy * age;
        ps.push_back(p);
    }
}

size_t Emitter::ParticleCount() const
{
    size_t n = 0;
    for (const Kind& k : mKinds)
        n += k.particles.size();
    return n;
}

void Emitter::CollectQuads(std::vector<RenderBatch>& batches, std::vector<ParticleQuad>& quads) const
{
    for (size_t k = 0; k < mKinds.size(); ++k)
    {
        const std::vector<Particle>& ps = mKinds[k].particles;
        if (ps.empty())
            continue;
        const ParticleDesc& d = mDesc->particles[k];
        // One batch per non-empty kind, with its atlas, blend flag and range in `quads`; both
        // vectors are appended to, not cleared.
        batches.push_back(
            {d.atlas, d.additive, static_cast<uint32_t>(quads.size()), static_cast<uint32_t>(ps.size())});
        quads.reserve(quads.size() + ps.size());
        for (const Particle& p : ps)
        {
            const float t = p.age * p.invLife;
            const float h = 0.5f * d.size.Evaluate(t) * p.sizeScale;
            float c = 1.0f, s = 0.0f;
            // Aligned particles face along their velocity, and a still one is drawn unrotated;
            // others use their angle in degrees.
            if (d.align)
            {
                const float len = std::sqrt(p.vx * p.vx + p.vy * p.vy);
                if (len > 0.0f)
                {
                    c = p.vx / len;
                    s = p.vy / len;
                }
            }
            else if (p.angle != 0.0f)
            {
                c = std::cos(p.angle * kDegToRad);
                s = std::sin(p.angle * kDegToRad);
            }
            // Corners (-h,-h), (h,-h), (h,h), (-h,h) rotated by (c, s).
            const float ax = (c - s) * h, ay = (s + c) * h; // rotated (h, h)
            const float bx = (c + s) * h, by = (s - c) * h; // rotated (h, -h)
            ParticleQuad q;
            q.x[0] = p.x - ax, q.y[0] = p.y - ay;
            q.x[1] = p.x + bx, q.y[1] = p.y + by;
            q.x[2] = p.x + ax, q.y[2] = p.y + ay;
            q.x[3] = p.x - bx, q.y[3] = p.y - by;
            q.u[0] = d.u0, q.v[0] = d.v0;
            q.u[1] = d.u1, q.v[1] = d.v0;
            q.u[2] = d.u1, q.v[2] = d.v1;
            q.u[3] = d.u0, q.v[3] = d.v1;
            q.argb = Channel(d.alpha.Evaluate(t)) << 24 | Channel(d.red.Evaluate(t)) << 16 |
                     Channel(d.green.Evaluate(t)) << 8 | Channel(d.blue.Evaluate(t));
            quads.push_back(q);
        }
    }
}
} // namespace ptc
