#pragma once
// The logo screens before the main menu: each image of "logo/logo.ini" fades in from black, holds and
// fades out, with a hint below that a click skips it. After the last image (or a click on it) the
// window closes and the main menu follows.

#include "Core/Render/Image.h"
#include "HUDWindow.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

struct SplashEntry
{
    enum Phase
    {
        FadingIn = 0,
        Holding = 1,
        FadingOut = 2,
        Finished = 3,
    };
    static constexpr float FADE_IN = 0.5f;
    static constexpr float HOLD = 1.5f;
    static constexpr float FADE_OUT = 0.5f;

    void Update(float dt);

    std::unique_ptr<render::Image> mImage; // null when the picture is missing: fades only
    int mPhase = FadingIn;
    float mTime = 0.0f;
};

class TDSplashScreens : public HUDWindow
{
public:
    static constexpr WStringView LIST = u"logo/logo.ini";
    static constexpr WStringView HINT_FONT = u"td/data/fonts/main_42_3";

    // The image names of a logo list: one per comma-separated name in the second ";" field of each
    // non-blank line, spaces removed; a line without that field names one empty image.
    static std::vector<WString> ParseList(std::string_view text);

    // Reads the list (a missing one gives no images) and loads each "logo/" + name. `onClosed` runs
    // when the window closes by itself after the last image.
    TDSplashScreens(render::Render* render, std::function<void()> onClosed);

    // Advances the current image; past the last one the window closes.
    void Update(float dt) override;
    VNResultEnum Draw(render::Graphics& graphics) override;
    // Any press skips the current image: "done" when that was the last one, else empty.
    WString CommandAt(float x, float y) override;
    void OnClosed() override;

    size_t Current() const { return mCurrent; }
    const std::vector<SplashEntry>& Entries() const { return mEntries; }

private:
    std::vector<SplashEntry> mEntries;
    size_t mCurrent = 0;
    std::function<void()> mOnClosed;
    SharedPtr<render::Font> mHintFont;
};
