#include "TDSpell.h"

#include "SheetRecord.h"
#include "TDBullet.h"
#include "TDLevelMap.h"
#include "TDModifiers.h"
#include "TDTower.h"
#include "TDUnit.h"
#include "TDWorld.h"

#include <algorithm>

TDSpell::TDSpell(TDWorld& map, const SheetRecord& record, TDVec2 at) : TDBullet(map), mSpellRecord(record)
{
    mSpellId = record.id;
    mPos = at;
}

void TDSpell::ForgetUnit(const TDUnit* unit)
{
    std::erase(mHit, unit);
}

void TDSpell::Update(float dt)
{
    mAnimTime += dt;
    mAlive = mAnimTime < mSpellRecord.speed;
    if (!mAlive)
        return;
    for (TDUnit* unit : mWorld.UnitsInRadius(mPos.x, mPos.y, mSpellRecord.r))
    {
        if (std::find(mHit.begin(), mHit.end(), unit) != mHit.end())
            continue;
        unit->mHealth -= mSpellRecord.strength; // directly: no hit sound, no health bar
        if (mSpellRecord.stun)
        {
            auto stun = std::make_unique<StunModifier>(mSpellRecord.speed, nullptr);
            unit->mModifiers.push_back(std::move(stun)); // no same-owner check for spells
        }
        mHit.push_back(unit);
    }
}
