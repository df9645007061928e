/*
 * Returns one sample per Next call from a phase in cycles, then advances that phase. Saw and
 * square subtract or add the Blep residual near each jump, which smooths the step over about two
 * samples.
 */
#include "Oscillator.h"

#include "Signal.h"

#include <algorithm>
#include <cmath>

namespace content::sound
{
namespace
{
// Polynomial correction around a discontinuity at phase 0 (t in cycles, dt = cycles per sample).
double Blep(double t, double dt)
{
    // The residual is non-zero only within one step of the jump: just after it, when t < dt, or
    // just before it, when t > 1 - dt.
    if (t < dt)
    {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt)
    {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
} // namespace

Oscillator::Oscillator(Wave wave, double phase, float pulseWidth)
    : mWave(wave), mPhase(phase), mWidth(pulseWidth)
{
}

float Oscillator::Next(double frequency)
{
    // Keeping dt below 0.5 keeps the two Blep windows apart and lets a single subtraction wrap the
    // phase; negative frequencies still run forward.
    const double dt = std::clamp(std::fabs(frequency) / kSampleRate, 1e-9, 0.49);
    const double p = mPhase;
    double value = 0.0;
    switch (mWave)
    {
    case Wave::Sine:
        value = std::sin(2.0 * kPi * p);
        break;
    case Wave::Triangle:
        // Starts at 0 rising, like the sine.
        value = p < 0.25 ? 4.0 * p : (p < 0.75 ? 2.0 - 4.0 * p : 4.0 * p - 4.0);
        break;
    case Wave::Saw:
        value = 2.0 * p - 1.0 - Blep(p, dt);
        break;
    case Wave::Square:
    {
        const double w = std::clamp(static_cast<double>(mWidth), 0.05, 0.95);
        // The falling edge sits at phase w; shifting the phase by 1 - w moves that edge to 0,
        // where Blep expects it.
        value = (p < w ? 1.0 : -1.0) + Blep(p, dt) - Blep(std::fmod(p + 1.0 - w, 1.0), dt);
        break;
    }
    }
    mPhase += dt;
    if (mPhase >= 1.0)
        mPhase -= 1.0;
    return static_cast<float>(value);
}

} // namespace content::sound
