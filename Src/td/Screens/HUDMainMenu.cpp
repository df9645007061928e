#include "HUDMainMenu.h"

#include "Core/Render/Graphics.h"
#include "HUDModalInput.h"
#include "LocalStrings.h"

#include <utility>

HUDMainMenu::HUDMainMenu(render::Render* render, WString playerName)
    : HUDMenuWindow(render), mPlayerName(std::move(playerName))
{
    BuildMenu(LAYOUT, WStringView(),
              [](WStringView fullName) { return fullName == PLAY_BUTTON ? PLAY_FONT : BUTTON_FONT; });
    for (const Glint& glint : EFFECTS)
        if (std::unique_ptr<TDEffect> effect = TDEffect::Create(glint.effect))
        {
            effect->SetPosition({glint.x, glint.y});
            effect->SetLoop(true);
            effect->Start();
            mEffects.push_back(std::move(effect));
        }
    Refresh();
}

void HUDMainMenu::SetPlayerName(WString name)
{
    mPlayerName = std::move(name);
    Refresh();
}

void HUDMainMenu::Refresh()
{
    LocalStrings& strings = LocalStrings::Instance();
    // A player without a name has not been here before: "welcome back" would be wrong.
    if (mPlayerName.empty())
    {
        SetText(u"greet", strings.Get(u"greet_new"));
        return;
    }
    WString name = mPlayerName;
    // An edited profile may hold a name far longer than can be typed; it must not cover the menu.
    if (name.size() > HUDModalInput::MAX_LENGTH)
        name = name.substr(0, HUDModalInput::MAX_LENGTH) + u"...";
    // The table trims its texts, so the words are joined here.
    SetText(u"greet", strings.Get(u"greet_1") + u" " + name + strings.Get(u"greet_2"));
}

void HUDMainMenu::Update(float dt)
{
    HUDMenuWindow::Update(dt);
    for (auto& effect : mEffects)
        effect->Update(dt);
}

VNResultEnum HUDMainMenu::Draw(render::Graphics& graphics)
{
    VNResultEnum result = HUDMenuWindow::Draw(graphics);
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    for (auto& effect : mEffects)
        effect->Draw(graphics);
    return result;
}

WString HUDMainMenu::CommandAt(float x, float y)
{
    if (y >= PROFILE_STRIP_Y && y <= 1023.0f)
        return u"profile";
    return HUDMenuWindow::CommandAt(x, y);
}
