/*
 * Chooses a decoder from the ImageInfo or the first four characters of the extension, then runs
 * its Init. For example, ".jpeg" gives the key ".jpe", which matches nothing and returns null.
 * ".pngx" is accepted as ".png". A failed Init also returns null.
 */
#include "Core/Render/ImageLoader.h"

#include "Core/Render/ImageDataDDS.h"
#include "Core/Render/ImageDataDevil.h"
#include "Core/Render/ImageDataRaw.h"

namespace render
{
std::unique_ptr<ImageData> ImageLoader::CreateImageData(base::Stream& stream, const WString& extension,
                                                        const base::ImageInfo* info)
{
    std::unique_ptr<ImageData> data;
    WString key = extension.substr(0, 4);
    // Layout layers with raw pixels have no file and so no extension of their own.
    if (info && info->rawPixels)
        data = std::make_unique<ImageDataRaw>(*info);
    else if (extension.empty())
        return nullptr;
    else if (key == u".dds")
        data = std::make_unique<ImageDataDDS>();
    else if (key == u".bmp" || key == u".gif" || key == u".jpg" || key == u".png" || key == u".tga")
        data = std::make_unique<ImageDataDevil>();
    else
        return nullptr;
    // Decoders receive the four-character key, not the full extension.
    if (data->Init(stream, key) != VN_OK)
        return nullptr;
    return data;
}
} // namespace render
