#pragma once
// A position or direction on the 1024 x 768 map, in single precision like all simulation arithmetic.

#include <cmath>

struct TDVec2
{
    float x = 0.0f;
    float y = 0.0f;

    TDVec2 operator+(TDVec2 o) const { return {x + o.x, y + o.y}; }
    TDVec2 operator-(TDVec2 o) const { return {x - o.x, y - o.y}; }
    TDVec2 operator*(float k) const { return {x * k, y * k}; }
    float Length() const { return std::sqrt(x * x + y * y); }
    // The unit vector, or (0, 0) for the zero vector.
    TDVec2 Normalised() const
    {
        float len = Length();
        return len > 0.0f ? TDVec2{x / len, y / len} : TDVec2{};
    }
};

inline float TDDistance(TDVec2 a, TDVec2 b)
{
    return (a - b).Length();
}
inline float TDDistanceSq(TDVec2 a, TDVec2 b)
{
    TDVec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}
