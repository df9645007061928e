#pragma once
// Notices when the machine stops running the process for a while: a virtual machine whose host takes
// its processors away, say, which stretches whatever frame is under way by tens or hundreds of
// milliseconds. A thread on each processor sleeps 5 ms at a time (half a percent of a processor); a
// wake-up that comes far later than asked marks a pause. A sleeper is woken ahead of busy threads, so
// the process's own load does not delay it by anything near the threshold. A host may stop one
// processor of the machine and not the other, which only a sleeper kept on that processor notices. A
// frame timing that overlaps a pause measures the machine, not the program.

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace framework
{
class PauseWatch
{
public:
    using Clock = std::chrono::steady_clock;

    // A wake-up later than asked by more than `threshold` is a pause. With the game's three busy
    // threads on two processors its wake-ups came at most about 10 ms late; a virtual machine whose
    // host stopped it woke them 13 to 40 ms late, several times in a row.
    explicit PauseWatch(Clock::duration threshold = std::chrono::milliseconds(15));
    ~PauseWatch();
    PauseWatch(const PauseWatch&) = delete;
    PauseWatch& operator=(const PauseWatch&) = delete;

    // Starts the watching threads (once; later calls do nothing).
    void Start();
    // Whether a pause that ended by now overlapped [from, to].
    bool Overlaps(Clock::time_point from, Clock::time_point to) const;
    // Pauses so far; two threads' notes of one pause count once.
    size_t Count() const;
    // Notes a pause from `begin` to `end`, joining it with any it overlaps; the watching threads' (in
    // any order), open to tests.
    void Record(Clock::time_point begin, Clock::time_point end);

private:
    // `processor`: the processor to stay on, or -1 for any.
    void Run(int processor);

    const Clock::duration mThreshold;
    std::atomic<bool> mStop{false};
    std::vector<std::thread> mThreads;
    mutable std::mutex mMutex;
    std::vector<std::pair<Clock::time_point, Clock::time_point>> mPauses;
};
} // namespace framework
