#pragma once
// widget::MouseCapture: the widget that holds the mouse and where its events are expressed.

#include "Core/Base/Vec3.h"

namespace layer
{
class Layer;
}

namespace widget
{
class Widget;

struct MouseCapture
{
    Widget* widget = nullptr;
    layer::Layer* layer = nullptr; // events are converted into this layer's space...
    math::Vec3 point;              // where the capture began, in that space
    bool parentSpace = false;      // ...or into its parent's space when set
};
} // namespace widget
