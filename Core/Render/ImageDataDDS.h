#pragma once
// Our own DDS reader: DXT1, DXT3 and DXT5 blocks are kept as stored; uncompressed files must hold
// 32-bit A8R8G8B8 (or X8R8G8B8) pixels. Only the top level is used.

#include "Core/Render/ImageData.h"

namespace render
{
class ImageDataDDS : public ImageData
{
public:
    VNResultEnum Init(base::Stream& stream, const WString& extension) override;
    // Mask bit when the (decoded) alpha is above 10.
    VNResultEnum Fill(uint32_t pitch, uint8_t* destination, std::vector<uint8_t>& hitMask) override;

private:
    base::Stream* mStream = nullptr;
    uint32_t mDataSize = 0;
    bool mOpaque = false; // X8R8G8B8: the fourth byte is not alpha
};
} // namespace render
