#pragma once
// Keyframed motion envelopes, evaluated with LightWave's published envelope algorithm.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace animation
{
enum EnvelopeBehavior : uint32_t
{
    BEHAVIOR_RESET = 0,
    BEHAVIOR_CONSTANT = 1,
    BEHAVIOR_REPEAT = 2,
    BEHAVIOR_OSCILLATE = 3,
    BEHAVIOR_OFFSET_REPEAT = 4,
    BEHAVIOR_LINEAR = 5,
};

enum KeyShape : uint32_t
{
    SHAPE_TCB = 0,
    SHAPE_HERMITE = 1,
    SHAPE_BEZIER = 2,
    SHAPE_LINEAR = 3,
    SHAPE_STEPPED = 4,
    SHAPE_BEZIER_2D = 5,
};

// One key: 36 bytes in animation files. The shape parameters are, for Hermite and Bezier keys, the
// incoming and outgoing tangents; for 2D Bezier keys, the incoming handle's time and value offsets
// and the outgoing handle's time offset. Files have no room for the outgoing handle's value offset,
// so it is taken as zero (a flat outgoing handle).
struct EnvelopeKey
{
    float value = 0.0f;
    float time = 0.0f;
    uint32_t shape = SHAPE_TCB;
    float tension = 0.0f;
    float continuity = 0.0f;
    float bias = 0.0f;
    float params[3] = {0.0f, 0.0f, 0.0f};
};

class Envelope
{
public:
    uint32_t preBehavior = BEHAVIOR_CONSTANT;
    uint32_t postBehavior = BEHAVIOR_CONSTANT;
    std::vector<EnvelopeKey> keys; // in time order

    float Evaluate(float time) const;

private:
    float Outgoing(std::size_t k0, std::size_t k1) const;
    float Incoming(std::size_t k0, std::size_t k1) const;
    float Bezier2D(std::size_t k0, std::size_t k1, float time) const;
};
} // namespace animation
