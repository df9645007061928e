/*
 * Implements each modifier's constructor and effect on top of the base Update, which calls Apply
 * once per period. Effects on one unit mostly write its mSlow from the base record's speed or call
 * Damage. Area effects find units through the world's UnitsInRadius using mCentre and mRadius.
 * Tower effects walk the world's towers. HoldAndTeleport runs a sequence through mPhase.
 * ShamanModifier adds a ShamanPortal area that copies the shaman's place on its route and spawns
 * units there.
 */
#include "TDModifiers.h"

#include "SheetRecord.h"
#include "TDBullet.h"
#include "TDLevelMap.h"
#include "TDRandom.h"
#include "TDTower.h"
#include "TDUnit.h"
#include "TDWorld.h"

#include <algorithm>

DotModifier::DotModifier(TDWorld& map, std::string property, float amount, float duration, TDTower* owner,
                         float period)
    : TDModifier(std::move(property), amount, duration, owner), mWorld(map)
{
    // Damage per second is roughly amount divided by period. For example, amount 5 and period 1
    // gives about 5 per second.
    mPeriod = period;
}

void DotModifier::Apply(TDUnit* target, float)
{
    if (!target)
        return;
    // Damage is applied before the effect is placed at the target's draw position.
    target->Damage(mAmount);
    mWorld.Effect("td/mob_dot", target->mDrawPos);
}

StunModifier::StunModifier(float duration, TDTower* owner) : TDModifier("speed", 0.5f, duration, owner) {}

// Apply ignores the base's "speed" and 0.5. It uses its own factor on every step, because the
// period stays at -1.
void StunModifier::Apply(TDUnit* target, float)
{
    // For example, a base speed of 40 gives an mSlow of 20.
    if (target && target->BaseRecord())
        target->mSlow = target->BaseRecord()->speed * 0.5f;
}

HoldModifier::HoldModifier(float duration, TDTower* owner) : TDModifier("speed", 0.5f, duration, owner) {}

void HoldModifier::Apply(TDUnit* target, float)
{
    // Uses the full base speed, where StunModifier uses half of it.
    if (target && target->BaseRecord())
        target->mSlow = target->BaseRecord()->speed;
}

// The hold always lasts 3 seconds. The owner is kept so that phase 1 can reset that tower.
HoldAndTeleport::HoldAndTeleport(TDWorld& map, TDTower* owner)
    : TDModifier("", 0.0f, 3.0f, owner), mWorld(map)
{
}

void HoldAndTeleport::ForgetTower(const TDTower* tower)
{
    // After this, phase 1 no longer writes to a tower that has been removed.
    if (mOwner == tower)
        mOwner = nullptr;
}

void HoldAndTeleport::Update(TDUnit* target, float dt)
{
    // The base Update may deactivate the modifier here, and the check below relies on seeing that.
    TDModifier::Update(target, dt);
    // Only the end of phase 0 is undone. Phase 1 turns into phase 2 inside Apply, so the end of
    // phase 2 stays final.
    if (!mActive && mPhase == 0)
    {
        mActive = true; // the hold is over: teleport at the next application
        mPhase = 1;
    }
}

void HoldAndTeleport::Apply(TDUnit* target, float)
{
    if (!target)
        return;
    if (mPhase == 0)
    {
        if (target->BaseRecord())
            target->mSlow = target->BaseRecord()->speed;
        // For example, elapsed 1.2 leaves 1.8, which places the unit portal. Elapsed 2.1 leaves
        // 0.9, which also places the start portal.
        float left = mDuration - mElapsed;
        // The flag makes this run once. A route's first point that is not found gives no effect,
        // but the flag is still set.
        if (left < 1.0f && !mStartPortal && !target->mRoute.empty())
        {
            mStartPortal = true;
            if (const TDPoint* start = mWorld.LevelMap().FindPoint(target->mRoute[0]))
                mWorld.Effect("portal_1", {start->x, start->y});
        }
        if (left < 2.0f && !mUnitPortal)
        {
            mUnitPortal = true;
            mWorld.Effect("portal_1", target->mDrawPos - TDVec2{0.0f, 15.0f});
        }
    }
    else if (mPhase == 1)
    {
        // These resets put the unit back at the start of its route.
        target->mSegmentTime = 0.0f;
        target->mProgress = 0.0f;
        target->mRouteIndex = 0;
        if (!target->mRoute.empty())
            target->mSpawnPoint = mWorld.LevelMap().FindPoint(target->mRoute[0]);
        mWorld.PlaySound("teleportEnemy");
        if (mOwner)
        {
            // The tower that cast the hold goes back to Idle with no target.
            mOwner->mState = TDTower::Idle;
            mOwner->mTarget = nullptr;
        }
        mWorld.Effect("blow_bub", target->mDrawPos);
        // Only non-straight units re-enter the path link and walk again.
        if (target->Record() && !target->Record()->straight)
        {
            target->EnterLink();
            target->mState = TDUnit::Walking;
        }
        // Phase 2 applies nothing. With elapsed at 0 and a duration of 0.5, the base Update ends
        // the modifier about 0.5 s later.
        mPhase = 2;
        mElapsed = 0.0f;
        mDuration = 0.5f;
    }
}

HealerModifier::HealerModifier(TDWorld& map, float period) : TDModifier("", 0.0f, -1.0f, nullptr), mWorld(map)
{
    // Ability kind, with an unlimited duration and no owning tower.
    mKind = Ability;
    mPeriod = period;
}

void HealerModifier::Apply(TDUnit* healer, float)
{
    // A healer with a nonzero mSlow heals nobody, for example while a stun or hold has set it.
    if (!healer || healer->mSlow != 0.0f || !healer->Record())
        return;
    bool healed = false;
    float reach = healer->Record()->r;
    for (size_t i = 0; i < mWorld.Units().size(); ++i)
    {
        TDUnit* unit = mWorld.Units()[i].get();
        // The distance test is strict, so a unit exactly at the reach is not healed.
        if (unit == healer || !unit->mAlive || unit->IsDying() ||
            TDDistance(unit->mPos, healer->mPos) >= reach)
            continue;
        float max = unit->MaxHealth();
        if (unit->mHealth >= max)
            continue;
        // Passes a negative tenth of max health. With max 200 this is -20, so health 190 rises to
        // 210 and the line below clamps it back to 200.
        unit->Damage(-max / 10.0f);
        mWorld.Effect("td/mob_heal", unit->mDrawPos);
        unit->mHealth = std::min(unit->mHealth, max);
        healed = true;
    }
    // The special animation restarts only if at least one unit was healed.
    if (healed)
    {
        healer->mState = TDUnit::Special;
        healer->mAnimTime = 0.0f;
    }
}

ShamanModifier::ShamanModifier(TDWorld& map, float period) : TDModifier("", 0.0f, -1.0f, nullptr), mWorld(map)
{
    mKind = Ability;
    mPeriod = period;
}

void ShamanModifier::Apply(TDUnit* shaman, float)
{
    if (!shaman || shaman->mSlow != 0.0f || !shaman->Record())
        return;
    shaman->mState = TDUnit::Special;
    shaman->mAnimTime = 0.0f;
    // The portal record comes from the shaman's ammoid. If it is missing, duration and period are
    // 0, so the portal spawns once on its first positive step and then expires.
    const SheetRecord* portal = mWorld.FindRecord(shaman->Record()->ammoid);
    float duration = portal ? portal->cooldown : 0.0f;
    float period = portal ? portal->speed : 0.0f;
    auto area = std::make_unique<ShamanPortal>(mWorld, *shaman, duration, period);
    if (portal && !portal->onFire.empty())
        mWorld.Effect(portal->onFire, shaman->mPos);
    // The world takes ownership of the portal. The portal does not depend on the shaman living on.
    mWorld.AddAreaModifier(std::move(area));
}

ShamanPortal::ShamanPortal(TDWorld& map, TDUnit& shaman, float duration, float period)
    : TDModifier("", 0.0f, duration, nullptr), mWorld(map), mWave(shaman.mRecord->mWave),
      mSpawnPoint(shaman.mSpawnPoint), mRoute(shaman.mRoute), mRouteIndex(shaman.mRouteIndex),
      mProgress(shaman.mProgress), mSegmentTime(shaman.mSegmentTime), mPos(shaman.mPos)
{
    mPeriod = period;
    mCentre = shaman.mPos;
}

void ShamanPortal::Apply(TDUnit*, float)
{
    // An index outside the copied route spawns nothing.
    if (mRouteIndex < 0 || mRouteIndex >= static_cast<int>(mRoute.size()))
        return;
    const TDPoint* point = mWorld.LevelMap().FindPoint(mRoute[mRouteIndex]);
    if (!point)
        return;
    // The lane offset is minus 120 times a Random01 draw.
    float lane = -Random01() * 120.0f;
    // Removing this draw would change what every later Random01 call returns.
    Random01(); // drawn and not used
    // Adds a released entry to the shaman's wave. That entry is marked Alive only if a unit
    // spawns.
    TDWaveUnit* record = mWave->AddReleased(0, 1, lane);
    TDUnit* unit = mWorld.SpawnUnit(*record, *point);
    if (!unit)
        return;
    record->mState = TDWaveUnit::Alive;
    unit->mRoute = mRoute;
    unit->mRouteIndex = mRouteIndex;
    unit->mProgress = mProgress;
    unit->mSegmentTime = mSegmentTime;
    // Position and draw position both start at the portal, so the unit does not jump from the
    // spawn point.
    unit->mPos = mPos;
    unit->mDrawPos = mPos;
    unit->mSpawnPoint = mSpawnPoint;
    unit->mLevel = 0;
    unit->EnterLink();
}

GoldIncomerModifier::GoldIncomerModifier(TDTower* tower, float period) : TDModifier("", 0.0f, -1.0f, tower)
{
    // Unlimited duration, so income is paid once per period for as long as the modifier stays
    // attached.
    mPeriod = period;
}

void GoldIncomerModifier::Apply(TDUnit*, float)
{
    if (mOwner)
        mOwner->GiveIncome();
}

MagicTowerBoost::MagicTowerBoost(TDWorld& map, TDTower* tower)
    : TDModifier("", 0.0f, -1.0f, tower), mWorld(map)
{
}

void MagicTowerBoost::Apply(TDUnit*, float)
{
    if (!mOwner)
        return;
    const SheetRecord& booster = mOwner->Level();
    // With speed 20, k is 0.2, so a tower with level strength 50 gains 10 strength per
    // application.
    float k = booster.speed / 100.0f;
    // Reach is half of r times the spot's radius_mult. A tower with no spot gets reach 0 and only
    // boosts towers at its exact position.
    float reach = booster.r * 0.5f * (mOwner->mSpot ? mOwner->mSpot->params.Get("radius_mult") : 0.0f);
    for (const auto& tower : mWorld.Towers())
    {
        // The booster itself and other booster towers are skipped, and their mBoosted is left
        // untouched.
        if (tower.get() == mOwner || tower->Level().towerBoost)
            continue;
        if (TDDistance(tower->mPos, mOwner->mPos) <= reach)
        {
            tower->mBonus.strength += tower->Level().strength * k;
            tower->mBonus.r += tower->Level().r * k;
            tower->mBoosted = true;
        }
        else
            tower->mBoosted = false;
    }
}

TowersBoost::TowersBoost(TDWorld& map, float amount, float duration)
    : TDModifier("", amount, duration, nullptr), mWorld(map)
{
}

// The period stays at -1, so this adds the bonus on every step to every tower, including towers
// built after the spell starts.
void TowersBoost::Apply(TDUnit*, float)
{
    for (const auto& tower : mWorld.Towers())
    {
        tower->mBonus.strength += tower->Level().strength * mAmount;
        tower->mBonus.r += tower->Level().r * mAmount;
        // mMarked makes the hammer effect play once per tower for the spell's lifetime.
        if (std::find(mMarked.begin(), mMarked.end(), tower.get()) == mMarked.end())
        {
            mMarked.push_back(tower.get());
            mWorld.Effect("hammer", tower->mSpotCentre - TDVec2{0.0f, 50.0f});
        }
    }
}

FireSplashModifier::FireSplashModifier(TDWorld& map, TDVec2 centre, float radius, float amount,
                                       float duration)
    : TDModifier("", amount, duration, nullptr), mWorld(map)
{
    mCentre = centre;
    mRadius = radius;
    // Damages everything inside the area about once a second.
    mPeriod = 1.0f;
}

void FireSplashModifier::Apply(TDUnit*, float)
{
    for (TDUnit* unit : mWorld.UnitsInRadius(mCentre.x, mCentre.y, mRadius))
        unit->Damage(mAmount);
}

AreaDamageModifier::AreaDamageModifier(TDVec2 centre, float radius) : TDModifier("", 0.0f, 1.5f, nullptr)
{
    mCentre = centre;
    mRadius = radius;
    mPeriod = 10000000.0f; // a marker: it never applies anything
}

BlastModifier::BlastModifier(TDWorld& map, const TDBullet& bullet) : TDModifier("", 0.0f, 0.0f, nullptr)
{
    mCentre = bullet.mPos;
    const SheetRecord* ammo = bullet.Ammo();
    mRadius = ammo ? ammo->r : 0.0f;
    // All the work happens in the constructor. With no tower the damage is 0, and with no ammo the
    // radius is 0. A duration of 0 ends the modifier on its first positive step.
    float damage = bullet.mTower ? bullet.mTower->Level().strength : 0.0f;
    for (TDUnit* unit : map.UnitsInRadius(mCentre.x, mCentre.y, mRadius))
        unit->Damage(damage);
    if (ammo && !ammo->onHit.empty())
        map.Effect(ammo->onHit, mCentre);
}

MapImpassableArea::MapImpassableArea(TDWorld& map, TDVec2 centre, float radius, float duration)
    : TDModifier("", 0.0f, duration, nullptr), mWorld(map)
{
    mCentre = centre;
    mRadius = radius;
}

// Runs every step (period -1), so units are held only while they stay inside.
void MapImpassableArea::Apply(TDUnit*, float)
{
    for (TDUnit* unit : mWorld.UnitsInRadius(mCentre.x, mCentre.y, mRadius))
        if (unit->BaseRecord())
            unit->mSlow = unit->BaseRecord()->speed;
}

DotModifierArea::DotModifierArea(TDWorld& map, TDVec2 centre, float radius, float amount, float duration)
    : TDModifier("", amount, duration, nullptr), mWorld(map)
{
    mCentre = centre;
    mRadius = radius;
}

void DotModifierArea::Apply(TDUnit*, float)
{
    // Runs every step (period -1), so each step gives every unit inside one more DotModifier. Each
    // carries the area's full duration and ticks once a second.
    for (TDUnit* unit : mWorld.UnitsInRadius(mCentre.x, mCentre.y, mRadius))
        unit->AddModifier(std::make_unique<DotModifier>(mWorld, "", mAmount, mDuration, nullptr, 1.0f));
}
