#pragma once
// Every particle effect of the game, authored as the particle library's emitter descriptions: the
// fixed names the game starts (build, upgrade, portals, beams, ambience, menu glints) and the muzzle,
// trail, impact and spell effects the ammo design names.

#include "Core/Render/Particles/AtlasDesc.h"
#include "Core/Render/Particles/EffectFile.h"

namespace fx
{
// The folder tree of effects; their particles show frames of `atlas`, the file's atlas 0. Throws
// std::logic_error when an effect names a frame the atlas lacks.
ptc::EffectFile::Folder BuildEffects(const ptc::AtlasDesc& atlas);
} // namespace fx
