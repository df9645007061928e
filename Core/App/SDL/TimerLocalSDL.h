#pragma once
// app::TimerLocalSDL: the platform part of the frame timer, reading SDL's high-resolution performance
// counter (it needs no window and no SDL_Init).

#include <cstdint>

namespace app
{
class TimerLocalSDL
{
public:
    virtual ~TimerLocalSDL() = default;

protected:
    // Virtual so that tests can drive time by hand.
    virtual uint64_t ReadCounter() const;
    virtual uint64_t ReadFrequency() const;

    uint64_t mFrequency = 0; // counts per second
    uint64_t mLast = 0;      // the counter at the last tick (or at Start)
};
} // namespace app
