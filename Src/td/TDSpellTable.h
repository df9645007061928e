#pragma once
// "td/spells_sheet.csv": the spells a level offers. Button i casts the spell whose record is
// 3000 + i; the sheet lists record ids, icons and cooldowns.

#include <string>
#include <vector>

struct TDSpellEntry
{
    int id = 0; // sheet record id (3000 + button index)
    std::string icon;
    std::string iconCooling;
    int cooldown = 0;
};

class TDSpellTable
{
public:
    static constexpr int kFirstSpellRecord = 3000;

    void Load(const std::string& path = "td/spells_sheet.csv");
    void Parse(const std::string& text);
    const TDSpellEntry* Find(int id) const;
    const std::vector<TDSpellEntry>& Entries() const { return mEntries; }

private:
    std::vector<TDSpellEntry> mEntries;
};
