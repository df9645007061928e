/*
 * Evaluates an envelope at a time. Times outside the keys are mapped by the pre or post behaviour;
 * then the span holding the time is found and interpolated by its end key's shape. TCB, Hermite
 * and Bezier spans use a Hermite basis with a tangent from Outgoing for the start key and Incoming
 * for the end key; 2D Bezier spans solve a cubic in time for its parameter by bisection; linear
 * and stepped spans use only the two values. Repeat behaviours move the time into range first, and
 * offset repeat also adds a value offset to the result.
 */
#include "Core/Animation/Envelope.h"

#include <cmath>

namespace animation
{
namespace
{
// Wraps v into [lo, hi); `cycles` receives how many whole ranges were removed (negative before lo).
float Range(float v, float lo, float hi, int* cycles)
{
    // A zero range returns lo and avoids dividing by zero. With lo 0 and hi 2, v 5 gives n 2 and
    // returns 1; v -1 gives n -1, returns 1 and reports -1 cycles.
    const float r = hi - lo;
    if (r == 0.0f)
    {
        if (cycles)
            *cycles = 0;
        return lo;
    }
    const float n = std::floor((v - lo) / r);
    if (cycles)
        *cycles = static_cast<int>(n);
    return v - r * n;
}

// Cubic Hermite basis: h1 and h2 weight the start and end values, h3 and h4 the outgoing and
// incoming tangents. At t 0.5 they are 0.5, 0.5, 0.125 and -0.125.
void Hermite(float t, float& h1, float& h2, float& h3, float& h4)
{
    const float t2 = t * t, t3 = t * t2;
    h2 = 3.0f * t2 - t3 - t3;
    h1 = 1.0f - h2;
    h4 = t3 - t2;
    h3 = h4 - t2 + t;
}

// Power form of a cubic Bezier, evaluated by Horner's rule; t 0 gives x0 and t 1 gives x3.
float Bezier(float x0, float x1, float x2, float x3, float t)
{
    const float c = 3.0f * (x1 - x0);
    const float b = 3.0f * (x2 - x1) - c;
    const float a = x3 - x0 - c - b;
    return ((a * t + b) * t + c) * t + x0;
}

// The curve parameter whose time coordinate is `time`, by bisection (the curve is monotonic in time).
float BezierParameter(float x0, float x1, float x2, float x3, float time)
{
    // Up to 64 halvings, stopping once the curve lies within 0.0001 of time; if it never does, the
    // last midpoint is returned.
    float t0 = 0.0f, t1 = 1.0f, t = 0.5f;
    for (int i = 0; i < 64; ++i)
    {
        t = t0 + (t1 - t0) * 0.5f;
        const float v = Bezier(x0, x1, x2, x3, t);
        if (std::fabs(time - v) <= 0.0001f)
            break;
        (v > time ? t1 : t0) = t;
    }
    return t;
}
} // namespace

// Tangent leaving key k0 toward k1, chosen by k0's shape. With a previous key, TCB and linear
// tangents blend both neighbouring differences, scaled by the span's share of the two spans.
// Linear example: prev 0 at 0, a 1 at 1, b 3 at 3 gives 2/3 times 3, so 2. The first key uses only
// the difference to k1.
float Envelope::Outgoing(size_t k0, size_t k1) const
{
    const EnvelopeKey& a = keys[k0];
    const EnvelopeKey& b = keys[k1];
    const EnvelopeKey* prev = k0 > 0 ? &keys[k0 - 1] : nullptr;
    switch (a.shape)
    {
    case SHAPE_TCB:
    {
        const float ta = (1.0f - a.tension) * (1.0f + a.continuity) * (1.0f + a.bias);
        const float tb = (1.0f - a.tension) * (1.0f - a.continuity) * (1.0f - a.bias);
        const float d = b.value - a.value;
        if (!prev)
            return tb * d;
        const float t = (b.time - a.time) / (b.time - prev->time);
        return t * (ta * (a.value - prev->value) + tb * d);
    }
    case SHAPE_LINEAR:
    {
        const float d = b.value - a.value;
        if (!prev)
            return d;
        const float t = (b.time - a.time) / (b.time - prev->time);
        return t * (a.value - prev->value + d);
    }
    case SHAPE_BEZIER:
    case SHAPE_HERMITE:
    {
        // params[1] holds the outgoing tangent.
        float out = a.params[1];
        if (prev)
            out *= (b.time - a.time) / (b.time - prev->time);
        return out;
    }
    case SHAPE_BEZIER_2D:
    {
        const float outValue = 0.0f; // no outgoing value offset in the file format
        float out = outValue * (b.time - a.time);
        // A near-zero outgoing handle time multiplies by 1e5 instead of dividing. With outValue
        // zero this case always yields zero.
        return std::fabs(a.params[2]) > 1e-5f ? out / a.params[2] : out * 1e5f;
    }
    default:
        return 0.0f;
    }
}

// Tangent arriving at key k1 from k0, chosen by k1's shape; the mirror of Outgoing, using the key
// after k1 and scaling by (b.time - a.time) over (next.time - a.time). The last key uses only the
// difference from k0.
float Envelope::Incoming(size_t k0, size_t k1) const
{
    const EnvelopeKey& a = keys[k0];
    const EnvelopeKey& b = keys[k1];
    const EnvelopeKey* next = k1 + 1 < keys.size() ? &keys[k1 + 1] : nullptr;
    switch (b.shape)
    {
    case SHAPE_LINEAR:
    {
        const float d = b.value - a.value;
        if (!next)
            return d;
        const float t = (b.time - a.time) / (next->time - a.time);
        return t * (next->value - b.value + d);
    }
    case SHAPE_TCB:
    {
        const float ta = (1.0f - b.tension) * (1.0f - b.continuity) * (1.0f + b.bias);
        const float tb = (1.0f - b.tension) * (1.0f + b.continuity) * (1.0f - b.bias);
        const float d = b.value - a.value;
        if (!next)
            return ta * d;
        const float t = (b.time - a.time) / (next->time - a.time);
        return t * (tb * (next->value - b.value) + ta * d);
    }
    case SHAPE_BEZIER:
    case SHAPE_HERMITE:
    {
        // params[0] holds the incoming tangent.
        float in = b.params[0];
        if (next)
            in *= (b.time - a.time) / (next->time - a.time);
        return in;
    }
    case SHAPE_BEZIER_2D:
    {
        // The incoming handle's value offset (params[1]) over its time offset (params[0]).
        float in = b.params[1] * (b.time - a.time);
        return std::fabs(b.params[0]) > 1e-5f ? in / b.params[0] : in * 1e5f;
    }
    default:
        return 0.0f;
    }
}

// Time control points are a.time, the outgoing handle (a.time plus params[2] for a 2D Bezier start
// key, otherwise a third of the span), b.time plus b's incoming time offset, and b.time. The
// parameter solved for `time` is then used on the value curve.
float Envelope::Bezier2D(size_t k0, size_t k1, float time) const
{
    const EnvelopeKey& a = keys[k0];
    const EnvelopeKey& b = keys[k1];
    const bool outHandle = a.shape == SHAPE_BEZIER_2D;
    const float x = outHandle ? a.time + a.params[2] : a.time + (b.time - a.time) / 3.0f;
    const float t = BezierParameter(a.time, x, b.time + b.params[0], b.time, time);
    const float y = outHandle ? a.value : a.value + a.params[1] / 3.0f;
    return Bezier(a.value, y, b.params[1] + b.value, b.value, t);
}

float Envelope::Evaluate(float time) const
{
    // A single key gives a constant value whatever the behaviours.
    if (keys.empty())
        return 0.0f;
    if (keys.size() == 1)
        return keys[0].value;

    const EnvelopeKey& first = keys.front();
    const EnvelopeKey& last = keys.back();
    const size_t n = keys.size();
    float offset = 0.0f;

    // Only times strictly outside the keys are remapped; times equal to the first or last key fall
    // through.
    if (time < first.time || time > last.time)
    {
        const bool before = time < first.time;
        switch (before ? preBehavior : postBehavior)
        {
        case BEHAVIOR_RESET:
            return 0.0f;
        case BEHAVIOR_CONSTANT:
            return before ? first.value : last.value;
        case BEHAVIOR_REPEAT:
            time = Range(time, first.time, last.time, nullptr);
            break;
        case BEHAVIOR_OSCILLATE:
        {
            int cycles = 0;
            time = Range(time, first.time, last.time, &cycles);
            // Every other cycle runs backwards, mirrored within the key range.
            if (cycles % 2 != 0)
                time = last.time - (time - first.time);
            break;
        }
        case BEHAVIOR_OFFSET_REPEAT:
        {
            int cycles = 0;
            time = Range(time, first.time, last.time, &cycles);
            // With first value 0 and last value 10, one range past the end gives offset 10, added
            // to every result below.
            offset = static_cast<float>(cycles) * (last.value - first.value);
            break;
        }
        // Extrapolates along the end tangent divided by the end span's length as a slope.
        case BEHAVIOR_LINEAR:
            if (before)
                return Outgoing(0, 1) / (keys[1].time - first.time) * (time - first.time) + first.value;
            return Incoming(n - 2, n - 1) / (last.time - keys[n - 2].time) * (time - last.time) + last.value;
        default:
            // Unknown behaviours hold the end value, as constant does.
            return before ? first.value : last.value;
        }
    }

    // The span ends at the first key whose time (with a small tolerance) is not below `time`.
    size_t k1 = 1;
    // k1 never passes the last key. Keys at 0, 1 and 2 with time 1.5 give k1 2 and k0 1; the
    // 0.0002 tolerance keeps a time just past a key in the span ending at that key.
    while (k1 < n - 1 && keys[k1].time + 0.0002f < time)
        ++k1;
    const size_t k0 = k1 - 1;
    const EnvelopeKey& a = keys[k0];
    const EnvelopeKey& b = keys[k1];
    if (time == a.time)
        return a.value + offset;
    if (time == b.time)
        return b.value + offset;
    // Guards the division below when two keys share a time.
    if (b.time <= a.time)
        return b.value + offset; // keys at the same time: no span to interpolate

    const float t = (time - a.time) / (b.time - a.time);
    switch (b.shape)
    {
    case SHAPE_TCB:
    case SHAPE_BEZIER:
    case SHAPE_HERMITE:
    {
        float h1, h2, h3, h4;
        Hermite(t, h1, h2, h3, h4);
        return h1 * a.value + h2 * b.value + h3 * Outgoing(k0, k1) + h4 * Incoming(k0, k1) + offset;
    }
    case SHAPE_BEZIER_2D:
        return Bezier2D(k0, k1, time) + offset;
    case SHAPE_LINEAR:
        return a.value + t * (b.value - a.value) + offset;
    case SHAPE_STEPPED:
        return a.value + offset;
    default:
        // An unknown shape yields only the repeat offset.
        return offset;
    }
}
} // namespace animation
