/*
 * Sound holds one mixer channel, taken from its sample at construction. A null or unloaded
 * resource leaves the handle at 0, and each method then does nothing or returns false.
 */
#include "Sound.h"

Sound::Sound(SharedPtr<resource::ResourceSound> resource) : mResource(std::move(resource))
{
    if (mResource && mResource->IsLoaded())
        mChannel = audio::Mixer::Instance().SampleGetChannel(mResource->GetSample());
}

Sound::~Sound()
{
    // Peek skips the free when the mixer is already gone.
    if (mChannel && audio::Mixer::Peek())
        audio::Mixer::Instance().ChannelFree(mChannel);
}

bool Sound::Play()
{
    return mChannel && audio::Mixer::Instance().ChannelPlay(mChannel, true);
}

void Sound::SetVolume(float volume)
{
    if (mChannel)
        audio::Mixer::Instance().ChannelSetVolume(mChannel, volume);
}

bool Sound::IsPlaying() const
{
    return mChannel && audio::Mixer::Instance().ChannelIsActive(mChannel);
}
