/*
 * Exercises the audio mixer singleton end to end on a dummy output driver. It covers samples
 * loaded from memory, music streams read through user callbacks, end and slide notifications,
 * fades, pause and resume, and a mixer with no device. Before anything calls Mixer::Instance, the
 * fixture attaches a log capture and picks the driver, and TearDown destroys the mixer so each
 * test starts a new one. Whether something is heard is judged from RecentPeak, polled by WaitFor
 * until the condition holds or its timeout passes. A MemoryReader and a SyncLog are handed to the
 * mixer by address, so each must outlive the stream that uses it.
 */
#include "Core/Audio/Mixer.h"
#include "Core/Base/Stream.h"

#include "Tests/Support/AudioFixtures.h"
#include "Tests/Support/OggFixture.h"

#include <gtest/gtest.h>

#include <atomic>

using audio::Mixer;
using testaudio::WaitFor;

namespace
{
class MixerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The capture is attached before the mixer exists, so start-up messages such as a failed
        // device open end up in mLog, which the assertions print on failure.
        base::MainLog::Instance().AddTextOutput(std::make_unique<testaudio::CaptureOutput>(&mLog));
        // The driver must be chosen before the Instance call on the next line, because that call
        // creates the mixer.
        testaudio::UseAudioDriver("dummy");
        // The dummy driver has to give a working device. If the mixer came up silent, the captured
        // log is shown and the test stops.
        ASSERT_FALSE(Mix().IsSilent()) << mLog;
    }
    void TearDown() override
    {
        // The outputs are closed only after Destroy, so messages written while the mixer shuts
        // down are still captured.
        Mixer::Destroy();
        base::MainLog::Instance().CloseOutputs();
    }
    static Mixer& Mix() { return Mixer::Instance(); }
    // The thresholds leave a band between 0.01 and 0.3, so a peak that is still rising or fading
    // counts as neither loud nor quiet.
    static bool Loud() { return Mix().RecentPeak() > 0.3f; }
    static bool Quiet() { return Mix().RecentPeak() < 0.01f; }

    std::string mLog;
};

// A reader over memory for music streams, counting what the mixer asks of it.
struct MemoryReader
{
    explicit MemoryReader(std::vector<uint8_t> bytes) : stream(std::move(bytes)) {}
    base::MemoryStream stream;
    // This counts calls to the close callback. The tests expect exactly one after StreamFree.
    std::atomic<int> closed{0};

    static audio::StreamCallbacks Callbacks()
    {
        // The four lambdas close, report the size, read and seek. Each one casts the user pointer
        // back to MemoryReader, so the pointer passed with them must be a live MemoryReader.
        return {[](void* u) { ++static_cast<MemoryReader*>(u)->closed; },
                [](void* u) -> uint64_t { return static_cast<MemoryReader*>(u)->stream.GetSize(); },
                [](void* b, uint32_t n, void* u) { return static_cast<MemoryReader*>(u)->stream.Read(b, n); },
                [](uint64_t at, void* u)
                {
                    auto& s = static_cast<MemoryReader*>(u)->stream;
                    // A target past the end is refused. Otherwise the seek succeeds only if the
                    // stream lands exactly on the target; for example, 10 on a 64-byte stream must
                    // return 10.
                    return at <= s.GetSize() && s.Seek(static_cast<int32_t>(at), base::SEEK_FROM_START) == at;
                }};
    }
};

// Counts End and SlideEnd notifications and keeps the mixer's frame count taken when the slide
// ended. The fields are atomic because the test reads them while the mixer may still call back.
struct SyncLog
{
    std::atomic<int> ends{0};
    std::atomic<int> slideEnds{0};
    std::atomic<uint64_t> framesAtSlideEnd{0};
};
void OnEnd(audio::SyncHandle, audio::StreamHandle, void* u)
{
    ++static_cast<SyncLog*>(u)->ends;
}
void OnSlideEnd(audio::SyncHandle, audio::StreamHandle, void* u)
{
    auto* log = static_cast<SyncLog*>(u);
    // Peek returns the existing mixer without creating one. The frame count read here marks where
    // the fade finished.
    log->framesAtSlideEnd = Mixer::Peek()->MixedFrames();
    ++log->slideEnds;
}
} // namespace

TEST_F(MixerTest, SampleChannelPlaysItsSoundToTheEnd)
{
    const auto wav = testaudio::MakeWav(0.3f);
    const audio::SampleHandle sample = Mix().SampleLoad(wav.data(), static_cast<uint32_t>(wav.size()));
    ASSERT_NE(sample, 0u);
    const audio::ChannelHandle channel = Mix().SampleGetChannel(sample);
    ASSERT_NE(channel, 0u);
    EXPECT_FALSE(Mix().ChannelIsActive(channel));
    ASSERT_TRUE(Mix().ChannelPlay(channel, true));
    EXPECT_TRUE(Mix().ChannelIsActive(channel));
    // The 0.3 s sound must become loud, then stop on its own, and the output must fall back to
    // quiet.
    EXPECT_TRUE(WaitFor(Loud));
    EXPECT_TRUE(WaitFor([&] { return !Mix().ChannelIsActive(channel); }));
    EXPECT_TRUE(WaitFor(Quiet));

    // Volume 0 plays silently; a freed sample leaves its channel unable to play.
    Mix().ChannelSetVolume(channel, 0.0f);
    Mix().ChannelPlay(channel, true);
    EXPECT_TRUE(Mix().ChannelIsActive(channel));
    // With a 0.15 s limit, Loud must never become true, even though the channel counts as active.
    EXPECT_FALSE(WaitFor(Loud, 0.15));
    Mix().SampleFree(sample);
    // Freeing the sample also ends its channel, and the handle can no longer be played.
    EXPECT_FALSE(Mix().ChannelIsActive(channel));
    EXPECT_FALSE(Mix().ChannelPlay(channel, true));
}

TEST_F(MixerTest, OggVorbisDecodesAsSampleAndAsMusic)
{
    const auto ogg = testaudio::MakeOgg(0.4f);
    // Makes sure the fixture produced real encoded data before decoding is tested.
    ASSERT_GT(ogg.size(), 100u);
    const audio::SampleHandle sample = Mix().SampleLoad(ogg.data(), static_cast<uint32_t>(ogg.size()));
    ASSERT_NE(sample, 0u) << mLog;
    const audio::ChannelHandle channel = Mix().SampleGetChannel(sample);
    Mix().ChannelPlay(channel, true);
    EXPECT_TRUE(WaitFor(Loud));
    EXPECT_TRUE(WaitFor([&] { return !Mix().ChannelIsActive(channel); }));

    // The same Ogg bytes are read again, this time through the callbacks as a music stream.
    MemoryReader reader(ogg);
    const audio::StreamHandle stream = Mix().StreamCreateFileUser(MemoryReader::Callbacks(), &reader);
    ASSERT_NE(stream, 0u) << mLog;
    Mix().ChannelPlay(stream, true);
    EXPECT_TRUE(WaitFor(Loud));
    Mix().StreamFree(stream);
}

TEST_F(MixerTest, BadSoundDataIsRefusedAndLogged)
{
    // The data starts with a RIFF tag followed by 1, 2, 3 and zeros, so it looks like a WAV header
    // but cannot be decoded.
    const uint8_t junk[64] = {'R', 'I', 'F', 'F', 1, 2, 3};
    EXPECT_EQ(Mix().SampleLoad(junk, sizeof(junk)), 0u);
    EXPECT_EQ(Mix().SampleLoad(nullptr, 0), 0u);
    MemoryReader reader(std::vector<uint8_t>(junk, junk + sizeof(junk)));
    EXPECT_EQ(Mix().StreamCreateFileUser(MemoryReader::Callbacks(), &reader), 0u);
    // Sample and stream failures are logged with different messages, and both must appear.
    EXPECT_NE(mLog.find("Audio: cannot decode a sound"), std::string::npos) << mLog;
    EXPECT_NE(mLog.find("Audio: cannot play music"), std::string::npos) << mLog;
}

TEST_F(MixerTest, StreamReadsThroughCallbacksAndNotifiesItsEnd)
{
    MemoryReader reader(testaudio::MakeWav(0.2f));
    SyncLog syncs;
    const audio::StreamHandle stream = Mix().StreamCreateFileUser(MemoryReader::Callbacks(), &reader);
    ASSERT_NE(stream, 0u) << mLog;
    Mix().StreamSetSync(stream, audio::SyncKind::End, OnEnd, &syncs);
    Mix().StreamSetSync(stream, audio::SyncKind::SlideEnd, OnSlideEnd, &syncs);
    ASSERT_TRUE(Mix().ChannelPlay(stream, true));
    EXPECT_TRUE(Mix().ChannelIsActive(stream));
    EXPECT_TRUE(WaitFor(Loud));
    // The sound plays out by itself, so exactly one End arrives, and no SlideEnd because nothing
    // was faded.
    ASSERT_TRUE(WaitFor([&] { return syncs.ends.load() == 1; }));
    EXPECT_FALSE(Mix().ChannelIsActive(stream));
    EXPECT_EQ(syncs.slideEnds.load(), 0);

    // Played again from the start, then stopped by us: no notification for our own stop.
    ASSERT_TRUE(Mix().ChannelPlay(stream, true));
    EXPECT_TRUE(WaitFor(Loud));
    Mix().ChannelStop(stream);
    EXPECT_FALSE(Mix().ChannelIsActive(stream));
    // For 0.4 s after ChannelStop, the End count must stay at 1.
    EXPECT_FALSE(WaitFor([&] { return syncs.ends.load() > 1; }, 0.4));

    Mix().StreamFree(stream);
    // Freeing the stream calls the reader's close callback exactly once.
    EXPECT_EQ(reader.closed.load(), 1);
    EXPECT_FALSE(Mix().ChannelPlay(stream, true));
}

TEST_F(MixerTest, FadeOutSlidesToSilenceOverItsTimeThenNotifies)
{
    // At 3 s the sound is much longer than the 400 ms fade, so the fade ends before the sound
    // would.
    MemoryReader reader(testaudio::MakeWav(3.0f));
    SyncLog syncs;
    const audio::StreamHandle stream = Mix().StreamCreateFileUser(MemoryReader::Callbacks(), &reader);
    ASSERT_NE(stream, 0u);
    Mix().StreamSetSync(stream, audio::SyncKind::End, OnEnd, &syncs);
    Mix().StreamSetSync(stream, audio::SyncKind::SlideEnd, OnSlideEnd, &syncs);
    Mix().ChannelPlay(stream, true);
    ASSERT_TRUE(WaitFor(Loud));
    // The frame counts read before and after the call bracket the start of the fade.
    // ExpectFadeLasted checks them, with the frame count at the slide end, against 0.4 s.
    const uint64_t before = Mix().MixedFrames();
    Mix().ChannelFadeOut(stream, 400);
    const uint64_t after = Mix().MixedFrames();
    EXPECT_TRUE(Mix().ChannelIsActive(stream)); // still heard while fading
    ASSERT_TRUE(WaitFor([&] { return syncs.slideEnds.load() == 1; }));
    testaudio::ExpectFadeLasted(before, after, syncs.framesAtSlideEnd.load(), 0.4);
    // A fade-out that reaches silence sends SlideEnd, not End, and leaves the stream inactive.
    EXPECT_EQ(syncs.ends.load(), 0);
    EXPECT_FALSE(Mix().ChannelIsActive(stream));
    EXPECT_TRUE(WaitFor(Quiet));
    Mix().StreamFree(stream);
}

TEST_F(MixerTest, PauseHoldsAllOutputAndStartResumesIt)
{
    const auto wav = testaudio::MakeWav(1.5f);
    const audio::SampleHandle sample = Mix().SampleLoad(wav.data(), static_cast<uint32_t>(wav.size()));
    // This channel is not played until the mixer is paused.
    const audio::ChannelHandle channel = Mix().SampleGetChannel(sample);
    MemoryReader reader(testaudio::MakeWav(1.5f));
    const audio::StreamHandle stream = Mix().StreamCreateFileUser(MemoryReader::Callbacks(), &reader);
    Mix().ChannelPlay(stream, true);
    ASSERT_TRUE(WaitFor(Loud));

    Mix().Pause();
    EXPECT_TRUE(Mix().IsPaused());
    // Pause silences all output, yet the stream still counts as active.
    EXPECT_TRUE(WaitFor(Quiet));
    Mix().ChannelPlay(channel, true); // a sound started while paused waits too
    EXPECT_FALSE(WaitFor(Loud, 0.2));
    EXPECT_TRUE(Mix().ChannelIsActive(stream));

    Mix().Start();
    EXPECT_FALSE(Mix().IsPaused());
    // Start resumes output, including the sound that was queued while paused.
    EXPECT_TRUE(WaitFor(Loud));
    Mix().StreamFree(stream);
}

// Runs without the fixture. A driver that cannot be found leaves the mixer silent. Loads and plays
// still report success and return nonzero handles, but no channel ever becomes active.
TEST(MixerSilent, WithoutDeviceEverythingAnswersAndNothingPlays)
{
    std::string log;
    base::MainLog::Instance().AddTextOutput(std::make_unique<testaudio::CaptureOutput>(&log));
    testaudio::UseAudioDriver("no_such_driver");
    Mixer& mix = Mixer::Instance();
    EXPECT_TRUE(mix.IsSilent());

    const auto wav = testaudio::MakeWav(0.1f);
    const audio::SampleHandle sample = mix.SampleLoad(wav.data(), static_cast<uint32_t>(wav.size()));
    EXPECT_NE(sample, 0u);
    const audio::ChannelHandle channel = mix.SampleGetChannel(sample);
    EXPECT_TRUE(mix.ChannelPlay(channel, true));
    EXPECT_FALSE(mix.ChannelIsActive(channel));
    MemoryReader reader(testaudio::MakeWav(0.1f));
    const audio::StreamHandle stream = mix.StreamCreateFileUser(MemoryReader::Callbacks(), &reader);
    EXPECT_NE(stream, 0u);
    EXPECT_TRUE(mix.ChannelPlay(stream, true));
    mix.ChannelFadeOut(stream, 100);
    mix.Pause();
    mix.Start();
    mix.StreamFree(stream);
    // Even with no device, freeing the stream closes the reader exactly once.
    EXPECT_EQ(reader.closed.load(), 1);

    // Only one "Audio:" message may appear, the one saying there is no sound device, so none of
    // the calls above logs anything.
    EXPECT_EQ(testaudio::CountOf(log, "Audio:"), 1u) << log;
    EXPECT_NE(log.find("no sound device"), std::string::npos) << log;
    // There is no fixture here, so the mixer and the log outputs are cleaned up by hand.
    Mixer::Destroy();
    base::MainLog::Instance().CloseOutputs();
}
