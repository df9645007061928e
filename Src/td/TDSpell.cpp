/*
 * Runs a spell as a bullet. Update waits until the record's timeout has passed, then Land applies
 * the upgraded record's area effects, splash damage and cast effect once. For the rest of the
 * record's duration each update damages, and may stun, the units in the record's radius that are
 * not in mHit yet; ForgetUnit removes a unit from that list.
 */
#include "TDSpell.h"

#include "TDBullet.h"
#include "TDLevelMap.h"
#include "TDModifiers.h"
#include "TDTower.h"
#include "TDUnit.h"
#include "TDWorld.h"

#include <algorithm>

TDSpell::TDSpell(TDWorld& map, const SheetRecord& record, const SheetRecord& upgraded, TDVec2 at)
    : TDBullet(map), mSpellRecord(record), mUpgraded(upgraded)
{
    mSpellId = record.id;
    mPos = at;
}

void TDSpell::ForgetUnit(const TDUnit* unit)
{
    std::erase(mHit, unit);
}

void TDSpell::Land()
{
    if (mLanded)
        return;
    mLanded = true;
    // The upgraded copy drives the landing effects, e.g. its r and strength, while the later hits
    // read mSpellRecord.
    const SheetRecord& s = mUpgraded;
    if (s.firesplash)
        mWorld.AddAreaModifier(std::make_unique<FireSplashModifier>(mWorld, mPos, s.r, s.strength, s.speed));
    if (s.splash)
        for (TDUnit* unit : mWorld.UnitsInRadius(mPos.x, mPos.y, s.r))
        {
            unit->Damage(s.strength);
            mHit.push_back(unit);
        }
    if (s.hold)
        mWorld.AddAreaModifier(std::make_unique<MapImpassableArea>(mWorld, mPos, s.r, s.speed));
    if (s.dot)
        mWorld.AddAreaModifier(std::make_unique<DotModifierArea>(mWorld, mPos, s.r, s.strength, s.speed));
    if (s.towerBoost)
        mWorld.AddAreaModifier(std::make_unique<TowersBoost>(mWorld, s.strength / 100.0f, s.speed));
    if (!s.onAmmo.empty())
        mWorld.Effect(s.onAmmo, mPos);
}

void TDSpell::Update(float dt)
{
    mAnimTime += dt;
    // A negative timeout counts as zero, so such a spell lands on its first update.
    const float delay = std::max(mSpellRecord.timeout, 0.0f);
    if (!mLanded)
    {
        if (mAnimTime < delay)
            return; // still on its way
        Land();
    }
    // The direct hits last the table's duration from the landing.
    mAlive = mAnimTime - delay < mSpellRecord.speed;
    if (!mAlive)
        return;
    for (TDUnit* unit : mWorld.UnitsInRadius(mPos.x, mPos.y, mSpellRecord.r))
    {
        // Units already hit, including those struck by the landing splash, are skipped, so each
        // unit takes at most one direct hit.
        if (std::find(mHit.begin(), mHit.end(), unit) != mHit.end())
            continue;
        unit->mHealth -= mSpellRecord.strength; // directly: no hit sound, no health bar
        if (mSpellRecord.stun)
        {
            // The stun lasts the record's speed value and has a null owner.
            auto stun = std::make_unique<StunModifier>(mSpellRecord.speed, nullptr);
            unit->mModifiers.push_back(std::move(stun)); // no same-owner check for spells
        }
        mHit.push_back(unit);
    }
}
