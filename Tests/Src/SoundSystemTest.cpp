/*
 * Tests SoundSystem with real mixing of generated WAV files written to a per-process temporary
 * folder. Results are read from the mixer's recent peak: Loud means above 0.3, Quiet means below
 * 0.01. Pump calls Update on every poll, so tests that wait for a track to change go through the
 * sound system's frame step. TearDown destroys the sound system, resource manager and mixer
 * singletons and closes the log outputs. A subclass swaps in a driver name that does not exist,
 * which covers running with no sound device.
 */
#include "SoundSystem.h"

#include "Core/Resource/ResourceManager.h"

#include "Tests/Support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using testaudio::WaitFor;

namespace
{
namespace fs = std::filesystem;

// Parent folders are created first, so nested paths such as td/data/sound can be written.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A tone that starts after `lead` seconds of silence.
std::vector<uint8_t> LateTone(float lead, float seconds)
{
    std::vector<uint8_t> wav = testaudio::MakeWav(lead + seconds);
    const size_t leadBytes = static_cast<size_t>(lead * 44100.0f) * 2;
    std::fill(wav.begin() + 44, wav.begin() + 44 + static_cast<std::ptrdiff_t>(leadBytes), 0);
    return wav;
}

class SoundSystemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Log lines are captured in mLog so tests can search for logged messages.
        base::MainLog::Instance().AddTextOutput(std::make_unique<testaudio::CaptureOutput>(&mLog));
        mDir = fs::temp_directory_path() / ("gemhold_sound_" + std::to_string(::getpid()));
        WriteFile(mDir / "loud.wav", testaudio::MakeWav(3.0f));
        WriteFile(mDir / "other.wav", testaudio::MakeWav(3.0f, 0.8f, 660.0f));
        WriteFile(mDir / "short.wav", testaudio::MakeWav(0.25f));
        WriteFile(mDir / "late.wav", LateTone(0.4f, 2.0f));
        WriteFile(mDir / "td/data/sound/click.wav", testaudio::MakeWav(0.3f));
        // The driver is chosen before the first Sounds() call, so the subclass's override is in
        // place when the mixer starts.
        testaudio::UseAudioDriver(Driver());
        Sounds().SetSoundFolder(mDir.string() + "/");
    }
    void TearDown() override
    {
        SoundSystem::Destroy();
        resource::ResourceManager::Destroy();
        audio::Mixer::Destroy();
        base::MainLog::Instance().CloseOutputs();
        fs::remove_all(mDir);
    }
    virtual const char* Driver() const { return "dummy"; }

    static SoundSystem& Sounds() { return SoundSystem::Instance(); }
    static bool Loud() { return audio::Mixer::Instance().RecentPeak() > 0.3f; }
    static bool Quiet() { return audio::Mixer::Instance().RecentPeak() < 0.01f; }
    static audio::Mixer& Mixer() { return audio::Mixer::Instance(); }
    // Runs frames (Update) until `done` holds.
    template <class Pred> static bool Pump(Pred done, double seconds = 5.0)
    {
        return WaitFor(
            [&]
            {
                Sounds().Update();
                return done();
            },
            seconds);
    }

    std::string mLog;
    fs::path mDir;
};
} // namespace

TEST_F(SoundSystemTest, TagPlaysItsSampleAtTheSoundVolume)
{
    ASSERT_TRUE(Sounds().PlayTag(u"simple", u"click.wav")) << mLog;
    EXPECT_TRUE(WaitFor(Loud));
    EXPECT_TRUE(WaitFor(Quiet));

    Sounds().SetSoundVolume(0.0f);
    EXPECT_TRUE(Sounds().PlayTag(u"simple", u"click.wav"));
    // At zero sound volume the tag still reports success, but nothing reaches the Loud level
    // within 0.15 s.
    EXPECT_FALSE(WaitFor(Loud, 0.15));

    EXPECT_FALSE(Sounds().PlayTag(u"missing", u"nothing_here.wav"));
    // A tag whose file is missing returns false and logs the file name.
    EXPECT_NE(mLog.find("nothing_here.wav' not found"), std::string::npos) << mLog;
}

TEST_F(SoundSystemTest, SheetTagsPlayThroughTheSoundSystem)
{
    // The sound system must exist before the sheet is played, or the tags have no player.
    Sounds(); // registers itself as the player of the tags
    tz::SoundTags::Instance().ParseSheet("#tag;file;value;group;note\n"
                                         "simple;;1;0;x\n"
                                         "simple;click.wav;1;0;x\n");
    EXPECT_FALSE(tz::SoundTags::Instance().Play(u"unknown"));
    EXPECT_FALSE(WaitFor(Loud, 0.1));
    EXPECT_TRUE(tz::SoundTags::Instance().Play(u"simple")); // the first line with a file
    EXPECT_TRUE(WaitFor(Loud));
    SoundSystem::Destroy();
    // With the sound system destroyed, Play still returns true from the sheet alone.
    EXPECT_TRUE(tz::SoundTags::Instance().Play(u"simple")); // no player: answered by the sheet alone
    tz::SoundTags::Destroy();
}

TEST_F(SoundSystemTest, AskingForThePlayingTrackDoesNotRestartIt)
{
    Sounds().PlayMusicAlone("late.wav");
    // late.wav begins with 0.4 s of silence, so Loud means playback is past the lead.
    ASSERT_TRUE(WaitFor(Loud)); // past the silent lead
    const audio::StreamHandle channel = Sounds().GetMusicChannel();
    Sounds().PlayMusic("late.wav");
    Sounds().PlayMusicTrack("late.wav");
    // Restarting would bring back the 0.4 s silent lead, which is longer than this 0.3 s window,
    // so staying audible shows no restart happened.
    EXPECT_FALSE(Pump(Quiet, 0.3)); // a restart would fall silent for the lead
    EXPECT_EQ(Sounds().GetMusicChannel(), channel);
}

TEST_F(SoundSystemTest, AnotherTrackFadesTheFirstOutOverASecondBeforeItStarts)
{
    Sounds().PlayMusicTrack("loud.wav");
    ASSERT_TRUE(WaitFor(Loud));
    testaudio::FadeEnd fade;
    // The slide-end callback records in fade how many frames had been mixed when the fade
    // finished.
    Mixer().StreamSetSync(Sounds().GetMusicChannel(), audio::SyncKind::SlideEnd,
                          &testaudio::FadeEnd::OnSlideEnd, &fade);
    // The mixed-frame counts read before and after the request bracket the fade's start, so its
    // length can be checked against kMusicFadeMs.
    const uint64_t before = Mixer().MixedFrames();
    Sounds().PlayMusicTrack("other.wav");
    const uint64_t after = Mixer().MixedFrames();
    // The first track stays current until its fade completes, and the new one waits as next.
    EXPECT_EQ(Sounds().GetCurrentMusic(), "loud.wav");
    EXPECT_EQ(Sounds().GetNextMusic(), "other.wav");
    EXPECT_TRUE(Sounds().IsMusicPlaying());
    ASSERT_TRUE(Pump([] { return Sounds().GetCurrentMusic() == "other.wav"; }));
    ASSERT_TRUE(WaitFor([&] { return fade.frames.load() != 0; }));
    testaudio::ExpectFadeLasted(before, after, fade.frames.load(), SoundSystem::kMusicFadeMs / 1000.0);
    EXPECT_TRUE(Sounds().IsMusicPlaying());
    EXPECT_TRUE(WaitFor(Loud));
}

TEST_F(SoundSystemTest, LatestRequestDuringAFadeWins)
{
    Sounds().PlayMusicAlone("loud.wav");
    ASSERT_TRUE(WaitFor(Loud));
    Sounds().PlayMusicAlone("other.wav");
    // The third request replaces the queued one, so the fade ends on loud.wav.
    Sounds().PlayMusicAlone("loud.wav"); // changed our mind while it fades
    EXPECT_EQ(Sounds().GetNextMusic(), "loud.wav");
    const audio::StreamHandle fading = Sounds().GetMusicChannel();
    ASSERT_TRUE(Pump([&] { return Sounds().GetMusicChannel() != fading; }));
    EXPECT_EQ(Sounds().GetCurrentMusic(), "loud.wav");
    EXPECT_TRUE(Sounds().IsMusicPlaying());
}

TEST_F(SoundSystemTest, OneTrackPlaylistRepeats)
{
    Sounds().PlayMusicTrack("short.wav");
    const audio::StreamHandle first = Sounds().GetMusicChannel();
    ASSERT_NE(first, 0u);
    // short.wav lasts 0.25 s. When it ends, the same track starts again on a new channel.
    ASSERT_TRUE(Pump([&] { return Sounds().GetMusicChannel() != first; }));
    EXPECT_EQ(Sounds().GetCurrentMusic(), "short.wav");
    EXPECT_NE(Sounds().GetMusicChannel(), 0u);
    EXPECT_TRUE(WaitFor(Loud));
    // And again: the repeat is itself followed.
    const audio::StreamHandle second = Sounds().GetMusicChannel();
    EXPECT_TRUE(Pump([&] { return Sounds().GetMusicChannel() != second; }));
}

TEST_F(SoundSystemTest, EmptyNameFadesOutToSilence)
{
    Sounds().PlayMusicTrack("loud.wav");
    ASSERT_TRUE(WaitFor(Loud));
    testaudio::FadeEnd fade;
    Mixer().StreamSetSync(Sounds().GetMusicChannel(), audio::SyncKind::SlideEnd,
                          &testaudio::FadeEnd::OnSlideEnd, &fade);
    const uint64_t before = Mixer().MixedFrames();
    // An empty name fades the current track out rather than cutting it. Afterwards the channel is
    // 0 and the current name is empty.
    Sounds().PlayMusicAlone("");
    const uint64_t after = Mixer().MixedFrames();
    EXPECT_TRUE(Sounds().IsMusicPlaying()); // fading, not cut
    ASSERT_TRUE(Pump([] { return Sounds().GetMusicChannel() == 0; }));
    ASSERT_TRUE(WaitFor([&] { return fade.frames.load() != 0; }));
    testaudio::ExpectFadeLasted(before, after, fade.frames.load(), SoundSystem::kMusicFadeMs / 1000.0);
    EXPECT_EQ(Sounds().GetCurrentMusic(), "");
    EXPECT_TRUE(WaitFor(Quiet));
    // For 0.3 s nothing restarts and the output stays quiet.
    EXPECT_FALSE(Pump([] { return !Quiet() || Sounds().GetMusicChannel() != 0; }, 0.3));
}

TEST_F(SoundSystemTest, PauseAndResumeAllOutput)
{
    Sounds().PlayMusicTrack("loud.wav");
    ASSERT_TRUE(WaitFor(Loud));
    Sounds().PauseOutput();
    EXPECT_TRUE(WaitFor(Quiet));
    EXPECT_TRUE(Sounds().IsMusicPlaying());
    Sounds().ResumeOutput();
    EXPECT_TRUE(WaitFor(Loud));
}

TEST_F(SoundSystemTest, MissingMusicIsLoggedAndLeavesSilence)
{
    Sounds().PlayMusicTrack("nope.ogg");
    // A missing file leaves no channel and logs the name. A later valid track still plays.
    EXPECT_EQ(Sounds().GetMusicChannel(), 0u);
    EXPECT_NE(mLog.find("nope.ogg' not found"), std::string::npos) << mLog;
    Sounds().Update();
    Sounds().PlayMusicTrack("loud.wav");
    EXPECT_TRUE(WaitFor(Loud));
}

namespace
{
class SoundSystemSilentTest : public SoundSystemTest
{
protected:
    // This driver name does not exist, so the mixer runs silent.
    const char* Driver() const override { return "no_such_driver"; }
};
} // namespace

TEST_F(SoundSystemSilentTest, WithoutDeviceTracksSwitchAtOnceAndNothingFails)
{
    EXPECT_TRUE(audio::Mixer::Instance().IsSilent());
    EXPECT_TRUE(Sounds().PlayTag(u"simple", u"click.wav"));
    Sounds().PlayMusicTrack("loud.wav");
    EXPECT_NE(Sounds().GetMusicChannel(), 0u);
    // Nothing is audible, so the track switch happens at once with no fade.
    Sounds().PlayMusicTrack("other.wav"); // nothing is heard, so nothing to fade
    EXPECT_EQ(Sounds().GetCurrentMusic(), "other.wav");
    Sounds().PauseOutput();
    Sounds().ResumeOutput();
    Sounds().PlayMusicAlone("");
    EXPECT_EQ(Sounds().GetMusicChannel(), 0u);
    Sounds().Update();
    // The missing device is reported once, even after every call above.
    EXPECT_EQ(testaudio::CountOf(mLog, "no sound device"), 1u) << mLog;
    EXPECT_EQ(testaudio::CountOf(mLog, "Audio:"), 1u) << mLog;
}
