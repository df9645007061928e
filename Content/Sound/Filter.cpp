/*
 * Implements a trapezoidal state-variable filter. Set derives the coefficients from a prewarped
 * cutoff, and Process advances the two integrator states mIc1 and mIc2; Set leaves those states
 * alone, so a swept cutoff never resets the filter.
 */
#include "Filter.h"

#include "Signal.h"

#include <algorithm>
#include <cmath>

namespace content::sound
{

void Filter::Set(float cutoff, float resonance)
{
    const double fc = std::clamp(static_cast<double>(cutoff), 10.0, kSampleRate * 0.45);
    const double g = std::tan(kPi * fc / kSampleRate);
    mK = 1.0f / std::max(resonance, 0.1f);
    mA1 = static_cast<float>(1.0 / (1.0 + g * (g + mK)));
    mA2 = static_cast<float>(g) * mA1;
    mA3 = static_cast<float>(g) * mA2;
}

Filter::Output Filter::Process(float input)
{
    const float v3 = input - mIc2;
    const float v1 = mA1 * mIc1 + mA2 * v3;
    const float v2 = mIc2 + mA2 * mIc1 + mA3 * v3;
    mIc1 = 2.0f * v1 - mIc1;
    mIc2 = 2.0f * v2 - mIc2;
    return {v2, v1, input - mK * v1 - v2};
}

} // namespace content::sound
