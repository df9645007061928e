/*
 * Moves one tower shot each step and decides when and whom it hits. The tower constructor copies
 * the firing level's record, looks up its ammo row, aims at the target's drawn position and, for
 * rotating towers with art, shifts the start point by the frame's marks. Update then takes one of
 * four paths: ammo 2003 climbs and follows a three-point curve, a speed of -1 hits at once, aimed
 * shots home on the target, and the rest fly straight to the aim point and burst over every unit
 * within the ammo radius. A shot ends by clearing mAlive, and the bullet list removes it after the
 * step.
 */
#include "TDBullet.h"

#include "SheetRecord.h"
#include "TDLevelMap.h"
#include "TDModifiers.h"
#include "TDTower.h"
#include "TDUnit.h"
#include "TDWorld.h"

#include <cmath>
#include <numbers>

// Without a tower, the base Update ends the bullet on its first step.
TDBullet::TDBullet(TDWorld& map) : mWorld(map) {}

TDBullet::TDBullet(TDWorld& map, TDTower* tower, TDUnit* target) : mWorld(map)
{
    const SheetRecord& level = tower->Level();
    mRecord = &level;
    mAmmo = map.FindRecord(level.ammoid);
    mAimPoint = target->mDrawPos;
    mTower = tower;
    mTarget = target;
    mPos = tower->mPos;
    if (level.rotating && level.animations)
    {
        // Frame of the shooting mark. Direction 0 uses frame 0, and direction d otherwise uses 32
        // - d (d = 8 gives frame 24). A direction outside 0..31 counts as 0.
        int d = tower->mDirection;
        if (d < 0 || d > 31)
            d = 0;
        int k = 32 - d;
        if (k > 31)
            k = 0;
        TDVec2 size = level.animations->FrameSize();
        TDVec2 b = level.animations->Mark("base_point", 0);
        TDVec2 s = level.animations->Mark("s_point", k);
        // The start moves by the base and shooting marks' offsets from the frame centre, so the
        // shot leaves from the mark, not the spot.
        mPos.x += (size.x / 2.0f - b.x) + (size.x / 2.0f - s.x);
        mPos.y -= (size.y / 2.0f - s.y) - (size.y / 2.0f - b.y);
    }
    mDir = (mAimPoint - mPos).Normalised();
    mSpeed = level.speed;
    if (level.ammoid == 2003)
        mPos.y -= 15.0f;
}

float TDBullet::HeadingOf(TDVec2 dir)
{
    // Example: (1, 0) gives 90 - 90 = 0, which is below 90, so the result is 270. (0, 1) gives
    // -90, so the result is 180. Results fall in 0..360.
    float h = std::atan2(dir.x, dir.y) * 180.0f / std::numbers::pi_v<float> - 90.0f;
    return h >= 90.0f ? h - 90.0f : h + 270.0f;
}

void TDBullet::HitEffect(TDVec2 at)
{
    // Tower-less shots and ammo without an onHit effect make no sound and no effect.
    if (!mTower || !mAmmo || mAmmo->onHit.empty())
        return;
    mWorld.PlaySound("ammo" + std::to_string(mAmmo->id) + "hit");
    mWorld.Effect(mAmmo->onHit, at);
}

void TDBullet::Update(float dt)
{
    mAnimTime += dt;
    mFlightTime += dt;
    if (!mTower)
    {
        mAlive = false;
        return;
    }
    const SheetRecord& level = *mRecord;
    float ammoR = mAmmo ? mAmmo->r : 0.0f;

    // Ammo 2003 is lobbed. Phase 0 climbs for half a second, phase 1 follows a quadratic curve for
    // one second, and phase 4 has landed.
    if (level.ammoid == 2003)
    {
        if (mPhase == 0)
        {
            if (!mTarget)
            {
                mAlive = false;
                return;
            }
            if (mFlightTime < 0.5f)
                mPos.y -= dt * mSpeed;
            else
            {
                mFlightTime = 0.0f;
                mPhase = 1;
                TDVec2 start = mPos;
                TDVec2 end = mTarget->mDrawPos;
                mArcPoints[0] = start;
                // Example: from (0, 100) to (100, 200) the control point is (50, 100 - 50 - 35) =
                // (50, 15), which bends the curve upward.
                mArcPoints[1] = {start.x + 0.5f * (end.x - start.x),
                                 start.y - 0.5f * (end.y - start.y) - 35.0f};
                mArcPoints[2] = end;
            }
        }
        else if (mPhase == 1)
        {
            // The flight time is the curve parameter, 0 to 1 over one second. The heading follows
            // the step just moved.
            if (mFlightTime <= 1.0f)
            {
                float t = mFlightTime;
                float u = 1.0f - t;
                TDVec2 prev = mPos;
                mPos = mArcPoints[0] * (u * u) + mArcPoints[1] * (2.0f * t * u) + mArcPoints[2] * (t * t);
                mHeading = HeadingOf((mPos - prev).Normalised());
            }
            else
            {
                mPhase = 4;
                mFlightTime = 0.0f;
                mPos = mArcPoints[2];
            }
        }
        // While the ammo has its own animation, the curve alone carries the shot until it lands.
        // Without one, every step also falls through to the checks below.
        if (mPhase != 4 && mAmmo && mAmmo->animations)
            return;
    }

    // A speed of -1 means an instant hit on the target, with no flight.
    if (level.speed == -1.0f)
    {
        if (mTarget)
            mTarget->Hit(*this, true);
        mAlive = false;
        return;
    }

    if (level.aimed)
    {
        // A homing shot whose target is gone or out of the tower's range leaves a blast modifier
        // in the area instead of hitting.
        if (!mTarget || TDDistance(mTarget->mDrawPos, mTower->mPos) > mTower->Range())
        {
            mWorld.AddAreaModifier(std::make_unique<BlastModifier>(mWorld, *this));
            mAlive = false;
            return;
        }
        // Homing shots hit within 10 units of the target's logical position. The position is not
        // the drawn one the shot was aimed at.
        if (TDDistance(mPos, mTarget->mPos) < 10.0f)
        {
            mTarget->Hit(*this, true);
            HitEffect(mPos);
            mAlive = false;
            return;
        }
        mDir = (mTarget->mPos - mPos).Normalised();
        mPos = mPos + mDir * (mSpeed * dt);
        mHeading = HeadingOf(mDir);
        return;
    }

    // A straight shot ends silently once it passes the tower's range. Within 10 units of the aim
    // point it bursts.
    mPos = mPos + mDir * (mSpeed * dt);
    if (TDDistance(mPos, mTower->mPos) > mTower->Range())
    {
        mAlive = false;
        return;
    }
    if (TDDistance(mPos, mAimPoint) < 10.0f)
    {
        // Dying units are in the burst as well; the hit itself ignores units without health.
        for (size_t i = 0; i < mWorld.Units().size(); ++i)
        {
            TDUnit* unit = mWorld.Units()[i].get();
            // Without an ammo row the radius is 0, so only units exactly at the burst point are
            // hit.
            if (TDDistance(unit->mDrawPos, mPos) <= ammoR)
            {
                HitEffect(unit->mDrawPos);
                unit->Hit(*this, false);
            }
        }
        HitEffect(mPos);
        mAlive = false;
    }
}
