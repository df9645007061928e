/*
 * Builds vertex format descriptions from ordered element kinds and keeps them in a process-wide
 * registry that pairs each format with its cache creator at the same index. The registry is
 * created on first use with the three engine formats, so indices 0 to 2 match VertexFormatIndex;
 * RegisterVertexFormat appends later ones. DescribeVertexFormat lays elements back to back, each
 * offset being the sum of the earlier sizes.
 */
#include "Core/Render/VertexFormat.h"

#include "Core/Render/BufferDoubleCache.h"

#include <memory>

namespace render
{
namespace
{
// formats and creators are always pushed together, so entry i of one belongs to entry i of the
// other.
struct Registry
{
    std::vector<VertexFormat> formats;
    std::vector<const BufferDoubleCacheCreator*> creators;
};

Registry& TheRegistry()
{
    // Built on first use so the three engine formats get indices 0, 1, 2 whatever the order of
    // static initialisation.
    static Registry* registry = []
    {
        // Never deleted, so the formats stay reachable even while other statics are being
        // destroyed.
        auto* r = new Registry;
        static BufferDoubleCacheCreatorConcrete<SVertex2D> c2d;
        static BufferDoubleCacheCreatorConcrete<SVertexGeom> cGeom;
        static BufferDoubleCacheCreatorConcrete<SVertexRT> cRt;
        auto add = [r](VertexFormat f, const BufferDoubleCacheCreator* c)
        {
            f.index = static_cast<uint32_t>(r->formats.size());
            r->formats.push_back(std::move(f));
            r->creators.push_back(c);
        };
        // Quads: the primary block holds 20,480, so that one texture's sprites batch into one draw
        // however many a frame has, up to that.
        add(DescribeVertexFormat({VE_POSITION_XYZW, VE_DIFFUSE, VE_SPECULAR, VE_TEXCOORD}, 81920, 10240),
            &c2d);
        add(DescribeVertexFormat({VE_POSITION_XYZ, VE_DIFFUSE}, 5120, 1024), &cGeom);
        // Sizes of 0: this format gets no cache blocks.
        add(DescribeVertexFormat({VE_POSITION_XYZW, VE_TEXCOORD}, 0, 0), &cRt);
        return r;
    }();
    return *registry;
}
} // namespace

VertexFormat DescribeVertexFormat(const std::vector<uint32_t>& kinds, uint32_t cacheSize,
                                  uint32_t overflowSize)
{
    VertexFormat f;
    f.cacheSize = cacheSize;
    f.overflowSize = overflowSize;
    uint32_t offset = 0;
    uint32_t texSets = 0;
    for (uint32_t kind : kinds)
    {
        VertexElement e;
        e.kind = kind;
        e.offset = offset;
        switch (kind)
        {
        case VE_POSITION_XYZ:
            e = {"pos", kind, 3, 12, offset};
            f.fvf |= 0x002;
            break;
        case VE_POSITION_XYZW:
            e = {"pos", kind, 4, 16, offset};
            f.fvf |= 0x4002;
            break;
        case VE_NORMAL:
            e = {"norm", kind, 3, 12, offset};
            f.fvf |= 0x010;
            break;
        case VE_DIFFUSE:
            e = {"diff", kind, 4, 4, offset};
            f.fvf |= 0x040;
            break;
        case VE_SPECULAR:
            e = {"spec", kind, 4, 4, offset};
            f.fvf |= 0x080;
            break;
        // Any kind not listed above, not only VE_TEXCOORD, becomes a two-component texture set.
        default:
            e = {"tutv", VE_TEXCOORD, 2, 8, offset};
            // two-component sets have size code 0, so only the set count shows in fvf
            f.texCoords.emplace_back(2, offset);
            ++texSets;
            break;
        }
        // The first element is taken as the position, whatever its kind.
        if (f.elements.empty())
            f.position = e;
        f.elements.push_back(e);
        offset += e.size;
    }
    // Multiplying by 256 puts the set count from bit 8 upward; one set adds 0x100.
    f.fvf |= texSets * 256;
    // For SVertex2D: position 16 bytes at 0, diffuse 4 at 16, specular 4 at 20, texcoord 8 at 24,
    // so stride 32, equal to sizeof(SVertex2D).
    f.stride = offset;
    return f;
}

const std::vector<VertexFormat>& VertexFormats()
{
    return TheRegistry().formats;
}

const BufferDoubleCacheCreator* VertexCacheCreator(uint32_t index)
{
    const Registry& r = TheRegistry();
    // An index past the registry gives null instead of failing.
    return index < r.creators.size() ? r.creators[index] : nullptr;
}

uint32_t RegisterVertexFormat(VertexFormat format, const BufferDoubleCacheCreator* creator)
{
    Registry& r = TheRegistry();
    // The index is assigned here, overwriting whatever the caller put in the format.
    format.index = static_cast<uint32_t>(r.formats.size());
    r.formats.push_back(std::move(format));
    r.creators.push_back(creator);
    return r.formats.back().index;
}
} // namespace render
