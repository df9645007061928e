#pragma once
// lightwave::MeshLibrary: a ".lib" file of meshes exported with animation data: shared index and
// vertex arrays, named meshes over ranges of them, and the textures the meshes use (from "images/"
// beside the file; meshes naming the same texture share one image).

#include "Core/Base/Box3.h"
#include "Core/Render/VertexFormat.h"
#include "Core/Resource/ResourceKind.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace render
{
class Render;
class Image;
} // namespace render

namespace lightwave
{
struct Mesh
{
    std::string name;
    WString textureName; // the file's bytes widened one by one
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    math::Box3 bounds;              // over the vertices its indices use
    render::Image* image = nullptr; // owned by the library
};

class MeshLibrary : public resource::ResourceKind<MeshLibrary>
{
public:
    MeshLibrary();
    ~MeshLibrary() override;

    // Set by the owner before Load; makes the textures.
    void SetRender(render::Render* render) { mRender = render; }
    // The first mesh of that exact name, or null.
    const Mesh* FindMesh(const std::string& name) const;

    const std::vector<uint32_t>& GetIndices() const { return mIndices; }
    const std::vector<render::SVertex2D>& GetVertices() const { return mVertices; }
    const std::vector<Mesh>& GetMeshes() const { return mMeshes; }
    size_t GetImageCount() const { return mImages.size(); }

    // Reads the file format from memory (the textures come later, with Load). Used by DoLoad.
    VNResultEnum Read(const std::vector<uint8_t>& bytes);

protected:
    VNResultEnum DoLoad() override;
    VNResultEnum DoUnLoad() override;

private:
    VNResultEnum LoadTextures();

    render::Render* mRender = nullptr;
    std::vector<uint32_t> mIndices;
    std::vector<render::SVertex2D> mVertices;
    std::vector<Mesh> mMeshes;
    std::map<WString, std::unique_ptr<render::Image>> mImages;
};
} // namespace lightwave
