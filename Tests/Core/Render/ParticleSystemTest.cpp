/*
 * Checks the particle system singleton end to end: loading effect files and their atlases, making
 * independent emitter instances, the play, finish and stop states, and drawing through Graphics
 * into the headless renderer. Each test starts with the main log captured into mLog, kEffects
 * written as fx2.ptc in a temporary folder, and an atlas loader that returns 64 × 64 headless
 * textures. Tests call Load before CreateEmitter. Emitters advance only on Update. Drawing happens
 * between BeginFrame and EndFrame, and Playback then yields the call strings that are counted.
 */
#include "RenderTestUtil.h"
#include "Tests/Support/LogCapture.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/Layer/EmitterSet.h"
#include "Core/Layer/ParticlesLayer.h"
#include "Core/Render/DrawParticlesParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleSystem.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace render;
using namespace render::test;

namespace
{
namespace fs = std::filesystem;

// Two atlases, the second refused by the fixture's loader. Glint, inside folder ui, has block p (3
// red additive particles on frame dot) and block gone (5 particles on a frame of the failed
// atlas). Puff is defined twice, bursting 2 and then 4, so the 4 seen later shows which definition
// was kept.
const char* kEffects = R"(ptc 1
atlas fx.png 64 64
  frame dot 0 0 32 32
end
atlas missing.png 64 64
  frame lost 0 0 8 8
end
folder ui
  emitter glint
    duration 0.1
    particles p
      burst 0 3
      life 10
      size 4
      colour #ff0000
      frame dot
      additive 1
    end
    particles gone
      burst 0 5
      life 10
      frame lost
    end
  end
end
emitter puff
  duration 0.1
  particles p
    burst 0 2
    life 0.2
    frame dot
  end
end
emitter puff
  duration 0.1
  particles p
    burst 0 4
    life 0.2
    frame dot
  end
end
)";

using testsupport::CaptureOutput;

class ParticleSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The capture is added before anything loads, so messages from Load end up in mLog for the
        // find checks.
        base::MainLog::Instance().AddTextOutput(std::make_unique<CaptureOutput>(&mLog));
        // The folder name carries only the process id. Each TearDown removes it, so tests in one
        // run do not share leftovers.
        mDir = fs::temp_directory_path() / ("gemhold_ptc_" + std::to_string(::getpid()));
        fs::create_directories(mDir);
        Write("fx2.ptc", kEffects);
        mRender = MakeHeadless();
        System().SetFolder(mDir.string() + "/");
        // Atlas images as headless textures; "missing.png" fails like an absent
        // file.
        System().SetImageLoader(
            [](Render& r, const WString& path) -> std::unique_ptr<Image>
            {
                // Matched on the end of the path, so any folder prefix still counts as missing.
                if (path.ends_with(u"missing.png"))
                    return nullptr;
                auto image = std::make_unique<Image>();
                image->mOwnedTexture = std::make_unique<TextureHeadless>(r);
                // A texture that fails to create is reported like a missing file, with nullptr.
                if (image->mOwnedTexture->CreateLockable(64, 64) != VN_OK)
                    return nullptr;
                // The image draws from its own texture, which mOwnedTexture keeps alive.
                image->mTexture = image->mOwnedTexture.get();
                image->mWidth = image->mHeight = 64;
                return image;
            });
    }
    void TearDown() override
    {
        // The singleton is destroyed before the log outputs close and the folder is removed.
        ParticleSystem::Destroy();
        base::MainLog::Instance().CloseOutputs();
        fs::remove_all(mDir);
    }
    void Write(const char* name, const std::string& text)
    {
        std::ofstream(mDir / name, std::ios::binary) << text;
    }
    static ParticleSystem& System() { return ParticleSystem::Instance(); }

    std::string mLog;
    fs::path mDir;
    std::unique_ptr<RenderHeadless> mRender;
};
} // namespace

TEST_F(ParticleSystemTest, LoadsEmittersByNameAndAtlasesByIndex)
{
    ASSERT_EQ(System().Load("fx2", *mRender), VN_OK) << mLog; // ".ptc" is tried after the bare name
    // Two emitters, glint and puff: the duplicate puff counts once.
    EXPECT_EQ(System().GetEmitterCount(), 2u);
    EXPECT_TRUE(System().HasEmitter("glint"));
    ASSERT_EQ(System().GetAtlasCount(), 2u);
    EXPECT_NE(System().GetAtlas(0), nullptr);
    EXPECT_EQ(System().GetAtlas(1),
              nullptr); // failed to load: an empty entry keeps the indices
    EXPECT_NE(mLog.find("missing.png' could not be loaded"), std::string::npos) << mLog;

    auto glint = System().CreateEmitter("glint");
    ASSERT_TRUE(glint);
    // A new instance stays in state 0 until SetState.
    EXPECT_EQ(glint->GetState(), 0);
    EXPECT_TRUE(glint->HasAtlas());
    EXPECT_FALSE(System().CreateEmitter("nothing"));

    // Of two emitters with one name, the later one is kept.
    auto puff = System().CreateEmitter("puff");
    puff->SetState(1);
    puff->Update(0.016f);
    // 4 comes from the second puff's burst, not the first's 2.
    EXPECT_EQ(puff->GetEmitter().ParticleCount(), 4u);
}

TEST_F(ParticleSystemTest, AtlasesLoadThroughTheRendererWithoutALoader)
{
    // A 64 x 32 uncompressed TGA, top-left origin.
    std::string tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 32, 0, 32, 0x28};
    tga.append(64 * 32 * 4, '\x7F');
    Write("sheet.tga", tga);
    // With no loader, atlases go through the renderer's own image loading. Sheet.tga exists and
    // nowhere.tga does not.
    System().SetImageLoader(nullptr);
    ASSERT_EQ(System().LoadText("ptc 1\natlas sheet.tga 64 32\nframe f 0 0 8 8\nend\n"
                                "atlas nowhere.tga 8 8\nframe g 0 0 8 8\nend\n",
                                "inline.ptc", *mRender),
              VN_OK)
        << mLog;
    ASSERT_EQ(System().GetAtlasCount(), 2u);
    ASSERT_NE(System().GetAtlas(0), nullptr) << mLog;
    EXPECT_EQ(System().GetAtlas(0)->Width(), 64u);
    EXPECT_NE(System().GetAtlas(0)->GetTexture(), nullptr);
    EXPECT_EQ(System().GetAtlas(1), nullptr);
    // Releasing atlases empties the loaded entry at index 0.
    System().ReleaseAtlases();
    EXPECT_EQ(System().GetAtlas(0), nullptr);
}

TEST_F(ParticleSystemTest, MissingOrMalformedFileIsRefusedAndLeavesNoEmitters)
{
    ASSERT_EQ(System().Load("fx2", *mRender), VN_OK);
    Write("broken.ptc", "ptc 1\nemitter e\n  particles p\n    lifetime 3\n  end\nend\n");
    EXPECT_EQ(System().Load("broken.ptc", *mRender), VN_FAIL);
    EXPECT_NE(mLog.find("Particles: effect file refused: "), std::string::npos) << mLog;
    EXPECT_NE(mLog.find("broken.ptc:4: unknown key 'lifetime' in particles"), std::string::npos) << mLog;
    // The refused load also cleared what fx2 had loaded before it.
    EXPECT_EQ(System().GetEmitterCount(), 0u);
    EXPECT_FALSE(System().CreateEmitter("glint"));

    // Neither "absent" nor "absent.ptc" exists in the folder.
    EXPECT_EQ(System().Load("absent", *mRender), VN_FAIL);
    EXPECT_NE(mLog.find("absent' not found"), std::string::npos) << mLog;
}

TEST_F(ParticleSystemTest, InstancesPlayIndependently)
{
    ASSERT_EQ(System().Load("fx2.ptc", *mRender), VN_OK);
    auto a = System().CreateEmitter("glint"), b = System().CreateEmitter("glint");
    EXPECT_NE(&a->GetEmitter(), &b->GetEmitter());
    a->SetPosition(10, 20, false);
    a->SetState(1);
    a->Update(0.016f);
    // 8 = 3 from p + 5 from gone. The block whose atlas failed still spawns; it is only skipped
    // when drawing.
    EXPECT_EQ(a->GetEmitter().ParticleCount(), 8u);
    EXPECT_EQ(b->GetEmitter().ParticleCount(), 0u);
    // Moving and starting a leaves b's position and state untouched.
    EXPECT_EQ(b->GetX(), 0.0f);
    EXPECT_EQ(b->GetState(), 0);
}

TEST_F(ParticleSystemTest, StateChanges)
{
    ASSERT_EQ(System().Load("fx2", *mRender), VN_OK);
    auto e = System().CreateEmitter("puff");
    e->SetState(1);
    e->Update(0.016f);
    EXPECT_EQ(e->GetState(), 1);
    EXPECT_GT(e->GetEmitter().ParticleCount(), 0u);

    // Finishing: no new particles, and state 0 by itself once the last one is
    // gone.
    e->SetState(2);
    EXPECT_TRUE(e->GetEmitter().IsInterrupt());
    // At most 30 steps of 0.016 s is 0.48 s, longer than the 0.2 s life, so every particle dies
    // and the state falls back to 0.
    for (int i = 0; i < 30 && e->GetState() != 0; ++i)
        e->Update(0.016f);
    EXPECT_EQ(e->GetState(), 0);
    EXPECT_EQ(e->GetEmitter().ParticleCount(), 0u);

    // Playing again starts over; stopping drops the particles.
    e->SetState(1);
    EXPECT_FALSE(e->GetEmitter().IsInterrupt());
    e->Update(0.016f);
    // 4 again: replaying fires the time-0 burst anew.
    EXPECT_EQ(e->GetEmitter().ParticleCount(), 4u);
    e->SetState(0);
    EXPECT_EQ(e->GetEmitter().ParticleCount(), 0u);
    e->Update(0.016f);
    EXPECT_EQ(e->GetEmitter().ParticleCount(), 0u);

    // A pending restart runs at the next update.
    e->SetState(1);
    // The step of 0.1 equals puff's duration.
    e->Update(0.1f);
    e->SetRestartPending(true);
    // Even a zero-length update consumes the pending restart.
    e->Update(0.0f);
    EXPECT_FALSE(e->IsRestartPending());
    EXPECT_EQ(e->GetState(), 1);

    // 7 is refused and reads back as 0, while 2 is kept.
    e->SetLoopMode(7);
    EXPECT_EQ(e->GetLoopMode(), 0);
    e->SetLoopMode(2);
    EXPECT_EQ(e->GetLoopMode(), 2);
}

TEST_F(ParticleSystemTest, DrawsBatchesThroughTheRendererWithColourBlendAndTransform)
{
    ASSERT_EQ(System().Load("fx2", *mRender), VN_OK);
    auto e = System().CreateEmitter("glint");
    e->SetPosition(20, 10, false);
    e->SetState(1);
    // One short update spawns the time-0 bursts.
    e->Update(0.016f);

    ASSERT_EQ(mRender->BeginFrame(), VN_OK);
    uint32_t drawn = 0;
    {
        Graphics g(*mRender);
        // The context's half alpha scales each particle's colour.
        g.SetColour(1, 1, 1, 0.5f);
        EXPECT_EQ(g.DrawParticles(*e, &drawn).Translate(100, 0).Execute(), VN_OK);
        EXPECT_EQ(g.GetBlendMode(),
                  BLEND_ALPHA); // restored after the additive batch
    }
    EXPECT_EQ(drawn, 3u); // the batch of the atlas that failed to load is skipped
    auto* vb = static_cast<VertexBufferHeadless*>(mRender->GetVertexCache2D()->Primary()->Impl());
    const auto* v = reinterpret_cast<const SVertex2D*>(vb->Storage());
    const float shift = mRender->PixelCentreShift();
    EXPECT_FLOAT_EQ(v[0].x,
                    118.0f - shift); // centre 120, size 4, translated by 100
    // 12 = emitter y 10 + half the size 4.
    EXPECT_FLOAT_EQ(v[2].y, 12.0f - shift);
    EXPECT_EQ(v[0].diffuse,
              0x7FFF0000u); // red, alpha halved by the context's colour
    EXPECT_EQ(v[0].specular, 0xFFFFFFFFu);
    // u 0.5 is the right edge of frame dot: 32 of the atlas's 64 texels.
    EXPECT_FLOAT_EQ(v[2].u, 0.5f);

    // Clearing first makes the counts cover playback only.
    mRender->mCalls.clear();
    ASSERT_EQ(mRender->EndFrame(), VN_OK);
    ASSERT_EQ(mRender->Playback(), VN_OK);
    // One additive blend switch and one draw call, since only the p batch has a loaded atlas.
    EXPECT_EQ(CountPrefix(mRender->mCalls, "SetBlendMode 2"), 1u);
    EXPECT_EQ(CountPrefix(mRender->mCalls, "DrawPrimitive 6 "), 1u);
}

TEST_F(ParticleSystemTest, StoppedEmitterDrawsNothingEvenWithParticlesLeft)
{
    ASSERT_EQ(System().Load("fx2", *mRender), VN_OK);
    auto e = System().CreateEmitter("glint");
    e->SetState(1);
    e->Update(0.016f);
    e->SetState(2);
    e->SetState(0); // from finishing: the library keeps its particles
    EXPECT_GT(e->GetEmitter().ParticleCount(), 0u);

    ASSERT_EQ(mRender->BeginFrame(), VN_OK);
    // Starting at 99 shows that DrawParticles wrote the 0.
    uint32_t drawn = 99;
    {
        Graphics g(*mRender);
        EXPECT_EQ(g.DrawParticles(*e, &drawn).Execute(), VN_OK);
    }
    EXPECT_EQ(drawn, 0u);
    mRender->mCalls.clear();
    mRender->EndFrame();
    mRender->Playback();
    // No recorded call starts with "Draw".
    EXPECT_EQ(CountPrefix(mRender->mCalls, "Draw"), 0u);
}

TEST_F(ParticleSystemTest, ParticlesLayerShowsEmittersAtItsPositionOwnedOrBorrowed)
{
    ASSERT_EQ(System().Load("fx2", *mRender), VN_OK);
    auto borrowed = System().CreateEmitter("glint");
    borrowed->SetState(1);
    // The set is created with new and handed to the layer with true. It is not deleted here.
    auto* set = new layer::EmitterSet();
    auto owned = System().CreateEmitter("glint");
    owned->SetState(1);
    set->Add(std::move(owned));
    set->AddBorrowed(borrowed.get());
    // A null borrowed emitter is not counted, so the count stays 2.
    set->AddBorrowed(nullptr);
    // One update of the set advances both the owned and the borrowed emitter.
    set->Update(0.016f);
    ASSERT_EQ(set->GetCount(), 2u);

    layer::ParticlesLayer particles;
    particles.SetEmitters(set, true);
    particles.SetPosition({50, 0, 0});
    ASSERT_EQ(mRender->BeginFrame(), VN_OK);
    {
        Graphics g(*mRender);
        EXPECT_EQ(particles.Draw(g), VN_OK);
    }
    auto* vb = static_cast<VertexBufferHeadless*>(mRender->GetVertexCache2D()->Primary()->Impl());
    const auto* v = reinterpret_cast<const SVertex2D*>(vb->Storage());
    EXPECT_FLOAT_EQ(v[0].x, 48.0f - mRender->PixelCentreShift()); // centre 0, size 4, at the layer's x
    mRender->mCalls.clear();
    ASSERT_EQ(mRender->EndFrame(), VN_OK);
    ASSERT_EQ(mRender->Playback(), VN_OK);
    // Both emitters' live particles (three each) go into one batch of six quads.
    auto call = std::find_if(mRender->mCalls.begin(), mRender->mCalls.end(),
                             [](const std::string& c) { return c.starts_with("DrawPrimitive 6 "); });
    ASSERT_NE(call, mRender->mCalls.end());
    EXPECT_EQ(CountPrefix(mRender->mCalls, "DrawPrimitive 6 "), 1u);
    // The fields after "DrawPrimitive" are read in order as type, start and quad count.
    std::istringstream fields(call->substr(std::string("DrawPrimitive").size()));
    uint32_t type = 0, start = 0, quads = 0;
    fields >> type >> start >> quads;
    // 6 = 3 live particles from each emitter's p block.
    EXPECT_EQ(quads, 6u);
}
