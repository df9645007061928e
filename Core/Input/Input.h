#pragma once

#include "Core/Input/SDL/InputSDL.h"

namespace input
{
// The keyboard and mouse state the application owns.
class Input : public InputSDL
{
public:
    using InputSDL::InputSDL;
};
} // namespace input
