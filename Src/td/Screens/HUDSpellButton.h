#pragma once
// A spell button of the HUD: the spell's icon in one of the layout's spell slots, with its cooldown
// shown as the disabled icon sliding away and the seconds left.

#include "HUDButton.h"

#include <memory>

namespace render
{
class Image;
}
struct TDSpellEntry;

class HUDSpellButton : public HUDButton
{
public:
    static constexpr WStringView COOLDOWN_FONT = u"td/data/fonts/main_32_2";

    // The icons are the entry's image files; a missing one is logged and then the button draws
    // nothing, and hit tests use the slot's size instead of the icon's.
    HUDSpellButton(render::Render* render, int spellId, const TDSpellEntry& entry, const TDFrameEntry& slot,
                   int index);
    ~HUDSpellButton() override;

    VNResultEnum Draw(render::Graphics& graphics) override;
    void Update(float dt) override { Update(dt, 1.0f); }
    // Cooldowns run down with the game speed (0 paused, 1 normal, 2 fast); the hover scale with dt.
    void Update(float dt, float speedFactor);
    // False while cooling or blocked, else Contains.
    bool HitTest(float x, float y) const override;
    // Within the icon's rectangle centred on the button centre (edges included).
    bool Contains(float x, float y) const override;
    void OnMouseMove(float x, float y) override { mHover = Contains(x, y); }

    void StartCooldown();
    void ResetCooldown();
    bool IsCooling() const { return mState != 0; }
    TDFrameRect IconRect() const;

    int mSpellId = 0;
    float mRemaining = 0.0f;
    float mCooldown = 0.0f;
    float mCentreX = 0.0f;
    float mCentreY = 0.0f;
    // Set by the HUD while the spell cannot be used (the instant spell without any tower): drawn
    // disabled and treated as cooling.
    bool mBlocked = false;

private:
    std::unique_ptr<render::Image> mIcon;
    std::unique_ptr<render::Image> mIconOff;
    SharedPtr<render::Font> mCooldownFont;
    int mIconWidth = 0;
    int mIconHeight = 0;
};
