/*
 * Turns tracks into the byte layout AnimData::Parse reads, using BinaryWriter. AddTrack copies
 * each track in order; Write emits the header and every track in one pass; Save writes those bytes
 * to a native file.
 */
#include "Core/Animation/AnimDataWriter.h"

#include "Core/Animation/BinaryWriter.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"

#include <fstream>

namespace animation
{
namespace
{
// Same field order as the reader's ReadEnvelope: key count, both behaviours, then nine words per
// key.
void WriteEnvelope(BinaryWriter& out, const Envelope& env)
{
    out.U32(static_cast<uint32_t>(env.keys.size())).U32(env.preBehavior).U32(env.postBehavior);
    for (const EnvelopeKey& k : env.keys)
    {
        out.F32(k.value).F32(k.time).U32(k.shape).F32(k.tension).F32(k.continuity).F32(k.bias);
        for (float p : k.params)
            out.F32(p);
    }
}
} // namespace

AnimDataWriter::AnimDataWriter(std::string source, float startTime, float endTime)
    : mSource(std::move(source)), mStartTime(startTime), mEndTime(endTime)
{
}

void AnimDataWriter::AddTrack(const AnimTrack& track)
{
    mTracks.push_back(track);
    // The copied mesh pointer is cleared since the file holds only library and mesh names.
    mTracks.back().mesh = nullptr;
}

std::vector<uint8_t> AnimDataWriter::Write() const
{
    BinaryWriter out;
    out.String(mSource).F32(mStartTime).F32(mEndTime).U32(static_cast<uint32_t>(mTracks.size()));
    for (const AnimTrack& track : mTracks)
    {
        out.String(track.name).String(track.libraryName).String(track.meshName);
        // Stored one-based so 0 means no parent; index 2 is written as 3.
        out.U32(track.parent ? *track.parent + 1 : 0);
        out.U32(track.flags[0] ? 1 : 0).U32(track.flags[1] ? 1 : 0).U32(track.hasColour ? 1 : 0);
        // Colour envelopes are written only when hasColour is set, which is also the only case in
        // which the reader reads them.
        if (track.hasColour)
            for (const Envelope& env : track.colour)
                WriteEnvelope(out, env);
        for (const Envelope& env : track.motion)
            WriteEnvelope(out, env);
    }
    return out.Bytes();
}

bool AnimDataWriter::Save(const std::string& path) const
{
    const std::vector<uint8_t> bytes = Write();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // The stream state is checked after close, so a failed open, write or final flush all return
    // false.
    if (!file)
    {
        VN_LOG(u"AnimDataWriter: cannot write '%s'\n", base::FromUtf8(path));
        return false;
    }
    return true;
}
} // namespace animation
