#pragma once
// What the tutorial puts over the game: the pictures and texts of one step, taken from a folder of
// the layout "td/data/tutorial", and the skip button of "td/data/tutorial/skip". A layer whose name is
// one of the step's text places is a text rectangle; any other layer with pixels is a picture drawn
// at its place. Not on the HUD's stack: it takes no commands, only the skip button's press.

#include "HUDWindow.h"
#include "TDMarkerLayout.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TDTutorialStep;

class HUDTutorialOverlay : public HUDWindow
{
public:
    static constexpr WStringView LAYOUT = u"td/data/tutorial";
    static constexpr WStringView SKIP_LAYOUT = u"td/data/tutorial/skip";
    static constexpr WStringView TEXT_FONT = u"td/data/fonts/main_32_1";
    static constexpr WStringView LABEL_FONT = u"td/data/fonts/main_42_3";
    static constexpr float LABEL_WIDTH = 400.0f;
    // How far a hint may move down to keep clear of what it names: its layout place, the middle of
    // the field, above the spell tray.
    static constexpr float PLACES[] = {0.0f, 232.0f, 412.0f};

    // Opens both layouts (a missing one is logged; the overlay then shows what it has).
    explicit HUDTutorialOverlay(render::Render* render);
    ~HUDTutorialOverlay() override;

    // Replaces what is shown with the step's folder; `text` gives the displayed text of a string key.
    // False (logged) when the folder has no layer at all.
    bool ShowStep(const TDTutorialStep& step, const std::function<WString(const std::string& key)>& text);
    void Clear();
    // Moves a hint without an arrow down the screen, to the first of its places that covers none of
    // `targets` (what the hint names), or the one covering the least of them; a hint whose arrow the
    // layout aims stays where the layout puts it.
    void KeepClearOf(const std::vector<TDBox>& targets);
    // What the shown hint covers on screen (its pictures and text places), as placed.
    TDBox Bounds() const;
    bool HasLayout() const { return mLayout != nullptr; }
    bool HasSkipButton() const { return mSkipNormal.mImage || mSkipOver.mImage || mSkipRect.width > 0; }

    VNResultEnum Draw(render::Graphics& graphics) override;
    // The skip button's hover animation: grows by dt up to 1.1, shrinks by dt / 2 down to 1.0.
    void Update(float dt) override;
    void OnMouseMove(float x, float y) override;
    // Whether the point lies strictly inside the skip button's normal image.
    bool SkipButtonAt(float x, float y) const { return mSkipRect.ContainsStrictly(x, y); }

    // What a test may look at: the shown pictures and text places.
    size_t PictureCount() const { return mImages.size(); }
    float SkipScale() const { return mSkipScale; }
    bool SkipHover() const { return mSkipHover; }
    const TDFrameRect& SkipRect() const { return mSkipRect; }

private:
    std::unique_ptr<file::ImageContainer> mLayout;
    SharedPtr<render::Font> mLabelFont;
    TDFrameEntry mSkipNormal;
    TDFrameEntry mSkipOver;
    TDFrameRect mSkipRect; // the normal image's rectangle, centred on the "b4_over" layer's centre
    WString mSkipLabel;
    float mSkipScale = 1.0f;
    bool mSkipHover = false;
};
