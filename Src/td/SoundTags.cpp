/*
 * Reads the sounds sheet into tag entries and plays a tag by handing its file to the attached
 * SoundPlayer. ParseSheet replaces all entries on each call; Play searches them in sheet order.
 */
#include "SoundTags.h"

#include "Core/Base/StringConv.h"
#include "Core/File/Path.h"
#include "StringTokenizer.h"
#include "TDDataFiles.h"
#include "TDLog.h"

#include <algorithm>

namespace tz
{
void SoundTags::LoadSheet(const std::string& path)
{
    std::string text;
    TDDataFiles::ReadText(path, text);
    ParseSheet(text);
}

void SoundTags::ParseSheet(const std::string& text)
{
    mEntries.clear();
    // Unlike the data sheets, empty lines are dropped here.
    StringTokenizer lines(StringTokenizer::Trim(text), '\n', true);
    for (std::string line; lines.Next(line);)
    {
        // Every space is removed, inside fields too, so tags and file names cannot contain spaces.
        line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
        std::vector<std::string> fields;
        StringTokenizer cells(line, ';', false);
        for (std::string cell; cells.Next(cell);)
            fields.push_back(cell);
        // Padding to four fields keeps the indexes below valid; missing values read as empty, 0
        // and 0.
        fields.resize(std::max<size_t>(fields.size(), 4));
        // A line ending in CR LF keeps the CR on its last field; strip it from the ones we use.
        for (auto& field : fields)
            if (!field.empty() && field.back() == '\r')
                field.pop_back();
        // Lines with an empty tag or a tag starting with '#' are skipped.
        if (fields[0].empty() || fields[0][0] == '#')
            continue;
        SoundTagEntry entry;
        entry.tag = base::FromUtf8(fields[0]);
        entry.file = base::FromUtf8(fields[1]);
        if (!file::IsConfinedPath(entry.file))
        {
            TDLog("td/sounds_sheet.csv: sound file '" + fields[1] +
                  "' leads out of the data folder; it is not read");
            // The entry is still stored with an empty file, so Play passes over it to a later
            // entry of the same tag.
            entry.file.clear();
        }
        entry.value = ParseLeadingFloat(fields[2]);
        entry.group = ParseLeadingInt(fields[3]);
        mEntries.push_back(std::move(entry));
    }
}

bool SoundTags::Play(WStringView tag)
{
    for (const auto& entry : mEntries)
    {
        if (entry.tag != tag || entry.file.empty())
            continue;
        // Without a player a known tag still answers true, and the player's own result is not
        // used.
        if (mPlayer)
            mPlayer->PlayTag(entry.tag, entry.file);
        return true;
    }
    return false;
}
} // namespace tz
