#pragma once
// The game's sound: effects by tag (each tag restarts its own sound) and one music track at a time,
// faded out over a second when another is asked for and repeated through a playlist.
//
// The mixer reports the end of a track or of a fade on its own thread; that report only marks the
// next track, and Update (called by the main loop every frame) starts it.

#include "Sound.h"

#include "Core/Base/Singletone.h"
#include "Core/Base/Stream.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SoundSystem : public base::Singletone<SoundSystem>
{
public:
    // Fade-out before another track starts.
    static constexpr uint32_t kMusicFadeMs = 1000;

    SoundSystem();
    ~SoundSystem() override;
    void GetDependencies(std::vector<base::SingletoneBase*>& out) const override;

    // Prefix put before every sound and music name (empty in the game).
    void SetSoundFolder(const std::string& folder) { mSoundFolder = folder; }

    // Plays a track (a file name under the sound folder), see the source for the rules. The empty
    // name fades the music out to silence.
    void PlayMusic(const std::string& name);
    // Replaces the playlist and plays its first track, if any.
    void SetPlaylist(const std::vector<std::string>& names);
    // Plays one track without a playlist (it does not repeat); the empty name fades out to silence.
    void PlayMusicAlone(const std::string& name);
    // A playlist of one track (it repeats), played at the music volume.
    void PlayMusicTrack(const std::string& name);

    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);
    float GetMusicVolume() const { return mMusicVolume; }
    float GetSoundVolume() const { return mSoundVolume; }

    // A new sound for the resource named sound folder + name, loaded if it is not yet.
    std::unique_ptr<Sound> CreateSound(const std::string& name);

    // Plays a tag's effect from the sounds sheet; `file` lies under "td/data/sound/". Each tag has
    // one sound, made on first use, played from the start at the sound volume. False when the file
    // could not be loaded.
    bool PlayTag(WStringView tag, WStringView file);

    // While the game window is inactive.
    void PauseOutput();
    void ResumeOutput();

    // Main thread, once a frame: starts the track the mixer asked for when the last one ended.
    void Update();

    const std::string& GetCurrentMusic() const { return mCurrentMusic; }
    const std::string& GetNextMusic() const { return mNextMusic; }
    audio::StreamHandle GetMusicChannel() const { return mMusicChannel; }
    bool IsMusicPlaying() const;

private:
    static void OnMusicSync(audio::SyncHandle sync, audio::StreamHandle stream, void* user);
    void StopMusic();
    bool StartMusic(const std::string& name);

    struct TagSound
    {
        WString file;
        std::unique_ptr<Sound> sound;
    };

    std::string mSoundFolder;
    std::vector<std::string> mPlaylist;
    std::string mCurrentMusic;
    std::string mNextMusic;
    audio::StreamHandle mMusicChannel = 0;
    std::unique_ptr<base::Stream> mMusicStream; // read by the mixer's thread while the track plays
    bool mFadingOut = false;                    // a fade runs; mNextMusic starts when it ends
    float mMusicVolume = 1.0f;
    float mSoundVolume = 1.0f;
    std::map<WString, TagSound, std::less<>> mTagSounds; // the sounds whose volume follows mSoundVolume

    // Set on the mixer's thread: the stream that ended or faded out.
    std::atomic<audio::StreamHandle> mEndedStream{0};
};
