#pragma once
// Picks the decoder for an image by its extension and decodes the stream.

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Singletone.h"
#include "Core/Render/ImageData.h"

#include <memory>

namespace base
{
class Stream;
}

namespace render
{
class ImageLoader : public base::Singletone<ImageLoader>
{
public:
    // `extension` with its dot, compared by its first four characters, lower case only: ".dds" is read
    // by our DDS reader, ".bmp", ".gif", ".jpg", ".png", ".tga" by DevIL; an `info` that says raw
    // pixels wins over the extension (and needs none). Null for an unknown extension or an image that fails
    // to decode.
    std::unique_ptr<ImageData> CreateImageData(base::Stream& stream, const WString& extension,
                                               const base::ImageInfo* info);
};
} // namespace render
