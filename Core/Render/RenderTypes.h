#pragma once
// Numbers and state blocks shared by the renderer, its back ends and the drawing front end.

#include "Core/Base/Matrix4.h"
#include "Core/Base/Types.h"

#include <cstdint>

namespace render
{
class Texture;
class ShaderImpl;
class VertexBufferImpl;
class IndexBufferImpl;

// Values as they travel in the command stream.
enum PrimitiveType : int32_t
{
    PT_POINT_LIST = 0,
    PT_LINE_LIST = 1,
    PT_LINE_STRIP = 2,
    PT_TRIANGLE_LIST = 3,
    PT_TRIANGLE_STRIP = 4,
    PT_TRIANGLE_FAN = 5,
    // Every four vertices make a quad, the triangles (0, 1, 2) and (0, 2, 3); the back end brings the
    // indices. Not for indexed draws.
    PT_QUAD_LIST = 6,
    PT_NONE = 7, // no draw pending
};

enum BlendMode : int32_t
{
    BLEND_OPAQUE = 0,   // no blending
    BLEND_ALPHA = 1,    // src * srcAlpha + dst * (1 - srcAlpha)
    BLEND_ADDITIVE = 2, // src * srcAlpha + dst
};

enum ClearFlags : uint32_t
{
    CLEAR_TARGET = 1,
    CLEAR_DEPTH = 2,
    CLEAR_STENCIL = 4,
};

struct RenderInitParam
{
    uint32_t width = 0;
    uint32_t height = 0;
    bool windowed = true;
    // True: the screen projection is built from width and height; false: `projection` is used as it is.
    bool orthoProjection = true;
    math::Matrix4 projection;
};

// The state a draw asks for. A fresh block matches the device state after initialisation.
struct RenderState
{
    Texture* renderTarget = nullptr; // null: the back buffer
    ShaderImpl* shader = nullptr;
    VertexBufferImpl* vertexBuffer = nullptr;
    IndexBufferImpl* indexBuffer = nullptr;
    int32_t blendMode = BLEND_OPAQUE;
    bool scissorEnabled = false;
    int32_t scissorRect[4] = {0, 0, 0, 0}; // x, y, width, height in pixels
    bool depthEnabled = false;
    bool depthWrite = true;
};

// Vertices used per primitive when merging draws: 0 for strips and fans, which never merge.
constexpr uint32_t VerticesPerPrimitive(int32_t type)
{
    switch (type)
    {
    case PT_QUAD_LIST:
        return 4;
    case PT_TRIANGLE_LIST:
        return 3;
    case PT_LINE_LIST:
        return 2;
    case PT_POINT_LIST:
        return 1;
    default:
        return 0;
    }
}

// Primitives made of `n` vertices (or indices) for each primitive type.
constexpr uint32_t PrimitiveCountFor(int32_t type, uint32_t n)
{
    switch (type)
    {
    case PT_POINT_LIST:
        return n;
    case PT_LINE_LIST:
        return n / 2;
    case PT_LINE_STRIP:
        return n >= 1 ? n - 1 : 0;
    case PT_TRIANGLE_LIST:
        return n / 3;
    case PT_QUAD_LIST:
        return n / 4;
    case PT_TRIANGLE_STRIP:
    case PT_TRIANGLE_FAN:
        return n >= 2 ? n - 2 : 0;
    default:
        return 0;
    }
}
} // namespace render
