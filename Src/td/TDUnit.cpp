/*
 * Models one enemy unit that is built from a wave record, walks its route of map points link by
 * link along quadratic curves, takes hits from towers and pays gold when it dies. Update runs the
 * fade, the death and special poses, drops spent modifiers and calls Move for walking or held
 * units. EnterLink caches the current and next link curves that Move, LanePoint and Normal sample,
 * so mRoute and mRouteIndex must be set before it is called. A unit whose kind has no level record
 * is removed on its first Update.
 */
#include "TDUnit.h"

#include "SheetRecord.h"
#include "TDBullet.h"
#include "TDLevelMap.h"
#include "TDModifiers.h"
#include "TDRandom.h"
#include "TDTower.h"
#include "TDWorld.h"

#include <algorithm>
#include <cmath>

TDUnit::TDUnit(TDWorld& map, TDWaveUnit* record, const TDPoint* spawn) : mWorld(map)
{
    mRecord = record;
    // mUpgrade counts from 1; the level is clamped to 0 for the record lookup.
    mLevel = record->mUpgrade - 1;
    mBaseRecord = map.FindRecord(record->mId);
    mLevelRecord = mBaseRecord ? &mBaseRecord->LevelRecord(std::max(mLevel, 0)) : nullptr;
    if (mLevelRecord)
    {
        mHealth = MaxHealth();
        int frames = mLevelRecord->FrameCount("walk");
        mWalkLength = AnimationLength("walk");
        float phase = Random01();
        // Starts at a random phase of the walk cycle, so units spawned together do not animate in
        // step; with no frame rate it starts at 0.
        mAnimTime = mLevelRecord->fps > 0.0f ? phase * (float(frames) / mLevelRecord->fps) : 0.0f;
        if (mLevelRecord->animations)
            mFrameSize = mLevelRecord->animations->FrameSize();
    }
    mSpawnPoint = spawn;
    if (spawn)
        mPos = mDrawPos = mPrevPos = {spawn->x, spawn->y};
}

TDUnit::~TDUnit() = default;

int TDUnit::KindId() const
{
    return mRecord ? mRecord->mId : 0;
}

float TDUnit::MaxHealth() const
{
    if (!mLevelRecord)
        return 0.0f;
    return mWorld.UnitMaxHealth(*mLevelRecord);
}

float TDUnit::AnimationLength(const char* name) const
{
    if (!mLevelRecord || mLevelRecord->fps <= 0.0f)
        return 0.0f; // no frame rate: the animation takes no time rather than forever
    return float(mLevelRecord->FrameCount(name)) / mLevelRecord->fps;
}

bool TDUnit::AddModifier(std::unique_ptr<TDModifier> modifier)
{
    // Only one Ordinary modifier per owning tower is allowed: a second one is refused and false is
    // returned. Other kinds are always added.
    if (modifier->mKind == TDModifier::Ordinary)
        for (const auto& m : mModifiers)
            if (m->mKind == TDModifier::Ordinary && m->mOwner == modifier->mOwner)
                return false;
    mModifiers.push_back(std::move(modifier));
    return true;
}

void TDUnit::RemoveModifiersOf(const TDTower* tower)
{
    // Removes every modifier the tower owns, whatever its kind or state.
    std::erase_if(mModifiers, [&](const auto& m) { return m->mOwner == tower; });
}

void TDUnit::EnterLink()
{
    // The link is cleared first, so a unit at or past its last point has no link and Move leaves
    // it standing.
    mLink = nullptr;
    if (mRouteIndex < 0 || mRouteIndex + 1 >= static_cast<int>(mRoute.size()))
        return;
    if (const TDPoint* a = mWorld.LevelMap().FindPoint(mRoute[mRouteIndex]))
        mUpper = a->params.Get("upper");
    mLink = mWorld.LevelMap().FindLink(mRoute[mRouteIndex], mRoute[mRouteIndex + 1]);
    mCurve = MakeCurve(mLink, mRoute[mRouteIndex]);
    // The next curve is kept only when there is a further link; otherwise it stays invalid and
    // NormalAt does not use it.
    mNextCurve = Curve();
    if (mRouteIndex + 2 < static_cast<int>(mRoute.size()))
        mNextCurve = MakeCurve(mWorld.LevelMap().FindLink(mRoute[mRouteIndex + 1], mRoute[mRouteIndex + 2]),
                               mRoute[mRouteIndex + 1]);
}

TDUnit::Curve TDUnit::MakeCurve(const TDLink* link, int from) const
{
    Curve curve;
    if (!link)
        return curve;
    const TDPoint* a = mWorld.LevelMap().FindPoint(from);
    // A link may be stored in either direction; the curve always runs from `from` to the link's
    // other end.
    const TDPoint* b = mWorld.LevelMap().FindPoint(link->sid == from ? link->eid : link->sid);
    // A missing link or end point gives an invalid curve, which samples as the origin.
    if (!a || !b)
        return curve;
    curve.a = {a->x, a->y};
    curve.k = {link->anchorX, link->anchorY};
    curve.b = {b->x, b->y};
    curve.valid = true;
    return curve;
}

// The same arithmetic as TDLevelMap::Position, so cached and looked-up curves agree to the bit.
TDVec2 TDUnit::Curve::At(float t) const
{
    if (!valid)
        return {};
    float u = 1.0f - t;
    // Quadratic Bezier with control point k: t 0.5 gives 0.25a + 0.5k + 0.25b. Values of t above 1
    // extrapolate past b.
    return {u * u * a.x + 2.0f * t * u * k.x + t * t * b.x, u * u * a.y + 2.0f * t * u * k.y + t * t * b.y};
}

void TDUnit::Damage(float amount)
{
    // A dying unit takes no damage and plays no hit sound.
    if (mState == Dying)
        return;
    // Starts the hit timer, which Update counts down to 0.
    mHitTimer = 2.5f;
    mHealth -= amount;
    mWorld.PlaySound("enemy" + std::to_string(KindId()) + "hit");
}

void TDUnit::Die()
{
    // Dereferences mLevelRecord without a check, so it is only valid for a unit with a level
    // record.
    const SheetRecord& rec = *mLevelRecord;
    if (rec.carrier)
        ReleaseCarried();
    mState = Dying;
    mDied = true;
    mWorld.PlaySound("enemy" + std::to_string(KindId()) + "die");
    float bonus = 0.0f;
    for (const auto& tower : mWorld.Towers())
        if (tower->Level().goldIncome > 0 && TDDistance(tower->mPos, mDrawPos) <= tower->Range())
            bonus += tower->Level().health / 100.0f;
    float cost = rec.cost;
    float goldBonus = std::floor(cost * mWorld.GoldBonus());
    float towerBonus = std::trunc(cost * bonus + 0.5f);
    // Example: cost 10, GoldBonus 0.25, one gold tower with health 50: floor(2.5) = 2, trunc(10 *
    // 0.5 + 0.5) = 5, so 10 + 2 + 5 = 17 gold.
    int gold = static_cast<int>(goldBonus + towerBonus + cost);
    mWorld.OnUnitKilled(*this, gold);
    mWorld.Popup(4, "+ " + std::to_string(gold), mDrawPos);
    // Fades out at 1.5 per second while the death animation runs.
    mAlphaRate = -1.5f;
    mAnimTime = 0.0f;
}

void TDUnit::Update(float dt)
{
    if (!mLevelRecord)
    {
        mAlive = false; // a kind the sheets do not know cannot walk
        return;
    }
    const SheetRecord& rec = *mLevelRecord;
    mHitTimer = std::max(0.0f, mHitTimer - dt);
    if (mAlphaRate != 0.0f)
    {
        mAlpha += dt * mAlphaRate;
        if (mAlpha > 1.0f)
            mAlpha = 1.0f, mAlphaRate = 0.0f;
        else if (mAlpha < 0.0f)
            mAlpha = 0.0f, mAlphaRate = 0.0f;
    }

    // A unit dies once: whatever changed its pose since, it goes on dying and pays nothing more.
    if (mDied)
        mState = Dying;
    else if (mHealth <= 0.0f)
    {
        Die();
        return;
    }

    // The animation stands still for a unit slowed to a halt, unless it is dying.
    if (rec.speed - mSlow > 0.0f || mState == Dying)
        mAnimTime += dt;
    if (mState == Dying)
    {
        // Dying air units drift at 50 by 80 per second.
        if (rec.air)
            mDrift = mDrift + TDVec2{50.0f, 80.0f} * dt;
        // The unit is removed when its death animation ends, or at once when it has none.
        if (rec.FrameCount("death") == 0 || mAnimTime >= AnimationLength("death"))
        {
            mAlive = false;
            mAnimTime = 0.0f;
        }
    }
    else if (mState == Special)
    {
        // Without "special" frames the ability's pose ends at once; otherwise the unit would stand forever.
        if (rec.FrameCount("special") == 0 || mAnimTime >= AnimationLength("special"))
        {
            mState = Walking;
            mAnimTime = 0.0f;
        }
    }
    else if (mAnimTime >= mWalkLength)
        mAnimTime = 0.0f;
    // Dropping spent modifiers here keeps the list from growing with ones that no longer act.
    std::erase_if(mModifiers, [](const auto& m) { return !m->mActive; });

    // Held units still call Move; their speed and slow decide whether they advance.
    if (mState == Walking || mState == Held)
        Move(dt);
}

TDVec2 TDUnit::Normal(float t) const
{
    // t is clamped to 1 so that the sample stays on the current curve's end.
    float t1 = std::min(t, 1.0f);
    return NormalAt(t1, mCurve.At(t1));
}

TDVec2 TDUnit::NormalAt(float t1, TDVec2 p1) const
{
    if (!mLink)
        return {};
    // The tangent is a finite difference 0.01 ahead. Near the link's end it is taken from the next
    // curve, so the normal turns smoothly into the next link.
    float u = t1 + 0.01f;
    TDVec2 d = mCurve.At(u) - p1;
    if (u >= 1.0f && mRouteIndex + 2 < static_cast<int>(mRoute.size()) && mNextCurve.valid)
        d = mNextCurve.At(u - 1.0f) - p1;
    float len = d.Length();
    if (len == 0.0f)
        return {};
    // The left perpendicular of unit length: a direction of (1, 0) gives (0, 1). A zero-length
    // difference gives no offset.
    return {-d.y / len, d.x / len};
}

TDVec2 TDUnit::LanePoint(float t, float offset) const
{
    TDVec2 p = mCurve.At(t);
    if (offset == 0.0f)
        return p; // the centre line: the normal would add nothing
    return p + (t <= 1.0f ? NormalAt(t, p) : Normal(t)) * offset;
}

void TDUnit::Move(float dt)
{
    const SheetRecord& rec = *mLevelRecord;
    // Segment time grows even when the unit cannot move.
    mSegmentTime += dt;
    if (mRouteIndex + 1 >= static_cast<int>(mRoute.size()))
        return;
    const TDPoint* b = mWorld.LevelMap().FindPoint(mRoute[mRouteIndex + 1]);
    if (!b)
        return;

    if (rec.straight)
    {
        // A straight unit counts as arrived when it is within 50 of the first goal.
        if (const TDPoint* goal = mWorld.LevelMap().FirstGoal();
            goal && TDDistance(mDrawPos, {goal->x, goal->y}) < 50.0f)
            mWorld.OnUnitReachedGoal(*this);
        mFacingLeft = b->x - mPos.x < 0.0f;
        TDVec2 toB = TDVec2{b->x, b->y} - mPos;
        float step = rec.speed * dt;
        mPrevPos = mPos;
        // Snaps onto the point when it is within one step, so the unit never overshoots it.
        mPos = toB.Length() <= step ? TDVec2{b->x, b->y} : mPos + toB.Normalised() * step;
        mDirection = (mPos - mPrevPos).Normalised();
        mDrawPos = mPos;
        return;
    }

    if (!mLink)
        return; // the route names points no link joins: the unit stands
    // The lane offset follows the record's mY: -65 gives 0, 0 gives -20 and -130 gives 20.
    float offset = (-mRecord->mY - 65.0f) / 65.0f * 20.0f;
    // Slow is subtracted from speed; at 0 or below the unit keeps its t but its positions are
    // still refreshed.
    float s = dt * (rec.speed - mSlow);
    float t = mProgress;
    if (s > 0.0f)
    {
        float walked = 0.0f;
        TDVec2 prev = LanePoint(t, offset);
        // Past the link's end the rest of the distance is lost, so stop there; this also ends the
        // walk on a degenerate link whose curve has no length.
        while (walked < s && t <= 1.0f)
        {
            t += 0.0001f;
            TDVec2 q = LanePoint(t, offset);
            // Distance is measured along the unit's own lane, so on a bend an outer lane advances
            // t more slowly than the centre line for the same speed.
            walked += TDDistance(q, prev);
            prev = q;
        }
    }
    if (t <= 1.0f)
    {
        mProgress = t;
        mPrevPos = mPos;
        mPos = mCurve.At(t);
        mDirection = (mPos - mPrevPos).Normalised();
        TDVec2 n = Normal(t);
        // The unit faces left only when the normal points clearly up (y at or below -0.05), which
        // avoids flipping on nearly level stretches.
        mFacingLeft = n.y <= -0.05f;
        // mPos stays on the centre curve; only the drawn position is shifted onto the lane.
        mDrawPos = mPos + n * offset;
        return;
    }
    mRouteIndex += 1;
    mProgress = 0.0f;
    mSegmentTime = 0.0f;
    // Past a link's end the unit enters the next link, or reaches the goal and is removed when the
    // route is done.
    if (mRouteIndex + 1 < static_cast<int>(mRoute.size()))
        EnterLink();
    else
    {
        mWorld.OnUnitReachedGoal(*this);
        mAlive = false;
    }
}

void TDUnit::Hit(TDBullet& bullet, bool direct)
{
    // A unit already at 0 health, or a bullet with no tower, does nothing.
    if (mHealth <= 0.0f || !bullet.mTower)
        return;
    TDTower& tower = *bullet.mTower;
    const SheetRecord& level = tower.Level();
    const SheetRecord* ammo = bullet.Ammo();
    float ammoR = ammo ? ammo->r : 0.0f;
    // damage_mult is added to the strength, not multiplied by it.
    float d = tower.mBonus.strength + level.strength +
              (tower.mSpot ? tower.mSpot->params.Get("damage_mult") : 0.0f);
    if (!direct)
    {
        // An ammo row without a radius has no fall-off area: nothing reaches beyond the direct hit.
        float k = ammoR > 0.0f ? std::max(0.0f, (ammoR - TDDistance(bullet.mPos, mDrawPos)) / ammoR) : 0.0f;
        d *= k;
    }
    // Ice and stone units shrug off damage-over-time and stun towers entirely, including the
    // direct damage, and show a popup instead.
    if (mLevelRecord && (mLevelRecord->ice || mLevelRecord->stone) && (level.dot || level.stun))
    {
        mWorld.Popup(2, "", mDrawPos - TDVec2{0.0f, 20.0f});
        return;
    }
    if (level.teleport)
        AddModifier(std::make_unique<HoldAndTeleport>(mWorld, &tower));
    if (level.dot)
        AddModifier(std::make_unique<DotModifier>(mWorld, "health", 0.5f, 2.0f, &tower, 0.9f));
    if (level.stun)
        AddModifier(std::make_unique<StunModifier>(3.0f, &tower));
    if (level.hold)
        AddModifier(std::make_unique<HoldModifier>(3.0f, &tower));
    if (level.firesplash)
        mWorld.AddAreaModifier(std::make_unique<FireSplashModifier>(mWorld, mPos, 64.0f, 1.0f, 10.0f));
    // Splash happens only on direct hits, so the Hit calls it makes with direct false never splash
    // again.
    if (level.splash && direct)
    {
        mWorld.AddAreaModifier(std::make_unique<AreaDamageModifier>(mPos, 100.0f));
        for (TDUnit* other : mWorld.UnitsInRadius(mPos.x, mPos.y, ammoR))
            if (other != this)
                other->Hit(bullet, false);
    }
    Damage(d);
}

void TDUnit::ReleaseCarried()
{
    TDWaveProto* wave = mRecord->mWave;
    // A route index past the end, or a missing point, releases nothing.
    if (mRouteIndex >= static_cast<int>(mRoute.size()))
        return;
    const TDPoint* point = mWorld.LevelMap().FindPoint(mRoute[mRouteIndex]);
    if (!point)
        return;
    for (int i = 1; i <= 3; ++i)
    {
        // Each released unit gets a lane between -120 and 0.
        float lane = -Random01() * 120.0f;
        Random01(); // drawn and not used
        TDWaveUnit* record = wave->AddReleased(11, mLevel + 1, lane);
        TDUnit* unit = mWorld.SpawnUnit(*record, *point);
        if (!unit)
            continue;
        record->mState = TDWaveUnit::Alive;
        unit->mRouteIndex = mRouteIndex;
        // Each released unit starts 0.1 further back along the link than the one before it.
        unit->mProgress = mProgress - float(i) * 0.1f;
        unit->mSpawnPoint = mSpawnPoint;
        unit->mRoute = mRoute;
        unit->mSegmentTime = mSegmentTime;
        unit->mPos = mPos;
        unit->mDrawPos = mDrawPos;
        // Route state is copied first, because EnterLink builds the curves from mRoute and
        // mRouteIndex.
        unit->EnterLink();
    }
}
