/*
 * Builds the in-game menu from its layout with the big font for every button label, keeps the
 * layout's icon images hidden from the normal image drawing, and draws them itself after the base
 * menu so they sit over the buttons.
 */
#include "HUDIngameMenu.h"

#include "Core/Base/Transform2D.h"
#include "Core/Render/Graphics.h"
#include "LocalStrings.h"

HUDIngameMenu::HUDIngameMenu(render::Render* render) : HUDMenuWindow(render)
{
    // The icons are drawn over the buttons by Draw, not with the other images.
    BuildMenu(LAYOUT, ICON, [](WStringView) { return BIG_FONT; });
    SetFont(LoadFont(render, BIG_FONT));
    SetText(u"caption", LocalStrings::Instance().Get(u"ingame_caption"));
}

VNResultEnum HUDIngameMenu::Draw(render::Graphics& graphics)
{
    VNResultEnum result = HUDMenuWindow::Draw(graphics);
    graphics.SetColour(1.0f, 1.0f, 1.0f, mOpacity);
    for (const auto& image : mImages)
    {
        // A failed draw stops the loop, and that result is returned.
        if (result != VN_OK)
            break;
        if (image->mName != ICON || !image->mImage)
            continue;
        math::Transform2D t;
        // Each icon is scaled about the point 512,384: it is moved so that point becomes the
        // origin, scaled by mScale, then moved back; with mScale 0.5 and no offset, an icon at x
        // 612 lands at 562.
        t.Translate(float(image->mRect.x) + mOffsetX - 512.0f, float(image->mRect.y) + mOffsetY - 384.0f);
        t.Scale(mScale);
        t.Translate(512.0f, 384.0f);
        result = graphics.DrawImage(*image->mImage).Transform(t).Execute();
    }
    // Opaque white is restored so that later drawing is not faded by mOpacity.
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    return result;
}
