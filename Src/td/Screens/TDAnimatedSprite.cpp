/*
 * Plays frames borrowed from the art library. Update first uses up the start delay and then
 * advances mTime. Frame and Opacity derive the shown frame and its fade from mTime and mFps. Draw
 * places the frame by the set's rectangle when one exists, otherwise by alignment on the point.
 */
#include "TDAnimatedSprite.h"

#include "TDArtLibrary.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"

#include <algorithm>

TDAnimatedSprite::TDAnimatedSprite(std::string name, TDVec2 pos,
                                   const std::vector<const render::Image*>& frames, bool loop, float fps,
                                   float delay, const TDAnimationSet* set, std::string animation)
    : mPos(pos), mName(std::move(name)), mFrames(&frames), mSet(set), mAnimation(std::move(animation)),
      mLoop(loop), mFps(fps > 0.0f ? fps : 20.0f), mDelay(delay)
{
    // With no frames, the sprite is dead from the start and never draws.
    if (mFrames->empty())
        mAlive = false;
}

void TDAnimatedSprite::Update(float dt)
{
    if (!mAlive)
        return;
    // The animation's clock starts when the delay has passed, so a delayed sprite plays in full.
    if (mDelay > 0.0f)
    {
        mDelay -= dt;
        if (mDelay > 0.0f)
            return;
        // The part of dt left over after the delay is kept. For example, with a delay of 0.05 and
        // dt of 0.08, mDelay becomes -0.03 and the clock advances 0.03.
        dt = -mDelay;
        mDelay = 0.0f;
    }
    mTime += dt;
    float last = float(mFrames->size()) - 1.0f;
    // The run ends when the frame index passes the last one. For example, 5 frames at 20 fps end
    // after mTime exceeds 0.2 s.
    if (mTime * mFps > last)
    {
        if (mLoop)
            mTime = 0.0f;
        else
            mAlive = false;
    }
}

int TDAnimatedSprite::Frame() const
{
    int count = static_cast<int>(mFrames->size());
    // The clamp keeps the index in range even for an empty list, where it gives 0.
    return std::clamp(static_cast<int>(mTime * mFps), 0, std::max(0, count - 1));
}

float TDAnimatedSprite::Opacity() const
{
    if (mLoop)
        return 1.0f;
    // This is the time until the last frame is reached. For 5 frames at 20 fps and mTime 0.1,
    // remaining is 0.1, which gives an opacity of 0.5.
    float remaining = (float(mFrames->size()) - 1.0f) / mFps - mTime;
    return remaining < kFadeTime ? std::max(0.0f, remaining / kFadeTime) : 1.0f;
}

void TDAnimatedSprite::Draw(render::Graphics& graphics, TDVec2 at) const
{
    if (!mAlive || !IsShowing() || mFrames->empty())
        return;
    size_t frame = static_cast<size_t>(Frame());
    const render::Image* image = (*mFrames)[frame];
    if (!image)
        return;
    graphics.SetColour(1.0f, 1.0f, 1.0f, Opacity());
    const auto* rects = mSet ? mSet->Frames(mAnimation) : nullptr;
    // The fallback is also used when the animation has fewer rectangles than pictures.
    if (rects && frame < rects->size())
    {
        TDVec2 corner = TDArtLibrary::FrameCorner(*mSet, (*rects)[frame], at);
        graphics.DrawImage(*image).Translate(corner.x, corner.y);
    }
    else
        graphics.DrawImage(*image).Align(2, 2).Translate(at.x, at.y);
}
