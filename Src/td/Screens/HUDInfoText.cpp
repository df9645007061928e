/*
 * Builds the hover panel's texts as HUDInfo values. Small helpers fetch localised strings, format
 * numbers and derive a tower's damage, reload and range from its level record, a bonus record and
 * the build spot. Each public builder sets a title and appends label-and-value lines in a fixed
 * order. TowerInfo and TowerTypeInfo share AddTowerLines, so a built tower and a ring-menu item
 * read alike. WaveForecast groups the not yet spawned units of the active waves by kind and level.
 */
#include "HUDInfoText.h"

#include "Core/Base/StringConv.h"
#include "LocalStrings.h"
#include "TDKeyCommands.h"
#include "td/TDMap.h"
#include "td/TDSpot.h"
#include "td/TDTower.h"
#include "td/TDUnit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace hudinfo
{
namespace
{
const WString& Text(WStringView key)
{
    return LocalStrings::Instance().Get(key);
}

WString Key(const std::string& key)
{
    return Text(base::FromUtf8(key));
}

// "Label: value"; the table trims its texts, so the separator is added here.
WString Line(WStringView key, const WString& value)
{
    // Example: key "info_damage" with value "12" gives that key's text followed by ": 12".
    return Text(key) + u": " + value;
}

WString Integer(long value)
{
    return base::FromUtf8(std::to_string(value));
}

WString TowerName(int id)
{
    return Key("tower_" + std::to_string(id) + "_name");
}

// The base record's id names an enemy kind, "unit_ID_N_name" its level N from 2 on; a level the
// strings do not name is called by its kind's name.
WString UnitName(const SheetRecord* base, int levelIndex)
{
    if (!base)
        return Text(u"info_unknown");
    // Example: base id 7 at level index 1 looks for "unit_7_2_name" and falls back to
    // "unit_7_name"; index 0 goes straight to the kind's name.
    const std::string kind = "unit_" + std::to_string(base->id);
    if (levelIndex > 0)
        if (WString key = base::FromUtf8(kind + "_" + std::to_string(levelIndex + 1) + "_name");
            LocalStrings::Instance().Has(key))
            return Text(key);
    return Key(kind + "_name");
}

float SpotParam(const TDSpot* spot, const char* name)
{
    // Without a spot every parameter reads 0.
    return spot ? spot->params.Get(name) : 0.0f;
}

// The damage a hit does on a spot: the spot's "damage_mult" is added to every hit.
HUDTowerNumbers Numbers(const SheetRecord& level, const SheetRecord& bonus, const TDSpot* spot)
{
    HUDTowerNumbers n;
    // The spot's damage bonus is added to each hit, not multiplied: strength 10, bonus 2 and
    // damage_mult 3 give 15.
    n.damage = level.strength + bonus.strength + SpotParam(spot, "damage_mult");
    // Bought shop steps shorten the cooldown.
    n.cooldown = level.cooldown - bonus.cooldown;
    float m = SpotParam(spot, "radius_mult");
    // A radius_mult of 0 counts as 1, and the summed r is halved: r 200, bonus 20 and mult 1.2
    // give 132.
    n.range = (level.r + bonus.r) * (m == 0.0f ? 1.0f : m) * 0.5f;
    return n;
}

bool Shoots(const SheetRecord& level)
{
    // Only levels with positive strength, no gold income and no tower boost get the shot lines.
    return level.strength > 0.0f && level.goldIncome < 1 && !level.towerBoost;
}

// The lines shared by a built tower and a ring-menu item.
void AddTowerLines(HUDInfo& info, const TDMap& map, const SheetRecord& level, const HUDTowerNumbers& n,
                   int income)
{
    if (Shoots(level))
    {
        // The shot lines use the rounded values, so their damage, reload and damage per second
        // agree with each other.
        const HUDShownShots shown = ShownShots(n);
        info.lines.push_back(Line(u"info_damage", Number(shown.damage)));
        info.lines.push_back(Line(u"info_rate", Number(shown.reload) + u" " + Text(u"info_seconds")));
        info.lines.push_back(Line(u"info_dps", Number(shown.perSecond)));
        info.lines.push_back(Line(u"info_hits", level.air ? Text(u"info_ground_air") : Text(u"info_ground")));
    }
    // Range is shown for every tower, shooting or not.
    info.lines.push_back(Line(u"info_range", Number(std::round(n.range))));
    // Each special flag set on the level adds its label, in this table's order.
    static const std::pair<bool SheetRecord::*, WStringView> kSpecials[] = {
        {&SheetRecord::dot, u"info_special_dot"},          {&SheetRecord::splash, u"info_special_splash"},
        {&SheetRecord::firesplash, u"info_special_fire"},  {&SheetRecord::stun, u"info_special_stun"},
        {&SheetRecord::hold, u"info_special_hold"},        {&SheetRecord::teleport, u"info_special_teleport"},
        {&SheetRecord::towerBoost, u"info_special_boost"},
    };
    for (const auto& [flag, key] : kSpecials)
        if (level.*flag)
            info.lines.push_back(Text(key));
    // Income towers show the passed income per their cooldown, e.g. "15 / 10" seconds.
    if (level.goldIncome >= 1)
        info.lines.push_back(Line(u"info_income", Integer(income) + u" / " + Number(level.cooldown) + u" " +
                                                      Text(u"info_seconds")));
    (void)map;
}

// The ids and level indexes of the group the markers announce, with their counts, in first-seen order.
struct Kind
{
    // Null when the unit's id has no record; such units then share one group per level index under
    // the unknown name.
    const SheetRecord* base = nullptr;
    // The record for levelIndex; null together with base, in which case no health is shown.
    const SheetRecord* level = nullptr;
    int levelIndex = 0;
    int count = 0;
};
} // namespace

HUDShownShots ShownShots(const HUDTowerNumbers& n)
{
    HUDShownShots shown;
    shown.damage = std::round(n.damage);
    // Example: damage 12.4 and cooldown 0.84 show as 12 and 0.8, so the damage per second reads
    // 15.
    shown.reload = std::round(n.cooldown * 10.0f) / 10.0f;
    // From the numbers as shown, so that damage divided by reload gives what the panel says.
    shown.perSecond = shown.reload > 0.0f ? std::round(shown.damage / shown.reload) : 0.0f;
    return shown;
}

WString Number(float value)
{
    const float rounded = std::round(value);
    char buffer[32];
    // Values within 0.05 of a whole show without decimals: 2.96 gives "3", 2.94 gives "2.9".
    if (std::fabs(value - rounded) < 0.05f)
        std::snprintf(buffer, sizeof buffer, "%.0f", double(rounded));
    else
        std::snprintf(buffer, sizeof buffer, "%.1f", double(value));
    return base::FromUtf8(buffer);
}

HUDTowerNumbers TowerNumbers(const TDMap& map, const TDTower& tower)
{
    (void)map;
    // A built tower uses its own stored bonus and spot.
    return Numbers(tower.Level(), tower.mBonus, tower.mSpot);
}

HUDTowerNumbers TypeNumbers(const TDMap& map, const SheetRecord& level, const TDSpot* spot)
{
    // An unbuilt level takes the map's current shop bonus for it.
    return Numbers(level, map.ShopBonus(level), spot);
}

HUDInfo TowerInfo(const TDMap& map, const TDTower& tower)
{
    HUDInfo info;
    const SheetRecord& level = tower.Level();
    info.title = TowerName(level.id);
    AddTowerLines(info, map, level, TowerNumbers(map, tower), tower.Income());
    if (tower.mBoosted)
        info.lines.push_back(Text(u"info_boosted"));
    info.lines.push_back(Text(u"info_tower_keys"));
    return info;
}

HUDInfo TowerTypeInfo(const TDMap& map, const SheetRecord& level, const TDSpot* spot, int key)
{
    HUDInfo info;
    info.title = TowerName(level.id);
    // Key 3 turns the title into "<name> [3]"; 0 or less adds nothing.
    if (key > 0)
        info.title += u" [" + Integer(key) + u"]";
    SheetRecord upgraded = map.UpgradedRecord(level);
    float m = SpotParam(spot, "income_mult");
    // Income is the upgraded record's gold income times the spot's income_mult, truncated: 15 ×
    // 1.5 gives 22.
    AddTowerLines(info, map, level, TypeNumbers(map, level, spot),
                  static_cast<int>(float(upgraded.goldIncome) * m));
    return info;
}

HUDInfo SellInfo(const TDMap& map, const TDTower& tower)
{
    HUDInfo info;
    info.title = Text(u"info_sell_title") + u" [S]";
    info.lines.push_back(Line(u"info_refund", Integer(map.SellValue(tower))));
    return info;
}

HUDInfo UnitInfo(const TDMap& map, const TDUnit& unit)
{
    HUDInfo info;
    const SheetRecord* level = unit.Record();
    const SheetRecord* base = unit.BaseRecord();
    info.title = UnitName(base, unit.mLevel);
    // A unit without a level record shows its title only.
    if (!level)
        return info;
    // Whole points, rounded up: a unit still standing never reads 0.
    info.lines.push_back(Line(u"info_health", Number(std::ceil(std::max(unit.mHealth, 0.0f))) + u" / " +
                                                  Number(std::ceil(map.UnitMaxHealth(*level)))));
    info.lines.push_back(Line(u"info_speed", Number(std::round(level->speed))));
    if (level->air)
        info.lines.push_back(Text(u"info_flyer"));
    if (level->ice || level->stone)
        info.lines.push_back(Text(u"info_immune"));
    if (level->healer)
        info.lines.push_back(Text(u"info_healer"));
    if (level->summon)
        info.lines.push_back(Text(u"info_summoner"));
    if (level->carrier)
        info.lines.push_back(Text(u"info_carrier"));
    if (level->blocktower)
        info.lines.push_back(Text(u"info_blocker"));
    // Kill gold adds the map's gold bonus share, rounded down: cost 10 with bonus 0.25 gives 10 +
    // 2 = 12.
    const int gold = static_cast<int>(level->cost + std::floor(level->cost * map.GoldBonus()));
    info.lines.push_back(Line(u"info_kill_gold", Integer(gold)));
    // The leak line uses the base record's strength, or 0 with no base.
    info.lines.push_back(Line(u"info_leak", Number(std::round(base ? base->strength : 0.0f))));
    // The focus is matched by address, so only this exact unit reads as focused.
    if (&unit == map.Focus())
        info.lines.push_back(Text(u"info_focused"));
    else
        info.lines.push_back(Text(u"info_focus_hint"));
    return info;
}

HUDInfo SpotInfo(const TDSpot& spot)
{
    HUDInfo info;
    const float radius = spot.params.Get("radius_mult");
    const float damage = spot.params.Get("damage_mult");
    const float income = spot.params.Get("income_mult");
    // Values of 0 and 1 both mean no bonus. The title is set only when a line exists, so a plain
    // spot yields an empty info that hides the panel.
    if (radius != 1.0f && radius != 0.0f)
        info.lines.push_back(Line(u"info_spot_range", u"x" + Number(radius)));
    if (damage != 1.0f && damage != 0.0f)
        info.lines.push_back(Line(u"info_spot_damage", u"+" + Number(damage)));
    if (income != 1.0f && income != 0.0f)
        info.lines.push_back(Line(u"info_spot_income", u"x" + Number(income)));
    if (!info.lines.empty())
        info.title = Text(u"info_spot_title");
    return info;
}

HUDInfo WaveForecast(const TDMap& map)
{
    HUDInfo info;
    const TDWaves& waves = map.Waves();
    // With no markers the info stays empty, which hides the panel.
    if (waves.Hint().mMarkers.empty())
        return info;
    info.title = Text(u"info_wave_title");
    std::vector<Kind> kinds;
    int flyers = 0;
    for (const TDWaveProto* wave : waves.Active())
        for (const auto& unit : wave->mUnits)
        {
            if (unit->mSpawned)
                continue;
            const SheetRecord* base = map.FindRecord(unit->mId);
            // Upgrade values 0 and 1 both map to level index 0.
            const int levelIndex = std::max(unit->mUpgrade - 1, 0);
            const SheetRecord* level = base ? &base->LevelRecord(levelIndex) : nullptr;
            if (level && level->air)
                ++flyers;
            // A linear search keeps the groups in first-seen order.
            auto it =
                std::find_if(kinds.begin(), kinds.end(),
                             [&](const Kind& k) { return k.base == base && k.levelIndex == levelIndex; });
            if (it == kinds.end())
                kinds.push_back({base, level, levelIndex, 1});
            else
                ++it->count;
        }
    for (const Kind& kind : kinds)
    {
        // A group line reads like "3 x <name> (120 <hp>)", with health rounded up.
        WString line = Integer(kind.count) + u" x " + UnitName(kind.base, kind.levelIndex);
        if (kind.level)
            line +=
                u" (" + Number(std::ceil(map.UnitMaxHealth(*kind.level))) + u" " + Text(u"info_hp") + u")";
        info.lines.push_back(line);
    }
    if (flyers > 0)
        info.lines.push_back(Line(u"info_wave_flyers", Integer(flyers)));
    const int reward = waves.EarlyReward();
    if (reward > 0)
        info.lines.push_back(Line(u"info_wave_reward", Integer(reward)));
    return info;
}

HUDInfo KeyHelp(bool cheats)
{
    HUDInfo info;
    info.title = Text(u"help_title");
    // Seven fixed help lines, "help_line1" to "help_line7".
    for (int i = 1; i <= 7; ++i)
        info.lines.push_back(Key("help_line" + std::to_string(i)));
    if (cheats)
        for (const TDCheatKey& entry : TDCheatKeys())
        {
            // The cheat key's letter is upper-cased into a one-character string for
            // "Ctrl+<letter>".
            const char16_t key[] = {char16_t(std::toupper(entry.key)), 0};
            info.lines.push_back(u"Ctrl+" + WString(key) + u": " + Text(entry.help));
        }
    return info;
}
} // namespace hudinfo

namespace hudinfo
{
HUDInfo SpellInfo(int spellId, int buttonIndex)
{
    static const char16_t* kKeys[] = {u"Q", u"W", u"E", u"R", u"T"};
    HUDInfo info;
    // Spell string ids are offset by 3000: spell 2 reads "spell_3002_name" and "spell_3002_desc".
    const std::string id = std::to_string(3000 + spellId);
    info.title = Key("spell_" + id + "_name");
    // Only button indexes 0 to 4 get a key, Q to T; others show the title alone.
    if (buttonIndex >= 0 && buttonIndex < 5)
        info.title += u" [" + WString(kKeys[buttonIndex]) + u"]";
    info.lines.push_back(Key("spell_" + id + "_desc"));
    return info;
}
} // namespace hudinfo
