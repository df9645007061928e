#include "TDLevelViewFixture.h"

#include "Core/Render/Graphics.h"
#include "td/Screens/TDAnimatedSprite.h"
#include "td/Screens/TDArtLibrary.h"
#include "td/Screens/TDMapArt.h"
#include "td/TDModifiers.h"

namespace
{
std::string TowerRow(int id, std::initializer_list<std::pair<int, std::string>> more = {})
{
    std::pair<int, std::string> cells[] = {{col::id, std::to_string(id)},
                                           {col::psd, "tower1_1"},
                                           {col::strength, "1"},
                                           {col::r, "300"},
                                           {col::speed, "-1"},
                                           {col::cooldown, "1"},
                                           {col::parent, "-1"},
                                           {col::fps, "10"}};
    std::string row[48];
    row[0] = "t";
    for (const auto& [index, value] : cells)
        row[index] = value;
    for (const auto& [index, value] : more)
        row[index] = value;
    std::string out;
    for (int i = 0; i < 48; ++i)
        out += row[i] + (i < 47 ? ";" : "");
    return out;
}
} // namespace

class TDLevelViewTest : public TDLevelViewFixture
{
protected:
    // A walker (1), a flyer (2) and a plain tower (100) on a level with two spots.
    void StartBasic(const std::string& spots = Spot(300, 500) + Spot(600, 500))
    {
        Sheets(Walker(1, "unit01") + "\n" + Walker(2, "unit02", "1"), TowerRow(100));
        StartView(Level(IdleWave(), spots));
    }
    TDUnit* SpawnAt(int id, TDVec2 at)
    {
        TDUnit* unit = Spawn(id);
        unit->mPos = unit->mDrawPos = at;
        return unit;
    }
};

TEST_F(TDLevelViewTest, GroundListIsSortedByBottomEdgeAndTheUpperListComesAfterIt)
{
    StartBasic();
    TDTower* tower = Build(100, 0);
    ASSERT_NE(tower, nullptr);
    TDUnit* behind = SpawnAt(1, {300, 300}); // bottom edge 302, above the tower's 510
    TDUnit* front = SpawnAt(1, {300, 600});  // bottom edge 602
    TDUnit* bridge = SpawnAt(1, {300, 200}); // on an upper path point: drawn over everything on the ground
    bridge->mUpper = 1.0f;
    TDUnit* flyer = SpawnAt(2, {100, 100});
    DrawFrame();

    EXPECT_LT(DrawIndex(behind, TDDrawEntry::Unit), DrawIndex(tower, TDDrawEntry::Tower));
    EXPECT_LT(DrawIndex(tower, TDDrawEntry::Tower), DrawIndex(front, TDDrawEntry::Unit));
    EXPECT_LT(DrawIndex(front, TDDrawEntry::Unit), DrawIndex(bridge, TDDrawEntry::Unit));
    ASSERT_EQ(view->UpperList().size(), 2u);
    EXPECT_EQ(view->UpperList()[0].source, flyer); // the upper list has its own depth order
    EXPECT_EQ(view->UpperList()[1].source, bridge);

    // The tower's spot picture is hidden; the free spot shows its own.
    EXPECT_EQ(DrawIndex(map->LevelMap().Spots()[0], TDDrawEntry::Spot), -1);
    EXPECT_GE(DrawIndex(map->LevelMap().Spots()[1], TDDrawEntry::Spot), 0);

    // Placement: the tower's base mark on the spot centre, the unit's pivot on its position.
    const auto& ground = view->GroundList();
    auto towerEntry = ground[size_t(DrawIndex(tower, TDDrawEntry::Tower))];
    EXPECT_EQ(towerEntry.x, 300.0f - 40.0f);
    EXPECT_EQ(towerEntry.y, 500.0f - 90.0f);
    auto unitEntry = ground[size_t(DrawIndex(front, TDDrawEntry::Unit))];
    EXPECT_EQ(unitEntry.x, 300.0f - 20.0f);
    EXPECT_EQ(unitEntry.depth, 600.0f - 48.0f + 50.0f);
    front->mFacingLeft = true;
    front->mPos.x = front->mDrawPos.x = 310.0f; // mirrored about the unit: the pivot's other side
    DrawFrame();
    unitEntry = view->GroundList()[size_t(DrawIndex(front, TDDrawEntry::Unit))];
    EXPECT_TRUE(unitEntry.flipX);
    EXPECT_EQ(unitEntry.x, 310.0f - 20.0f);
}

TEST_F(TDLevelViewTest, EachEpisodeDrawsItsOwnSpotPictures)
{
    for (const auto& [episode, picture] : {std::pair{0, "spots/s"}, std::pair{1, "spots/ws"}})
    {
        Sheets(Walker(1, "unit01"), TowerRow(100));
        StartView(Level(IdleWave(), Spot(300, 500)), episode);
        DrawFrame();
        const int index = DrawIndex(map->LevelMap().Spots()[0], TDDrawEntry::Spot);
        ASSERT_GE(index, 0) << episode;
        EXPECT_EQ(view->GroundList()[size_t(index)].image, view->Library()->LayoutImage("td/spots", picture))
            << "episode " << episode;
    }
}

TEST(TDDrawEntryTest, DepthSortKeepsTheOrderOfTies)
{
    int a, b, c, d;
    std::vector<TDDrawEntry> entries(4);
    const std::pair<float, const void*> given[] = {{5.0f, &a}, {1.0f, &b}, {5.0f, &c}, {3.0f, &d}};
    for (size_t i = 0; i < 4; ++i)
    {
        entries[i].depth = given[i].first;
        entries[i].source = given[i].second;
    }
    TDSortByDepth(entries);
    const void* want[] = {&b, &d, &a, &c};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(entries[i].source, want[i]) << i;
}

TEST_F(TDLevelViewTest, EffectsGoToTheirListsByNameAndUnknownNamesAreSkipped)
{
    StartBasic();
    struct Case
    {
        const char* name;
        size_t TDLevelView::Counts::*list; // the list that grows, or null for none
    };
    const Case cases[] = {
        {"build", &TDLevelView::Counts::emitters},
        {"muzzle_dart", &TDLevelView::Counts::muzzle},
        {"hit_dart", &TDLevelView::Counts::impacts},
        {"td/mob_dot", &TDLevelView::Counts::sprites},
        {"no_such_effect", nullptr},
        {"td/no_such_sprite", nullptr},
        {"t_line", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
    {
        TDLevelView::Counts before = view->EffectCounts();
        view->AddEffect(c.name, {100, 100});
        TDLevelView::Counts after = view->EffectCounts();
        for (auto list :
             {&TDLevelView::Counts::emitters, &TDLevelView::Counts::muzzle, &TDLevelView::Counts::impacts,
              &TDLevelView::Counts::sprites, &TDLevelView::Counts::beams})
            EXPECT_EQ(after.*list, before.*list + (list == c.list ? 1 : 0)) << c.name;
    }
    // The impact effect is drawn in the ground list, at its depth.
    DrawFrame();
    bool impactListed = false;
    for (const auto& entry : view->GroundList())
        impactListed |= entry.kind == TDDrawEntry::Impact && entry.depth == 100.0f;
    EXPECT_TRUE(impactListed);

    // "build" runs on real time, impacts on game time: a paused game still finishes the build burst.
    for (int i = 0; i < 20; ++i)
        view->Update(0.1f, 0.0f);
    EXPECT_EQ(view->EffectCounts().emitters, 0u);
    EXPECT_EQ(view->EffectCounts().impacts, 1u);
    for (int i = 0; i < 20; ++i)
        view->Update(0.1f, 0.1f);
    EXPECT_EQ(view->EffectCounts().impacts, 0u);
    EXPECT_EQ(view->EffectCounts().sprites, 0u); // the one-shot mark has played
}

TEST_F(TDLevelViewTest, BeamFollowsItsTowerAndNeverTouchesASoldTower)
{
    Sheets(Walker(1, "unit01"), TowerRow(100, {{col::teleport, "1"}}));
    StartView(Level(IdleWave(), Spot(300, 500) + Spot(600, 500)));
    TDTower* tower = Build(100, 0);
    TDUnit* unit = Spawn(1);
    unit->mPos = unit->mDrawPos = {300, 200};
    tower->mBeam = true;
    tower->mTarget = unit;
    view->Update(0.02f, 0.02f);
    ASSERT_EQ(view->EffectCounts().beams, 1u);
    // One emitter per 30 pixels from the muzzle ((320, 430) by the marks) to the unit.
    EXPECT_EQ(view->BeamEmitters(tower), size_t(std::ceil(std::hypot(20.0f, 230.0f) / 30.0f)));
    DrawFrame();

    // Selling deletes the tower; the beam is let go without reading it again and runs out.
    map->SellTower(*tower);
    for (int i = 0; i < 50; ++i)
    {
        view->Update(0.02f, 0.02f);
        DrawFrame();
    }
    EXPECT_EQ(view->EffectCounts().beams, 0u);

    // A held unit that is removed: the tower lets go, and so does the beam.
    TDTower* second = Build(100, 1);
    second->mBeam = true;
    second->mTarget = unit;
    view->Update(0.02f, 0.02f);
    ASSERT_EQ(view->BeamEmitters(second), size_t(std::ceil(std::hypot(320.0f, 230.0f) / 30.0f)));
    unit->mAlive = false;
    map->Update(0.02f); // the waves retire the unit and free the towers aiming at it
    for (int i = 0; i < 50; ++i)
    {
        view->Update(0.02f, 0.02f);
        DrawFrame();
    }
    EXPECT_EQ(view->EffectCounts().beams, 0u);
}

TEST_F(TDLevelViewTest, NewBulletFlashesAndTrailsAndItsTrailRunsOutAfterTheBulletIsGone)
{
    Sheets(Walker(1, "unit01"), TowerRow(100, {{col::speed, "100"}, {col::ammoid, "2010"}}),
           SheetRow({{col::id, "2010"},
                     {col::r, "20"},
                     {col::onFire, "muzzle_dart"},
                     {col::onAmmo, "trail_smoke\r"},
                     {col::parent, "-1"}}));
    StartView(Level(IdleWave(), Spot(300, 500)));
    TDTower* tower = Build(100, 0);
    TDUnit* unit = SpawnAt(1, {300, 300});
    auto bullet = std::make_unique<TDBullet>(World(), tower, unit);
    TDBullet* shot = bullet.get();
    World().AddBullet(std::move(bullet));
    view->Update(0.02f, 0.02f);
    EXPECT_EQ(view->EffectCounts().muzzle, 1u);
    EXPECT_EQ(view->EffectCounts().trails, 1u); // the trailing line end is not part of the name
    view->Update(0.02f, 0.02f);
    EXPECT_EQ(view->EffectCounts().trails, 1u); // the same bullet: no second flash or trail
    DrawFrame();

    // The bullet ends and is deleted by its list; its trail is let go and runs out.
    shot->mAlive = false;
    map->SetUpStepBullets(0.0f);
    ASSERT_EQ(map->Bullets().Size(), 0u);
    view->Update(0.02f, 0.02f);
    EXPECT_EQ(view->EffectCounts().trails, 1u);
    for (int i = 0; i < 50; ++i)
    {
        view->Update(0.02f, 0.02f);
        DrawFrame();
    }
    EXPECT_EQ(view->EffectCounts().trails, 0u);
    EXPECT_EQ(view->EffectCounts().muzzle, 0u);
}

TEST_F(TDLevelViewTest, BoostEffectLoopsWhileTheBoostLastsThenRunsOut)
{
    StartBasic();
    World().AddAreaModifier(std::make_unique<TowersBoost>(World(), 0.1f, 1.0f)); // a one-second boost
    view->AddEffect("hammer", {300, 450});
    for (int i = 0; i < 8; ++i) // longer than one cycle of the effect
    {
        map->Update(0.1f);
        view->Update(0.1f, 0.1f);
    }
    EXPECT_EQ(view->EffectCounts().muzzle, 1u);
    for (int i = 0; i < 10; ++i)
    {
        map->Update(0.1f);
        view->Update(0.1f, 0.1f);
    }
    EXPECT_TRUE(map->AreaModifiers().empty());
    EXPECT_EQ(view->EffectCounts().muzzle, 0u);
}

TEST_F(TDLevelViewTest, SpellCastSharingItsNameGivesOneEffectThenThreeStaggeredAnimations)
{
    // Spell 3000: cast effect and animation both named "spell_x", as the shipped spells are.
    Sheets(Walker(1, "unit01"), TowerRow(100),
           SheetRow({{col::id, "3000"},
                     {col::psd, "spell_x"},
                     {col::onAmmo, "spell_x"},
                     {col::speed, "2"},
                     {col::parent, "-1"}}));
    StartView(Level(IdleWave(), Spot(300, 500)));
    for (TDVec2 at : {TDVec2{400, 300}, TDVec2{400, 300}, TDVec2{430, 310}, TDVec2{380, 280}})
        view->AddEffect("spell_x", at);
    EXPECT_EQ(view->EffectCounts().impacts, 1u);
    auto sprites = view->Sprites();
    ASSERT_EQ(sprites.size(), 3u);
    view->Update(0.1f, 0.1f);
    EXPECT_TRUE(sprites[0]->IsShowing());
    EXPECT_FALSE(sprites[1]->IsShowing()); // 0.5 s later
    view->Update(0.5f, 0.5f);
    EXPECT_TRUE(sprites[1]->IsShowing());
    EXPECT_FALSE(sprites[2]->IsShowing()); // 0.75 s later
    DrawFrame();

    // The next frame's cast starts with its effect again.
    size_t impacts = view->EffectCounts().impacts;
    size_t animations = view->EffectCounts().sprites;
    view->AddEffect("spell_x", {200, 200});
    EXPECT_EQ(view->EffectCounts().impacts, impacts + 1);
    EXPECT_EQ(view->EffectCounts().sprites, animations);
}

TEST_F(TDLevelViewTest, StoppedEffectsRunOutAfterTheLevelHasEnded)
{
    StartBasic();
    World().AddAreaModifier(std::make_unique<TowersBoost>(World(), 0.1f, 100.0f));
    view->AddEffect("hammer", {300, 450}); // would loop for the whole boost
    view->AddEffect("hit_dart", {300, 450});
    map->SetUpState(TDMap::Won);
    view->StopEffects();
    for (int i = 0; i < 20; ++i)
        view->Update(0.1f, 0.1f);
    EXPECT_EQ(view->EffectCounts().muzzle, 0u);
    EXPECT_EQ(view->EffectCounts().impacts, 0u);
}

TEST_F(TDLevelViewTest, HealingMarkFollowsItsUnitUntilTheUnitIsGone)
{
    StartBasic();
    TDUnit* unit = SpawnAt(1, {200, 200});
    view->AddEffect("td/mob_heal", unit->mDrawPos);
    view->AddEffect("td/mob_dot", {200, 200}); // reported at the same place, but it stays there
    unit->mDrawPos = {220, 210};
    view->Update(0.02f, 0.02f);
    auto sprites = view->Sprites();
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0]->mPos.x, 220.0f);
    EXPECT_EQ(sprites[1]->mPos.x, 200.0f);

    unit->mAlive = false;
    map->Update(0.0f); // removed and deleted
    view->Update(0.02f, 0.02f);
    DrawFrame();
    ASSERT_EQ(view->Sprites().size(), 2u);
    EXPECT_EQ(view->Sprites()[0]->mPos.x, 220.0f); // stays where the unit was last seen
}

TEST_F(TDLevelViewTest, SpotRectAndTowerHitRules)
{
    StartBasic(Spot(300, 500) + Spot(100.5f, 50.5f) + Spot(340, 540));
    TDLevelView::Rect rect;
    ASSERT_TRUE(view->SpotRect(0, rect));
    EXPECT_EQ(rect.x, 252);
    EXPECT_EQ(rect.y, 468);
    EXPECT_EQ(rect.width, 96);
    EXPECT_EQ(rect.height, 64);
    ASSERT_TRUE(view->SpotRect(1, rect)); // truncated to whole pixels
    EXPECT_EQ(rect.x, 52);
    EXPECT_EQ(rect.y, 18);
    EXPECT_FALSE(view->SpotRect(3, rect));

    const TDTower* tower = Build(100, 0);
    // The picture spans (260, 410) .. (340, 510), bounds included.
    EXPECT_EQ(view->TowerAt(260, 410), tower);
    EXPECT_EQ(view->TowerAt(340, 510), tower);
    EXPECT_EQ(view->TowerAt(259, 410), nullptr);
    EXPECT_EQ(view->TowerAt(300, 511), nullptr);
    // Where two pictures overlap, the one drawn over the other (lower on the screen) is hit.
    const TDTower* lower = Build(100, 2);
    EXPECT_EQ(view->TowerAt(320, 480), lower);
    EXPECT_EQ(view->TowerAt(270, 420), tower);

    EXPECT_EQ(view->WaveHintSize().x, 40.0f);
    EXPECT_EQ(view->WaveHintSize().y, 30.0f);
}

TEST_F(TDLevelViewTest, MissingArtDrawsNothingButDoesNotStopTheFrame)
{
    StartBasic();
    map->BuildTower(100, *map->LevelMap().Spots()[0]);
    TDUnit* hurt = SpawnAt(1, {200, 200});
    hurt->mHealth = 50.0f;
    hurt->mHitTimer = 1.0f;
    view->AddEffect("hit_dart", {10, 10});
    map->Update(0.02f); // the idle wave starts: its marker shows, without picture or font here
    ASSERT_FALSE(map->Waves().Hint().mMarkers.empty());
    view->Update(0.02f, 0.02f);
    auto calls = DrawFrame();
    // Pictures are missing (layer lists only); the health bar and the particles still draw.
    EXPECT_GE(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("Draw", 0) == 0; }),
              2);
}

TEST(TDMapArtTest, LayoutFolderFromTheLevelsArtPath)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/td/data/maps/level_01_01/layers.xml", "td/data/maps/level_01_01"},
        {"C:/game/td/data/maps/a/map.psd", "td/data/maps/a"},
        {"x/td/data/old/td/data/maps/b/layers.xml", "td/data/maps/b"}, // the last marker counts
        {"maps/level_01_01/layers.xml", ""},                           // no marker: no art
        {"", ""},
    };
    for (const auto& [li, layout] : cases)
        EXPECT_EQ(TDMapArt::LayoutFromLi(li), layout) << li;
}

// ---- animated sprites ----

TEST(TDAnimatedSpriteTest, OneShotDiesAfterItsLastFrameAndFadesOverTheLastFifthOfASecond)
{
    std::vector<const render::Image*> frames(9, nullptr); // 8 frame steps: 0.4 s at 20 fps
    TDAnimatedSprite sprite("s", {0, 0}, frames, false);
    sprite.Update(0.1f);
    EXPECT_EQ(sprite.Frame(), 2);
    EXPECT_FLOAT_EQ(sprite.Opacity(), 1.0f);
    sprite.Update(0.2f);
    EXPECT_NEAR(sprite.Opacity(), 0.5f, 1e-4f);
    EXPECT_TRUE(sprite.IsAlive());
    sprite.Update(0.11f);
    EXPECT_FALSE(sprite.IsAlive());
}

TEST(TDAnimatedSpriteTest, LoopRestartsAtFullOpacity)
{
    std::vector<const render::Image*> frames(5, nullptr);
    TDAnimatedSprite sprite("s", {0, 0}, frames, true);
    sprite.Update(0.19f);
    EXPECT_EQ(sprite.Frame(), 3);
    EXPECT_FLOAT_EQ(sprite.Opacity(), 1.0f);
    sprite.Update(0.02f);
    EXPECT_TRUE(sprite.IsAlive());
    EXPECT_EQ(sprite.Frame(), 0);
}

TEST(TDAnimatedSpriteTest, DelayedSpriteShowsAfterItsDelayAndPlaysInFull)
{
    std::vector<const render::Image*> frames(5, nullptr); // 0.2 s
    TDAnimatedSprite sprite("s", {0, 0}, frames, false, 20.0f, 0.75f);
    sprite.Update(0.5f);
    EXPECT_FALSE(sprite.IsShowing());
    EXPECT_TRUE(sprite.IsAlive()); // longer than the animation, yet still waiting to play
    sprite.Update(0.3f);
    EXPECT_TRUE(sprite.IsShowing());
    EXPECT_EQ(sprite.Frame(), 1); // 0.05 s into the animation
    sprite.Update(0.2f);
    EXPECT_FALSE(sprite.IsAlive());
}

TEST(TDAnimatedSpriteTest, SpriteWithoutFramesIsDeadAtOnce)
{
    std::vector<const render::Image*> frames;
    TDAnimatedSprite sprite("s", {0, 0}, frames, true);
    EXPECT_FALSE(sprite.IsAlive());
}
