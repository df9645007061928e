#pragma once
// A short frame animation at a point of the map (damage and healing marks, spell animations):
// plays once or loops at `fps`, may wait a delay before it shows, may follow a unit, and fades
// out over the last 0.2 s of a one-shot run.

#include "td/TDVec2.h"

#include <string>

#include <string>
#include <vector>

namespace render
{
class Graphics;
class Image;
} // namespace render
struct TDWaveUnit;
class TDAnimationSet;

class TDAnimatedSprite
{
public:
    static constexpr float kFadeTime = 0.2f;

    // `frames` belong to the art library and outlive the sprite. With `set`, frames are placed by the
    // set's rectangles of `animation` and its pivot mark; without, they are centred on the point.
    TDAnimatedSprite(std::string name, TDVec2 pos, const std::vector<const render::Image*>& frames, bool loop,
                     float fps = 20.0f, float delay = 0.0f, const TDAnimationSet* set = nullptr,
                     std::string animation = "");

    void Update(float dt);
    bool IsAlive() const { return mAlive; }
    // Whether the start delay has passed (the sprite shows only then).
    bool IsShowing() const { return mDelay <= 0.0f; }
    int Frame() const;
    float Opacity() const;
    // Draws the current frame at `at`.
    void Draw(render::Graphics& graphics, TDVec2 at) const;

    const std::string& Name() const { return mName; }

    TDVec2 mPos;
    // The unit it follows, known by its wave record (never read through: only compared with the
    // records of the live units, which stay unique for the whole level).
    const TDWaveUnit* mFollow = nullptr;

private:
    std::string mName;
    const std::vector<const render::Image*>* mFrames;
    const TDAnimationSet* mSet;
    std::string mAnimation;
    bool mLoop;
    float mFps;
    float mDelay;
    float mTime = 0.0f;
    bool mAlive = true;
};
