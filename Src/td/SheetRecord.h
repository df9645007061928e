#pragma once
// One row of the towers, units or ammo sheet, with its level rows as children.

#include "TDAnimationSet.h"

#include <cstdint>
#include <string>
#include <vector>

struct SheetRecord
{
    int32_t parent = -1;
    int32_t type = 0;
    int32_t id = -1;
    float strength = 0, cooldown = 0, health = 0, speed = 0, r = 0;
    std::string special; // no column fills it
    std::string psd;
    std::string img; // with psd, names the row's animation set
    bool blocktower = false, healer = false, commander = false, summon = false, carrier = false,
         straight = false, ice = false, stone = false, pierce = false, splash = false, firesplash = false,
         dot = false, aoe = false, hold = false, stun = false, towerBoost = false, air = false, aimed = false,
         rotating = false;
    int32_t ammoid = 0, tierUpdates = 0;
    float tierK = 0, cost = 0, tierCost = 0;
    int32_t req = 0, levelid = 0, level = 0;
    float fps = 0, timeout = 0;
    bool teleport = false;
    int32_t goldIncome = 0, stars = 0, dropChance = 0;
    std::string onFire, onAmmo, onHit, addons;
    std::vector<std::string> addonList;
    std::vector<SheetRecord> children;          // level rows, in sheet order; never nested further
    const TDAnimationSet* animations = nullptr; // not owned; attached by the art loader, else null
    int line = 0;                               // 1-based line of the sheet row, for reports

    // The row itself for level index 0; otherwise the child whose `levelid` is the index, or the
    // last child when none is (the row itself when it has no children).
    const SheetRecord& LevelRecord(int levelIndex) const;
    // Frame count of one animation of the set (0 without a set).
    int FrameCount(const std::string& name) const { return animations ? animations->FrameCount(name) : 0; }
};
