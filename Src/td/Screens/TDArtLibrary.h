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
    // The layouts whose top-level groups are animation sets (the simulation preloads the same ones).
    static const std::vector<std::string>& SetLayouts();
    // A "td/..." path as the file manager sees it (inside the data root when one is set).
    static WString DataPath(const std::string& path);

    explicit TDArtLibrary(render::Render& render);
    ~TDArtLibrary();

    // Images of one animation of a set, in the set's frame order (an entry is null when its
    // picture failed to load). Empty when the set or the animation has no pictures.
    const std::vector<const render::Image*>& Frames(const TDAnimationSet& set, const std::string& animation);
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
    // Logs a missing picture once per name.
    void Missing(const std::string& what);

    render::Render& mRender;
    std::map<std::string, std::unique_ptr<file::ImageContainer>> mLayouts;
    std::map<std::string, std::vector<const render::Image*>> mFrames;
    std::map<std::string, LayoutImageEntry> mLayoutImages;
    std::map<std::string, std::unique_ptr<render::Image>> mFileImages;
    std::vector<std::unique_ptr<render::Image>> mOwned;
    std::set<std::string> mReported;
};
