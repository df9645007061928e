/*
 * Keeps the running level's counters and pays kill combos. Kills no further apart than
 * mComboWindow seconds count toward one combo, which is paid as extra gold once the window runs
 * out or a later kill comes too late. Money and score additions saturate instead of overflowing.
 */
#include "TDLevelStats.h"

void TDLevelStats::Clear()
{
    // Clear resets every counter to its default but keeps the gems.
    int gems = mGems; // the player's purse is not the level's
    *this = TDLevelStats();
    mGems = gems;
}

int TDLevelStats::ComboBonusFor(int count) const
{
    // Example: 3 kills give 3.9, rounded to 4 gold. PayCombo pays only counts above 1.
    float bonus = float(count) * 1.3f;
    return static_cast<int>(bonus + 0.5f);
}

void TDLevelStats::PayCombo()
{
    if (mComboCount > 1)
    {
        int bonus = ComboBonusFor(mComboCount);
        mComboBonus = TDSaturatingAdd(mComboBonus, bonus);
        AddMoney(bonus);
    }
}

void TDLevelStats::UpdateCombo(float dt)
{
    mSinceKill += dt;
    if (mComboWindow < mSinceKill)
    {
        mSinceKill = 0.0f;
        PayCombo();
        mComboCount = 0;
    }
}

void TDLevelStats::AddKillGold(int gold, float x, float y)
{
    // A kill inside the window extends the combo. A late kill first pays the old combo, then
    // starts the count again at 0.
    if (mComboWindow >= mSinceKill)
    {
        mComboCount += 1;
        mSinceKill = 0.0f;
        mComboPos = {x, y};
        mKillScore = TDSaturatingAdd(mKillScore, gold);
        AddMoney(gold);
        return;
    }
    PayCombo();
    mKillScore = TDSaturatingAdd(mKillScore, gold);
    AddMoney(gold);
    mSinceKill = 0.0f;
    mComboCount = 0;
}
