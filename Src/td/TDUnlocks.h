#pragma once
// "td/unlocks.csv": which ids are available at each (episode, level) of the campaign.

#include <map>
#include <string>
#include <utility>
#include <vector>

class TDProgress;

class TDUnlocks
{
public:
    void Load(const std::string& path = "td/unlocks.csv");
    void Parse(const std::string& text);
    // Whether the id is available at the player's furthest level in campaign order (episode, then
    // level); -1 in the list unlocks all.
    bool IsUnlocked(int id, const TDProgress& progress) const;
    bool IsUnlockedAt(int id, int episode, int level) const;
    std::vector<int> NewUnlocks(int episode, int level) const;
    // The ids each listed (episode, level) adds; a level missing here unlocks nothing.
    const std::map<int, std::map<int, std::vector<int>>>& NewByLevel() const { return mNew; }

private:
    // Everything available at one (episode, level): sorted for a binary search, since the menus and
    // the bot ask while a level runs.
    struct Available
    {
        std::vector<int> ids;
        bool all = false; // the list held -1
    };
    std::map<std::pair<int, int>, Available> mAvailable;
    std::map<int, std::map<int, std::vector<int>>> mNew;
};
