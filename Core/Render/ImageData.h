#pragma once
// A decoded image on its way into a texture: 32-bit ARGB pixels, or DXT blocks kept as stored.

#include "Core/Base/Types.h"

#include <cstdint>
#include <vector>

namespace base
{
class Stream;
}

namespace render
{
enum ImageFormat : int32_t
{
    IMAGE_ARGB32 = 0,
    IMAGE_DXT1 = 1,
    IMAGE_DXT3 = 2,
    IMAGE_DXT5 = 3,
};

class ImageData
{
public:
    virtual ~ImageData() = default;
    // Reads and decodes (or checks) the stream; the extension is lower case with its dot.
    virtual VNResultEnum Init(base::Stream& stream, const WString& extension) = 0;
    // Writes the top level into locked texture memory with `pitch` bytes per row (per row of 4x4
    // blocks for DXT) and sets the hit mask, which the caller has sized to width x height bits.
    virtual VNResultEnum Fill(uint32_t pitch, uint8_t* destination, std::vector<uint8_t>& hitMask) = 0;

    // Bytes in one row of the top level (of blocks for DXT) and the number of such rows.
    uint32_t RowBytes() const;
    uint32_t RowCount() const;

    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mBytesPerPixel = 0;
    int32_t mMipLevels = 1;
    int32_t mFormat = IMAGE_ARGB32;
};

// Decodes DXT1/3/5 blocks (rows of blocks `blockPitch` bytes apart) into ARGB pixels, row 0 at the top.
void DecodeDxt(int32_t format, const uint8_t* blocks, uint32_t blockPitch, uint32_t width, uint32_t height,
               uint32_t* argb);
// Bytes per 4x4 block: 8 for DXT1, 16 for DXT3 and DXT5.
constexpr uint32_t DxtBlockBytes(int32_t format)
{
    return format == IMAGE_DXT1 ? 8 : 16;
}
} // namespace render
