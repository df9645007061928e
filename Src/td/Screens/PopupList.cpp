/*
 * Notices are held by unique_ptr, so the reference AddPopup returns stays valid while the vector
 * grows. It lasts until Update erases that notice.
 */
#include "PopupList.h"

#include "Core/Render/Graphics.h"

Popup& PopupList::AddPopup(float x, float y, int kind)
{
    mPopups.push_back(std::make_unique<Popup>(x, y, kind));
    return *mPopups.back();
}

void PopupList::Update(float dt)
{
    for (const auto& popup : mPopups)
        popup->Update(dt);
    std::erase_if(mPopups, [](const auto& popup) { return !popup->mAlive; });
}

void PopupList::Draw(render::Graphics& graphics, TDGameSessionImages& images) const
{
    for (const auto& popup : mPopups)
        popup->Draw(graphics, images);
    // Puts back a fully opaque white tint after the notices' faded ones.
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
}
