#pragma once
// The frame-animated sprites of a level, one layout folder each under td/, named exactly as the game
// looks them up:
// - bullets: "td/<ammo psd>" (ammo1_1 .. ammo4_4b, portal) with the looping animation "shot/NN",
//   drawn pointing right (heading 0) so the game turns them by the bullet's heading; the mortar's
//   flame "td/tower3_1b" with the animation "fire/NN";
// - spell casts: "td/<spell psd>" (spell_meteor, spell_fire, spell_roots, spell_plague, spell_drums),
//   one-shot, frames directly in the layout ("NN");
// - marks: "td/mob_dot", "td/mob_heal", "td/disabletower", "td/crystall", "td/enemy_spot" and
//   "td/spell_cast", frames directly in the layout ("NN").
// Every layout also holds the mark "pivot/0": the point of the frame that lies on the sprite's
// position (the bullet's centre, the spell's point of impact, the unit's feet for unit marks).
// All frames of one animation share one size.

#include "LayoutBuilder.h"

#include <vector>

namespace art
{
constexpr int kCrystallFrames = 8; // the gem plays at 8 frames per second, one turn a second

std::vector<LayoutBuilder> BuildSpriteLayouts();
} // namespace art
