#pragma once
// app::CriticalSectionLock: holds a critical section for the lifetime of the object.

#include "Core/App/CriticalSection.h"

namespace app
{
class CriticalSectionLock
{
public:
    explicit CriticalSectionLock(CriticalSection& section) : mSection(section) { mSection.Enter(); }
    ~CriticalSectionLock() { mSection.Leave(); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    CriticalSection& mSection;
};
} // namespace app
