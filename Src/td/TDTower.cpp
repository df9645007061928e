/*
 * Runs one tower per step as a state machine over Idle, Turning, Pausing, Aiming, Firing, Beaming
 * and WaitingShot, entered through Update. Each Update fades the alpha, stops early while a
 * tower-blocking unit stands on the tower, then lets FollowTarget check and turn towards the
 * current target before the current state's own step runs, and finally ticks the tower's
 * modifiers. Headings are degrees in 0..360 compared in 11.25-degree sectors, 32 per turn. Level()
 * picks the current level record from the base record, and mBonus and the spot's params scale
 * range, damage and income.
 */
#include "TDTower.h"

#include "SheetRecord.h"
#include "TDBullet.h"
#include "TDLevelMap.h"
#include "TDModifiers.h"
#include "TDRandom.h"
#include "TDUnit.h"
#include "TDWorld.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Wraps once only: -400 becomes -40, so callers must keep angles within one turn of the range.
float TDWrapAngle(float angle)
{
    if (angle < 0.0f)
        angle += 360.0f;
    else if (angle >= 360.0f)
        angle -= 360.0f;
    return angle;
}

// base is dereferenced here, so it must not be null; the frame size stays at its default when the
// record has no animations.
TDTower::TDTower(TDWorld& map, const SheetRecord* base, const TDSpot* spot)
    : mSpot(spot), mBase(base), mWorld(map)
{
    if (base->animations)
        mFrameSize = base->animations->FrameSize();
    ClearBonus();
}

TDTower::~TDTower() = default;

const SheetRecord& TDTower::Level() const
{
    return mBase->LevelRecord(mLevelId);
}

void TDTower::ClearBonus()
{
    mBonus.strength = 0.0f;
    mBonus.cooldown = 0.0f;
    mBonus.r = 0.0f;
}

// Example: level r 200, bonus r 40, radius_mult 1.5 gives (240) * 1.5 * 0.5 = 180. A missing spot
// or a multiplier of 0 counts as 1.
float TDTower::Range() const
{
    float m = mSpot ? mSpot->params.Get("radius_mult") : 0.0f;
    if (m == 0.0f)
        m = 1.0f;
    return (mBonus.r + Level().r) * m * 0.5f;
}

float TDTower::AnimationLength(const SheetRecord& record, const char* name) const
{
    if (record.fps <= 0.0f)
        return 0.0f; // no frame rate: the animation takes no time rather than forever
    return float(record.FrameCount(name)) / record.fps;
}

// The tower is blocked while any living unit whose record has blocktower has its drawn position
// within half that unit's own r of the tower.
bool TDTower::IsBlocked() const
{
    for (const auto& unit : mWorld.Units())
    {
        const SheetRecord* rec = unit->Record();
        if (unit->mAlive && rec && rec->blocktower && TDDistance(unit->mDrawPos, mPos) <= rec->r * 0.5f)
            return true;
    }
    return false;
}

// Cleared first so a level change never keeps the modifiers of the previous level; the income
// modifier is given the level's cooldown.
void TDTower::RebuildModifiers()
{
    mModifiers.clear();
    const SheetRecord& level = Level();
    if (level.goldIncome > 0)
        mModifiers.push_back(std::make_unique<GoldIncomerModifier>(this, level.cooldown));
    if (level.towerBoost)
        mModifiers.push_back(std::make_unique<MagicTowerBoost>(mWorld, this));
}

// With a current unit, keeps it only while it is within Range() + extra and not dying. Otherwise
// collects living, in-range units (ground towers skip air units). The focused unit wins at once,
// an air-capable tower takes the first air unit, and otherwise the weakest unit is chosen, or the
// nearest when the weakest is unhurt.
TDUnit* TDTower::FindTarget(TDUnit* current, float extra)
{
    if (current)
    {
        if (TDDistance(mPos, current->mPos) < Range() + extra)
            return current->IsDying() ? nullptr : current;
        return nullptr;
    }
    const SheetRecord& level = Level();
    float range = Range();
    std::vector<TDUnit*> candidates;
    for (const auto& unitPtr : mWorld.Units())
    {
        TDUnit* unit = unitPtr.get();
        // Dying units are no targets: a tower would lock onto the corpse with the lowest health.
        if (!unit->mAlive || unit->IsDying() || !unit->Record())
            continue;
        if (TDDistance(mPos, unit->mPos) >= range)
            continue;
        if (unit->Record()->air && !level.air)
            continue;
        if (unit == mWorld.Focus())
            return unit;
        candidates.push_back(unit);
    }
    if (candidates.empty())
        return nullptr;
    if (level.air)
        for (TDUnit* unit : candidates)
            if (unit->Record()->air)
                return unit;
    // A stable sort keeps world order among equal healths, so ties go to the unit listed first.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const TDUnit* a, const TDUnit* b) { return a->mHealth < b->mHealth; });
    // Example: healths 30 of 50 and 50 of 50 sort to 30 first, which is hurt and is returned. When
    // the weakest is at full health the choice falls to distance instead.
    if (candidates[0]->mHealth != candidates[0]->MaxHealth())
        return candidates[0];
    TDUnit* nearest = nullptr;
    float best = 0.0f;
    for (TDUnit* unit : candidates)
    {
        // Distance here uses the drawn position, while the range test above uses mPos.
        float d = TDDistanceSq(unit->mDrawPos, mPos);
        if (!nearest || d < best)
            nearest = unit, best = d;
    }
    return nearest;
}

void TDTower::SetHeading(TDVec2 point)
{
    TDVec2 d = point - mPos;
    // The two lines together give atan2(dx, dy) in 0..360: a target straight along +y gives 0, one
    // along +x gives 90, and one along -x gives -90 + 90 = 0, then + 270 = 270.
    float h = std::atan2(d.x, d.y) * 180.0f / std::numbers::pi_v<float> + 90.0f;
    h = h >= 90.0f ? h - 90.0f : h + 270.0f;
    // The target angle changes only when the new heading falls in another 11.25-degree sector, so
    // small moves inside a sector do not restart the turn.
    if (std::floor(h / 11.25f) != std::floor(mTargetAngle / 11.25f))
        mTargetAngle = h;
    mTargetAngle = std::floor(mTargetAngle);
}

bool TDTower::Aligned() const
{
    // Both angles are rounded to the nearest sector index. Example: 10 gives int(1.39) = 1 and 17
    // gives int(2.01) = 2, so they are not aligned.
    return static_cast<int>(mTargetAngle / 11.25f + 0.5f) == static_cast<int>(mAngle / 11.25f + 0.5f);
}

void TDTower::Turn(float dt)
{
    float sign;
    // Picks the shorter way round. Example: angle 350, target 10: 10 + 360 - 350 = 20 < 180, so
    // sign is +1 and remaining is 10 - 350 + 360 = 20.
    if (mTargetAngle >= mAngle)
        sign = mAngle + 360.0f - mTargetAngle < 180.0f ? -1.0f : 1.0f;
    else
        sign = mTargetAngle + 360.0f - mAngle < 180.0f ? 1.0f : -1.0f;
    float remaining = sign > 0.0f ? mTargetAngle - mAngle : mAngle - mTargetAngle;
    if (remaining < 0.0f)
        remaining += 360.0f;
    // The tower turns 360 degrees per second. With dt 0.05 the step is 18 < 20, so the angle
    // becomes 368 and wraps to 8. A step that covers what remains snaps exactly onto the target.
    float step = 360.0f * dt;
    if (step >= remaining)
        mAngle = mTargetAngle;
    else
        mAngle += sign * step;
    mAngle = TDWrapAngle(mAngle);
}

void TDTower::RefreshDirection()
{
    // Sector indices run the other way from the angle. Example: angle 100 gives floor(8.89) = 8,
    // so the direction is 23; angles below 11.25 give 31.
    mDirection = 31 - static_cast<int>(std::floor(mAngle / 11.25f));
    if (mDirection < 0)
        mDirection = 31;
}

void TDTower::Update(float dt)
{
    UpdateFade();
    if (IsBlocked())
    {
        // The disable effect plays only on the step the tower becomes blocked. While blocked, the
        // cooldown, target and modifiers are all frozen.
        if (!mBlocked)
        {
            mBlocked = true;
            mWorld.Effect("td/disabletower", mPos);
        }
        return;
    }
    mBlocked = false;

    const SheetRecord& level = Level();
    // The cooldown counts down on every unblocked step whatever the state, so it can go negative
    // while the tower waits for a target.
    mCooldown -= dt;
    FollowTarget(dt);
    switch (mState)
    {
    case Idle:
        UpdateIdle(level, dt);
        break;
    case Turning:
        UpdateTurning(dt);
        break;
    case Firing:
        UpdateFiring(level, dt);
        break;
    case Aiming:
        UpdateAiming(level, dt);
        break;
    case Beaming:
        UpdateBeaming(dt);
        break;
    case Pausing:
        UpdatePausing(dt);
        break;
    case WaitingShot:
    default:
        break;
    }
    // States that change mAngle directly are wrapped here once per step.
    mAngle = TDWrapAngle(mAngle);
    UpdateModifiers(dt);
}

// Fades in when built and out when sold.
void TDTower::UpdateFade()
{
    // Uses the world's last step rather than dt. Once either end is passed the alpha is clamped
    // and the rate is zeroed, so a fade at 1.5 per second takes about 0.67 s and then stops.
    mAlpha += mAlphaRate * mWorld.LastStep();
    if (mAlpha > 1.0f || mAlpha < 0.0f)
    {
        mAlpha = std::clamp(mAlpha, 0.0f, 1.0f);
        mAlphaRate = 0.0f;
    }
}

// Turns towards the target, lets go of one out of reach, and fires once aligned and loaded.
void TDTower::FollowTarget(float dt)
{
    if (!mTarget)
    {
        // A sweeping or pausing tower breaks off as soon as anything is in reach, and its cooldown
        // is cleared so it can shoot at once.
        if ((mState == Turning || mState == Pausing) && FindTarget(nullptr, 0.0f))
        {
            mState = Idle;
            mCooldown = 0.0f;
        }
    }
    else if (mState != Beaming && mState != WaitingShot)
    {
        SetHeading(mTarget->mDrawPos);
        // A target that left the range or is dying is let go, and the heading is frozen at the
        // current angle.
        if (FindTarget(mTarget, 0.0f) != mTarget)
        {
            mAnimTime = 0.0f;
            ReleaseTarget();
            mTargetAngle = mAngle;
        }
        if (!Aligned())
            Turn(dt);
        else if (mState == Aiming)
        {
            mAngle = mTargetAngle;
            if (mCooldown <= 0.0f)
            {
                mAnimTime = 0.0f;
                mState = Firing;
            }
        }
    }
}

// Looks for a target (a rotating tower without one sweeps around) and starts aiming at it.
void TDTower::UpdateIdle(const SheetRecord& level, float dt)
{
    if (!level.rotating)
    {
        // Non-rotating towers loop their idle animation; with no frame rate the length is 0 and
        // the time resets on every step.
        mAnimTime += dt;
        if (mAnimTime >= AnimationLength(level, "idle"))
            mAnimTime = 0.0f;
    }
    TDUnit* found = FindTarget(nullptr, 0.0f);
    // A rotating tower with nothing in reach starts a sweep to a random heading and leaves Idle.
    if (!found && level.rotating)
    {
        mState = Turning;
        mTargetAngle = Random01() * 360.0f;
        mCooldown = 0.0f;
    }
    // A level with strength -1 never takes a target.
    if (level.strength == -1.0f)
        return;
    // With no current unit FindTarget ignores its extra distance; a new target is taken only when
    // the tower has none.
    if (TDUnit* candidate = FindTarget(nullptr, 100.0f); candidate && !mTarget)
    {
        SetHeading(candidate->mDrawPos);
        mState = Aiming;
        mAnimTime = 0.0f;
        mTarget = candidate;
    }
}

// A sweep of a rotating tower with nothing in reach, then a pause.
void TDTower::UpdateTurning(float dt)
{
    if (Aligned())
    {
        // A finished sweep is followed by a 3-second pause held in mCooldown.
        mState = Pausing;
        mCooldown = 3.0f;
    }
    else
    {
        mTargetAngle = TDWrapAngle(mTargetAngle);
        Turn(dt);
    }
}

// The shot goes when the blast animation ends (for a rotating tower, after four frames).
void TDTower::UpdateFiring(const SheetRecord& level, float dt)
{
    // A non-rotating tower fires when the blast animation has run. Its cooldown is the level
    // cooldown minus the bonus cooldown, so a bonus makes it shoot sooner.
    mAnimTime += dt;
    if (!level.rotating)
    {
        float length = AnimationLength(level, "blast");
        if (mAnimTime > length)
        {
            Fire();
            mCooldown = level.cooldown - mBonus.cooldown;
            // Ammo 2003 holds the last blast frame in WaitingShot with no target. Nothing in this
            // file leaves that state, and Update does nothing for it.
            if (level.ammoid == 2003)
            {
                mState = WaitingShot;
                mTarget = nullptr;
                mAnimTime = length;
            }
            else
            {
                mAnimTime = 0.0f;
                // A teleport level keeps its target and moves to Beaming; other levels drop the
                // target and look again.
                if (level.teleport)
                    mState = Beaming;
                else
                {
                    mState = Idle;
                    mTarget = nullptr;
                }
            }
        }
    }
    else if (mAnimTime > (level.fps > 0.0f ? 4.0f / level.fps : 0.0f))
    {
        mAnimTime = 0.0f;
        mState = Idle;
        Fire();
        mCooldown = level.cooldown - mBonus.cooldown;
        mTarget = nullptr;
    }
}

void TDTower::UpdateAiming(const SheetRecord& level, float dt)
{
    if (!level.rotating)
    {
        mAnimTime += dt;
        if (mAnimTime >= level.fps * float(mBase->FrameCount("idle")))
            mAnimTime = 0.0f;
    }
    // The target is lost, or is out of reach or dying: the tower goes back to Idle.
    if (!mTarget || FindTarget(mTarget, 0.0f) != mTarget)
    {
        mState = Idle;
        ReleaseTarget();
        mTargetAngle = mAngle;
    }
}

// A beam holds its target until the target leaves the range; then the target walks on.
void TDTower::UpdateBeaming(float dt)
{
    mAnimTime += dt;
    // mBeam stays set for 0.2 s of beaming, which keeps Fire from starting a second beam
    // meanwhile.
    if (mAnimTime > 0.2f)
        mBeam = false;
    if (!mTarget || FindTarget(mTarget, 0.0f) != mTarget)
    {
        if (mTarget)
        {
            // Removes every modifier this tower put on the unit before releasing it, so the hold
            // does not outlive the beam.
            mTarget->RemoveModifiersOf(this);
            if (!mTarget->IsDying()) // a target killed in the beam goes on dying
                mTarget->mState = TDUnit::Walking;
        }
        mAnimTime = 0.0f;
        mState = Idle;
        mCooldown = 0.0f;
        ReleaseTarget();
        mTargetAngle = mAngle;
    }
}

void TDTower::UpdatePausing(float dt)
{
    mCooldown -= dt;
    // The pause ends when its cooldown runs out or as soon as a target is in reach.
    if (mCooldown <= 0.0f || FindTarget(nullptr, 0.0f))
    {
        mState = Idle;
        mCooldown = 0.0f;
    }
}

void TDTower::UpdateModifiers(float dt)
{
    // Active modifiers update first; the erase then also drops the ones that turned inactive
    // during this update.
    for (auto& modifier : mModifiers)
        if (modifier->mActive)
            modifier->Update(nullptr, dt);
    std::erase_if(mModifiers, [](const auto& m) { return !m->mActive; });
}

void TDTower::Fire()
{
    // Without a target no sound plays and nothing is fired.
    if (!mTarget)
        return;
    const SheetRecord& level = Level();
    RefreshDirection();
    mWorld.PlaySound("tower" + std::to_string(level.id) + "shot");
    // Every level except a teleport level with speed -1 fires a bullet that the world owns.
    if (level.speed != -1.0f || !level.teleport)
    {
        mWorld.AddBullet(std::make_unique<TDBullet>(mWorld, this, mTarget));
        return;
    }
    // A beam is not restarted while one is drawn or the unit is already held.
    if (mBeam || mTarget->mState == TDUnit::Held)
        return;
    mBeam = true;
    mWorld.Effect("t_line", mPos);
    mTarget->mState = TDUnit::Held;
    mTarget->mAnimTime = 0.0f;
    // The beam hits through a temporary bullet that lives only for this call, as a direct hit.
    TDBullet beam(mWorld, this, mTarget);
    mTarget->Hit(beam, true);
}

void TDTower::ReleaseTarget()
{
    mTarget = nullptr;
    mState = Idle;
    mBeam = false;
}

int TDTower::Income() const
{
    // The shop upgrades apply through UpgradedRecord. Unlike Range, a missing spot or a multiplier
    // of 0 gives 0. Example: income 10 with income_mult 1.25 gives 12.5, truncated to 12.
    SheetRecord upgraded = mWorld.UpgradedRecord(Level());
    float m = mSpot ? mSpot->params.Get("income_mult") : 0.0f;
    return static_cast<int>(float(upgraded.goldIncome) * m);
}

void TDTower::GiveIncome()
{
    const SheetRecord& level = Level();
    // Levels without income do nothing, not even a sound.
    if (level.goldIncome < 1)
        return;
    mWorld.PlaySound("tower" + std::to_string(level.id) + "shot");
    int income = Income();
    mWorld.OnIncome(income);
    mWorld.Popup(4, "+" + std::to_string(income), mPos);
    // Puts the tower into Firing; with no target, Fire returns at once.
    mState = Firing;
}
