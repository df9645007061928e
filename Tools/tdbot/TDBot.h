#pragma once
// The balance bot: a headless player that plays a level through the player's own commands (build,
// buy a spot, upgrade, cast, call a wave early, pick up gems), deciding only from what a player
// sees: gold and gems, prices, the road, the units on it and the wave markers. It plays as one of two
// players: a skilled one that weighs every choice, and a new player that follows a few plain habits.
// `TDCampaign` plays whole episodes in order, carrying gems and spending them in the shop between levels.

#include "td/TDListener.h"
#include "td/TDProgressMemory.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

class TDMap;
struct SheetRecord;
struct TDSpot;
class TDTower;
struct TDWaveUnit;

enum class TDPlayer
{
    Skilled,
    // A first-time player's habits, kept simple so the curve can be read against them:
    // - builds the cheapest unlocked tower on the free spot nearest the road, while a free spot is left;
    // - upgrades only when every free spot holds a tower: the cheapest next step of any tower;
    // - never buys a closed spot, never sells, never calls a wave early;
    // - casts a spell only when an enemy is about to reach the gate, at most one per wave group;
    // - picks up every gem, and in the shop buys only the first (cheapest) step of each upgrade.
    New,
};

class TDBot
{
public:
    explicit TDBot(TDMap& map, TDPlayer player = TDPlayer::Skilled);

    // One decision pass; cheap enough to call every few simulation steps.
    void Think();

    int mBuilt = 0;
    int mUpgraded = 0;
    int mSpotsBought = 0;
    int mSpells = 0;
    int mForced = 0;
    int mSold = 0;
    int mBoosters = 0; // towers made into boosters of the towers around them
    int mRefunds = 0;  // gold the sold towers paid back

    // Estimated worth of a tower record on a spot (damage per second times the road it covers),
    // with the shop's upgrades applied. Exposed for the tests.
    float Worth(const SheetRecord& record, const TDSpot& spot);
    // Length of road (weighted by the share of routes using it) within `range` of `spot`; with
    // `straight`, of the straight lines from the spawn points to the gate.
    float Cover(const TDSpot& spot, float range, bool straight = false);
    // Distance from the spot's centre to the nearest point of the road: the new player's measure.
    float RoadDistance(const TDSpot& spot) const;

private:
    struct Sample
    {
        float x, y, weight;
    };
    struct Action
    {
        enum Kind
        {
            Build,
            Upgrade,
            BuySpot,
        } kind = Build;
        const TDSpot* spot = nullptr;
        int id = 0;
        float cost = 0.0f;
        float ratio = 0.0f;
    };

    void Survey();
    // The new player's whole turn.
    void ThinkNew();
    bool SpendNew();
    void CastNew();
    // Support towers: the worth of the beam family by the boost it leads to.
    float SupportWorth(const SheetRecord& record, const TDSpot& spot);
    float BoostWorth(const SheetRecord& booster, const TDSpot& spot);
    float Paid(const SheetRecord& record);
    bool Unlocked(int id) const;
    void CastSpells();
    bool Spend();
    void MaybeCallWave();
    void CollectGems();
    void SellSpentTowers();
    float AirShare() const;

    TDMap& mMap;
    TDPlayer mPlayer;
    bool mSurveyed = false;
    std::vector<Sample> mRoad;
    std::vector<Sample> mStraight; // the straight flyers' lines
    std::vector<std::pair<long long, float>> mCoverCache;
    float mGoalX = 0.0f, mGoalY = 0.0f;
    float mNextThink = 0.0f;
    int mGroupsSeen = 0;
    float mLivesAtGroupStart = 0.0f;
    bool mLastGroupClean = false;
    int mCastInGroup = -1; // the wave group the new player last cast a spell in
    float mAirHealth = 0.0f, mImmuneHealth = 0.0f, mStraightHealth = 0.0f, mAllHealth = 0.0f;
    std::set<const TDWaveUnit*> mSeen;
};

// One level's outcome for the report.
struct TDBotLevelResult
{
    int episode = 1, level = 1, difficulty = 1; // counted from 1 (difficulty 0-2)
    TDPlayer player = TDPlayer::Skilled;
    bool played = false; // false when the level file is missing
    bool won = false;
    int lives = 0, maxLives = 0, stars = 0, score = 0;
    int gemsCollected = 0, gemsAfter = 0, goldLeft = 0, spent = 0;
    int refunds = 0; // gold paid back for sold towers, part of goldLeft and spent again or not
    double gameTime = 0.0;
    std::map<int, int> leaks; // enemy kind -> units that reached the gate
    double meanLife = 0.0;    // seconds an enemy stays on the map, on average: the pressure of the level
    int towers = 0, built = 0, upgraded = 0, spells = 0, forced = 0, sold = 0, boosters = 0;
    // The same level left alone: it must be lost. Played beside the skilled player only.
    bool idlePlayed = false;
    bool idleWon = false;
    int idleLives = 0;

    int LivesLost() const { return won ? maxLives - lives : maxLives; }
    // Every gold piece the level gave: start gold, kills, awards, early calls and income.
    int Income() const { return goldLeft + spent - refunds; }
    // Gold the level gave that was never spent; a refund spent once already does not count.
    int Unspent() const { return std::max(0, goldLeft - refunds); }
};

struct TDBotPurchase
{
    int difficulty = 1;
    TDPlayer player = TDPlayer::Skilled;
    int beforeEpisode = 1, beforeLevel = 1; // bought before this level (from 1)
    int upgradeId = 0;
    int step = 0; // 0 = first step
    int gems = 0;
};

struct TDCampaignOptions
{
    int difficulty = 1;
    TDPlayer player = TDPlayer::Skilled;
    int firstEpisode = 1, lastEpisode = 2;
    int levelsPerEpisode = 20;
    int levelStride = 1; // play every n-th level only (the sanitized test runs)
    bool shop = true;
    double dt = 0.02;
    double maxTime = 3600.0;
};

class TDCampaign
{
public:
    // Plays the episodes in order on one difficulty. Episodes before `firstEpisode` count as played.
    // Returns false with `error` when the data cannot be read.
    bool Run(const TDCampaignOptions& options, std::vector<TDBotLevelResult>& results,
             std::vector<TDBotPurchase>& purchases, std::string& error);

    // One level, with the bot or left alone; the progress records it as a player's would.
    static TDBotLevelResult PlayLevel(TDProgress& progress, int episode, int level, bool idle, double dt,
                                      double maxTime, TDPlayer player = TDPlayer::Skilled);
    // Spends the gems in the shop: cheapest next step first, ties by a fixed preference; the new
    // player buys first steps only.
    static std::vector<TDBotPurchase> Shop(TDProgressMemory& progress, int episode, int level,
                                           TDPlayer player = TDPlayer::Skilled);
};

// One balance target of the campaign, judged from the results.
struct TDTarget
{
    std::string name;
    int checked = 0; // levels (or pairs of levels) the results allowed to judge
    std::vector<std::string> problems;
    bool Met() const { return checked > 0 && problems.empty(); }
};

// The balance targets, in this order: the skilled bot wins every level; doing nothing loses every
// level; no spike in the skilled bot's lives lost against its four campaign neighbours; on normal and
// hard, an episode's last five levels cost more than its first five, and episode 2 opens no easier
// than episode 1 closes; the new player wins all of easy, three quarters of episode 1 on normal and
// fewer than half of hard; the skilled bot leaves at most a fifth of a level's gold income unspent.
// A target that the results cannot judge (too few levels, a player not run) is left unjudged.
std::vector<TDTarget> TDCheckTargets(const std::vector<TDBotLevelResult>& results);
// The problems of every target, one line each.
std::vector<std::string> TDCheckCurve(const std::vector<TDBotLevelResult>& results);
