/*
 * Loads and caches the level view's pictures from layout containers and image files. Layout opens
 * each container once and keeps it by name, null results included. Get, LayoutImage and FileImage
 * build on Layout with caches of their own, so a repeated request, even a failed one, does not
 * load again. Frame pictures are owned by mOwned or the cache entries, while callers get raw
 * pointers. Every failure goes through Missing, which logs one line per name.
 */
#include "TDArtLibrary.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "td/TDDataFiles.h"
#include "td/TDResources.h"

namespace
{

// Whether `name` lies directly under `prefix` (no further group level), as the simulation counts frames.
bool DirectlyUnder(const std::string& name, const std::string& prefix)
{
    // For the prefix "a/", "a/b" matches, but "a/b/c" and "a/" itself do not.
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.find('/', prefix.size()) == std::string::npos;
}

bool HasLayersUnder(const file::ImageContainer& container, const std::string& prefix)
{
    for (int32_t i = 0; i < container.GetLayerCount(); ++i)
        if (const base::ImageInfo* info = container.GetLayer(i);
            info && base::ToUtf8(info->name).starts_with(prefix))
            return true;
    return false;
}
} // namespace

const std::vector<std::string>& TDArtLibrary::SetLayouts()
{
    return TDResources::SetLayouts();
}

WString TDArtLibrary::DataPath(const std::string& path)
{
    const std::string& root = TDDataFiles::Root();
    // With no data root, the path is used as given.
    return base::FromUtf8(root.empty() ? path : root + "/" + path);
}

TDArtLibrary::TDArtLibrary(render::Render& render) : mRender(render) {}

TDArtLibrary::~TDArtLibrary() = default;

void TDArtLibrary::Missing(const std::string& what)
{
    // The insert only succeeds for a new name, which limits the log to one line per name.
    if (mReported.insert(what).second)
        VN_LOG(u"Level view: no picture for '%s'\n", base::FromUtf8(what));
}

file::ImageContainer* TDArtLibrary::Layout(const std::string& layout)
{
    auto it = mLayouts.find(layout);
    // The result of the open call is stored even when null, so a missing layout is tried only
    // once.
    if (it == mLayouts.end())
        it = mLayouts
                 .emplace(layout, file::OpenImageContainer(file::FileManager::Instance(), DataPath(layout)))
                 .first;
    return it->second.get();
}

const TDArtLibrary::Animation& TDArtLibrary::Get(const TDAnimationSet& set, const std::string& animation)
{
    // The cache is keyed by the set's address. Each entry is a unique_ptr, so references returned
    // earlier survive when the list grows.
    auto& list = mAnimations[&set];
    for (const auto& [name, entry] : list)
        if (name == animation)
            return *entry;
    auto entry = std::make_unique<Animation>();
    // The entry is filled before it is stored, so a failed load is also cached as an entry with no
    // images.
    Load(set, animation, *entry);
    list.emplace_back(animation, std::move(entry));
    return *list.back().second;
}

void TDArtLibrary::Load(const TDAnimationSet& set, const std::string& animation, Animation& out)
{
    out.rects = set.Frames(animation);
    auto& frames = out.images;
    // With no rectangles, the images list stays empty.
    if (!out.rects || out.rects->empty())
        return;

    // A set is a group of one of the shared layouts, or a layout of its own.
    std::string group = set.mLayoutName.size() > 3 ? set.mLayoutName.substr(3) : std::string();
    file::ImageContainer* container = nullptr;
    std::string prefix;
    // The first shared layout that has layers under the group wins. Its layers are then matched
    // with the group prefix.
    for (const auto& layout : SetLayouts())
    {
        file::ImageContainer* c = Layout(layout);
        if (c && !group.empty() && HasLayersUnder(*c, group + "/"))
        {
            container = c;
            prefix = group + "/";
            break;
        }
    }
    // Otherwise the set's own layout is used, with no group prefix.
    if (!container)
        container = Layout(set.mLayoutName);
    if (!container)
    {
        Missing(set.mLayoutName);
        return;
    }
    // An empty animation name takes the layers lying directly under the prefix.
    if (!animation.empty())
        prefix += animation + "/";
    for (int32_t i = 0; i < container->GetLayerCount(); ++i)
    {
        const base::ImageInfo* info = container->GetLayer(i);
        if (!info)
            continue;
        std::string name = base::ToUtf8(info->name);
        if (!DirectlyUnder(name, prefix))
            continue;
        // A layer without size still takes a slot, so images stay at the same indices as the set's
        // rectangles.
        if (info->width <= 0 || info->height <= 0)
        {
            frames.push_back(nullptr); // a mark: a point, no picture
            continue;
        }
        std::unique_ptr<render::Image> image;
        // A picture that fails to load also leaves a null slot to keep indices matching the
        // rectangles.
        if (mRender.CreateImage(info->name, container, image) != VN_OK || !image)
        {
            Missing(set.mLayoutName + "/" + name);
            frames.push_back(nullptr);
            continue;
        }
        frames.push_back(image.get());
        // mOwned keeps the image alive for the library's life while the list holds only its
        // pointer.
        mOwned.push_back(std::move(image));
    }
}

std::string TDArtLibrary::SpriteAnimation(const TDAnimationSet& set)
{
    // Frames lying directly in the set take priority over any named animation.
    if (set.FrameCount("") > 0)
        return "";
    for (const auto& [name, frames] : set.mAnimations)
        if (!frames.empty() && name != "pivot" && name != "s_point" && name != "base_point")
            return name;
    return "";
}

TDVec2 TDArtLibrary::FrameCorner(const TDAnimationSet& set, const TDFrame& frame, TDVec2 at)
{
    // The pivot is subtracted and the frame's offset added. For example, at (100, 50) with pivot
    // (20, 40) and frame x,y (5, 0), the corner is (85, 10).
    if (set.FrameCount("pivot") > 0)
    {
        TDVec2 pivot = set.Mark("pivot");
        return {at.x - pivot.x + float(frame.x), at.y - pivot.y + float(frame.y)};
    }
    return {at.x - float(frame.width) / 2.0f, at.y - float(frame.height) / 2.0f};
}

const render::Image* TDArtLibrary::LayoutImage(const std::string& layout, const std::string& layer,
                                               TDFrame* rect)
{
    // The key joins layout and layer, so the same layer name in two layouts is cached twice.
    std::string key = layout + "|" + layer;
    auto it = mLayoutImages.find(key);
    if (it == mLayoutImages.end())
    {
        LayoutImageEntry entry;
        if (file::ImageContainer* container = Layout(layout))
        {
            base::ImageInfo info;
            if (mRender.CreateImage(base::FromUtf8(layer), container, entry.image, &info) == VN_OK)
                entry.rect = {info.x, info.y, info.width, info.height};
        }
        // A failed entry is stored as well, so the layer is neither retried nor logged again.
        if (!entry.image)
            Missing(layout + "/" + layer);
        it = mLayoutImages.emplace(key, std::move(entry)).first;
    }
    if (rect)
        *rect = it->second.rect;
    return it->second.image.get();
}

int TDArtLibrary::PreloadAtlases()
{
    // The flag is set before loading, so even a partial preload is not repeated.
    if (mPreloaded)
        return 0;
    mPreloaded = true;
    int loaded = 0;
    for (const std::string& layout : SetLayouts())
    {
        file::ImageContainer* container = Layout(layout);
        if (!container)
            continue;
        // One layer of each atlas: the layers of an atlas share its texture, which the kept image
        // holds for the library's life.
        std::set<WString> atlases;
        for (int32_t i = 0; i < container->GetLayerCount(); ++i)
        {
            const base::ImageInfo* info = container->GetLayer(i);
            // The atlas is recorded before its layer loads, so a failing layer counts nothing and
            // no other layer of that atlas is tried.
            if (info && info->inAtlas && atlases.insert(info->atlasPath).second &&
                LayoutImage(layout, base::ToUtf8(info->name)))
                ++loaded;
        }
    }
    return loaded;
}

const render::Image* TDArtLibrary::FileImage(const std::string& path)
{
    auto it = mFileImages.find(path);
    if (it == mFileImages.end())
    {
        std::unique_ptr<render::Image> image;
        // A null container makes CreateImage read the path as a file.
        if (mRender.CreateImage(DataPath(path), nullptr, image) != VN_OK)
            image.reset();
        if (!image)
            Missing(path);
        // Null results are cached too, so a missing file is looked up only once.
        it = mFileImages.emplace(path, std::move(image)).first;
    }
    return it->second.get();
}
