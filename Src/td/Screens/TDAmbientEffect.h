#pragma once
// A decoration effect of the map (butterflies, snow) at one of the layout's "fx" points. A looping
// effect is started once; a non-looping one is replayed whenever its period has passed.

#include "TDEffect.h"

#include <memory>

class TDAmbientEffect
{
public:
    // Null when the particle system has no such effect. `period` is the replay period in seconds.
    static std::unique_ptr<TDAmbientEffect> Create(const std::string& name, TDVec2 pos, bool loop,
                                                   float period);

    void Update(float dt);
    void Stop();
    void Draw(render::Graphics& graphics) { mEffect->Draw(graphics); }
    TDEffect& Effect() { return *mEffect; }

private:
    TDAmbientEffect(std::unique_ptr<TDEffect> effect, bool loop, float period);

    std::unique_ptr<TDEffect> mEffect;
    bool mLoop;
    float mPeriod;
    float mTimer = 0.0f;
    bool mStarted = false;
    bool mStopped = false;
};
