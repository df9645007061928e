#pragma once
// The game application: its design size and folders, the "play.url" check, the strings caption and the
// display mode from the player's profile.

#include "Core/Render/Image.h"
#include "Framework/GameApplication.h"
#include "GameBench.h"
#include "GameWindow.h"

#include <memory>

class Game : public framework::GameApplication
{
public:
    Game();
    ~Game() override;

    // The running game, or null.
    static Game* Get();

    VNResultEnum Start() override;
    VNResultEnum InitGameData() override;
    // A benchmark run ("--bench") steps frames by a fixed time and ends by itself.
    VNResultEnum UpdateFrame(float dt) override;
    VNResultEnum ShowStartScreen() override;
    VNResultEnum UpdateGame(float dt) override;
    // Sound output stops while the window is inactive or minimised.
    void OnActivate() override;
    void OnDeactivate() override;
    VNResultEnum SwitchScreenMode() override;
    VNResultEnum DrawScreens(render::Graphics& graphics) override;
    VNResultEnum DrawSides(render::Graphics& graphics) override;

    // Keys and mouse go to the frames over the screen while there are any, else to the current screen.
    VNResultEnum OnMouseDown(const input::Point& point, int32_t button) override;
    VNResultEnum OnMouseUp(const input::Point& point, int32_t button) override;
    VNResultEnum OnMouseDoubleClick(const input::Point& point, int32_t button) override;
    VNResultEnum OnMouseWheel(const input::Point& point, int32_t delta) override;
    VNResultEnum OnMouseMove(const input::Point& point) override;
    VNResultEnum OnMouseDrag(const input::Point& point) override;
    VNResultEnum OnKeyDown(int32_t key) override;
    VNResultEnum OnKeyUp(int32_t key) override;
    VNResultEnum OnChar(WChar character) override;

    GameWindow* GetBoard() const { return mBoard; }
    // Opens the options dialog as a top frame (not when one is open already); false when it was not.
    bool ShowOptions();
    // The current profile's volumes to the sound system.
    void ApplyProfileVolumes();
    // The loading picture drawn and shown at once, while something long (a level) is made ready.
    void ShowLoading();
    // "--level EPISODE LEVEL" (counted from 1) starts that level at once, without the splash screens
    // and menus (a development aid); false for any other argument list, and `episode`/`level` are
    // then left alone (CommandLine decides).
    static bool ParseStartLevel(const std::vector<WString>& arguments, int& episode, int& level);

    // What the message box says when "play.url" is missing.
    static constexpr const char* MISSING_PLAY_URL_TEXT =
        "The file \"play.url\" is missing next to the game. Please reinstall the game.";
    // What it says when the game's data cannot be read.
    static constexpr const char* DAMAGED_DATA_TEXT =
        "The game's data is damaged or missing. Please reinstall the game.";

protected:
    // Shows the error message box (and waits for the player to close it).
    virtual void ShowError(const char* text);

private:
    static constexpr WStringView FONT_FOLDER = u"td/data/fonts/";
    // The first font description of the data that cannot be read, or nothing when all can.
    static WString DamagedFont();
    // Loads one image of the start; a missing one is logged and left empty.
    std::unique_ptr<render::Image> LoadImage(WStringView name);
    VNResultEnum DrawLoadingFrame();
    // Prints the benchmark's JSON line.
    void ReportBench(bool interrupted);
    // The back buffer as a binary PPM file.
    bool WriteBackBufferPpm(const char* path);
    static bool WriteFrameTimes(const char* path, const std::vector<float>& times);

    std::unique_ptr<render::Image> mLeftSideImage;
    std::unique_ptr<render::Image> mRightSideImage;
    std::unique_ptr<render::Image> mLoadingImage;
    GameWindow* mBoard = nullptr; // the root screen, owned as the application's current screen
    std::unique_ptr<GameBench> mBench;
    uint64_t mBenchStart = 0;
    double mBenchCpuStart = 0.0;
    double mBenchLoadFrameMs = 0.0;
    bool mBenchLoadFrameDrawn = false;
    framework::PauseWatch mPauseWatch; // started with the benchmark's measured frames
};
