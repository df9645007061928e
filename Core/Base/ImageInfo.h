#pragma once
// The description of one layout layer: where it sits, how opaque it is and where its pixels live.

#include "Core/Base/Types.h"

namespace base
{
class ImageInfo
{
public:
    virtual ~ImageInfo() = default;

    WString name; // the full layer path: groups and the layer name joined by '/'
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t opacity = 255;  // 0..255
    int32_t index = 0;      // ordering index in the layout
    bool isImage = true;    // false for "|box" and "|center" marker layers
    bool rawPixels = false; // pixels come from the container's memory as RGBA, not from an image file
    bool inAtlas = false;
    WString atlasPath;
    // Region inside the atlas in texture coordinates, origin top-left.
    float u = 0.0f;
    float v = 0.0f;
    float du = 1.0f;
    float dv = 1.0f;
};
} // namespace base
