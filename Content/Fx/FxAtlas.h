#pragma once
// The particle textures of the effects, painted with cairo into one atlas: soft white shapes that the
// particles tint with their colour (glow, dot, spark, smoke, fog, flame, snowflake, leaf, butterfly,
// ring, shard, bubble, star, rock, swirl, vine).

#include "Canvas.h"
#include "Core/Render/Particles/AtlasDesc.h"

#include <string>

namespace fx
{
struct FxAtlas
{
    art::Canvas canvas;
    ptc::AtlasDesc desc; // file name, size and the frames' texture coordinates
};

// Paints every frame; `fileName` is the atlas image's name beside the effect file.
FxAtlas PaintAtlas(const std::string& fileName);
} // namespace fx
