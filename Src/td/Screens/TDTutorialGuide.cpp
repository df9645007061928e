/*
 * Turns a tutorial hint's completing event name into the screen boxes of the things the player
 * must act on, and draws a pulsing glow image centred on each box. Targets picks one branch by the
 * event string and gathers boxes from build spots, wave markers, lying gems, spell buttons, towers
 * or the play button. Any other event gives an empty list. The boxes reflect the map and HUD state
 * at the moment Targets runs, and DrawGlows only reads the list it is given.
 */
#include "TDTutorialGuide.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "HUD.h"
#include "HUDSpellButton.h"
#include "TDGameSessionImages.h"
#include "TDLevelView.h"
#include "td/TDMap.h"
#include "td/TDTower.h"

#include <algorithm>
#include <cmath>

namespace tdguide
{
namespace
{
// Edge length in pixels the glow art is scaled from: the scale is the wanted size divided by this.
constexpr float kGlowImageSize = 128.0f;
constexpr float kDropReach = 20.0f;  // a lying gem's box around its place
constexpr float kSpellReach = 32.0f; // a spell button's box around its centre
// The tower box is centred horizontally on mPos and rises kTowerHeight above it, so mPos acts as
// the tower's foot; a tower at (100, 200) gives x 70..130, y 120..200.
constexpr float kTowerWidth = 60.0f; // a tower's box, standing on its place
constexpr float kTowerHeight = 80.0f;

TDBox Box(const TDLevelView::Rect& r)
{
    return {float(r.x), float(r.y), float(r.width), float(r.height)};
}

// Spots the view gives no rect for are skipped without notice.
void AddSpot(std::vector<TDBox>& out, const TDLevelView& view, size_t index)
{
    TDLevelView::Rect r;
    if (view.SpotRect(index, r))
        out.push_back(Box(r));
}
} // namespace

std::vector<TDBox> Targets(const std::string& complete, const TDMap& map, const TDLevelView& view, HUD& hud,
                           std::optional<int> allowedSpot)
{
    std::vector<TDBox> out;
    const auto& spots = map.LevelMap().Spots();
    // Only open spots without a tower count, and with allowedSpot set only that index; an
    // allowedSpot outside the range matches nothing and leaves the list empty.
    if (complete == "tower_built")
    {
        for (size_t i = 0; i < spots.size(); ++i)
            if ((!allowedSpot || *allowedSpot == int(i)) && spots[i]->open && !spots[i]->tower)
                AddSpot(out, view, i);
    }
    else if (complete == "buildspot_bought")
    {
        // Buying marks every closed spot; allowedSpot is not consulted here.
        for (size_t i = 0; i < spots.size(); ++i)
            if (!spots[i]->open)
                AddSpot(out, view, i);
    }
    else if (complete == "wave_started" || complete == "wave_forced")
    {
        // Indices follow the wave hint's marker list; markers the view has no rect for are
        // dropped.
        for (size_t i = 0; i < map.Waves().Hint().mMarkers.size(); ++i)
        {
            TDLevelView::Rect r;
            if (view.MarkerRect(i, r))
                out.push_back(Box(r));
        }
    }
    else if (complete == "gem_collected")
    {
        // A 40 by 40 box centred on each lying drop; a drop at (50, 60) gives (30, 40, 40, 40).
        for (const auto& drop : map.Drops())
            if (drop->mState == TDCrystallSpecial::Lying)
                out.push_back(
                    {drop->mPos.x - kDropReach, drop->mPos.y - kDropReach, 2 * kDropReach, 2 * kDropReach});
    }
    else if (complete == "spell_casted")
    {
        // Buttons that are cooling down get no glow, and a null button at an index is skipped.
        for (size_t i = 0; i < hud.SpellButtonCount(); ++i)
            if (const HUDSpellButton* spell = hud.SpellButton(int(i)); spell && !spell->IsCooling())
                out.push_back({spell->mCentreX - kSpellReach, spell->mCentreY - kSpellReach, 2 * kSpellReach,
                               2 * kSpellReach});
    }
    else if (complete == "tower_upgraded")
    {
        for (const auto& tower : map.Towers())
            out.push_back(
                {tower->mPos.x - kTowerWidth / 2, tower->mPos.y - kTowerHeight, kTowerWidth, kTowerHeight});
    }
    else if (complete == "game_play")
    {
        // Without a button named play_btn this event yields no box.
        if (const TDButtonFrame* play = hud.FindButton(u"play_btn"))
            out.push_back({float(play->mRect.x), float(play->mRect.y), float(play->mRect.width),
                           float(play->mRect.height)});
    }
    return out;
}

VNResultEnum DrawGlows(render::Graphics& graphics, TDGameSessionImages& images,
                       const std::vector<TDBox>& boxes, float time)
{
    const render::Image* glow = images.Get("ui/hint_glow");
    // With no glow image or nothing to mark, nothing is drawn and the call still reports success.
    if (!glow || boxes.empty())
        return VN_OK;
    // Slow enough to read as a glow, not a blink.
    const float pulse = 0.5f + 0.5f * std::sin(time * 2.0f * 3.14159265f / 1.2f);
    // The alpha therefore swings between 0.55 and 1.0, shared by every glow drawn in this call.
    graphics.SetColour(1.0f, 1.0f, 1.0f, 0.55f + 0.45f * pulse);
    VNResultEnum result = VN_OK;
    for (const TDBox& box : boxes)
    {
        // The glow spans 1.5 to 1.65 times the box's larger side; a 40 by 40 box at full pulse
        // gets 66 pixels, a scale of 66 / 128.
        const float size = std::max(box.width, box.height) * (1.5f + 0.15f * pulse);
        // Only the first failing draw result is kept; later boxes are still drawn.
        if (VNResultEnum r = graphics.DrawImage(*glow)
                                 .Align(2, 2)
                                 .Scale(size / kGlowImageSize)
                                 .Translate(box.x + box.width / 2.0f, box.y + box.height / 2.0f)
                                 .Execute();
            result == VN_OK)
            result = r;
    }
    // Reset to opaque white so later draws are not faded by the glow's alpha.
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    return result;
}
} // namespace tdguide
