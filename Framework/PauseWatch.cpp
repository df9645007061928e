#include "Framework/PauseWatch.h"

#include <algorithm>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace framework
{
namespace
{
// The processors the process may run on, or {-1} (any) where they cannot be told apart.
std::vector<int> Processors()
{
    std::vector<int> processors;
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE && processors.size() < 64; ++cpu)
            if (CPU_ISSET(cpu, &set))
                processors.push_back(cpu);
#endif
    if (processors.empty())
        processors.push_back(-1);
    return processors;
}
} // namespace

PauseWatch::PauseWatch(Clock::duration threshold) : mThreshold(threshold) {}

PauseWatch::~PauseWatch()
{
    mStop = true;
    for (std::thread& t : mThreads)
        t.join();
}

void PauseWatch::Start()
{
    if (!mThreads.empty())
        return;
    for (int processor : Processors())
        mThreads.emplace_back([this, processor] { Run(processor); });
}

void PauseWatch::Run(int processor)
{
#if defined(__linux__)
    if (processor >= 0)
    {
        // Where it cannot stay, it watches from wherever it runs.
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(processor, &set);
        pthread_setaffinity_np(pthread_self(), sizeof set, &set);
    }
#else
    (void)processor;
#endif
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
    // Kept in time order without overlaps: the pauses that this one overlaps join it.
    auto first = std::lower_bound(mPauses.begin(), mPauses.end(), begin,
                                  [](const auto& pause, Clock::time_point t) { return pause.second < t; });
    auto last = first;
    while (last != mPauses.end() && last->first <= end)
    {
        begin = std::min(begin, last->first);
        end = std::max(end, last->second);
        ++last;
    }
    first = mPauses.erase(first, last);
    mPauses.insert(first, {begin, end});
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
