#pragma once
// The episode selection: a plate per episode with its landscape and title (a lock over it while the
// episode is locked), the player's gems, and a way back to the main menu.

#include "HUDPlate.h"
#include "HUDWindow.h"

#include <array>
#include <map>
#include <memory>

class HUDEpisodeSelect : public HUDWindow
{
public:
    static constexpr WStringView LAYOUT = u"td/episode_select";
    static constexpr WStringView TITLE_FONT = u"td/data/fonts/main_42_1";
    static constexpr int EPISODES = 2;
    // The title's room on the scroll under the picture: from just below the picture's frame to the
    // scroll's inner rim, and inside the rim's sides.
    static constexpr float TITLE_GAP = 4.0f; // from the picture's bottom
    static constexpr float TITLE_HEIGHT = 76.0f;
    static constexpr float TITLE_INSET = 20.0f; // from each side of the picture
    // Plate i is hit strictly inside x from 243 + 297 i to 540 + 297 i and y from 147 to 543.
    static constexpr float PLATE_X = 243.0f;
    static constexpr float PLATE_STEP = 297.0f;
    static constexpr float PLATE_WIDTH = 297.0f;
    static constexpr float PLATE_TOP = 147.0f;
    static constexpr float PLATE_BOTTOM = 543.0f;

    // `locked[i]`: episode i shows its lock and cannot be chosen.
    HUDEpisodeSelect(render::Render* render, int gems, const std::array<bool, EPISODES>& locked);

    // A layout button's index; else the episode under the point, or -1 when it is locked.
    int IndexAt(float x, float y) override;
    // The episode whose plate lies under the point, locked or not; -1 off the plates.
    static int PlateAt(float x, float y);
    void OnMouseMove(float x, float y) override;
    void Update(float dt) override;
    VNResultEnum Draw(render::Graphics& graphics) override;

    const HUDPlate& Plate(int episode) const { return mPlates[size_t(episode)]; }
    bool Locked(int episode) const { return mLocked[size_t(episode)]; }

private:
    std::array<HUDPlate, EPISODES> mPlates;
    std::array<bool, EPISODES> mLocked;
    std::map<WString, std::unique_ptr<TDFrameEntry>, std::less<>> mThumbs;
};
