/*
 * Wraps SDL_mixer behind numeric handles kept in three maps: samples own decoded chunks, channels
 * own an SDL_mixer channel index taken from a free list or by growing the channel count, and
 * streams own an SDL_RWops that sends SDL_mixer's reads to the caller's callbacks. The constructor
 * decides silent mode once; after that, handles are still given out, but no chunk, index or music
 * is made, so operations check for null chunks and index -1. mMusicStream names the one stream
 * SDL_mixer plays. The finished hook clears it and mFading to choose End or SlideEnd syncs, unless
 * mHalting marks a stop of our own.
 */
#include "Core/Audio/Mixer.h"

#include "Core/Base/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace audio
{
namespace
{
// Maps 0..1 onto SDL_mixer's 0..MIX_MAX_VOLUME scale with rounding: 0.5 gives 64, and anything
// above 1 gives 128.
int ToMixVolume(float volume)
{
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

Mixer::Mixer()
{
    // Any early return leaves mSilent at its initial true, so the whole class runs silent.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        VN_LOG(u"Audio: no sound device (%s); the game plays without sound.\n", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    // On failure the Mix_Init and subsystem start are undone here, because the destructor returns
    // at once in silent mode.
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
    {
        VN_LOG(u"Audio: no sound device (%s); the game plays without sound.\n", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mSilent = false;
    int channels = 2;
    // The device may grant a different channel count; OnPostMix divides by it, hence the floor of
    // 1.
    Mix_QuerySpec(nullptr, nullptr, &channels);
    mOutputChannels = std::max(channels, 1);
    // No mixing channels at first; SampleGetChannel grows the count one index at a time.
    Mix_AllocateChannels(0);
    Mix_HookMusicFinished(&Mixer::OnMusicFinished);
    // Passing this lets the static post-mix callback reach the instance.
    Mix_SetPostMix(&Mixer::OnPostMix, this);
}

// Unhooks both callbacks before halting so neither fires into a half-destroyed mixer, then frees
// every stream and sample whose owner never freed it.
Mixer::~Mixer()
{
    if (mSilent)
        return;
    Mix_HookMusicFinished(nullptr);
    Mix_SetPostMix(nullptr, nullptr);
    HaltMusicQuietly();
    Mix_HaltChannel(-1);
    for (auto& [handle, stream] : mStreams)
    {
        if (stream.music)
            Mix_FreeMusic(stream.music);
        if (stream.rw)
            SDL_FreeRW(stream.rw);
        if (stream.callbacks.close)
            stream.callbacks.close(stream.user);
    }
    for (auto& [handle, sample] : mSamples)
        if (sample.chunk)
            Mix_FreeChunk(sample.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SampleHandle Mixer::SampleLoad(const void* data, uint32_t length)
{
    if (!data || length == 0)
    {
        VN_LOG(u"Audio: cannot load an empty sound.\n");
        return 0;
    }
    Sample sample;
    if (!mSilent)
    {
        // The 1 lets SDL_mixer close the memory RWops; the chunk is decoded in full here, so the
        // caller's bytes need only last for this call.
        sample.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(length)), 1);
        if (!sample.chunk)
        {
            VN_LOG(u"Audio: cannot decode a sound (%s).\n", Mix_GetError());
            return 0;
        }
    }
    const SampleHandle handle = NewHandle();
    mSamples[handle] = sample;
    return handle;
}

// Unknown handles are ignored; channels of the sample stay registered, but ChannelPlay then
// returns false for them.
void Mixer::SampleFree(SampleHandle sample)
{
    auto it = mSamples.find(sample);
    if (it == mSamples.end())
        return;
    if (it->second.chunk)
        Mix_FreeChunk(it->second.chunk); // halts the channels playing it
    mSamples.erase(it);
}

// Freed indices are reused before growing: with channels 0, 1 and 2 and 1 freed, the next gets 1
// and the one after gets 3, with the mixer resized to 4.
ChannelHandle Mixer::SampleGetChannel(SampleHandle sample)
{
    if (!mSamples.count(sample))
        return 0;
    Channel channel;
    channel.sample = sample;
    if (!mSilent)
    {
        if (!mFreeIndices.empty())
        {
            channel.index = mFreeIndices.back();
            mFreeIndices.pop_back();
        }
        else
        {
            channel.index = mIndexCount++;
            Mix_AllocateChannels(mIndexCount);
        }
        // A reused index may still carry its previous owner's volume.
        Mix_Volume(channel.index, MIX_MAX_VOLUME);
    }
    const ChannelHandle handle = NewHandle();
    mChannels[handle] = channel;
    return handle;
}

// Halts the index before returning it to the free list so its next owner does not inherit a
// playing sound; stream handles are not in mChannels and are ignored.
void Mixer::ChannelFree(ChannelHandle channel)
{
    auto it = mChannels.find(channel);
    if (it == mChannels.end())
        return;
    if (it->second.index >= 0)
    {
        Mix_HaltChannel(it->second.index);
        mFreeIndices.push_back(it->second.index);
    }
    mChannels.erase(it);
}

// length, read and seek are required, close is optional; the map entry is made first because the
// RWops keeps a pointer to it, and std::map elements do not move while other keys come and go.
StreamHandle Mixer::StreamCreateFileUser(const StreamCallbacks& callbacks, void* user)
{
    if (!callbacks.length || !callbacks.read || !callbacks.seek)
        return 0;
    const StreamHandle handle = NewHandle();
    Stream& stream = mStreams[handle];
    stream.callbacks = callbacks;
    stream.user = user;
    if (mSilent)
        return handle;

    stream.rw = SDL_AllocRW();
    if (stream.rw)
    {
        stream.rw->type = SDL_RWOPS_UNKNOWN;
        stream.rw->size = &Mixer::RwSize;
        stream.rw->seek = &Mixer::RwSeek;
        stream.rw->read = &Mixer::RwRead;
        stream.rw->write = &Mixer::RwWrite;
        stream.rw->close = &Mixer::RwClose;
        stream.rw->hidden.unknown.data1 = &stream;
        // The 0 keeps SDL_mixer from closing the RWops; this class frees it itself, and RwClose
        // does nothing.
        stream.music = Mix_LoadMUS_RW(stream.rw, 0);
    }
    // Also reached when SDL_AllocRW fails; the reader is closed here because the caller gets 0 and
    // has no handle to free.
    if (!stream.music)
    {
        VN_LOG(u"Audio: cannot play music (%s).\n", Mix_GetError());
        if (stream.rw)
            SDL_FreeRW(stream.rw);
        if (callbacks.close)
            callbacks.close(user);
        mStreams.erase(handle);
        return 0;
    }
    return handle;
}

void Mixer::StreamFree(StreamHandle handle)
{
    auto it = mStreams.find(handle);
    if (it == mStreams.end())
        return;
    {
        std::lock_guard<std::mutex> lock(mSyncLock);
        std::erase_if(mSyncs, [&](const Sync& s) { return s.stream == handle; });
    }
    Stream& stream = it->second;
    if (mMusicStream.load() == handle)
        HaltMusicQuietly();
    if (stream.music)
        Mix_FreeMusic(stream.music);
    if (stream.rw)
        SDL_FreeRW(stream.rw);
    if (stream.callbacks.close)
        stream.callbacks.close(stream.user);
    mStreams.erase(it);
}

// Channels are looked up before streams; both come from the same handle counter, so a handle is
// never in both maps.
bool Mixer::ChannelPlay(ChannelHandle handle, bool restart)
{
    if (auto it = mChannels.find(handle); it != mChannels.end())
    {
        const Channel& channel = it->second;
        auto sample = mSamples.find(channel.sample);
        if (sample == mSamples.end())
            return false;
        // Without a device or chunk this still reports success, so callers act as they would with
        // sound.
        if (channel.index < 0 || !sample->second.chunk)
            return true; // silent
        if (!restart && Mix_Playing(channel.index))
            return true;
        if (Mix_PlayChannel(channel.index, sample->second.chunk, 0) < 0)
            return false;
        Mix_Volume(channel.index, ToMixVolume(channel.volume));
        // Started while paused, the channel is paused at once and waits for Start's
        // Mix_Resume(-1).
        if (mPaused)
            Mix_Pause(channel.index);
        return true;
    }
    auto it = mStreams.find(handle);
    if (it == mStreams.end())
        return false;
    const Stream& stream = it->second;
    if (!stream.music)
        return true; // silent
    if (!restart && mMusicStream.load() == handle && Mix_PlayingMusic())
        return true;
    // Stop whatever plays first: starting music over a fading one would wait for the fade.
    HaltMusicQuietly();
    ApplyMusicVolume(stream);
    // Set before Mix_PlayMusic so the finished hook knows which stream ended; cleared again if the
    // start fails.
    mMusicStream = handle;
    if (Mix_PlayMusic(stream.music, 0) != 0)
    {
        mMusicStream = 0;
        VN_LOG(u"Audio: cannot start music (%s).\n", Mix_GetError());
        return false;
    }
    if (mPaused)
        Mix_PauseMusic();
    return true;
}

bool Mixer::ChannelIsActive(ChannelHandle handle) const
{
    if (mSilent)
        return false;
    if (auto it = mChannels.find(handle); it != mChannels.end())
        return it->second.index >= 0 && mSamples.count(it->second.sample) &&
               Mix_Playing(it->second.index) != 0;
    // 0 is excluded because mMusicStream is 0 when no music plays.
    return handle != 0 && mMusicStream.load() == handle && Mix_PlayingMusic() != 0;
}

void Mixer::ChannelStop(ChannelHandle handle)
{
    if (mSilent)
        return;
    if (auto it = mChannels.find(handle); it != mChannels.end())
    {
        if (it->second.index >= 0)
            Mix_HaltChannel(it->second.index);
        return;
    }
    if (handle != 0 && mMusicStream.load() == handle)
        HaltMusicQuietly();
}

void Mixer::ChannelSetVolume(ChannelHandle handle, float volume)
{
    // NaN and infinities become 0 before clamping: 1.7 gives 1 and -inf gives 0.
    volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    if (auto it = mChannels.find(handle); it != mChannels.end())
    {
        it->second.volume = volume;
        if (it->second.index >= 0)
            Mix_Volume(it->second.index, ToMixVolume(volume));
        return;
    }
    if (auto it = mStreams.find(handle); it != mStreams.end())
    {
        it->second.volume = volume;
        // SDL_mixer has one music volume, so a stream's stored volume is applied only while it is
        // the current music; ChannelPlay applies it when the stream starts.
        if (mMusicStream.load() == handle)
            ApplyMusicVolume(it->second);
    }
}

void Mixer::ChannelFadeOut(ChannelHandle handle, uint32_t milliseconds)
{
    if (mSilent)
        return;
    // Capped at 600000 ms so the value fits an int.
    const int ms = static_cast<int>(std::min<uint32_t>(milliseconds, 600000));
    if (auto it = mChannels.find(handle); it != mChannels.end())
    {
        if (it->second.index >= 0)
            Mix_FadeOutChannel(it->second.index, ms);
        return;
    }
    if (handle == 0 || mMusicStream.load() != handle || !Mix_PlayingMusic())
        return;
    // Set before the fade starts so the hook, which may fire on the mixer thread when it ends,
    // reports SlideEnd; cleared when SDL_mixer refuses the fade.
    mFading = true;
    if (!Mix_FadeOutMusic(ms))
        mFading = false;
}

SyncHandle Mixer::StreamSetSync(StreamHandle stream, SyncKind kind, SyncCallback callback, void* user)
{
    if (!callback || !mStreams.count(stream))
        return 0;
    const SyncHandle handle = NewHandle();
    // The list is read by the finished hook on the mixer thread, hence the lock.
    std::lock_guard<std::mutex> lock(mSyncLock);
    mSyncs.push_back({handle, stream, kind, callback, user});
    return handle;
}

void Mixer::StreamRemoveSync(StreamHandle stream, SyncHandle sync)
{
    std::lock_guard<std::mutex> lock(mSyncLock);
    // Both id and stream must match; a mismatched pair removes nothing.
    std::erase_if(mSyncs, [&](const Sync& s) { return s.id == sync && s.stream == stream; });
}

void Mixer::Pause()
{
    if (mPaused)
        return;
    // Recorded even in silent mode so IsPaused and ChannelPlay see the same state.
    mPaused = true;
    if (mSilent)
        return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void Mixer::Start()
{
    if (!mPaused)
        return;
    mPaused = false;
    if (mSilent)
        return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

void Mixer::HaltMusicQuietly()
{
    // Mix_HaltMusic calls the finished hook from inside the call; mHalting makes it return early,
    // so a stop asked for here never fires syncs.
    mHalting = true;
    Mix_HaltMusic();
    mHalting = false;
    mMusicStream = 0;
    mFading = false;
}

void Mixer::ApplyMusicVolume(const Stream& stream)
{
    Mix_VolumeMusic(ToMixVolume(stream.volume));
}

// SDL_mixer calls this on its own thread when music ends or its fade-out finishes (and inside
// Mix_HaltMusic, which HaltMusicQuietly marks). It only hands the event to the syncs.
void Mixer::OnMusicFinished()
{
    Mixer* self = Peek();
    if (!self || self->mHalting.load())
        return;
    // The exchanges read and reset the stream and fade flag together, so one ending is reported
    // only once.
    const StreamHandle stream = self->mMusicStream.exchange(0);
    const SyncKind kind = self->mFading.exchange(false) ? SyncKind::SlideEnd : SyncKind::End;
    if (stream == 0)
        return;
    // Matching syncs are copied under the lock and called after it is released, so no callback
    // runs with mSyncLock held.
    std::vector<Sync> fire;
    {
        std::lock_guard<std::mutex> lock(self->mSyncLock);
        for (const Sync& s : self->mSyncs)
            if (s.stream == stream && s.kind == kind)
                fire.push_back(s);
    }
    for (const Sync& s : fire)
        s.callback(s.id, s.stream, s.user);
}

void Mixer::OnPostMix(void* user, uint8_t* data, int length)
{
    auto* self = static_cast<Mixer*>(user);
    const auto* samples = reinterpret_cast<const int16_t*>(data);
    // The buffer holds 16-bit samples: 4096 stereo bytes are 2048 samples or 1024 frames, and a
    // peak of 16384 gives 0.5.
    const int count = length / 2;
    int peak = 0;
    for (int i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    self->mRecentPeak = static_cast<float>(peak) / 32768.0f;
    self->mMixedFrames += static_cast<uint64_t>(count / self->mOutputChannels);
}

int64_t Mixer::RwSize(SDL_RWops* rw)
{
    // data1 is the Stream map entry set by StreamCreateFileUser.
    auto* s = static_cast<Stream*>(rw->hidden.unknown.data1);
    return static_cast<int64_t>(s->callbacks.length(s->user));
}

int64_t Mixer::RwSeek(SDL_RWops* rw, int64_t offset, int whence)
{
    auto* s = static_cast<Stream*>(rw->hidden.unknown.data1);
    // Relative seeks become absolute: at position 1000, CUR -200 gives 800; with length 5000, END
    // -100 gives 4900. A negative or refused target returns -1 and keeps the position.
    int64_t target = offset;
    if (whence == RW_SEEK_CUR)
        target = static_cast<int64_t>(s->position) + offset;
    else if (whence == RW_SEEK_END)
        target = static_cast<int64_t>(s->callbacks.length(s->user)) + offset;
    if (target < 0 || !s->callbacks.seek(static_cast<uint64_t>(target), s->user))
        return -1;
    s->position = static_cast<uint64_t>(target);
    return target;
}

size_t Mixer::RwRead(SDL_RWops* rw, void* buffer, size_t size, size_t count)
{
    auto* s = static_cast<Stream*>(rw->hidden.unknown.data1);
    if (size == 0 || count == 0)
        return 0;
    // The byte count is capped to fit the uint32 callback; the result counts whole objects only:
    // size 4 with 38 bytes read gives 9, while position still advances by all 38.
    const size_t wanted = std::min<size_t>(size * count, 0x7FFFFFFF);
    const uint32_t got = s->callbacks.read(buffer, static_cast<uint32_t>(wanted), s->user);
    s->position += got;
    return got / size;
}

size_t Mixer::RwWrite(SDL_RWops*, const void*, size_t, size_t)
{
    return 0;
}

int Mixer::RwClose(SDL_RWops*)
{
    return 0; // the stream frees its reader itself
}
} // namespace audio
