/*
 * Sizes the rows of an image's top level and decodes DXT1, DXT3 and DXT5 blocks into 32-bit ARGB
 * pixels. RowBytes and RowCount give the layout that a decoder copies into texture memory.
 * DecodeDxt walks the image one 4x4 block at a time. For each block it builds the per-texel alpha
 * (from DXT3 nibbles or the DXT5 ramp), builds the four-colour palette, and writes each texel that
 * falls inside the image.
 */
#include "Core/Render/ImageData.h"

namespace render
{
uint32_t ImageData::RowBytes() const
{
    // ARGB rows are 4 bytes per pixel. DXT rows are rows of blocks, with the width rounded up to
    // whole blocks: a width of 10 gives 3 blocks, which is 24 bytes for DXT1 and 48 for DXT3 or
    // DXT5.
    if (mFormat == IMAGE_ARGB32)
        return static_cast<uint32_t>(mWidth) * 4;
    return (static_cast<uint32_t>(mWidth) + 3) / 4 * DxtBlockBytes(mFormat);
}

uint32_t ImageData::RowCount() const
{
    if (mFormat == IMAGE_ARGB32)
        return static_cast<uint32_t>(mHeight);
    // Rounded up to whole block rows, so a height of 10 gives 3 rows.
    return (static_cast<uint32_t>(mHeight) + 3) / 4;
}

namespace
{
void Expand565(uint16_t c, uint32_t& r, uint32_t& g, uint32_t& b)
{
    r = (c >> 11) & 31;
    g = (c >> 5) & 63;
    b = c & 31;
    // Copies the top bits into the low bits so that the full 5- or 6-bit range covers 0..255. For
    // example, 31 becomes 248 | 7 = 255, 63 becomes 252 | 3 = 255, and 0 stays 0.
    r = (r << 3) | (r >> 2);
    g = (g << 2) | (g >> 4);
    b = (b << 3) | (b >> 2);
}

// The four colours of a colour block (alpha 255, or 0 for index 3 in DXT1's three-colour mode).
void ColourPalette(const uint8_t* block, bool dxt1, uint32_t palette[4])
{
    // The two endpoint colours are stored little-endian in the block's first four bytes.
    uint16_t c0 = static_cast<uint16_t>(block[0] | block[1] << 8);
    uint16_t c1 = static_cast<uint16_t>(block[2] | block[3] << 8);
    uint32_t r[4], g[4], b[4], a[4] = {255, 255, 255, 255};
    Expand565(c0, r[0], g[0], b[0]);
    Expand565(c1, r[1], g[1], b[1]);
    // Four-colour mode places the middle entries at one third and two thirds between the
    // endpoints, so red endpoints 255 and 0 give 170 and 85. DXT1 with c0 <= c1 uses a midpoint
    // (127 here) and makes entry 3 transparent black.
    if (c0 > c1 || !dxt1)
    {
        r[2] = (2 * r[0] + r[1]) / 3;
        g[2] = (2 * g[0] + g[1]) / 3;
        b[2] = (2 * b[0] + b[1]) / 3;
        r[3] = (r[0] + 2 * r[1]) / 3;
        g[3] = (g[0] + 2 * g[1]) / 3;
        b[3] = (b[0] + 2 * b[1]) / 3;
    }
    else
    {
        r[2] = (r[0] + r[1]) / 2;
        g[2] = (g[0] + g[1]) / 2;
        b[2] = (b[0] + b[1]) / 2;
        r[3] = g[3] = b[3] = 0;
        a[3] = 0;
    }
    for (int i = 0; i < 4; ++i)
        palette[i] = a[i] << 24 | r[i] << 16 | g[i] << 8 | b[i];
}

void AlphaDxt5(const uint8_t* block, uint32_t alpha[16])
{
    uint32_t a0 = block[0], a1 = block[1];
    uint32_t levels[8] = {a0, a1};
    // Eight levels with six interpolated steps, so a0 = 255 and a1 = 0 gives levels[2] = 6 * 255 /
    // 7 = 218. Otherwise there are four interpolated steps plus fixed 0 and 255.
    if (a0 > a1)
        for (uint32_t i = 1; i < 7; ++i)
            levels[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    else
    {
        for (uint32_t i = 1; i < 5; ++i)
            levels[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        levels[6] = 0;
        levels[7] = 255;
    }
    // The 48 index bits sit in bytes 2..7. Texel t uses the 3 bits starting at bit 3t.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int t = 0; t < 16; ++t)
        alpha[t] = levels[(bits >> (3 * t)) & 7];
}
} // namespace

void DecodeDxt(int32_t format, const uint8_t* blocks, uint32_t blockPitch, uint32_t width, uint32_t height,
               uint32_t* argb)
{
    // Block counts are rounded up, so the edge blocks can cover pixels beyond width and height.
    uint32_t bw = (width + 3) / 4, bh = (height + 3) / 4;
    uint32_t blockBytes = DxtBlockBytes(format);
    for (uint32_t by = 0; by < bh; ++by)
        for (uint32_t bx = 0; bx < bw; ++bx)
        {
            const uint8_t* block =
                blocks + static_cast<size_t>(by) * blockPitch + static_cast<size_t>(bx) * blockBytes;
            uint32_t alpha[16];
            bool explicitAlpha = format != IMAGE_DXT1;
            // DXT3 stores 4 bits of alpha per texel, low nibble first. Multiplying by 17 stretches
            // 15 to 255.
            if (format == IMAGE_DXT3)
                for (int t = 0; t < 16; ++t)
                    alpha[t] = ((block[t / 2] >> (4 * (t & 1))) & 15) * 17;
            else if (format == IMAGE_DXT5)
                AlphaDxt5(block, alpha);
            // In DXT3 and DXT5 the colour block follows the 8 alpha bytes.
            const uint8_t* colour = explicitAlpha ? block + 8 : block;
            uint32_t palette[4];
            ColourPalette(colour, format == IMAGE_DXT1, palette);
            uint32_t indices =
                colour[4] | colour[5] << 8 | colour[6] << 16 | static_cast<uint32_t>(colour[7]) << 24;
            for (uint32_t t = 0; t < 16; ++t)
            {
                // Texels run row by row inside the block. With a width of 10, the last block
                // covers x 8..11, and texels 10 and 11 are skipped.
                uint32_t x = bx * 4 + t % 4, y = by * 4 + t / 4;
                if (x >= width || y >= height)
                    continue;
                // Each texel takes 2 bits of the index word, starting at bit 2t.
                uint32_t c = palette[(indices >> (2 * t)) & 3];
                // DXT1 keeps the palette's own alpha, which is 0 only for the transparent entry.
                if (explicitAlpha)
                    c = (c & 0x00FFFFFF) | alpha[t] << 24;
                // `argb` must hold width x height pixels, one row after another with no padding.
                argb[static_cast<size_t>(y) * width + x] = c;
            }
        }
}
} // namespace render
