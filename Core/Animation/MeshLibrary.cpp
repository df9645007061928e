/*
 * Loads a mesh library: one shared index array, one shared vertex array, then named meshes that
 * each cover a range of both and name a texture, closed by an end marker. DoLoad passes the file
 * bytes to Read, then LoadTextures creates each distinct texture once through the renderer set
 * before loading and points every mesh at its image. Read failures unload everything; a texture
 * failure leaves the read data in place so textures can be loaded again.
 */
#include "Core/Animation/MeshLibrary.h"

#include "Core/Animation/BinaryReader.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"

namespace lightwave
{
namespace
{
// Five floats per vertex: x, y, z, u and v.
constexpr uint32_t kVertexBytes = 20;
constexpr uint32_t kMarkerA = 2011;
constexpr uint32_t kMarkerB = 2012;
} // namespace

MeshLibrary::MeshLibrary() = default;
MeshLibrary::~MeshLibrary() = default;

// Linear search returning the first mesh with this name; the pointer stays valid until the meshes
// are cleared.
const Mesh* MeshLibrary::FindMesh(const std::string& name) const
{
    for (const Mesh& m : mMeshes)
        if (m.name == name)
            return &m;
    return nullptr;
}

VNResultEnum MeshLibrary::DoLoad()
{
    std::unique_ptr<base::Stream> stream = file::FileManager::Instance().OpenFile(GetName());
    if (!stream)
    {
        VN_LOG(u"MeshLibrary: cannot open '%s'\n", GetName());
        return VN_FAIL;
    }
    std::vector<uint8_t> bytes = stream->ReadAll();
    stream.reset();
    if (VNResultEnum r = Read(bytes); r != VN_OK)
    {
        DoUnLoad();
        return r;
    }
    // Meshes read so far stay until UnLoad when a texture fails, as the caller may want to retry.
    return LoadTextures();
}

VNResultEnum MeshLibrary::Read(const std::vector<uint8_t>& bytes)
{
    animation::BinaryReader in(bytes);
    uint32_t indexCount = in.U32();
    if (!in.CanHold(indexCount, 4))
    {
        VN_LOG(u"MeshLibrary: '%s' is truncated in its indices\n", GetName());
        return VN_FAIL;
    }
    mIndices.resize(indexCount);
    for (uint32_t& i : mIndices)
        i = in.U32();

    uint32_t vertexCount = in.U32();
    if (!in.CanHold(vertexCount, kVertexBytes))
    {
        VN_LOG(u"MeshLibrary: '%s' is truncated in its vertices\n", GetName());
        return VN_FAIL;
    }
    mVertices.resize(vertexCount);
    for (render::SVertex2D& v : mVertices)
    {
        v.x = in.F32();
        v.y = in.F32();
        v.z = in.F32();
        // w is fixed at 1, both colours white, and v flipped, so a stored v of 0.25 becomes 0.75.
        v.w = 1.0f;
        v.diffuse = 0xFFFFFFFFu;
        v.specular = 0xFFFFFFFFu;
        v.u = in.F32();
        v.v = 1.0f - in.F32();
    }

    uint32_t meshCount = in.U32();
    // Each mesh takes at least two empty strings and four counts.
    if (!in.CanHold(meshCount, 24))
    {
        VN_LOG(u"MeshLibrary: '%s' is truncated in its meshes\n", GetName());
        return VN_FAIL;
    }
    mMeshes.resize(meshCount);
    for (Mesh& m : mMeshes)
    {
        m.name = in.String();
        std::string texture = in.String();
        // Each byte is widened to one WChar without UTF-8 decoding; going through uint8_t keeps
        // bytes above 127 from sign-extending.
        m.textureName.assign(texture.begin(), texture.end());
        for (size_t i = 0; i < texture.size(); ++i)
            m.textureName[i] = static_cast<WChar>(static_cast<uint8_t>(texture[i]));
        m.firstVertex = in.U32();
        m.vertexCount = in.U32();
        m.firstIndex = in.U32();
        m.indexCount = in.U32();
        // After a short read the failed flag stays set, so the marker read below fails too and
        // reports truncation.
        if (in.Failed())
            break;
        // Ranges the arrays do not hold would make drawing read out of bounds.
        if (static_cast<uint64_t>(m.firstIndex) + m.indexCount > mIndices.size() ||
            static_cast<uint64_t>(m.firstVertex) + m.vertexCount > mVertices.size())
        {
            VN_LOG(u"MeshLibrary: '%s': mesh '%s' lies outside the arrays\n", GetName(),
                   base::FromUtf8(m.name));
            return VN_FAIL;
        }
        // Bounds cover only vertices the mesh's indices use, not its whole vertex range.
        for (uint32_t k = 0; k < m.indexCount; ++k)
        {
            uint32_t vi = mIndices[m.firstIndex + k];
            if (vi >= mVertices.size())
            {
                VN_LOG(u"MeshLibrary: '%s': mesh '%s' uses a vertex that does not exist\n", GetName(),
                       base::FromUtf8(m.name));
                return VN_FAIL;
            }
            const render::SVertex2D& v = mVertices[vi];
            m.bounds.Add(math::Vec3(v.x, v.y, v.z));
        }
        // emplace ignores names already present, so each texture is listed once with no image yet.
        mImages.emplace(m.textureName, nullptr);
    }
    uint32_t marker = in.U32();
    if (in.Failed())
    {
        VN_LOG(u"MeshLibrary: '%s' is truncated\n", GetName());
        return VN_FAIL;
    }
    if (marker != kMarkerA && marker != kMarkerB)
    {
        VN_LOG(u"MeshLibrary: '%s' ends with marker %d, not 2011 or 2012\n", GetName(),
               static_cast<int32_t>(marker));
        return VN_FAIL;
    }
    return VN_OK;
}

VNResultEnum MeshLibrary::LoadTextures()
{
    if (!mRender)
    {
        VN_LOG(u"MeshLibrary: '%s' has no renderer for its textures\n", GetName());
        return VN_FAIL;
    }
    const WString folder = file::GetDirectory(GetName()) + u"images/";
    // Images already made are skipped, so a second attempt creates only the ones still missing.
    for (auto& [name, image] : mImages)
    {
        if (image)
            continue;
        // Textures are looked up in an images folder beside the library file.
        if (VNResultEnum r = mRender->CreateImage(folder + name, nullptr, image); r != VN_OK)
        {
            VN_LOG(u"MeshLibrary: '%s': texture '%s' did not load\n", GetName(), folder + name);
            return r;
        }
    }
    for (Mesh& m : mMeshes)
        m.image = mImages[m.textureName].get();
    return VN_OK;
}

// Clearing the images with the meshes leaves no mesh pointing at a released image.
VNResultEnum MeshLibrary::DoUnLoad()
{
    mMeshes.clear();
    mIndices.clear();
    mVertices.clear();
    mImages.clear();
    return VN_OK;
}
} // namespace lightwave
