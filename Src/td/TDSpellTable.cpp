/*
 * Reads the spell sheet into a list of entries, one per line of semicolon-separated cells, and
 * looks entries up by record id. Load fetches the text through the data files and hands it to
 * Parse, which replaces the whole list each time.
 */
#include "TDSpellTable.h"

#include "Core/Base/StringConv.h"
#include "Core/File/Path.h"
#include "StringTokenizer.h"
#include "TDDataFiles.h"
#include "TDLog.h"

void TDSpellTable::Load(const std::string& path)
{
    std::string text;
    TDDataFiles::ReadText(path, text);
    Parse(text);
}

void TDSpellTable::Parse(const std::string& text)
{
    mEntries.clear();
    StringTokenizer lines(StringTokenizer::Trim(text), '\n', true);
    for (std::string line; lines.Next(line);)
    {
        std::vector<std::string> fields;
        StringTokenizer cells(line, ';', false);
        for (std::string cell; cells.Next(cell);)
            fields.push_back(cell);
        // Padding to five cells lets a short line be read without bounds checks; the missing cells
        // come out empty.
        fields.resize(std::max<size_t>(fields.size(), 5));
        // A line whose first cell is "#" is a comment and yields no entry.
        if (fields[0] == "#")
            continue;
        TDSpellEntry entry;
        entry.id = ParseLeadingInt(fields[1]);
        entry.icon = fields[2];
        entry.iconCooling = fields[3];
        // An icon path that IsConfinedPath rejects is logged and emptied, so the entry is kept but
        // shows no image in that slot.
        for (std::string* icon : {&entry.icon, &entry.iconCooling})
            if (!file::IsConfinedPath(base::FromUtf8(*icon)))
            {
                TDLog("td/spells_sheet.csv: image '" + *icon +
                      "' leads out of the data folder; it is not read");
                icon->clear();
            }
        entry.cooldown = ParseLeadingInt(fields[4]);
        mEntries.push_back(std::move(entry));
    }
}

// Linear search in sheet order: with a duplicated id the first entry wins, and an unknown id gives
// null.
const TDSpellEntry* TDSpellTable::Find(int id) const
{
    for (const auto& entry : mEntries)
        if (entry.id == id)
            return &entry;
    return nullptr;
}
