/*
 * Decodes common image files through the DevIL library. Init reads the whole stream into memory,
 * has DevIL decode it and convert it to 8-bit RGBA, copies the pixels out and deletes the DevIL
 * image. Fill then reorders each pixel into ARGB texture memory, flips bottom-up images, sets the
 * hit mask and frees the copy. For this reason only the first Fill after a successful Init can
 * succeed.
 */
#include "Core/Render/ImageDataDevil.h"

#include "Core/Base/Log.h"
#include "Core/Base/Stream.h"
#include "Core/Render/Texture.h"

#include <IL/il.h>

#include <cstring>

namespace render
{
namespace
{
// Any other extension is passed to DevIL as IL_TYPE_UNKNOWN.
ILenum DevilType(const WString& extension)
{
    if (extension == u".bmp")
        return IL_BMP;
    if (extension == u".dds")
        return IL_DDS;
    if (extension == u".gif")
        return IL_GIF;
    if (extension == u".jpg")
        return IL_JPG;
    if (extension == u".png")
        return IL_PNG;
    if (extension == u".tga")
        return IL_TGA;
    return IL_TYPE_UNKNOWN;
}

// DevIL keeps global state; it is started once and left running (shutting it down after each
// image would pull it from under any other image still being decoded).
void StartDevil()
{
    // A function-local static is initialised exactly once, even when several threads arrive at the
    // same time.
    static const bool started = []
    {
        ilInit();
        return true;
    }();
    (void)started;
}
} // namespace

VNResultEnum ImageDataDevil::Init(base::Stream& stream, const WString& extension)
{
    StartDevil();
    std::vector<uint8_t> file = stream.ReadAll();
    if (file.empty())
        return VN_FAIL;
    while (ilGetError() != IL_NO_ERROR)
    {
    } // drop errors left by earlier calls
    ILuint id = 0;
    // DevIL calls act on the bound image, so binding must come before loading.
    ilGenImages(1, &id);
    ilBindImage(id);
    VNResultEnum result = VN_FAIL;
    // The calls short-circuit, so the image is converted only after a clean load, and each step's
    // error is checked right after it.
    if (ilLoadL(DevilType(extension), file.data(), static_cast<ILuint>(file.size())) &&
        ilGetError() == IL_NO_ERROR && ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE) &&
        ilGetError() == IL_NO_ERROR)
    {
        int32_t w = ilGetInteger(IL_IMAGE_WIDTH);
        int32_t h = ilGetInteger(IL_IMAGE_HEIGHT);
        int32_t bpp = ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL);
        const ILubyte* data = ilGetData();
        if (w > 0 && h > 0 && bpp == 4 && data)
        {
            mWidth = w;
            mHeight = h;
            mBytesPerPixel = bpp;
            mFlip = ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT;
            // The pixels are copied out because the DevIL image is deleted below.
            mPixels.assign(data, data + static_cast<size_t>(w) * h * 4);
            result = VN_OK;
        }
    }
    if (result != VN_OK)
        VN_LOG(u"Image: cannot decode a '%s' file\n", extension);
    // Runs on both success and failure, so no DevIL image is left behind.
    ilDeleteImages(1, &id);
    return result;
}

VNResultEnum ImageDataDevil::Fill(uint32_t pitch, uint8_t* destination, std::vector<uint8_t>& hitMask)
{
    if (mPixels.empty())
        return VN_FAIL;
    auto w = static_cast<uint32_t>(mWidth), h = static_cast<uint32_t>(mHeight);
    for (uint32_t y = 0; y < h; ++y)
    {
        // A bottom-up file is read in reverse. With h = 4, destination row 0 takes source row 3.
        uint32_t sourceRow = mFlip ? h - 1 - y : y;
        const uint8_t* s = mPixels.data() + static_cast<size_t>(sourceRow) * w * 4;
        uint8_t* d = destination + static_cast<size_t>(y) * pitch;
        for (uint32_t x = 0; x < w; ++x, s += 4)
        {
            uint32_t a = s[3];
            // The RGBA bytes are packed into one ARGB word, which is stored in native byte order.
            uint32_t argb = a << 24 | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
            std::memcpy(d + x * 4, &argb, 4);
            if (a >= 10)
                SetMaskBit(hitMask, x + static_cast<size_t>(y) * w);
        }
    }
    // Frees the decoded copy, so a second Fill returns VN_FAIL.
    mPixels.clear();
    mPixels.shrink_to_fit();
    return VN_OK;
}
} // namespace render
