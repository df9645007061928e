// The level view over the shipped content of the build tree: the pictures must be found, so that a
// level shows its ground, decoration, spots, towers and units.

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/RenderHeadless.h"
#include "Tests/Support/LogCapture.h"
#include "td/Screens/TDDrawEntry.h"
#include "td/Screens/TDLevelView.h"
#include "td/Screens/TDMapArt.h"
#include "td/TDArtLoader.h"
#include "td/TDDataFiles.h"
#include "td/TDMap.h"
#include "td/TDProgressMemory.h"
#include "td/TDRandom.h"
#include "td/TDResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace
{
using testsupport::CaptureOutput;

// Relays effect events from the simulation to the view. The map is built with this listener before
// the view exists, so an effect raised while `view` is null is dropped.
class Forward : public TDListener
{
public:
    TDLevelView* view = nullptr;
    void OnEffect(const std::string& name, TDVec2 pos) override
    {
        if (view)
            view->AddEffect(name, pos);
    }
};

class TDLevelViewContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The level_01_03 layout serves as the marker that shipped content exists in the build
        // tree.
        if (!std::filesystem::exists(std::string(GEMHOLD_BIN_DIR) + "/td/data/maps/level_01_03/layers.xml"))
            GTEST_SKIP() << "content not built";
        // Log output is captured into `log`, which the first test searches for reports of missing
        // marks.
        base::MainLog::Instance().AddTextOutput(std::make_unique<CaptureOutput>(&log));
        TDDataFiles::SetRoot(GEMHOLD_BIN_DIR);
        // The resource cache is emptied so pictures load from the root set just above.
        TDResources::Instance().Clear();
        render::RenderInitParam p;
        p.width = 1024;
        p.height = 768;
        ASSERT_EQ(render.InitRender(nullptr, p), VN_OK);
        // A fixed seed keeps the simulation the same on every run.
        Random01Reset(0);
        map = std::make_unique<TDMap>(progress, &forward, TDArtLoader::Load());
        map->StartLevel(0, 2);
        render::ParticleSystem::Instance().SetFolder(std::string(GEMHOLD_BIN_DIR) + "/td/fx/");
        render::ParticleSystem::Instance().Load("fx2.ptc", render);
        view = std::make_unique<TDLevelView>(*map);
        // The pointer is set before OnLevelStarted, so effects raised from then on reach the view.
        forward.view = view.get();
        view->OnLevelStarted(render);
    }
    void TearDown() override
    {
        // The listener pointer is cleared first, then the view goes, and then the map that holds
        // the listener.
        forward.view = nullptr;
        view.reset();
        map.reset();
        render::ParticleSystem::Destroy();
        TDResources::Instance().Clear();
        TDDataFiles::SetRoot("");
        base::MainLog::Instance().CloseOutputs();
    }
    std::vector<std::string> Draw()
    {
        // Clearing mCalls first means the returned list holds only this frame's calls.
        render.mCalls.clear();
        EXPECT_EQ(render.BeginFrame(), VN_OK);
        {
            // The Graphics object goes out of scope before EndFrame is called.
            render::Graphics graphics(render);
            view->DrawLevel(graphics);
            view->DrawEffects(graphics);
        }
        EXPECT_EQ(render.EndFrame(), VN_OK);
        // Playback replays the frame on the headless device, which fills mCalls.
        EXPECT_EQ(render.Playback(), VN_OK);
        return render.mCalls;
    }

    std::string log;
    render::RenderHeadless render;
    TDProgressMemory progress;
    Forward forward;
    std::unique_ptr<TDMap> map;
    std::unique_ptr<TDLevelView> view;
};
} // namespace

TEST_F(TDLevelViewContentTest, ShippedLevelShowsEveryKindOfPicture)
{
    map->SetUpMoney(100000);
    // Up to three spots are opened, and each gets a tower with a distinct id: 10000, 20000, 30000.
    for (size_t i = 0; i < 3 && i < map->LevelMap().Spots().size(); ++i)
    {
        map->SetUpOpenSpot(*map->LevelMap().Spots()[i]);
        ASSERT_NE(map->BuildTower(10000 + 10000 * int(i), *map->LevelMap().Spots()[i]), nullptr);
    }
    // At most 600 steps of 0.05 s, which is 30 simulated seconds, stopping as soon as a unit
    // appears.
    for (int i = 0; i < 600 && map->Units().empty(); ++i)
    {
        map->Update(0.05f);
        view->Update(0.05f, 0.05f);
    }
    ASSERT_FALSE(map->Units().empty());
    auto calls = Draw();

    std::map<TDDrawEntry::Kind, int> pictured;
    // Counts pictured entries by kind across both lists. Only Impact entries may lack a picture.
    for (const auto* list : {&view->GroundList(), &view->UpperList()})
        for (const auto& entry : *list)
        {
            if (entry.image)
                ++pictured[entry.kind];
            else if (entry.kind != TDDrawEntry::Impact)
                ADD_FAILURE() << "entry of kind " << int(entry.kind) << " without a picture";
        }
    // Every decoration layer of the map's layout stands in the scene.
    std::ifstream layout(std::string(GEMHOLD_BIN_DIR) + "/td/data/maps/level_01_03/layers.xml");
    // Reads the whole layout file into one string.
    std::string text((std::istreambuf_iterator<char>(layout)), std::istreambuf_iterator<char>());
    int decoLayers = 0;
    // Counts each occurrence of name="deco/. The search resumes one character past the last match,
    // so no match is counted twice.
    for (size_t at = text.find("name=\"deco/"); at != std::string::npos;
         at = text.find("name=\"deco/", at + 1))
        ++decoLayers;
    EXPECT_GT(decoLayers, 10);
    // Those no unit or tower can stand behind are drawn into the background; the rest are sorted.
    const auto& baked = view->MapArt().Baked();
    EXPECT_GT(baked.size(), 0u);
    EXPECT_GT(pictured[TDDrawEntry::Deco], 0);
    // Each decoration layer is either sorted into the lists or baked into the background, never
    // both and never dropped.
    EXPECT_EQ(pictured[TDDrawEntry::Deco] + int(baked.size()), decoLayers);
    EXPECT_GT(pictured[TDDrawEntry::Spot], 0);
    EXPECT_EQ(pictured[TDDrawEntry::Tower], 3);
    EXPECT_GT(pictured[TDDrawEntry::Unit], 0);
    // Marks are points, never pictures: none is reported missing.
    for (const char* mark : {"/pivot/", "/base_point/", "/s_point/"})
        EXPECT_EQ(log.find(mark), std::string::npos) << log;
    // The ground came from the off-screen background: one draw of it, after a switch of target.
    EXPECT_GT(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("DrawPrimitive 6 ", 0) == 0; }),
              0);
}

// Decoration drawn into the background is never in front of anything: over a whole wave, every
// unit or tower picture it overlaps stands lower on the screen than the decoration's bottom edge.
TEST_F(TDLevelViewContentTest, BackgroundDecorationNeverHidesWhatIsInFrontOfIt)
{
    map->SetUpMoney(100000);
    // A tower goes on every spot; BuildTower's result is not checked here.
    for (const TDSpot* spot : map->LevelMap().Spots())
    {
        map->SetUpOpenSpot(*spot);
        map->BuildTower(10000, *spot);
    }
    const auto& baked = view->MapArt().Baked();
    ASSERT_FALSE(baked.empty());
    int checked = 0;
    // At most 2400 steps (120 s), ending early once the map leaves the Playing state.
    for (int step = 0; step < 2400 && map->State() == TDMap::Playing; ++step)
    {
        map->Update(0.05f);
        view->Update(0.05f, 0.05f);
        // Draws only every tenth step, once per simulated half second.
        if (step % 10 != 0)
            continue;
        Draw();
        for (const auto& entry : view->GroundList())
        {
            if ((entry.kind != TDDrawEntry::Unit && entry.kind != TDDrawEntry::Tower) || !entry.image)
                continue;
            // The entry's x and y are taken as the top-left corner of its picture.
            const float w = float(entry.image->Width()), h = float(entry.image->Height());
            for (const auto& deco : baked)
            {
                // The comparisons are strict, so rectangles that only touch do not overlap. An
                // entry at x 0 with width 40 and a decoration at x 40 fail the test deco.rect.x <
                // entry.x + w.
                const bool overlap = entry.x < deco.rect.x + deco.rect.width && deco.rect.x < entry.x + w &&
                                     entry.y < deco.rect.y + deco.rect.height && deco.rect.y < entry.y + h;
                if (overlap)
                {
                    ++checked;
                    // An overlapping unit or tower must be at least as deep as the baked
                    // decoration.
                    EXPECT_GE(entry.depth, deco.depth) << "picture at " << entry.x << "," << entry.y;
                }
            }
        }
    }
    EXPECT_GT(checked, 0); // pictures did pass over baked decoration
}

TEST_F(TDLevelViewContentTest, ShippedEffectsAndMarksAreFoundByTheNamesTheSimulationUses)
{
    // Skips when the "build" emitter is not in the loaded particle file.
    if (!render::ParticleSystem::Instance().HasEmitter("build"))
        GTEST_SKIP() << "effects not built";
    view->AddEffect("build", {300, 300});
    view->AddEffect("hit_dart", {300, 300});
    view->AddEffect("td/mob_dot", {300, 300});
    view->AddEffect("td/crystall", {300, 300});
    TDLevelView::Counts counts = view->EffectCounts();
    // Of the four names, one becomes an emitter, one an impact, and the two td/ names become
    // sprites.
    EXPECT_EQ(counts.emitters, 1u);
    EXPECT_EQ(counts.impacts, 1u);
    EXPECT_EQ(counts.sprites, 2u);
    EXPECT_GT(counts.ambient, 0u); // the map's "fx" points
    // The added effects are advanced once before the frame is drawn.
    view->Update(0.05f, 0.05f);
    auto calls = Draw();
    EXPECT_FALSE(calls.empty());
}
