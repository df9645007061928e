/*
 * Runs the shop: tabs of upgrades, each shown as a scrolling list of plates with a buy button,
 * plus the gem count and a scroll bar. The constructor loads the layout, the plate art and the
 * tabs, then selects the first tab that offers something. SelectTab rebuilds the items from
 * TDShop, and RefreshItem recomputes each item's stars, texts, price and affordability. Scrolling
 * is one position in 0..1, turned into mListY, which hit tests and drawing both add to each
 * plate's top. Hooks pass tutorial events and gem changes to the owner; Blocked holds back tabs,
 * scrolling and commands, but not buying.
 */
#include "HUDShopWindow.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/Base/Transform2D.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "LocalStrings.h"
#include "TDTextFit.h"
#include "td/SoundTags.h"
#include "td/TDLog.h"

#include <algorithm>

namespace
{
const WString& Text(const WString& key)
{
    return LocalStrings::Instance().Get(key);
}

WString Number(int value)
{
    return base::FromUtf8(std::to_string(value));
}

// For example, id 3 with suffix "name" gives "upgrade_3_name".
WString UpgradeKey(int id, const char* suffix)
{
    return u"upgrade_" + Number(id) + u"_" + base::FromUtf8(suffix);
}

void PlaySimple()
{
    tz::SoundTags::Instance().Play(u"simple");
}

// The price's red, green and blue while a step costs more gems than there are.
constexpr float kUnaffordable[3] = {0.94f, 0.44f, 0.44f};
} // namespace

HUDShopWindow::HUDShopWindow(render::Render* render, int origin, const TDUpgrades& upgrades,
                             const TDUnlocks& unlocks, TDProgress& progress, const int* blockShop,
                             HUDShopHooks hooks)
    : HUDWindow(render), mShop(upgrades, unlocks, progress), mOrigin(origin), mBlockShop(blockShop),
      mHooks(std::move(hooks))
{
    mNameFont = LoadFont(render, NAME_FONT);
    mTextFont = LoadFont(render, TEXT_FONT);
    // Records, for each tab, whether TDShop has anything to sell there. Both the tabs' look and
    // the choice of the first tab read it.
    std::vector<bool> offered;
    for (int tab = 0; tab < TABS; ++tab)
        offered.push_back(mShop.HasOffers(tab));

    std::unique_ptr<file::ImageContainer> layout =
        file::OpenImageContainer(file::FileManager::Instance(), LAYOUT);
    // Without the layout, the window has no images, buttons, plate art or tabs built.
    if (!layout)
        VN_LOG(u"HUDShopWindow: layout '%s' does not exist\n", WString(LAYOUT));
    else
    {
        AddImages(*layout);
        AddButtons(*layout, true);
        AddTextRects(*layout, false);
        SortImages();
        LoadPlateArt(*layout);
        mTabs.Build(render, *layout, {u"shop_tab_0", u"shop_tab_1", u"shop_tab_2"}, offered);
        // Counts as loaded only when there are more buttons than the one hidden below for origin
        // 0. Origin 0 needs at least two buttons; any other origin needs at least one.
        mLoaded = mButtons.size() > size_t(origin == 0 ? 1 : 0);
    }
    // The layout lists "return_ac" before "back_ac": the button at the origin's index is the other
    // route's.
    if (origin >= 0 && size_t(origin) < mButtons.size())
        mButtons[size_t(origin)]->mVisible = false;
    // The panel's ends are drawn over the list, not under it.
    for (auto it = mImages.begin(); it != mImages.end();)
    {
        // Header and footer images move out of mImages into their own entries. An owned image
        // passes to the entry, and the old entry is cleared before erasing, so it is deleted once;
        // an unowned image is not carried over. erase returns the next element, so the loop does
        // not step twice.
        TDFrameEntry* target = (*it)->mName == u"back_header"   ? &mHeader
                               : (*it)->mName == u"back_footer" ? &mFooter
                                                                : nullptr;
        if (!target)
        {
            ++it;
            continue;
        }
        target->mRect = (*it)->mRect;
        target->mName = (*it)->mName;
        target->SetImage((*it)->mImage && (*it)->mOwnsImage ? std::unique_ptr<render::Image>((*it)->mImage)
                                                            : nullptr);
        (*it)->mOwnsImage = false;
        (*it)->mImage = nullptr;
        it = mImages.erase(it);
    }

    SetFont(LoadFont(render, u"td/data/fonts/main_42_3"));
    SetText(u"caption", Text(u"shop"));
    // The first tab that offers something; a shop with nothing to offer shows an empty first tab.
    int first = 0;
    while (first < TABS && !offered[size_t(first)])
        ++first;
    // For example, offers only in tabs 1 and 2 select tab 1, and no offers anywhere select tab 0.
    SelectTab(first < TABS ? first : 0);
    // BuildItems has already refreshed the items; this also sets the "gems" text.
    Refresh();
    // The tutorial hears "shop_open" only once the tab and its items exist.
    Tutorial("shop_open");
}

void HUDShopWindow::LoadPlateArt(file::ImageContainer& layout)
{
    const base::ImageInfo* back = layout.GetImageInfo(u"item_plate/Layer_1");
    // Without the plate's back layer the whole load stops, so every plate piece, icon, bar and
    // slider stays empty.
    if (!back)
    {
        VN_LOG(u"HUDShopWindow: layout '%s' has no item plate\n", layout.GetName());
        return;
    }
    auto load = [&](TDFrameEntry& entry, const WString& name)
    {
        entry.mName = name;
        if (const base::ImageInfo* info = layout.GetImageInfo(name))
            FillEntry(entry, *info, layout, true);
        else
            VN_LOG(u"HUDShopWindow: layout '%s' has no layer '%s'\n", layout.GetName(), name);
    };
    // A missing text place gives a zero rectangle, so its text has no room.
    auto rect = [&](const WString& name)
    {
        const base::ImageInfo* info = layout.GetImageInfo(name);
        if (!info)
        {
            VN_LOG(u"HUDShopWindow: layout '%s' has no layer '%s'\n", layout.GetName(), name);
            return TDFrameRect{};
        }
        return TDFrameRect{info->x, info->y, info->width, info->height};
    };
    load(mPlate.back, u"item_plate/Layer_1");
    load(mPlate.clearStars, u"item_plate/stars/clear_star");
    for (int k = 0; k < 5; ++k)
        load(mPlate.stars[size_t(k)], u"item_plate/stars/star_0" + Number(k + 1));
    load(mPlate.buyNormal, u"item_plate/buy_in");
    load(mPlate.buyHighlight, u"item_plate/buy_ac");
    load(mPlate.gem, u"item_plate/grem");
    mPlate.name = rect(u"item_plate/name");
    mPlate.description = rect(u"item_plate/description");
    mPlate.price = rect(u"item_plate/price");
    // Icons are stored under each upgrade's mIcon, the same key that ShopItem::mIcon uses to look
    // them up when drawing.
    for (const TDUpgrade& upgrade : mShop.Upgrades().Upgrades())
    {
        const WString name = u"icons/" + base::FromUtf8(upgrade.mIcon);
        // An upgrade whose icon the layout lacks simply shows none.
        if (const base::ImageInfo* info = layout.GetImageInfo(name))
            FillEntry(mPlate.icons[upgrade.mIcon], *info, layout, true);
        else
            VN_LOG(u"HUDShopWindow: no icon '%s' in '%s'\n", name, layout.GetName());
    }
    // The scroll bar and slider keep their layout places. SliderRect and Draw move the slider
    // vertically only.
    load(mBar, u"scroll/bar");
    load(mSlider, u"scroll/slider_in");
}

void HUDShopWindow::Tutorial(const std::string& event) const
{
    // With no hook, tutorial events are dropped.
    if (mHooks.tutorial)
        mHooks.tutorial(event);
}

void HUDShopWindow::SelectTab(int tab)
{
    // mTab is set before BuildItems, which reads the offers of this tab.
    mTab = tab;
    mTabs.Select(tab);
    BuildItems();
}

void HUDShopWindow::BuildItems()
{
    // Items are rebuilt from scratch, each PLATE_STEP below the one before: the third item's top
    // is 2 × PLATE_STEP.
    mItems.clear();
    for (const TDUpgrade* upgrade : mShop.Offered(mTab))
    {
        ShopItem item;
        item.mUpgradeId = upgrade->mId;
        item.mIcon = upgrade->mIcon;
        item.mName = Text(UpgradeKey(upgrade->mId, "name"));
        item.mTop = PLATE_STEP * float(mItems.size());
        RefreshItem(item);
        mItems.push_back(std::move(item));
    }
    // Any slider drag is dropped and the list goes back to its top.
    mDragging = -1;
    SetPosition(0.0f);
}

void HUDShopWindow::RefreshItem(ShopItem& item) const
{
    // An id no longer found among the upgrades leaves the item as it was.
    const TDUpgrade* upgrade = mShop.Upgrades().FindUpgrade(item.mUpgradeId);
    if (!upgrade)
        return;
    const TDShop::Offer offer = mShop.OfferFor(*upgrade);
    item.mStars = offer.Stars();
    item.mSoldOut = offer.soldOut;
    // Affordability only counts while a step is left to buy.
    item.mAffordable = !offer.soldOut && offer.affordable;
    if (offer.soldOut)
    {
        item.mDescription = Text(UpgradeKey(item.mUpgradeId, "complete"));
        item.mPrice.clear();
    }
    else
    {
        // The description comes from the next step. For example, id 7 with offer.next 2 reads
        // "upgrade_7_step2".
        item.mDescription = Text(UpgradeKey(item.mUpgradeId, ("step" + std::to_string(offer.next)).c_str()));
        item.mPrice = Number(offer.price);
    }
    // An item that cannot be bought loses its hover and growth at once, so its button does not
    // stay enlarged.
    if (!item.mAffordable)
    {
        item.mHover = false;
        item.mScale = 1.0f;
    }
}

void HUDShopWindow::Refresh()
{
    for (ShopItem& item : mItems)
        RefreshItem(item);
    SetText(u"gems", Number(mShop.Gems()));
}

void HUDShopWindow::SetPosition(float position)
{
    // For example, 5 items at position 0.5 give beyond = 2 and mListY = −SCROLL_STEP. With 3 or
    // fewer items, mListY stays 0 at any position.
    mPosition = std::clamp(position, 0.0f, 1.0f);
    // Three plates fit without scrolling; the list never moves down for fewer.
    const float beyond = std::max(0.0f, float(mItems.size()) - 3.0f);
    mListY = -(mPosition * SCROLL_STEP * beyond);
}

TDFrameRect HUDShopWindow::BuyRect(size_t i) const
{
    // The buy button's layout rectangle, moved down by the same shift DrawItem uses (truncated to
    // whole pixels), so clicks match what is drawn.
    TDFrameRect r = mPlate.buyNormal.mRect;
    r.y += int(mItems[i].mTop + mListY);
    return r;
}

TDFrameRect HUDShopWindow::SliderRect() const
{
    const TDFrameRect& size = mSlider.mRect;
    const float cx = mBar.mRect.CentreX();
    // Keeps the slider image's size, centred on the bar horizontally and on SliderY vertically.
    return {int(cx - float(size.width) * 0.5f), int(SliderY() - float(size.height) * 0.5f), size.width,
            size.height};
}

void HUDShopWindow::OnMouseMove(float x, float y)
{
    HUDWindow::OnMouseMove(x, y);
    if (!Blocked())
        mTabs.OnMouseMove(x, y);
    // Hover needs the pointer inside the visible rows, so parts of plates scrolled past the list's
    // ends do not react.
    const bool inList = y >= LIST_TOP && y <= LIST_BOTTOM;
    for (size_t i = 0; i < mItems.size(); ++i)
        mItems[i].mHover = inList && mItems[i].mAffordable && BuyRect(i).Contains(x, y);
    // While dragging, y is clamped to the slider's track and mapped to 0..1. For example,
    // SLIDER_TOP + SLIDER_RANGE / 2 gives 0.5.
    if (mDragging == 0)
        SetPosition((std::clamp(y, SLIDER_TOP, SLIDER_TOP + SLIDER_RANGE) - SLIDER_TOP) / SLIDER_RANGE);
}

void HUDShopWindow::OnMouseDown(float x, float y)
{
    if (!Blocked())
    {
        // A drag starts only on the slider itself, and only while the scroll bar is shown.
        if (ScrollShown() && SliderRect().Contains(x, y))
            mDragging = 0;
        const int tab = mTabs.HitTest(x, y);
        if (tab >= 0)
        {
            PlaySimple();
            // Selecting a tab rebuilds the list, so the buy loop below tests the new tab's items.
            SelectTab(tab);
            Tutorial("shop_state_changed");
        }
    }
    // Buying works also while the tutorial holds the shop.
    if (y >= LIST_TOP && y <= LIST_BOTTOM)
        for (size_t i = 0; i < mItems.size(); ++i)
        {
            ShopItem& item = mItems[i];
            // Sold-out and unaffordable items are skipped. A purchase that fails is logged, and
            // the loop goes on.
            if (!BuyRect(i).Contains(x, y) || item.mSoldOut || !item.mAffordable)
                continue;
            PlaySimple();
            const TDShop::BuyResult result = mShop.Buy(item.mUpgradeId);
            if (result != TDShop::BuyResult::Bought)
            {
                TDLog("hud shop: upgrade " + std::to_string(item.mUpgradeId) +
                      " not bought: " + TDShop::Describe(result));
                continue;
            }
            Tutorial("shop_upgrade_bought");
            if (mHooks.gemsChanged)
                mHooks.gemsChanged(mShop.Gems());
        }
    // Runs after every press, bought or not, updating every item and the gem count.
    Refresh();
}

void HUDShopWindow::OnMouseUp(float, float)
{
    // Any release ends a slider drag.
    mDragging = -1;
}

void HUDShopWindow::OnWheel(int delta)
{
    if (ScrollShown())
        SetPosition(mPosition - float(delta) / 1024.0f);
}

WString HUDShopWindow::CommandAt(float x, float y)
{
    if (Blocked())
        return WString();
    WString command = HUDWindow::CommandAt(x, y);
    if (command == u"down_in" || command == u"up_in")
    {
        // The arrow buttons scroll by BUTTON_STEP and are consumed here, so no command leaves the
        // window.
        SetPosition(mPosition + (command == u"down_in" ? BUTTON_STEP : -BUTTON_STEP));
        return WString();
    }
    return command;
}

void HUDShopWindow::Update(float dt)
{
    HUDWindow::Update(dt);
    mTabs.Update(dt);
    // Each frame, hovered buy buttons grow and the others shrink back.
    for (ShopItem& item : mItems)
        item.mScale = StepHoverScale(item.mScale, item.mHover, dt);
}

VNResultEnum HUDShopWindow::DrawPiece(render::Graphics& graphics, const TDFrameEntry& piece, float dy,
                                      float scale)
{
    // A piece without an image draws nothing and counts as success.
    if (!piece.mImage)
        return VN_OK;
    const HUDPlacement placement = Placement();
    math::Transform2D t;
    // Scales the piece about its own centre, shifts it down by dy and by the placement offset,
    // then applies the placement's scale about (512, 384).
    t.Scale(scale);
    t.Translate(piece.mRect.CentreX() + placement.offsetX - 512.0f,
                piece.mRect.CentreY() + dy + placement.offsetY - 384.0f);
    t.Scale(placement.scale);
    t.Translate(512.0f, 384.0f);
    return graphics.DrawImage(*piece.mImage).Align(2, 2).Transform(t).Execute();
}

VNResultEnum HUDShopWindow::DrawTextIn(render::Graphics& graphics, render::Font* font, const WString& text,
                                       const TDFrameRect& rect, float dy, float scale)
{
    if (!font || text.empty())
        return VN_OK;
    render::Font* previous = graphics.GetFont();
    graphics.SetFont(font);
    // Wrapped in its place, and drawn smaller when the lines would still reach the row's border.
    render::TextLayout layout;
    layout.align = render::TEXT_ALIGN_CENTRE;
    // The scale passed in is the starting scale for FitScale, with the rectangle's width and
    // height as the room.
    scale = tdtextfit::FitScale(*font, text, layout, true, scale, float(rect.width), float(rect.height));
    tdtextfit::Check("shop row", WStringView(), font, text, layout, scale, float(rect.width),
                     float(rect.height));
    const HUDPlacement placement = Placement();
    math::Transform2D t;
    t.Scale(scale);
    t.Translate(rect.CentreX() + placement.offsetX - 512.0f,
                rect.CentreY() + dy + placement.offsetY - 384.0f);
    t.Scale(placement.scale);
    t.Translate(512.0f, 384.0f);
    VNResultEnum result = render::DrawText(graphics, text, layout).Align(2, 2).Transform(t).Execute();
    graphics.SetFont(previous);
    return result;
}

VNResultEnum HUDShopWindow::DrawItem(render::Graphics& graphics, const ShopItem& item)
{
    // Every piece of this plate is shifted by dy and drawn from the back up; the first failure
    // skips the rest.
    const float dy = item.mTop + mListY;
    VNResultEnum r = DrawPiece(graphics, mPlate.back, dy);
    if (auto icon = mPlate.icons.find(item.mIcon); r == VN_OK && icon != mPlate.icons.end())
        r = DrawPiece(graphics, icon->second, dy);
    if (r == VN_OK)
        r = DrawPiece(graphics, mPlate.clearStars, dy);
    // At most five filled stars are drawn, over the empty ones.
    for (int k = 0; r == VN_OK && k < item.mStars && k < 5; ++k)
        r = DrawPiece(graphics, mPlate.stars[size_t(k)], dy);
    if (r == VN_OK && !item.mSoldOut)
    {
        // The colour is restored after the button and again after the price, so dimming and red
        // touch only those.
        const math::Colour before = graphics.GetColour();
        // A step the gems do not cover shows a dimmed button and a red price.
        if (!item.mAffordable)
            graphics.SetColour(before.r * 0.7f, before.g * 0.7f, before.b * 0.7f, before.a * 0.7f);
        r = DrawPiece(graphics, item.mHover ? mPlate.buyHighlight : mPlate.buyNormal, dy, item.mScale);
        graphics.SetColour(before);
        if (r == VN_OK)
            r = DrawPiece(graphics, mPlate.gem, dy);
        if (r == VN_OK)
        {
            if (!item.mAffordable)
                graphics.SetColour(kUnaffordable[0], kUnaffordable[1], kUnaffordable[2], before.a);
            r = DrawTextIn(graphics, mNameFont.Get(), item.mPrice, mPlate.price, dy, 1.0f);
            graphics.SetColour(before);
        }
    }
    if (r == VN_OK)
        r = DrawTextIn(graphics, mNameFont.Get(), item.mName, mPlate.name, dy, NAME_SCALE);
    if (r == VN_OK)
        r = DrawTextIn(graphics, mTextFont.Get(), item.mDescription, mPlate.description, dy,
                       DESCRIPTION_SCALE);
    return r;
}

VNResultEnum HUDShopWindow::Draw(render::Graphics& graphics)
{
    // The opacity is set once for every piece, and the colour is reset to opaque white at the end.
    graphics.SetColour(1.0f, 1.0f, 1.0f, mOpacity);
    VNResultEnum r = DrawImages(graphics);
    for (const ShopItem& item : mItems)
    {
        // Plates wholly outside the visible rows are covered anyway.
        const float top = float(mPlate.back.mRect.y) + item.mTop + mListY;
        // A plate is skipped when its top is below LIST_BOTTOM or its bottom is above LIST_TOP.
        // After any failure, the remaining plates are skipped too.
        if (r != VN_OK || top > LIST_BOTTOM || top + float(mPlate.back.mRect.height) < LIST_TOP)
            continue;
        r = DrawItem(graphics, item);
    }
    // Header and footer are drawn after the plates, so they cover plates scrolling past the list's
    // ends.
    if (r == VN_OK)
        r = DrawPiece(graphics, mHeader, 0.0f);
    if (r == VN_OK)
        r = DrawPiece(graphics, mFooter, 0.0f);
    if (r == VN_OK && ScrollShown())
    {
        r = DrawPiece(graphics, mBar, 0.0f);
        if (r == VN_OK)
            r = DrawPiece(graphics, mSlider, SliderY() - mSlider.mRect.CentreY());
    }
    // Tabs, buttons and texts come last, over everything else.
    if (r == VN_OK)
        r = mTabs.Draw(graphics, Placement());
    if (r == VN_OK)
        r = DrawButtons(graphics);
    if (r == VN_OK)
        r = DrawTexts(graphics);
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    return r;
}
