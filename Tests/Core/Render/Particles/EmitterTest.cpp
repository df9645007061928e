/*
 * Exercises the particle emitter against effects parsed from the text below. Each test's fixture
 * parses kEffects again, Make looks up an emitter description by name and builds an emitter with a
 * seed, and Quads runs CollectQuads to get the render batches and quads. An emitter does nothing
 * until ToInterval1 puts it in its interval. After that, each Update advances it by a time in
 * milliseconds and returns whether it is still alive, meaning still emitting or still holding live
 * particles.
 */
#include "Core/Render/Particles/Emitter.h"
#include "Core/Render/Particles/EffectFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using ptc::Emitter;

namespace
{
// Emitters used by the tests; `speed 0` keeps particles where they were born unless a test wants motion.
const char* kEffects = R"(ptc 1
atlas fx.png 64 64
  frame dot 16 0 16 32
end
emitter burst_once
  duration 0.2
  particles p
    burst 0 10
    life 0.5
    frame dot
  end
end
emitter burst_loop
  duration 0.2
  loop loop
  particles p
    burst 0 5
    life 0.1
    frame dot
  end
end
emitter stream
  duration 1
  particles p
    rate 100
    life 10
    frame dot
  end
end
emitter random
  duration 1
  loop loop
  particles p
    rate 300
    life 0.3 0.9
    shape circle 20
    speed 20 80
    spread 360
    gravity 0 50
    drag 0.2
    spin -100 100
    frame dot
  end
end
emitter mover
  duration 1
  particles p
    burst 0 1
    life 5
    speed 100
    frame dot
  end
end
emitter look
  duration 1
  particles p
    burst 0 1
    life 1
    size 10
    colour #ff8000
    alpha 0:1 1:0
    frame dot
    additive 1
  end
  particles second
    burst 0 2
    life 1
    frame dot
  end
end
emitter warm
  duration 1
  loop loop
  prewarm 0.5
  particles p
    rate 20
    life 2
    frame dot
  end
end
)";

class EmitterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        // The ASSERT stops the test when the text fails to parse, and attaches the parser's
        // message to the failure.
        ASSERT_TRUE(mFile.Parse(kEffects, "test.ptc", error)) << error;
    }
    // The seed fixes the random draws, so two emitters made from the same name and seed give
    // identical quads, as SameSeedSameEffectOtherSeedOtherEffect checks.
    std::unique_ptr<Emitter> Make(const char* name, uint64_t seed = 1)
    {
        auto desc = mFile.FindEmitter(name);
        EXPECT_TRUE(desc) << name;
        return std::make_unique<Emitter>(desc, seed);
    }
    static std::vector<ptc::ParticleQuad> Quads(const Emitter& e,
                                                std::vector<ptc::RenderBatch>* batches = nullptr)
    {
        std::vector<ptc::RenderBatch> b;
        std::vector<ptc::ParticleQuad> q;
        e.CollectQuads(b, q);
        if (batches)
            *batches = b;
        return q;
    }
    // This is exact equality. The sizes must match, and then the quads are compared as raw bytes,
    // so a float that differs only in its last bit still counts as a difference.
    static bool Same(const std::vector<ptc::ParticleQuad>& a, const std::vector<ptc::ParticleQuad>& b)
    {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
    }

    ptc::EffectFile mFile;
};
} // namespace

TEST_F(EmitterTest, OutsideItsIntervalNothingHappens)
{
    auto e = Make("stream");
    EXPECT_FALSE(e->InInterval());
    // Without ToInterval1 the emitter stays idle: Update reports it dead and emits nothing,
    // however much time is passed.
    EXPECT_FALSE(e->Update(100.0f));
    EXPECT_EQ(e->ParticleCount(), 0u);
}

TEST_F(EmitterTest, OnceEmitterBurstsThenDiesWithItsLastParticle)
{
    auto e = Make("burst_once");
    e->ToInterval1();
    EXPECT_TRUE(e->IsInterval1());
    EXPECT_TRUE(e->Update(16.0f));
    EXPECT_EQ(e->ParticleCount(), 10u);
    EXPECT_TRUE(e->Update(400.0f)); // emission over, particles still alive
    EXPECT_EQ(e->ParticleCount(), 10u);
    // Timeline: the burst of 10 comes at 16 ms and is still alive at 416 ms. At 516 ms every
    // particle is past its 0.5 s life, so the emitter dies and leaves its interval, and later
    // updates keep returning false.
    EXPECT_FALSE(e->Update(100.0f));
    EXPECT_EQ(e->ParticleCount(), 0u);
    EXPECT_FALSE(e->InInterval());
    EXPECT_FALSE(e->Update(16.0f));
}

TEST_F(EmitterTest, RateEmitsItsCountOverTheCycle)
{
    auto e = Make("stream");
    e->ToInterval1();
    // Sixty steps of 1000/60 ms add up to the one-second cycle, which at 100 per second is 100
    // particles. The 99 bound lets the count fall one short at the cycle's edge. A 10 s life means
    // none die during the test.
    for (int i = 0; i < 60; ++i)
        e->Update(1000.0f / 60.0f);
    EXPECT_GE(e->ParticleCount(), 99u);
    EXPECT_LE(e->ParticleCount(), 100u);
    e->Update(500.0f); // past the cycle: no more
    EXPECT_LE(e->ParticleCount(), 100u);
}

TEST_F(EmitterTest, LoopModesOverrideTheAuthoredLoop)
{
    struct Case
    {
        const char* emitter;
        int32_t mode;
        bool aliveAfterSecond;
    };
    const Case cases[] = {
        {"burst_once", ptc::LOOP_AS_AUTHORED, false},
        {"burst_loop", ptc::LOOP_AS_AUTHORED, true},
        {"burst_once", ptc::LOOP_ALWAYS, true},
        {"burst_loop", ptc::LOOP_ONCE, false},
        {"burst_loop", 7, true}, // unknown modes mean "as authored"
    };
    for (const Case& c : cases)
    {
        auto e = Make(c.emitter);
        e->SetLoopMode(c.mode);
        e->ToInterval1();
        bool alive = true;
        for (int i = 0; i < 62; ++i) // a little past the fifth cycle
            alive = e->Update(1000.0f / 60.0f);
        // 62 steps come to about 1033 ms. A looping burst fired again at about 1000 ms, and its
        // 0.1 s particles are still alive then. A once emitter's burst died at 100 ms, and its
        // cycle ended at 200 ms.
        EXPECT_EQ(alive, c.aliveAfterSecond) << c.emitter << " mode " << c.mode;
        if (c.aliveAfterSecond)
        {
            EXPECT_GT(e->ParticleCount(), 0u); // the burst came again in a later cycle
            // Once a looping emitter is past its first cycle, IsInterval1 no longer reports true.
            EXPECT_FALSE(e->IsInterval1());
        }
    }
    // An out-of-range mode is stored as LOOP_AS_AUTHORED, so GetLoopMode reads back that
    // normalised value and not the 7 that was passed in.
    auto e = Make("burst_loop");
    e->SetLoopMode(7);
    EXPECT_EQ(e->GetLoopMode(), ptc::LOOP_AS_AUTHORED);
}

TEST_F(EmitterTest, InterruptStopsEmissionAndEndsWhenParticlesDie)
{
    auto e = Make("burst_loop");
    e->ToInterval1();
    EXPECT_TRUE(e->Update(16.0f));
    // The interrupt stops new emission but lets the live burst finish. At 66 ms the 0.1 s
    // particles still live, and by 166 ms they have died, so Update returns false with nothing
    // left.
    e->SetInterrupt(true);
    EXPECT_TRUE(e->Update(50.0f)); // the first burst still lives
    EXPECT_FALSE(e->Update(100.0f));
    EXPECT_EQ(e->ParticleCount(), 0u);

    // Stop drops particles at once.
    auto s = Make("stream");
    s->ToInterval1();
    s->Update(500.0f);
    s->Stop();
    EXPECT_EQ(s->ParticleCount(), 0u);
    EXPECT_FALSE(s->InInterval());
}

TEST_F(EmitterTest, SameSeedSameEffectOtherSeedOtherEffect)
{
    // Each emitter is moved every frame, so its positions are part of the compared output. 90
    // frames is about 1.5 s; at 300 per second with lives of 0.3 to 0.9 s, well over 50 particles
    // are alive at the end.
    auto a = Make("random", 42), b = Make("random", 42), c = Make("random", 43);
    for (Emitter* e : {a.get(), b.get(), c.get()})
    {
        e->ToInterval1();
        for (int i = 0; i < 90; ++i)
        {
            e->SetPosition(static_cast<float>(i), 10.0f);
            e->Update(1000.0f / 60.0f);
        }
    }
    EXPECT_GT(a->ParticleCount(), 50u);
    EXPECT_TRUE(Same(Quads(*a), Quads(*b)));
    EXPECT_FALSE(Same(Quads(*a), Quads(*c)));
}

TEST_F(EmitterTest, DuplicatesAreIndependent)
{
    auto proto = Make("random", 5);
    // Each Duplicate starts fresh: outside its interval, with no particles and with its own
    // position. The prototype itself is never advanced.
    auto one = proto->Duplicate(), two = proto->Duplicate();
    one->ToInterval1();
    one->Update(200.0f);
    EXPECT_GT(one->ParticleCount(), 0u);
    EXPECT_EQ(two->ParticleCount(), 0u);
    EXPECT_EQ(proto->ParticleCount(), 0u);
    EXPECT_FALSE(two->InInterval());
    one->SetPosition(100.0f, 100.0f);
    EXPECT_EQ(two->GetX(), 0.0f);

    // Copies draw different random numbers, and the same again in a rerun with the same prototype seed.
    two->ToInterval1();
    two->Update(200.0f);
    EXPECT_FALSE(Same(Quads(*one), Quads(*two)));
    auto proto2 = Make("random", 5);
    auto again = proto2->Duplicate();
    again->ToInterval1();
    again->Update(200.0f);
    // `one` was moved to (100, 100) after emitting, so it is moved back to the origin, where
    // `again` has always been, leaving the random draws as the only possible difference.
    one->SetPosition(0.0f, 0.0f);
    EXPECT_TRUE(Same(Quads(*one), Quads(*again)));
}

TEST_F(EmitterTest, PositionModeDecidesWhetherLiveParticlesFollow)
{
    for (bool follow : {false, true})
    {
        auto e = Make("look");
        // With follow on, live particles move with the emitter. With it off, they stay where they
        // were born.
        e->SetPositionMode(follow);
        e->SetPosition(50.0f, 50.0f);
        e->ToInterval1();
        e->Update(1.0f);
        e->SetPosition(150.0f, 50.0f);
        std::vector<ptc::RenderBatch> batches;
        auto quads = Quads(*e, &batches);
        ASSERT_FALSE(quads.empty());
        // Corners 0 and 2 are opposite (top-left and bottom-right, as the quad test shows), so
        // their mean is the particle's centre. The particle was born at x 50, so it is at 150 only
        // when following.
        const float centreX = (quads[0].x[0] + quads[0].x[2]) * 0.5f;
        EXPECT_NEAR(centreX, follow ? 150.0f : 50.0f, 1e-3f);
    }
}

TEST_F(EmitterTest, DirectionTurnsTheEmission)
{
    auto e = Make("mover");
    e->SetDirection(90.0f);
    e->ToInterval1();
    // The 1 ms update creates the single burst particle, and direction 90 sends its speed along
    // +y.
    e->Update(1.0f);
    e->Update(100.0f);
    auto quads = Quads(*e);
    ASSERT_EQ(quads.size(), 1u);
    const float cx = (quads[0].x[0] + quads[0].x[2]) * 0.5f;
    const float cy = (quads[0].y[0] + quads[0].y[2]) * 0.5f;
    EXPECT_NEAR(cx, 0.0f, 1e-3f);
    EXPECT_NEAR(cy, 10.1f, 0.05f); // 100 units per second for 101 ms, downwards
}

TEST_F(EmitterTest, QuadsCarryCornersFrameColourAndBatchFlags)
{
    auto e = Make("look");
    e->SetPosition(50.0f, 50.0f);
    e->ToInterval1();
    e->Update(500.0f); // half way through life
    std::vector<ptc::RenderBatch> batches;
    auto quads = Quads(*e, &batches);
    // The two particle blocks of `look` give two batches. The additive block's single quad comes
    // first, then the second block's two quads starting at index 1.
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].atlas, 0);
    EXPECT_TRUE(batches[0].additive);
    EXPECT_EQ(batches[0].first, 0u);
    EXPECT_EQ(batches[0].count, 1u);
    EXPECT_FALSE(batches[1].additive);
    EXPECT_EQ(batches[1].first, 1u);
    EXPECT_EQ(batches[1].count, 2u);
    ASSERT_EQ(quads.size(), 3u);

    const ptc::ParticleQuad& q = quads[0];
    // Size 10 around the emitter at (50, 50) spans 45 to 55, with corners in the order top-left,
    // top-right, bottom-right, bottom-left. The dot frame at 16,0, 16 by 32 in the 64 by 64 atlas,
    // gives u from 16/64 = 0.25 to 32/64 = 0.5 and v from 0 to 32/64 = 0.5.
    const float xs[4] = {45, 55, 55, 45}, ys[4] = {45, 45, 55, 55};
    const float us[4] = {0.25f, 0.5f, 0.5f, 0.25f}, vs[4] = {0, 0, 0.5f, 0.5f};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(q.x[i], xs[i], 1e-4f) << i;
        EXPECT_NEAR(q.y[i], ys[i], 1e-4f) << i;
        EXPECT_FLOAT_EQ(q.u[i], us[i]) << i;
        EXPECT_FLOAT_EQ(q.v[i], vs[i]) << i;
    }
    // Colour #ff8000 sits in the low 24 bits. Alpha fades from 1 to 0 over the life, so at half
    // life it is about 0.5, which is 127 of 255 give or take rounding.
    EXPECT_EQ(q.argb & 0x00FFFFFFu, 0xFF8000u);
    EXPECT_NEAR(static_cast<int>(q.argb >> 24), 127, 1);
}

TEST_F(EmitterTest, PrewarmFillsTheEffectOnEnteringItsInterval)
{
    auto e = Make("warm");
    e->ToInterval1();
    EXPECT_EQ(e->ParticleCount(), 10u); // 0.5 s at 20 per second
    // Restart clears the particles without a second prewarm, and it keeps the emitter in its
    // interval.
    e->Restart();
    EXPECT_EQ(e->ParticleCount(), 0u);
    EXPECT_TRUE(e->InInterval());
}
