#pragma once
// resource::ResourceSound: a sound effect decoded into memory, shared by name through the resource
// manager. The name is a file path tried as it is, then with ".ogg" and ".wav".

#include "Core/Audio/Mixer.h"
#include "Core/Resource/ResourceKind.h"

namespace resource
{
class ResourceSound : public ResourceKind<ResourceSound>
{
public:
    ~ResourceSound() override;
    audio::SampleHandle GetSample() const { return mSample; }

protected:
    // Missing or undecodable file: VN_FAIL (logged).
    VNResultEnum DoLoad() override;
    VNResultEnum DoUnLoad() override;

private:
    audio::SampleHandle mSample = 0;
};
} // namespace resource
