#include "TDMapArt.h"

#include "TDArtLibrary.h"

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
    static const std::string marker = "/td/data/";
    size_t at = li.rfind(marker);
    if (at == std::string::npos)
        return {};
    std::string path = "td/data/" + li.substr(at + marker.size());
    size_t slash = path.find_last_of("/\\");
    return path.substr(0, slash);
}

void TDMapArt::Clear()
{
    mGround.clear();
    mDeco.clear();
    mEffectPoints.clear();
    mBackground.reset();
}

void TDMapArt::Build(TDArtLibrary& library, const std::string& layout)
{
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
        entry.depth = float(info->y + info->height);
        // Decoration stands in the scene with the units; everything else is flat ground.
        (name.rfind("deco/", 0) == 0 ? mDeco : mGround).push_back(entry);
    }
    std::stable_sort(mDeco.begin(), mDeco.end(),
                     [](const Entry& a, const Entry& b) { return a.depth < b.depth; });

    render::Render& render = library.GetRender();
    if (render.CreateRenderTarget(kWidth, kHeight, mBackground, true) != VN_OK || !mBackground)
    {
        VN_LOG(u"Level view: no off-screen background; the ground is drawn every frame\n");
        mBackground.reset();
        return;
    }
    render::Graphics graphics(*mBackground);
    static const float clear[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    graphics.Clear(1, clear, 1.0f, 0);
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    for (const Entry& entry : mGround)
        graphics.DrawImage(*entry.image).Translate(float(entry.rect.x), float(entry.rect.y));
}

void TDMapArt::DrawBackground(render::Graphics& graphics) const
{
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    if (mBackground)
    {
        graphics.DrawImage(*mBackground);
        return;
    }
    for (const Entry& entry : mGround)
        graphics.DrawImage(*entry.image).Translate(float(entry.rect.x), float(entry.rect.y));
}
