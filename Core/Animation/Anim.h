#pragma once
// animation::Anim: something that can be set to a point of its timeline.

#include "Core/Base/Types.h"

namespace animation
{
class Anim
{
public:
    virtual ~Anim() = default;
    virtual void Apply(float time) = 0;
};
} // namespace animation
