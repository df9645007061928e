#pragma once
// The beam of a beam tower: a row of looping emitters of one effect, one per 30 pixels, from the
// tower's muzzle to the held unit. The row grows towards its full length over the first 0.1 s and
// follows both ends, adding or dropping one emitter per step as the distance changes.

#include "td/TDVec2.h"

#include <memory>
#include <string>
#include <vector>

namespace render
{
class Graphics;
}
class TDEffect;

class TDBeamParticle
{
public:
    static constexpr float kSpacing = 30.0f;

    explicit TDBeamParticle(std::string effect);
    ~TDBeamParticle();

    void SetEnds(TDVec2 start, TDVec2 end);
    void Update(float dt);
    // Lets every emitter run out; the beam is dead once they have.
    void Stop();
    bool IsStopped() const { return mStopped; }
    // False once stopped and every emitter has run out, or when the effect does not exist.
    bool IsAlive() const;
    void Draw(render::Graphics& graphics);

    size_t EmitterCount() const { return mEmitters.size(); }
    float Grow() const { return mGrow; }
    // Heading of the beam in the towers' convention (degrees).
    float Angle() const { return mAngle; }

private:
    void Place();

    std::string mEffect;
    std::vector<std::unique_ptr<TDEffect>> mEmitters;
    TDVec2 mStart;
    TDVec2 mEnd;
    float mGrow = 0.0f;
    float mAngle = 0.0f;
    bool mStopped = false;
    bool mMissing = false;
};
