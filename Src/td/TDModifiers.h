#pragma once
// The modifier family: each subclass is one effect of a hit, a unit's ability, a tower's ability or
// a spell. They are small and only meaningful together, so they share one file.

#include "TDModifier.h"
#include "TDWaveProto.h"

#include <vector>

class TDWorld;
class TDBullet;
struct TDPoint;

// Damage over time on a unit.
class DotModifier : public TDModifier
{
public:
    DotModifier(TDWorld& map, std::string property, float amount, float duration, TDTower* owner,
                float period);
    void Apply(TDUnit* target, float dt) override;

private:
    TDWorld& mWorld;
};

// Slows a unit to half its base speed.
class StunModifier : public TDModifier
{
public:
    StunModifier(float duration, TDTower* owner);
    void Apply(TDUnit* target, float dt) override;
};

// Stops a unit.
class HoldModifier : public TDModifier
{
public:
    HoldModifier(float duration, TDTower* owner);
    void Apply(TDUnit* target, float dt) override;
};

// Holds a unit for its duration, then sends it back to the start of its route.
class HoldAndTeleport : public TDModifier
{
public:
    HoldAndTeleport(TDWorld& map, TDTower* owner);
    void Update(TDUnit* target, float dt) override;
    void Apply(TDUnit* target, float dt) override;
    void ForgetTower(const TDTower* tower) override;

private:
    TDWorld& mWorld;
    bool mStartPortal = false;
    bool mUnitPortal = false;
};

// A healer's ability: heals the units around it every period.
class HealerModifier : public TDModifier
{
public:
    HealerModifier(TDWorld& map, float period);
    void Apply(TDUnit* target, float dt) override;

private:
    TDWorld& mWorld;
};

// A shaman's ability: opens a portal that releases units.
class ShamanModifier : public TDModifier
{
public:
    ShamanModifier(TDWorld& map, float period);
    void Apply(TDUnit* target, float dt) override;

private:
    TDWorld& mWorld;
};

// A portal on the map that releases units onto the shaman's route.
class ShamanPortal : public TDModifier
{
public:
    ShamanPortal(TDWorld& map, TDUnit& shaman, float duration, float period);
    void Apply(TDUnit* target, float dt) override;

private:
    TDWorld& mWorld;
    TDWaveProto* mWave;
    const TDPoint* mSpawnPoint;
    std::vector<int> mRoute;
    int mRouteIndex;
    float mProgress;
    float mSegmentTime;
    TDVec2 mPos;
};

// A gold tower's income.
class GoldIncomerModifier : public TDModifier
{
public:
    GoldIncomerModifier(TDTower* tower, float period);
    void Apply(TDUnit* target, float dt) override;
};

// A booster tower's boost of the towers around it.
class MagicTowerBoost : public TDModifier
{
public:
    MagicTowerBoost(TDWorld& map, TDTower* tower);
    void Apply(TDUnit* target, float dt) override;

private:
    TDWorld& mWorld;
};

// The tower-boost spell: every tower gains a share of its level's strength and range.
class TowersBoost : public TDModifier
{
public:
    TowersBoost(TDWorld& map, float amount, float duration);
    void Apply(TDUnit* target, float dt) override;

private:
    TDWorld& mWorld;
    std::vector<const TDTower*> mMarked;
};

// Burning ground: damages the units in its area every period.
class FireSplashModifier : public TDModifier
{
public:
    FireSplashModifier(TDWorld& map, TDVec2 centre, float radius, float amount, float duration);
    void Apply(TDUnit* target, float dt) override;

private:
    TDWorld& mWorld;
};

// Marks a splash for drawing; no effect on the rules.
class AreaDamageModifier : public TDModifier
{
public:
    AreaDamageModifier(TDVec2 centre, float radius);
};

// A homing shot that lost its target: damages its area once, at creation.
class BlastModifier : public TDModifier
{
public:
    BlastModifier(TDWorld& map, const TDBullet& bullet);
};

// The hold spell: units inside stand still.
class MapImpassableArea : public TDModifier
{
public:
    MapImpassableArea(TDWorld& map, TDVec2 centre, float radius, float duration);
    void Apply(TDUnit* target, float dt) override;

private:
    TDWorld& mWorld;
};

// The damage-over-time spell: offers every unit inside a damage-over-time modifier.
class DotModifierArea : public TDModifier
{
public:
    DotModifierArea(TDWorld& map, TDVec2 centre, float radius, float amount, float duration);
    void Apply(TDUnit* target, float dt) override;

private:
    TDWorld& mWorld;
};
