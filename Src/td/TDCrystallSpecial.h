#pragma once
// A gem dropped by a killed unit: hops out, lies on the ground, and is collected by a click or
// after a while, then flies to the gem counter.

#include "TDVec2.h"

class TDWorld;

class TDCrystallSpecial
{
public:
    enum State
    {
        FlyingOut = 0,
        Lying = 1,
        Collected = 2,
    };

    // Drops from `from`; with the override it lies at (200, 200) at once.
    TDCrystallSpecial(TDWorld& map, TDVec2 from, bool override);
    void Update(float dt);
    void SetState(int state);

    float mTime = 0.0f;
    int mState = FlyingOut;
    bool mAlive = true;
    TDVec2 mPos;
    TDVec2 mFrom;
    TDVec2 mTo;
    TDVec2 mControl;

private:
    void UpdatePosition();

    TDWorld& mWorld;
};
