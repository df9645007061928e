// The effect writer against the engine's parser: the game's whole effect library, written and read
// back, gives the same atlases and emitters field by field; what the text cannot say is refused.

#include "EffectWriter.h"
#include "EffectLibrary.h"
#include "FxAtlas.h"

#include <gtest/gtest.h>

#include <cairo.h>

namespace
{
// Exact comparison of every key; a size mismatch returns from this helper before the loop can
// index past the shorter curve.
void ExpectCurve(const ptc::Curve& a, const ptc::Curve& b, const std::string& what)
{
    ASSERT_EQ(a.Keys().size(), b.Keys().size()) << what;
    for (size_t i = 0; i < a.Keys().size(); ++i)
    {
        EXPECT_EQ(a.Keys()[i].t, b.Keys()[i].t) << what << " key " << i;
        EXPECT_EQ(a.Keys()[i].value, b.Keys()[i].value) << what << " key " << i;
    }
}

// Floats are compared with EXPECT_EQ, so any rounding in the text round trip shows up as a failure
// rather than passing as close enough.
void ExpectSameParticles(const ptc::ParticleDesc& a, const ptc::ParticleDesc& b, const std::string& where)
{
    // Messages name the emitter and particle layer, e.g. "puff/bits", so a failure points at one
    // particle description.
    const std::string w = where + "/" + a.name;
    EXPECT_EQ(a.name, b.name) << w;
    EXPECT_EQ(a.rate, b.rate) << w;
    // A burst count mismatch stops this helper before b's bursts are indexed out of range; the
    // remaining fields of this particle are then not compared.
    ASSERT_EQ(a.bursts.size(), b.bursts.size()) << w;
    for (size_t i = 0; i < a.bursts.size(); ++i)
    {
        EXPECT_EQ(a.bursts[i].time, b.bursts[i].time) << w;
        EXPECT_EQ(a.bursts[i].count, b.bursts[i].count) << w;
    }
    EXPECT_EQ(a.maxParticles, b.maxParticles) << w;
    EXPECT_EQ(a.shape, b.shape) << w;
    EXPECT_EQ(a.shapeA, b.shapeA) << w;
    EXPECT_EQ(a.shapeB, b.shapeB) << w;
    EXPECT_EQ(a.direction, b.direction) << w;
    EXPECT_EQ(a.spread, b.spread) << w;
    EXPECT_EQ(a.speedMin, b.speedMin) << w;
    EXPECT_EQ(a.speedMax, b.speedMax) << w;
    EXPECT_EQ(a.gravityX, b.gravityX) << w;
    EXPECT_EQ(a.gravityY, b.gravityY) << w;
    EXPECT_EQ(a.drag, b.drag) << w;
    EXPECT_EQ(a.lifeMin, b.lifeMin) << w;
    EXPECT_EQ(a.lifeMax, b.lifeMax) << w;
    ExpectCurve(a.size, b.size, w + " size");
    EXPECT_EQ(a.sizeScaleMin, b.sizeScaleMin) << w;
    EXPECT_EQ(a.sizeScaleMax, b.sizeScaleMax) << w;
    ExpectCurve(a.red, b.red, w + " red");
    ExpectCurve(a.green, b.green, w + " green");
    ExpectCurve(a.blue, b.blue, w + " blue");
    ExpectCurve(a.alpha, b.alpha, w + " alpha");
    EXPECT_EQ(a.spinMin, b.spinMin) << w;
    EXPECT_EQ(a.spinMax, b.spinMax) << w;
    EXPECT_EQ(a.angleMin, b.angleMin) << w;
    EXPECT_EQ(a.angleMax, b.angleMax) << w;
    EXPECT_EQ(a.align, b.align) << w;
    EXPECT_EQ(a.atlas, b.atlas) << w;
    EXPECT_EQ(a.u0, b.u0) << w;
    EXPECT_EQ(a.v0, b.v0) << w;
    EXPECT_EQ(a.u1, b.u1) << w;
    EXPECT_EQ(a.v1, b.v1) << w;
    EXPECT_EQ(a.additive, b.additive) << w;
}

// Walks the folder tree recursively, emitters first and then subfolders, both by position, so a
// reordered but otherwise equal tree fails.
void ExpectSameFolder(const ptc::EffectFile::Folder& a, const ptc::EffectFile::Folder& b,
                      const std::string& path)
{
    EXPECT_EQ(a.name, b.name) << path;
    ASSERT_EQ(a.emitters.size(), b.emitters.size()) << path;
    for (size_t i = 0; i < a.emitters.size(); ++i)
    {
        // Emitters are held by pointer and dereferenced here, so contents are compared, not
        // identity.
        const ptc::EmitterDesc &x = *a.emitters[i], &y = *b.emitters[i];
        EXPECT_EQ(x.name, y.name) << path;
        EXPECT_EQ(x.duration, y.duration) << x.name;
        EXPECT_EQ(x.loop, y.loop) << x.name;
        EXPECT_EQ(x.prewarm, y.prewarm) << x.name;
        ASSERT_EQ(x.particles.size(), y.particles.size()) << x.name;
        for (size_t k = 0; k < x.particles.size(); ++k)
            ExpectSameParticles(x.particles[k], y.particles[k], x.name);
    }
    ASSERT_EQ(a.folders.size(), b.folders.size()) << path;
    for (size_t i = 0; i < a.folders.size(); ++i)
        ExpectSameFolder(a.folders[i], b.folders[i], path + "/" + a.folders[i].name);
}

class EffectWriterTest : public ::testing::Test
{
protected:
    // Cairo keeps static caches across calls; resetting them after each test keeps leak checks
    // from counting them against the test.
    void TearDown() override { cairo_debug_reset_static_data(); }
};
} // namespace

// Writes the whole library, parses it with the engine's parser and checks the atlas header, frames
// and every emitter; rewriting the parsed data must then give identical text, so writing and
// parsing undo each other both ways.
TEST_F(EffectWriterTest, GameEffectsReadBackAsWritten)
{
    const fx::FxAtlas atlas = fx::PaintAtlas("fx2_atlas.png");
    const ptc::EffectFile::Folder effects = fx::BuildEffects(atlas.desc);
    std::string text, error;
    ASSERT_TRUE(fx::WriteEffectText({atlas.desc}, effects, text, error)) << error;

    ptc::EffectFile parsed;
    ASSERT_TRUE(parsed.Parse(text, "fx2.ptc", error)) << error;
    ASSERT_EQ(parsed.Atlases().size(), 1u);
    const ptc::AtlasDesc& a = parsed.Atlases()[0];
    EXPECT_EQ(a.file, "fx2_atlas.png");
    // The written size must match the painted canvas itself.
    EXPECT_EQ(a.width, static_cast<uint32_t>(atlas.canvas.Width()));
    EXPECT_EQ(a.height, static_cast<uint32_t>(atlas.canvas.Height()));
    ASSERT_EQ(a.frames.size(), atlas.desc.frames.size());
    for (size_t i = 0; i < a.frames.size(); ++i)
    {
        EXPECT_EQ(a.frames[i].name, atlas.desc.frames[i].name);
        // Only u0 and v1 of each frame are compared here.
        EXPECT_EQ(a.frames[i].u0, atlas.desc.frames[i].u0);
        EXPECT_EQ(a.frames[i].v1, atlas.desc.frames[i].v1);
    }
    // The built effects are the expected side and the parsed root the actual one; the empty path
    // marks the top level.
    ExpectSameFolder(effects, parsed.Root(), "");

    // Writing what was read gives the same text again.
    std::string again;
    ASSERT_TRUE(fx::WriteEffectText(parsed.Atlases(), parsed.Root(), again, error)) << error;
    EXPECT_EQ(again, text);
}

// Each case spoils one field of an otherwise writable particle and expects failure, an error
// naming "puff/bits" and the case's phrase, and an empty output text.
TEST_F(EffectWriterTest, RefusesWhatTheFormatCannotSay)
{
    ptc::AtlasDesc atlas;
    atlas.file = "a.png";
    atlas.width = atlas.height = 64;
    // One frame, "dot", covering u and v from 0 to 0.5; the base particle below sets u1 and v1 to
    // 0.5 to match it.
    atlas.frames.push_back({"dot", 0.0f, 0.0f, 0.5f, 0.5f});

    struct Case
    {
        const char* what;
        void (*spoil)(ptc::ParticleDesc&);
        const char* message;
    };
    const Case cases[] = {
        {"region that is no frame", [](ptc::ParticleDesc& p) { p.u1 = 0.25f; }, "show no frame"},
        {"no atlas", [](ptc::ParticleDesc& p) { p.atlas = -1; }, "show no frame"},
        {"colour keys apart",
         [](ptc::ParticleDesc& p) {
             // Only green changes, so the colour channels no longer share one set of keys.
             p.green.SetKeys({{0.0f, 1.0f}, {1.0f, 0.0f}});
         },
         "colour channels"},
    };
    for (const Case& c : cases)
    {
        auto e = std::make_shared<ptc::EmitterDesc>();
        e->name = "puff";
        ptc::ParticleDesc p;
        p.name = "bits";
        p.atlas = 0;
        p.u1 = p.v1 = 0.5f;
        c.spoil(p);
        e->particles.push_back(p);
        ptc::EffectFile::Folder root;
        root.emitters.push_back(e);
        // The text starts out non-empty, so the last check shows the writer clears its output on
        // failure instead of leaving it as it was.
        std::string text = "stale", error;
        EXPECT_FALSE(fx::WriteEffectText({atlas}, root, text, error)) << c.what;
        // Errors are matched by substring, so the wording may change as long as the path and key
        // phrase stay.
        EXPECT_NE(error.find("puff/bits"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(text.empty()) << c.what;
    }
}

// Two atlases painted and two texts built in one process must match pixel for pixel and byte for
// byte, so generation depends on nothing that changes between calls.
TEST_F(EffectWriterTest, GenerationIsReproducible)
{
    // The build rewrites the files whenever the tool changes; the same code must give the same bytes.
    const fx::FxAtlas first = fx::PaintAtlas("fx2_atlas.png"), second = fx::PaintAtlas("fx2_atlas.png");
    EXPECT_TRUE(first.canvas.SamePixels(second.canvas));
    std::string a, b, error;
    ASSERT_TRUE(fx::WriteEffectText({first.desc}, fx::BuildEffects(first.desc), a, error)) << error;
    ASSERT_TRUE(fx::WriteEffectText({second.desc}, fx::BuildEffects(second.desc), b, error)) << error;
    EXPECT_EQ(a, b);
}
