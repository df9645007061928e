#pragma once
// SDL key symbols to the virtual-key codes the input state is indexed by.

#include <SDL_keycode.h>

#include <cstdint>

namespace input
{
struct SDLKey
{
    int32_t message = 0; // the virtual key a key message carries (generic Shift/Ctrl/Alt for modifiers)
    int32_t side = 0;    // for modifiers, the left/right virtual key also held in the state; else 0
};

// Keys with no virtual key map to {0, 0}.
SDLKey MapSDLKey(SDL_Keycode sym);
} // namespace input
