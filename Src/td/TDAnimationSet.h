#pragma once
// The frames of one record's animations, as far as the rules need them: counts (animation
// lengths), frame sizes and the positions of the mark layers ("pivot", "s_point", "base_point").

#include "TDVec2.h"

#include <string>
#include <utility>
#include <vector>

struct TDFrame
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class TDAnimationSet
{
public:
    // The animation names a set reads, in this order; "" names the frames lying directly in the set.
    static const std::vector<std::string>& AnimationNames();

    int mId = -1;
    std::string mLayoutName; // "td/" + psd, or "td/" + group for preloaded sets
    std::string mImageName;  // "td/" + img
    std::vector<std::pair<std::string, std::vector<TDFrame>>> mAnimations;

    const std::vector<TDFrame>* Frames(const std::string& name) const;
    int FrameCount(const std::string& name) const;
    // The mark of frame `index` of `name` (its x, y in the layout); (0, 0) when there is none.
    TDVec2 Mark(const std::string& name, int index = 0) const;
    // Size of the set's first drawable frame; (0, 0) for a set without frames.
    TDVec2 FrameSize() const;
    bool HasFrames() const;
};
