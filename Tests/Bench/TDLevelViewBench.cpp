// Drawing a busy level through the headless renderer: the shipped level 3 with a tower on every
// spot, a few dozen units on the paths, their shots and effects, recorded and played back per frame.

#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/RenderHeadless.h"
#include "td/Screens/TDDrawEntry.h"
#include "td/Screens/TDLevelView.h"
#include "td/TDArtLoader.h"
#include "td/TDDataFiles.h"
#include "td/TDMap.h"
#include "td/TDProgressMemory.h"
#include "td/TDRandom.h"
#include "td/TDResources.h"
#include "td/TDWaveProto.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace
{
// The shipped level set up once per benchmark: renderer, progress, map and view kept together,
// with the view pointed at through mForward.
class BusyLevel
{
public:
    BusyLevel()
    {
        // Data comes from the build's output folder; resources are cleared so earlier loads do not
        // carry over.
        TDDataFiles::SetRoot(GEMHOLD_BIN_DIR);
        TDResources::Instance().Clear();
        render::RenderInitParam p;
        p.width = 1024;
        p.height = 768;
        mRender.InitRender(nullptr, p);
        render::ParticleSystem::Instance().SetFolder(std::string(GEMHOLD_BIN_DIR) + "/td/fx/");
        render::ParticleSystem::Instance().Load("fx2.ptc", mRender);
        // Random reset to 0 so every run builds the same crowd and the same fights.
        Random01Reset(0);
        mMap = std::make_unique<TDMap>(mProgress, &mForward, TDArtLoader::Load());
        // The map exists before the view, so effects it raises until the view is set are dropped
        // by Forward.
        mForward.view = nullptr;
        mMap->StartLevel(0, 2);
        mView = std::make_unique<TDLevelView>(*mMap);
        mForward.view = mView.get();
        mView->OnLevelStarted(mRender);
        // A crowd of every walking kind spread along the path, then a tower on every spot.
        const TDPoint* spawn = mMap->LevelMap().FirstSpawn();
        // Every tenth step adds one unit of each kind 1 to 4, the third argument cycling 0, -65,
        // -130; 60 rounds give 240 records, none when the level has no spawn.
        for (int i = 0; i < 600 && spawn; ++i)
        {
            if (i % 10 == 0)
                for (int kind : {1, 2, 3, 4})
                {
                    TDWaveUnit* record = mCrowd.AddReleased(kind, 1, -float((i / 10) % 3) * 65.0f);
                    // A record counts as alive only when SpawnUnit returns a unit; without a route
                    // it returns null.
                    if (mMap->SetUpWorld().SpawnUnit(*record, *spawn))
                        record->mState = TDWaveUnit::Alive;
                }
            Step();
        }
        // Enough money that every BuildTower below can be paid.
        mMap->SetUpMoney(1000000);
        const int kinds[] = {10000, 20000, 30000, 40000, 10001, 20001};
        size_t k = 0;
        for (const TDSpot* spot : mMap->LevelMap().Spots())
        {
            mMap->SetUpOpenSpot(*spot);
            // Tower kinds cycle through the six ids, e.g. the seventh spot gets 10000 again.
            mMap->BuildTower(kinds[k++ % std::size(kinds)], *spot);
        }
        // 30 more steps so the new towers fire and their shots and effects are on screen before
        // timing.
        for (int i = 0; i < 30; ++i)
            Step();
    }
    ~BusyLevel()
    {
        // The view goes first, then the map it draws, then the particle system and data root.
        mView.reset();
        mMap.reset();
        render::ParticleSystem::Destroy();
        TDDataFiles::SetRoot("");
    }
    void Step()
    {
        mMap->Update(1.0f / 60.0f);
        mView->Update(1.0f / 60.0f, 1.0f / 60.0f);
    }
    void Draw()
    {
        mRender.BeginFrame();
        {
            render::Graphics graphics(mRender);
            mView->DrawLevel(graphics);
            mView->DrawEffects(graphics);
        }
        mRender.EndFrame();
        mRender.Playback();
        // Cleared after playback so the call list does not grow across frames.
        mRender.mCalls.clear();
    }
    size_t Units() const { return mMap->Units().size(); }
    size_t Entries() const { return mView->GroundList().size() + mView->UpperList().size(); }
    uint32_t DrawCalls() const { return mRender.DrawCallsLastFrame(); }

private:
    struct Forward : TDListener
    {
        TDLevelView* view = nullptr;
        void OnEffect(const std::string& name, TDVec2 pos) override
        {
            if (view)
                view->AddEffect(name, pos);
        }
    };
    render::RenderHeadless mRender;
    TDProgressMemory mProgress;
    TDWaveProto mCrowd; // owns the records of the units spawned outside the level's waves
    Forward mForward;
    std::unique_ptr<TDMap> mMap;
    std::unique_ptr<TDLevelView> mView;
};

// Drawing alone: the level state stays frozen, so every frame draws the same scene.
void BM_DrawBusyLevel(benchmark::State& state)
{
    BusyLevel level;
    for (auto _ : state)
        level.Draw();
    state.counters["units"] = double(level.Units());
    state.counters["entries"] = double(level.Entries());
    state.counters["drawCalls"] = double(level.DrawCalls());
}
BENCHMARK(BM_DrawBusyLevel)->Unit(benchmark::kMicrosecond);

// Step and draw together, so the crowd moves and thins as the timing runs.
void BM_StepAndDrawBusyLevel(benchmark::State& state)
{
    BusyLevel level;
    for (auto _ : state)
    {
        level.Step();
        level.Draw();
    }
    state.counters["units"] = double(level.Units());
}
BENCHMARK(BM_StepAndDrawBusyLevel)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
