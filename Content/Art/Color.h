#pragma once
// Colours of the art pipeline: plain RGB in 0..1 and the ramps derived from one base colour.

#include <cstdint>

namespace art
{
struct Rgb
{
    double r = 0, g = 0, b = 0;
};

constexpr Rgb Hex(uint32_t rgb)
{
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

constexpr Rgb Mix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A cel-shaded surface: the lit colour, its shadow (shifted towards cool violet, never grey), its
// highlight (shifted towards warm cream) and the outline (a deep tone of the same hue, not black).
struct Material
{
    Rgb base, shade, light, line;
};

constexpr Rgb kShadowHue = Hex(0x3a2a5e);
constexpr Rgb kLightHue = Hex(0xfff6d8);
constexpr Rgb kLineHue = Hex(0x1c1228);

constexpr Material Mat(Rgb base, double shade = 0.38, double light = 0.42)
{
    return {base, Mix(base, kShadowHue, shade), Mix(base, kLightHue, light), Mix(base, kLineHue, 0.78)};
}
constexpr Material Mat(uint32_t rgb, double shade = 0.38, double light = 0.42)
{
    return Mat(Hex(rgb), shade, light);
}
} // namespace art
