#include "TDBot.h"

#include "td/SheetDatabase.h"
#include "td/TDArtLoader.h"
#include "td/TDDataFiles.h"
#include "td/TDMap.h"
#include "td/TDRandom.h"
#include "td/TDResources.h"
#include "td/TDUnlocks.h"
#include "td/TDUpgrades.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

// The bot reads the session only through these few helpers, so that a change of TDMap's state
// into accessors touches this block alone.
namespace
{
int Money(const TDMap& m)
{
    return m.Stats().mMoney;
}
int Gems(const TDMap& m)
{
    return m.Stats().mGems;
}
float Lives(const TDMap& m)
{
    return m.Lives();
}
float Clock(const TDMap& m)
{
    return m.GameTime();
}
TDView<TDUnit> Units(const TDMap& m)
{
    return m.Units();
}
int FinishedGroups(const TDMap& m)
{
    return m.Waves().FinishedGroups();
}
bool MarkersShown(const TDMap& m)
{
    return !m.Waves().Hint().mMarkers.empty();
}
float WaitLeft(const TDMap& m)
{
    return m.Waves().Hint().mTime - m.Waves().Timer();
}
bool LastGroupRunning(const TDMap& m)
{
    return m.Waves().CurrentWave() + 1 >= static_cast<int>(m.Waves().Protos().size());
}

float Dist(float ax, float ay, float bx, float by)
{
    return std::hypot(ax - bx, ay - by);
}

// Spot multipliers as the rules read them: a missing range multiplier counts as 1.
float RangeMult(const TDSpot& s)
{
    float m = s.params.Get("radius_mult");
    return m == 0.0f ? 1.0f : m;
}

} // namespace

TDBot::TDBot(TDMap& map, TDPlayer player) : mMap(map), mPlayer(player) {}

bool TDBot::Unlocked(int id) const
{
    return mMap.Unlocks().IsUnlocked(id, mMap.Progress());
}

void TDBot::Survey()
{
    mSurveyed = true;
    const TDLevelMap& lm = mMap.LevelMap();
    const TDPoint* goal = lm.FirstGoal();
    if (!goal)
        return;
    mGoalX = goal->x;
    mGoalY = goal->y;
    std::vector<std::vector<int>> routes;
    for (const auto& p : lm.Points())
        if (p->params.Get("spawn") == 1.0f)
        {
            std::vector<int> route = lm.FindRoute(p->id, goal->id);
            if (route.size() >= 2)
                routes.push_back(std::move(route));
        }
    if (routes.empty())
        return;
    // Every route weighs the same; a stretch shared by several routes counts for all of them.
    const float weight = 1.0f / float(routes.size());
    constexpr float kSpacing = 8.0f;
    for (const auto& route : routes)
        for (size_t i = 0; i + 1 < route.size(); ++i)
        {
            const TDLink* link = lm.FindLink(route[i], route[i + 1]);
            if (!link)
                continue;
            float chord = std::max(1.0f, lm.LinkDistance(route[i], route[i + 1]));
            int n = std::max(4, static_cast<int>(chord * 1.3f / kSpacing));
            for (int k = 0; k < n; ++k)
            {
                TDVec2 p = lm.Position(*link, route[i], (float(k) + 0.5f) / float(n));
                mRoad.push_back({p.x, p.y, weight * chord * 1.3f / float(n)});
            }
        }
    // Straight flyers ignore the road and cross from their spawn point to the gate.
    for (const auto& route : routes)
    {
        const TDPoint* from = lm.FindPoint(route.front());
        float length = Dist(from->x, from->y, mGoalX, mGoalY);
        int n = std::max(4, static_cast<int>(length / kSpacing));
        for (int k = 0; k < n; ++k)
        {
            float t = (float(k) + 0.5f) / float(n);
            mStraight.push_back({from->x + (mGoalX - from->x) * t, from->y + (mGoalY - from->y) * t,
                                 weight * length / float(n)});
        }
    }
}

float TDBot::Cover(const TDSpot& spot, float range, bool straight)
{
    long long key =
        (reinterpret_cast<std::uintptr_t>(&spot) << 13) ^ (static_cast<long long>(range) << 1) ^ straight;
    for (const auto& [k, v] : mCoverCache)
        if (k == key)
            return v;
    float sum = 0.0f;
    for (const Sample& s : straight ? mStraight : mRoad)
        if (Dist(s.x, s.y, spot.centre.x, spot.centre.y) <= range)
            sum += s.weight;
    mCoverCache.push_back({key, sum});
    return sum;
}

float TDBot::AirShare() const
{
    // What the player has seen of this level's flyers, never below a small guess for the unknown.
    float seen = mAllHealth > 0.0f ? mAirHealth / mAllHealth : 0.0f;
    return std::max(0.15f, seen);
}

float TDBot::Worth(const SheetRecord& base, const TDSpot& spot)
{
    SheetRecord r = mMap.UpgradedRecord(base);
    if (r.teleport || r.towerBoost || r.goldIncome > 0)
        return SupportWorth(base, spot);
    if (r.strength <= 0.0f || r.cooldown <= 0.0f)
        return 0.0f;
    float damage = r.strength + spot.params.Get("damage_mult");
    float dps = damage / r.cooldown;
    if (r.splash)
        dps *= 2.0f;
    if (r.firesplash)
        dps *= 1.8f;
    if (r.dot)
        dps *= 1.3f;
    if (r.stun || r.hold)
        dps *= 1.25f;
    float air = AirShare();
    float reach = r.air ? 1.0f : 1.0f - air;
    // Poison and stun do nothing to golems and wraiths.
    if (r.dot || r.stun)
        reach *= 1.0f - (mAllHealth > 0.0f ? mImmuneHealth / mAllHealth : 0.0f);
    float range = r.r * 0.5f * RangeMult(spot);
    float straight = r.air && mAllHealth > 0.0f ? mStraightHealth / mAllHealth : 0.0f;
    return dps * reach * ((1.0f - straight) * Cover(spot, range) + straight * Cover(spot, range, true));
}

float TDBot::Paid(const SheetRecord& record)
{
    // The price of the record and of every level its upgrade chain passes through.
    const SheetRecord* base = record.parent == -1 ? &record : mMap.FindRecord(record.parent);
    if (!base)
        return 0.0f;
    float paid = mMap.UpgradedRecord(record).cost;
    const SheetRecord* at = &record;
    for (int guard = 0; at->levelid != 0 && guard < 8; ++guard)
    {
        const SheetRecord* before = at->req == 0 ? base : nullptr;
        for (const auto& child : base->children)
            if (child.levelid == at->req && at->req != 0)
                before = &child;
        if (!before)
            break;
        paid += mMap.UpgradedRecord(*before).cost;
        at = before;
    }
    return paid;
}

float TDBot::BoostWorth(const SheetRecord& booster, const TDSpot& spot)
{
    // What the boost adds to the fighting towers in its reach, as the rules give it: strength and
    // range raised by the booster's speed in percent, in a circle that the spot's raw range
    // multiplier scales.
    // Not for the last group, whose towers the bot sells as the enemies pass them.
    if (LastGroupRunning(mMap))
        return 0.0f;
    SheetRecord b = mMap.UpgradedRecord(booster);
    const float reach = b.r * 0.5f * spot.params.Get("radius_mult");
    const float k = b.speed / 100.0f;
    float sum = 0.0f;
    int boosted = 0;
    for (const auto& tower : mMap.Towers())
    {
        const SheetRecord& level = tower->Level();
        if (!tower->mSpot || tower->mSpot == &spot || level.teleport || level.towerBoost ||
            level.goldIncome > 0)
            continue;
        if (Dist(tower->mPos.x, tower->mPos.y, spot.centre.x, spot.centre.y) > reach)
            continue;
        SheetRecord raised = level;
        raised.strength += level.strength * k;
        raised.r += level.r * k;
        sum += Worth(raised, *tower->mSpot) - Worth(level, *tower->mSpot);
        ++boosted;
    }
    // A player raises an obelisk amid a group of towers; its reach also covers road the towers
    // cannot use, so the gain is taken at three quarters.
    return boosted >= 3 ? 0.75f * sum : 0.0f;
}

float TDBot::SupportWorth(const SheetRecord& record, const TDSpot& spot)
{
    // A player builds the beam family for what it leads to: here the obelisk that boosts the towers
    // around the spot. The boost is shared along the chain of upgrades by price, so that every step
    // towards it weighs the same per gold as the whole.
    if (record.towerBoost)
        return BoostWorth(record, spot);
    if (record.levelid > 2)
        return 0.0f; // the other branches: the bot does not plan for income
    const SheetRecord* base = record.parent == -1 ? &record : mMap.FindRecord(record.parent);
    if (!base)
        return 0.0f;
    float best = 0.0f;
    for (const auto& child : base->children)
        if (child.towerBoost && Unlocked(child.id))
        {
            float paid = Paid(child);
            if (paid > 0.0f)
                best = std::max(best, BoostWorth(child, spot) / paid);
        }
    return best * Paid(record);
}

void TDBot::CollectGems()
{
    for (const auto& drop : mMap.Drops())
        if (drop->mState == TDCrystallSpecial::Lying)
            mMap.CollectDropAt(drop->mPos.x, drop->mPos.y);
}

void TDBot::CastSpells()
{
    const auto units = Units(mMap);
    int alive = 0;
    for (const auto& u : units)
        alive += u->mAlive && !u->IsDying();
    if (alive == 0)
        return;
    for (int b = 0; b < TDMap::kSpellButtons; ++b)
    {
        int id = TDSpellTable::kFirstSpellRecord + b;
        const SheetRecord* rec = mMap.FindRecord(id);
        if (!rec || mMap.SpellCooldown(b) > 0.0f || !Unlocked(id))
            continue;
        SheetRecord s = mMap.UpgradedRecord(*rec);
        if (s.towerBoost)
        {
            if (alive >= 10 && mMap.CastSpell(b, 0.0f, 0.0f))
                ++mSpells;
            continue;
        }
        // The densest cluster, or any unit close to the gate.
        float bestCount = 0.0f, bx = 0.0f, by = 0.0f;
        bool urgent = false;
        for (const auto& u : units)
        {
            if (!u->mAlive || u->IsDying())
                continue;
            float count = 0.0f;
            for (const auto& o : units)
                if (o->mAlive && !o->IsDying() &&
                    Dist(u->mPos.x, u->mPos.y, o->mPos.x, o->mPos.y) <= s.r * 0.45f)
                    count += 1.0f;
            bool near = Dist(u->mPos.x, u->mPos.y, mGoalX, mGoalY) < 220.0f;
            if (near)
                count += 3.0f;
            if (count > bestCount)
            {
                bestCount = count, bx = u->mPos.x, by = u->mPos.y;
                urgent = near;
            }
        }
        if ((bestCount >= 5.0f || urgent) && mMap.CastSpell(b, bx, by))
            ++mSpells;
    }
}

bool TDBot::Spend()
{
    const auto spots = mMap.LevelMap().Spots();
    std::vector<Action> actions;
    std::vector<int> families;
    for (const auto& rec : mMap.Sheets().Records())
        if (mMap.Sheets().IsTowerKind(&rec) && rec.parent == -1 && Unlocked(rec.id))
            families.push_back(rec.id);
    int freeOpen = 0;
    for (const auto& sp : spots)
        freeOpen += sp->open && !sp->tower;
    for (const auto& sp : spots)
    {
        const TDSpot& spot = *sp;
        if (spot.tower)
        {
            const TDTower& t = *spot.tower;
            float now = Worth(t.Level(), spot);
            for (const auto& child : t.mBase->children)
            {
                if (child.req != t.mLevelId || !Unlocked(child.id))
                    continue;
                float cost = mMap.UpgradedRecord(child).cost;
                float gain = Worth(child, spot) - now;
                if (gain > 0.0f && cost > 0.0f)
                    actions.push_back({Action::Upgrade, &spot, child.levelid, cost, gain / cost});
            }
            continue;
        }
        float bestRatio = 0.0f, bestCost = 0.0f;
        int bestId = 0;
        for (int id : families)
        {
            const SheetRecord* rec = mMap.FindRecord(id);
            float cost = mMap.UpgradedRecord(*rec).cost;
            float ratio = cost > 0.0f ? Worth(*rec, spot) / cost : 0.0f;
            if (ratio > bestRatio)
                bestRatio = ratio, bestCost = cost, bestId = id;
        }
        if (bestId == 0)
            continue;
        if (spot.open)
            actions.push_back({Action::Build, &spot, bestId, bestCost, bestRatio});
        else if (spot.costReal == 0 || (freeOpen == 0 && Gems(mMap) >= spot.costReal))
        {
            // A gem price is weighed as gold the shop would otherwise turn into upgrades.
            float cost = bestCost + float(spot.costGold) + 25.0f * float(spot.costReal);
            actions.push_back(
                {Action::BuySpot, &spot, bestId, float(spot.costGold), bestRatio * bestCost / cost});
        }
    }
    if (actions.empty())
        return false;
    auto best = std::max_element(actions.begin(), actions.end(),
                                 [](const Action& a, const Action& b) { return a.ratio < b.ratio; });
    const Action* pick = nullptr;
    float money = float(Money(mMap));
    if (best->cost <= money)
        pick = &*best;
    else
        // Save for the best step unless something almost as good is in reach.
        for (const Action& a : actions)
            if (a.cost <= money && a.ratio >= 0.75f * best->ratio && (!pick || a.ratio > pick->ratio))
                pick = &a;
    if (!pick)
        return false;
    switch (pick->kind)
    {
    case Action::Build:
        if (!mMap.BuildTower(pick->id, *pick->spot))
            return false;
        mMap.Tutorial("tower_built");
        ++mBuilt;
        return true;
    case Action::Upgrade:
        if (!mMap.ChooseUpgrade(*pick->spot->tower, pick->id))
            return false;
        ++mUpgraded;
        if (pick->spot->tower && pick->spot->tower->Level().towerBoost)
            ++mBoosters;
        return true;
    case Action::BuySpot:
        if (!mMap.BuySpot(*pick->spot))
            return false;
        ++mSpotsBought;
        return true;
    }
    return false;
}

void TDBot::MaybeCallWave()
{
    // Call early only after a clean group, with the road empty and the gold spent.
    if (!MarkersShown(mMap) || !mLastGroupClean || FinishedGroups(mMap) == 0 || WaitLeft(mMap) < 3.0f)
        return;
    for (const auto& u : Units(mMap))
        if (u->mAlive)
            return;
    if (mMap.ForceWave())
        ++mForced;
}

void TDBot::SellSpentTowers()
{
    // In the last group, a tower that every remaining unit has passed is worth more as gold for
    // the towers still ahead of them.
    if (!LastGroupRunning(mMap) || MarkersShown(mMap))
        return;
    const auto units = Units(mMap);
    if (units.empty())
        return;
    for (const auto& tower : mMap.Towers())
    {
        if (!tower->mSpot)
            continue;
        float range = tower->Range();
        float towerToGoal = Dist(tower->mPos.x, tower->mPos.y, mGoalX, mGoalY);
        bool passed = true;
        for (const auto& u : units)
            if (!u->mAlive || Dist(u->mPos.x, u->mPos.y, mGoalX, mGoalY) + range * 1.5f > towerToGoal ||
                u->mRouteIndex < static_cast<int>(u->mRoute.size()) - 2)
            {
                passed = false;
                break;
            }
        if (passed)
        {
            mRefunds += mMap.SellValue(*tower);
            mMap.SellTower(*tower);
            ++mSold;
            return; // the list changed
        }
    }
}

void TDBot::Think()
{
    if (mMap.State() != TDMap::Playing)
        return;
    if (!mSurveyed)
        Survey();
    // Watch the units as they come, as a player would.
    // Each unit once, by its wave record: the records live as long as the level.
    const auto& units = Units(mMap);
    for (const auto& unit : units)
        if (const SheetRecord* r = unit->Record(); r && mSeen.insert(unit->mRecord).second)
        {
            mAllHealth += r->health;
            if (r->air)
                mAirHealth += r->health;
            if (r->straight)
                mStraightHealth += r->health;
            if (r->ice || r->stone)
                mImmuneHealth += r->health;
        }
    if (FinishedGroups(mMap) != mGroupsSeen)
    {
        mLastGroupClean = Lives(mMap) >= mLivesAtGroupStart;
        mGroupsSeen = FinishedGroups(mMap);
        mLivesAtGroupStart = Lives(mMap);
    }
    if (mGroupsSeen == 0 && mLivesAtGroupStart == 0.0f)
        mLivesAtGroupStart = Lives(mMap);

    CollectGems();
    // The first wave waits for its start. The bot gives itself the time the level's countdown
    // gives, which the levels are balanced for, and starts it then.
    if (mMap.Waves().AwaitingFirstCall() && MarkersShown(mMap) && Clock(mMap) >= mMap.Waves().Hint().mTime)
        mMap.ForceWave();
    if (Clock(mMap) < mNextThink)
        return;
    if (mPlayer == TDPlayer::New)
    {
        ThinkNew();
        return;
    }
    mNextThink = Clock(mMap) + 0.25f;
    CastSpells();
    for (int i = 0; i < 8 && Spend(); ++i)
    {
    }
    SellSpentTowers();
    MaybeCallWave();
}

float TDBot::RoadDistance(const TDSpot& spot) const
{
    float best = 1e9f;
    for (const Sample& s : mRoad)
        best = std::min(best, Dist(s.x, s.y, spot.centre.x, spot.centre.y));
    return best;
}

void TDBot::ThinkNew()
{
    // A slower hand than the skilled player's: one look every half second.
    mNextThink = Clock(mMap) + 0.5f;
    CastNew();
    for (int i = 0; i < 8 && SpendNew(); ++i)
    {
    }
}

bool TDBot::SpendNew()
{
    // Spots nearest the road first; the spot list's order breaks ties.
    const auto view = mMap.LevelMap().Spots();
    std::vector<const TDSpot*> spots(view.begin(), view.end());
    std::stable_sort(spots.begin(), spots.end(),
                     [this](const TDSpot* a, const TDSpot* b)
                     { return RoadDistance(*a) < RoadDistance(*b); });
    const SheetRecord* cheapest = nullptr;
    float cheapestCost = 0.0f;
    for (const auto& rec : mMap.Sheets().Records())
        if (mMap.Sheets().IsTowerKind(&rec) && rec.parent == -1 && Unlocked(rec.id))
        {
            float cost = mMap.UpgradedRecord(rec).cost;
            if (!cheapest || cost < cheapestCost)
                cheapest = &rec, cheapestCost = cost;
        }
    const float money = float(Money(mMap));
    for (const TDSpot* spot : spots)
        if (spot->open && !spot->tower)
        {
            // While a free spot is left the gold goes to towers: wait for the price.
            if (!cheapest || cheapestCost > money || !mMap.BuildTower(cheapest->id, *spot))
                return false;
            ++mBuilt;
            return true;
        }
    // Every free spot holds a tower: the cheapest next step of any of them.
    const TDSpot* pickSpot = nullptr;
    int pickLevel = 0;
    float pickCost = 0.0f;
    for (const TDSpot* spot : spots)
    {
        if (!spot->tower)
            continue;
        const TDTower& t = *spot->tower;
        for (const auto& child : t.mBase->children)
        {
            if (child.req != t.mLevelId || !Unlocked(child.id))
                continue;
            float cost = mMap.UpgradedRecord(child).cost;
            if (!pickSpot || cost < pickCost)
                pickSpot = spot, pickLevel = child.levelid, pickCost = cost;
        }
    }
    if (!pickSpot || pickCost > money || !mMap.ChooseUpgrade(*pickSpot->tower, pickLevel))
        return false;
    ++mUpgraded;
    return true;
}

void TDBot::CastNew()
{
    // Only in a scare, and once a wave group: the first ready spell of the tray at the enemy
    // nearest the gate, when it is close to it.
    if (mCastInGroup == FinishedGroups(mMap))
        return;
    const TDUnit* nearest = nullptr;
    float nearestDist = 150.0f;
    for (const auto& u : Units(mMap))
        if (u->mAlive && !u->IsDying())
            if (float d = Dist(u->mPos.x, u->mPos.y, mGoalX, mGoalY); d < nearestDist)
                nearest = u, nearestDist = d;
    if (!nearest)
        return;
    for (int b = 0; b < TDMap::kSpellButtons; ++b)
    {
        int id = TDSpellTable::kFirstSpellRecord + b;
        if (mMap.FindRecord(id) && mMap.SpellCooldown(b) <= 0.0f && Unlocked(id) &&
            mMap.CastSpell(b, nearest->mPos.x, nearest->mPos.y))
        {
            ++mSpells;
            mCastInGroup = FinishedGroups(mMap);
            return;
        }
    }
}

TDBotLevelResult TDCampaign::PlayLevel(TDProgress& progress, int episode, int level, bool idle, double dt,
                                       double maxTime, TDPlayer player)
{
    TDBotLevelResult out;
    out.player = player;
    out.episode = episode;
    out.level = level;
    out.difficulty = progress.Difficulty();
    if (!TDDataFiles::Exists(TDMap::LevelFileName(episode - 1, level - 1)))
        return out;
    out.played = true;
    // Every run starts from the same generator state, like tdsim's.
    Random01Reset(0);
    TDResources::Instance().Clear();
    TDMap map(progress, nullptr, TDArtLoader::Load());
    // The bot plays as a player does: it starts the first wave itself. Left idle, the level has
    // nobody to start it, so its first wave comes after the countdown as it always did.
    map.SetFirstWaveWaits(!idle);
    map.StartLevel(episode - 1, level - 1);
    TDBot bot(map, player);
    double time = 0.0, unitSeconds = 0.0;
    while (map.State() == TDMap::Playing && time < maxTime)
    {
        if (!idle)
            bot.Think();
        map.Update(static_cast<float>(dt));
        time += dt * double(map.Speed());
        unitSeconds += dt * double(map.Speed()) * double(Units(map).size());
    }
    for (const auto& wave : map.Waves().Protos())
        for (const auto& u : wave->mUnits)
            if (u->mState == TDWaveUnit::Leaked)
                ++out.leaks[u->mId];
    out.meanLife = map.UnitsSpawned() > 0 ? unitSeconds / map.UnitsSpawned() : 0.0;
    out.won = map.Outcome() == TDMap::Victory;
    out.lives = static_cast<int>(map.Lives());
    out.maxLives = static_cast<int>(map.MaxLives());
    out.stars = map.Stars();
    out.score = map.Score();
    out.gemsCollected = map.Stats().mGemsCollected;
    out.gemsAfter = progress.Gems();
    out.goldLeft = map.Stats().mMoney;
    out.spent = map.Stats().mSpent;
    out.gameTime = time;
    out.towers = static_cast<int>(map.Towers().size());
    out.built = bot.mBuilt;
    out.upgraded = bot.mUpgraded;
    out.spells = bot.mSpells;
    out.forced = bot.mForced;
    out.sold = bot.mSold;
    out.boosters = bot.mBoosters;
    out.refunds = bot.mRefunds;
    return out;
}

std::vector<TDBotPurchase> TDCampaign::Shop(TDProgressMemory& progress, int episode, int level,
                                            TDPlayer player)
{
    TDUpgrades upgrades;
    upgrades.Load();
    TDUnlocks unlocks;
    unlocks.Load();
    // Start gold and the tower families the bot builds most come first; the rest by price.
    static const int kPreference[] = {112, 101, 107, 102, 103, 111, 106, 110, 108, 104, 109, 105};
    auto rank = [](int id)
    {
        const int* end = std::end(kPreference);
        return static_cast<int>(std::find(std::begin(kPreference), end, id) - std::begin(kPreference));
    };
    std::vector<TDBotPurchase> bought;
    while (true)
    {
        const TDUpgrade* pick = nullptr;
        int pickStep = 0;
        for (const TDUpgrade& u : upgrades.Upgrades())
        {
            // The shop sells an upgrade from its unlock level on, while a target is available.
            bool reached = episode - 1 > u.mUnlockEpisode ||
                           (episode - 1 == u.mUnlockEpisode && level - 1 >= u.mUnlockLevel);
            int step = progress.UpgradeLevel(u.mId) + 1;
            if (step < 0)
                step = 0;
            if (!reached || !upgrades.IsOffered(u, unlocks, progress) ||
                step >= static_cast<int>(u.mSteps.size()) || u.mSteps[step].mCostR > progress.Gems() ||
                (player == TDPlayer::New && step > 0))
                continue;
            if (!pick || step < pickStep || (step == pickStep && rank(u.mId) < rank(pick->mId)))
                pick = &u, pickStep = step;
        }
        if (!pick)
            break;
        int cost = pick->mSteps[pickStep].mCostR;
        progress.SetGems(progress.Gems() - cost);
        progress.mUpgrades[pick->mId] = pickStep;
        bought.push_back({progress.Difficulty(), player, episode, level, pick->mId, pickStep, cost});
    }
    return bought;
}

bool TDCampaign::Run(const TDCampaignOptions& o, std::vector<TDBotLevelResult>& results,
                     std::vector<TDBotPurchase>& purchases, std::string& error)
{
    SheetDatabase sheets;
    sheets.Load();
    if (sheets.Records().empty())
    {
        error = "cannot read the data sheets under td/";
        return false;
    }
    TDProgressMemory progress;
    progress.mDifficulty = o.difficulty;
    progress.mGems = sheets.StartGems();
    // Earlier episodes count as played through, so their unlocks are in place.
    for (int e = 1; e < o.firstEpisode; ++e)
        for (int l = 1; l <= o.levelsPerEpisode; ++l)
            progress.StartLevel(e - 1, l - 1);
    for (int e = o.firstEpisode; e <= o.lastEpisode; ++e)
        for (int l = 1; l <= o.levelsPerEpisode; l += std::max(1, o.levelStride))
        {
            if (!TDDataFiles::Exists(TDMap::LevelFileName(e - 1, l - 1)))
            {
                error = "level file " + TDMap::LevelFileName(e - 1, l - 1) + " is missing";
                return false;
            }
            if (o.shop)
            {
                auto b = Shop(progress, e, l, o.player);
                purchases.insert(purchases.end(), b.begin(), b.end());
            }
            // Idle play is judged once, beside the skilled player.
            TDBotLevelResult idle;
            if (o.player == TDPlayer::Skilled)
            {
                TDProgressMemory untouched = progress;
                idle = PlayLevel(untouched, e, l, true, o.dt, o.maxTime);
            }
            TDBotLevelResult r = PlayLevel(progress, e, l, false, o.dt, o.maxTime, o.player);
            r.idlePlayed = idle.played;
            r.idleWon = idle.won;
            r.idleLives = idle.lives;
            results.push_back(r);
        }
    return true;
}

namespace
{
const char* kDifficultyName[] = {"easy", "normal", "hard"};

float Median(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? float(v[n / 2]) : 0.5f * float(v[n / 2 - 1] + v[n / 2]);
}
} // namespace

std::vector<TDTarget> TDCheckTargets(const std::vector<TDBotLevelResult>& results)
{
    std::vector<TDTarget> targets(9);
    TDTarget& wins = targets[0];
    TDTarget& idle = targets[1];
    TDTarget& spikes = targets[2];
    TDTarget& rising = targets[3];
    TDTarget& seam = targets[4];
    TDTarget& newEasy = targets[5];
    TDTarget& newNormal = targets[6];
    TDTarget& newHard = targets[7];
    TDTarget& economy = targets[8];
    wins.name = "the skilled bot wins every level on every difficulty";
    idle.name = "doing nothing loses every level";
    spikes.name =
        "no level costs the skilled bot more than twice the median of its four neighbours plus 3 lives";
    rising.name = "on normal and hard the last five levels of an episode cost more than its first five";
    seam.name = "on normal and hard episode 2's first five levels are not easier than episode 1's last five";
    newEasy.name = "the new player wins every level on easy";
    newNormal.name = "the new player wins at least three quarters of episode 1 on normal";
    newHard.name = "the new player wins fewer than half of the levels on hard";
    economy.name = "no level leaves the skilled bot more than a fifth of its gold income unspent";
    char line[300];
    // Levels in campaign order per player and difficulty: the first episode's last level neighbours
    // the second's first.
    using Key = std::tuple<TDPlayer, int, int>;
    std::map<Key, const TDBotLevelResult*> at;
    for (const auto& r : results)
        if (r.played)
            at[{r.player, r.difficulty, (r.episode - 1) * 20 + r.level}] = &r;
    auto find = [&at](TDPlayer p, int d, int index) -> const TDBotLevelResult*
    {
        auto it = at.find({p, d, index});
        return it == at.end() ? nullptr : it->second;
    };
    int newWins[3] = {}, newPlayed[3] = {}, newEpisode1Wins = 0, newEpisode1Played = 0;
    for (const auto& [key, r] : at)
    {
        const auto [player, d, index] = key;
        const int e = r->episode, l = r->level;
        if (player == TDPlayer::New)
        {
            ++newPlayed[d];
            newWins[d] += r->won;
            if (e == 1 && d == 1)
                ++newEpisode1Played, newEpisode1Wins += r->won;
            if (d == 0)
            {
                ++newEasy.checked;
                if (!r->won)
                {
                    std::snprintf(line, sizeof line, "level %d-%d on easy is lost by the new player", e, l);
                    newEasy.problems.push_back(line);
                }
            }
            continue;
        }
        ++wins.checked;
        if (!r->won)
        {
            std::snprintf(line, sizeof line, "level %d-%d on %s is lost by the skilled bot", e, l,
                          kDifficultyName[d]);
            wins.problems.push_back(line);
        }
        if (r->idlePlayed)
        {
            ++idle.checked;
            if (r->idleWon)
            {
                std::snprintf(line, sizeof line, "level %d-%d on %s is won without playing", e, l,
                              kDifficultyName[d]);
                idle.problems.push_back(line);
            }
        }
        // A level far dearer than the levels around it is a spike of the curve.
        std::vector<int> around;
        for (int k : {-2, -1, 1, 2})
            if (const TDBotLevelResult* n = find(player, d, index + k))
                around.push_back(n->LivesLost());
        if (around.size() >= 2)
        {
            ++spikes.checked;
            const float limit = 2.0f * Median(around) + 3.0f;
            if (float(r->LivesLost()) > limit)
            {
                std::snprintf(
                    line, sizeof line,
                    "level %d-%d on %s costs the skilled bot %d lives, more than %.1f (its neighbours)", e, l,
                    kDifficultyName[d], r->LivesLost(), limit);
                spikes.problems.push_back(line);
            }
        }
        if (r->won)
        {
            ++economy.checked;
            if (r->Unspent() * 5 > r->Income())
            {
                std::snprintf(line, sizeof line, "level %d-%d on %s leaves %d of %d gold unspent", e, l,
                              kDifficultyName[d], r->Unspent(), r->Income());
                economy.problems.push_back(line);
            }
        }
    }
    // The mean lives the skilled bot lost on five levels in a row from `first` (campaign index);
    // negative when one of them was not played.
    auto meanOfFive = [&find](int d, int first)
    {
        int sum = 0;
        for (int i = first; i < first + 5; ++i)
        {
            const TDBotLevelResult* r = find(TDPlayer::Skilled, d, i);
            if (!r)
                return -1.0f;
            sum += r->LivesLost();
        }
        return float(sum) / 5.0f;
    };
    // Episode 2 may open a little below episode 1's end: the shop and the new towers carry over.
    constexpr float kSeamMargin = 1.0f;
    for (int d = 1; d <= 2; ++d)
    {
        for (int e = 1; e <= 2; ++e)
        {
            float opening = meanOfFive(d, (e - 1) * 20 + 1), closing = meanOfFive(d, (e - 1) * 20 + 16);
            if (opening < 0.0f || closing < 0.0f)
                continue;
            ++rising.checked;
            if (closing <= opening)
            {
                std::snprintf(
                    line, sizeof line,
                    "episode %d on %s: its last five levels cost %.1f lives each, its first five %.1f", e,
                    kDifficultyName[d], closing, opening);
                rising.problems.push_back(line);
            }
        }
        float closing = meanOfFive(d, 16), opening = meanOfFive(d, 21);
        if (opening < 0.0f || closing < 0.0f)
            continue;
        ++seam.checked;
        if (opening < closing - kSeamMargin)
        {
            std::snprintf(line, sizeof line,
                          "on %s episode 2 opens at %.1f lives a level, episode 1 closes at %.1f",
                          kDifficultyName[d], opening, closing);
            seam.problems.push_back(line);
        }
    }
    auto share = [&](TDTarget& target, int won, int played, const char* what, bool ok)
    {
        if (played == 0)
            return;
        target.checked = played;
        if (!ok)
        {
            std::snprintf(line, sizeof line, "the new player wins %d of %d levels %s", won, played, what);
            target.problems.push_back(line);
        }
    };
    share(newNormal, newEpisode1Wins, newEpisode1Played, "of episode 1 on normal",
          newEpisode1Wins * 4 >= newEpisode1Played * 3);
    share(newHard, newWins[2], newPlayed[2], "on hard", newWins[2] * 2 < newPlayed[2]);
    return targets;
}

std::vector<std::string> TDCheckCurve(const std::vector<TDBotLevelResult>& results)
{
    std::vector<std::string> problems;
    for (const TDTarget& target : TDCheckTargets(results))
        problems.insert(problems.end(), target.problems.begin(), target.problems.end());
    return problems;
}
