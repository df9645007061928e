#pragma once

#include <cstdint>

namespace input
{
// A point in logical screen units (or window pixels before conversion).
struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};

struct Touch
{
    int32_t id = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// Mouse buttons as the engine numbers them.
enum MouseButton : int32_t
{
    MOUSE_LEFT = 1,
    MOUSE_RIGHT = 3,
};

// States kept per mouse button and per virtual key.
enum ButtonState : int32_t
{
    BUTTON_UP = 0,
    BUTTON_DOWN = 1,
    BUTTON_DOUBLE_CLICKED = 4,
};
enum KeyState : int32_t
{
    KEYSTATE_UP = 0,
    KEYSTATE_PRESSED = 1, // went down at the last update
    KEYSTATE_HELD = 2,
    KEYSTATE_RELEASED = 3, // went up at the last update
};

// The wheel distance of one notch; positive is away from the user.
constexpr int32_t WHEEL_NOTCH = 120;
} // namespace input
