#pragma once
// The window at the end of a level: victory or defeat, the stars, and a tally that counts the kill
// score, combo bonus, life bonus and total up one after another while the window grows in.
//
// It shows only the values it is given. The caller stops the level's particle effects and stores the
// result in the profile (reading the stored best score first, to pass it in).

#include "HUDWindow.h"

#include <optional>

struct HUDLevelResultValues
{
    int killScore = 0;
    int comboBonus = 0;
    float livesLeft = 0.0f;
    float livesAtStart = 0.0f;
    int gems = 0;       // collected in the level
    int difficulty = 1; // 0 easy, 1 normal, 2 hard
    int episode = 0;    // from 0
    int level = 0;      // from 0
    bool victory = false;
    // The profile's best from before this attempt; none on a first try. Shown once the tally is done.
    std::optional<int> bestScore;
};

class HUDLevelResultWindow : public HUDWindow
{
public:
    static constexpr WStringView LAYOUT = u"td/ui_levelresult";
    static constexpr float GROW_TIME = 0.25f; // phase 0
    static constexpr float PHASE_TIME = 1.0f; // phases 1 to 4
    enum Phase
    {
        Growing = 0,
        KillScore = 1,
        ComboBonus = 2,
        LifeBonus = 3,
        TotalScore = 4,
        Done = 5,
    };

    HUDLevelResultWindow(render::Render* render, const HUDLevelResultValues& values);

    // 3 for every life kept, 2 from half of them, 1 for any, else 0.
    static int StarsFor(float livesLeft, float livesAtStart);
    // Everything the tally counts: kill score, the combo bonus as shown and floor(100 x lives left).
    static int TotalFor(const HUDLevelResultValues& values);

    // Grows the window in, then runs the tally phases (the base drawing scales everything).
    void Update(float dt) override;

    int Stars() const { return mStars; }
    int GetPhase() const { return mPhase; }
    const HUDLevelResultValues& Values() const { return mValues; }

private:
    // The phase after `phase`, skipping tally phases whose value is 0 where that is allowed.
    int NextPhase(int phase) const;
    // Writes the text of a tally phase at fraction `t` (0..1) of its count.
    void ShowTally(int phase, float t);

    HUDLevelResultValues mValues;
    int mStars = 0;
    int mPhase = Growing;
    float mPhaseTime = 0.0f;
};
