#pragma once
// audio::Mixer: the engine's thin audio layer on SDL2_mixer. It hands out numeric handles (0 is none)
// for samples loaded from memory, playback channels of a sample (one per user, so playing again
// restarts it), and music streams read through callbacks; it sets and fades volumes, notifies the end
// of a stream or of its fade, and pauses and resumes all output.
//
// Without an audio device everything still works and hands out handles, but nothing is heard and
// nothing is reported as playing; the log says so once.
//
// Threads: every operation is for the main thread. Sync callbacks run on the mixer's thread (or inside
// the call that ended the stream) and must not call the mixer: note what happened and act on the main
// thread.

#include "Core/Audio/StreamCallbacks.h"
#include "Core/Base/Singletone.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;
struct SDL_RWops;

namespace audio
{
using SampleHandle = uint32_t;
using ChannelHandle = uint32_t; // a sample's channel or a stream
using StreamHandle = uint32_t;
using SyncHandle = uint32_t;

enum class SyncKind
{
    End,      // the stream played to its end
    SlideEnd, // a fade-out of the stream finished (the stream is then stopped)
};

using SyncCallback = void (*)(SyncHandle sync, StreamHandle stream, void* user);

class Mixer : public base::Singletone<Mixer>
{
public:
    static constexpr int32_t kFrequency = 44100;

    Mixer();
    ~Mixer() override;

    // True when no audio device could be opened.
    bool IsSilent() const { return mSilent; }

    // Decodes a whole WAV or OGG file held in memory. 0 (logged) when it cannot be decoded.
    SampleHandle SampleLoad(const void* data, uint32_t length);
    // Frees the sample; its channels stop and play nothing afterwards.
    void SampleFree(SampleHandle sample);
    // A new channel of its own for the sample.
    ChannelHandle SampleGetChannel(SampleHandle sample);
    void ChannelFree(ChannelHandle channel);

    // A music stream over the caller's reader (`user` is passed to the callbacks). Only one stream is
    // heard at a time: playing one stops another. 0 (logged) when the data is not music.
    StreamHandle StreamCreateFileUser(const StreamCallbacks& callbacks, void* user);
    // Stops the stream if it plays, closes its reader and forgets its syncs; no sync fires.
    void StreamFree(StreamHandle stream);

    // Plays a channel or stream; `restart` starts it from the beginning. False for an unknown handle.
    bool ChannelPlay(ChannelHandle channel, bool restart);
    // Playing (a paused output still counts as playing, as does a fading stream).
    bool ChannelIsActive(ChannelHandle channel) const;
    // Stops without notifying syncs.
    void ChannelStop(ChannelHandle channel);
    // 0..1, at once.
    void ChannelSetVolume(ChannelHandle channel, float volume);
    // Fades the volume to silence over `milliseconds` and then stops the channel; for a stream the
    // SlideEnd syncs fire then. (SDL_mixer fades only to silence, which is all the game slides to.)
    void ChannelFadeOut(ChannelHandle channel, uint32_t milliseconds);

    SyncHandle StreamSetSync(StreamHandle stream, SyncKind kind, SyncCallback callback, void* user);
    void StreamRemoveSync(StreamHandle stream, SyncHandle sync);

    // Pause and resume all output; channels started while paused wait for the resume.
    void Pause();
    void Start();
    bool IsPaused() const { return mPaused; }

    // Diagnostics (tests): frames mixed so far and the loudest sample of the last mixed buffer (0..1).
    uint64_t MixedFrames() const { return mMixedFrames.load(); }
    float RecentPeak() const { return mRecentPeak.load(); }

private:
    struct Sample
    {
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel
    {
        SampleHandle sample = 0;
        int32_t index = -1; // the SDL_mixer channel, -1 without device
        float volume = 1.0f;
    };
    struct Stream
    {
        Mix_Music* music = nullptr;
        SDL_RWops* rw = nullptr;
        StreamCallbacks callbacks{};
        void* user = nullptr;
        uint64_t position = 0;
        float volume = 1.0f;
    };
    struct Sync
    {
        SyncHandle id;
        StreamHandle stream;
        SyncKind kind;
        SyncCallback callback;
        void* user;
    };

    static void OnMusicFinished();
    static void OnPostMix(void* self, uint8_t* stream, int length);
    static int64_t RwSize(SDL_RWops* rw);
    static int64_t RwSeek(SDL_RWops* rw, int64_t offset, int whence);
    static size_t RwRead(SDL_RWops* rw, void* buffer, size_t size, size_t count);
    static size_t RwWrite(SDL_RWops* rw, const void* buffer, size_t size, size_t count);
    static int RwClose(SDL_RWops* rw);

    void HaltMusicQuietly();
    void ApplyMusicVolume(const Stream& stream);
    uint32_t NewHandle() { return ++mLastHandle; }

    bool mSilent = true;
    bool mPaused = false;
    int32_t mOutputChannels = 2;
    uint32_t mLastHandle = 0;
    std::map<SampleHandle, Sample> mSamples;
    std::map<ChannelHandle, Channel> mChannels;
    std::map<StreamHandle, Stream> mStreams;
    std::vector<int32_t> mFreeIndices; // SDL_mixer channels to reuse
    int32_t mIndexCount = 0;

    // Shared with the mixer's thread.
    std::atomic<StreamHandle> mMusicStream{0}; // the stream SDL_mixer is playing
    std::atomic<bool> mFading{false};
    std::atomic<bool> mHalting{false}; // our own stop: the finished hook stays quiet
    std::mutex mSyncLock;              // guards mSyncs; never held while calling SDL_mixer
    std::vector<Sync> mSyncs;
    std::atomic<uint64_t> mMixedFrames{0};
    std::atomic<float> mRecentPeak{0.0f};
};
} // namespace audio
