#pragma once
// The main menu: play, shop, options, profiles, the web page and quit as menu buttons, a greeting
// for the current player, and four looping particle effects over the title scene. The strip along
// the bottom of the screen opens the profiles wherever it is clicked.

#include "HUDMenuWindow.h"
#include "TDEffect.h"

#include <array>
#include <memory>
#include <vector>

class HUDMainMenu : public HUDMenuWindow
{
public:
    static constexpr WStringView LAYOUT = u"td/main_menu";
    static constexpr WStringView PLAY_BUTTON = u"b2_play";
    static constexpr WStringView PLAY_FONT = u"td/data/fonts/main_80";
    static constexpr WStringView BUTTON_FONT = u"td/data/fonts/main_42_3";
    static constexpr float PROFILE_STRIP_Y = 721.0f;

    struct Glint
    {
        const char* effect;
        float x;
        float y;
    };
    static constexpr std::array<Glint, 4> EFFECTS = {{{"fog_01", 401.0f, 263.0f},
                                                      {"blik_1", 335.0f, 28.0f},
                                                      {"blik_2", 509.0f, 100.0f},
                                                      {"blik_4", 394.0f, 619.0f}}};

    // `playerName` is the current profile's name, empty for an unnamed player.
    HUDMainMenu(render::Render* render, WString playerName);

    void SetPlayerName(WString name);
    // The greeting with the current name.
    void Refresh() override;
    void Update(float dt) override;
    VNResultEnum Draw(render::Graphics& graphics) override;
    // The profile strip gives "profile" without a sound; otherwise the menu buttons' rule.
    WString CommandAt(float x, float y) override;

    size_t RunningEffects() const { return mEffects.size(); }

private:
    WString mPlayerName;
    std::vector<std::unique_ptr<TDEffect>> mEffects;
};
