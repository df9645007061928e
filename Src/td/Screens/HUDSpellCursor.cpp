/*
 * Loads every top-level layer of a named layout as one frame and plays them as a loop, picking the
 * frame from the time accumulated by Update. Load empties the frames and resets the clock first,
 * so loading again restarts the animation.
 */
#include "HUDSpellCursor.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "HUDWindow.h"

#include <cmath>

HUDSpellCursor::HUDSpellCursor() = default;
HUDSpellCursor::~HUDSpellCursor() = default;

void HUDSpellCursor::Load(render::Render* render, WStringView layoutName)
{
    mFrames.clear();
    mTime = 0.0f;
    if (!render)
        return;
    std::unique_ptr<file::ImageContainer> layout =
        file::OpenImageContainer(file::FileManager::Instance(), layoutName);
    if (!layout)
    {
        VN_LOG(u"HUDSpellCursor: animation '%s' does not exist\n", WString(layoutName));
        return;
    }
    std::vector<WString> names;
    layout->ListLayers(u"", false, names, false);
    for (const WString& name : names)
        if (auto image = HUDWindow::LoadImage(render, name, layout.get()))
            mFrames.push_back(std::move(image));
}

VNResultEnum HUDSpellCursor::Draw(render::Graphics& graphics, float x, float y)
{
    if (mFrames.empty())
        return VN_OK;
    // At 20 frames a second, 0.37 s gives floor(7.4) = frame 7, wrapped by the frame count.
    size_t frame = size_t(std::floor(mTime * FPS)) % mFrames.size();
    return graphics.DrawImage(*mFrames[frame]).Align(2, 2).Translate(x, y).Execute();
}
