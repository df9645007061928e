#include "TDLevelView.h"

#include "TDAmbientEffect.h"
#include "TDAnimatedSprite.h"
#include "TDArtLibrary.h"
#include "TDBeamParticle.h"
#include "TDDrawEntry.h"
#include "TDEffect.h"
#include "TDMapArt.h"
#include "TDMarkerLayout.h"

#include "Core/Base/Format.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Core/Resource/ResourceManager.h"
#include "LocalStrings.h"
#include "td/TDMap.h"
#include "td/TDModifiers.h"
#include "td/TDResources.h"
#include "td/TDSpellTable.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

namespace
{
constexpr float kHealthBarWidth = 32.0f;
constexpr float kHealthBarHeight = 5.0f;
constexpr float kHealthBarGap = 6.0f; // between the bar and the top of the unit's picture
constexpr float kIconSpacing = 33.0f;
constexpr float kGemFps = 8.0f;
constexpr float kSpriteFps = 20.0f;
constexpr int kLobbedAmmo = 2003;
constexpr float kSpellSpriteDelays[] = {0.0f, 0.5f, 0.75f};

// Open, bought-with-gold and bought-with-gems spots; the second episode's wear snow.
const std::string kSpotPictures[2][3] = {{"spots/s", "spots/g", "spots/p"},
                                         {"spots/ws", "spots/wg", "spots/wp"}};

// A spot's picture in an episode; the first episode's where the episode has none of its own.
const std::string& SpotPicture(int episode, int kind)
{
    const std::string& own = kSpotPictures[std::clamp(episode, 0, 1)][kind];
    const TDFrame rect = TDResources::Instance().LayerRect("td/spots", own);
    return rect.width > 0 && rect.height > 0 ? own : kSpotPictures[0][kind];
}

// Looping effects the simulation starts and never stops by name: each loops while the kind of thing
// it shows lasts (a boost, a shaman's portal, a unit being held for teleporting).
enum Hold
{
    HoldNone = 0,
    HoldBoost,
    HoldShamanPortal,
    HoldTeleport,
    HoldCount
};

Hold HoldOf(const std::string& name)
{
    if (name == "hammer")
        return HoldBoost;
    if (name == "portal_1")
        return HoldTeleport;
    if (name.rfind("portal", 0) == 0)
        return HoldShamanPortal;
    return HoldNone;
}

// Effects that lie over the HUD with the muzzle flashes, run on the game's clock.
bool IsMuzzleEffect(const std::string& name)
{
    return name == "hammer" || name.rfind("muzzle", 0) == 0;
}

const TDAnimationSet* SpriteSet(const std::string& name)
{
    // "td/x" names the set of the sprite "x", as the simulation's resources name them.
    std::string psd = name.rfind("td/", 0) == 0 ? name.substr(3) : name;
    return TDResources::Instance().GetAnimationSet(-1, psd, "");
}

int FrameIndex(float time, float fps, int count, bool loop)
{
    if (count <= 0)
        return -1;
    int f = fps > 0.0f ? static_cast<int>(time * fps) : 0;
    if (f < 0)
        f = 0;
    return loop ? f % count : std::min(f, count - 1);
}

TDBox ToBox(const TDFrame& f)
{
    return {float(f.x), float(f.y), float(f.width), float(f.height)};
}

// The HUD's plaques: the counters, the controls and the spell tray.
std::vector<TDBox> HudFrames()
{
    std::vector<TDBox> boxes;
    for (const char* name : {"frame_counters", "frame_controls", "frame_spells"})
    {
        TDFrame f = TDResources::Instance().LayerRect("td/ui", name);
        if (f.width > 0 && f.height > 0)
            boxes.push_back(ToBox(f));
    }
    return boxes;
}
} // namespace

struct TDLevelView::Impl
{
    struct SpotArt
    {
        std::vector<std::pair<const render::Image*, TDVec2>> icons; // image and top-centre
    };
    struct BeamTrack
    {
        const TDTower* tower = nullptr; // compared only; null once the tower let go or is gone
        std::unique_ptr<TDBeamParticle> beam;
    };
    struct BulletTrack
    {
        const TDBullet* bullet = nullptr; // compared only
        const TDTower* tower = nullptr;
        TDVec2 aim;
        std::unique_ptr<TDEffect> trail;
        bool seen = false;
    };

    std::unique_ptr<TDArtLibrary> library;
    render::Render* render = nullptr;

    // Pictures used every frame, looked up once per level start (spots differ by episode).
    bool artCached = false;
    int episode = 0;
    const render::Image* spotImages[3] = {};
    const render::Image* gemShadow = nullptr;
    const render::Image* hintImage = nullptr;
    const TDAnimationSet* blockedSet = nullptr;
    const TDAnimationSet* focusSet = nullptr;
    const TDAnimationSet* gemSet = nullptr;
    const TDAnimationSet* fireSet = nullptr;
    std::string blockedAnimation, focusAnimation, gemAnimation;

    void CacheArt()
    {
        artCached = true;
        for (int kind = 0; kind < 3; ++kind)
            spotImages[kind] = library->LayoutImage("td/spots", SpotPicture(episode, kind));
        gemShadow = library->LayoutImage("td/shadows", "shadows/money_shadow");
        hintImage = library->LayoutImage("td/ui", "ui/wave_hint");
        blockedSet = SpriteSet("td/disabletower");
        focusSet = SpriteSet("td/enemy_spot");
        gemSet = SpriteSet("td/crystall");
        fireSet = SpriteSet("td/tower3_1b");
        blockedAnimation = blockedSet ? TDArtLibrary::SpriteAnimation(*blockedSet) : "";
        focusAnimation = focusSet ? TDArtLibrary::SpriteAnimation(*focusSet) : "";
        gemAnimation = gemSet ? TDArtLibrary::SpriteAnimation(*gemSet) : "";
    }
    TDMapArt art;
    std::vector<SpotArt> spots;

    std::vector<std::unique_ptr<TDEffect>> emitters;
    std::vector<std::unique_ptr<TDEffect>> muzzle;
    std::vector<std::unique_ptr<TDEffect>> impacts;
    std::vector<std::unique_ptr<TDAmbientEffect>> ambient;
    std::vector<std::unique_ptr<TDAnimatedSprite>> sprites;
    std::vector<BeamTrack> beams;
    std::vector<BulletTrack> bullets;
    std::vector<std::unique_ptr<TDEffect>> fadingTrails;

    // Spell animations: the spell's psd name, and whether its cast effect carries the same name.
    std::map<std::string, bool> spellSprites;
    // Cast effects of spells, with the time scale that stretches them to the upgraded duration.
    std::map<std::string, float> spellEffectScales;
    std::map<std::string, int> castCounts; // names seen since the last update

    std::set<std::string> skipped;
    SharedPtr<render::BMFont> font;
    bool fontTried = false;

    float realTime = 0.0f;
    float gameTime = 0.0f;
    // Drawing-only randomness (the held unit's shake) must not move the simulation's sequence.
    std::minstd_rand random{12345u};

    std::vector<TDDrawEntry> ground;
    std::vector<TDDrawEntry> upper;
};

TDLevelView::TDLevelView(const TDMap& map) : mMap(map), mImpl(std::make_unique<Impl>()) {}

TDLevelView::~TDLevelView() = default;

// ---- level start ----

void TDLevelView::OnLevelStarted(render::Render& render)
{
    Impl& m = *mImpl;
    if (!m.library || m.render != &render)
    {
        m.library = std::make_unique<TDArtLibrary>(render);
        m.render = &render;
        m.artCached = false;
        m.font = SharedPtr<render::BMFont>();
        m.fontTried = false;
    }
    if (m.episode != mMap.Episode())
    {
        m.episode = mMap.Episode();
        m.artCached = false;
    }
    // Towers, units and their shots appear mid-level: their atlases are ready before the first frame.
    m.library->PreloadAtlases();
    m.emitters.clear();
    m.muzzle.clear();
    m.impacts.clear();
    m.ambient.clear();
    m.sprites.clear();
    m.beams.clear();
    m.bullets.clear();
    m.fadingTrails.clear();
    m.castCounts.clear();

    // Where walking units and towers can stand: along every link, and on every spot.
    std::vector<TDVec2> busy;
    const TDLevelMap& graph = mMap.LevelMap();
    for (const auto& link : graph.Links())
    {
        const TDPoint* a = graph.FindPoint(link->sid);
        const TDPoint* b = graph.FindPoint(link->eid);
        if (!a || !b)
            continue;
        // The curve is never longer than its control polygon; a point every 8 pixels of that.
        float polygon = TDDistance({a->x, a->y}, {link->anchorX, link->anchorY}) +
                        TDDistance({link->anchorX, link->anchorY}, {b->x, b->y});
        int steps = std::clamp(static_cast<int>(polygon / 8.0f) + 1, 2, 4096);
        for (int i = 0; i <= steps; ++i)
            busy.push_back(graph.Position(*link, a->id, float(i) / float(steps)));
    }
    for (const auto& spot : graph.Spots())
        busy.push_back(spot->centre);
    m.art.Build(*m.library, TDMapArt::LayoutFromLi(graph.Li()), busy);

    // Marker icons under spots whose multipliers differ from 1.
    m.spots.clear();
    for (size_t i = 0; i < mMap.LevelMap().Spots().size(); ++i)
    {
        const TDSpot& spot = *mMap.LevelMap().Spots()[i];
        Impl::SpotArt spotArt;
        Rect rect;
        if (SpotRect(i, rect))
        {
            std::vector<const render::Image*> icons;
            if (spot.params.Get("radius_mult") != 1.0f)
                icons.push_back(m.library->LayoutImage("td/ui", "ui/radius_boost"));
            if (spot.params.Get("damage_mult") != 1.0f)
                icons.push_back(m.library->LayoutImage("td/ui", "ui/power_boost"));
            if (spot.params.Get("income_mult") != 1.0f)
                icons.push_back(m.library->FileImage("td/data/context/small_icons/income"));
            float n = float(icons.size());
            float centre = float(rect.x) + float(rect.width) / 2.0f;
            for (size_t k = 0; k < icons.size(); ++k)
                spotArt.icons.emplace_back(
                    icons[k], TDVec2{centre - (n - 1.0f) * kIconSpacing / 2.0f + float(k) * kIconSpacing,
                                     float(rect.y + rect.height) + 5.0f});
        }
        m.spots.push_back(std::move(spotArt));
    }

    m.spellSprites.clear();
    m.spellEffectScales.clear();
    for (int i = 0; i < TDMap::kSpellButtons; ++i)
    {
        const SheetRecord* record = mMap.FindRecord(TDSpellTable::kFirstSpellRecord + i);
        if (!record)
            continue;
        if (!record->psd.empty() && record->animations && record->animations->HasFrames())
            m.spellSprites[record->psd] = record->onAmmo == record->psd;
        // The effect is made for the base duration (`speed`); shop upgrades lengthen the spell.
        float upgraded = mMap.UpgradedRecord(*record).speed;
        if (!record->onAmmo.empty() && record->speed > 0.0f && upgraded > 0.0f)
            m.spellEffectScales[record->onAmmo] = record->speed / upgraded;
    }

    // Butterflies on the first episode's meadows, snow later.
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const std::string ambientName = mMap.Episode() != 0 ? "sh_snow" : "btfly";
    for (TDVec2 point : m.art.EffectPoints())
    {
        auto effect = TDAmbientEffect::Create(ambientName, point, true, 3.0f + unit(m.random) * 5.0f);
        if (!effect)
        {
            if (m.skipped.insert(ambientName).second)
                VN_LOG(u"Level view: no effect '%s'\n", base::FromUtf8(ambientName));
            break;
        }
        m.ambient.push_back(std::move(effect));
    }
}

// ---- effects ----

void TDLevelView::AddEffect(const std::string& name, TDVec2 pos)
{
    Impl& m = *mImpl;
    // Beams are built from the towers that hold a unit, and the blocked sign from the blocked towers.
    if (name == "t_line" || name == "td/disabletower" || name.empty())
        return;

    auto spell = m.spellSprites.find(name);
    bool sprite = name.rfind("td/", 0) == 0;
    float delay = 0.0f;
    if (spell != m.spellSprites.end())
    {
        // A cast reports its effect first when it shares the name, then its three animations.
        int index = m.castCounts[name]++;
        if (spell->second)
            --index;
        if (index >= 0)
        {
            sprite = true;
            delay = kSpellSpriteDelays[std::min<size_t>(size_t(index), std::size(kSpellSpriteDelays) - 1)];
        }
    }

    if (sprite)
    {
        const TDAnimationSet* set = SpriteSet(name);
        if (!m.library || !set)
        {
            if (m.skipped.insert(name).second)
                VN_LOG(u"Level view: no animation '%s'\n", base::FromUtf8(name));
            return;
        }
        std::string animation = TDArtLibrary::SpriteAnimation(*set);
        const auto& frames = m.library->Frames(*set, animation);
        if (frames.empty())
            return; // the library has logged it
        auto animated =
            std::make_unique<TDAnimatedSprite>(name, pos, frames, false, kSpriteFps, delay, set, animation);
        if (name == "td/mob_heal")
        {
            // The healing mark follows its unit, found where it was reported.
            for (const auto& unit : mMap.Units())
                if (unit->mDrawPos.x == pos.x && unit->mDrawPos.y == pos.y)
                {
                    animated->mFollow = unit->mRecord;
                    break;
                }
        }
        m.sprites.push_back(std::move(animated));
        return;
    }

    auto effect = TDEffect::Create(name);
    if (!effect)
    {
        if (m.skipped.insert(name).second)
            VN_LOG(u"Level view: no effect '%s'\n", base::FromUtf8(name));
        return;
    }
    effect->SetPosition(pos);
    // The simulation never stops what it reports: an effect plays once unless something in the
    // simulation's state says how long it lasts.
    effect->mHold = HoldOf(name);
    effect->SetLoop(effect->mHold != HoldNone);
    if (auto scale = m.spellEffectScales.find(name); scale != m.spellEffectScales.end())
        effect->mTimeScale = scale->second;
    effect->Start();
    if (name == "build" || name == "upgrade")
        m.emitters.push_back(std::move(effect));
    else if (IsMuzzleEffect(name))
        m.muzzle.push_back(std::move(effect));
    else
        m.impacts.push_back(std::move(effect));
}

void TDLevelView::StopEffects()
{
    Impl& m = *mImpl;
    for (auto* list : {&m.emitters, &m.muzzle, &m.impacts, &m.fadingTrails})
        for (auto& effect : *list)
            effect->Stop();
    for (auto& effect : m.ambient)
        effect->Stop();
    for (auto& track : m.beams)
        track.beam->Stop();
    for (auto& track : m.bullets)
        if (track.trail)
            track.trail->Stop();
}

namespace
{
void UpdateEffects(std::vector<std::unique_ptr<TDEffect>>& list, float dt)
{
    for (auto& effect : list)
        effect->Update(dt);
    std::erase_if(list, [](const auto& effect) { return !effect->IsRunning(); });
}

// Where a beam tower's beam leaves the tower: its muzzle mark taken against its base mark.
TDVec2 BeamStart(const TDTower& tower)
{
    const SheetRecord& level = tower.Level();
    if (!level.animations)
        return tower.mPos;
    TDVec2 size = level.animations->FrameSize();
    TDVec2 b = level.animations->Mark("base_point");
    TDVec2 s = level.animations->Mark("s_point");
    return {tower.mPos.x - ((size.x / 2.0f - b.x) + (size.x / 2.0f - s.x)),
            tower.mPos.y - ((size.y / 2.0f - s.y) - (size.y / 2.0f - b.y))};
}

std::string TrimmedName(std::string name)
{
    while (!name.empty() && (name.back() == '\r' || name.back() == '\n' || name.back() == ' '))
        name.pop_back();
    return name;
}
} // namespace

void TDLevelView::Update(float dt, float scaledDt)
{
    Impl& m = *mImpl;
    m.realTime += dt;
    m.castCounts.clear();
    StopHeldEffectsWithoutCause();
    UpdateEffects(m.emitters, dt);
    UpdateEffects(m.muzzle, scaledDt);
    UpdateEffects(m.fadingTrails, scaledDt);
    for (auto& effect : m.ambient)
        effect->Update(scaledDt);
    UpdateSprites(scaledDt);
    UpdateBeams(scaledDt);
    UpdateEffects(m.impacts, scaledDt);
    UpdateBulletTrails(scaledDt);
}

void TDLevelView::StopHeldEffectsWithoutCause()
{
    Impl& m = *mImpl;
    // Looping effects whose cause has ended are let run out.
    bool holds[HoldCount] = {};
    for (const auto& modifier : mMap.AreaModifiers())
        if (modifier->mActive)
        {
            holds[HoldBoost] |= dynamic_cast<const TowersBoost*>(modifier) != nullptr;
            holds[HoldShamanPortal] |= dynamic_cast<const ShamanPortal*>(modifier) != nullptr;
        }
    for (const auto& unit : mMap.Units())
        for (const auto& modifier : unit->mModifiers)
            holds[HoldTeleport] |= modifier->mActive && dynamic_cast<const HoldAndTeleport*>(modifier.get());
    for (auto* list : {&m.muzzle, &m.impacts})
        for (auto& effect : *list)
            if (effect->mHold != HoldNone && !holds[effect->mHold])
            {
                effect->mHold = HoldNone;
                effect->Stop();
            }
}

void TDLevelView::UpdateSprites(float scaledDt)
{
    Impl& m = *mImpl;
    // Animations of the level stand still outside play, as the simulation does; particle effects
    // run on, so that those stopped when the level ends can run out.
    if (mMap.State() == TDMap::Playing)
    {
        m.gameTime += scaledDt;
        for (auto& sprite : m.sprites)
        {
            sprite->Update(scaledDt);
            if (sprite->mFollow)
            {
                const TDUnit* followed = nullptr;
                for (const auto& unit : mMap.Units())
                    if (unit->mRecord == sprite->mFollow)
                        followed = unit;
                if (followed)
                    sprite->mPos = followed->mDrawPos;
                else
                    sprite->mFollow = nullptr; // the unit is gone: the mark stays where it was
            }
        }
        std::erase_if(m.sprites, [](const auto& sprite) { return !sprite->IsAlive(); });
    }
}

void TDLevelView::UpdateBeams(float scaledDt)
{
    Impl& m = *mImpl;
    // Beams: one per tower that holds a unit, found in the tower list every frame.
    for (auto& track : m.beams)
        if (track.tower)
        {
            bool holding = false;
            for (const auto& tower : mMap.Towers())
                if (tower == track.tower)
                    holding = tower->mBeam && tower->mTarget;
            if (!holding)
            {
                track.tower = nullptr;
                track.beam->Stop();
            }
        }
    for (const auto& tower : mMap.Towers())
    {
        if (!tower->mBeam || !tower->mTarget)
            continue;
        auto it = std::find_if(m.beams.begin(), m.beams.end(),
                               [&](const Impl::BeamTrack& t) { return t.tower == tower; });
        if (it == m.beams.end())
        {
            m.beams.push_back({tower, std::make_unique<TDBeamParticle>("t_line")});
            it = std::prev(m.beams.end());
        }
        it->beam->SetEnds(BeamStart(*tower), tower->mTarget->mDrawPos);
    }
    for (auto& track : m.beams)
        track.beam->Update(scaledDt);
    std::erase_if(m.beams, [](const Impl::BeamTrack& t) { return !t.beam->IsAlive(); });
}

void TDLevelView::UpdateBulletTrails(float scaledDt)
{
    Impl& m = *mImpl;
    // Bullets: a new one flashes at the muzzle and starts its trail; a gone one lets its trail run out.
    for (auto& track : m.bullets)
        track.seen = false;
    for (const auto& bullet : mMap.Bullets().Bullets())
    {
        if (!bullet->mTower || !bullet->Ammo())
            continue;
        auto it = std::find_if(m.bullets.begin(), m.bullets.end(),
                               [&](const Impl::BulletTrack& t)
                               {
                                   return !t.seen && t.bullet == bullet && t.tower == bullet->mTower &&
                                          t.aim.x == bullet->mAimPoint.x && t.aim.y == bullet->mAimPoint.y;
                               });
        if (it == m.bullets.end())
        {
            Impl::BulletTrack track;
            track.bullet = bullet;
            track.tower = bullet->mTower;
            track.aim = bullet->mAimPoint;
            const SheetRecord& ammo = *bullet->Ammo();
            if (auto flash = TDEffect::Create(TrimmedName(ammo.onFire)))
            {
                flash->SetPosition(bullet->mPos);
                // Along the shot: our effects measure directions on the screen (0 along +x, 90 down).
                flash->SetDirection(std::atan2(bullet->mDir.y, bullet->mDir.x) * 180.0f / 3.14159265f);
                flash->SetLoop(false);
                flash->Start();
                m.muzzle.push_back(std::move(flash));
            }
            if ((track.trail = TDEffect::Create(TrimmedName(ammo.onAmmo))))
            {
                track.trail->SetPosition(bullet->mPos);
                track.trail->Start();
            }
            m.bullets.push_back(std::move(track));
            it = std::prev(m.bullets.end());
        }
        it->seen = true;
        if (it->trail)
        {
            it->trail->SetPosition(bullet->mPos);
            it->trail->Update(scaledDt);
        }
    }
    for (auto& track : m.bullets)
        if (!track.seen && track.trail)
        {
            track.trail->Stop();
            m.fadingTrails.push_back(std::move(track.trail));
        }
    std::erase_if(m.bullets, [](const Impl::BulletTrack& t) { return !t.seen; });
}

// ---- drawing ----

namespace
{
struct FramePick
{
    const render::Image* image = nullptr;
    TDFrame rect;
};

// The frame `index` of an animation with its picture, or nothing.
FramePick Pick(TDArtLibrary& library, const TDAnimationSet& set, const std::string& animation, int index)
{
    const TDArtLibrary::Animation& anim = library.Get(set, animation);
    if (index < 0 || index >= anim.Count())
        return {};
    FramePick pick;
    pick.rect = (*anim.rects)[static_cast<size_t>(index)];
    if (static_cast<size_t>(index) < anim.images.size())
        pick.image = anim.images[static_cast<size_t>(index)];
    return pick;
}

// The tower's current frame: rotating towers by direction, the others by idle and blast.
FramePick TowerFrame(TDArtLibrary* library, const TDTower& tower, TDFrame& rect, std::string& animation,
                     int& index)
{
    const SheetRecord& level = tower.Level();
    const TDAnimationSet* set = level.animations;
    if (!set)
        return {};
    int f = level.fps > 0.0f ? static_cast<int>(std::floor(tower.mAnimTime * level.fps)) : 0;
    f = std::max(f, 0);
    if (level.rotating)
    {
        int direction = 31 - static_cast<int>(std::floor(tower.mAngle / 11.25f));
        if (direction < 0 || direction > 31)
            direction = 31;
        animation = "";
        int count = set->FrameCount(animation);
        index = 4 * direction + (tower.mState == TDTower::Firing ? f : 0);
        index = std::min(index, count - 1);
    }
    else if (tower.mState == TDTower::Firing || tower.mState == TDTower::WaitingShot)
    {
        animation = "blast";
        int count = set->FrameCount(animation);
        index = std::min(tower.mState == TDTower::Firing ? f : f - 1, count - 1);
        index = std::max(index, 0);
    }
    else
    {
        animation = "idle";
        int count = set->FrameCount(animation);
        index = f < count ? f : 0;
    }
    const auto* rects = set->Frames(animation);
    if (!rects || index < 0 || index >= static_cast<int>(rects->size()))
        return {};
    rect = (*rects)[static_cast<size_t>(index)];
    if (!library)
        return {nullptr, rect};
    return Pick(*library, *set, animation, index);
}

// Top-left corner of a tower frame: its base mark on the spot centre, else standing centred on it.
TDVec2 TowerCorner(const TDTower& tower, const TDFrame& rect)
{
    const TDAnimationSet* set = tower.Level().animations;
    if (set && set->FrameCount("base_point") > 0)
    {
        TDVec2 base = set->Mark("base_point");
        return {tower.mSpotCentre.x - base.x + float(rect.x), tower.mSpotCentre.y - base.y + float(rect.y)};
    }
    return {tower.mSpotCentre.x - float(rect.width) / 2.0f, tower.mSpotCentre.y - float(rect.height)};
}

// Frame `index` of a set's animation at a point (placed by the set's pivot mark), optionally turned
// about that point by `turn` degrees (clockwise on the screen).
void DrawSetFrame(render::Graphics& graphics, TDArtLibrary& library, const TDAnimationSet& set,
                  const std::string& animation, int index, TDVec2 at, float alpha = 1.0f, float turn = 0.0f)
{
    FramePick pick = Pick(library, set, animation, index);
    if (!pick.image)
        return;
    TDVec2 corner = TDArtLibrary::FrameCorner(set, pick.rect, at);
    graphics.SetColour(1.0f, 1.0f, 1.0f, alpha);
    if (turn == 0.0f)
    {
        graphics.DrawImage(*pick.image).Translate(corner.x, corner.y);
        return;
    }
    math::Transform2D t;
    t.Translate(corner.x - at.x, corner.y - at.y);
    t.RotateDegrees(turn);
    t.Translate(at.x, at.y);
    graphics.DrawImage(*pick.image).Transform(t);
}

void DrawEntry(render::Graphics& graphics, const TDDrawEntry& entry)
{
    if (entry.effect)
    {
        graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
        entry.effect->Draw(graphics);
        return;
    }
    if (!entry.image)
        return;
    graphics.SetColour(1.0f, 1.0f, 1.0f, entry.alpha);
    graphics.DrawImage(*entry.image).Flip(entry.flipX, false).Translate(entry.x, entry.y);
}
} // namespace

void TDLevelView::DrawLevel(render::Graphics& graphics)
{
    Impl& m = *mImpl;
    if (!m.library)
    {
        m.library = std::make_unique<TDArtLibrary>(graphics.GetRender());
        m.render = &graphics.GetRender();
        m.artCached = false;
    }
    if (!m.artCached)
        m.CacheArt();
    m.ground.clear();
    m.upper.clear();

    m.art.DrawBackground(graphics);
    ListSpots();
    ListDeco();
    ListTowers();
    // Top edge of each unit's picture (by list index), where its health bar goes.
    std::vector<float> tops(mMap.Units().size(), std::nanf(""));
    ListUnits(tops);
    ListImpacts();
    DrawScene(graphics);
    DrawHealthBars(graphics, tops);
    DrawMarks(graphics);
    DrawWaveMarkers(graphics);
    DrawBullets(graphics);
    DrawGems(graphics, false);
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
}

void TDLevelView::DrawCollectedGems(render::Graphics& graphics)
{
    if (mImpl->library)
        DrawGems(graphics, true);
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
}

// Spots (hidden under a tower) and their marker icons go on the ground list.
void TDLevelView::ListSpots()
{
    Impl& m = *mImpl;
    const auto& spots = mMap.LevelMap().Spots();
    for (size_t i = 0; i < spots.size(); ++i)
    {
        const TDSpot& spot = *spots[i];
        Rect rect;
        if (!spot.tower && SpotRect(i, rect))
        {
            // A bought spot shows the open picture; a spot open from the start keeps its own.
            bool bought = spot.open && (spot.costGold != 0 || spot.costReal != 0);
            int kind = bought ? 0 : std::clamp(spot.kind, 0, 2);
            TDDrawEntry entry;
            entry.kind = TDDrawEntry::Spot;
            entry.image = m.spotImages[kind];
            entry.x = float(rect.x);
            entry.y = float(rect.y);
            entry.depth = float(rect.y + rect.height);
            entry.source = &spot;
            m.ground.push_back(entry);
        }
        if (i < m.spots.size())
            for (const auto& [image, at] : m.spots[i].icons)
            {
                if (!image)
                    continue;
                TDDrawEntry entry;
                entry.kind = TDDrawEntry::SpotIcon;
                entry.image = image;
                entry.x = at.x - float(image->Width()) / 2.0f;
                entry.y = at.y;
                entry.depth = at.y + 25.0f;
                entry.source = &spot;
                m.ground.push_back(entry);
            }
    }
}

// The map's decoration goes on the ground list.
void TDLevelView::ListDeco()
{
    Impl& m = *mImpl;
    for (const auto& deco : m.art.Deco())
    {
        TDDrawEntry entry;
        entry.kind = TDDrawEntry::Deco;
        entry.image = deco.image;
        entry.x = float(deco.rect.x);
        entry.y = float(deco.rect.y);
        entry.depth = deco.depth;
        m.ground.push_back(entry);
    }
}

// Towers go on the ground list, standing on their spots.
void TDLevelView::ListTowers()
{
    Impl& m = *mImpl;
    TDArtLibrary& library = *m.library;
    for (const auto& tower : mMap.Towers())
    {
        TDFrame rect;
        std::string animation;
        int index = 0;
        FramePick pick = TowerFrame(&library, *tower, rect, animation, index);
        if (rect.width <= 0 || rect.height <= 0)
            continue;
        TDVec2 corner = TowerCorner(*tower, rect);
        TDDrawEntry entry;
        entry.kind = TDDrawEntry::Tower;
        entry.image = pick.image;
        entry.x = corner.x;
        entry.y = corner.y;
        entry.alpha = tower->mAlpha;
        entry.depth = corner.y + float(rect.height);
        entry.source = tower;
        m.ground.push_back(entry);
    }
}

// Units (and the shadows of flyers) go on the ground or upper list; `tops` gets each picture's top.
void TDLevelView::ListUnits(std::vector<float>& tops)
{
    Impl& m = *mImpl;
    TDArtLibrary& library = *m.library;
    std::uniform_int_distribution<int> shake(1, 2);
    // Top edge of each unit's picture (by list index), where its health bar goes.
    for (size_t u = 0; u < mMap.Units().size(); ++u)
    {
        const auto& unit = mMap.Units()[u];
        const SheetRecord* record = unit->Record();
        if (!record || !record->animations)
            continue;
        const TDAnimationSet& set = *record->animations;
        std::string animation = unit->mState == TDUnit::Dying     ? "death"
                                : unit->mState == TDUnit::Special ? "special"
                                                                  : "walk";
        int count = library.Get(set, animation).Count();
        int index = FrameIndex(unit->mAnimTime, record->fps, count, false);
        if (unit->mState == TDUnit::Held && !record->ice && !record->stone &&
            library.Get(set, "walk").Count() > 2)
        {
            animation = "walk";
            index = shake(m.random); // it shakes in the beam
        }
        FramePick pick = Pick(library, set, animation, index);
        if (pick.rect.width <= 0 || pick.rect.height <= 0)
            continue;
        TDVec2 at = unit->mDrawPos + unit->mDrift;
        TDVec2 corner{at.x - float(pick.rect.width) / 2.0f, at.y - float(pick.rect.height)};
        if (const TDArtLibrary::Animation& pivot = library.Get(set, "pivot"); pivot.Count() > 0)
        {
            const TDFrame& mark = pivot.rects->front();
            corner = {at.x - float(mark.x) + float(pick.rect.x), at.y - float(mark.y) + float(pick.rect.y)};
        }
        if (unit->mFacingLeft)
            corner.x = 2.0f * at.x - (corner.x + float(pick.rect.width)); // mirrored about the unit
        bool upper = unit->mUpper != 0.0f || record->air;
        if (record->air)
        {
            int id = record->id;
            const char* shadow = (id == 3 || id == 30 || id == 31)    ? "td/data/wywern_shadow"
                                 : (id == 10 || id == 32 || id == 33) ? "td/data/dragon_shadow"
                                                                      : nullptr;
            if (const render::Image* image = shadow ? library.FileImage(shadow) : nullptr)
            {
                TDVec2 s = unit->mDrawPos + TDVec2{unit->mFacingLeft ? -5.0f : 5.0f, 15.0f};
                TDDrawEntry entry;
                entry.kind = TDDrawEntry::Shadow;
                entry.image = image;
                entry.x = s.x - float(image->Width()) / 2.0f;
                entry.y = s.y - float(image->Height()) / 2.0f;
                entry.alpha = unit->mAlpha;
                entry.depth = entry.y + float(image->Height());
                entry.source = unit;
                m.ground.push_back(entry);
            }
        }
        tops[u] = corner.y;
        TDDrawEntry entry;
        entry.kind = TDDrawEntry::Unit;
        entry.image = pick.image;
        entry.x = corner.x;
        entry.y = corner.y;
        entry.alpha = unit->mAlpha;
        entry.flipX = unit->mFacingLeft;
        entry.depth = corner.y + float(pick.rect.height);
        entry.source = unit;
        (upper ? m.upper : m.ground).push_back(entry);
    }
}

// Impact effects go on the ground list by their position.
void TDLevelView::ListImpacts()
{
    Impl& m = *mImpl;
    for (const auto& effect : m.impacts)
    {
        TDDrawEntry entry;
        entry.kind = TDDrawEntry::Impact;
        entry.effect = effect.get();
        entry.depth = effect->Position().y;
        entry.source = effect.get();
        m.ground.push_back(entry);
    }
}

// Both lists by depth, ground first; then beams and the sprites that lie over the scene.
void TDLevelView::DrawScene(render::Graphics& graphics)
{
    Impl& m = *mImpl;
    TDSortByDepth(m.ground);
    TDSortByDepth(m.upper);
    for (const auto& entry : m.ground)
        DrawEntry(graphics, entry);
    for (const auto& entry : m.upper)
        DrawEntry(graphics, entry);

    // Beams and the marks on units lie over the scene.
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    for (auto& track : m.beams)
        track.beam->Draw(graphics);
    for (const auto& sprite : m.sprites)
        sprite->Draw(graphics, sprite->mPos);
}

// Health bars of hurt units, above their pictures.
void TDLevelView::DrawHealthBars(render::Graphics& graphics, const std::vector<float>& tops) const
{
    for (size_t u = 0; u < mMap.Units().size(); ++u)
    {
        const auto& unit = mMap.Units()[u];
        float max = unit->MaxHealth();
        if (unit->mHitTimer <= 0.0f || unit->mHealth <= 0.0f || unit->mHealth == max || unit->IsDying() ||
            max <= 0.0f)
            continue;
        float alpha = unit->mHitTimer < 0.5f ? unit->mHitTimer * 2.0f : 1.0f;
        // Above the picture; 20 pixels above the unit's position when it has none.
        float top = std::isnan(tops[u]) ? unit->mDrawPos.y - 20.0f - kHealthBarHeight
                                        : tops[u] - kHealthBarGap - kHealthBarHeight;
        float fraction = std::clamp(unit->mHealth / max, 0.0f, 1.0f);
        float left = unit->mDrawPos.x - kHealthBarWidth / 2.0f;
        graphics.SetColour(0.05f, 0.05f, 0.05f, 0.8f * alpha);
        graphics.FillRect({left - 1.0f, top - 1.0f, kHealthBarWidth + 2.0f, kHealthBarHeight + 2.0f});
        // Green when healthy, through yellow to red when nearly dead.
        float red = fraction > 0.5f ? (1.0f - fraction) * 2.0f : 1.0f;
        float green = fraction > 0.5f ? 1.0f : fraction * 2.0f;
        graphics.SetColour(red, green, 0.1f, alpha);
        graphics.FillRect({left, top, kHealthBarWidth * fraction, kHealthBarHeight});
    }
}

// The sign over a blocked tower and the focused unit's marker.
void TDLevelView::DrawMarks(render::Graphics& graphics)
{
    Impl& m = *mImpl;
    TDArtLibrary& library = *m.library;
    // Tower overlays: the sign over a blocked tower.
    if (m.blockedSet)
    {
        int index = FrameIndex(m.gameTime, kSpriteFps, m.blockedSet->FrameCount(m.blockedAnimation), true);
        for (const auto& tower : mMap.Towers())
            if (tower->mBlocked)
                DrawSetFrame(graphics, library, *m.blockedSet, m.blockedAnimation, index, tower->mPos);
    }

    // The focused unit's marker.
    if (mMap.Focus() && m.focusSet)
        for (const auto& unit : mMap.Units())
            if (unit == mMap.Focus())
            {
                int index =
                    FrameIndex(m.realTime, kSpriteFps, m.focusSet->FrameCount(m.focusAnimation), true);
                DrawSetFrame(graphics, library, *m.focusSet, m.focusAnimation, index, unit->mDrawPos);
            }
}

// Incoming-wave markers with their countdown, the label kept off towers, spots and the HUD.
void TDLevelView::DrawWaveMarkers(render::Graphics& graphics)
{
    Impl& m = *mImpl;
    const TDWaveHint& hint = mMap.Waves().Hint();
    if (!hint.mMarkers.empty())
    {
        const render::Image* hintImage = m.hintImage;
        if (!m.fontTried)
        {
            m.fontTried = true;
            m.font = resource::ResourceManager::Instance().GetResource<render::BMFont>(
                TDArtLibrary::DataPath("td/data/fonts/main_32_1"));
            if (m.font)
            {
                m.font->SetRender(&graphics.GetRender());
                if (!m.font->IsLoaded() && m.font->Load() != VN_OK)
                    m.font = SharedPtr<render::BMFont>();
            }
            if (!m.font)
                VN_LOG(u"Level view: no font for the wave markers\n");
        }
        int seconds = static_cast<int>(hint.mTime - mMap.Waves().Timer());
        WString label;
        // The first wave waits for the player: its marker says so instead of counting.
        if (m.font && mMap.Waves().AwaitingFirstCall())
            label = LocalStrings::Instance().Get(u"game_start");
        else if (m.font)
            label = seconds != 0 ? base::FormatText(LocalStrings::Instance().Get(u"game_nextwave"), seconds)
                                 : LocalStrings::Instance().Get(u"game_incoming");
        // What a label must not cover: the spots and towers near the marker, and the HUD.
        std::vector<TDBox> avoid = HudFrames();
        for (size_t s = 0; s < mMap.LevelMap().Spots().size(); ++s)
        {
            Rect r;
            if (SpotRect(s, r))
                avoid.push_back({float(r.x), float(r.y), float(r.width), float(r.height)});
        }
        for (const auto& tower : mMap.Towers())
        {
            TDFrame rect;
            std::string animation;
            int index = 0;
            TowerFrame(nullptr, *tower, rect, animation, index);
            if (rect.width <= 0 || rect.height <= 0)
                continue;
            TDVec2 corner = TowerCorner(*tower, rect);
            avoid.push_back({corner.x, corner.y, float(rect.width), float(rect.height)});
        }
        for (size_t i = 0; i < hint.mMarkers.size(); ++i)
        {
            const TDWaveMarker& marker = hint.mMarkers[i];
            // The same rectangle the click test uses.
            Rect placed;
            MarkerRect(i, placed);
            float w = float(placed.width), h = float(placed.height);
            float left = float(placed.x);
            float top = float(placed.y);
            if (hintImage)
            {
                graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
                graphics.DrawImage(*hintImage).Translate(left, top);
            }
            if (!m.font)
                continue;
            float labelY = top + h / 2.0f;
            if (marker.y > 700)
                labelY -= h + 15.0f + 25.0f * float(i);
            graphics.SetFont(m.font.Get());
            bool onLeft = marker.x > 600;
            float labelX = onLeft ? left - 32.0f : left + w + 32.0f;
            // The rule's place, moved when it would cover a tower, a spot or the HUD.
            float labelW = 0.0f, labelH = 0.0f;
            m.font->Measure(label, render::TextLayout(), labelW, labelH);
            TDBox first{onLeft ? labelX - labelW : labelX, labelY - labelH / 2.0f, labelW, labelH};
            TDBox chosen = tdmarker::PlaceLabel({left, top, w, h}, first, avoid);
            if (chosen.x != first.x || chosen.y != first.y)
            {
                onLeft = false;
                labelX = chosen.x;
                labelY = chosen.y + labelH / 2.0f;
            }
            // A dark shadow keeps the light text readable over bright grass and sand.
            for (int pass = 0; pass < 2; ++pass)
            {
                float shift = pass == 0 ? 2.0f : 0.0f;
                if (pass == 0)
                    graphics.SetColour(0.1f, 0.07f, 0.02f, 0.75f);
                else
                    graphics.SetColour(1.0f, 0.95f, 0.7f, 1.0f);
                render::DrawText(graphics, label)
                    .Align(onLeft ? 1 : 0, 2)
                    .Translate(labelX + shift, labelY + shift);
            }
            graphics.SetFont(nullptr);
        }
    }
}

// Bullets: their trails, then the shot itself turned along its flight.
void TDLevelView::DrawBullets(render::Graphics& graphics)
{
    Impl& m = *mImpl;
    TDArtLibrary& library = *m.library;
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    for (auto& trail : m.fadingTrails)
        trail->Draw(graphics);
    for (auto& track : m.bullets)
        if (track.trail)
            track.trail->Draw(graphics);
    for (const auto& bullet : mMap.Bullets().Bullets())
    {
        const SheetRecord* ammo = bullet->Ammo();
        if (!bullet->mTower || !ammo)
            continue;
        // Shot pictures point right. A lobbed shot is turned by its heading (counter-clockwise from
        // straight up); the others fly along their direction, which straight shots never turn into
        // a heading.
        bool lobbed = bullet->mRecord && bullet->mRecord->ammoid == kLobbedAmmo;
        float turn = lobbed || (bullet->mDir.x == 0.0f && bullet->mDir.y == 0.0f)
                         ? -(bullet->mHeading + 90.0f)
                         : std::atan2(bullet->mDir.y, bullet->mDir.x) * 180.0f / 3.14159265f;
        const TDAnimationSet* set = ammo->animations;
        if (set && set->FrameCount("shot") > 0)
            DrawSetFrame(graphics, library, *set, "shot",
                         FrameIndex(bullet->mAnimTime, ammo->fps, set->FrameCount("shot"), true),
                         bullet->mPos, 1.0f, turn);
        else if (set && set->HasFrames())
            DrawSetFrame(graphics, library, *set, TDArtLibrary::SpriteAnimation(*set), 0, bullet->mPos, 1.0f,
                         turn);
        else if (const render::Image* image = library.FileImage("td/data/shot1"))
        {
            math::Transform2D t;
            t.RotateDegrees(turn);
            t.Translate(bullet->mPos.x, bullet->mPos.y);
            graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
            graphics.DrawImage(*image).Align(2, 2).Transform(t);
        }
        if (lobbed)
            if (m.fireSet)
                DrawSetFrame(graphics, library, *m.fireSet, "fire",
                             FrameIndex(bullet->mAnimTime, kSpriteFps, m.fireSet->FrameCount("fire"), true),
                             bullet->mPos);
    }
}

// Gems: the shadow where the gem lands, then the gem.
void TDLevelView::DrawGems(render::Graphics& graphics, bool collected)
{
    Impl& m = *mImpl;
    TDArtLibrary& library = *m.library;
    if (!mMap.Drops().empty())
    {
        const render::Image* shadow = m.gemShadow;
        const TDAnimationSet* set = m.gemSet;
        const std::string& animation = m.gemAnimation;
        int index = set ? FrameIndex(m.gameTime * 1.5f, kGemFps, set->FrameCount(animation), true) : -1;
        for (const auto& drop : mMap.Drops())
        {
            if ((drop->mState == TDCrystallSpecial::Collected) != collected)
                continue;
            float alpha = 0.0f;
            if (drop->mState == TDCrystallSpecial::FlyingOut && drop->mTime > 0.8f && drop->mTime < 1.0f)
                alpha = (drop->mTime - 0.8f) / 0.2f;
            else if (drop->mState == TDCrystallSpecial::Lying)
                alpha = 1.0f;
            if (shadow && alpha > 0.0f)
            {
                graphics.SetColour(1.0f, 1.0f, 1.0f, alpha);
                graphics.DrawImage(*shadow).Align(2, 2).Translate(drop->mTo.x, drop->mTo.y + 5.0f);
            }
            if (set)
                DrawSetFrame(graphics, library, *set, animation, index, drop->mPos);
        }
    }
}

void TDLevelView::DrawEffects(render::Graphics& graphics)
{
    Impl& m = *mImpl;
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    for (auto& effect : m.ambient)
        effect->Draw(graphics);
    for (auto& effect : m.muzzle)
        effect->Draw(graphics);
    for (auto& effect : m.emitters)
        effect->Draw(graphics);
}

// ---- queries ----

bool TDLevelView::SpotRect(size_t index, Rect& out) const
{
    const auto& spots = mMap.LevelMap().Spots();
    if (index >= spots.size())
        return false;
    const TDSpot& spot = *spots[index];
    bool bought = spot.open && (spot.costGold != 0 || spot.costReal != 0);
    int kind = bought ? 0 : std::clamp(spot.kind, 0, 2);
    TDFrame picture = TDResources::Instance().LayerRect("td/spots", SpotPicture(mMap.Episode(), kind));
    if (picture.width <= 0 || picture.height <= 0)
        return false;
    // Centred on the spot, at whole pixels as the simulation places its towers.
    out.x = static_cast<int>(spot.x - float(picture.width) / 2.0f);
    out.y = static_cast<int>(spot.y - float(picture.height) / 2.0f);
    out.width = picture.width;
    out.height = picture.height;
    return true;
}

const TDTower* TDLevelView::TowerAt(float x, float y) const
{
    const TDTower* best = nullptr;
    float bestDepth = 0.0f;
    for (const auto& tower : mMap.Towers())
    {
        TDFrame rect;
        std::string animation;
        int index = 0;
        TowerFrame(nullptr, *tower, rect, animation, index);
        if (rect.width <= 0 || rect.height <= 0)
            continue;
        TDVec2 corner = TowerCorner(*tower, rect);
        if (x < corner.x || y < corner.y || x > corner.x + float(rect.width) ||
            y > corner.y + float(rect.height))
            continue;
        // The picture drawn last (lowest on the screen) is the one seen.
        float depth = corner.y + float(rect.height);
        if (!best || depth >= bestDepth)
        {
            best = tower;
            bestDepth = depth;
        }
    }
    return best;
}

bool TDLevelView::MarkerRect(size_t index, Rect& out, bool* moved) const
{
    const auto& markers = mMap.Waves().Hint().mMarkers;
    if (index >= markers.size())
        return false;
    const TDWaveMarker& marker = markers[index];
    TDVec2 size = WaveHintSize();
    const int w = size.x > 0.0f ? static_cast<int>(size.x) : marker.width;
    const int h = size.y > 0.0f ? static_cast<int>(size.y) : marker.height;
    TDBox box{float(marker.x > 512 ? marker.x - w : marker.x),
              float(marker.y > 700 ? marker.y - h : marker.y - h / 2), float(w), float(h)};
    TDBox clear = tdmarker::KeepClear(box, HudFrames());
    out = {static_cast<int>(clear.x), static_cast<int>(clear.y), w, h};
    if (moved)
        *moved = clear.y != box.y;
    return true;
}

TDVec2 TDLevelView::WaveHintSize() const
{
    TDFrame rect = TDResources::Instance().LayerRect("td/ui", "ui/wave_hint");
    return {float(rect.width), float(rect.height)};
}

TDLevelView::Counts TDLevelView::EffectCounts() const
{
    const Impl& m = *mImpl;
    Counts c;
    c.emitters = m.emitters.size();
    c.muzzle = m.muzzle.size();
    c.impacts = m.impacts.size();
    c.ambient = m.ambient.size();
    c.sprites = m.sprites.size();
    c.beams = m.beams.size();
    c.trails = m.fadingTrails.size();
    for (const auto& track : m.bullets)
        c.trails += track.trail ? 1 : 0;
    return c;
}

std::vector<const TDAnimatedSprite*> TDLevelView::Sprites() const
{
    std::vector<const TDAnimatedSprite*> out;
    for (const auto& sprite : mImpl->sprites)
        out.push_back(sprite.get());
    return out;
}

TDArtLibrary* TDLevelView::Library() const
{
    return mImpl->library.get();
}

const TDMapArt& TDLevelView::MapArt() const
{
    return mImpl->art;
}

const std::vector<TDDrawEntry>& TDLevelView::GroundList() const
{
    return mImpl->ground;
}

const std::vector<TDDrawEntry>& TDLevelView::UpperList() const
{
    return mImpl->upper;
}

size_t TDLevelView::BeamEmitters(const TDTower* tower) const
{
    for (const auto& track : mImpl->beams)
        if (track.tower == tower && tower)
            return track.beam->EmitterCount();
    return 0;
}
