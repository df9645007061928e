#pragma once
// The vertex structures the engine draws with and the process-wide registry that describes them.

#include <cstdint>
#include <string>
#include <vector>

namespace render
{
#pragma pack(push, 1)
struct SVertex2D
{
    float x, y, z, w;
    uint32_t diffuse;  // ARGB
    uint32_t specular; // ARGB; the tint shader reads its green and blue channels as weights
    float u, v;
};

struct SVertexGeom
{
    float x, y, z;
    uint32_t diffuse; // ARGB
};

struct SVertexRT
{
    float x, y, z, w;
    float u, v;
};
#pragma pack(pop)
static_assert(sizeof(SVertex2D) == 32 && sizeof(SVertexGeom) == 16 && sizeof(SVertexRT) == 24);

enum VertexElementKind : uint32_t
{
    VE_POSITION_XYZ = 0,
    VE_POSITION_XYZW = 1,
    VE_NORMAL = 2,
    VE_DIFFUSE = 3,
    VE_SPECULAR = 4,
    VE_TEXCOORD = 5,
};

struct VertexElement
{
    std::string name; // "pos", "diff", "spec", "tutv"
    uint32_t kind = 0;
    uint32_t components = 0;
    uint32_t size = 0;
    uint32_t offset = 0;
};

struct VertexFormat
{
    uint32_t index = 0;
    uint32_t cacheSize = 0;    // vertices per primary cache block (0: no cache)
    uint32_t overflowSize = 0; // vertices per overflow block (0: no cache)
    uint32_t stride = 0;
    uint32_t fvf = 0; // Direct3D's flexible-vertex-format code, kept for reference; back ends use elements
    VertexElement position;
    std::vector<VertexElement> elements;
    std::vector<std::pair<uint32_t, uint32_t>> texCoords; // (components, offset) per texture element
};

class Render;
class BufferDoubleCacheBase;

// Makes the vertex cache of one format (the registry keeps one per format).
class BufferDoubleCacheCreator
{
public:
    virtual ~BufferDoubleCacheCreator() = default;
    // Sizes of 0 mean the format's own sizes.
    virtual int32_t Create(Render& render, uint32_t cacheSize, uint32_t overflowSize,
                           BufferDoubleCacheBase*& out) const = 0;
};

// Builds a format description from element kinds in order (offsets, sizes and fvf follow from them).
VertexFormat DescribeVertexFormat(const std::vector<uint32_t>& kinds, uint32_t cacheSize,
                                  uint32_t overflowSize);

// The registry. SVertex2D, SVertexGeom and SVertexRT are always entries 0, 1 and 2.
const std::vector<VertexFormat>& VertexFormats();
const BufferDoubleCacheCreator* VertexCacheCreator(uint32_t index);
// Adds a format with the next index; returns that index.
uint32_t RegisterVertexFormat(VertexFormat format, const BufferDoubleCacheCreator* creator);

template <class V> struct VertexFormatIndex;
template <> struct VertexFormatIndex<SVertex2D>
{
    static constexpr uint32_t value = 0;
};
template <> struct VertexFormatIndex<SVertexGeom>
{
    static constexpr uint32_t value = 1;
};
template <> struct VertexFormatIndex<SVertexRT>
{
    static constexpr uint32_t value = 2;
};
} // namespace render
