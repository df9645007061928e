#pragma once

#include "Core/App/Window.h"

#include <memory>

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

// Holds the application's window. The application derives from it first, so the window outlives the
// application's task part, which may still list the window as a child when the application goes.
struct GameWindowOwner
{
    std::unique_ptr<GameWindow> mWindow;
};
} // namespace framework
