#pragma once
// The interface art of a running level: the HUD layout ("ui"), the level-result panel
// ("ui_levelresult"), the in-game menu ("data/ingame"), the spell icons and the small income icon.
// Frames stay compact (a top strip and a bottom-left spell tray) so the map below reads clearly.

#include "LayoutBuilder.h"

#include <string>
#include <vector>

namespace art
{
// Screen rectangle of a layout layer.
struct Box
{
    int x = 0, y = 0, w = 0, h = 0;
};

// Where the HUD's pieces sit on the 1024 x 768 screen; the layouts and the mock screenshot share them.
namespace hud
{
constexpr int kSpellSlots = 5;
constexpr int kSpellIcon = 64;
Box SpellSlot(int i);
// play_btn, speed_btn, pause_btn, options_btn (the highlighted looks lie at the same place).
Box SpeedButton(const std::string& name);
} // namespace hud

// The icon art (HudIcons.cpp).
// `towers`: the tower layouts (BuildTowerLayout), whose frames the tower buttons show.
void AddHudIcons(LayoutBuilder& ui, const std::vector<const LayoutBuilder*>& towers);
// One spell icon, 64 x 64: `spell` is meteor, firestorm, roots, plague or drums; `off` gives the
// greyed look shown while the spell cools down. `scale` draws it larger (crisp, not resampled).
Canvas SpellIcon(const std::string& spell, bool off, double scale = 1.0);
const std::vector<std::string>& SpellNames();
// Writes data/spells/<name>.png and <name>_off.png and data/context/small_icons/income.png under
// `tdDir`; false when a file cannot be written.
bool WriteHudImages(const std::string& tdDir);
// The non-empty layer `name` of the first layout that has one, or null: a tower frame for an icon.
const Canvas* FindFrame(const std::vector<const LayoutBuilder*>& layouts, const std::string& name);
// The box of pixels a frame actually covers (frames carry room for turning and firing).
Box OpaqueBounds(const Canvas& c);

// The layouts (HudFrames.cpp).
LayoutBuilder BuildHudLayout(const std::vector<const LayoutBuilder*>& towers);
LayoutBuilder BuildLevelResultLayout();
LayoutBuilder BuildIngameMenuLayout();
} // namespace art
