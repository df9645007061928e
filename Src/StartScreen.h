#pragma once
// The first screen until the game's own screens take its place: the loading image, a line in each of
// the game's fonts and the last input event, so that window, layout, fonts and input can be seen
// working. Missing fonts or images are logged and left out.

#include "Core/Input/InputListener.h"
#include "Core/Render/BMFont.h"
#include "Core/Resource/SharedPtr.h"
#include "Framework/ScreenLayout.h"

#include <array>
#include <vector>

namespace render
{
class Graphics;
class Image;
class Render;
} // namespace render

class StartScreen : public input::InputListener
{
public:
    static constexpr std::array<WStringView, 6> FONT_NAMES = {
        u"td/data/fonts/main_32_1", u"td/data/fonts/main_32_2", u"td/data/fonts/main_42_1",
        u"td/data/fonts/main_42_2", u"td/data/fonts/main_80",   u"td/data/fonts/main_42_3"};

    // Loads the fonts; `loadingImage` (may be null) is not owned. Never fails for missing content.
    VNResultEnum Init(render::Render& render, const render::Image* loadingImage, WStringView caption);
    VNResultEnum Draw(render::Graphics& graphics, const framework::ScreenRect& rect);

    size_t GetLoadedFontCount() const { return mFonts.size(); }
    const WString& GetLastInput() const { return mLastInput; }
    const WString& GetTyped() const { return mTyped; }

    VNResultEnum OnMouseDown(const input::Point& point, int32_t button) override;
    VNResultEnum OnMouseUp(const input::Point& point, int32_t button) override;
    VNResultEnum OnMouseDoubleClick(const input::Point& point, int32_t button) override;
    VNResultEnum OnMouseWheel(const input::Point& point, int32_t delta) override;
    VNResultEnum OnKeyDown(int32_t key) override;
    VNResultEnum OnKeyUp(int32_t key) override;
    VNResultEnum OnChar(WChar character) override;

private:
    VNResultEnum Note(WStringView what, const input::Point& point, int32_t value);

    std::vector<SharedPtr<render::BMFont>> mFonts;
    std::vector<WString> mFontNames;
    const render::Image* mLoadingImage = nullptr;
    WString mCaption;
    WString mLastInput;
    WString mTyped;
};
