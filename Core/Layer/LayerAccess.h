#pragma once
// layer::LayerAccess: base of the widget listeners, through which they reach layer internals.

namespace layer
{
class LayerAccess
{
public:
    virtual ~LayerAccess() = default;
};
} // namespace layer
