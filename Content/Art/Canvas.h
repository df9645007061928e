#pragma once
// One drawable image: a premultiplied ARGB32 cairo surface owned by value.

#include <cairo.h>
#include <memory>

namespace art
{
class Canvas
{
public:
    Canvas() = default;
    Canvas(int width, int height);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    cairo_surface_t* Surface() const { return mSurface.get(); }
    // Premultiplied ARGB32 pixels in native byte order, `Stride()` bytes per row.
    const unsigned char* Pixels() const;
    int Stride() const;
    bool SamePixels(const Canvas& other) const;

private:
    struct Release
    {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    int mWidth = 0;
    int mHeight = 0;
    std::shared_ptr<cairo_surface_t> mSurface;
};
} // namespace art
