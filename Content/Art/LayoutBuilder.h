#pragma once
// Collects the frames and marks of one animation layout and writes it as a layout folder: atlas
// pages ("atlas_N.png") and "layers.xml", through the engine's own writer and packer.

#include "Canvas.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace art
{
class LayoutBuilder
{
public:
    struct Layer
    {
        std::string name; // full layer path
        int x = 0, y = 0;
        Canvas image;    // empty for a mark
        int sameAs = -1; // index of an earlier layer with identical pixels (shares its region)
        uint64_t hash = 0;
    };

    // `name`: the layout's path under td/, e.g. "units/t1units".
    explicit LayoutBuilder(std::string name) : mName(std::move(name)) {}

    const std::string& Name() const { return mName; }
    // A drawable frame at (x, y) of the layout.
    void AddFrame(std::string layer, Canvas image, int x = 0, int y = 0);
    // A mark: a point read for its position only.
    void AddMark(std::string layer, int x, int y);
    const std::vector<Layer>& Layers() const { return mLayers; }

    // Writes `tdDir`/<name>/ ; false (with a message on stderr) when a file cannot be written.
    bool Write(const std::string& tdDir, int maxAtlasSize = 2048) const;

private:
    std::string mName;
    std::vector<Layer> mLayers;
    std::unordered_map<uint64_t, std::vector<size_t>> mByHash;
};
} // namespace art
