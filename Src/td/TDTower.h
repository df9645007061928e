#pragma once
// A tower on a build spot: picks targets, turns in 11.25-degree sectors, fires bullets or holds a
// unit with a beam; gold towers pay income and boosters raise the towers around them.

#include "SheetRecord.h"
#include "TDPtr.h"
#include "TDVec2.h"

#include <memory>
#include <vector>

class TDWorld;
class TDModifier;
class TDUnit;
struct TDSpot;

class TDTower
{
public:
    enum State
    {
        Idle = 0,
        Turning = 1,
        Firing = 3,
        Aiming = 4,
        Beaming = 5,
        WaitingShot = 7,
        Pausing = 9,
    };

    TDTower(TDWorld& map, const SheetRecord* base, const TDSpot* spot);
    ~TDTower();

    void Update(float dt);
    TDUnit* FindTarget(TDUnit* current, float extra);
    float Range() const;
    void Fire();
    void ReleaseTarget();
    void GiveIncome();
    // The gold one payment of GiveIncome brings (with the shop steps and the spot's multiplier).
    int Income() const;
    bool IsBlocked() const;
    // Rebuilds the tower's own modifiers (income, boost) for its current level.
    void RebuildModifiers();
    // The current level record.
    const SheetRecord& Level() const;
    void ClearBonus();

    TDVec2 mFrameSize;
    int mState = Pausing;
    TDVec2 mPos;
    TDVec2 mSpotCentre;
    float mAlpha = 0.0f;
    float mAlphaRate = 1.5f;
    bool mBeam = false;
    float mTargetAngle = 0.0f;
    float mAngle = 0.0f;
    int mDirection = 0;
    float mAnimTime = 0.0f;
    bool mBlocked = false;
    TDPtr<TDUnit> mTarget = nullptr;
    const TDSpot* mSpot = nullptr;
    const SheetRecord* mBase = nullptr;
    SheetRecord mBonus; // this step's bonuses: strength, cooldown and r
    bool mBoosted = false;
    int mTier = 0;
    int mLevelId = 0;
    std::vector<TDOwned<TDModifier>> mModifiers;
    float mCooldown = 0.0f;

private:
    // The steps of Update.
    void UpdateFade();
    void FollowTarget(float dt);
    void UpdateIdle(const SheetRecord& level, float dt);
    void UpdateTurning(float dt);
    void UpdateFiring(const SheetRecord& level, float dt);
    void UpdateAiming(const SheetRecord& level, float dt);
    void UpdateBeaming(float dt);
    void UpdatePausing(float dt);
    void UpdateModifiers(float dt);

    void SetHeading(TDVec2 point);
    bool Aligned() const;
    void Turn(float dt);
    float AnimationLength(const SheetRecord& record, const char* name) const;
    void RefreshDirection();

    TDWorld& mWorld;
};

// Wraps an angle once into 0..360.
float TDWrapAngle(float angle);
