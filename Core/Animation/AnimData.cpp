/*
 * Turns an animation data file into tracks and binds each drawable track to a mesh from a mesh
 * library in the file's folder. DoLoad opens the file and hands its bytes to Parse, which fills
 * mTracks and relies on BinaryReader's failed flag to catch short reads. BindMeshes then fetches
 * each named library once, caching it in mLibraries, and gives it mRender before loading it. A
 * failure in either step calls DoUnLoad, which clears tracks and libraries, so a failed load never
 * leaves a partly bound set.
 */
#include "Core/Animation/AnimData.h"

#include "Core/Animation/BinaryReader.h"
#include "Core/Animation/MeshLibrary.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"
#include "Core/Resource/ResourceManager.h"

namespace animation
{
namespace
{
// Nine 32-bit fields per key: value, time, shape, tension, continuity, bias and three shape
// parameters.
constexpr uint32_t kKeyBytes = 36;
// A track with no keys at all still takes three counts per envelope.
constexpr uint32_t kMinTrackBytes = 3 * 4 + 4 * 4 + ENV_MOTION_COUNT * 12;

// The count and both behaviours are read before the count is checked against the bytes left, so a
// corrupt count fails here instead of making resize allocate a huge vector. Returns false when any
// read ran short.
bool ReadEnvelope(BinaryReader& in, Envelope& env)
{
    uint32_t keyCount = in.U32();
    env.preBehavior = in.U32();
    env.postBehavior = in.U32();
    if (!in.CanHold(keyCount, kKeyBytes))
        return false;
    env.keys.resize(keyCount);
    for (EnvelopeKey& k : env.keys)
    {
        k.value = in.F32();
        k.time = in.F32();
        k.shape = in.U32();
        k.tension = in.F32();
        k.continuity = in.F32();
        k.bias = in.F32();
        for (float& p : k.params)
            p = in.F32();
    }
    return !in.Failed();
}
} // namespace

AnimData::AnimData() = default;
AnimData::~AnimData() = default;

// Old tracks are dropped first, so a failed parse never leaves a previous file's tracks mixed in.
VNResultEnum AnimData::Parse(const std::vector<uint8_t>& bytes, const WString& source)
{
    mTracks.clear();
    BinaryReader in(bytes);
    in.String(); // the source scene's name
    mStartTime = in.F32();
    mEndTime = in.F32();
    uint32_t trackCount = in.U32();
    // Each track needs at least 148 bytes: three string counts, four words and ten envelopes of
    // three words. A count the remaining bytes cannot hold fails before resize.
    if (!in.CanHold(trackCount, kMinTrackBytes))
    {
        VN_LOG(u"AnimData: '%s' is truncated\n", source);
        return VN_FAIL;
    }
    mTracks.resize(trackCount);
    for (uint32_t t = 0; t < trackCount; ++t)
    {
        AnimTrack& track = mTracks[t];
        track.name = in.String();
        track.libraryName = in.String();
        track.meshName = in.String();
        uint32_t parent = in.U32();
        // Only the exact value 1 reads as true; any other word reads as false.
        track.flags[0] = in.U32() == 1;
        track.flags[1] = in.U32() == 1;
        track.hasColour = in.U32() == 1;
        // The file stores parents one-based with 0 for none, so a stored 3 becomes index 2. Values
        // above trackCount would index past mTracks.
        if (parent != 0)
        {
            if (parent > trackCount)
            {
                VN_LOG(u"AnimData: '%s': track %d names a parent that does not exist\n", source,
                       static_cast<int32_t>(t));
                mTracks.clear();
                return VN_FAIL;
            }
            track.parent = parent - 1;
        }
        // The strings and words above are not checked one by one; the failed flag covers them all
        // here.
        bool ok = !in.Failed();
        // Colour envelopes come before motion envelopes, the order the writer uses. The ok &&
        // chain stops reading at the first failing envelope.
        if (ok && track.hasColour)
            for (Envelope& env : track.colour)
                ok = ok && ReadEnvelope(in, env);
        for (Envelope& env : track.motion)
            ok = ok && ReadEnvelope(in, env);
        if (!ok)
        {
            VN_LOG(u"AnimData: '%s' is truncated in track %d\n", source, static_cast<int32_t>(t));
            mTracks.clear();
            return VN_FAIL;
        }
    }
    return VN_OK;
}

VNResultEnum AnimData::DoLoad()
{
    // The stream is released before parsing because only the byte copy is needed.
    std::unique_ptr<base::Stream> stream = file::FileManager::Instance().OpenFile(GetName());
    if (!stream)
    {
        VN_LOG(u"AnimData: cannot open '%s'\n", GetName());
        return VN_FAIL;
    }
    std::vector<uint8_t> bytes = stream->ReadAll();
    stream.reset();
    VNResultEnum r = Parse(bytes, GetName());
    if (r == VN_OK)
        r = BindMeshes();
    // Bind failures unload too, which also drops libraries cached before the failing track.
    if (r != VN_OK)
        DoUnLoad();
    return r;
}

// Tracks named "null" or "screen_res", or whose mesh is "null", are skipped and keep a null mesh.
// operator[] creates the cache entry, so later tracks naming the same library reuse the one
// already loaded.
VNResultEnum AnimData::BindMeshes()
{
    const WString folder = file::GetDirectory(GetName());
    for (AnimTrack& track : mTracks)
    {
        if (track.name == "null" || track.name == "screen_res" || track.meshName == "null")
            continue;
        SharedPtr<lightwave::MeshLibrary>& library = mLibraries[track.libraryName];
        if (!library)
        {
            library = resource::ResourceManager::Instance().GetResource<lightwave::MeshLibrary>(
                folder + base::FromUtf8(track.libraryName) + u".lib");
            if (!library)
                return VN_FAIL;
            // The renderer must be set before Load, since the library's texture step fails without
            // one. A library already loaded elsewhere is not loaded again.
            library->SetRender(mRender);
            if (!library->IsLoaded())
                if (VNResultEnum r = library->Load(); r != VN_OK)
                {
                    VN_LOG(u"AnimData: '%s': mesh library '%s' did not load\n", GetName(),
                           base::FromUtf8(track.libraryName));
                    return r;
                }
        }
        // Takes the first mesh in the library with this name.
        track.mesh = library->FindMesh(track.meshName);
        if (!track.mesh)
        {
            VN_LOG(u"AnimData: '%s': mesh '%s' is not in library '%s'\n", GetName(),
                   base::FromUtf8(track.meshName), base::FromUtf8(track.libraryName));
            return VN_FAIL;
        }
    }
    return VN_OK;
}

// Tracks go first since their mesh pointers point into the libraries released next.
VNResultEnum AnimData::DoUnLoad()
{
    mTracks.clear();
    mLibraries.clear();
    return VN_OK;
}
} // namespace animation
