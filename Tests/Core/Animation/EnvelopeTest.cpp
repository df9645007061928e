#include "Core/Animation/Envelope.h"

#include <gtest/gtest.h>

using namespace animation;

namespace
{
EnvelopeKey Key(float value, float time, uint32_t shape, float tension = 0, float continuity = 0,
                float bias = 0, float p0 = 0, float p1 = 0, float p2 = 0)
{
    EnvelopeKey k;
    k.value = value;
    k.time = time;
    k.shape = shape;
    k.tension = tension;
    k.continuity = continuity;
    k.bias = bias;
    k.params[0] = p0;
    k.params[1] = p1;
    k.params[2] = p2;
    return k;
}

Envelope Make(std::vector<EnvelopeKey> keys, uint32_t pre = BEHAVIOR_CONSTANT,
              uint32_t post = BEHAVIOR_CONSTANT)
{
    Envelope e;
    e.keys = std::move(keys);
    e.preBehavior = pre;
    e.postBehavior = post;
    return e;
}
} // namespace

// Expected values worked out by hand from the Hermite basis h1 = 1 - h2, h2 = 3t^2 - 2t^3,
// h3 = t^3 - 2t^2 + t, h4 = t^3 - t^2 and the TCB tangent formulas.
TEST(Envelope, ShapesInsideTheKeyRange)
{
    struct Case
    {
        const char* what;
        Envelope env;
        float time;
        float expected;
    } cases[] = {
        {"no keys", Make({}), 3.0f, 0.0f},
        {"one key", Make({Key(7, 1, SHAPE_TCB)}), -5.0f, 7.0f},
        {"linear", Make({Key(0, 0, SHAPE_LINEAR), Key(10, 2, SHAPE_LINEAR)}), 0.5f, 2.5f},
        {"stepped holds", Make({Key(1, 0, SHAPE_LINEAR), Key(5, 1, SHAPE_STEPPED)}), 0.99f, 1.0f},
        {"exact key time", Make({Key(1, 0, SHAPE_LINEAR), Key(5, 1, SHAPE_STEPPED)}), 1.0f, 5.0f},
        // Tangents (1 - 0.5) * 10 = 5 at both ends; at t = 0.25: 0.15625*10 + 0.140625*5 - 0.046875*5.
        {"TCB tension", Make({Key(0, 0, SHAPE_TCB, 0.5f), Key(10, 1, SHAPE_TCB, 0.5f)}), 0.25f, 2.03125f},
        // Incoming tangent at the middle key: 0.5 * (2.25 * (0 - 10) + 0.25 * 10) = -10; outgoing 10.
        {"TCB continuity and bias",
         Make({Key(0, 0, SHAPE_TCB), Key(10, 1, SHAPE_TCB, 0, 0.5f, -0.5f), Key(0, 2, SHAPE_TCB)}), 0.5f,
         7.5f},
        // Hermite tangents out 4, in -2: 0.5 * 2 + 0.125 * 4 - 0.125 * -2.
        {"Hermite", Make({Key(0, 0, SHAPE_HERMITE, 0, 0, 0, 0, 4), Key(2, 1, SHAPE_HERMITE, 0, 0, 0, -2)}),
         0.5f, 1.75f},
        {"Bezier", Make({Key(0, 0, SHAPE_BEZIER, 0, 0, 0, 0, 4), Key(2, 1, SHAPE_BEZIER, 0, 0, 0, -2)}), 0.5f,
         1.75f},
        // Handles at a third of the span in time make time = t; values (0, 0, 1, 1) give 3t^2 - 2t^3.
        {"2D Bezier", Make({Key(0, 0, SHAPE_LINEAR), Key(1, 1, SHAPE_BEZIER_2D, 0, 0, 0, -1.0f / 3.0f, 0)}),
         0.25f, 0.15625f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.env.Evaluate(c.time), c.expected, 1e-3f) << c.what;
}

// Keys 0 at t = 1 and 4 at t = 3 (length 2), linear: the value inside is 2 * (t - 1).
TEST(Envelope, BehavioursOutsideTheKeyRange)
{
    const std::vector<EnvelopeKey> keys = {Key(0, 1, SHAPE_LINEAR), Key(4, 3, SHAPE_LINEAR)};
    struct Case
    {
        const char* what;
        uint32_t behavior;
        float time;
        float expected;
    } cases[] = {
        {"reset before", BEHAVIOR_RESET, 0.0f, 0.0f},
        {"reset after", BEHAVIOR_RESET, 5.0f, 0.0f},
        {"constant before", BEHAVIOR_CONSTANT, -4.0f, 0.0f},
        {"constant after", BEHAVIOR_CONSTANT, 9.0f, 4.0f},
        {"repeat at 2.5 lengths", BEHAVIOR_REPEAT, 1.0f + 2.5f * 2.0f, 2.0f},
        {"repeat before", BEHAVIOR_REPEAT, 0.5f, 3.0f},
        {"oscillate odd cycle runs backwards", BEHAVIOR_OSCILLATE, 4.5f, 1.0f},
        {"oscillate even cycle runs forwards", BEHAVIOR_OSCILLATE, 6.5f, 3.0f},
        {"offset repeat after", BEHAVIOR_OFFSET_REPEAT, 4.5f, 3.0f + 4.0f},
        {"offset repeat before", BEHAVIOR_OFFSET_REPEAT, 0.5f, 3.0f - 4.0f},
        {"linear after", BEHAVIOR_LINEAR, 4.0f, 6.0f},
        {"linear before", BEHAVIOR_LINEAR, 0.0f, -2.0f},
    };
    for (const Case& c : cases)
    {
        Envelope env = Make(keys, c.behavior, c.behavior);
        EXPECT_NEAR(env.Evaluate(c.time), c.expected, 1e-4f) << c.what;
    }
}
