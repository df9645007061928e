#include "SoundSystem.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"
#include "Core/Resource/ResourceManager.h"

#include <algorithm>

namespace
{
// The mixer reads the open music file through these; closing is ours.
const audio::StreamCallbacks kMusicReader = {
    [](void*) {},
    [](void* user) -> uint64_t { return static_cast<base::Stream*>(user)->GetSize(); },
    [](void* buffer, uint32_t length, void* user)
    { return static_cast<base::Stream*>(user)->Read(buffer, length); },
    [](uint64_t offset, void* user)
    {
        auto* stream = static_cast<base::Stream*>(user);
        if (offset > stream->GetSize())
            return false;
        return stream->Seek(static_cast<int32_t>(offset), base::SEEK_FROM_START) == offset;
    },
};
} // namespace

SoundSystem::SoundSystem()
{
    audio::Mixer::Instance();
}

SoundSystem::~SoundSystem()
{
    StopMusic();
    mTagSounds.clear();
}

void SoundSystem::GetDependencies(std::vector<base::SingletoneBase*>& out) const
{
    if (auto* mixer = audio::Mixer::Peek())
        out.push_back(mixer);
    if (auto* resources = resource::ResourceManager::Peek())
        out.push_back(resources);
    if (auto* files = file::FileManager::Peek())
        out.push_back(files);
}

// 1. The track asked for last: left alone while it plays (or fades), else played again from the start.
// 2. Another track while one plays: the playing one fades out over a second and the new one starts
//    when the fade ends. Nothing playing: the old stream is dropped at once.
// 3. The new track starts; with a playlist it is followed by the next entry when it ends.
void SoundSystem::PlayMusic(const std::string& name)
{
    audio::Mixer& mixer = audio::Mixer::Instance();
    if (name == mCurrentMusic)
    {
        if (mFadingOut)
        {
            // Asked for again while it fades: the latest request is what follows the fade.
            mNextMusic = name;
            return;
        }
        if (mMusicChannel && !mixer.ChannelIsActive(mMusicChannel) && !name.empty())
        {
            // Started again here: an end reported meanwhile must not restart it once more.
            audio::StreamHandle ended = mMusicChannel;
            mEndedStream.compare_exchange_strong(ended, 0);
            mixer.ChannelPlay(mMusicChannel, true);
        }
        return;
    }
    if (mMusicChannel)
    {
        if (mixer.ChannelIsActive(mMusicChannel))
        {
            mNextMusic = name;
            if (!mFadingOut)
            {
                mFadingOut = true;
                mixer.StreamSetSync(mMusicChannel, audio::SyncKind::SlideEnd, &SoundSystem::OnMusicSync,
                                    this);
                mixer.ChannelFadeOut(mMusicChannel, kMusicFadeMs);
            }
            return;
        }
        StopMusic();
    }
    if (!name.empty())
        StartMusic(name);
    mCurrentMusic = name;
}

bool SoundSystem::StartMusic(const std::string& name)
{
    audio::Mixer& mixer = audio::Mixer::Instance();
    const WString path = base::FromUtf8(mSoundFolder + name);
    auto info = file::FileManager::Instance().GetFileInfo(path);
    mMusicStream = info ? info->Open() : nullptr;
    if (!mMusicStream)
    {
        VN_LOG(u"Music '%s' not found.\n", path);
        return false;
    }
    mMusicChannel = mixer.StreamCreateFileUser(kMusicReader, mMusicStream.get());
    if (!mMusicChannel)
    {
        VN_LOG(u"Music '%s' cannot be played.\n", path);
        mMusicStream.reset();
        return false;
    }
    mixer.ChannelSetVolume(mMusicChannel, mMusicVolume);
    mixer.ChannelPlay(mMusicChannel, true);
    if (!mPlaylist.empty())
    {
        mixer.StreamSetSync(mMusicChannel, audio::SyncKind::End, &SoundSystem::OnMusicSync, this);
        auto it = std::find(mPlaylist.begin(), mPlaylist.end(), name);
        mNextMusic = (it == mPlaylist.end() || it + 1 == mPlaylist.end()) ? mPlaylist.front() : *(it + 1);
    }
    return true;
}

void SoundSystem::StopMusic()
{
    if (mMusicChannel && audio::Mixer::Peek())
    {
        audio::Mixer::Instance().ChannelStop(mMusicChannel);
        audio::Mixer::Instance().StreamFree(mMusicChannel);
    }
    mMusicChannel = 0;
    mMusicStream.reset();
    mFadingOut = false;
}

void SoundSystem::OnMusicSync(audio::SyncHandle, audio::StreamHandle stream, void* user)
{
    // Mixer thread: only note which stream ended; Update acts on it.
    static_cast<SoundSystem*>(user)->mEndedStream.store(stream);
}

void SoundSystem::Update()
{
    const audio::StreamHandle ended = mEndedStream.exchange(0);
    // A report about a stream already replaced on this thread is stale.
    if (ended == 0 || ended != mMusicChannel)
        return;
    const std::string next = mNextMusic;
    StopMusic();
    mCurrentMusic.clear();
    PlayMusic(next);
}

void SoundSystem::SetPlaylist(const std::vector<std::string>& names)
{
    mPlaylist = names;
    if (!mPlaylist.empty())
        PlayMusic(mPlaylist.front());
}

void SoundSystem::PlayMusicAlone(const std::string& name)
{
    mPlaylist.clear();
    PlayMusic(name);
}

void SoundSystem::PlayMusicTrack(const std::string& name)
{
    SetPlaylist({name});
    SetMusicVolume(mMusicVolume);
}

bool SoundSystem::IsMusicPlaying() const
{
    return mMusicChannel && audio::Mixer::Instance().ChannelIsActive(mMusicChannel);
}

void SoundSystem::SetMusicVolume(float volume)
{
    mMusicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (mMusicChannel)
        audio::Mixer::Instance().ChannelSetVolume(mMusicChannel, mMusicVolume);
}

void SoundSystem::SetSoundVolume(float volume)
{
    mSoundVolume = std::clamp(volume, 0.0f, 1.0f);
    for (auto& [tag, entry] : mTagSounds)
        entry.sound->SetVolume(mSoundVolume);
}

std::unique_ptr<Sound> SoundSystem::CreateSound(const std::string& name)
{
    auto resource = resource::ResourceManager::Instance().GetResource<resource::ResourceSound>(
        base::FromUtf8(mSoundFolder + name));
    if (resource && !resource->IsLoaded())
        resource->Load();
    return std::make_unique<Sound>(std::move(resource));
}

bool SoundSystem::PlayTag(WStringView tag, WStringView file)
{
    auto it = mTagSounds.find(tag);
    if (it == mTagSounds.end() || it->second.file != file)
    {
        TagSound entry{WString(file), CreateSound("td/data/sound/" + base::ToUtf8(file))};
        it = mTagSounds.insert_or_assign(WString(tag), std::move(entry)).first;
    }
    Sound& sound = *it->second.sound;
    sound.SetVolume(mSoundVolume);
    return sound.Play();
}

void SoundSystem::PauseOutput()
{
    audio::Mixer::Instance().Pause();
}

void SoundSystem::ResumeOutput()
{
    audio::Mixer::Instance().Start();
}
