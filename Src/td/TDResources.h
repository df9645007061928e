#pragma once
// The cache of animation sets. Headless it reads the layer lists ("layers.xml") of the layout
// folders only: frame rectangles and marks, never pixels. Sets live until exit.

#include "Core/Base/Singletone.h"
#include "TDAnimationSet.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TDResources : public base::Singletone<TDResources>
{
public:
    // The layouts whose top-level groups are animation sets; TDArtLoader preloads them.
    static const std::vector<std::string>& SetLayouts();
    // The set of a sheet row with these cells; null when both are empty.
    const TDAnimationSet* GetAnimationSet(int id, const std::string& psd, const std::string& img);
    // Every top-level group of the layout becomes one set named "td/" + group.
    void PreloadLayout(const std::string& name);
    // Rectangle of one layer of a layout (zero when the layout or layer is missing); cached.
    TDFrame LayerRect(const std::string& layout, const std::string& layer);
    // Forgets every set (tests switch data folders).
    void Clear()
    {
        mSets.clear();
        mLayerRects.clear();
    }
    size_t SetCount() const { return mSets.size(); }

private:
    struct Layer
    {
        std::string name;
        TDFrame frame;
    };
    static std::vector<Layer> ReadLayers(const std::string& layout);
    static void FillFrames(TDAnimationSet& set, const std::vector<Layer>& layers, const std::string& prefix);

    std::vector<std::unique_ptr<TDAnimationSet>> mSets;
    std::map<std::string, std::vector<Layer>> mLayerRects;
};
