/*
 * Runs the radial menu shown over a build spot, a spot for sale or a placed tower. A factory picks
 * the kind and adds one item per choice. Update advances the fade timer through Opening, Open and
 * Closing. Place recomputes every item's position on each Update and Draw, growing the ring from
 * the centre by the fade fraction. HitTest answers only while the menu is fully open and records
 * the hovered item. Perform acts on the map for the chosen value, then starts closing; the owner
 * drops the menu once the closing fade ends.
 */
#include "ContextMenu.h"

#include "Core/Base/StringConv.h"
#include "Core/Render/DrawParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "TDGameSessionImages.h"
#include "td/TDMap.h"
#include "td/TDProgress.h"
#include "td/TDSpot.h"
#include "td/TDTower.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
// The menu's angles use 3.14 for pi, so the items sit where players of the original layout expect.
constexpr float kPi = 3.14f;
// Distance from an item's centre to its ability icons.
constexpr float kAbilityRadius = 35.0f;
// Height of the price label's middle above its item's centre.
constexpr float kLabelRise = 30.0f;
constexpr float kLabelPad = 5.0f; // the price's plate beyond its text on each side
// Height of the dark plate under the price.
constexpr float kLabelPlateH = 24.0f;

float Sin(float degrees)
{
    return std::sin(degrees * kPi / 180.0f);
}
float Cos(float degrees)
{
    return std::cos(degrees * kPi / 180.0f);
}

// How far item centres stay from the screen's edges (an item is hit within 32 pixels).
constexpr float kScreenMargin = 36.0f;

// The side of the ring a base tower kind keeps (90 right, 180 above, 270 left, 0 below); other
// items have none.
std::optional<float> KindAngle(const ContextMenuItem& item)
{
    if (!item.mTowerType)
        return std::nullopt;
    switch (item.mTowerType->id)
    {
    case 10000:
        return 270.0f;
    case 20000:
        return 180.0f;
    case 30000:
        return 0.0f;
    case 40000:
        return 90.0f;
    default:
        return std::nullopt;
    }
}

// A spot without "radius_mult" reads 0 from its ParamSet and counts as factor 1, as does a missing
// spot.
float SpotRangeFactor(const TDSpot* spot)
{
    float m = spot ? spot->params.Get("radius_mult") : 0.0f;
    return m == 0.0f ? 1.0f : m;
}
} // namespace

// The opening sound plays as soon as any menu is constructed.
ContextMenu::ContextMenu(TDMap& map, float x, float y) : mCentreX(x), mCentreY(y), mMap(map)
{
    mMap.PlaySound("context_in");
}

ContextMenuItem& ContextMenu::AddItem(int value, const SheetRecord* type)
{
    auto item = std::make_unique<ContextMenuItem>();
    item->mValue = value;
    item->mTowerType = type;
    if (type)
    {
        // A tier menu charges the base record's tier cost. Other menus charge the map's upgraded
        // cost of the record, and the label shows that price truncated to an integer.
        item->mPrice = mKind == TierMenu ? type->tierCost : mMap.UpgradedRecord(*type).cost;
        item->mLabelText = u"$" + base::FromUtf8(std::to_string(static_cast<int>(item->mPrice)));
    }
    mItems.push_back(std::move(item));
    return *mItems.back();
}

std::unique_ptr<ContextMenu> ContextMenu::ForBuild(TDMap& map, const TDSpot& spot, TDVec2 centre)
{
    // Values are record ids. Only records of type 1 that are unlocked for this profile appear,
    // laid out over an arc from 90 to 270 degrees.
    std::unique_ptr<ContextMenu> menu(new ContextMenu(map, centre.x, centre.y));
    menu->mKind = BuildMenu;
    menu->mSpot = &spot;
    menu->mRadius = 80.0f;
    menu->mArcStart = 90.0f;
    menu->mArcEnd = 270.0f;
    for (const SheetRecord& record : map.Sheets().Records())
        if (record.type == 1 && map.Unlocks().IsUnlocked(record.id, map.Progress()))
            menu->AddItem(record.id, &record);
    return menu;
}

std::unique_ptr<ContextMenu> ContextMenu::ForBuySpot(TDMap& map, const TDSpot& spot, TDVec2 centre)
{
    std::unique_ptr<ContextMenu> menu(new ContextMenu(map, centre.x, centre.y));
    menu->mKind = BuySpotMenu;
    menu->mSpot = &spot;
    // The single item has value 0. '$' and '#' in its label are later drawn as the money and gem
    // images.
    ContextMenuItem& item = menu->AddItem(0, nullptr);
    if (spot.costGold != 0)
        item.mLabelText = u"$" + base::FromUtf8(std::to_string(spot.costGold));
    if (spot.costReal != 0)
        item.mLabelText += u"; #" + base::FromUtf8(std::to_string(spot.costReal));
    return menu;
}

std::unique_ptr<ContextMenu> ContextMenu::ForTower(TDMap& map, const TDTower& tower)
{
    std::unique_ptr<ContextMenu> menu(new ContextMenu(map, tower.mPos.x, tower.mPos.y));
    menu->mTower = &tower;
    menu->mSpot = tower.mSpot;
    const SheetRecord& base = *tower.mBase;
    // While the tower's tier is below the base record's tierUpdates, the menu offers only selling
    // (0) and the next tier (1). After that it offers selling plus each unlocked child whose
    // requirement is this tower's level id, with the child's levelid as value.
    menu->mKind = tower.mTier < base.tierUpdates ? TierMenu : TowerMenu;
    menu->AddItem(0, nullptr);
    if (menu->mKind == TierMenu)
        menu->AddItem(1, &base);
    else
        for (const SheetRecord& child : base.children)
            if (child.req == tower.mLevelId && map.Unlocks().IsUnlocked(child.id, map.Progress()))
                menu->AddItem(child.levelid, &child);
    return menu;
}

void ContextMenu::Update(float dt)
{
    mTimer += dt;
    // The timer restarts when the menu opens fully. Closing ends by marking the menu dead for its
    // owner.
    if (mState == Opening && mTimer >= kFadeTime)
    {
        mState = Open;
        mTimer = 0.0f;
    }
    else if (mState == Closing && mTimer >= kFadeTime)
        mAlive = false;
    Place();
}

void ContextMenu::Close()
{
    // A second Close neither replays the sound nor restarts the fade.
    if (mState == Closing)
        return;
    mMap.PlaySound("context_out");
    mState = Closing;
    mTimer = 0.0f;
}

void ContextMenu::Place()
{
    // f runs from 0 to 1 while opening and from 1 to 0 while closing, so items slide out from and
    // back into the centre.
    float f = mState == Opening ? mTimer / kFadeTime : mState == Closing ? 1.0f - mTimer / kFadeTime : 1.0f;
    f = std::clamp(f, 0.0f, 1.0f);
    if (mKind == BuildMenu)
    {
        PlaceBuildItems(f);
        return;
    }
    float start = mArcStart;
    float end = mArcEnd;
    bool nearEdge = false;
    // Later rules win: a corner takes the side rule.
    if (mCentreY < 150.0f)
    {
        start = 270.0f, end = 450.0f, nearEdge = true;
    }
    if (mCentreY > 650.0f)
    {
        start = 90.0f, end = 270.0f, nearEdge = true;
    }
    if (mCentreX < 150.0f)
    {
        start = 0.0f, end = 180.0f, nearEdge = true;
    }
    if (mCentreX > 874.0f)
    {
        start = 180.0f, end = 360.0f, nearEdge = true;
    }
    // The item order is reversed once, only for the bottom or right edge (the centre is past 150
    // on both axes). Indices change, so the hover is dropped.
    if (nearEdge && !mEdgeReversed && mCentreX > 150.0f && mCentreY > 150.0f)
    {
        mEdgeReversed = true;
        std::reverse(mItems.begin(), mItems.end());
        mHovered = -1;
    }
    size_t n = mItems.size();
    // Near an edge the first and last items land on the arc's two ends. On a full arc, dividing by
    // n keeps the last item from sharing a place with the first. Example: a centre at x 100 uses 0
    // to 180 degrees, and three items sit at 0, 90 and 180: below, right and above.
    float divisor = nearEdge ? float(n) - 1.0f : float(n);
    float step = divisor > 0.0f ? (end - start) / divisor : 0.0f;
    for (size_t i = 0; i < n; ++i)
    {
        ContextMenuItem& item = *mItems[i];
        item.mAngle = start + step * float(i);
        if (std::optional<float> angle = KindAngle(item); angle && !nearEdge)
            item.mAngle = *angle;
        item.mX = mCentreX + mRadius * f * Sin(item.mAngle);
        item.mY = mCentreY + mRadius * f * Cos(item.mAngle);
    }
}

void ContextMenu::PlaceBuildItems(float f)
{
    // Each tower kind keeps its side of the ring on every spot, so the hand finds it where it was;
    // near the screen's edges the ring moves inwards rather than turning.
    const size_t n = mItems.size();
    // The shift is worked out from the fully open positions, so the whole ring moves as one while
    // every item stays at least kScreenMargin inside the screen. Example: a centre at x 60 with
    // radius 80 puts the 270-degree item near x -20, so shiftX becomes 36 - (-20) = 56.
    const float step = n > 0 ? (mArcEnd - mArcStart) / float(n) : 0.0f;
    float shiftX = 0.0f, shiftY = 0.0f;
    for (size_t i = 0; i < n; ++i)
    {
        ContextMenuItem& item = *mItems[i];
        item.mAngle = KindAngle(item).value_or(mArcStart + step * float(i));
        const float x = mCentreX + mRadius * Sin(item.mAngle);
        const float y = mCentreY + mRadius * Cos(item.mAngle);
        shiftX = std::max(shiftX, kScreenMargin - x);
        shiftX = std::min(shiftX, kScreenWidth - kScreenMargin - x);
        shiftY = std::max(shiftY, kScreenMargin - y);
        shiftY = std::min(shiftY, kScreenHeight - kScreenMargin - y);
    }
    for (const auto& item : mItems)
    {
        // The shift is scaled by f too, so the ring opens from the spot itself and not from its
        // moved position.
        item->mX = mCentreX + f * (mRadius * Sin(item->mAngle) + shiftX);
        item->mY = mCentreY + f * (mRadius * Cos(item->mAngle) + shiftY);
    }
}

int ContextMenu::HitTest(float x, float y)
{
    // Only a fully open menu answers. The first item within kHitRadius wins, and -1 means no item,
    // since the sell item uses 0.
    if (mState == Open && !mItems.empty())
        for (size_t i = 0; i < mItems.size(); ++i)
        {
            float dx = mItems[i]->mX - x;
            float dy = mItems[i]->mY - y;
            if (std::sqrt(dx * dx + dy * dy) < kHitRadius)
            {
                mHovered = static_cast<int>(i);
                return mItems[i]->mValue;
            }
        }
    mHovered = -1;
    return -1;
}

void ContextMenu::Perform(int value)
{
    switch (mKind)
    {
    case BuildMenu:
        // A refused build returns before Close, so the menu stays open and live.
        if (!mSpot || !mMap.BuildTower(value, *mSpot))
            return; // cannot be paid for: the menu stays open for another choice
        mMap.Tutorial("tower_built");
        break;
    case BuySpotMenu:
        if (mSpot)
            mMap.BuySpot(*mSpot);
        break;
    default:
        if (mTower && value == 0)
        {
            mMap.SellTower(*mTower);
            // Cleared after selling so nothing later in the menu reaches the sold tower through
            // this pointer.
            mTower = nullptr;
        }
        else if (mTower)
            mMap.ChooseUpgrade(*mTower, value);
        break;
    }
    Close();
}

float ContextMenu::ShownRange() const
{
    const ContextMenuItem* hovered =
        mHovered >= 0 && mHovered < static_cast<int>(mItems.size()) ? mItems[mHovered].get() : nullptr;
    // Hovering a tower choice outside a tier menu previews that record's range as adjusted by the
    // spot. Otherwise the current tower's range shows, and 0 draws no circle.
    if (hovered && hovered->mTowerType && mKind != TierMenu)
        return mMap.UpgradedRecord(*hovered->mTowerType).r * SpotRangeFactor(mSpot) * 0.5f;
    return mTower ? mTower->Range() : 0.0f;
}

bool ContextMenu::CanAffordSpot() const
{
    return mSpot && mMap.Stats().mMoney >= mSpot->costGold && mMap.Stats().mGems >= mSpot->costReal;
}

std::string ContextMenu::TowerIcon(const SheetRecord& type)
{
    // Star levels take the shared level icons before the id table is consulted. An id outside the
    // table gives an empty name, and Draw then draws no icon.
    if (type.stars == 1)
        return "ui/lvl2";
    if (type.stars == 2)
        return "ui/lvl3";
    struct Entry
    {
        int id;
        const char* icon;
    };
    static const Entry kIcons[] = {
        {10000, "ui/tower_01"}, {10001, "ui/tower_01"}, {10002, "ui/tower_01"}, {10100, "ui/tower_03"},
        {10200, "ui/tower_02"}, {20000, "ui/tower_05"}, {20001, "ui/tower_05"}, {20002, "ui/tower_05"},
        {20100, "ui/tower_04"}, {20200, "ui/tower_06"}, {30000, "ui/tower_09"}, {30001, "ui/tower_09"},
        {30002, "ui/tower_09"}, {30100, "ui/tower_11"}, {30200, "ui/tower_10"}, {40000, "ui/tower_08"},
        {40001, "ui/tower_08"}, {40002, "ui/tower_08"}, {40100, "ui/tower_12"}, {40200, "ui/tower_07"},
    };
    for (const Entry& entry : kIcons)
        if (entry.id == type.id)
            return entry.icon;
    return {};
}

std::string ContextMenu::AbilityIcon(const std::string& addon)
{
    struct Entry
    {
        const char* addon;
        const char* icon;
    };
    static const Entry kIcons[] = {
        {"dot", "ui/acid_01"},     {"aim", "ui/beam_01"},    {"splash", "ui/aoe_01"},
        {"fsplash", "ui/burn_01"}, {"stun", "ui/dazed_01"},  {"boost", "ui/hammer_01"},
        {"gold", "ui/money_01"},   {"tele", "ui/portal_01"}, {"air", "ui/wing_01"},
        {"star1", "ui/might_01"},  {"star2", "ui/might_02"},
    };
    for (const Entry& entry : kIcons)
        if (addon == entry.addon)
            return entry.icon;
    return {};
}

void ContextMenu::Draw(render::Graphics& graphics, TDGameSessionImages& images)
{
    Place();
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    // The range circle is drawn only before closing, scaled so the image spans twice the range.
    if (mState != Closing)
        if (float range = ShownRange(); range > 0.0f)
            if (const render::Image* circle = images.Get("ui/radius"))
                graphics.DrawImage(*circle)
                    .Align(2, 2)
                    .Scale(2.0f * range / kRadiusImageSize)
                    .Translate(mCentreX, mCentreY);

    SharedPtr<render::Font> font = images.FontHandle();
    for (const auto& entry : mItems)
    {
        ContextMenuItem& item = *entry;
        graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
        // An item without a tower type is the sell or buy-spot item and uses the sell icon.
        std::string icon = item.mTowerType ? TowerIcon(*item.mTowerType) : "ui/sell";
        if (const render::Image* image = icon.empty() ? nullptr : images.Get(icon))
            graphics.DrawImage(*image).Align(2, 2).Translate(item.mX, item.mY);
        if (item.mTowerType)
        {
            std::vector<const render::Image*> abilities;
            for (const std::string& addon : item.mTowerType->addonList)
                if (std::string name = AbilityIcon(addon); !name.empty())
                    abilities.push_back(images.Get(name));
            for (size_t k = 0; k < abilities.size(); ++k)
            {
                // Ability icons spread over a half-circle past 270 degrees: one sits at 360 (below
                // the item), and two sit at 360 and 450 (below and right).
                float angle = 270.0f + float(k + 1) * 180.0f / float(abilities.size());
                if (abilities[k])
                    graphics.DrawImage(*abilities[k])
                        .Align(2, 2)
                        .Translate(item.mX + kAbilityRadius * Sin(angle),
                                   item.mY + kAbilityRadius * Cos(angle));
            }
        }
        if (item.mLabelText.empty() || !font)
            continue;
        // The label is set up once per item and keeps its text, so a later change to mLabelText is
        // not shown.
        if (!item.mLabelReady)
        {
            item.mLabel.SetFont(font);
            item.mLabel.SetImage(u'$', images.Get("ui/context_money"));
            item.mLabel.SetImage(u'#', images.Get("ui/context_gem"));
            item.mLabel.SetText(item.mLabelText);
            item.mLabelReady = true;
        }
        // A dark plate under the price keeps it readable over whatever lies there (a wave marker,
        // a tower, the road).
        graphics.SetColour(0.08f, 0.06f, 0.04f, 0.9f);
        const float plateW = item.mLabel.GetWidth() + 2.0f * kLabelPad;
        graphics.FillRect(
            {item.mX - plateW / 2.0f, item.mY - kLabelRise - kLabelPlateH / 2.0f, plateW, kLabelPlateH});
        graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
        // An unaffordable tower choice is tinted pale red. A spot for sale turns fully red only
        // while the menu is open and either price is out of reach.
        if (item.mTowerType && float(mMap.Stats().mMoney) < item.mPrice)
            graphics.SetColour(0.94f, 0.44f, 0.44f, 1.0f);
        else if (mKind == BuySpotMenu && mState == Open && !CanAffordSpot())
            graphics.SetColour(1.0f, 0.0f, 0.0f, 1.0f);
        item.mLabel.Draw(graphics, item.mX, item.mY - kLabelRise);
    }
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    graphics.SetFont(nullptr);
}
