/*
 * Wraps a cairo ARGB32 image surface, destroyed with the last copy of its shared pointer, and
 * compares two canvases pixel by pixel.
 */
#include "Canvas.h"

#include <cstring>

namespace art
{
Canvas::Canvas(int width, int height)
    : mWidth(width), mHeight(height),
      mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), Release())
{
}

const unsigned char* Canvas::Pixels() const
{
    // Flushes pending cairo drawing so the bytes read are current.
    cairo_surface_flush(mSurface.get());
    return cairo_image_surface_get_data(mSurface.get());
}

int Canvas::Stride() const
{
    return cairo_image_surface_get_stride(mSurface.get());
}

bool Canvas::SamePixels(const Canvas& other) const
{
    if (mWidth != other.mWidth || mHeight != other.mHeight)
        return false;
    // Compares row by row because the stride may exceed width × 4 bytes, and the padding must not
    // count.
    for (int y = 0; y < mHeight; ++y)
        if (std::memcmp(Pixels() + y * Stride(), other.Pixels() + y * other.Stride(),
                        static_cast<size_t>(mWidth) * 4) != 0)
            return false;
    return true;
}
} // namespace art
