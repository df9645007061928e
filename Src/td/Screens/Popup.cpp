/*
 * Moves, ages and draws one floating notice. Update carries it along its velocity at kRiseSpeed
 * and clears mAlive once mAge reaches mLife. Draw sets the tint from Opacity, then draws the icon
 * for the kind and the text to its right.
 */
#include "Popup.h"

#include "Core/Render/DrawParam.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "TDGameSessionImages.h"

#include <algorithm>

void Popup::Update(float dt)
{
    mAge += dt;
    mX += dt * mVelocityX * kRiseSpeed;
    mY += dt * mVelocityY * kRiseSpeed;
    if (mAge >= mLife)
        mAlive = false;
}

float Popup::Opacity() const
{
    float left = mLife - mAge;
    // Multiplying by 4 is the same as dividing by kFadeTime (0.25). For example, with 0.1 s left
    // the opacity is 0.4.
    return left < kFadeTime ? std::clamp(left * 4.0f, 0.0f, 1.0f) : 1.0f;
}

void Popup::Draw(render::Graphics& graphics, TDGameSessionImages& images) const
{
    graphics.SetColour(1.0f, 1.0f, 1.0f, Opacity());
    const char* icon = mKind == Immune ? "ui/immune" : mKind == Money ? "ui/money" : nullptr;
    if (const render::Image* image = icon ? images.Get(icon) : nullptr)
        graphics.DrawImage(*image).Align(2, 2).Translate(mX, mY);
    // A notice may carry only an icon, so empty text ends the drawing here.
    if (mText.empty())
        return;
    if (render::Font* font = images.Font())
    {
        graphics.SetFont(font);
        render::DrawText(graphics, mText).Align(0, 2).Scale(kTextScale).Translate(mX + kTextGap, mY);
        graphics.SetFont(nullptr);
    }
}
