#pragma once
// The game application: its design size and folders, the "play.url" check, the strings caption and the
// display mode from the player's profile.

#include "Framework/GameApplication.h"

class Game : public framework::GameApplication
{
public:
    Game();
    ~Game() override;

    // The running game, or null.
    static Game* Get();

    VNResultEnum InitGameData() override;
    VNResultEnum ShowStartScreen() override;
    VNResultEnum UpdateGame(float dt) override { return VN_OK; }
    VNResultEnum SwitchScreenMode() override;

    // What the message box says when "play.url" is missing.
    static constexpr const char* MISSING_PLAY_URL_TEXT = "An error have occured";
};
