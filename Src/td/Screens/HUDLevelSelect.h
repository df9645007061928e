#pragma once
// The level selection of one episode: twenty level plates (finished ones with their stars, open
// ones with their number, the rest locked), a tab per difficulty, the player's gems, the way back
// and the way to the shop. Choosing a difficulty stores it in the profile and redraws the plates
// from that difficulty's records.

#include "HUDPlate.h"
#include "HUDTabStrip.h"
#include "HUDWindow.h"

#include <array>
#include <map>
#include <memory>

class TDProgress;

class HUDLevelSelect : public HUDWindow
{
public:
    static constexpr WStringView LAYOUT = u"td/level_select";
    static constexpr int LEVELS = 20;
    static constexpr int PER_ROW = 7;
    static constexpr float STEP = 130.0f;
    static constexpr float LEFT = 77.0f;
    static constexpr float TOP = 188.0f;
    static constexpr float STAR_STEP = 33.0f;
    static constexpr float STARS_BELOW = 16.0f; // the star plate's bottom below the level plate's
    static constexpr float TITLE_WIDTH = 1024.0f;
    static constexpr float NUMBER_WIDTH = 170.0f;

    enum class Look
    {
        Locked,
        Open,
        Complete,
        Super, // three stars
    };

    // `progress` (not owned) gives the records and keeps the chosen difficulty.
    HUDLevelSelect(render::Render* render, TDProgress& progress, int episode);

    // Rebuilds the plates from the records of the current difficulty.
    void Refresh() override;
    // The level whose plate strictly contains the point, else -1.
    int IndexAt(float x, float y) override;
    void OnMouseMove(float x, float y) override;
    // A press on an enabled tab chooses that difficulty.
    void OnMouseDown(float x, float y) override;
    void Update(float dt) override;
    VNResultEnum Draw(render::Graphics& graphics) override;

    Look LevelLook(int level) const { return mLooks[size_t(level)]; }
    const HUDPlate& Plate(int level) const { return mPlates[size_t(level)]; }
    const HUDTabStrip& Tabs() const { return mTabs; }
    int OpenLevel() const { return mOpenLevel; }

private:
    TDProgress& mProgress;
    int mEpisode;
    int mOpenLevel = 0;
    HUDTabStrip mTabs;
    std::array<HUDPlate, LEVELS> mPlates;
    std::array<Look, LEVELS> mLooks{};
    std::map<WString, std::unique_ptr<TDFrameEntry>, std::less<>> mPlateImages; // "plate/..."
    std::map<WString, std::unique_ptr<TDFrameEntry>, std::less<>> mStarImages;  // "stars_plate/..."
    SharedPtr<render::Font> mNumberFont; // the level numbers and the title; the counters use the default
    WString mTitle;
};
