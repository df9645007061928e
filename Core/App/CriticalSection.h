#pragma once
// app::CriticalSection: the portable lock (recursive for the same thread). Use CriticalSectionLock to
// hold it for a scope.

#include "Core/App/SDL/CriticalSectionSDL.h"

namespace app
{
class CriticalSection : public CriticalSectionSDL
{
};
} // namespace app
