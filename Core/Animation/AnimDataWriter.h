#pragma once
// animation::AnimDataWriter: makes animation data files from the same track and envelope types the
// AnimData reader fills, so the content pipeline writes exactly what the engine reads.

#include "Core/Animation/AnimData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace animation
{
class AnimDataWriter
{
public:
    // `source` is stored as the file's source name (not read back by the engine).
    AnimDataWriter(std::string source, float startTime, float endTime);

    // Tracks keep the order they are added in; a parent is the index of an earlier or later track.
    // The mesh binding of a track is not stored (its library and mesh names are).
    void AddTrack(const AnimTrack& track);
    size_t GetTrackCount() const { return mTracks.size(); }

    // The whole file.
    std::vector<uint8_t> Write() const;
    // Writes the file to `path` (a native path); false with a log line when it cannot be written.
    bool Save(const std::string& path) const;

private:
    std::string mSource;
    float mStartTime;
    float mEndTime;
    std::vector<AnimTrack> mTracks;
};
} // namespace animation
