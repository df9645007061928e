#pragma once

#include <cstdint>

namespace framework
{
// One display as the platform reports it: its whole rectangle and the part not taken by panels.
struct MonitorInfo
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t workX = 0;
    int32_t workY = 0;
    int32_t workWidth = 0;
    int32_t workHeight = 0;
    bool primary = false;
};
} // namespace framework
