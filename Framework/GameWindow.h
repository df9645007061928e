#pragma once

#include "Core/App/Window.h"

namespace framework
{
class GameApplication;

// The operating-system window of a game: after pumping an event it runs either the pending screen-mode
// switch or one frame of the application.
class GameWindow : public app::Window
{
public:
    GameWindow(GameApplication& application, input::InputSDL* input);

    void OnActivate() override;
    void OnDeactivate() override;

protected:
    VNResultEnum OnUpdate(float dt) override;

private:
    GameApplication& mApplication;
};
} // namespace framework
