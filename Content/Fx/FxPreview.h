#pragma once
// A contact sheet of effects for review: every emitter of a parsed effect file simulated by the
// particle library and drawn in software (alpha and additive blending as the game draws them) at a
// few moments of its life, over the map's green or the menu's dusk.

#include "Canvas.h"
#include "Core/Render/Particles/EffectFile.h"

#include <string>

namespace fx
{
// `only`: when not empty, just the emitters whose names start with one of its comma-separated
// prefixes. False when the file cannot
// be written.
bool WriteContactSheet(const ptc::EffectFile& file, const art::Canvas& atlas, const std::string& path,
                       const std::string& only = {});
} // namespace fx
