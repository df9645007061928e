#pragma once
// A timed effect on a unit, a tower or an area of the map: counts its time, applies itself once
// per period and turns inactive when its duration is over. The owning list deletes it then.

#include "TDPtr.h"
#include "TDVec2.h"

#include <string>

class TDTower;
class TDUnit;

class TDModifier
{
public:
    enum Kind
    {
        Ordinary = 0,
        Ability = 1, // a unit's own healing or summoning
    };

    TDModifier(std::string property, float amount, float duration, TDTower* owner)
        : mProperty(std::move(property)), mAmount(amount), mDuration(duration), mOwner(owner)
    {
    }
    virtual ~TDModifier() = default;

    virtual void Update(TDUnit* target, float dt);
    virtual void Apply(TDUnit* target, float dt) {}
    virtual void ForgetTower(const TDTower* tower) {}

    int mKind = Ordinary;
    int mPhase = 0;
    bool mActive = true;
    std::string mProperty;
    float mAmount = 0.0f;
    float mDuration = -1.0f; // -1: unlimited
    float mElapsed = 0.0f;
    float mSinceTick = 0.0f;
    float mPeriod = -1.0f; // -1: every step
    TDVec2 mCentre;
    float mRadius = 0.0f; // a diameter
    TDPtr<TDTower> mOwner = nullptr;
};
