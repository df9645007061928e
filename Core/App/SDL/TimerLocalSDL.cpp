/*
 * Reads SDL's performance counter and its counts-per-second for the frame timer.
 */
#include "Core/App/SDL/TimerLocalSDL.h"

#include <SDL.h>

namespace app
{
uint64_t TimerLocalSDL::ReadCounter() const
{
    return SDL_GetPerformanceCounter();
}

uint64_t TimerLocalSDL::ReadFrequency() const
{
    return SDL_GetPerformanceFrequency();
}
} // namespace app
