/*
 * Wraps one named particle effect placed at a map point and drives its replays. Create returns
 * null when the effect cannot be made. Update starts the effect on its first call, then restarts a
 * non-looping one whenever more than mPeriod seconds have passed.
 */
#include "TDAmbientEffect.h"

std::unique_ptr<TDAmbientEffect> TDAmbientEffect::Create(const std::string& name, TDVec2 pos, bool loop,
                                                         float period)
{
    auto effect = TDEffect::Create(name);
    if (!effect)
        return nullptr;
    effect->SetPosition(pos);
    effect->SetLoop(loop);
    return std::unique_ptr<TDAmbientEffect>(new TDAmbientEffect(std::move(effect), loop, period));
}

TDAmbientEffect::TDAmbientEffect(std::unique_ptr<TDEffect> effect, bool loop, float period)
    : mEffect(std::move(effect)), mLoop(loop), mPeriod(period)
{
}

void TDAmbientEffect::Update(float dt)
{
    // Once stopped, the effect is only updated and never restarted.
    if (mStopped)
    {
        mEffect->Update(dt);
        return;
    }
    mTimer += dt;
    if (!mStarted || (!mLoop && mTimer > mPeriod))
    {
        mStarted = true;
        mTimer = 0.0f;
        mEffect->Start();
    }
    mEffect->Update(dt);
}

void TDAmbientEffect::Stop()
{
    mStopped = true;
    mEffect->Stop();
}
