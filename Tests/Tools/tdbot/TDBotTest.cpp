/*
 * Tests the bot tool in two ways. The first checks the difficulty-curve judge (TDCheckTargets and
 * TDCheckCurve) on synthetic campaign results, built by Level and Campaign, edited per case
 * through At. The second runs only when generated game data exists and covers the gem shop,
 * whole-level play, the new player's build order, spot valuation and obelisk planning on real
 * levels. Every data test calls UseBuiltData first, which points the data root at the build output
 * and silences the log. Tests that need repeatable maps reset the random generator and the
 * resource cache before building one.
 */
#include "TDBot.h"

#include "td/TDArtLoader.h"
#include "td/TDDataFiles.h"
#include "td/TDLog.h"
#include "td/TDMap.h"
#include "td/TDRandom.h"
#include "td/TDResources.h"
#include "td/TDUpgrades.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>

namespace
{
// The campaign data the build generates; these tests read the real levels and tables.
bool UseBuiltData()
{
    // Without the generated level file the data tests skip instead of failing.
    if (!std::filesystem::exists(std::string(GEMHOLD_BIN_DIR) + "/td/level_01_01.xml"))
        return false;
    // The data root and the log switch are process-wide, so they stay set for every later test in
    // the same run.
    TDDataFiles::SetRoot(GEMHOLD_BIN_DIR);
    TDSetLogEnabled(false);
    return true;
}

// Builds one played level out of 25 lives. A win keeps 25 minus lost, and a loss keeps none
// whatever lost says. Only the skilled bot is marked as having also played the level idle.
TDBotLevelResult Level(int d, int e, int l, int lost, TDPlayer player = TDPlayer::Skilled, bool won = true)
{
    TDBotLevelResult r;
    r.difficulty = d, r.episode = e, r.level = l, r.played = true, r.won = won, r.player = player;
    r.maxLives = 25, r.lives = won ? 25 - lost : 0;
    r.idlePlayed = player == TDPlayer::Skilled;
    r.goldLeft = 100, r.spent = 900; // a tenth of the income unspent
    return r;
}

// A campaign that meets every target: the skilled bot's losses rise through each episode and a
// little across the seam; the new player wins all of easy, 16 of episode 1 on normal, 12 of hard.
std::vector<TDBotLevelResult> Campaign()
{
    std::vector<TDBotLevelResult> out;
    for (int d = 0; d < 3; ++d)
        for (int e = 1; e <= 2; ++e)
            for (int l = 1; l <= 20; ++l)
            {
                // Skilled losses are (e - 1) * 5 + l / 3 + d. For normal (d 1) episode 2 level 10
                // that is 5 + 3 + 1 = 9. Episode 1 levels 16 to 20 on normal cost 6, 6, 7, 7, 7,
                // the 6.6 average the seam cases refer to.
                out.push_back(Level(d, e, l, (e - 1) * 5 + l / 3 + d));
                // The new player wins every level on easy, and levels 1 to 16 of episode 1 plus
                // all of episode 2 on normal. On hard it wins levels 1 to 6 of each episode, 12 in
                // all. Won levels cost 8 lives, lost ones 25.
                bool newWon = d == 0 || (d == 1 && (e == 2 || l <= 16)) || (d == 2 && l <= 6);
                out.push_back(Level(d, e, l, newWon ? 8 : 25, TDPlayer::New, newWon));
            }
    return out;
}

// Returns a reference into the vector, so a case's edit changes the results in place. A level the
// fixture lacks throws, so a mistyped case errors out instead of silently editing nothing.
TDBotLevelResult& At(std::vector<TDBotLevelResult>& results, TDPlayer p, int d, int e, int l)
{
    for (auto& r : results)
        if (r.player == p && r.difficulty == d && r.episode == e && r.level == l)
            return r;
    throw std::logic_error("no such level in the fixture");
}
// A player who has reached level 1-8, with the random generator and the resource cache fresh.
TDProgressMemory PlayedUpToLevelEight()
{
    TDProgressMemory progress;
    // Starts levels 0 to 7 of episode 0 in turn, the zero-based form of 1-1 to 1-8.
    for (int l = 0; l < 8; ++l)
        progress.StartLevel(0, l);
    // The seeded generator and the emptied resource cache make the map and the bot's choices
    // repeat from run to run.
    Random01Reset(0);
    TDResources::Instance().Clear();
    return progress;
}
} // namespace

TEST(TDBotCurve, EachTargetFlagsItsOwnFaultAndOnlyThat)
{
    // The indexes must follow the order in which TDCheckTargets returns its nine targets, since
    // targets[t] is matched against them by position.
    enum
    {
        Wins,
        Idle,
        Spike,
        Rising,
        Seam,
        NewEasy,
        NewNormal,
        NewHard,
        Economy,
        Count
    };
    using Edit = std::function<void(std::vector<TDBotLevelResult>&)>;
    const TDPlayer S = TDPlayer::Skilled, N = TDPlayer::New;
    struct Case
    {
        const char* what;
        Edit edit;
        std::set<int> missed;
    };
    // A loss is both not won and no lives left, the same shape Level gives a lost level.
    auto lose = [](TDBotLevelResult& r) { r.won = false, r.lives = 0; };
    // The unedited campaign must meet all nine targets, and each later case moves one target
    // across its edge. Read like the 2-10 case, easy 1-1 has neighbours 1-2 and 1-3 costing 0 and
    // 1, so its limit is 2 * 0.5 + 3 = 4 and five lives lost exceeds it.
    const std::vector<Case> cases = {
        {"the fixture", [](auto&) {}, {}},
        {"skilled bot loses 1-10 on hard (also a spike)",
         [&](auto& c) { lose(At(c, S, 2, 1, 10)); },
         {Wins, Spike}},
        {"1-7 on easy won by doing nothing", [&](auto& c) { At(c, S, 0, 1, 7).idleWon = true; }, {Idle}},
        // 2-10 on normal: neighbours cost 8, 9, 9, 10, so the limit is 2 * 9 + 3 = 21.
        {"2-10 on normal at the limit", [&](auto& c) { At(c, S, 1, 2, 10).lives = 25 - 21; }, {}},
        {"2-10 on normal a life over the limit",
         [&](auto& c) { At(c, S, 1, 2, 10).lives = 25 - 22; },
         {Spike}},
        {"the first level, with two neighbours only, over its limit",
         [&](auto& c) { At(c, S, 0, 1, 1).lives = 25 - 5; },
         {Spike}},
        {"episode 1 on hard ends as cheap as it starts",
         [&](auto& c)
         {
             // On hard, episode 1 opens with 2 lives lost at level 1, so setting levels 16 to 20
             // to 2 as well leaves the episode not rising.
             for (int l = 16; l <= 20; ++l)
                 At(c, S, 2, 1, l).lives = 25 - 2;
         },
         {Rising}},
        {"a flat episode on easy is allowed",
         [&](auto& c)
         {
             // No level of easy episode 1 costs a life, a flat curve that the rising check
             // accepts.
             for (int l = 1; l <= 20; ++l)
                 At(c, S, 0, 1, l).lives = 25;
         },
         {}},
        {"episode 2 opens far below episode 1's end on normal",
         [&](auto& c)
         {
             // Episode 2 on normal then opens at 1 life a level, far under the 6.6 at which
             // episode 1 closes.
             for (int l = 1; l <= 5; ++l)
                 At(c, S, 1, 2, l).lives = 25 - 1;
         },
         {Seam}},
        // Episode 1 on normal closes at 6.6 lives a level; 5.8 is within the margin.
        {"episode 2 opens less than a life below episode 1's end on normal",
         [&](auto& c)
         {
             // Levels 1 to 5 then cost 6, 6, 6, 6 and 5, an average of 5.8.
             for (int l = 1; l <= 5; ++l)
                 At(c, S, 1, 2, l).lives = l <= 4 ? 25 - 6 : 25 - 5;
         },
         {}},
        {"the new player loses 2-20 on easy", [&](auto& c) { lose(At(c, N, 0, 2, 20)); }, {NewEasy}},
        {"the new player wins exactly 15 of episode 1 on normal",
         [&](auto& c) { lose(At(c, N, 1, 1, 3)); },
         {}},
        {"the new player wins 14 of episode 1 on normal",
         [&](auto& c)
         {
             // Episode 1 on normal already has 4 losses (levels 17 to 20). These two leave 14
             // wins, one under the 15 that the previous case shows is still enough.
             lose(At(c, N, 1, 1, 3));
             lose(At(c, N, 1, 1, 4));
         },
         {NewNormal}},
        {"the new player wins half of hard",
         [&](auto& c)
         {
             // Winning 14 of episode 2 on hard plus the fixture's 6 of episode 1 gives 20 of 40,
             // half.
             for (int l = 1; l <= 20; ++l)
                 At(c, N, 2, 2, l).won = l <= 14, At(c, N, 2, 2, l).lives = l <= 14 ? 10 : 0;
         },
         {NewHard}},
        {"exactly a fifth of the income unspent", [&](auto& c) { At(c, S, 1, 1, 5).goldLeft = 225; }, {}},
        {"over a fifth of the income unspent", [&](auto& c) { At(c, S, 1, 1, 5).goldLeft = 226; }, {Economy}},
        {"refunds of sold towers are not unspent income",
         [&](auto& c)
         {
             // Income counts as gold left plus spent: 225 of 1125 is exactly a fifth and 226 of
             // 1126 just over. Here 500 left less 400 refunded leaves 100 unspent, the fixture's
             // tenth.
             At(c, S, 1, 1, 5).goldLeft = 500;
             At(c, S, 1, 1, 5).refunds = 400;
         },
         {}},
        {"the new player's gold is not judged", [&](auto& c) { At(c, N, 1, 1, 5).goldLeft = 5000; }, {}},
    };
    for (const Case& c : cases)
    {
        // A fresh campaign for each case, so edits never carry into the next case.
        auto results = Campaign();
        c.edit(results);
        std::vector<TDTarget> targets = TDCheckTargets(results);
        ASSERT_EQ(targets.size(), size_t(Count));
        for (int t = 0; t < Count; ++t)
        {
            // Every target must judge something in the full campaign, so no target passes only
            // because nothing was checked.
            EXPECT_GT(targets[t].checked, 0) << c.what << ", target " << t;
            EXPECT_EQ(targets[t].Met(), !c.missed.count(t))
                << c.what << ", target " << t << ": " << targets[t].name;
        }
        size_t problems = 0;
        for (const TDTarget& t : targets)
            problems += t.problems.size();
        // The curve report must hold exactly as many entries as all targets' problems together.
        EXPECT_EQ(TDCheckCurve(results).size(), problems) << c.what;
    }
}

TEST(TDBotCurve, JudgesOnlyWhatTheResultsAllow)
{
    // One episode of the skilled bot on normal: no seam, no new player, no easy or hard.
    std::vector<TDBotLevelResult> one;
    // Losses of l / 3 rise from 0 to 6 across the single episode.
    for (int l = 1; l <= 20; ++l)
        one.push_back(Level(1, 1, l, l / 3));
    std::vector<TDTarget> targets = TDCheckTargets(one);
    ASSERT_EQ(targets.size(), 9u);
    std::vector<int> judged;
    for (const TDTarget& t : targets)
        judged.push_back(t.checked);
    // Nine counts in target order. Wins, idle, spikes and economy see all 20 levels, the rising
    // check sees one episode, and the seam and the new player's targets see nothing.
    EXPECT_EQ(judged, (std::vector<int>{20, 20, 20, 1, 0, 0, 0, 0, 20}));
    EXPECT_TRUE(TDCheckCurve(one).empty());
    // The new player alone: only its own targets.
    std::vector<TDBotLevelResult> fresh = {Level(0, 1, 1, 3, TDPlayer::New),
                                           Level(2, 1, 1, 25, TDPlayer::New, false)};
    targets = TDCheckTargets(fresh);
    judged.clear();
    for (const TDTarget& t : targets)
        judged.push_back(t.checked);
    // Only the easy and hard new-player targets see a level, one each; normal sees none.
    EXPECT_EQ(judged, (std::vector<int>{0, 0, 0, 0, 0, 1, 0, 1, 0}));
    // An empty result set meets no target, so a target with nothing judged counts as not met.
    for (const TDTarget& t : TDCheckTargets({}))
        EXPECT_FALSE(t.Met()) << "nothing played meets nothing: " << t.name;
}

TEST(TDBotShop, SpendsOnlyOnOfferedStepsInOrderAndChargesTheirPrice)
{
    if (!UseBuiltData())
        GTEST_SKIP() << "no generated data in " << GEMHOLD_BIN_DIR;
    TDUpgrades upgrades;
    upgrades.Load();
    for (TDPlayer player : {TDPlayer::Skilled, TDPlayer::New})
        for (int gems : {0, 2, 10, 60, 500})
        {
            TDProgressMemory progress;
            progress.mGems = gems;
            // Each player and gem amount starts from fresh progress that has started only the
            // first level.
            progress.StartLevel(0, 0);
            auto bought = TDCampaign::Shop(progress, 1, 1, player);
            int spent = 0;
            std::map<int, int> last;
            for (const auto& p : bought)
            {
                const TDUpgrade* u = upgrades.FindUpgrade(p.upgradeId);
                ASSERT_NE(u, nullptr);
                // Only what the first level offers: nothing unlocked later.
                EXPECT_EQ(u->mUnlockEpisode, 0) << p.upgradeId;
                EXPECT_EQ(u->mUnlockLevel, 0) << p.upgradeId;
                // The first purchase of an upgrade must be step 0, and each later one the step
                // right after the last bought.
                EXPECT_EQ(p.step, last.count(p.upgradeId) ? last[p.upgradeId] + 1 : 0) << p.upgradeId;
                EXPECT_EQ(p.gems, u->mSteps[p.step].mCostR);
                if (player == TDPlayer::New)
                {
                    EXPECT_EQ(p.step, 0) << "the new player buys first steps only";
                }
                last[p.upgradeId] = p.step;
                spent += p.gems;
            }
            // Progress loses exactly the sum of the prices charged and never goes below zero.
            EXPECT_EQ(progress.Gems(), gems - spent) << gems;
            EXPECT_GE(progress.Gems(), 0);
            for (const auto& [id, step] : last)
                EXPECT_EQ(progress.UpgradeLevel(id), step);
            if (gems == 0)
            {
                EXPECT_TRUE(bought.empty());
            }
            if (gems >= 60)
            {
                EXPECT_GE(last.size(), 4u)
                    << "cheap first steps of several upgrades come before dear later ones";
            }
            if (gems == 500)
            {
                // Rich enough for everything the first level offers: the skilled bot goes deep, the new
                // player stops at the first steps.
                EXPECT_EQ(bought.size() > last.size(), player == TDPlayer::Skilled);
            }
        }
}

TEST(TDBotPlay, WinsTheFirstLevelWhileDoingNothingLosesIt)
{
    if (!UseBuiltData())
        GTEST_SKIP() << "no generated data in " << GEMHOLD_BIN_DIR;
    TDProgressMemory progress;
    // The run with the flag set spends nothing and loses level 1-1. The second run, on the same
    // progress, must win with at least one tower built.
    TDBotLevelResult idle = TDCampaign::PlayLevel(progress, 1, 1, true, 0.02, 3600.0);
    EXPECT_TRUE(idle.played);
    EXPECT_FALSE(idle.won);
    EXPECT_EQ(idle.spent, 0);
    TDBotLevelResult bot = TDCampaign::PlayLevel(progress, 1, 1, false, 0.02, 3600.0);
    EXPECT_TRUE(bot.won);
    EXPECT_GT(bot.built, 0);
    EXPECT_GT(bot.lives, 0);
    // Both runs share progress, so the result's gem count must match what progress holds
    // afterwards.
    EXPECT_EQ(bot.gemsAfter, progress.Gems());
    // The same run again gives the same outcome: the report is reproducible.
    TDProgressMemory again;
    (void)TDCampaign::PlayLevel(again, 1, 1, true, 0.02, 3600.0);
    // Repeats the idle run, then the bot run, on fresh progress, so both pairs start from the same
    // state.
    TDBotLevelResult repeat = TDCampaign::PlayLevel(again, 1, 1, false, 0.02, 3600.0);
    EXPECT_EQ(repeat.score, bot.score);
    EXPECT_EQ(repeat.goldLeft, bot.goldLeft);
}

TEST(TDBotPlay, TheNewPlayerBuildsTheCheapestTowerNearestTheRoadAndUpgradesOnlyWhenTheSpotsAreFull)
{
    if (!UseBuiltData())
        GTEST_SKIP() << "no generated data in " << GEMHOLD_BIN_DIR;
    // Level 1-8, where every family (the obelisk too) is unlocked, played in order up to there.
    TDProgressMemory progress = PlayedUpToLevelEight();
    TDMap map(progress, nullptr, TDArtLoader::Load());
    ASSERT_TRUE(map.StartLevel(0, 7));
    TDBot bot(map, TDPlayer::New);
    const auto spots = map.LevelMap().Spots();
    // Money for exactly one tower of family 10000 at its upgraded price, so the bot can place only
    // one.
    const float dart = map.UpgradedRecord(*map.FindRecord(10000)).cost;
    // Gold for one tower: it goes to the free spot nearest the road.
    map.SetUpMoney(static_cast<int>(dart));
    bot.Think();
    ASSERT_EQ(map.Towers().size(), 1u);
    const TDSpot* first = map.Towers().front()->mSpot;
    for (const TDSpot* s : spots)
        if (s->open && s != first)
        {
            // The chosen spot is no farther from the road than any other open spot.
            EXPECT_LE(bot.RoadDistance(*first), bot.RoadDistance(*s));
        }
    // Plenty of gold: towers first on every free spot, upgrades only then, never a closed spot.
    map.SetUpMoney(100000);
    // Closed spots are counted once. Each tick then checks the count is unchanged, so the bot
    // never opens a spot.
    int closed = 0;
    for (const TDSpot* s : spots)
        closed += !s->open;
    bool upgraded = false;
    // At most 40 ticks of 0.25, stopping early once the level leaves the Playing state.
    for (int i = 0; i < 40 && map.State() == TDMap::Playing; ++i)
    {
        bot.Think();
        map.Update(0.25f);
        int free = 0, open = 0;
        for (const TDSpot* s : spots)
            free += s->open && !s->tower, open += s->open;
        EXPECT_EQ(int(spots.size()) - open, closed);
        for (const auto& t : map.Towers())
        {
            EXPECT_EQ(t->mBase->id, 10000) << "the Dart Tower is the cheapest family";
            if (t->mLevelId > 0)
            {
                upgraded = true;
                // An upgraded tower while an open spot is still free breaks the towers-first
                // order.
                EXPECT_EQ(free, 0) << "upgraded while a free spot was left";
            }
        }
    }
    EXPECT_TRUE(upgraded);
    // The new player never forces, sells or buys spots during the run.
    EXPECT_EQ(bot.mForced, 0);
    EXPECT_EQ(bot.mSold, 0);
    EXPECT_EQ(bot.mSpotsBought, 0);
}

TEST(TDBotPlay, TheNewPlayerPlaysALevelTheSameWayEveryTime)
{
    if (!UseBuiltData())
        GTEST_SKIP() << "no generated data in " << GEMHOLD_BIN_DIR;
    TDBotLevelResult runs[2];
    // Each run gets fresh progress, so equal results show the play does not depend on earlier
    // state.
    for (auto& r : runs)
    {
        TDProgressMemory progress;
        r = TDCampaign::PlayLevel(progress, 1, 2, false, 0.02, 3600.0, TDPlayer::New);
    }
    EXPECT_TRUE(runs[0].played);
    EXPECT_GT(runs[0].built, 0);
    EXPECT_EQ(runs[0].forced, 0);
    EXPECT_EQ(runs[0].sold, 0);
    EXPECT_EQ(runs[0].score, runs[1].score);
    EXPECT_EQ(runs[0].lives, runs[1].lives);
    EXPECT_EQ(runs[0].goldLeft, runs[1].goldLeft);
    EXPECT_EQ(runs[0].spells, runs[1].spells);
}

TEST(TDBotPlay, ValuesSpotsByTheRoadTheyReach)
{
    if (!UseBuiltData())
        GTEST_SKIP() << "no generated data in " << GEMHOLD_BIN_DIR;
    TDProgressMemory progress;
    Random01Reset(0);
    TDResources::Instance().Clear();
    TDMap map(progress, nullptr, TDArtLoader::Load());
    map.StartLevel(0, 0);
    TDBot bot(map);
    bot.Think(); // surveys the road
    TDSpot far;
    far.centre = {-2000.0f, -2000.0f};
    // A spot at (-2000, -2000) lies far from the surveyed road, so nothing is covered and a Dart
    // tower there is worth nothing.
    EXPECT_EQ(bot.Cover(far, 150.0f), 0.0f);
    const TDSpot& spot = *map.LevelMap().Spots().front();
    EXPECT_GT(bot.Cover(spot, 150.0f), 0.0f);
    // Cover does not shrink when the radius grows from 100 to 150.
    EXPECT_LE(bot.Cover(spot, 100.0f), bot.Cover(spot, 150.0f));
    const SheetRecord* dart = map.FindRecord(10000);
    ASSERT_NE(dart, nullptr);
    EXPECT_EQ(bot.Worth(*dart, far), 0.0f);
    EXPECT_GT(bot.Worth(*dart, spot), 0.0f);
}

TEST(TDBotPlay, PlansAnObeliskOnlyAmidThreeFightingTowersAndPricesItsChainEvenly)
{
    if (!UseBuiltData())
        GTEST_SKIP() << "no generated data in " << GEMHOLD_BIN_DIR;
    // Level 1-8, where every family (the obelisk too) is unlocked, played in order up to there.
    TDProgressMemory progress = PlayedUpToLevelEight();
    TDMap map(progress, nullptr, TDArtLoader::Load());
    ASSERT_TRUE(map.StartLevel(0, 7));
    TDBot bot(map);
    bot.Think(); // surveys the road (and may build: the towers are cleared below)
    // Whatever the surveying Think built is sold, so the three towers placed below are the only
    // ones on the map.
    while (!map.Towers().empty())
        map.SellTower(*map.Towers().front());
    const SheetRecord* beam = map.FindRecord(40000);
    ASSERT_NE(beam, nullptr);
    // Finds a level of the beam family by id. It falls back to the base record when the id is
    // absent, in which case the towerBoost and goldIncome asserts fail.
    auto level = [beam](int id) -> const SheetRecord&
    {
        for (const auto& child : beam->children)
            if (child.id == id)
                return child;
        return *beam;
    };
    const SheetRecord &beam2 = level(40001), &mine = level(40100), &obelisk = level(40200);
    ASSERT_TRUE(obelisk.towerBoost);
    ASSERT_GT(mine.goldIncome, 0);

    // The spot with the most others within the obelisk's reach.
    const auto spots = map.LevelMap().Spots();
    // Half of the obelisk's upgraded r is the distance within which another spot counts as near.
    const float reach = map.UpgradedRecord(obelisk).r * 0.5f;
    auto near = [&](const TDSpot& a)
    {
        std::vector<const TDSpot*> out;
        for (const TDSpot* b : spots)
            if (b != &a && std::hypot(a.centre.x - b->centre.x, a.centre.y - b->centre.y) <= reach)
                out.push_back(b);
        return out;
    };
    const TDSpot* centre = nullptr;
    for (const TDSpot* s : spots)
        if (s->params.Get("radius_mult") == 1.0f && (!centre || near(*s).size() > near(*centre).size()))
            centre = s;
    ASSERT_NE(centre, nullptr);
    std::vector<const TDSpot*> around = near(*centre);
    ASSERT_GE(around.size(), 3u) << "level 1-8 has no group of spots for an obelisk";

    map.SetUpMoney(100000);
    for (size_t i = 0; i < 3; ++i)
    {
        // Neither the obelisk nor the chain's first step has any value at the centre while fewer
        // than three towers stand around it.
        EXPECT_EQ(bot.Worth(obelisk, *centre), 0.0f) << i << " towers around";
        EXPECT_EQ(bot.Worth(*beam, *centre), 0.0f) << i << " towers around";
        // The spot is opened first, so building works whether or not it started closed.
        map.SetUpOpenSpot(*around[i]);
        ASSERT_NE(map.BuildTower(10000, *around[i]), nullptr);
    }
    const float whole = bot.Worth(obelisk, *centre);
    EXPECT_GT(whole, 0.0f);
    EXPECT_EQ(bot.Worth(mine, *centre), 0.0f); // income is left to the player
    // Every step of the chain weighs the same per gold as the obelisk at its end.
    const float w0 = bot.Worth(*beam, *centre), w1 = bot.Worth(beam2, *centre);
    const float c0 = map.UpgradedRecord(*beam).cost, c1 = map.UpgradedRecord(beam2).cost;
    EXPECT_GT(w0, 0.0f);
    // The first step's worth per gold must equal the second step's added worth per gold, within a
    // thousandth.
    EXPECT_NEAR(w0 / c0, (w1 - w0) / c1, 1e-3f * w0 / c0);
    EXPECT_LT(w1, whole);
    // A spot far from the towers gains nothing.
    TDSpot far;
    far.centre = {-2000.0f, -2000.0f};
    // radius_mult 1 matches the centre's, so only distance tells the two spots apart.
    far.params.Set("radius_mult", 1.0f);
    EXPECT_EQ(bot.Worth(*beam, far), 0.0f);
}
