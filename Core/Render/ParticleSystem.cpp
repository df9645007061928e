/*
 * Turns one effect file into copyable emitters. Load finds and reads the file, and LoadText parses
 * it through the owned ptc::EffectFile. AddFolder builds one prototype ParticleEmitter per emitter
 * name, and each atlas image goes into mAtlases at its atlas's index. The interpolation and loop
 * settings and the image loader are read while loading, so they must be set before Load.
 */
#include "Core/Render/ParticleSystem.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"

namespace render
{
namespace
{
// A fixed seed per emitter name: the same effect plays the same way in every run.
uint64_t SeedOf(const std::string& name)
{
    // Folds each byte of the name in by xor and multiply, so equal names always give equal seeds.
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : name)
        h = (h ^ c) * 1099511628211ULL;
    return h;
}
} // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

VNResultEnum ParticleSystem::Load(const std::string& fileName, Render& render)
{
    mPrototypes.clear();
    mAtlases.clear();
    static const WString kExtensions[] = {u"", u".ptc"};
    const WString path = base::FromUtf8(mFolder + fileName);
    // Tries the path as given, then with ".ptc" appended.
    auto info = file::FileManager::Instance().GetFileInfo(path, kExtensions, 2);
    std::unique_ptr<base::Stream> stream = info ? info->Open() : nullptr;
    if (!stream)
    {
        VN_LOG(u"Particles: effect file '%s' not found.\n", path);
        return VN_FAIL;
    }
    const std::vector<uint8_t> bytes = stream->ReadAll();
    return LoadText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                    base::ToUtf8(info->mPath), render);
}

VNResultEnum ParticleSystem::LoadText(std::string_view text, const std::string& name, Render& render)
{
    mPrototypes.clear();
    mAtlases.clear();
    std::string error;
    if (!mFile.Parse(text, name, error))
    {
        VN_LOG(u"Particles: effect file refused: %s\n", error);
        return VN_FAIL;
    }
    // Prototypes are built before any atlas image is loaded, so they exist even when an image
    // fails.
    AddFolder(mFile.Root());

    for (const ptc::AtlasDesc& atlas : mFile.Atlases())
    {
        const WString imagePath = base::FromUtf8(mFolder + atlas.file);
        std::unique_ptr<Image> image;
        // A loader set with SetImageLoader replaces Render::CreateImage, and a failing CreateImage
        // leaves that slot null.
        if (mImageLoader)
            image = mImageLoader(render, imagePath);
        else if (render.CreateImage(imagePath, nullptr, image) != VN_OK)
            image.reset();
        if (!image)
            VN_LOG(u"Particles: atlas image '%s' could not be loaded.\n", imagePath);
        mAtlases.push_back(std::move(image)); // the index stays the atlas's index even when empty
    }
    return VN_OK;
}

void ParticleSystem::AddFolder(const ptc::EffectFile::Folder& folder)
{
    const bool hasAtlas = !mFile.Atlases().empty();
    const std::string textureFile = mFile.HasTextures() ? mFile.FileName() : std::string();
    for (const auto& desc : folder.emitters)
    {
        auto emitter = std::make_unique<ptc::Emitter>(desc, SeedOf(desc->name));
        // 0 leaves the emitter's own mode; 1 turns interpolation on and any other non-zero value
        // turns it off.
        if (mInterpolation != 0)
            emitter->SetInterpolationMode(mInterpolation == 1);
        emitter->SetLoopMode(mLoopMode);
        // A later emitter of the same name replaces an earlier one.
        mPrototypes[desc->name] =
            std::make_unique<ParticleEmitter>(std::move(emitter), textureFile, hasAtlas);
    }
    // Sub-folders are visited after the folder's own emitters, so a same-named emitter in a
    // sub-folder replaces one above it.
    for (const auto& sub : folder.folders)
        AddFolder(sub);
}

std::unique_ptr<ParticleEmitter> ParticleSystem::CreateEmitter(const std::string& name) const
{
    auto it = mPrototypes.find(name);
    if (it == mPrototypes.end())
        return nullptr;
    return it->second->Duplicate();
}

const Image* ParticleSystem::GetAtlas(int32_t index) const
{
    // Any out-of-range index, negative or too large, gives null instead of indexing the vector.
    if (index < 0 || static_cast<size_t>(index) >= mAtlases.size())
        return nullptr;
    return mAtlases[static_cast<size_t>(index)].get();
}

void ParticleSystem::ReleaseAtlases()
{
    mAtlases.clear();
}
} // namespace render
