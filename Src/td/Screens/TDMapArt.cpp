/*
 * Turns a layered layout picture into a level's map art: "fx/" layers become effect points,
 * "deco/" pictures become depth-sorted decoration, and any other image becomes flat ground.
 * Decoration that no busy point could stand behind, and that need not lie in front of any sorted
 * picture, moves to a baked list. Build draws ground, then baked pictures, once into an off-screen
 * target. DrawBackground then copies that target, or redraws both lists every frame when no target
 * was made.
 */
#include "TDMapArt.h"

#include "TDArtLibrary.h"
#include "td/TDLevelMap.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"

#include <algorithm>

std::string TDMapArt::LayoutFromLi(const std::string& li)
{
    return TDLevelMap::LayoutFromLi(li);
}

bool TDMapArt::MayCover(const TDFrame& rect, const std::vector<TDVec2>& busy)
{
    // Pictures stand on their feet: a thing at P is covered only when P lies above the picture's
    // bottom edge and its own picture (up to about a tower's width, lanes included) reaches over.
    constexpr float kSide = 90.0f;
    constexpr float kAbove = 40.0f;
    constexpr float kBelow = 10.0f;
    const float left = float(rect.x) - kSide, right = float(rect.x + rect.width) + kSide;
    const float top = float(rect.y) - kAbove, bottom = float(rect.y + rect.height) + kBelow;
    return std::any_of(busy.begin(), busy.end(),
                       [&](const TDVec2& p)
                       { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; });
}

void TDMapArt::Clear()
{
    mGround.clear();
    mDeco.clear();
    mBaked.clear();
    mEffectPoints.clear();
    mBackground.reset();
}

void TDMapArt::Build(TDArtLibrary& library, const std::string& layout, const std::vector<TDVec2>& busy)
{
    // Clearing first means every early return below leaves empty lists and no background rather
    // than a previous level's art.
    Clear();
    if (layout.empty())
        return;
    file::ImageContainer* container = library.Layout(layout);
    if (!container)
    {
        VN_LOG(u"Level view: no map art '%s'\n", base::FromUtf8(layout));
        return;
    }
    for (int32_t i = 0; i < container->GetLayerCount(); ++i)
    {
        const base::ImageInfo* info = container->GetLayer(i);
        if (!info)
            continue;
        std::string name = base::ToUtf8(info->name);
        // rfind with position 0 only matches at the start, so this is a prefix test; effect points
        // keep only the layer's position.
        if (name.rfind("fx/", 0) == 0)
        {
            mEffectPoints.push_back({float(info->x), float(info->y)});
            continue;
        }
        if (info->width <= 0 || info->height <= 0 || !info->isImage)
            continue; // marks
        Entry entry;
        entry.image = library.LayoutImage(layout, name, &entry.rect);
        if (!entry.image)
            continue;
        entry.rect = {info->x, info->y, info->width, info->height};
        // Depth is the picture's bottom edge, and stable_sort keeps layer order among equal
        // depths.
        entry.depth = float(info->y + info->height);
        // Decoration stands in the scene with the units; everything else is flat ground.
        (name.rfind("deco/", 0) == 0 ? mDeco : mGround).push_back(entry);
    }
    std::stable_sort(mDeco.begin(), mDeco.end(),
                     [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
    // Runs after the sort, so both the baked and the still-sorted lists stay in depth order.
    SplitBaked(busy);

    render::Render& render = library.GetRender();
    // On failure mBackground is reset so DrawBackground takes the per-frame path instead.
    if (render.CreateRenderTarget(kWidth, kHeight, mBackground, true) != VN_OK || !mBackground)
    {
        VN_LOG(u"Level view: no off-screen background; the ground is drawn every frame\n");
        mBackground.reset();
        return;
    }
    render::Graphics graphics(*mBackground);
    // Cleared to opaque black so spots no picture covers are opaque too, which the opaque blend in
    // DrawBackground relies on.
    static const float clear[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    graphics.Clear(1, clear, 1.0f, 0);
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    for (const Entry& entry : mGround)
        graphics.DrawImage(*entry.image).Translate(float(entry.rect.x), float(entry.rect.y));
    for (const Entry& entry : mBaked)
        graphics.DrawImage(*entry.image).Translate(float(entry.rect.x), float(entry.rect.y));
}

void TDMapArt::SplitBaked(const std::vector<TDVec2>& busy)
{
    std::vector<bool> baked(mDeco.size());
    for (size_t i = 0; i < mDeco.size(); ++i)
        baked[i] = !MayCover(mDeco[i].rect, busy);
    auto overlap = [](const TDFrame& a, const TDFrame& b)
    { return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height; };
    // A baked picture lies under everything drawn later, so one that must be in front of a sorted
    // picture it overlaps (a greater depth) is sorted too; repeat until nothing changes.
    for (bool changed = true; changed;)
    {
        changed = false;
        for (size_t i = 0; i < mDeco.size(); ++i)
            for (size_t j = 0; baked[i] && j < mDeco.size(); ++j)
                if (!baked[j] && mDeco[j].depth < mDeco[i].depth && overlap(mDeco[i].rect, mDeco[j].rect))
                {
                    baked[i] = false;
                    changed = true;
                }
    }
    std::vector<Entry> sorted;
    for (size_t i = 0; i < mDeco.size(); ++i)
        (baked[i] ? mBaked : sorted).push_back(mDeco[i]);
    mDeco = std::move(sorted);
}

void TDMapArt::DrawBackground(render::Graphics& graphics) const
{
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    if (mBackground)
    {
        // Opaque everywhere, so no blending: it covers the whole screen every frame.
        const int32_t blend = graphics.GetBlendMode();
        // The caller's blend mode is saved and restored around the copy.
        graphics.SetBlendMode(render::BLEND_OPAQUE);
        graphics.DrawImage(*mBackground);
        graphics.SetBlendMode(blend);
        return;
    }
    // Same order as the baked background: ground first, baked decoration over it.
    for (const Entry& entry : mGround)
        graphics.DrawImage(*entry.image).Translate(float(entry.rect.x), float(entry.rect.y));
    for (const Entry& entry : mBaked)
        graphics.DrawImage(*entry.image).Translate(float(entry.rect.x), float(entry.rect.y));
}
