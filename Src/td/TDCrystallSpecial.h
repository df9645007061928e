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

    // Where a collected gem flies when the HUD's layout does not say.
    static constexpr TDVec2 kDefaultCounter{150.0f, 50.0f};

    // Drops from `from`; with the override it lies at (200, 200) at once. Once collected it flies to
    // `counter`, the middle of the HUD's gem counter.
    TDCrystallSpecial(TDWorld& map, TDVec2 from, bool override, TDVec2 counter = kDefaultCounter);
    void Update(float dt);
    void SetState(int state);

    float mTime = 0.0f;
    int mState = FlyingOut;
    bool mAlive = true;
    TDVec2 mPos;
    TDVec2 mFrom;
    TDVec2 mTo;
    TDVec2 mControl;
    TDVec2 mCounter;

private:
    void UpdatePosition();

    TDWorld& mWorld;
};
