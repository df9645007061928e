#pragma once
// The animation drawn at the pointer while a spell is armed: the top-level layers of a layout folder
// played in layout order as a loop. A missing layout leaves it empty and it draws nothing.

#include "Core/Base/Types.h"

#include <memory>
#include <vector>

namespace render
{
class Graphics;
class Image;
class Render;
} // namespace render

class HUDSpellCursor
{
public:
    static constexpr float FPS = 20.0f;

    HUDSpellCursor();
    ~HUDSpellCursor();
    void Load(render::Render* render, WStringView layoutName);
    void Update(float dt) { mTime += dt; }
    // The current frame centred on (x, y).
    VNResultEnum Draw(render::Graphics& graphics, float x, float y);
    size_t FrameCount() const { return mFrames.size(); }

private:
    std::vector<std::unique_ptr<render::Image>> mFrames;
    float mTime = 0.0f;
};
