/*
 * Fills the end-of-level window from the given values and animates it. Update first grows and
 * fades the window in over GROW_TIME, then runs one tally phase per PHASE_TIME. Each phase counts
 * its number up from 0 through ShowTally, and NextPhase skips the empty ones. The constructor
 * shows 0 in the counters, leaves the combo line blank and starts at scale and opacity 0, so
 * nothing shows before the first Update. The best score is written only when the phase reaches
 * Done.
 */
#include "HUDLevelResultWindow.h"

#include "Core/Base/StringConv.h"
#include "LocalStrings.h"
#include "td/LevelResult.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
WString Number(long value)
{
    return base::FromUtf8(std::to_string(value));
}

const WString& Text(WStringView key)
{
    return LocalStrings::Instance().Get(key);
}

// The string table trims its texts, so a label such as "Kills:" is joined to its number by a space.
WString Labelled(WStringView key, const WString& number)
{
    return Text(key) + u" " + number;
}

int LifeBonusFor(float livesLeft)
{
    // The life bonus is 100 per life left, rounded down, so 2.567 lives give 256.
    return int(std::floor(100.0f * livesLeft));
}
} // namespace

HUDLevelResultWindow::HUDLevelResultWindow(render::Render* render, const HUDLevelResultValues& values)
    : HUDWindow(render, LAYOUT), mValues(values)
{
    // A defeat earns no stars whatever lives are left; star0 to star2 show the first mStars of
    // them.
    mStars = values.victory ? StarsFor(values.livesLeft, values.livesAtStart) : 0;
    for (int i = 0; i < 3; ++i)
        SetFrameVisible(u"star" + Number(i), i < mStars);

    // The result is told by the "levelResult" text; both label images stay hidden.
    SetFrameVisible(u"victory_label", false);
    SetFrameVisible(u"defeat_label", false);
    if (values.victory)
    {
        SetFrameVisible(u"back_lose", false);
        SetFrameVisible(u"diffictly_lose", false);
        SetText(u"levelResult", Text(u"game_win"));
    }
    else
    {
        SetFrameVisible(u"back_win", false);
        SetFrameVisible(u"diffictly", false);
        SetFrameVisible(u"diffictly_lose", true);
        SetText(u"levelResult", Text(u"game_lose"));
    }
    // The episode key counts from 0 but the shown numbers count from 1, so episode 0, level 4
    // reads as the episode0 text, then "1 - 5".
    SetText(u"levelName", Text(u"episode" + Number(values.episode)) + u" " + Number(values.episode + 1) +
                              u" - " + Number(values.level + 1));
    static constexpr WStringView DIFFICULTIES[] = {u"diff_easy", u"diff_normal", u"diff_hard"};
    // A difficulty outside 0..2 is clamped to the nearest entry, so 5 shows the hard text.
    SetText(u"gameName", Text(DIFFICULTIES[std::clamp(values.difficulty, 0, 2)]));
    SetText(u"killScore", Labelled(u"game_kill_score", u"0"));
    SetText(u"goldBonus", u"");
    SetText(u"lifeBonus", Labelled(u"game_life_bonus", u"0"));
    SetText(u"totalScore", Labelled(u"game_total_score", u"0"));
    SetText(u"gems", Text(u"gems") + u": " + Number(values.gems));
    SetFont(LoadFont(render, values.victory ? u"td/data/fonts/main_42_3" : u"td/data/fonts/main_42_2"));

    mScale = 0.0f;
    mOpacity = 0.0f;
}

int HUDLevelResultWindow::StarsFor(float livesLeft, float livesAtStart)
{
    // No lives at the start gives 0 stars and avoids dividing by zero.
    if (livesAtStart <= 0.0f)
        return 0;
    // For example, 8 of 10 lives is a ratio of 0.8, which gives two stars; 10 of 10 gives three,
    // and 0 left gives none.
    const float ratio = livesLeft / livesAtStart;
    if (ratio >= 1.0f)
        return 3;
    if (ratio >= 0.5f)
        return 2;
    if (ratio > 0.0f)
        return 1;
    return 0;
}

int HUDLevelResultWindow::TotalFor(const HUDLevelResultValues& values)
{
    // The raw combo bonus goes through LevelScore here, as it does when ShowTally shows the combo
    // line alone with the other two parts at 0.
    return LevelScore(values.killScore, values.comboBonus, LifeBonusFor(values.livesLeft));
}

int HUDLevelResultWindow::NextPhase(int phase) const
{
    int next = phase + 1;
    // Only the kill score and combo bonus phases are skipped when their value is 0; the life bonus
    // and total phases always run, so their zeros are still counted.
    if (next == KillScore && mValues.killScore == 0)
        ++next;
    if (next == ComboBonus && mValues.comboBonus == 0)
        ++next;
    // Done is the last phase, and min keeps repeated calls from going past it.
    return std::min(next, int(Done));
}

void HUDLevelResultWindow::ShowTally(int phase, float t)
{
    // The count is value × t rounded to the nearest whole number: 350 at t 0.5 shows 175, and at t
    // 1 it shows the full 350.
    auto counted = [t](long value) { return Number(std::lround(double(value) * double(t))); };
    switch (phase)
    {
    case KillScore:
        SetText(u"killScore", Labelled(u"game_kill_score", counted(mValues.killScore)));
        break;
    case ComboBonus:
        SetText(u"goldBonus", Labelled(u"game_combo_bonus", counted(LevelScore(0, mValues.comboBonus, 0))));
        break;
    case LifeBonus:
        SetText(u"lifeBonus", Labelled(u"game_life_bonus", counted(LifeBonusFor(mValues.livesLeft))));
        break;
    case TotalScore:
        SetText(u"totalScore", Labelled(u"game_total_score", counted(TotalFor(mValues))));
        break;
    default:
        break;
    }
}

void HUDLevelResultWindow::Update(float dt)
{
    HUDWindow::Update(dt);
    mPhaseTime += dt;
    // A long frame may finish several phases; each one still ends on its final text.
    while (mPhase != Done)
    {
        if (mPhase == Growing)
        {
            // At these rates the scale reaches 1 at 0.25 s and the opacity at 0.5 s; because
            // GROW_TIME is 0.25, the end of the phase sets the opacity from 0.5 to 1.
            mScale = std::min(4.0f * mPhaseTime, 1.0f);
            mOpacity = std::min(2.0f * mPhaseTime, 1.0f);
            if (mPhaseTime < GROW_TIME)
                break;
            mScale = 1.0f;
            mOpacity = 1.0f;
            // Leftover time carries into the next phase instead of being dropped, so a first 0.5 s
            // frame ends the growing and is 0.25 s into the kill count.
            mPhaseTime -= GROW_TIME;
        }
        else
        {
            // t is capped at 1, so the last call of a phase writes its final number.
            ShowTally(mPhase, std::min(mPhaseTime / PHASE_TIME, 1.0f));
            if (mPhaseTime < PHASE_TIME)
                break;
            mPhaseTime -= PHASE_TIME;
        }
        mPhase = NextPhase(mPhase);
        // The best score is told once the tally is over; shown earlier it would give the total away.
        if (mPhase == Done && mValues.bestScore)
        {
            // On a victory the shown best includes this attempt's total; on a defeat it is the
            // stored best alone.
            const int best =
                mValues.victory ? std::max(TotalFor(mValues), *mValues.bestScore) : *mValues.bestScore;
            SetText(u"bestScore", Labelled(u"game_best_score", Number(best)));
        }
    }
}
