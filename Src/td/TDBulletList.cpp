/*
 * Owns the level's shots and spells and keeps their tower and unit pointers valid. UpdateAll steps
 * each bullet, then drops dead ones, and frees any tower still waiting for that shot. The removal
 * hooks are called before a tower or unit goes away. They drop the tower's bullets and make unit
 * modifiers forget it, or clear a unit from targets and spells.
 */
#include "TDBulletList.h"

#include "TDSpell.h"
#include "TDTower.h"
#include "TDUnit.h"
#include "TDWaves.h"

#include "SheetRecord.h"
#include "TDModifier.h"

void TDBulletList::Add(std::unique_ptr<TDBullet> bullet)
{
    mBullets.push_back(std::move(bullet));
}

void TDBulletList::UpdateAll(float dt)
{
    for (size_t i = 0; i < mBullets.size(); ++i)
        mBullets[i]->Update(dt);
    std::erase_if(mBullets,
                  [](const std::unique_ptr<TDBullet>& bullet)
                  {
                      if (bullet->mAlive)
                          return false;
                      // A tower in WaitingShot cannot fire again until its shot is gone, so
                      // removing the shot returns the tower to Idle with its animation restarted.
                      if (bullet->mTower && bullet->mTower->mState == TDTower::WaitingShot)
                      {
                          bullet->mTower->mState = TDTower::Idle;
                          bullet->mTower->mAnimTime = 0.0f;
                      }
                      return true;
                  });
}

void TDBulletList::OnTowerRemoved(const TDTower* tower, TDWaves& waves)
{
    // Bullets of a sold tower are destroyed outright rather than left flying without their tower.
    std::erase_if(mBullets, [&](const auto& bullet) { return bullet->mTower == tower; });
    for (const auto& unit : waves.Units())
        for (auto& modifier : unit->mModifiers)
            modifier->ForgetTower(tower);
}

void TDBulletList::OnUnitRemoved(const TDUnit* unit)
{
    for (const auto& bullet : mBullets)
    {
        if (bullet->mTarget == unit)
            bullet->mTarget = nullptr;
        if (auto* spell = dynamic_cast<TDSpell*>(bullet.get()))
            spell->ForgetUnit(unit);
    }
}
