#pragma once
// One live enemy: walks its route along the links' curves, carries modifiers, takes damage, dies
// with kill gold or leaks at the goal.

#include "TDPtr.h"
#include "TDVec2.h"

#include <memory>
#include <vector>

class TDWorld;
class TDModifier;
class TDBullet;
struct SheetRecord;
struct TDPoint;
struct TDLink;
struct TDWaveUnit;

class TDUnit
{
public:
    enum State
    {
        Walking = 1,
        Dying = 2,
        Special = 4,
        Held = 5,
    };

    TDUnit(TDWorld& map, TDWaveUnit* record, const TDPoint* spawn);
    ~TDUnit();

    void Update(float dt);
    // Subtracts health (a negative amount heals); ignored while dying.
    void Damage(float amount);
    void Hit(TDBullet& bullet, bool direct);
    float MaxHealth() const;
    // False (and the modifier is deleted) when an ordinary modifier of the same owner is attached.
    bool AddModifier(std::unique_ptr<TDModifier> modifier);
    void ReleaseCarried();
    // Makes the link from the route's current point the one walked (and reads its "upper").
    void EnterLink();
    // Removes the modifiers the tower gave it.
    void RemoveModifiersOf(const class TDTower* tower);

    // The kind's level record and base record (null when the kind is not in the sheets).
    const SheetRecord* Record() const { return mLevelRecord; }
    const SheetRecord* BaseRecord() const { return mBaseRecord; }
    int KindId() const;
    bool IsDying() const { return mState == Dying; }

    TDVec2 mDrift;
    TDVec2 mFrameSize;
    int mState = Walking;
    bool mAlive = true;
    bool mLeaked = false;
    float mUpper = 0.0f;
    float mAlpha = 0.0f;
    float mAlphaRate = 1.5f;
    bool mFacingLeft = false;
    int mLevel = 0;
    float mAnimTime = 0.0f;
    float mWalkLength = 0.0f; // seconds of the walk animation, read once: asked every step
    TDPtr<TDWaveUnit> mRecord = nullptr;
    const TDPoint* mSpawnPoint = nullptr;
    float mSegmentTime = 0.0f;
    float mProgress = 0.0f;
    std::vector<int> mRoute;
    int mRouteIndex = 0;
    TDVec2 mPrevPos;
    TDVec2 mDirection;
    float mSlow = 0.0f;
    float mHealth = 0.0f;
    float mHitTimer = 0.0f;
    TDVec2 mPos;
    TDVec2 mDrawPos;
    std::vector<TDOwned<TDModifier>> mModifiers;

private:
    float AnimationLength(const char* name) const;
    void Die();
    void Move(float dt);
    // A link's curve from the point walked from, with its points looked up once per link.
    struct Curve
    {
        TDVec2 a, k, b;
        bool valid = false;
        TDVec2 At(float t) const;
    };
    Curve MakeCurve(const TDLink* link, int from) const;
    TDVec2 Normal(float t) const;
    // The normal at t1 (at most 1) given the curve point there.
    TDVec2 NormalAt(float t1, TDVec2 p1) const;
    TDVec2 LanePoint(float t, float offset) const;

    TDWorld& mWorld;
    const SheetRecord* mLevelRecord = nullptr;
    const SheetRecord* mBaseRecord = nullptr;
    bool mDied = false;
    const TDLink* mLink = nullptr;
    Curve mCurve;     // the current link
    Curve mNextCurve; // the link after it, when the route goes on
};
