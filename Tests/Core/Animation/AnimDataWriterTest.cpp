/*
 * Round-trip tests for AnimDataWriter. Tracks with every field set are added to a writer, Write's
 * bytes are parsed by AnimData::Parse and compared field by field, and writing the parsed tracks
 * again must give identical bytes. A second test checks that Save puts exactly Write's bytes on
 * disk and returns false when the target folder does not exist.
 */
#include "Core/Animation/AnimDataWriter.h"
#include "Core/Animation/AnimData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace animation;

namespace
{
// Arguments follow the key's field order: value, time, shape, the three TCB values, then the three
// shape parameters.
EnvelopeKey Key(float value, float time, uint32_t shape, float tension = 0, float continuity = 0,
                float bias = 0, float p0 = 0, float p1 = 0, float p2 = 0)
{
    return {value, time, shape, tension, continuity, bias, {p0, p1, p2}};
}

// Every field distinct, so a swapped or skipped field shows up in the comparison.
std::vector<AnimTrack> SampleTracks()
{
    AnimTrack plain;
    plain.name = "dialog";
    plain.libraryName = "null";
    plain.meshName = "null";
    plain.flags[0] = true;
    for (size_t i = 0; i < plain.motion.size(); ++i)
    {
        Envelope& e = plain.motion[i];
        // Pre and post behaviours cycle through 0..5 and differ within each envelope, so swapping
        // them would be seen.
        e.preBehavior = static_cast<uint32_t>(i % 6);
        e.postBehavior = static_cast<uint32_t>((i + 2) % 6);
        e.keys = {Key(float(i), 0.0f, SHAPE_TCB, 0.5f, -0.25f, 0.125f),
                  Key(float(i) * 2 + 1, 0.5f, static_cast<uint32_t>(i % 6), 0, 0, 0, 1.5f, -2.5f, 0.75f)};
    }
    AnimTrack child;
    child.name = "glint";
    child.libraryName = "props";
    child.meshName = "gem";
    child.parent = 0;
    child.flags[1] = true;
    // Only the child has colour; the plain track leaves hasColour false, and its colour is then
    // not compared.
    child.hasColour = true;
    child.colour[0].keys = {Key(0.25f, 0, SHAPE_LINEAR)};
    child.colour[3].keys = {Key(0, 0, SHAPE_STEPPED), Key(1, 2, SHAPE_BEZIER_2D, 0, 0, 0, -0.1f, 0.2f, 0.3f)};
    child.motion[ENV_DISSOLVE].keys = {Key(1, 0, SHAPE_HERMITE, 0, 0, 0, 4, 5, 6)};
    return {plain, child};
}

void ExpectSameEnvelope(const Envelope& a, const Envelope& b)
{
    EXPECT_EQ(a.preBehavior, b.preBehavior);
    EXPECT_EQ(a.postBehavior, b.postBehavior);
    // Stops only this helper, so the other envelopes are still compared.
    ASSERT_EQ(a.keys.size(), b.keys.size());
    for (size_t k = 0; k < a.keys.size(); ++k)
    {
        const EnvelopeKey& x = a.keys[k];
        const EnvelopeKey& y = b.keys[k];
        // Exact float equality: the round trip must keep every bit.
        EXPECT_EQ(x.value, y.value);
        EXPECT_EQ(x.time, y.time);
        EXPECT_EQ(x.shape, y.shape);
        EXPECT_EQ(x.tension, y.tension);
        EXPECT_EQ(x.continuity, y.continuity);
        EXPECT_EQ(x.bias, y.bias);
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(x.params[p], y.params[p]);
    }
}
} // namespace

TEST(AnimDataWriter, WhatItWritesTheReaderReadsBackFieldForField)
{
    const std::vector<AnimTrack> tracks = SampleTracks();
    AnimDataWriter writer("scene.lws", 0.25f, 2.0f);
    for (const AnimTrack& t : tracks)
        writer.AddTrack(t);
    const std::vector<uint8_t> bytes = writer.Write();

    AnimData data;
    ASSERT_EQ(data.Parse(bytes, u"written"), VN_OK);
    // 0.25 and 2.0 are exact in binary, so exact comparison holds.
    EXPECT_EQ(data.GetStartTime(), 0.25f);
    EXPECT_EQ(data.GetEndTime(), 2.0f);
    ASSERT_EQ(data.GetTracks().size(), tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i)
    {
        SCOPED_TRACE(tracks[i].name);
        const AnimTrack& got = data.GetTracks()[i];
        EXPECT_EQ(got.name, tracks[i].name);
        EXPECT_EQ(got.libraryName, tracks[i].libraryName);
        EXPECT_EQ(got.meshName, tracks[i].meshName);
        EXPECT_EQ(got.parent, tracks[i].parent);
        EXPECT_EQ(got.flags[0], tracks[i].flags[0]);
        EXPECT_EQ(got.flags[1], tracks[i].flags[1]);
        EXPECT_EQ(got.hasColour, tracks[i].hasColour);
        if (got.hasColour)
            for (size_t e = 0; e < got.colour.size(); ++e)
                ExpectSameEnvelope(got.colour[e], tracks[i].colour[e]);
        for (size_t e = 0; e < got.motion.size(); ++e)
            ExpectSameEnvelope(got.motion[e], tracks[i].motion[e]);
    }

    // Writing what was read gives the same bytes: nothing is lost or added on either side.
    AnimDataWriter again("scene.lws", data.GetStartTime(), data.GetEndTime());
    for (const AnimTrack& t : data.GetTracks())
        again.AddTrack(t);
    EXPECT_EQ(again.Write(), bytes);
}

TEST(AnimDataWriter, SavesTheFileAndReportsAnUnwritablePath)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gemhold_animw_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    AnimDataWriter writer("s", 0, 1);
    writer.AddTrack(SampleTracks()[0]);
    const std::string path = (dir / "a.anim").string();
    ASSERT_TRUE(writer.Save(path));
    std::ifstream in(path, std::ios::binary);
    // Reads the saved file back unchanged in binary mode.
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, writer.Write());
    // The "missing" subfolder is never created, so Save must fail.
    EXPECT_FALSE(writer.Save((dir / "missing" / "a.anim").string()));
    std::filesystem::remove_all(dir);
}
