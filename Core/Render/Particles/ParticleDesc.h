#pragma once
// How one kind of particle of an emitter is emitted, moves and looks (one render batch).

#include "Core/Render/Particles/Curve.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ptc
{
enum class SpawnShape : uint8_t
{
    Point,
    Circle, // anywhere inside a disc of radius a
    Ring,   // on a circle of radius a
    Rect,   // inside a rectangle a x b centred on the emitter
    Line,   // on a segment of length a across the emission direction
};

struct ParticleDesc
{
    struct Burst
    {
        float time;     // seconds from the start of the emission cycle
        uint32_t count; // particles emitted at once
    };

    std::string name;

    float rate = 0.0f; // particles per second while the emitter emits
    std::vector<Burst> bursts;
    uint32_t maxParticles = 512; // emission pauses while this many are alive

    SpawnShape shape = SpawnShape::Point;
    float shapeA = 0.0f;
    float shapeB = 0.0f;

    float direction = 0.0f; // degrees; 0 is +x, 90 is +y (down the screen)
    float spread = 0.0f;    // degrees, the full width of the cone around the direction
    float speedMin = 0.0f, speedMax = 0.0f;
    float gravityX = 0.0f, gravityY = 0.0f; // units per second squared
    float drag = 0.0f;                      // fraction of the velocity lost per second

    float lifeMin = 1.0f, lifeMax = 1.0f; // seconds
    Curve size{8.0f};                     // edge length in units over life
    float sizeScaleMin = 1.0f, sizeScaleMax = 1.0f;
    Curve red{1.0f}, green{1.0f}, blue{1.0f}, alpha{1.0f};

    float spinMin = 0.0f, spinMax = 0.0f;   // degrees per second
    float angleMin = 0.0f, angleMax = 0.0f; // initial rotation in degrees
    bool align = false;                     // rotate along the velocity instead of spinning

    int32_t atlas = -1; // index into the file's atlases
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    bool additive = false;
};
} // namespace ptc
