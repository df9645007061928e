#pragma once
// A parsed ".ptc" effect file: static atlases and a tree of folders holding named emitters.
// The text format is described in PTC_FORMAT.md beside this file.

#include "Core/Render/Particles/AtlasDesc.h"
#include "Core/Render/Particles/EmitterDesc.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ptc
{
class EffectFile
{
public:
    struct Folder
    {
        std::string name;
        std::vector<std::shared_ptr<const EmitterDesc>> emitters; // in file order
        std::vector<Folder> folders;                              // in file order
    };

    // Replaces the content with the parsed text. A malformed text leaves the file empty and
    // returns false with `error` saying "<fileName>:<line>: <what is wrong>".
    bool Parse(std::string_view text, std::string_view fileName, std::string& error);

    const std::string& FileName() const { return mFileName; }
    bool HasTextures() const { return !mAtlases.empty(); }
    const std::vector<AtlasDesc>& Atlases() const { return mAtlases; }
    const Folder& Root() const { return mRoot; }

    // The first emitter of that name, walking each folder's emitters before its sub-folders.
    std::shared_ptr<const EmitterDesc> FindEmitter(std::string_view name) const;

    // Limits that keep a hostile or mistyped file from exhausting memory.
    static constexpr uint32_t kMaxParticlesPerKind = 65536;
    static constexpr uint32_t kMaxDepth = 32;

private:
    std::string mFileName;
    std::vector<AtlasDesc> mAtlases;
    Folder mRoot;
};
} // namespace ptc
