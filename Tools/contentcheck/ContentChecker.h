#pragma once
// Checks a whole data folder: every sheet row has its 48 cells, ids are unique and every id that a
// sheet, level, unlock, upgrade or spell names exists, every level loads and every spawn point
// reaches the goal, spots lie on the map and off the path, every string key the game uses exists,
// every font loads and has every character the strings use, and the tutorial names only events,
// strings, levels and spots that exist; every picture, animation, layout, effect, sound and music
// that the sheets, levels and the game's code name can be found as the game looks for it. Each
// problem names file and line.
//
// The files are read through the game's own loaders (sheet parser, level map and route finder, wave,
// unlock, upgrade and spell loaders, the string table, the font description reader), so the checker
// sees the data exactly as the game does; it adds line-level checks where a loader reads leniently.

#include "td/SheetRecord.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct ContentProblem
{
    std::string file; // relative to the data folder, such as "td/units_sheet.csv"
    int line = 0;     // 1-based; 0 when the problem concerns the whole file
    std::string message;

    std::string Text() const { return file + ":" + std::to_string(line) + ": " + message; }
};

class LocalStrings;
namespace ptc
{
class EffectFile;
}

class ContentChecker
{
public:
    /// `root` is the folder that holds "td/" (the game's program folder).
    explicit ContentChecker(std::string root);
    ~ContentChecker();

    /// Also require every key that the sources under `folder` look up literally, as Get(u"key").
    void AddSourceFolder(const std::string& folder) { mSourceFolders.push_back(folder); }

    /// Runs every check; the problems found are returned in file order.
    std::vector<ContentProblem> Run();

private:
    void RunChecks();
    struct Line
    {
        int number = 0;
        std::string text; // trimmed, never empty
    };
    // What the tutorial check needs to know of a level.
    struct LevelFacts
    {
        std::string file;
        size_t spots = 0;
        size_t waves = 0; // waves the game keeps (those with units)
    };

    void Problem(const std::string& file, int line, const std::string& message);
    bool ReadText(const std::string& file, std::string& out);
    // The non-empty lines of a file, numbered as the loaders count them.
    std::vector<Line> ReadLines(const std::string& file);

    void CheckDataSheet(const std::string& file, std::vector<SheetRecord>& section);
    void CheckDataReferences();
    void CheckSetup();
    void CheckSpells();
    void CheckUnlocks();
    void CheckUpgrades();
    void CheckStrings();
    void CheckLevel(const std::string& file);
    void CheckTutorial();
    void CheckFont(const std::string& name);
    void LoadEffects();
    void CheckSheetArt(const std::string& file, const std::vector<SheetRecord>& section);
    void CheckSounds();
    void CheckFixedNames();
    void CheckLogo();

    // Name lookups as the game does them ("td/..." paths relative to the data folder).
    bool HasArt(const std::string& name);          // a sheet cell: a set of "td/" + name
    bool HasEffect(const std::string& name) const; // an emitter of td/fx/fx2.ptc
    bool HasLayout(const std::string& path) const; // a layout folder
    bool HasImage(const std::string& path) const;  // an image file, extension optional
    bool HasFile(const std::string& path) const;   // exactly this file

    bool Exists(int id) const { return mIds.count(id) != 0; }
    bool HasString(const std::string& key) const;

    std::string mRoot;
    std::vector<ContentProblem> mProblems;
    std::vector<SheetRecord> mUnits, mTowers, mAmmo;
    std::map<int, const SheetRecord*> mIds;                      // every record by id (first definition)
    std::map<std::string, std::set<int>> mAnimatedLines;         // sheet -> rows with an img or psd cell
    std::map<std::string, std::map<int, std::string>> mImgCells; // sheet -> line -> its img cell
    std::unique_ptr<LocalStrings> mStrings;                      // the game's string table
    std::set<std::string> mRequiredKeys;
    std::map<std::string, std::string> mKeyUsers; // key -> "source:line" that looks it up
    std::vector<std::string> mSourceFolders;
    std::set<char16_t> mStringChars;
    std::map<std::pair<int, int>, LevelFacts> mLevels; // by 0-based episode and level
    std::unique_ptr<ptc::EffectFile> mEffects;         // null when td/fx/fx2.ptc does not load
};
