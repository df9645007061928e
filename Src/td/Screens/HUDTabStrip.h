#pragma once
// A row of tabs along the bottom edge of the layout layer "tabs/up_button_ac" (the level selection's
// difficulties, the shop's sections). Tab i stands on the anchor x = 336 + 190 i, centred on it and
// extending upwards; it shows "tabs/up_button_ac" when selected (or hovered) and "tabs/up_button_in"
// otherwise, with its localised label on it. The owner decides what a press on a tab means.
//
// The renderer may be null: the tabs then have their rectangles but no images or fonts.

#include "Core/Base/Types.h"
#include "Core/Render/Font.h"
#include "Core/Resource/SharedPtr.h"
#include "TDButtonFrame.h"
#include "TDFrameEntry.h"

#include <vector>

namespace file
{
class ImageContainer;
}
namespace render
{
class Graphics;
class Render;
} // namespace render

struct HUDTab
{
    WString mLabelKey;
    WString mLabel; // localised
    bool mEnabled = true;
    bool mHover = false;
    float mScale = 1.0f; // hover growth about the anchor
    float mAnchorX = 0.0f;
};

class HUDTabStrip
{
public:
    static constexpr WStringView SELECTED_IMAGE = u"tabs/up_button_ac";
    static constexpr WStringView NORMAL_IMAGE = u"tabs/up_button_in";
    static constexpr WStringView SELECTED_FONT = u"td/data/fonts/main_42_1";
    static constexpr WStringView NORMAL_FONT = u"td/data/fonts/main_42_2";
    static constexpr float FIRST_ANCHOR_X = 336.0f;
    static constexpr float ANCHOR_STEP = 190.0f;
    // The label's room: the tab between the rivets of its rim.
    static constexpr float LABEL_INSET_X = 24.0f;
    static constexpr float SELECTED_LABEL_SCALE = 1.2f;

    HUDTabStrip() = default;
    HUDTabStrip(const HUDTabStrip&) = delete;
    HUDTabStrip& operator=(const HUDTabStrip&) = delete;

    // One tab per label key (and enabled flag; missing flags count as enabled); tab 0 is selected.
    // A layout without the two tab layers is logged and fails with VN_FAIL: the strip then has
    // tabs that nothing can hit.
    VNResultEnum Build(render::Render* render, file::ImageContainer& layout,
                       const std::vector<WString>& labelKeys, const std::vector<bool>& enabled = {});
    // The same, opening the layout by name.
    VNResultEnum Build(render::Render* render, WStringView layoutName, const std::vector<WString>& labelKeys,
                       const std::vector<bool>& enabled = {});

    size_t Count() const { return mTabs.size(); }
    const HUDTab& Tab(size_t i) const { return mTabs[i]; }
    int Selected() const { return mSelected; }
    // Selects tab i (also the selected one again, or a disabled one when the owner says so); an index
    // out of range is ignored.
    void Select(int i);
    void SetEnabled(size_t i, bool enabled);

    // The tab's image rectangle as it stands, unscaled: centred on its anchor, above the strip's edge.
    TDFrameRect TabRect(size_t i) const;
    // The enabled tab whose image strictly contains the point, else -1.
    int HitTest(float x, float y) const;
    // Unselected enabled tabs under the pointer take the hover state.
    void OnMouseMove(float x, float y);
    void Update(float dt);
    // Unselected tabs first, the selected one in front.
    VNResultEnum Draw(render::Graphics& graphics, const HUDPlacement& placement = {}) const;

    float EdgeY() const { return mEdgeY; }

private:
    VNResultEnum DrawTab(render::Graphics& graphics, const HUDPlacement& placement, size_t i) const;
    const TDFrameEntry& ImageOf(size_t i) const;

    std::vector<HUDTab> mTabs;
    int mSelected = 0;
    float mEdgeY = 0.0f;         // bottom edge of "tabs/up_button_ac"
    TDFrameEntry mSelectedImage; // rectangles give the sizes; the position is the tab's
    TDFrameEntry mNormalImage;
    SharedPtr<render::Font> mSelectedFont;
    SharedPtr<render::Font> mNormalFont;
};
