#pragma once

#include "Core/Input/InputTypes.h"

namespace input
{
// Converts window pixels to logical coordinates.
class CoordConverter
{
public:
    virtual ~CoordConverter() = default;
    virtual Point Convert(const Point& pixel) const = 0;
    // Rotates a point for a device orientation (1 and 3 are the two landscape turns); no desktop caller.
    virtual Point ConvertOrientation(const Point& point, int32_t orientation) const { return point; }
};
} // namespace input
