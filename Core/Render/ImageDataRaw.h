#pragma once
// Pixels straight from a layout container's memory (PSD layers): width x height RGBA bytes, the
// size taken from the layer's description.

#include "Core/Base/ImageInfo.h"
#include "Core/Render/ImageData.h"

namespace render
{
class ImageDataRaw : public ImageData
{
public:
    explicit ImageDataRaw(const base::ImageInfo& info) : mInfo(info) {}
    VNResultEnum Init(base::Stream& stream, const WString& extension) override;
    // Mask bit when alpha >= 10.
    VNResultEnum Fill(uint32_t pitch, uint8_t* destination, std::vector<uint8_t>& hitMask) override;

private:
    base::ImageInfo mInfo;
    base::Stream* mStream = nullptr;
};
} // namespace render
