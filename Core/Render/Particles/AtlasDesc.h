#pragma once
// A static atlas: one image file holding named frames that particles are drawn with.

#include <cstdint>
#include <string>
#include <vector>

namespace ptc
{
struct AtlasDesc
{
    struct Frame
    {
        std::string name;
        float u0, v0, u1, v1; // texture coordinates of the frame's corners
    };

    std::string file; // image file name, relative to the effect file's folder
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<Frame> frames;
};
} // namespace ptc
