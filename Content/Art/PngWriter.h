#pragma once
// Writes straight-alpha RGBA PNG files from cairo's premultiplied pixels.

#include "Canvas.h"

#include <string>

namespace art
{
// Un-premultiplies the pixels and fills the colour of fully transparent pixels from their opaque
// neighbours (a few pixels deep), so that bilinear filtering next to an edge blends towards the
// edge's own colour instead of black: no dark or light fringes on any background. The bytes depend
// only on the pixels. False when the file cannot be written.
bool WritePng(const Canvas& canvas, const std::string& path);
} // namespace art
