#include "TDResources.h"

#include "TDDataFiles.h"
#include "TDLog.h"

#include <algorithm>
#include <set>
#include <tinyxml2.h>

std::vector<TDResources::Layer> TDResources::ReadLayers(const std::string& layout)
{
    std::vector<Layer> layers;
    std::string text;
    if (!TDDataFiles::ReadText(layout + "/layers.xml", text))
        return layers; // a missing layout gives a set without frames
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
    {
        TDLog("td resources: malformed " + layout + "/layers.xml");
        return layers;
    }
    const auto* root = doc.FirstChildElement("Layers");
    for (const auto* e = root ? root->FirstChildElement("Layer") : nullptr; e;
         e = e->NextSiblingElement("Layer"))
    {
        const char* name = e->Attribute("name");
        if (!name)
            break; // the list ends at the first layer without a name
        Layer layer;
        layer.name = name;
        e->QueryIntAttribute("x", &layer.frame.x);
        e->QueryIntAttribute("y", &layer.frame.y);
        e->QueryIntAttribute("width", &layer.frame.width);
        e->QueryIntAttribute("height", &layer.frame.height);
        layers.push_back(std::move(layer));
    }
    return layers;
}

void TDResources::FillFrames(TDAnimationSet& set, const std::vector<Layer>& layers, const std::string& prefix)
{
    for (const auto& animName : TDAnimationSet::AnimationNames())
    {
        std::string animPrefix = prefix;
        if (!animName.empty())
            animPrefix += animName + "/";
        std::vector<TDFrame> frames;
        for (const auto& layer : layers)
        {
            if (layer.name.size() <= animPrefix.size() ||
                layer.name.compare(0, animPrefix.size(), animPrefix) != 0)
                continue;
            if (layer.name.find('/', animPrefix.size()) != std::string::npos)
                continue; // only the layers directly under the name
            frames.push_back(layer.frame);
        }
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
    auto set = std::make_unique<TDAnimationSet>();
    set->mId = id;
    set->mLayoutName = layoutName;
    set->mImageName = imageName;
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
        if (slash != std::string::npos && slash > 0)
            groups.insert(layer.name.substr(0, slash));
    }
    for (const auto& group : groups)
    {
        auto set = std::make_unique<TDAnimationSet>();
        set->mLayoutName = "td/" + group;
        set->mImageName = "td/" + group;
        FillFrames(*set, layers, group + "/");
        mSets.push_back(std::move(set));
    }
}

TDFrame TDResources::LayerRect(const std::string& layout, const std::string& layer)
{
    auto it = mLayerRects.find(layout);
    if (it == mLayerRects.end())
        it = mLayerRects.emplace(layout, ReadLayers(layout)).first;
    for (const auto& l : it->second)
        if (l.name == layer)
            return l.frame;
    return {};
}
