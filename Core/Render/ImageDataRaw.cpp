/*
 * Copies layer pixels whose size comes from the ImageInfo instead of a file header. Init only
 * records the stream and the size, and fails on a non-positive width or height. Fill reads width x
 * 4 RGBA bytes per row from the stream's current position, reorders each pixel into ARGB and sets
 * the hit mask.
 */
#include "Core/Render/ImageDataRaw.h"

#include "Core/Base/Log.h"
#include "Core/Base/Stream.h"
#include "Core/Render/Texture.h"

#include <cstring>

namespace render
{
VNResultEnum ImageDataRaw::Init(base::Stream& stream, const WString& extension)
{
    mStream = &stream;
    if (mInfo.width <= 0 || mInfo.height <= 0)
        return VN_FAIL;
    mWidth = mInfo.width;
    mHeight = mInfo.height;
    mBytesPerPixel = 4;
    return VN_OK;
}

VNResultEnum ImageDataRaw::Fill(uint32_t pitch, uint8_t* destination, std::vector<uint8_t>& hitMask)
{
    if (!mStream)
        return VN_FAIL;
    auto w = static_cast<uint32_t>(mWidth), h = static_cast<uint32_t>(mHeight);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
    for (uint32_t y = 0; y < h; ++y)
    {
        // A short read stops the fill. Rows already written stay in the texture.
        if (mStream->Read(row.data(), static_cast<uint32_t>(row.size())) != row.size())
        {
            VN_LOG(u"Image: layer '%s' has fewer pixels than its size\n", mInfo.name);
            return VN_FAIL;
        }
        uint8_t* d = destination + static_cast<size_t>(y) * pitch;
        for (uint32_t x = 0; x < w; ++x)
        {
            const uint8_t* s = row.data() + x * 4;
            uint32_t argb = uint32_t(s[3]) << 24 | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
            std::memcpy(d + x * 4, &argb, 4);
            // Sets a mask bit when alpha is 10 or more.
            if (s[3] >= 10)
                SetMaskBit(hitMask, x + static_cast<size_t>(y) * w);
        }
    }
    return VN_OK;
}
} // namespace render
