/*
 * Looks up frames by animation name in a set's list of named frame lists, and gives the fixed list
 * of names sets are read with. Lookups are linear, the first matching name wins, and unknown names
 * give empty results.
 */
#include "TDAnimationSet.h"

const std::vector<std::string>& TDAnimationSet::AnimationNames()
{
    // Built once on first use: 28 names, "rotate", f_00 to f_15, then the other eleven, "" among
    // them.
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> n = {"rotate"};
        for (int i = 0; i < 16; ++i)
            n.push_back(std::string("f_") + (i < 10 ? "0" : "") + std::to_string(i));
        for (const char* s : {"blast", "idle", "shot", "pivot", "fire", "s_point", "", "base_point", "walk",
                              "death", "special"})
            n.push_back(s);
        return n;
    }();
    return names;
}

const std::vector<TDFrame>* TDAnimationSet::Frames(const std::string& name) const
{
    for (const auto& [animName, frames] : mAnimations)
        if (animName == name)
            return &frames;
    return nullptr;
}

int TDAnimationSet::FrameCount(const std::string& name) const
{
    const auto* frames = Frames(name);
    return frames ? static_cast<int>(frames->size()) : 0;
}

TDVec2 TDAnimationSet::Mark(const std::string& name, int index) const
{
    const auto* frames = Frames(name);
    // An unknown name or an index out of range gives (0, 0), the same as a mark at the origin.
    if (!frames || index < 0 || index >= static_cast<int>(frames->size()))
        return {};
    return {float((*frames)[index].x), float((*frames)[index].y)};
}

TDVec2 TDAnimationSet::FrameSize() const
{
    for (const auto& [animName, frames] : mAnimations)
    {
        // Mark layers are passed over; the first other non-empty animation, in list order, gives
        // the size.
        if (animName == "pivot" || animName == "s_point" || animName == "base_point" || frames.empty())
            continue;
        return {float(frames[0].width), float(frames[0].height)};
    }
    return {};
}

bool TDAnimationSet::HasFrames() const
{
    // Mark layers count here, so a set holding only marks has frames yet a FrameSize of (0, 0).
    for (const auto& anim : mAnimations)
        if (!anim.second.empty())
            return true;
    return false;
}
