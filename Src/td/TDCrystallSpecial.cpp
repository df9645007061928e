/*
 * Moves a gem along a quadratic curve from mFrom through mControl to mTo, with mTime as the curve
 * parameter clamped to 0..1. FlyingOut advances time until the gem lands at 1 and turns Lying.
 * Lying keeps counting, and the map collects the gem when the count passes 5. SetState(Collected)
 * restarts the curve from the gem's spot to the counter at five times the speed and ends the gem
 * past 1.
 */
#include "TDCrystallSpecial.h"

#include "SheetRecord.h"
#include "TDBullet.h"
#include "TDLevelMap.h"
#include "TDRandom.h"
#include "TDTower.h"
#include "TDUnit.h"
#include "TDWorld.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TDCrystallSpecial::TDCrystallSpecial(TDWorld& map, TDVec2 from, bool override, TDVec2 counter)
    : mCounter(counter), mWorld(map)
{
    mFrom = from;
    if (override)
    {
        mTo = {200.0f, 200.0f};
        mState = Lying;
        mTime = 1.0f;
    }
    else
    {
        // The gem lands in a random direction, 50 to 100 units away.
        float angle = Random01() * 360.0f * std::numbers::pi_v<float> / 180.0f;
        float distance = 50.0f + Random01() * 50.0f;
        mTo = {from.x + std::cos(angle) * distance, from.y + std::sin(angle) * distance};
    }
    // The control point sits halfway across in x and 25 units above the higher end, so the gem
    // hops.
    mControl = {mFrom.x + (mTo.x - mFrom.x) * 0.5f, std::min(mTo.y, mFrom.y) - 25.0f};
    UpdatePosition();
}

void TDCrystallSpecial::UpdatePosition()
{
    float t = std::clamp(mTime, 0.0f, 1.0f);
    float u = 1.0f - t;
    mPos = mFrom * (u * u) + mControl * (2.0f * t * u) + mTo * (t * t);
}

void TDCrystallSpecial::Update(float dt)
{
    if (mState == FlyingOut)
    {
        mTime += dt;
        if (mTime > 1.0f)
        {
            mTime = 1.0f;
            mState = Lying;
        }
    }
    else if (mState == Lying)
        mTime += dt;
    else if (mState == Collected)
    {
        mTime += 5.0f * dt;
        if (mTime > 1.0f)
            mAlive = false;
    }
    UpdatePosition();
}

void TDCrystallSpecial::SetState(int state)
{
    if (state == Collected)
    {
        // Time starts somewhere in -1..0 and runs at five times the speed, so each gem waits up to
        // 0.2 s before flying. The clamp keeps it still meanwhile.
        mTime = -Random01();
        mFrom = mTo;
        mTo = mCounter;
        mWorld.Tutorial("gem_collected");
    }
    mState = state;
}
