#pragma once
// Three floats: a point or a direction in layer space (x right, y down, z toward the viewer).

namespace math
{
struct Vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3& o) const = default;
};

// Components this close to zero count as zero when deciding whether a transform step is needed.
constexpr float kTransformEpsilon = 0.0002f;

constexpr bool NearZero(float v)
{
    return v < kTransformEpsilon && v > -kTransformEpsilon;
}
} // namespace math
