#pragma once
// BMP, GIF, JPEG, PNG and TGA through DevIL, decoded to 8-bit RGBA.

#include "Core/Render/ImageData.h"

namespace render
{
class ImageDataDevil : public ImageData
{
public:
    VNResultEnum Init(base::Stream& stream, const WString& extension) override;
    // Rows come out top first even when the file stores them bottom-up; mask bit when alpha >= 10.
    VNResultEnum Fill(uint32_t pitch, uint8_t* destination, std::vector<uint8_t>& hitMask) override;

private:
    std::vector<uint8_t> mPixels; // RGBA as DevIL delivered it
    bool mFlip = false;
};
} // namespace render
