#pragma once
// Axis-aligned box. The empty box has min at the largest float and max at the lowest, so a union
// with it yields the other operand.

#include "Core/Base/Vec3.h"

#include <algorithm>
#include <limits>

namespace math
{
struct Box3
{
    static constexpr float kBig = std::numeric_limits<float>::max();

    Vec3 min{kBig, kBig, kBig};
    Vec3 max{-kBig, -kBig, -kBig};

    constexpr Box3() = default;
    constexpr Box3(const Vec3& lo, const Vec3& hi) : min(lo), max(hi) {}

    constexpr bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }

    constexpr void Add(const Vec3& p)
    {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }

    constexpr void Add(const Box3& b)
    {
        if (b.IsEmpty())
            return;
        Add(b.min);
        Add(b.max);
    }

    constexpr Box3 Union(const Box3& b) const
    {
        Box3 r = *this;
        r.Add(b);
        return r;
    }

    // Inside in the plane: min <= p < max in x and y (the maximum is exclusive).
    constexpr bool ContainsXY(float x, float y) const
    {
        return x >= min.x && x < max.x && y >= min.y && y < max.y;
    }

    constexpr bool operator==(const Box3& o) const = default;
};
} // namespace math
