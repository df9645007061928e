#pragma once
// Mouse event records handed through hit testing; positions are logical screen coordinates.

#include "Core/Base/Vec3.h"

#include <cstdint>

namespace layer
{
struct OnMouseDown
{
    math::Vec3 screen;
    int32_t button = 1; // 1 left, 3 right
};

struct OnMouseUp
{
    math::Vec3 screen;
    int32_t button = 1;
};

struct OnMouseMove
{
    math::Vec3 screen;
};

struct OnMouseDrag
{
    math::Vec3 screen;
};

struct OnMouseWheel
{
    math::Vec3 screen;
    int16_t delta = 0;
};

// Bits of HitTestListener::mBubbleMask.
enum MouseEventBit : uint32_t
{
    MOUSE_BIT_DOWN = 1,
    MOUSE_BIT_UP = 2,
    MOUSE_BIT_MOVE = 8,
    MOUSE_BIT_DRAG = 16,
    MOUSE_BIT_WHEEL = 32,
};

// Hit-test status values.
enum HitStatus : int32_t
{
    HIT_HANDLED = 0,  // consumed: stop
    HIT_CONTINUE = 1, // not handled: layers below may try
    HIT_CLAIMED = 2,  // an enclosing layer (the claimer) takes the event for itself
};
} // namespace layer
