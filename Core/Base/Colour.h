#pragma once
// Colours are four floats in 0..1; vertices carry them packed as 32-bit ARGB.

#include <cstdint>

namespace math
{
struct Colour
{
    float r = 1, g = 1, b = 1, a = 1;

    constexpr bool operator==(const Colour& o) const = default;
};

// Each channel is the float times 255, truncated; values outside 0..1 are clamped first.
constexpr uint32_t PackChannel(float v)
{
    if (!(v > 0.0f)) // also catches NaN
        return 0;
    if (v >= 1.0f)
        return 255;
    return static_cast<uint32_t>(v * 255.0f);
}

constexpr uint32_t PackARGB(const Colour& c)
{
    return PackChannel(c.a) << 24 | PackChannel(c.r) << 16 | PackChannel(c.g) << 8 | PackChannel(c.b);
}
} // namespace math
