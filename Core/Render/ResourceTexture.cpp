/*
 * Loads a texture resource, either from an image layout given by SetSource or, without one, from
 * the file manager by the resource's own name. Both lookups are passed the six candidate
 * extensions, the first of which is empty. SetRender must be called first, because loading fails
 * without a renderer. A layout image whose record marks it as in an atlas loads the shared atlas
 * resource instead of decoding anything, and GetTexture then returns the atlas's texture. Any
 * other image is decoded by the image loader and uploaded as this resource's own texture, which
 * DoUnLoad releases.
 */
#include "Core/Render/ResourceTexture.h"

#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/ImageLoader.h"
#include "Core/Render/Render.h"
#include "Core/Render/Texture.h"

namespace resource
{
// Index 0 is empty, so a name that already carries its extension can match as given. DoLoad reads
// back the index reported as found to choose the decoder's extension.
const WString ResourceTexture::kExtensions[6] = {u"", u".dds", u".jpg", u".gif", u".png", u".tga"};

namespace
{
// The extension of the file name part (with its dot), or empty.
WString ExtensionOf(WStringView path)
{
    size_t slash = path.find_last_of(u"/\\");
    size_t dot = path.find_last_of(u'.');
    if (dot == WStringView::npos || (slash != WStringView::npos && dot < slash))
        return WString();
    return WString(path.substr(dot));
}
} // namespace

ResourceTexture::ResourceTexture() = default;

ResourceTexture::~ResourceTexture() = default;

VNResultEnum ResourceTexture::SetRender(render::Render* render)
{
    mRender = render;
    return VN_OK;
}

VNResultEnum ResourceTexture::SetSource(file::ImageContainer* folder, WStringView nameInFolder)
{
    mFolder = folder;
    mNameInFolder = WString(nameInFolder);
    return VN_OK;
}

render::Texture* ResourceTexture::GetTexture() const
{
    return mAtlas ? mAtlas->GetTexture() : mTexture.get();
}

VNResultEnum ResourceTexture::DoLoad()
{
    if (!mRender)
    {
        VN_LOG(u"Texture '%s': no renderer\n", GetName());
        return VN_FAIL;
    }
    // Index into kExtensions of the candidate that matched. Index 0, the bare name, makes the
    // extension come from the found path instead.
    int32_t found = 0;
    std::unique_ptr<file::FileInfo> fileInfo;
    bool fromFolder = mFolder != nullptr;
    if (fromFolder)
    {
        std::unique_ptr<file::ImageFileInfo> image =
            mFolder->FindImage(mNameInFolder, kExtensions, 6, &found);
        if (!image)
        {
            VN_LOG(u"Texture '%s': not in its layout\n", GetName());
            return VN_FAIL;
        }
        // Copies the layout record into this resource's ImageInfo base, so width, height, inAtlas
        // and atlasPath below all come from the layout.
        static_cast<base::ImageInfo&>(*this) = static_cast<const base::ImageInfo&>(*image);
        if (inAtlas)
        {
            // The atlas is another texture resource shared through the manager. It is given this
            // renderer and is loaded only if nothing has loaded it yet. This resource then keeps
            // no texture of its own.
            mAtlas = ResourceManager::Instance().GetResource<ResourceTexture>(atlasPath);
            if (!mAtlas)
                return VN_FAIL;
            mAtlas->SetRender(mRender);
            if (!mAtlas->IsLoaded())
                return mAtlas->Load();
            return VN_OK;
        }
        fileInfo = std::move(image);
    }
    else
    {
        fileInfo = file::FileManager::Instance().GetFileInfo(GetName(), kExtensions, 6, &found);
        if (!fileInfo)
        {
            VN_LOG(u"Texture '%s': file not found\n", GetName());
            return VN_FAIL;
        }
    }
    std::unique_ptr<base::Stream> stream = fileInfo->Open();
    if (!stream)
    {
        VN_LOG(u"Texture '%s': cannot open\n", GetName());
        return VN_FAIL;
    }
    // Indices 1 to 5 name a real extension. For index 0 the extension is taken from the found
    // path, e.g. found 0 with path "ui/logo.png" gives ".png".
    WString extension = found > 0 && found < 6 ? kExtensions[found] : ExtensionOf(fileInfo->mPath);
    std::unique_ptr<render::ImageData> data = render::ImageLoader::Instance().CreateImageData(
        *stream, extension, fromFolder ? static_cast<const base::ImageInfo*>(this) : nullptr);
    if (!data)
    {
        VN_LOG(u"Texture '%s': cannot decode\n", GetName());
        return VN_FAIL;
    }
    if (!fromFolder)
    {
        width = data->mWidth;
        height = data->mHeight;
    }
    std::unique_ptr<render::Texture> texture;
    // mTexture is replaced only after both creation and upload succeed, so a failure leaves any
    // texture it held untouched.
    if (VNResultEnum r = mRender->CreateTexture(texture); r != VN_OK)
        return r;
    if (VNResultEnum r = texture->CreateFromImage(*data); r != VN_OK)
    {
        VN_LOG(u"Texture '%s': cannot create the texture\n", GetName());
        return r;
    }
    mTexture = std::move(texture);
    return VN_OK;
}

VNResultEnum ResourceTexture::DoUnLoad()
{
    // Only the own texture is released; mAtlas stays held.
    mTexture.reset();
    return VN_OK;
}
} // namespace resource
