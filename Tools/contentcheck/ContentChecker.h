#pragma once
// Checks a whole data folder: every sheet row has its 48 cells, ids are unique and every id that a
// sheet, level, unlock, upgrade or spell names exists, every level loads and every spawn point
// reaches the goal, spots lie on the map and off the path, every string key the game uses exists,
// and every font loads and has every character the strings use. Each problem names file and line.

#include <map>
#include <set>
#include <string>
#include <vector>

struct ContentProblem
{
    std::string file; // relative to the data folder, such as "td/units_sheet.csv"
    int line = 0;     // 1-based; 0 when the problem concerns the whole file
    std::string message;

    std::string Text() const { return file + ":" + std::to_string(line) + ": " + message; }
};

class ContentChecker
{
public:
    /// `root` is the folder that holds "td/" (the game's program folder).
    explicit ContentChecker(std::string root);

    /// Also require every key that the sources under `folder` look up literally, as Get(u"key").
    void AddSourceFolder(const std::string& folder) { mSourceFolders.push_back(folder); }

    /// Runs every check; the problems found are returned in file order.
    std::vector<ContentProblem> Run();

private:
    struct Row
    {
        int line = 0;
        std::vector<std::string> cells;
    };
    struct Record
    {
        std::string file;
        int line = 0;
        int id = 0, parent = -1, type = 0, levelid = 0, req = 0, ammoid = 0;
        double health = 0, speed = 0, cost = 0, cooldown = 0;
        bool summon = false, carrier = false, topLevel = true, animated = false;
        std::vector<int> childLevelIds;
    };

    void Problem(const std::string& file, int line, const std::string& message);
    bool ReadText(const std::string& file, std::string& out);
    std::vector<Row> ReadLines(const std::string& file, char separator);

    void CheckDataSheet(const std::string& file, std::map<int, Record>& section);
    void CheckDataReferences();
    void CheckSetup();
    void CheckSpells();
    void CheckUnlocks();
    void CheckUpgrades();
    void CheckStrings();
    void CheckLevel(const std::string& file);
    void CheckFont(const std::string& name);

    std::string mRoot;
    std::vector<ContentProblem> mProblems;
    std::map<int, Record> mUnits, mTowers, mAmmo;
    std::map<int, int> mIdLines; // id -> first line, for duplicates across sheets
    std::map<std::string, std::string> mStrings;
    std::set<std::string> mRequiredKeys;
    std::map<std::string, std::string> mKeyUsers; // key -> "source:line" that looks it up
    std::vector<std::string> mSourceFolders;
    std::set<char32_t> mStringChars;
};
