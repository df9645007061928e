/*
 * Computes envelope levels and pitch glides from time alone, with no per-note state.
 */
#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace content::sound
{

float Envelope::Held(float t) const
{
    if (t < mAttack)
        return mAttack > 0.0f ? t / mAttack : 1.0f;
    if (mDecay <= 0.0f)
        return mSustain;
    return mSustain + (1.0f - mSustain) * std::exp(-(t - mAttack) / mDecay);
}

float Envelope::At(float t, float gate) const
{
    if (t < 0.0f)
        return 0.0f;
    if (mRelease <= 0.0f)
    {
        // Percussive: the held shape fades linearly to exactly 0 over the last fifth of the gate.
        if (t >= gate)
            return 0.0f;
        // With gate 1 s, t = 0.9 s gives tail 0.5; a zero gate has already returned above, so the
        // division never sees it.
        const float tail = std::clamp((gate - t) / (gate * 0.2f), 0.0f, 1.0f);
        return Held(t) * tail;
    }
    if (t < gate)
        return Held(t);
    const float u = (t - gate) / mRelease;
    if (u >= 1.0f)
        return 0.0f;
    // The (1 - u) factor pulls the exponential down to exactly 0 at u = 1.
    return Held(gate) * std::exp(-4.0f * u) * (1.0f - u);
}

float Sweep(float f0, float f1, float duration, float t)
{
    if (duration <= 0.0f || t >= duration)
        return f1;
    return f0 * std::pow(f1 / f0, std::max(t, 0.0f) / duration);
}

} // namespace content::sound
