#pragma once
// Sound effects by tag, as declared in "td/sounds_sheet.csv". The tags are read here; playing goes
// through a `tz::SoundPlayer` that the sound system implements (none headless).

#include "Core/Base/Singletone.h"
#include "Core/Base/Types.h"

#include <string>
#include <vector>

namespace tz
{
// Implemented by the game's sound system: plays the file of a tag (restarting it).
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // `file` is the sheet's file name under "td/data/sound/". False when nothing could be played.
    virtual bool PlayTag(WStringView tag, WStringView file) = 0;
};

struct SoundTagEntry
{
    WString tag;
    WString file;
    float value = 0.0f;
    int32_t group = 0;
};

class SoundTags : public base::Singletone<SoundTags>
{
public:
    // Replaces the entries with the sheet's; a missing sheet leaves none.
    void LoadSheet(const std::string& path);
    void ParseSheet(const std::string& text);
    // Plays the first entry with this tag and a file name. False when the sheet has no such entry.
    bool Play(WStringView tag);
    // The player to use (not owned; null plays nothing but still answers by the sheet).
    void SetPlayer(SoundPlayer* player) { mPlayer = player; }
    const std::vector<SoundTagEntry>& Entries() const { return mEntries; }

private:
    std::vector<SoundTagEntry> mEntries;
    SoundPlayer* mPlayer = nullptr;
};
} // namespace tz
