#include "Framework/GameWindow.h"

#include "Core/App/InstanceLock.h"
#include "Framework/GameApplication.h"

namespace framework
{
GameWindow::GameWindow(GameApplication& application, input::InputSDL* input)
    : app::Window(input), mApplication(application)
{
}

VNResultEnum GameWindow::OnUpdate(float dt)
{
    VNResultEnum result = app::Window::OnUpdate(dt);
    if (result != VN_OK || !IsCreated() || IsCloseRequested())
        return result;
    if (app::InstanceLock::TakeFrontRequest())
        BringToFront();
    // A mode switch never runs in the middle of a frame: it takes this pass's frame instead.
    if (TakeSwitchPending())
        return mApplication.SwitchScreenMode();
    return mApplication.UpdateFrame(dt);
}

void GameWindow::OnActivate()
{
    mApplication.OnActivate();
}

void GameWindow::OnDeactivate()
{
    mApplication.OnDeactivate();
}
} // namespace framework
