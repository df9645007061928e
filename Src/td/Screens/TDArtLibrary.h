#pragma once
// The pictures the level view draws: frames of the simulation's animation sets, single layers of
// layouts and image files. Everything is loaded on first use and kept until the library goes; a
// picture that cannot be found is logged once and then answered with nothing, so missing content
// only leaves a gap on screen.

#include "Core/Base/Types.h"
#include "td/TDAnimationSet.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace file
{
class ImageContainer;
}
namespace render
{
class Image;
class Render;
} // namespace render

class TDArtLibrary
{
public:
    // The layouts whose top-level groups are animation sets (the art loader preloads the same ones).
    static const std::vector<std::string>& SetLayouts();
    // A "td/..." path as the file manager sees it (inside the data root when one is set).
    static WString DataPath(const std::string& path);

    explicit TDArtLibrary(render::Render& render);
    ~TDArtLibrary();

    // One animation of a set: the set's frame rectangles and their pictures, in the same order (a
    // picture is null when it failed to load). Cached by the set's address, so the sets must live as
    // long as the library (the simulation keeps them until exit).
    struct Animation
    {
        const std::vector<TDFrame>* rects = nullptr; // null when the set has no such animation
        std::vector<const render::Image*> images;
        int Count() const { return rects ? static_cast<int>(rects->size()) : 0; }
    };
    const Animation& Get(const TDAnimationSet& set, const std::string& animation);
    // The pictures of Get; empty when the set or the animation has none.
    const std::vector<const render::Image*>& Frames(const TDAnimationSet& set, const std::string& animation)
    {
        return Get(set, animation).images;
    }
    // The animation a sprite plays: the frames lying directly in the set, else its first animation
    // with frames ("" when it has none).
    static std::string SpriteAnimation(const TDAnimationSet& set);
    const std::vector<const render::Image*>& SpriteFrames(const TDAnimationSet& set)
    {
        return Frames(set, SpriteAnimation(set));
    }
    // Top-left corner of a frame drawn at `at`: the set's "pivot" mark lies on the point; without
    // one the frame is centred on it.
    static TDVec2 FrameCorner(const TDAnimationSet& set, const TDFrame& frame, TDVec2 at);
    // One layer of a layout ("td/spots", "spots/s"); `info` receives its rectangle. Null when missing.
    const render::Image* LayoutImage(const std::string& layout, const std::string& layer,
                                     TDFrame* rect = nullptr);
    // Loads every atlas of the animation-set layouts now, so that no frame of a running level waits
    // for one (decoding a 2048 x 1024 atlas on first use stalled a software-rendered frame). Runs
    // once; later calls do nothing. Returns the number of atlases loaded.
    int PreloadAtlases();
    // An image file ("td/data/shot1", extension optional). Null when missing.
    const render::Image* FileImage(const std::string& path);
    // The opened layout, or null (cached, missing ones too).
    file::ImageContainer* Layout(const std::string& layout);

    render::Render& GetRender() const { return mRender; }

private:
    struct LayoutImageEntry
    {
        std::unique_ptr<render::Image> image;
        TDFrame rect;
    };
    bool mPreloaded = false;
    // Logs a missing picture once per name.
    void Missing(const std::string& what);

    render::Render& mRender;
    std::map<std::string, std::unique_ptr<file::ImageContainer>> mLayouts;
    void Load(const TDAnimationSet& set, const std::string& animation, Animation& out);

    std::unordered_map<const TDAnimationSet*, std::vector<std::pair<std::string, std::unique_ptr<Animation>>>>
        mAnimations;
    std::map<std::string, LayoutImageEntry> mLayoutImages;
    std::map<std::string, std::unique_ptr<render::Image>> mFileImages;
    std::vector<std::unique_ptr<render::Image>> mOwned;
    std::set<std::string> mReported;
};
