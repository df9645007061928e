/*
 * Advances an active modifier's clocks, applies it whenever the time since its last application
 * passes its period, and ends it after its duration unless that is -1.
 */
#include "TDModifier.h"

void TDModifier::Update(TDUnit* target, float dt)
{
    if (!mActive)
        return;
    mSinceTick += dt;
    mElapsed += dt;
    // The test is strict and the clock restarts at 0, so the default period -1 applies on every
    // Update. Leftover time is dropped, so period 1 stepped at 0.3 s applies at 1.2 s, not 1.0 s.
    if (mPeriod < mSinceTick)
    {
        mSinceTick = 0.0f;
        Apply(target, dt);
    }
    // Runs after Apply, so the last period is still applied on the step the duration runs out.
    if (mDuration != -1.0f && mDuration < mElapsed)
        mActive = false;
}
