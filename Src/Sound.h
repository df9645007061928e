#pragma once
// One playable sound effect: a shared decoded sample and a channel of its own, so playing it again
// restarts it instead of overlapping.

#include "Core/Audio/ResourceSound.h"
#include "Core/Resource/SharedPtr.h"

class Sound : base::NoCopy
{
public:
    // A sample that failed to load gives a sound that plays nothing.
    explicit Sound(SharedPtr<resource::ResourceSound> resource);
    ~Sound();

    // From the start; false when there is nothing to play.
    bool Play();
    void SetVolume(float volume);
    bool IsPlaying() const;
    audio::ChannelHandle GetChannel() const { return mChannel; }
    const SharedPtr<resource::ResourceSound>& GetResource() const { return mResource; }

private:
    SharedPtr<resource::ResourceSound> mResource;
    audio::ChannelHandle mChannel = 0;
};
