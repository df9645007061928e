#pragma once
// A cast spell, living in the bullet list: damages (and may stun) each unit in its area once
// while it lasts.

#include "TDBullet.h"

#include <vector>

class TDSpell : public TDBullet
{
public:
    TDSpell(TDWorld& map, const SheetRecord& record, TDVec2 at);
    void Update(float dt) override;
    void AddHit(TDUnit* unit) { mHit.push_back(unit); }
    void ForgetUnit(const TDUnit* unit);

    int mSpellId = 0;

private:
    const SheetRecord& mSpellRecord;
    std::vector<TDUnit*> mHit;
};
