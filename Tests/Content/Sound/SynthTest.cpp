// The pieces of the synthesis library whose faults would be heard: clipping, clicks at note ends,
// seams in loops, and lossy round trips that change the length.

#include "Envelope.h"
#include "Instruments.h"
#include "LoopBus.h"
#include "Melody.h"
#include "Random.h"
#include "Signal.h"
#include "VorbisCodec.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace content::sound;

TEST(SynthLimit, HoldsEveryPeakUnderTheCeilingWithoutTouchingQuietParts)
{
    struct Case
    {
        const char* name;
        float amplitude;
        std::size_t spikeAt; ///< a single sample spike (0: none)
    };
    const Case cases[] = {
        {"loud sine", 3.0f, 0}, {"quiet sine with one spike", 0.2f, 10000}, {"spike at start", 0.2f, 1}};
    for (const Case& c : cases)
    {
        Buffer b(44100);
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = c.amplitude * static_cast<float>(std::sin(2.0 * kPi * 220.0 * i / kSampleRate));
        // spikeAt 0 means no spike, so sample 0 can never carry one.
        if (c.spikeAt)
            b[c.spikeAt] = 5.0f;
        const Buffer before = b;
        Limit(b, 0.8f);
        EXPECT_LE(Peak(b), 0.8f) << c.name;
        // Only quiet cases are checked: the loud sine is over the ceiling everywhere, so all of it
        // is changed. The checked sample is 20000 or 30001.
        if (c.amplitude < 0.8f)
        {
            // Far from the spike the signal is left as it was.
            EXPECT_NEAR(b[c.spikeAt + 20000], before[c.spikeAt + 20000], 1e-3f) << c.name;
        }
    }
}

TEST(SynthNormalise, ReachesTheTargetLoudness)
{
    Random rng(7);
    Buffer b = instrument::Snare(0.4f, rng);
    // The target is -20 dB with a 0.9 peak ceiling, and both must hold afterwards.
    Normalise(b, -20.0f, 0.9f);
    EXPECT_NEAR(ToDb(GatedRms(b)), -20.0f, 1.0f);
    EXPECT_LE(Peak(b), 0.9f);
}

TEST(SynthEnvelope, NotesStartAndEndAtSilence)
{
    const Envelope sustained(0.01f, 0.2f, 0.6f, 0.3f);
    EXPECT_EQ(sustained.At(0.0f, 1.0f), 0.0f);
    EXPECT_GT(sustained.At(0.5f, 1.0f), 0.5f);
    // At the time Length(1.0f) gives for a one-second hold, the level is silent. One millisecond
    // earlier it is already under 0.01, so the release ends without a step.
    EXPECT_LT(sustained.At(sustained.Length(1.0f), 1.0f), 1e-6f);
    EXPECT_LT(sustained.At(sustained.Length(1.0f) - 0.001f, 1.0f), 0.01f);
    const Envelope hit = Envelope::Hit(0.002f, 0.5f);
    EXPECT_LT(hit.At(0.5f, 0.5f), 1e-6f);
    EXPECT_LT(hit.At(0.499f, 0.5f), 0.01f);

    Random rng(3);
    const Buffer notes[] = {instrument::Pad(220.0, 0.5f, 0.1f, 0.3f, 1500.0f, rng),
                            instrument::Lead(440.0, 0.3f, 1.0f), instrument::Pluck(330.0, 0.6f, 0.5f, rng),
                            instrument::Bass(55.0, 0.2f, 500.0f)};
    // First and last samples near zero mean no click where a note starts or stops.
    for (const Buffer& note : notes)
    {
        ASSERT_GT(note.size(), 10u);
        EXPECT_LT(std::fabs(note.front()), 0.02f);
        EXPECT_LT(std::fabs(note.back()), 0.02f);
    }
}

TEST(SynthLoopBus, WhatRingsPastTheEndContinuesAtTheStart)
{
    LoopBus bus(1000);
    const Buffer note(300, 1.0f);
    // A 300-sample note at 900 in a 1000-sample loop: 100 samples play at the end, and 200 wrap to
    // samples 0..199.
    bus.Add(note, 900, 1.0f, 0.0f, 0.0f);
    Buffer left, right;
    bus.Finish(0.5f, 0.5f, 0.0f, left, right);
    ASSERT_EQ(left.size(), 1000u);
    // Both channels are expected to carry the note at cos(π/4) ≈ 0.707.
    const float centre = static_cast<float>(std::cos(kPi / 4.0));
    EXPECT_FLOAT_EQ(left[950], centre);
    EXPECT_FLOAT_EQ(left[150], centre); // the wrapped part
    EXPECT_FLOAT_EQ(left[250], 0.0f);   // past the note's end
    EXPECT_FLOAT_EQ(right[999], centre);
}

TEST(SynthMelody, StrongBeatsLandOnChordTones)
{
    Random rng(11);
    const std::vector<int> chords = {0, 5, 3, 4, 0, 5, 3, 4};
    const std::vector<Rhythm> rhythms = {{{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {{0, 2}, {2, 1}, {3, 1}}};
    const auto notes = Melody::Write(rng, chords, 0, 8, 4, rhythms, 7);
    ASSERT_FALSE(notes.empty());
    for (const MelodyNote& n : notes)
    {
        // Only whole even beats (0, 2, 4, ...) are treated as strong.
        if (std::fmod(n.beat, 2.0) != 0.0)
            continue;
        // Each chord lasts four beats, so beat 6 uses chords[1] = 5.
        const int root = chords[static_cast<std::size_t>(n.beat / 4)];
        // The second % 7 keeps the result non-negative. Degree 3 over root 5 gives -2, then 5,
        // which is not a chord tone. 0, 2 and 4 are root, third and fifth.
        const int interval = ((n.degree - root) % 7 + 7) % 7;
        EXPECT_TRUE(interval == 0 || interval == 2 || interval == 4) << "beat " << n.beat;
    }
}

TEST(SynthVorbis, RoundTripKeepsLengthAndShape)
{
    // 12345 is not a round block size, so the decoded length must not be padded or cut.
    Buffer left(12345), right(12345);
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        left[i] = 0.5f * static_cast<float>(std::sin(2.0 * kPi * 440.0 * i / kSampleRate));
        right[i] = -left[i];
    }
    const std::string bytes = EncodeVorbis({&left, &right}, 0.5f, 42);
    EXPECT_EQ(bytes, EncodeVorbis({&left, &right}, 0.5f, 42)) << "encoding is not deterministic";
    std::vector<Buffer> decoded;
    ASSERT_TRUE(DecodeVorbis(bytes, decoded));
    ASSERT_EQ(decoded.size(), 2u);
    ASSERT_EQ(decoded[0].size(), left.size());
    // Vorbis is lossy, so samples are compared within 0.05.
    EXPECT_NEAR(decoded[0][5000], left[5000], 0.05f);
    EXPECT_NEAR(decoded[1][5000], right[5000], 0.05f);
    // Bytes that are not an Ogg Vorbis stream must be refused.
    EXPECT_FALSE(DecodeVorbis("not a vorbis stream", decoded));
}
