#pragma once
// One shot of a tower: instant, homing, straight with an area burst, or lobbed along an arc.

#include "TDPtr.h"
#include "TDVec2.h"

class TDWorld;
class TDTower;
class TDUnit;
struct SheetRecord;

class TDBullet
{
public:
    TDBullet(TDWorld& map, TDTower* tower, TDUnit* target);
    virtual ~TDBullet() = default;
    virtual void Update(float dt);
    void HitEffect(TDVec2 at);
    // The ammo record of the firing tower's level (null without a tower or ammo row).
    const SheetRecord* Ammo() const { return mAmmo; }

    int mPhase = 0;
    float mFlightTime = 0.0f;
    TDVec2 mArcPoints[3];
    const SheetRecord* mRecord = nullptr;
    TDVec2 mAimPoint;
    bool mAlive = true;
    TDPtr<TDTower> mTower = nullptr;
    TDPtr<TDUnit> mTarget = nullptr;
    float mAnimTime = 0.0f;
    float mHeading = 0.0f;
    TDVec2 mDir;
    TDVec2 mPos;
    float mSpeed = 0.0f;

protected:
    // For spells: no tower, no target.
    explicit TDBullet(TDWorld& map);
    static float HeadingOf(TDVec2 dir);

    TDWorld& mWorld;
    const SheetRecord* mAmmo = nullptr;
};
