#pragma once
// Draws the running level and owns its short-lived visual effects. The simulation (TDMap) stays
// headless: it reports effects by name through its listener, and this view turns them into particle
// emitters and animated sprites, and draws the map, spots, units, towers, bullets, gems and wave
// markers from the simulation's state each frame.

#include "Core/Base/Types.h"
#include "td/TDVec2.h"

#include <memory>
#include <string>
#include <vector>

namespace render
{
class Graphics;
class Render;
} // namespace render

class TDMap;
class TDArtLibrary;
class TDMapArt;
class TDTower;
class TDAnimatedSprite;
struct TDDrawEntry;

class TDLevelView
{
public:
    struct Rect
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    explicit TDLevelView(const TDMap& map);
    ~TDLevelView();

    // After every (re)start of a level: rebuilds the map art and the background image, drops every
    // effect and starts the map's ambient effects.
    void OnLevelStarted(render::Render& render);

    // A named effect or animated sprite the simulation started at a point (TDListener::OnEffect).
    // Unknown names are skipped.
    void AddEffect(const std::string& name, TDVec2 pos);
    // Tells every running particle effect to stop emitting (the level-result window opens).
    void StopEffects();

    // `dt` is the real frame time, `scaledDt` the game-speed-scaled one. Call it once a frame after
    // TDMap::Update: beams, muzzle flashes and bullet trails are read from the simulation's towers
    // and bullets here (objects the simulation deleted are never read again).
    void Update(float dt, float scaledDt);

    // Background, the two depth-sorted lists, health bars, tower overlays, the focus marker, the
    // incoming-wave markers, the bullets and the gems on the ground.
    void DrawLevel(render::Graphics& graphics);
    // The collected gems on their way to the gem counter, which lies on the HUD: drawn over it.
    void DrawCollectedGems(render::Graphics& graphics);
    // The muzzle, boost and build effects that lie over the HUD's first window layer.
    void DrawEffects(render::Graphics& graphics);

    // The picture rectangle of build spot `index` (in the map's spot order); false when there is none.
    bool SpotRect(size_t index, Rect& out) const;
    // The tower whose picture contains the point, or null.
    const TDTower* TowerAt(float x, float y) const;
    // Size of the incoming-wave marker image ("ui/wave_hint"), for hit tests; (0, 0) when missing.
    TDVec2 WaveHintSize() const;
    // Where marker `index` of the wave hint is drawn: the rule's rectangle, lifted out of the HUD's
    // frames when it would lie on them (`moved` then true). False for no such marker.
    bool MarkerRect(size_t index, Rect& out, bool* moved = nullptr) const;

    // What the view holds, for tests and diagnostics.
    struct Counts
    {
        size_t emitters = 0; // "build" and "upgrade"
        size_t muzzle = 0;   // muzzle flashes and boosts
        size_t impacts = 0;
        size_t ambient = 0;
        size_t sprites = 0;
        size_t beams = 0;
        size_t trails = 0;
    };
    Counts EffectCounts() const;
    std::vector<const TDAnimatedSprite*> Sprites() const;
    // The two depth-sorted lists of the last DrawLevel, in drawing order.
    const std::vector<TDDrawEntry>& GroundList() const;
    const std::vector<TDDrawEntry>& UpperList() const;
    const TDMapArt& MapArt() const;
    // The pictures the view has loaded, shared with the rest of the level screen; null before the
    // first level start or drawing.
    TDArtLibrary* Library() const;
    // Emitters of the beam of `tower` (0 when it has none); the tower is only compared, never read.
    size_t BeamEmitters(const TDTower* tower) const;

private:
    struct Impl;
    // The steps of DrawLevel: the depth-sorted lists first, then what lies over the scene.
    void ListSpots();
    void ListDeco();
    void ListTowers();
    void ListUnits(std::vector<float>& tops);
    void ListImpacts();
    void DrawScene(render::Graphics& graphics);
    void DrawHealthBars(render::Graphics& graphics, const std::vector<float>& tops) const;
    void DrawMarks(render::Graphics& graphics);
    void DrawWaveMarkers(render::Graphics& graphics);
    void DrawBullets(render::Graphics& graphics);
    // The gems that are (`collected`) or are not on their way to the counter.
    void DrawGems(render::Graphics& graphics, bool collected);
    // The steps of Update.
    void StopHeldEffectsWithoutCause();
    void UpdateSprites(float scaledDt);
    void UpdateBeams(float scaledDt);
    void UpdateBulletTrails(float scaledDt);

    const TDMap& mMap;
    std::unique_ptr<Impl> mImpl;
};
