#pragma once
// The default bullet image "td/data/shot1.png": a small iron round shot with a dark outline, drawn for
// bullets whose ammo has no sprite of its own.

#include "Canvas.h"

namespace extras
{
inline constexpr int kShotSize = 12;

art::Canvas DrawShot();
} // namespace extras
