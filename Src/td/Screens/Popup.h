#pragma once
// A floating notice over the level, such as "+ 12" with a coin: it rises 15 px a second for 0.75 s
// and fades out over its last quarter second.

#include "Core/Base/Types.h"

namespace render
{
class Graphics;
}

class TDGameSessionImages;

class Popup
{
public:
    enum Kind
    {
        Plain = 0,
        Immune = 2, // "ui/immune"
        Money = 4,  // "ui/money"
    };
    static constexpr float kRiseSpeed = 15.0f; // px per second
    static constexpr float kLife = 0.75f;
    static constexpr float kFadeTime = 0.25f;
    static constexpr float kTextScale = 0.75f;
    static constexpr float kTextGap = 14.0f; // text starts this far right of the position

    Popup(float x, float y, int kind) : mX(x), mY(y), mKind(kind) {}

    void Update(float dt);
    // 1 until the last quarter second, then falling to 0.
    float Opacity() const;
    void Draw(render::Graphics& graphics, TDGameSessionImages& images) const;

    float mX = 0.0f;
    float mY = 0.0f;
    float mVelocityX = 0.0f;
    float mVelocityY = -1.0f;
    int mKind = Plain;
    WString mText;
    float mAge = 0.0f;
    float mLife = kLife;
    bool mAlive = true;
};
