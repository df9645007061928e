#pragma once
// app::TimerLocal: the frame timer. Start() once, then Tick() once per pass; GetDelta() is the raw time
// between the last two ticks in seconds, neither smoothed nor clamped.

#include "Core/App/SDL/TimerLocalSDL.h"

namespace app
{
class TimerLocal : public TimerLocalSDL
{
public:
    void Start();
    void Tick();
    float GetDelta() const { return mDelta; }

private:
    float mDelta = 0.0f;
};
} // namespace app
