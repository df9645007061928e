#pragma once
// A cast spell, living in the bullet list. It lands where it was cast, at once or, for a spell with
// a `timeout` (the meteor), that many seconds later: then its area effects start, and while it
// lasts it damages (and may stun) each unit in its area once.

#include "SheetRecord.h"
#include "TDBullet.h"

#include <vector>

class TDSpell : public TDBullet
{
public:
    // `upgraded` is the record with the bought shop steps, which the area effects use; the direct
    // hits keep the table's record.
    TDSpell(TDWorld& map, const SheetRecord& record, const SheetRecord& upgraded, TDVec2 at);
    void Update(float dt) override;
    void ForgetUnit(const TDUnit* unit);
    bool Landed() const { return mLanded; }
    // Lands now: the splash damage, the area effects and the cast effect.
    void Land();

    int mSpellId = 0;

private:
    const SheetRecord& mSpellRecord;
    SheetRecord mUpgraded;
    bool mLanded = false;
    std::vector<TDUnit*> mHit;
};
