/*
 * Turns the layer lists of layouts into animation sets and cached layer rectangles. ReadLayers
 * opens a layout through the engine's image container and copies each layer's name and rectangle.
 * FillFrames then collects, for each animation name, the rectangles of the layers sitting directly
 * under the prefix plus that name. GetAnimationSet reuses a stored set whose layout or image name
 * matches and otherwise builds and stores a new one, while PreloadLayout creates one set per
 * top-level group. mSets owns every set, so returned pointers stay valid until Clear.
 */
#include "TDResources.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/StringConv.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "TDDataFiles.h"
#include "TDLog.h"

#include <algorithm>
#include <set>

const std::vector<std::string>& TDResources::SetLayouts()
{
    static const std::vector<std::string> layouts = {
        "td/units/t1units", "td/units/t2units", "td/units/t3units",  "td/towers/artillery",
        "td/towers/dart",   "td/towers/cannon", "td/towers/support", "td/data/ui_parts"};
    return layouts;
}

std::vector<TDResources::Layer> TDResources::ReadLayers(const std::string& layout)
{
    std::vector<Layer> layers;
    // Layouts are read by the engine's layout reader (metadata only); a missing one gives no frames.
    const std::string& root = TDDataFiles::Root();
    // With an empty data root the layout path is used as given; otherwise it is prefixed, e.g.
    // root "data" and "td/towers/dart" give "data/td/towers/dart".
    WString name = base::FromUtf8(root.empty() ? layout : root + "/" + layout);
    auto container = file::OpenImageContainer(file::FileManager::Instance(), name);
    if (!container)
    {
        TDLog("td resources: layout '" + base::ToUtf8(name) + "' is missing; its images are not drawn");
        return layers;
    }
    for (int32_t i = 0; i < container->GetLayerCount(); ++i)
    {
        // Layers the container cannot return are skipped, so the list can be shorter than the
        // layer count.
        const base::ImageInfo* info = container->GetLayer(i);
        if (!info)
            continue;
        Layer layer;
        layer.name = base::ToUtf8(info->name);
        layer.frame = {info->x, info->y, info->width, info->height};
        layers.push_back(std::move(layer));
    }
    return layers;
}

void TDResources::FillFrames(TDAnimationSet& set, const std::vector<Layer>& layers, const std::string& prefix)
{
    for (const auto& animName : TDAnimationSet::AnimationNames())
    {
        std::string animPrefix = prefix;
        // An empty animation name collects the layers directly under the prefix itself.
        if (!animName.empty())
            animPrefix += animName + "/";
        std::vector<TDFrame> frames;
        for (const auto& layer : layers)
        {
            // A layer must be longer than the prefix and start with it: with prefix "walk/", the
            // layer "walk/" itself is skipped but "walk/0" counts.
            if (layer.name.size() <= animPrefix.size() ||
                layer.name.compare(0, animPrefix.size(), animPrefix) != 0)
                continue;
            if (layer.name.find('/', animPrefix.size()) != std::string::npos)
                continue; // only the layers directly under the name
            frames.push_back(layer.frame);
        }
        // Every animation name gets an entry, in AnimationNames() order, even when no layer
        // matched and its frame list is empty.
        set.mAnimations.emplace_back(animName, std::move(frames));
    }
}

const TDAnimationSet* TDResources::GetAnimationSet(int id, const std::string& psd, const std::string& img)
{
    if (psd.empty() && img.empty())
        return nullptr;
    std::string layoutName = "td/" + psd;
    std::string imageName = "td/" + img;
    // An empty cell names nothing: "td/" alone would match every set made without that cell.
    for (const auto& set : mSets)
        if ((!psd.empty() && set->mLayoutName == layoutName) ||
            (!img.empty() && set->mImageName == imageName))
            return set.get();
    // A set is stored even when only the image cell is given; such a set reads no frames.
    auto set = std::make_unique<TDAnimationSet>();
    set->mId = id;
    set->mLayoutName = layoutName;
    set->mImageName = imageName;
    // Frames come from the layout cell only, with an empty prefix, so layer names are matched from
    // the top of that layout.
    if (!psd.empty())
        FillFrames(*set, ReadLayers(layoutName), "");
    mSets.push_back(std::move(set));
    return mSets.back().get();
}

void TDResources::PreloadLayout(const std::string& name)
{
    auto layers = ReadLayers(name);
    // Groups in name order, each once, like the layout's own group listing.
    std::set<std::string> groups;
    for (const auto& layer : layers)
    {
        size_t slash = layer.name.find('/');
        // Names without a slash belong to no group, and slash > 0 skips names starting with '/',
        // which would give an empty group.
        if (slash != std::string::npos && slash > 0)
            groups.insert(layer.name.substr(0, slash));
    }
    for (const auto& group : groups)
    {
        auto set = std::make_unique<TDAnimationSet>();
        // Layout and image name are both "td/" + group, so a later GetAnimationSet with either
        // cell equal to the group finds this set instead of building one.
        set->mLayoutName = "td/" + group;
        set->mImageName = "td/" + group;
        FillFrames(*set, layers, group + "/");
        mSets.push_back(std::move(set));
    }
}

TDFrame TDResources::LayerRect(const std::string& layout, const std::string& layer)
{
    auto it = mLayerRects.find(layout);
    // The first lookup of a layout reads and keeps its whole layer list, even an empty one, so a
    // missing layout is read once.
    if (it == mLayerRects.end())
        it = mLayerRects.emplace(layout, ReadLayers(layout)).first;
    for (const auto& l : it->second)
        if (l.name == layer)
            return l.frame;
    // With duplicate layer names the first one wins; an unknown layer gives a default TDFrame.
    return {};
}
