#pragma once
// What a HitTestListener is given with an event.

#include "Core/Base/Vec3.h"
#include "Core/Layer/MouseEvents.h"

namespace layer
{
class Layer;

struct HitTestParam
{
    Layer* hitLayer = nullptr;      // the layer whose pixels were hit
    math::Vec3 hitPoint;            // the point in the hit layer's space
    Layer* listenerLayer = nullptr; // the layer the called listener is attached to
    math::Vec3 point;               // the point in the listener layer's space
    int32_t status = HIT_CONTINUE;  // the listener may set HIT_HANDLED, HIT_CONTINUE or HIT_CLAIMED
    bool bubbled = false;           // the call is a bubbled one
    bool handledBelow = false;      // a listener nearer the hit layer consumed the event
};
} // namespace layer
