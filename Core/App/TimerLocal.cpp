#include "Core/App/TimerLocal.h"

namespace app
{
void TimerLocal::Start()
{
    mFrequency = ReadFrequency();
    mLast = ReadCounter();
    mDelta = 0.0f;
}

void TimerLocal::Tick()
{
    const uint64_t now = ReadCounter();
    // A counter without a frequency cannot be converted; a zero step is safer than an infinite one.
    if (mFrequency == 0)
        mDelta = 0.0f;
    else
        mDelta =
            static_cast<float>(static_cast<long double>(now - mLast) / static_cast<long double>(mFrequency));
    mLast = now;
}
} // namespace app
