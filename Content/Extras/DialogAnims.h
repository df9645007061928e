#pragma once
// The engine configuration "data/game.xml" and the dialog animations it names. The "Options" dialog
// drops in from above with a slight overshoot while it fades in, and shrinks towards the screen
// centre while it fades out.

#include "Core/Animation/AnimDataWriter.h"

#include <string>

namespace extras
{
// Paths under the game's folder, as the configuration names them.
inline constexpr const char* kGameConfig = "data/game.xml";
inline constexpr const char* kDialogShowAnim = "data/anim/dialog_show.anim";
inline constexpr const char* kDialogHideAnim = "data/anim/dialog_hide.anim";
inline constexpr float kDialogShowTime = 0.35f;
inline constexpr float kDialogHideTime = 0.25f;

// One track ("dialog", no mesh) that moves the dialog's root layer. Dialog layouts are laid out on
// the 1024 x 768 logical screen with the root at the origin, so scaling keeps the screen centre in
// place by moving the root along with the scale.
animation::AnimDataWriter BuildDialogShow();
animation::AnimDataWriter BuildDialogHide();

// Writes the configuration and both animations under `binDir`; false (with a message on stderr)
// when a file cannot be written.
bool WriteGameConfig(const std::string& binDir);
} // namespace extras
