/*
 * Builds a stereo reverb: for each side, eight parallel damped combs feed four all-passes in
 * series, driven by the mono sum of both inputs. The right side's lines are kSpread samples
 * longer, so the two sides differ.
 */
#include "Reverb.h"

namespace content::sound
{
namespace
{
// Mutually prime delay lengths in samples at 44.1 kHz; the right side is 23 samples longer.
constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kPasses[] = {556, 441, 341, 225};
constexpr int kSpread = 23;
constexpr float kInputGain = 0.015f;
} // namespace

// Room 0 gives a comb feedback of 0.7 and room 1 gives 0.98; damping 1 gives a 0.4 low-pass
// coefficient inside each comb loop.
Reverb::Reverb(float room, float damping) : mFeedback(0.7f + 0.28f * room), mDamping(0.4f * damping)
{
    for (int side = 0; side < 2; ++side)
    {
        for (int length : kCombs)
            mCombs[side].push_back({std::vector<float>(length + side * kSpread, 0.0f)});
        for (int length : kPasses)
            mPasses[side].push_back({std::vector<float>(length + side * kSpread, 0.0f)});
    }
}

float Reverb::Channel(float input, std::vector<Comb>& combs, std::vector<AllPass>& passes)
{
    float out = 0.0f;
    for (Comb& c : combs)
    {
        const float delayed = c.line[c.pos];
        c.store = delayed * (1.0f - mDamping) + c.store * mDamping;
        c.line[c.pos] = input + c.store * mFeedback;
        if (++c.pos == c.line.size())
            c.pos = 0;
        out += delayed;
    }
    for (AllPass& a : passes)
    {
        const float delayed = a.line[a.pos];
        a.line[a.pos] = out + delayed * 0.5f;
        if (++a.pos == a.line.size())
            a.pos = 0;
        out = delayed - out;
    }
    return out;
}

void Reverb::Process(const Buffer& inLeft, const Buffer& inRight, Buffer& outLeft, Buffer& outRight)
{
    const std::size_t n = inLeft.size();
    // resize keeps whatever the outputs already hold, and the reverb is added on top of it.
    outLeft.resize(n, 0.0f);
    outRight.resize(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i)
    {
        const float input = (inLeft[i] + inRight[i]) * kInputGain;
        outLeft[i] += Channel(input, mCombs[0], mPasses[0]);
        outRight[i] += Channel(input, mCombs[1], mPasses[1]);
    }
}

void Reverb::ProcessLoop(const Buffer& inLeft, const Buffer& inRight, Buffer& outLeft, Buffer& outRight)
{
    // The first pass only fills the delay lines, and its output is dropped. The second pass starts
    // with the tail of the loop's end still ringing, so the reverb wraps into the start.
    Buffer warmLeft, warmRight;
    Process(inLeft, inRight, warmLeft, warmRight);
    Process(inLeft, inRight, outLeft, outRight);
}

} // namespace content::sound
