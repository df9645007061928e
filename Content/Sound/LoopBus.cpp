/*
 * Accumulates notes into four loop-length buffers, a dry one and a reverb send for each side.
 * Finish runs the send pair through a looping reverb and adds the result to copies of the dry
 * pair.
 */
#include "LoopBus.h"

#include "Reverb.h"

#include <cmath>

namespace content::sound
{

LoopBus::LoopBus(std::size_t length)
    : mLeft(length, 0.0f), mRight(length, 0.0f), mSendLeft(length, 0.0f), mSendRight(length, 0.0f)
{
}

void LoopBus::Add(const Buffer& note, std::size_t start, float gain, float pan, float send)
{
    const std::size_t n = mLeft.size();
    // Equal-power panning.
    const double angle = (static_cast<double>(pan) + 1.0) * kPi / 4.0;
    const float left = gain * static_cast<float>(std::cos(angle));
    const float right = gain * static_cast<float>(std::sin(angle));
    // A note longer than the loop wraps round and overlaps its own start.
    std::size_t at = start % n;
    for (float s : note)
    {
        mLeft[at] += s * left;
        mRight[at] += s * right;
        mSendLeft[at] += s * left * send;
        mSendRight[at] += s * right * send;
        if (++at == n)
            at = 0;
    }
}

void LoopBus::Finish(float room, float damping, float wet, Buffer& left, Buffer& right) const
{
    Reverb reverb(room, damping);
    Buffer wetLeft, wetRight;
    reverb.ProcessLoop(mSendLeft, mSendRight, wetLeft, wetRight);
    left = mLeft;
    right = mRight;
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        left[i] += wetLeft[i] * wet;
        right[i] += wetRight[i] * wet;
    }
}

} // namespace content::sound
