#pragma once
// Stereo room reverb (eight damped feedback combs and four all-passes per side, the classic
// Schroeder-Moorer layout). Output is the wet signal only; callers mix it with the dry one.

#include "Signal.h"

#include <vector>

namespace content::sound
{

class Reverb
{
public:
    /// room in [0, 1] sets the tail length, damping in [0, 1] darkens the tail.
    Reverb(float room, float damping);

    /// Adds the reverberated input to outLeft/outRight (same length as the input).
    void Process(const Buffer& inLeft, const Buffer& inRight, Buffer& outLeft, Buffer& outRight);
    /// For loops: runs over the whole buffer once to fill the tail, then again for the output, so the
    /// tail of the end rings on into the start exactly as it does when the loop repeats.
    void ProcessLoop(const Buffer& inLeft, const Buffer& inRight, Buffer& outLeft, Buffer& outRight);

private:
    struct Comb
    {
        std::vector<float> line;
        std::size_t pos = 0;
        float store = 0.0f;
    };
    struct AllPass
    {
        std::vector<float> line;
        std::size_t pos = 0;
    };
    float Channel(float input, std::vector<Comb>& combs, std::vector<AllPass>& passes);

    float mFeedback;
    float mDamping;
    std::vector<Comb> mCombs[2];
    std::vector<AllPass> mPasses[2];
};

} // namespace content::sound
