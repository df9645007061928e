#pragma once
// The game's root screen: loads what every screen shares (the particle effects and the six fonts),
// owns the level session and hands it the frame's update, drawing and input. It opens with the
// splash screens, which lead to the main menu.

#include "Core/Input/InputListener.h"
#include "Core/Render/BMFont.h"
#include "Core/Resource/SharedPtr.h"
#include "Core/Widget/BaseBoard.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace render
{
class Graphics;
class Render;
} // namespace render

class HUDWindow;
class TDGameSession;
class TDProgressProfile;

class GameWindow : public widget::BaseBoard, public input::InputListener
{
public:
    static constexpr std::array<WStringView, 6> FONT_NAMES = {
        u"td/data/fonts/main_32_1", u"td/data/fonts/main_32_2", u"td/data/fonts/main_42_1",
        u"td/data/fonts/main_42_2", u"td/data/fonts/main_80",   u"td/data/fonts/main_42_3"};

    GameWindow();
    ~GameWindow() override;

    // Missing content is logged and left out; only a session that cannot be made fails. With
    // `startLevel` (episode and level from 0) that level starts at once instead of the splash screens.
    VNResultEnum Init(render::Render& render, std::optional<std::pair<int, int>> startLevel = std::nullopt);
    VNResultEnum Update(float dt);
    VNResultEnum Draw(render::Graphics& graphics);

    TDGameSession* GetSession() const { return mSession.get(); }
    TDProgressProfile* GetProgress() const { return mProgress.get(); }
    // The window lost the input focus.
    void OnFocusLost();

    // The one confirmation dialog over everything (not on the HUD's stack): while it is held it takes
    // the pointer, presses reach nobody and a release acts on it. It goes once it clears mAlive.
    void SetDialog(std::unique_ptr<HUDWindow> dialog);
    HUDWindow* GetDialog() const { return mDialog.get(); }
    // The developer's cheat keys (Ctrl with a key, TDKeyCommands), for a program started with
    // GEMHOLD_CHEATS=1; never on for a player.
    void SetCheatMode(bool on);
    bool IsCheatMode() const { return mCheatMode; }
    // The last pointer position, in whole screen units.
    float GetMouseX() const { return mMouseX; }
    float GetMouseY() const { return mMouseY; }

    VNResultEnum OnMouseDown(const input::Point& point, int32_t button) override;
    VNResultEnum OnMouseUp(const input::Point& point, int32_t button) override;
    VNResultEnum OnMouseMove(const input::Point& point) override;
    VNResultEnum OnMouseWheel(const input::Point& point, int32_t delta) override;
    VNResultEnum OnKeyDown(int32_t key) override;
    VNResultEnum OnChar(WChar character) override;

private:
    // Tells the player, once, that progress cannot be saved or that the profiles file was set aside.
    void TellStoreWarning();

    render::Render* mRender = nullptr;
    std::vector<SharedPtr<render::BMFont>> mFonts;
    std::unique_ptr<TDProgressProfile> mProgress;
    std::unique_ptr<TDGameSession> mSession;
    std::unique_ptr<HUDWindow> mDialog;

    bool mCheatMode = false;
    float mMouseX = 0.0f;
    float mMouseY = 0.0f;
};
