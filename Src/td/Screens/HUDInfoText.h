#pragma once
// The texts of the hover panel: what a tower, a tower type of the ring menu, an enemy, a build spot,
// the sell item or an incoming wave means in numbers. Every number is read from the running level
// through the simulation's own lookups (shop steps, difficulty, sell ratio), so the text tells what
// the rules do; nothing here changes the level.

#include "Core/Base/Types.h"

#include <vector>

class TDMap;
class TDTower;
class TDUnit;
struct SheetRecord;
struct TDSpot;

struct HUDInfo
{
    WString title;
    std::vector<WString> lines;

    bool Empty() const { return title.empty() && lines.empty(); }
};

// The numbers of a tower's shots.
struct HUDTowerNumbers
{
    float damage = 0.0f;   // per hit
    float cooldown = 0.0f; // seconds between shots
    float range = 0.0f;    // radius in pixels
    float PerSecond() const { return cooldown > 0.0f ? damage / cooldown : 0.0f; }
};

// A tower's shots as the panel shows them: whole damage, reload to a tenth of a second, and the
// damage per second those two give.
struct HUDShownShots
{
    float damage = 0.0f;
    float reload = 0.0f;
    float perSecond = 0.0f;
};

namespace hudinfo
{
HUDShownShots ShownShots(const HUDTowerNumbers& n);
// A built tower: its level with the shop steps and the boosts it has now, on its spot.
HUDTowerNumbers TowerNumbers(const TDMap& map, const TDTower& tower);
// A tower level not built yet (a ring-menu item): the level with the bought shop steps, on `spot`.
HUDTowerNumbers TypeNumbers(const TDMap& map, const SheetRecord& level, const TDSpot* spot);

HUDInfo TowerInfo(const TDMap& map, const TDTower& tower);
// A build-menu or upgrade item; `key` is the number key that picks it (0: none).
HUDInfo TowerTypeInfo(const TDMap& map, const SheetRecord& level, const TDSpot* spot, int key);
HUDInfo SellInfo(const TDMap& map, const TDTower& tower);
HUDInfo UnitInfo(const TDMap& map, const TDUnit& unit);
// Empty for a spot without bonuses.
HUDInfo SpotInfo(const TDSpot& spot);
// The group of waves the markers announce: kinds with counts, flyers, the early-call reward.
HUDInfo WaveForecast(const TDMap& map);
// The key-help overlay; with `cheats` it lists the developer's cheat keys too.
HUDInfo KeyHelp(bool cheats = false);

// A number as the panel shows it: whole numbers without decimals, others with one.
WString Number(float value);
} // namespace hudinfo

namespace hudinfo
{
// A spell button: the spell's name, what it does and its key.
HUDInfo SpellInfo(int spellId, int buttonIndex);
} // namespace hudinfo
