/*
 * Adds a darkening feedback echo in place. A ring buffer one delay long holds the repeats: each
 * sample reads its oldest entry into the output, then writes back the low-passed sum of the dry
 * input and that entry times the feedback.
 */
#include "Echo.h"

#include "Filter.h"

#include <cmath>

namespace content::sound
{

Echo::Echo(float delaySeconds, float feedback, float cutoff)
    : mDelay(delaySeconds), mFeedback(feedback), mCutoff(cutoff)
{
}

void Echo::Apply(Buffer& buffer, float wet)
{
    const std::size_t delay = Samples(mDelay);
    if (delay == 0 || mFeedback <= 0.0f)
        return;
    // Enough repeats to fall 60 dB.
    const double repeats = std::ceil(std::log(1e-3) / std::log(static_cast<double>(mFeedback)));
    const std::size_t dryLength = buffer.size();
    // With feedback 0.5 the tail adds ceil(6.91 / 0.69) = 10 delays of zeros for the echoes to
    // ring into.
    buffer.resize(dryLength + delay * static_cast<std::size_t>(repeats), 0.0f);
    Buffer line(delay, 0.0f);
    Filter tone(mCutoff, 0.6f);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < buffer.size(); ++i)
    {
        const float dry = i < dryLength ? buffer[i] : 0.0f;
        const float delayed = line[pos];
        line[pos] = tone.Low(dry + delayed * mFeedback);
        if (++pos == delay)
            pos = 0;
        buffer[i] += delayed * wet;
    }
}

} // namespace content::sound
