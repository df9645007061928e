/*
 * Tests the parser for .ptc effect text. Parse fills an EffectFile with an atlas list, whose
 * frames become UV rectangles, and a tree of folders holding emitters and their particle blocks.
 * FindEmitter finds an emitter at any depth. A failure returns false with a message that begins
 * "file:line:". A refused Parse must leave the object empty even after an earlier successful
 * Parse.
 */
#include "Core/Render/Particles/EffectFile.h"

#include <gtest/gtest.h>

using ptc::EffectFile;

namespace
{
// One atlas with two frames, a top-level emitter, and spark two folders deep, which uses every
// particle key. Comments may stand on their own line or after values.
const char* kGood = R"(# test effects
ptc 1
atlas fx.png 128 64
  frame dot 0 0 32 32
  frame star 32 0 64 64   # a comment after values
end
emitter top
  particles main
    frame dot
  end
end
folder hits
  folder deep
    emitter spark
      duration 0.5
      loop loop
      prewarm 0.25
      particles sparks
        rate 40
        burst 0 12
        burst 0.25 3
        max 100
        shape ring 6
        direction 90
        spread 45
        speed 100 150
        gravity 0 300
        drag 0.5
        life 0.2 0.4
        size 0:4 0.5:8 1:2
        sizescale 0.5 1.5
        colour 0:#ff8000 1:#0000ff
        alpha 0:1 1:0
        spin -90 90
        angle 0 360
        align 1
        frame star
        additive 1
      end
      particles glow
        burst 0 1
        frame dot
      end
    end
  end
end
)";
} // namespace

TEST(EffectFile, ParsesFoldersAtlasesAndEveryKey)
{
    EffectFile file;
    std::string error;
    ASSERT_TRUE(file.Parse(kGood, "good.ptc", error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(file.FileName(), "good.ptc");

    ASSERT_EQ(file.Atlases().size(), 1u);
    const ptc::AtlasDesc& atlas = file.Atlases()[0];
    EXPECT_EQ(atlas.file, "fx.png");
    ASSERT_EQ(atlas.frames.size(), 2u);
    // Frames are x y width height: star 32 0 64 64 in a 128 × 64 atlas gives u0 = 32/128 = 0.25,
    // u1 = 96/128 = 0.75 and v1 = 64/64 = 1.
    EXPECT_FLOAT_EQ(atlas.frames[1].u0, 0.25f);
    EXPECT_FLOAT_EQ(atlas.frames[1].u1, 0.75f);
    EXPECT_FLOAT_EQ(atlas.frames[1].v1, 1.0f);

    ASSERT_EQ(file.Root().emitters.size(), 1u);
    ASSERT_EQ(file.Root().folders.size(), 1u);
    EXPECT_EQ(file.Root().folders[0].name, "hits");
    ASSERT_EQ(file.Root().folders[0].folders.size(), 1u);
    EXPECT_EQ(file.Root().folders[0].folders[0].emitters.size(), 1u);

    // Found although it sits inside hits/deep.
    auto spark = file.FindEmitter("spark");
    ASSERT_TRUE(spark);
    EXPECT_FLOAT_EQ(spark->duration, 0.5f);
    EXPECT_TRUE(spark->loop);
    EXPECT_FLOAT_EQ(spark->prewarm, 0.25f);
    ASSERT_EQ(spark->particles.size(), 2u);
    const ptc::ParticleDesc& p = spark->particles[0];
    EXPECT_FLOAT_EQ(p.rate, 40.0f);
    ASSERT_EQ(p.bursts.size(), 2u);
    EXPECT_EQ(p.bursts[0].count, 12u);
    EXPECT_FLOAT_EQ(p.bursts[1].time, 0.25f);
    EXPECT_EQ(p.maxParticles, 100u);
    EXPECT_EQ(p.shape, ptc::SpawnShape::Ring);
    EXPECT_FLOAT_EQ(p.shapeA, 6.0f);
    EXPECT_FLOAT_EQ(p.spread, 45.0f);
    EXPECT_FLOAT_EQ(p.speedMax, 150.0f);
    EXPECT_FLOAT_EQ(p.gravityY, 300.0f);
    EXPECT_FLOAT_EQ(p.lifeMin, 0.2f);
    // Keys 0:4 and 0.5:8 interpolate linearly, so 0.25 lies halfway and gives 6.
    EXPECT_FLOAT_EQ(p.size.Evaluate(0.25f), 6.0f);
    EXPECT_FLOAT_EQ(p.red.Evaluate(0.0f), 1.0f);
    // The green byte of #ff8000 is 0x80 = 128, scaled to 128/255.
    EXPECT_NEAR(p.green.Evaluate(0.0f), 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(p.blue.Evaluate(1.0f), 1.0f);
    // Alpha runs from 1 at time 0 to 0 at time 1, so it is 0.5 at the midpoint.
    EXPECT_FLOAT_EQ(p.alpha.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(p.spinMin, -90.0f);
    EXPECT_TRUE(p.align);
    EXPECT_TRUE(p.additive);
    EXPECT_EQ(p.atlas, 0);
    // u0 comes from frame star, the particles' chosen frame.
    EXPECT_FLOAT_EQ(p.u0, 0.25f);

    // Defaults of an almost empty block.
    const ptc::ParticleDesc& glow = spark->particles[1];
    EXPECT_FALSE(glow.additive);
    // Glow sets no size, so 8 is the default at any time.
    EXPECT_FLOAT_EQ(glow.size.Evaluate(0.7f), 8.0f);
    EXPECT_FALSE(file.FindEmitter("missing"));
}

TEST(EffectFile, MalformedFilesAreRefusedWithFileAndLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // Atlas takes four lines, so in open the emitter, particles and frame lines are 5 to 7 and the
    // first appended line is 8.
    const std::string atlas = "ptc 1\natlas a.png 64 64\nframe f 0 0 16 16\nend\n";
    const std::string open = atlas + "emitter e\nparticles p\nframe f\n";
    const std::string store[] = {
        "",
        "ptc 2\n",
        atlas + "emitter e\n sped 3\nend\n",
        open + "rate fast\nend\nend\n",
        open + "rate nan\nend\nend\n",
        open + "life 0\nend\nend\n",
        open + "size 0.5:1 0.2:3\nend\nend\n",
        open + "colour 0:#12\nend\nend\n",
        open + "max 70000\nend\nend\n",
        open + "speed 5 1\nend\nend\n",
        open + "shape blob 3\nend\nend\n",
        open + "burst 2 1\nend\nend\n",
        open + "end\n",
        atlas + "end\n",
        atlas + "emitter e\nparticles p\nend\nend\n",
        atlas + "emitter e\nparticles p\nframe nope\nend\nend\n",
        "ptc 1\natlas a.png 64 64\nframe f 60 0 16 16\nend\n",
        atlas + "emitter e\nend\n",
        "ptc 1\natlas a.png 64 64\nframe f 0 0 16 16\nframe f 16 0 16 16\nend\n",
        "ptc 1\natlas ../../a.png 64 64\nend\n",
        "ptc 1\natlas /tmp/a.png 64 64\nend\n",
    };
    const Case cases[] = {
        {store[0].c_str(), "bad.ptc:1: the file is empty"},
        {store[1].c_str(), "bad.ptc:1: the file must begin with 'ptc 1'"},
        {store[2].c_str(), "bad.ptc:6: unknown key 'sped' in an emitter"},
        {store[3].c_str(), "bad.ptc:8: 'fast' is not a number"},
        {store[4].c_str(), "bad.ptc:8: 'nan' is not a number"},
        {store[5].c_str(), "bad.ptc:8: 'life' must be above 0"},
        {store[6].c_str(), "bad.ptc:8: 'size' key times must rise"},
        {store[7].c_str(), "bad.ptc:8: '#12' is not a colour"},
        {store[8].c_str(), "bad.ptc:8: '70000' is larger than 65536"},
        {store[9].c_str(), "bad.ptc:8: 'speed' range has its maximum below its minimum"},
        {store[10].c_str(), "bad.ptc:8: unknown shape 'blob'"},
        {store[11].c_str(), "bad.ptc:10: a burst of 'p' lies after the end of emitter 'e'"},
        {store[12].c_str(), "bad.ptc:9: the file ends inside a block"},
        {store[13].c_str(), "bad.ptc:5: 'end' without a block to close"},
        {store[14].c_str(), "bad.ptc:7: particles 'p' name no frame"},
        {store[15].c_str(), "bad.ptc:7: unknown frame 'nope'"},
        {store[16].c_str(), "bad.ptc:3: frame 'f' does not lie inside its atlas"},
        {store[17].c_str(), "bad.ptc:6: emitter 'e' has no particles block"},
        {store[18].c_str(), "bad.ptc:4: frame 'f' is defined twice"},
        {store[19].c_str(), "bad.ptc:2: the atlas file leads out of the effect file's folder"},
        {store[20].c_str(), "bad.ptc:2: the atlas file leads out of the effect file's folder"},
    };
    for (const Case& c : cases)
    {
        EffectFile file;
        std::string error;
        // Parsing kGood first makes the emptiness checks prove that a failed Parse clears earlier
        // content.
        ASSERT_TRUE(file.Parse(kGood, "good.ptc", error));
        EXPECT_FALSE(file.Parse(c.text, "bad.ptc", error)) << c.text;
        // rfind from position 0 checks that the message begins with the expected text. Anything
        // after it is ignored.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error << "\nwanted: " << c.error;
        // A refused file leaves nothing half-loaded behind.
        EXPECT_TRUE(file.Root().emitters.empty());
        EXPECT_TRUE(file.Root().folders.empty());
        EXPECT_TRUE(file.Atlases().empty());
    }
}

TEST(EffectFile, ToleratesByteOrderMarkCrLfAndBinaryNoise)
{
    EffectFile file;
    std::string error;
    EXPECT_TRUE(
        file.Parse("\xEF\xBB\xBFptc 1\r\natlas a.png 8 8\r\nframe f 0 0 8 8\r\nend\r\n", "crlf.ptc", error))
        << error;

    std::string noise = "ptc 1\n";
    // 4096 bytes computed from the index follow a valid first line. The parser must refuse them
    // with a message naming the file.
    for (int i = 0; i < 4096; ++i)
        noise.push_back(static_cast<char>((i * 7919) & 0xFF));
    EXPECT_FALSE(file.Parse(noise, "noise.ptc", error));
    EXPECT_NE(error.find("noise.ptc:"), std::string::npos);
}
