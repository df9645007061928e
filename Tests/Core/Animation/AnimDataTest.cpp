/*
 * Builds animation files with the test writer (TrackSpec, AnimFile, ByteWriter), parses them with
 * AnimData::Parse, and applies parsed tracks to a layer::Layer through LayerAnim. Values are read
 * back from the layer's position, scale, colour, tint, opacity and rotation, including clamping of
 * colour, tint and dissolve. Malformed files must make Parse return VN_FAIL: each truncation, an
 * oversized track or key count, and a parent past the last track.
 */
#include "AnimFileWriter.h"

#include "Core/Animation/AnimData.h"
#include "Core/Animation/LayerAnim.h"
#include "Core/Layer/Layer.h"

#include <gtest/gtest.h>

using namespace animation;
using namespace animation::test;

TEST(AnimDataParse, ReadsTracksWithColourAndParent)
{
    TrackSpec a;
    TrackSpec b;
    b.name = "child";
    // A spec parent of 1 reads back as track index 0 (see below), so the spec counts tracks from
    // one.
    b.parent = 1;
    // 1.5 clamps to 1 and -1 to 0; the tint rises linearly from 0 to 1 over two seconds, giving
    // 0.5 at time 1.
    b.colour = {Constant(0.5f), Constant(1.5f), Constant(-1), Linear(0, 0, 2, 1)};
    b.motion[ENV_POSITION_X] = Linear(0, 10, 2, 30);
    ByteWriter w = AnimFile(0.0f, 2.0f, {a, b});
    AnimData data;
    ASSERT_EQ(data.Parse(w.bytes, u"test"), VN_OK);
    ASSERT_EQ(data.GetTracks().size(), 2u);
    EXPECT_FLOAT_EQ(data.GetEndTime(), 2.0f);
    const AnimTrack& t = data.GetTracks()[1];
    EXPECT_EQ(t.name, "child");
    ASSERT_TRUE(t.parent.has_value());
    EXPECT_EQ(*t.parent, 0u);
    EXPECT_FALSE(data.GetTracks()[0].parent.has_value());
    EXPECT_TRUE(t.flags[0]);
    EXPECT_TRUE(t.hasColour);

    layer::Layer l;
    LayerAnim anim(t, l);
    anim.Apply(1.0f);
    // Position x is linear from 10 at time 0 to 30 at time 2, so 20 at time 1.
    EXPECT_FLOAT_EQ(l.GetPosition().x, 20.0f);
    // No scale envelope is set, so the y scale stays 1.
    EXPECT_FLOAT_EQ(l.GetScale().y, 1.0f);
    // Colours and tint are clamped to 0..1.
    EXPECT_FLOAT_EQ(l.GetColour()[0], 0.5f);
    EXPECT_FLOAT_EQ(l.GetColour()[1], 1.0f);
    EXPECT_FLOAT_EQ(l.GetColour()[2], 0.0f);
    EXPECT_FLOAT_EQ(l.GetTint(), 0.5f);
}

TEST(AnimDataParse, DissolveIsClampedAndRotationsMapPitchHeadingBank)
{
    TrackSpec t;
    t.motion[ENV_DISSOLVE] = Constant(1.2f);
    t.motion[ENV_HEADING] = Constant(0.1f);
    t.motion[ENV_PITCH] = Constant(0.2f);
    t.motion[ENV_BANK] = Constant(0.3f);
    AnimData data;
    ASSERT_EQ(data.Parse(AnimFile(0, 1, {t}).bytes, u"test"), VN_OK);
    layer::Layer l;
    LayerAnim(data.GetTracks()[0], l).Apply(0.5f);
    // Dissolve 1.2 clamps to 1 and gives opacity 0; below, -0.5 clamps to 0 and gives opacity 1.
    EXPECT_FLOAT_EQ(l.GetOpacity(), 0.0f);
    // The rotation vector is ordered pitch, heading, bank.
    EXPECT_EQ(l.GetRotation(), math::Vec3(0.2f, 0.1f, 0.3f));
    t.motion[ENV_DISSOLVE] = Constant(-0.5f);
    ASSERT_EQ(data.Parse(AnimFile(0, 1, {t}).bytes, u"test"), VN_OK);
    LayerAnim(data.GetTracks()[0], l).Apply(0.5f);
    EXPECT_FLOAT_EQ(l.GetOpacity(), 1.0f);
}

TEST(AnimDataParse, EveryTruncationAndBadCountIsRefused)
{
    TrackSpec t;
    t.colour = {Constant(1), Constant(1), Constant(1), Constant(0)};
    std::vector<uint8_t> full = AnimFile(0, 1, {t, t}).bytes;
    AnimData data;
    ASSERT_EQ(data.Parse(full, u"full"), VN_OK);
    // Every proper prefix, the empty one included, must fail.
    for (size_t n = 0; n < full.size(); ++n)
    {
        std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(data.Parse(cut, u"cut"), VN_FAIL) << n;
        // A failed parse leaves no tracks from the earlier successful one.
        EXPECT_TRUE(data.GetTracks().empty());
    }
    // A huge track or key count is refused before anything is allocated for it.
    ByteWriter huge;
    // Name "x", start 0, end 1, then a track count of 0xFFFFFFFF.
    huge.Str("x").F32(0).F32(1).U32(0xFFFFFFFFu);
    EXPECT_EQ(data.Parse(huge.bytes, u"huge"), VN_FAIL);
    ByteWriter hugeKeys = AnimFile(0, 1, {t});
    // The last envelope (dissolve) is its 12-byte header and one 36-byte key.
    hugeKeys.bytes[hugeKeys.bytes.size() - 48] = 0xFF;
    hugeKeys.bytes[hugeKeys.bytes.size() - 45] = 0x7F;
    EXPECT_EQ(data.Parse(hugeKeys.bytes, u"keys"), VN_FAIL);
    // A parent past the last track.
    TrackSpec orphan;
    // Parent 3 with only one track in the file.
    orphan.parent = 3;
    EXPECT_EQ(data.Parse(AnimFile(0, 1, {orphan}).bytes, u"orphan"), VN_FAIL);
}
