#pragma once

namespace resource
{
// Frees one resource kind's table when the resource manager goes away.
class Destroyer
{
public:
    virtual ~Destroyer() = default;
};
} // namespace resource
