/*
 * Reads DDS files without a general decoder. Init checks the magic, the 124-byte header, the size
 * and the pixel format, then keeps a pointer to the stream instead of reading pixels. Fill later
 * seeks past the 128-byte prefix and copies the top level's rows into locked texture memory. It
 * then builds the hit mask from alpha, decoding DXT blocks into a temporary buffer for this. The
 * stream must therefore stay alive and seekable between Init and Fill. The extension argument is
 * ignored.
 */
#include "Core/Render/ImageDataDDS.h"

#include "Core/Base/Log.h"
#include "Core/Base/Stream.h"
#include "Core/Render/Texture.h"

#include <cstring>

namespace render
{
namespace
{
constexpr uint32_t kFourCCFlag = 0x4;
constexpr int32_t kMaxSide = 16384; // larger sides only come from damaged headers

uint32_t U32(const uint8_t* p)
{
    // Header fields are little-endian 32-bit values.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
} // namespace

VNResultEnum ImageDataDDS::Init(base::Stream& stream, const WString& extension)
{
    uint8_t magic[4];
    if (stream.Read(magic, 4) != 4 || std::memcmp(magic, "DDS ", 4) != 0)
    {
        VN_LOG(u"DDS: not a DDS file\n");
        return VN_FAIL;
    }
    uint8_t header[124];
    if (stream.Read(header, sizeof header) != sizeof header)
    {
        VN_LOG(u"DDS: the header is cut short\n");
        return VN_FAIL;
    }
    // Offsets follow the standard DDS header layout, counted from after the magic.
    int32_t height = static_cast<int32_t>(U32(header + 8));
    int32_t width = static_cast<int32_t>(U32(header + 12));
    uint32_t mips = U32(header + 24);
    const uint8_t* pf = header + 72; // the pixel format block
    uint32_t pfFlags = U32(pf + 4);
    // Values at or above 2^31 become negative through the cast and are rejected here, along with
    // zero and anything over kMaxSide.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    {
        VN_LOG(u"DDS: bad size %d x %d\n", width, height);
        return VN_FAIL;
    }
    int32_t format = IMAGE_ARGB32;
    // The FourCC path accepts only the three DXT codes; any other code fails.
    if (pfFlags & kFourCCFlag)
    {
        if (std::memcmp(pf + 8, "DXT1", 4) == 0)
            format = IMAGE_DXT1;
        else if (std::memcmp(pf + 8, "DXT3", 4) == 0)
            format = IMAGE_DXT3;
        else if (std::memcmp(pf + 8, "DXT5", 4) == 0)
            format = IMAGE_DXT5;
        else
        {
            VN_LOG(u"DDS: unsupported compression\n");
            return VN_FAIL;
        }
    }
    else
    {
        // Copied unchanged into A8R8G8B8 memory, so only that byte layout can be taken.
        bool argb = U32(pf + 12) == 32 && U32(pf + 16) == 0x00FF0000 && U32(pf + 20) == 0x0000FF00 &&
                    U32(pf + 24) == 0x000000FF;
        uint32_t alphaMask = U32(pf + 28);
        // An alpha mask must be zero, which means X8R8G8B8, or exactly the top byte.
        if (!argb || (alphaMask != 0 && alphaMask != 0xFF000000))
        {
            VN_LOG(u"DDS: unsupported pixel layout\n");
            return VN_FAIL;
        }
        mOpaque = alphaMask == 0;
    }
    mWidth = width;
    mHeight = height;
    // A mip count of zero in the header means a single level.
    mMipLevels = mips ? static_cast<int32_t>(mips) : 1;
    mBytesPerPixel = 4;
    mFormat = format;
    // Covers every level stored after the prefix. Fill only requires the top level to fit in it.
    mDataSize = stream.GetSize() > 128 ? stream.GetSize() - 128 : 0;
    mStream = &stream;
    return VN_OK;
}

VNResultEnum ImageDataDDS::Fill(uint32_t pitch, uint8_t* destination, std::vector<uint8_t>& hitMask)
{
    uint32_t rowBytes = RowBytes(), rows = RowCount();
    // For example, a 100 x 100 DXT5 image needs 25 block rows of 400 bytes, which is 10000 bytes
    // of data, and a pitch of at least 400.
    if (!mStream || pitch < rowBytes || static_cast<uint64_t>(rowBytes) * rows > mDataSize)
    {
        VN_LOG(u"DDS: the pixel data is cut short\n");
        return VN_FAIL;
    }
    // Repositions explicitly, because the stream may have moved since Init.
    mStream->Seek(128, base::SEEK_FROM_START);
    for (uint32_t y = 0; y < rows; ++y)
        if (mStream->Read(destination + static_cast<size_t>(y) * pitch, rowBytes) != rowBytes)
            return VN_FAIL;

    auto w = static_cast<uint32_t>(mWidth), h = static_cast<uint32_t>(mHeight);
    if (mFormat == IMAGE_ARGB32)
    {
        for (uint32_t y = 0; y < h; ++y)
        {
            uint8_t* row = destination + static_cast<size_t>(y) * pitch;
            for (uint32_t x = 0; x < w; ++x)
            {
                // X8R8G8B8 pixels have their fourth byte forced to 255, so every one of their
                // pixels gets a mask bit.
                if (mOpaque)
                    row[x * 4 + 3] = 255;
                if (row[x * 4 + 3] > 10)
                    SetMaskBit(hitMask, x + static_cast<size_t>(y) * w);
            }
        }
        return VN_OK;
    }
    // The texture keeps the compressed blocks. The decoded copy exists only to read alpha for the
    // mask, with `pitch` serving as the block-row pitch.
    std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
    DecodeDxt(mFormat, destination, pitch, w, h, argb.data());
    for (size_t i = 0; i < argb.size(); ++i)
        if ((argb[i] >> 24) > 10)
            SetMaskBit(hitMask, i);
    return VN_OK;
}
} // namespace render
