#pragma once
// app::Thread: the portable thread class; portable code names only this one.

#include "Core/App/SDL/ThreadSDL.h"

namespace app
{
class Thread : public ThreadSDL
{
public:
    using ThreadSDL::ThreadSDL;
};
} // namespace app
