#pragma once
// render::ParticleSystem: loads one ".ptc" effect file (see Particles/PTC_FORMAT.md), keeps a
// prototype of each of its emitters by name and the atlas images they are drawn with, and hands out
// independent emitter instances.

#include "Core/Base/Singletone.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/Particles/EffectFile.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace render
{
class Image;
class Render;

class ParticleSystem : public base::Singletone<ParticleSystem>
{
public:
    // Makes the image of an atlas file (the path is the folder + the atlas's file name); null when
    // it cannot be loaded. Without one, atlases are loaded with Render::CreateImage.
    using ImageLoader = std::function<std::unique_ptr<Image>(Render& render, const WString& path)>;

    ParticleSystem();
    ~ParticleSystem() override;

    // Prepended to effect and atlas file names ("td/fx/" in the game).
    void SetFolder(const std::string& folder) { mFolder = folder; }
    const std::string& GetFolder() const { return mFolder; }
    // 0 leave the emitters' default, 1 interpolation on (updates take real time), 2 off.
    void SetInterpolation(int32_t mode) { mInterpolation = mode; }
    // Given to every emitter loaded afterwards.
    void SetLoopMode(int32_t mode) { mLoopMode = mode; }
    void SetImageLoader(ImageLoader loader) { mImageLoader = std::move(loader); }

    // Reads folder + fileName (".ptc" may be left off) and replaces the prototypes and atlases. A
    // missing or malformed file is logged and leaves no prototypes; the result is then VN_FAIL.
    VNResultEnum Load(const std::string& fileName, Render& render);
    // The same from the text of an effect file; `name` is used in messages.
    VNResultEnum LoadText(std::string_view text, const std::string& name, Render& render);

    // A new instance of the named emitter, owned by the caller, in state 0; null for an unknown name.
    std::unique_ptr<ParticleEmitter> CreateEmitter(const std::string& name) const;
    bool HasEmitter(const std::string& name) const { return mPrototypes.count(name) != 0; }
    size_t GetEmitterCount() const { return mPrototypes.size(); }

    // The atlas image of that index, or null (no such index, failed to load, or released).
    const Image* GetAtlas(int32_t index) const;
    size_t GetAtlasCount() const { return mAtlases.size(); }
    // Deletes the atlas images; the owner calls this before the renderer goes away.
    void ReleaseAtlases();

private:
    void AddFolder(const ptc::EffectFile::Folder& folder);

    std::string mFolder;
    std::map<std::string, std::unique_ptr<ParticleEmitter>> mPrototypes;
    std::vector<std::unique_ptr<Image>> mAtlases;
    int32_t mInterpolation = 1;
    int32_t mLoopMode = 0;
    ImageLoader mImageLoader;
    ptc::EffectFile mFile;
};
} // namespace render
