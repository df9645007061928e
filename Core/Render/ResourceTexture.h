#pragma once
// The texture resource: one per image name, shared through the resource manager. An image found in
// a layout whose record places it in an atlas has no texture of its own and holds the atlas instead.

#include "Core/Base/ImageInfo.h"
#include "Core/Resource/ResourceKind.h"
#include "Core/Resource/SharedPtr.h"

#include <memory>

namespace file
{
class ImageContainer;
}

namespace render
{
class Render;
class Texture;
} // namespace render

namespace resource
{
class ResourceTexture : public ResourceKind<ResourceTexture>, public base::ImageInfo
{
public:
    ResourceTexture();
    ~ResourceTexture() override;

    // The renderer that creates the texture; set before loading.
    VNResultEnum SetRender(render::Render* render);
    // The layout the image is found in (not owned; must outlive the load) and its name there.
    VNResultEnum SetSource(file::ImageContainer* folder, WStringView nameInFolder);

    // The atlas's texture for an image in an atlas, else this image's own (null while unloaded).
    render::Texture* GetTexture() const;
    render::Texture* OwnTexture() const { return mTexture.get(); }
    const SharedPtr<ResourceTexture>& Atlas() const { return mAtlas; }

    // Tried in order after the bare name.
    static const WString kExtensions[6];

protected:
    VNResultEnum DoLoad() override;
    VNResultEnum DoUnLoad() override;

private:
    SharedPtr<ResourceTexture> mAtlas;
    render::Render* mRender = nullptr;
    std::unique_ptr<render::Texture> mTexture;
    file::ImageContainer* mFolder = nullptr;
    WString mNameInFolder;
};
} // namespace resource
