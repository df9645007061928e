#pragma once
// Writes the particle library's in-memory effect model as ".ptc" text, so that the format keeps the
// one definition its parser gives it: parsing the text yields the same atlases and emitters again.

#include "Core/Render/Particles/AtlasDesc.h"
#include "Core/Render/Particles/EffectFile.h"

#include <string>
#include <vector>

namespace fx
{
// Atlases first, then the folder tree (the root's own emitters at the top level). Keys equal to their
// defaults are left out. Fails with `error` when a particle kind's texture coordinates are no frame
// of its atlas, or its colour channels do not share their key times.
bool WriteEffectText(const std::vector<ptc::AtlasDesc>& atlases, const ptc::EffectFile::Folder& root,
                     std::string& out, std::string& error);
} // namespace fx
