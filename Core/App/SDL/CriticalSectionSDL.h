#pragma once
// app::CriticalSectionSDL: the platform lock under app::CriticalSection. Recursive: the thread that
// holds it may enter again, and must leave once per entry.

#include <mutex>

namespace app
{
class CriticalSectionSDL
{
public:
    CriticalSectionSDL() = default;
    CriticalSectionSDL(const CriticalSectionSDL&) = delete;
    CriticalSectionSDL& operator=(const CriticalSectionSDL&) = delete;
    virtual ~CriticalSectionSDL() = default;

    virtual void Enter() { mMutex.lock(); }
    virtual void Leave() { mMutex.unlock(); }

private:
    // The standard recursive mutex behaves exactly as the platform lock should and cannot fail to be created.
    std::recursive_mutex mMutex;
};
} // namespace app
