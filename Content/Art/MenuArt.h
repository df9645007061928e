#pragma once
// The art of the menu screens: the main menu ("main_menu"), the episode selection
// ("episode_select"), the level selection ("level_select") and the unlock message ("data/message").
// Each is one full layout the game's windows read by layer name; the positions below are those the
// windows hit-test or place things at, so the art and the code agree on them.

#include "HudArt.h"
#include "LayoutBuilder.h"

#include <string>
#include <vector>

namespace art
{
namespace menu
{
constexpr int kScreenW = 1024, kScreenH = 768;
// The main menu's profile strip: every click at y >= 721 opens the profiles.
constexpr int kProfileStripY = 721;
// Points where the main menu starts its looping effects (fog and three glints).
struct EffectPoint
{
    const char* name;
    int x, y;
};
constexpr EffectPoint kMenuEffects[] = {
    {"fog_01", 401, 263}, {"blik_1", 335, 28}, {"blik_2", 509, 100}, {"blik_4", 394, 619}};
// Episode plates as the episode selection hit-tests them.
constexpr Box EpisodePlate(int i)
{
    return {243 + 297 * i, 147, 297, 396};
}
// Level plates: top-left of level b as the level selection places it.
constexpr int kLevelPlate = 110;
constexpr Box LevelPlate(int b)
{
    return {(b % 7) * 130 + 77, (b / 7) * 130 + 188, kLevelPlate, kLevelPlate};
}
constexpr int kLevels = 20;
constexpr int kStarStep = 33;
// Tabs: tab i is centred at x = kTabX0 + kTabStep * i on the bottom edge of "tabs/up_button_ac".
constexpr int kTabX0 = 336, kTabStep = 190, kTabW = 180, kTabH = 58, kTabBottom = 175;
// The unlock message's ids: towers (family x 10000 + branch x 100 + level) and spells (3000 + n).
const std::vector<int>& UnlockIds();
} // namespace menu

// `displayFont`: the TrueType file of the display face the fonts are rendered from (the title).
LayoutBuilder BuildMainMenuLayout(const std::string& displayFont);
LayoutBuilder BuildEpisodeSelectLayout();
LayoutBuilder BuildLevelSelectLayout();
// `towers`: the tower layouts (BuildTowerLayout) whose frames the unlock icons show.
LayoutBuilder BuildUnlockMessageLayout(const std::vector<const LayoutBuilder*>& towers);
} // namespace art
