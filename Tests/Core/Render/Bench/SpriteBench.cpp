// Sprite throughput: many small alpha-blended quads from one atlas, moving every frame, drawn by our
// renderer (RenderGL) and by SDL's own SDL_Renderer (opengl driver) at the same window size, count and
// sprite size (arguments: sprites per frame, sprite edge in pixels). Compare "sprites_per_s".
// Run under a virtual X server with Mesa's software OpenGL:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/bench_render
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/Texture.h"
#include "Framework/AllocatorSettings.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace render;

namespace
{
// One size serves both renderers' windows and bounds SpritePosition.
constexpr int kWidth = 1024, kHeight = 768;
constexpr int kCells = 4; // the atlas holds 4 x 4 sprites

// Soft discs in 16 colours, alpha falling off toward the edge, each in a cell of cellSize pixels.
std::vector<uint32_t> AtlasPixels(int cellSize)
{
    // For example, cells of 32 pixels give a 128 x 128 atlas.
    const int atlasSize = kCells * cellSize;
    std::vector<uint32_t> px(static_cast<size_t>(atlasSize * atlasSize));
    for (int y = 0; y < atlasSize; ++y)
        for (int x = 0; x < atlasSize; ++x)
        {
            // The cell index runs row-major from 0 to 15.
            int cell = (y / cellSize) * (atlasSize / cellSize) + x / cellSize;
            // The offset from the cell centre includes half a pixel; cellSize / 2 is integer
            // division, so with 32 the first column of a cell gives -15.5.
            float dx = (x % cellSize) - cellSize / 2 + 0.5f, dy = (y % cellSize) - cellSize / 2 + 0.5f;
            // d is 1 at a radius of half a cell; at d = 0.5 the alpha is 127.
            float d = std::sqrt(dx * dx + dy * dy) / (cellSize / 2);
            uint32_t a = d >= 1 ? 0 : static_cast<uint32_t>((1 - d) * 255);
            // The modulo keeps each colour channel within 64..255.
            uint32_t r = 64 + (cell * 37) % 192, g = 64 + (cell * 91) % 192, b = 64 + (cell * 53) % 192;
            // Alpha goes in the top byte, which matches SDL_PIXELFORMAT_ARGB8888 as used by
            // SdlRenderer.
            px[static_cast<size_t>(y) * atlasSize + x] = a << 24 | r << 16 | g << 8 | b;
        }
    return px;
}

// Positions depend only on the sprite index and the frame, so both renderers draw the same scene.
// The sine and cosine terms lie in [0, 1], which keeps x in [0, kWidth - cellSize] and the sprite
// inside the window.
void SpritePosition(int i, int frame, int cellSize, float& x, float& y)
{
    float t = frame * 0.01f + i * 0.37f;
    x = (kWidth - cellSize) * (0.5f + 0.5f * std::sin(t * 1.3f + i));
    y = (kHeight - cellSize) * (0.5f + 0.5f * std::cos(t * 0.7f + i * 0.5f));
}

void OurRenderer(benchmark::State& state)
{
    // The two arguments come from the Args lists: sprites per frame, then the edge of a cell.
    const int sprites = static_cast<int>(state.range(0));
    const int cellSize = static_cast<int>(state.range(1));
    const int atlasSize = kCells * cellSize;
    // The attributes are reset because both benchmarks run in one process and SdlRenderer leaves
    // its own GL state behind.
    SDL_GL_ResetAttributes();
    RenderGL::RequestWindowFormat(); // the game's window
    SDL_Window* window = SDL_CreateWindow("ours", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
    {
        state.SkipWithError("no OpenGL 3.3 context");
        if (window)
            SDL_DestroyWindow(window);
        return;
    }
    // A swap interval of 0 stops Present from waiting for vertical sync, so the timing measures
    // drawing.
    SDL_GL_SetSwapInterval(0);
    {
        RenderGL r;
        r.SetSdlWindow(window);
        RenderInitParam p;
        p.width = kWidth;
        p.height = kHeight;
        if (r.InitRender(nullptr, p) != VN_OK)
        {
            state.SkipWithError("InitRender failed");
            return;
        }
        Image atlas;
        std::unique_ptr<Texture> t;
        r.CreateTexture(t);
        // The atlas is uploaded once, before the timed loop.
        t->CreateLockable(atlasSize, atlasSize);
        uint32_t count = 0, pitch = 0;
        void* bits = nullptr;
        t->Lock(count, pitch, bits);
        auto pixels = AtlasPixels(cellSize);
        std::memcpy(bits, pixels.data(), pixels.size() * 4);
        t->Unlock();
        // The raw pointer is taken before the move, since t is empty afterwards.
        atlas.mTexture = t.get();
        atlas.mOwnedTexture = std::move(t);
        atlas.mWidth = atlas.mHeight = atlasSize;

        int frame = 0;
        uint32_t drawCalls = 0;
        const float black[4] = {0, 0, 0, 1};
        for (auto _ : state)
        {
            // A frame that is not ready draws nothing and does not advance frame, so fps counts
            // only drawn frames.
            if (!r.CheckReady())
                continue;
            r.BeginFrame();
            {
                Graphics g(r);
                g.Clear(CLEAR_TARGET, black, 1, 0);
                for (int i = 0; i < sprites; ++i)
                {
                    // 16 is kCells x kCells, so the sprites cycle through every cell.
                    int cell = i % 16;
                    float x, y;
                    SpritePosition(i, frame, cellSize, x, y);
                    // The source cell is cut from the atlas: cell 5 with 32-pixel cells starts at
                    // (32, 32).
                    g.DrawImage(atlas, RectF{float(cell % kCells * cellSize), float(cell / kCells * cellSize),
                                             float(cellSize), float(cellSize)})
                        .Translate(x, y);
                }
            }
            r.EndFrame();
            r.Present();
            r.Playback();
            // Read after Playback on every frame, so the counter holds the last frame's value.
            drawCalls = r.DrawCallsLastFrame();
            ++frame;
        }
        // kIsRate divides by the elapsed time, which is wall time here because of UseRealTime.
        state.counters["fps"] = benchmark::Counter(static_cast<double>(frame), benchmark::Counter::kIsRate);
        state.counters["sprites_per_s"] =
            benchmark::Counter(static_cast<double>(frame) * sprites, benchmark::Counter::kIsRate);
        state.counters["draw_calls"] = drawCalls;
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
}

void SdlRenderer(benchmark::State& state)
{
    const int sprites = static_cast<int>(state.range(0));
    const int cellSize = static_cast<int>(state.range(1));
    const int atlasSize = kCells * cellSize;
    SDL_GL_ResetAttributes(); // the opengl driver makes its own (compatibility) context
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1"); // asked for explicitly, since a named driver turns it off
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear"); // the same filtering as ours
    SDL_Window* window = SDL_CreateWindow("sdl", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    // Index -1 takes the first driver that fits, which the hint above narrows to opengl.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer)
    {
        state.SkipWithError("no SDL_Renderer");
        if (window)
            SDL_DestroyWindow(window);
        return;
    }
    SDL_Texture* atlas =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, atlasSize, atlasSize);
    auto pixels = AtlasPixels(cellSize);
    // The pitch is atlasSize x 4 bytes, because the rows are tightly packed.
    SDL_UpdateTexture(atlas, nullptr, pixels.data(), atlasSize * 4);
    // Blending is turned on so the soft alpha edges blend the same way as with RenderGL.
    SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
    int frame = 0;
    for (auto _ : state)
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < sprites; ++i)
        {
            int cell = i % 16;
            float x, y;
            SpritePosition(i, frame, cellSize, x, y);
            // The same cell rectangle as OurRenderer uses.
            SDL_Rect src{cell % kCells * cellSize, cell / kCells * cellSize, cellSize, cellSize};
            SDL_FRect dst{x, y, float(cellSize), float(cellSize)};
            // The float destination keeps sub-pixel positions, as RenderGL's Translate does.
            SDL_RenderCopyF(renderer, atlas, &src, &dst);
        }
        SDL_RenderPresent(renderer);
        ++frame;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frame), benchmark::Counter::kIsRate);
    state.counters["sprites_per_s"] =
        benchmark::Counter(static_cast<double>(frame) * sprites, benchmark::Counter::kIsRate);
    SDL_DestroyTexture(atlas);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}
} // namespace

// Our renderer and SDL's take turns on each size, so that a busy machine weighs on both alike.
BENCHMARK(OurRenderer)->Args({1000, 32})->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(SdlRenderer)->Args({1000, 32})->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(OurRenderer)->Args({5000, 32})->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(SdlRenderer)->Args({5000, 32})->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
// 8-pixel cells make a 32 x 32 atlas; this case stresses the per-sprite cost rather than the fill
// rate.
BENCHMARK(OurRenderer)->Args({20000, 8})->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(SdlRenderer)->Args({20000, 8})->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv)
{
    // The game's own allocator settings, for both renderers alike.
    framework::TuneAllocator();
    // Both benchmarks create windows, so video must be initialised before any run; the program
    // exits with 1 if it cannot be.
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    // This strips benchmark flags such as filters from argv before the runs.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
