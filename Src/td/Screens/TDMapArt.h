#pragma once
// The level's art: the ground layers drawn once into a 1024 x 768 off-screen image, the decoration
// pictures that are sorted with the units by their bottom edge, and the points of the ambient
// effects (the layout's "fx" folder).

#include "td/TDAnimationSet.h"
#include "td/TDVec2.h"

#include <memory>
#include <string>
#include <vector>

namespace render
{
class Graphics;
class Image;
class Render;
} // namespace render
class TDArtLibrary;

class TDMapArt
{
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    struct Entry
    {
        const render::Image* image = nullptr;
        TDFrame rect;
        float depth = 0.0f; // top + height
    };

    // The layout named by a level's "li" text: "td/data/" + the part after its last "/td/data/", cut
    // back to the folder of the named file. Empty when the text has no "/td/data/".
    static std::string LayoutFromLi(const std::string& li);

    // Reads the layout (empty name: no art) and draws the ground into the background image.
    // `busy` are the points where walking units and towers stand (path samples, spot centres):
    // decoration that can never be in front of any of them is drawn into the background as well,
    // so that only the pictures units can walk behind are sorted and drawn every frame.
    void Build(TDArtLibrary& library, const std::string& layout, const std::vector<TDVec2>& busy = {});
    // Whether a picture at `rect` may have to be drawn over something standing at one of `busy`.
    static bool MayCover(const TDFrame& rect, const std::vector<TDVec2>& busy);
    void Clear();
    // The background: the off-screen image, or the ground layers one by one when there is none.
    void DrawBackground(render::Graphics& graphics) const;

    const std::vector<Entry>& Ground() const { return mGround; }
    const std::vector<Entry>& Deco() const { return mDeco; }
    // Decoration drawn into the background.
    const std::vector<Entry>& Baked() const { return mBaked; }
    const std::vector<TDVec2>& EffectPoints() const { return mEffectPoints; }
    const render::Image* Background() const { return mBackground.get(); }

private:
    void SplitBaked(const std::vector<TDVec2>& busy);

    std::vector<Entry> mGround;
    std::vector<Entry> mDeco;
    std::vector<Entry> mBaked;
    std::vector<TDVec2> mEffectPoints;
    std::unique_ptr<render::Image> mBackground;
};
