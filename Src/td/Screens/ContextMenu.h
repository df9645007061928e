#pragma once
// The ring menu of a build spot or a tower on the level screen. It opens and closes in 0.2 s, lays its
// items out on a circle around the spot (turning the arc away from screen edges), answers which item
// lies under the pointer and carries out a pressed item through the simulation's own commands.

#include "ContextMenuItem.h"
#include "td/TDVec2.h"

#include <memory>
#include <string>
#include <vector>

namespace render
{
class Graphics;
}

class TDGameSessionImages;
class TDMap;
class TDTower;
struct TDSpot;

class ContextMenu
{
public:
    enum class Kind
    {
        TowerMenu = 0,
        BuildMenu = 1,
        BuySpotMenu = 2,
        TierMenu = 3, // a tower menu that offers the tier step
    };
    using enum Kind;
    enum class State
    {
        Opening = 0,
        Open = 2,
        Closing = 3,
    };
    using enum State;
    static constexpr float kFadeTime = 0.2f;
    static constexpr float kHitRadius = 32.0f;
    static constexpr float kRadiusImageSize = 336.0f; // "ui/radius" across at scale 1
    static constexpr float kScreenWidth = 1024.0f;
    static constexpr float kScreenHeight = 768.0f;

    // The menus of an open spot, a spot still to buy and a tower; each plays "context_in".
    static std::unique_ptr<ContextMenu> ForBuild(TDMap& map, const TDSpot& spot, TDVec2 centre);
    static std::unique_ptr<ContextMenu> ForBuySpot(TDMap& map, const TDSpot& spot, TDVec2 centre);
    static std::unique_ptr<ContextMenu> ForTower(TDMap& map, const TDTower& tower);

    void Update(float dt);
    // Plays "context_out" and starts closing (nothing when already closing).
    void Close();
    // Places the items for the current opening factor; drawing and updating call it. A build menu
    // keeps each tower kind on its own side; other menus turn their arc away from the screen's edges.
    void Place();
    // The value of the first item within 32 px of the point, which becomes the hovered one; -1 when
    // none is, or while the menu is not fully open.
    int HitTest(float x, float y);
    // Carries out the item with this value: builds, buys the spot, sells or upgrades. Closes the menu
    // except when a tower it should build cannot be paid for.
    void Perform(int value);
    void Draw(render::Graphics& graphics, TDGameSessionImages& images);

    // The icon of a tower type: the star images for upgraded levels, else the type's picture.
    static std::string TowerIcon(const SheetRecord& type);
    // The icon of an `addons` entry, empty for an unknown one.
    static std::string AbilityIcon(const std::string& addon);

    Kind mKind = BuildMenu;
    State mState = Opening;
    float mTimer = 0.0f;
    bool mAlive = true;
    float mCentreX = 0.0f;
    float mCentreY = 0.0f;
    float mRadius = 64.0f;
    float mArcStart = 0.0f;
    float mArcEnd = 360.0f;
    const TDSpot* mSpot = nullptr;   // the spot of a build or buy menu, and the tower's spot
    const TDTower* mTower = nullptr; // tower menus; cleared once the tower is sold
    int mHovered = -1;               // index into mItems
    bool mEdgeReversed = false;
    std::vector<std::unique_ptr<ContextMenuItem>> mItems;

private:
    ContextMenu(TDMap& map, float x, float y);
    ContextMenuItem& AddItem(int value, const SheetRecord* type);
    void PlaceBuildItems(float f);
    // The range circle's radius for what the menu is about (0 for none).
    float ShownRange() const;
    bool CanAffordSpot() const;

    TDMap& mMap;
};
