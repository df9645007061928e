/*
 * Finds a sound file by its name as given or with .ogg or .wav, reads it whole into memory and
 * hands the bytes to the Mixer, keeping only the sample handle. Unloading and destruction give the
 * handle back only while the mixer singleton still exists.
 */
#include "Core/Audio/ResourceSound.h"

#include "Core/Base/Log.h"
#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"

namespace resource
{
ResourceSound::~ResourceSound()
{
    // Held resources are not unloaded at shutdown; the mixer frees what is left.
    if (mSample && audio::Mixer::Peek())
        audio::Mixer::Instance().SampleFree(mSample);
}

VNResultEnum ResourceSound::DoLoad()
{
    static const WString kExtensions[] = {u"", u".ogg", u".wav"};
    auto info = file::FileManager::Instance().GetFileInfo(GetName(), kExtensions, 3);
    std::unique_ptr<base::Stream> stream = info ? info->Open() : nullptr;
    if (!stream)
    {
        VN_LOG(u"Sound '%s' not found.\n", GetName());
        return VN_FAIL;
    }
    // The bytes only need to last through SampleLoad, which decodes them in full.
    const std::vector<uint8_t> bytes = stream->ReadAll();
    mSample = audio::Mixer::Instance().SampleLoad(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!mSample)
    {
        VN_LOG(u"Sound '%s' cannot be decoded.\n", GetName());
        return VN_FAIL;
    }
    return VN_OK;
}

VNResultEnum ResourceSound::DoUnLoad()
{
    if (mSample && audio::Mixer::Peek())
        audio::Mixer::Instance().SampleFree(mSample);
    // Cleared even without a mixer so a later destructor does not free it twice.
    mSample = 0;
    return VN_OK;
}
} // namespace resource
