#pragma once
// The level furniture around the map art: build-spot pictures ("td/spots"), ground shadows
// ("td/shadows" and the flyers' shadow images), the loading image and the side bars.

#include "LayoutBuilder.h"

#include <string>

namespace art
{
// "spots/s" (open plot), "spots/g" (bought with gold), "spots/p" (bought with gems).
LayoutBuilder BuildSpotLayout();
// "shadows/money_shadow" and a shadow for each ground unit size.
LayoutBuilder BuildShadowLayout();
// Writes data/wywern_shadow.png, data/dragon_shadow.png, data/loading.png, data/sides/l.png and
// data/sides/r.png under `tdDir`; false when a file cannot be written.
bool WriteScreenImages(const std::string& tdDir);
} // namespace art
