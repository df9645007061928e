#pragma once
// The shop: three tabs (the upgrade sections), a scrolling list of plates, one per upgrade the
// section offers, the player's gems and one exit button ("return_ac" after a level result, "back_ac"
// from a menu). A press on a plate's buy button buys the upgrade's next step with gems; the step and
// the gems are stored in the profile at once. While the tutorial blocks the shop only buying works.
//
// The renderer may be null: the window then has its rectangles, plates and texts but draws nothing.

#include "HUDTabStrip.h"
#include "HUDWindow.h"
#include "td/TDShop.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

class TDProgress;
class TDUnlocks;
class TDUpgrades;

// One plate of the list.
struct ShopItem
{
    int mUpgradeId = 0;
    std::string mIcon;
    bool mSoldOut = false;
    bool mAffordable = false;
    int mStars = 0; // bought steps shown
    WString mName;  // localised
    WString mDescription;
    WString mPrice;      // empty when sold out
    bool mHover = false; // pointer over the buy button
    float mScale = 1.0f; // hover growth of the buy button
    float mTop = 0.0f;   // offset from the first plate's place
};

// What the session hears from the shop.
struct HUDShopHooks
{
    std::function<void(const std::string& event)> tutorial;
    // After a purchase: the session keeps its level's gem counter equal to the profile's.
    std::function<void(int gems)> gemsChanged;
};

class HUDShopWindow : public HUDWindow
{
public:
    static constexpr WStringView LAYOUT = u"td/shop";
    static constexpr int TABS = 3;
    static constexpr float PLATE_STEP = 99.0f;
    static constexpr float SCROLL_STEP = 105.0f; // list movement per plate beyond three, per unit of position
    static constexpr float LIST_TOP = 170.0f;    // the visible rows of the list
    static constexpr float LIST_BOTTOM = 580.0f;
    static constexpr float SLIDER_TOP = 228.0f; // the slider's centre moves between these rows
    static constexpr float SLIDER_RANGE = 242.0f;
    static constexpr size_t SCROLL_PLATES = 5; // from this many plates on, the scroll bar shows
    static constexpr float BUTTON_STEP = 0.25f;
    // The plate texts: the name and price in the bold font, the description smaller in the plain one.
    static constexpr WStringView NAME_FONT = u"td/data/fonts/main_32_2";
    static constexpr WStringView TEXT_FONT = u"td/data/fonts/main_32_1";
    static constexpr float NAME_SCALE = 0.9f;
    static constexpr float DESCRIPTION_SCALE = 0.7f;

    // `origin` 0: opened from a menu (shows "back_ac"); 1: after a level result (shows "return_ac").
    // `blockShop` points at the HUD's flag (may be null). The tables and progress must outlive the window.
    HUDShopWindow(render::Render* render, int origin, const TDUpgrades& upgrades, const TDUnlocks& unlocks,
                  TDProgress& progress, const int* blockShop = nullptr, HUDShopHooks hooks = {});

    VNResultEnum Draw(render::Graphics& graphics) override;
    void Update(float dt) override;
    // Re-reads every plate and the gems from the profile.
    void Refresh() override;
    void OnMouseMove(float x, float y) override;
    void OnMouseDown(float x, float y) override;
    void OnMouseUp(float x, float y) override;
    void OnWheel(int delta) override;
    // Empty while the tutorial blocks the shop; "up_in" and "down_in" scroll and give nothing; any
    // other button gives its name.
    WString CommandAt(float x, float y) override;

    // False when the layout could not be read: the window then has no way out and must not be shown.
    bool Loaded() const { return mLoaded; }
    int Origin() const { return mOrigin; }
    int CurrentTab() const { return mTab; }
    const std::vector<ShopItem>& Items() const { return mItems; }
    const HUDTabStrip& Tabs() const { return mTabs; }
    float Position() const { return mPosition; }
    bool Dragging() const { return mDragging == 0; }
    bool ScrollShown() const { return mItems.size() >= SCROLL_PLATES; }
    // The list's vertical offset and the slider's centre row, as drawn.
    float ListOffset() const { return mListY; }
    float SliderY() const { return SLIDER_TOP + mPosition * SLIDER_RANGE; }
    // A plate's buy button on screen (moved with its plate and the list).
    TDFrameRect BuyRect(size_t i) const;
    TDFrameRect SliderRect() const;

private:
    bool Blocked() const { return mBlockShop && *mBlockShop != 0; }
    void SelectTab(int tab);
    void BuildItems();
    void RefreshItem(ShopItem& item) const;
    void SetPosition(float position);
    void Tutorial(const std::string& event) const;
    VNResultEnum DrawItem(render::Graphics& graphics, const ShopItem& item);
    VNResultEnum DrawPiece(render::Graphics& graphics, const TDFrameEntry& piece, float dy,
                           float scale = 1.0f);
    VNResultEnum DrawTextIn(render::Graphics& graphics, render::Font* font, const WString& text,
                            const TDFrameRect& rect, float dy, float scale);

    // The plate pieces, read once from the first plate's place.
    struct PlateArt
    {
        TDFrameEntry back;
        TDFrameEntry clearStars;
        std::array<TDFrameEntry, 5> stars;
        TDFrameEntry buyNormal;
        TDFrameEntry buyHighlight;
        TDFrameEntry gem;
        TDFrameRect name;
        TDFrameRect description;
        TDFrameRect price;
        std::map<std::string, TDFrameEntry> icons; // by the upgrade's icon name
    };
    void LoadPlateArt(file::ImageContainer& layout);

    TDShop mShop;
    bool mLoaded = false;
    int mOrigin = 0;
    int mTab = 0;
    std::vector<ShopItem> mItems;
    HUDTabStrip mTabs;
    PlateArt mPlate;
    TDFrameEntry mHeader;
    TDFrameEntry mFooter;
    TDFrameEntry mBar;
    TDFrameEntry mSlider;
    float mPosition = 0.0f;
    int mDragging = -1; // 0 while the slider is held
    float mListY = 0.0f;
    const int* mBlockShop = nullptr;
    HUDShopHooks mHooks;
    SharedPtr<render::Font> mNameFont;
    SharedPtr<render::Font> mTextFont;
};
