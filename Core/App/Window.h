#pragma once

#include "Core/App/SDL/WindowSDL.h"

namespace app
{
// The program's window as portable code sees it.
class Window : public WindowSDL
{
public:
    using WindowSDL::WindowSDL;
    int32_t GetWidth() const { return mWidth; } // outer size
    int32_t GetHeight() const { return mHeight; }
};
} // namespace app
