#pragma once
// The 48 cells of a row of the towers, units and ammo sheets, in file order, with their kinds:
// 'i' integer, 'f' decimal, 'b' flag, 's' text. The first cell is the author's label.

#include <array>
#include <string_view>

namespace content
{

struct SheetColumn
{
    std::string_view name;
    char kind;
};

inline constexpr std::array<SheetColumn, 48> kSheetColumns = {{
    {"label", 's'},      {"id", 'i'},         {"img", 's'},       {"psd", 's'},         {"health", 'f'},
    {"strength", 'f'},   {"r", 'f'},          {"type", 'i'},      {"air", 'i'},         {"healer", 'b'},
    {"summon", 'b'},     {"blocktower", 'b'}, {"commander", 'b'}, {"carrier", 'b'},     {"ice", 'b'},
    {"stone", 'b'},      {"straight", 'b'},   {"speed", 'f'},     {"cooldown", 'f'},    {"aimed", 'b'},
    {"rotating", 'b'},   {"dot", 'b'},        {"aoe", 'b'},       {"splash", 'b'},      {"hold", 'b'},
    {"stun", 'b'},       {"pierce", 'b'},     {"level", 'i'},     {"req", 'i'},         {"levelid", 'i'},
    {"firesplash", 'b'}, {"parent", 'i'},     {"ammoid", 'i'},    {"tierUpdates", 'i'}, {"tierK", 'f'},
    {"cost", 'f'},       {"tierCost", 'f'},   {"fps", 'f'},       {"onFire", 's'},      {"onAmmo", 's'},
    {"onHit", 's'},      {"towerBoost", 'b'}, {"timeout", 'f'},   {"goldIncome", 'i'},  {"teleport", 'b'},
    {"stars", 'i'},      {"dropChance", 'i'}, {"addons", 's'},
}};

/// Index of a column by name, or -1.
constexpr int SheetColumnIndex(std::string_view name)
{
    for (size_t i = 0; i < kSheetColumns.size(); ++i)
        if (kSheetColumns[i].name == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace content
