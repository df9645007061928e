#include "Framework/PauseWatch.h"

namespace framework
{
PauseWatch::PauseWatch(Clock::duration threshold) : mThreshold(threshold) {}

PauseWatch::~PauseWatch()
{
    mStop = true;
    if (mThread.joinable())
        mThread.join();
}

void PauseWatch::Start()
{
    if (!mThread.joinable())
        mThread = std::thread([this] { Run(); });
}

void PauseWatch::Run()
{
    // Napping 1 ms cost 2.5% of a processor; 5 ms, 0.5%.
    constexpr auto kNap = std::chrono::milliseconds(5);
    while (!mStop)
    {
        const Clock::time_point before = Clock::now();
        std::this_thread::sleep_for(kNap);
        const Clock::time_point after = Clock::now();
        if (after - before - kNap > mThreshold)
            Record(before + kNap, after);
    }
}

void PauseWatch::Record(Clock::time_point begin, Clock::time_point end)
{
    std::lock_guard lock(mMutex);
    mPauses.emplace_back(begin, end);
}

bool PauseWatch::Overlaps(Clock::time_point from, Clock::time_point to) const
{
    std::lock_guard lock(mMutex);
    // Pauses come in time order; the recent ones are at the back.
    for (auto it = mPauses.rbegin(); it != mPauses.rend(); ++it)
    {
        if (it->second < from)
            return false;
        if (it->first <= to)
            return true;
    }
    return false;
}

size_t PauseWatch::Count() const
{
    std::lock_guard lock(mMutex);
    return mPauses.size();
}
} // namespace framework
