// Particles updated (and turned into quads, and drawn through the headless renderer) per second, on a load
// like the busiest screen: dozens of emitters with a few thousand live particles between them.
#include "Core/Render/DrawParticlesParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/Particles/EffectFile.h"
#include "Core/Render/Particles/Emitter.h"
#include "Core/Render/RenderHeadless.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace
{
// The effect text both setups load: an atlas with two frames and two looping emitters, sparks with
// a high rate, an opening burst and short lives, and smoke with prewarm and lives of two to three,
// so a scene mixes fast turnover with long-lived particles.
const char* kEffects = R"(ptc 1
atlas fx.png 256 256
  frame spark 0 0 16 16
  frame smoke 16 0 64 64
end
emitter sparks
  duration 1
  loop loop
  particles p
    rate 80
    burst 0 20
    shape circle 4
    spread 360
    speed 40 120
    gravity 0 200
    drag 1
    life 0.6 1.2
    size 0:6 1:1
    colour 0:#fff0c0 1:#ff4000
    alpha 0:1 0.8:1 1:0
    align 1
    frame spark
    additive 1
  end
end
emitter smoke
  duration 2
  loop loop
  prewarm 2
  particles p
    rate 30
    shape rect 20 4
    direction -90
    spread 30
    speed 10 30
    life 2 3
    size 0:10 1:40
    alpha 0:0 0.2:0.5 1:0
    spin -30 30
    angle 0 360
    frame smoke
  end
end
)";

// A field of emitters built from kEffects and run until its particle count settles, so every timed
// frame starts from a steady load.
struct Scene
{
    ptc::EffectFile file;
    std::vector<std::unique_ptr<ptc::Emitter>> emitters;
    size_t particles = 0;

    // Even indices get sparks, odd ones smoke; positions wrap over a 1024 by 768 field, e.g.
    // emitter 39 sits at (780 % 1024, 1443 % 768) = (780, 675).
    explicit Scene(int count)
    {
        std::string error;
        // A parse error is printed to stderr and construction carries on.
        if (!file.Parse(kEffects, "bench.ptc", error))
            std::fprintf(stderr, "%s\n", error.c_str());
        for (int i = 0; i < count; ++i)
        {
            auto e = std::make_unique<ptc::Emitter>(file.FindEmitter(i % 2 ? "smoke" : "sparks"), i + 1);
            e->SetPosition(static_cast<float>(i * 20 % 1024), static_cast<float>(i * 37 % 768));
            e->ToInterval1();
            emitters.push_back(std::move(e));
        }
        // 120 frames at the same step the timed loop uses, before anything is counted.
        for (int frame = 0; frame < 120; ++frame) // settle to a steady count
            for (auto& e : emitters)
                e->Update(1000.0f / 60.0f);
        // The count is taken once here; the timed loops do not recount, so particles/s takes this
        // settled count as the load of every frame.
        for (auto& e : emitters)
            particles += e->ParticleCount();
    }
};

void BM_UpdateFrame(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    // One iteration is one frame for every emitter; DoNotOptimize keeps Update's result so the
    // call is not dropped.
    for (auto _ : state)
        for (auto& e : scene.emitters)
            benchmark::DoNotOptimize(e->Update(1000.0f / 60.0f));
    // The settled count times iterations, marked kIsRate, is divided by elapsed time to give
    // particles per second.
    state.counters["particles"] = static_cast<double>(scene.particles);
    state.counters["particles/s"] = benchmark::Counter(
        static_cast<double>(scene.particles) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_UpdateAndCollectQuads(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    // The buffers live outside the loop and are only cleared, so after the first frame their
    // capacity is reused.
    std::vector<ptc::RenderBatch> batches;
    std::vector<ptc::ParticleQuad> quads;
    for (auto _ : state)
    {
        batches.clear();
        quads.clear();
        for (auto& e : scene.emitters)
        {
            e->Update(1000.0f / 60.0f);
            e->CollectQuads(batches, quads);
        }
        benchmark::DoNotOptimize(quads.data());
    }
    state.counters["particles"] = static_cast<double>(scene.particles);
    state.counters["particles/s"] = benchmark::Counter(
        static_cast<double>(scene.particles) * state.iterations(), benchmark::Counter::kIsRate);
}

// Update and draw through the headless renderer: recording, batching and playback included.
void BM_UpdateAndDrawHeadless(benchmark::State& state)
{
    // Scene here supplies only the emitter count; the drawn emitters come from the particle system
    // singleton below.
    Scene scene(static_cast<int>(state.range(0)));
    render::RenderHeadless headless;
    render::RenderInitParam init;
    init.width = 1024;
    init.height = 768;
    // Without a started renderer nothing can be drawn, so the run is marked as skipped with an
    // error.
    if (headless.InitRender(nullptr, init) != VN_OK)
    {
        state.SkipWithError("headless renderer did not start");
        return;
    }
    render::ParticleSystem& system = render::ParticleSystem::Instance();
    // Every image the effect text asks for becomes a blank 256 by 256 lockable headless texture
    // owned by its image, the atlas size kEffects declares.
    system.SetImageLoader(
        [](render::Render& r, const WString&)
        {
            auto image = std::make_unique<render::Image>();
            image->mOwnedTexture = std::make_unique<render::TextureHeadless>(r);
            image->mOwnedTexture->CreateLockable(256, 256);
            image->mTexture = image->mOwnedTexture.get();
            image->mWidth = image->mHeight = 256;
            return image;
        });
    // Loaded after the loader is set, so the atlas image is made by it.
    system.LoadText(kEffects, "bench.ptc", headless);
    std::vector<std::unique_ptr<render::ParticleEmitter>> emitters;
    for (size_t i = 0; i < scene.emitters.size(); ++i)
    {
        auto e = system.CreateEmitter(i % 2 ? "smoke" : "sparks");
        // Same alternation and positions as Scene, so both benchmarks lay out the field alike.
        e->SetPosition(static_cast<float>(i * 20 % 1024), static_cast<float>(i * 37 % 768), false);
        e->SetState(1);
        emitters.push_back(std::move(e));
    }
    for (int frame = 0; frame < 120; ++frame)
        for (auto& e : emitters)
            e->Update(1.0f / 60.0f);
    size_t particles = 0;
    for (auto& e : emitters)
        particles += e->GetEmitter().ParticleCount();

    for (auto _ : state)
    {
        // The recorded calls are cleared each frame so the list does not grow across iterations.
        headless.mCalls.clear();
        headless.BeginFrame();
        {
            // Graphics is scoped so it is gone before EndFrame.
            render::Graphics g(headless);
            for (auto& e : emitters)
            {
                e->Update(1.0f / 60.0f);
                g.DrawParticles(*e);
            }
        }
        headless.EndFrame();
        headless.Playback();
    }
    // The singleton is destroyed so its loader and effects do not carry into later benchmarks in
    // the process.
    render::ParticleSystem::Destroy();
    state.counters["particles"] = static_cast<double>(particles);
    state.counters["particles/s"] =
        benchmark::Counter(static_cast<double>(particles) * state.iterations(), benchmark::Counter::kIsRate);
}
} // namespace

// Each benchmark runs 40 emitters, 20 of each kind.
BENCHMARK(BM_UpdateFrame)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateAndCollectQuads)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateAndDrawHeadless)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
