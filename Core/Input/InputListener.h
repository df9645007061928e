#pragma once

#include "Core/Base/Types.h"
#include "Core/Input/InputTypes.h"

namespace input
{
// Receives input events in logical coordinates. Results are for the listener's own use: the input
// class ignores them. `key` is an engine key code (see KeyCodes.h), 0 for keys without one.
class InputListener
{
public:
    virtual ~InputListener() = default;
    virtual VNResultEnum OnMouseDown(const Point& point, int32_t button) { return VN_OK; }
    virtual VNResultEnum OnMouseUp(const Point& point, int32_t button) { return VN_OK; }
    virtual VNResultEnum OnMouseDoubleClick(const Point& point, int32_t button) { return VN_OK; }
    virtual VNResultEnum OnMouseMove(const Point& point) { return VN_OK; }
    virtual VNResultEnum OnMouseDrag(const Point& point) { return VN_OK; } // a move with a button down
    virtual VNResultEnum OnMouseWheel(const Point& point, int32_t delta) { return VN_OK; }
    virtual VNResultEnum OnKeyDown(int32_t key) { return VN_OK; }
    virtual VNResultEnum OnKeyUp(int32_t key) { return VN_OK; }
    virtual VNResultEnum OnChar(WChar character) { return VN_OK; }
    // Touch input is never produced on the desktop; kept so listeners can route it like the mouse.
    virtual VNResultEnum OnTouchBegin(const Touch& touch) { return VN_OK; }
    virtual VNResultEnum OnTouchMove(const Touch& touch) { return VN_OK; }
    virtual VNResultEnum OnTouchEnd(const Touch& touch) { return VN_OK; }
};
} // namespace input
