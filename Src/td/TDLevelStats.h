#pragma once
// Money, gems, kill score, combo and lives counters of the running level.

#include "TDSaturating.h"
#include "TDVec2.h"

class TDLevelStats
{
public:
    // Seconds between kills that still count as one combo.
    static constexpr float kComboWindow = 1.0f;

    void Clear();
    void AddKillGold(int gold, float x, float y);
    void AddMoney(int amount) { mMoney = TDSaturatingAdd(mMoney, amount); }
    // Advances the combo timer and pays a finished combo.
    void UpdateCombo(float dt);
    int ComboBonusFor(int count) const;

    int mKillScore = 0;
    int mComboBonus = 0;
    int mSpent = 0;
    int mGemsCollected = 0;
    int mLivesLost = 0;
    int mLeaked = 0;
    int mStartMoney = 0;
    int mMoney = 0;
    int mGems = 0;
    float mComboWindow = kComboWindow;
    int mComboCount = 0;
    float mSinceKill = 0.0f;
    TDVec2 mComboPos;

private:
    void PayCombo();
};
