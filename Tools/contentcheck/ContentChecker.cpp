/*
 * Validates a game data folder. Each file is loaded through the game's own parsers, and the result
 * is cross-checked: sheet rows and ids, references between records, art, effects, strings, levels,
 * the tutorial, fonts, sounds, fixed resource names and the logo. Every finding becomes a
 * ContentProblem with file and line. Run installs a log sink, calls RunChecks, then adds loader
 * log lines not already reported at the same file and line. RunChecks sets the data root for its
 * duration and clears all member state, and its order matters. The sheets fill mUnits, mTowers,
 * mAmmo and mIds for the reference checks. Earlier checks add to mRequiredKeys before CheckStrings
 * compares it with the table. CheckStrings fills mStrings and mStringChars for the tutorial and
 * font checks, and CheckLevel fills mLevels for CheckTutorial.
 */
#include "ContentChecker.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/Container.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/FontDescription.h"
#include "Core/Render/Particles/EffectFile.h"
#include "LocalStrings.h"
#include "td/SheetDatabase.h"
#include "td/SoundTags.h"
#include "td/StringTokenizer.h"
#include "td/TDDataFiles.h"
#include "td/TDLevelMap.h"
#include "td/TDResources.h"
#include "td/TDSpellTable.h"
#include "td/TDTutorialScript.h"
#include "td/TDUnlocks.h"
#include "td/TDUpgrades.h"
#include "td/TDWaveProto.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

// Position of each checked cell in a row of the towers, units and ammo sheets.
enum Column
{
    // Zero-based indexes into a row's cells; messages add one, so kId is reported as cell 2.
    kId = 1,
    kImg = 2,
    kPsd = 3,
    kHealth = 4,
    kType = 7,
    kSpeed = 17,
    kCooldown = 18,
    kReq = 28,
    kLevelId = 29,
    kParent = 31,
    kAmmoId = 32,
    kCost = 35,
    kColumns = 48
};

// The loaders read the leading number of a cell and ignore the rest; these say whether the whole
// cell is the number, so that a typo is reported instead of read as something else.
bool IsWholeNumber(const std::string& text)
{
    // strtol accepts leading spaces but the end must be the string's end: "12" passes, while
    // "12a", "12 " and "1.5" fail.
    if (text.empty())
        return false;
    char* end = nullptr;
    std::strtol(text.c_str(), &end, 10);
    return *end == '\0';
}

bool IsNumber(const std::string& text)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return *end == '\0';
}

std::vector<std::string> Cells(const std::string& line, char separator)
{
    std::vector<std::string> cells;
    StringTokenizer tokens(line, separator, false);
    for (std::string cell; tokens.Next(cell);)
        cells.push_back(cell);
    return cells;
}

// The element's children in document order: the loaders walk them the same way, so the n-th
// loaded item came from the n-th element.
std::vector<const tinyxml2::XMLElement*> Children(const tinyxml2::XMLElement* parent,
                                                  const char* name = nullptr)
{
    std::vector<const tinyxml2::XMLElement*> children;
    // A null parent gives no children, and a null name matches every child element.
    for (const auto* e = parent ? parent->FirstChildElement(name) : nullptr; e;
         e = e->NextSiblingElement(name))
        children.push_back(e);
    return children;
}

// A record of the section: a top-level row or one of its levels.
const SheetRecord* FindIn(const std::vector<SheetRecord>& section, int id)
{
    // Searches top-level records and their direct children only, so the same id is found whether
    // it is a base row or one of its levels.
    for (const SheetRecord& record : section)
    {
        if (record.id == id)
            return &record;
        for (const SheetRecord& child : record.children)
            if (child.id == id)
                return &child;
    }
    return nullptr;
}

int LineOf(const std::vector<const tinyxml2::XMLElement*>& elements, size_t index, int fallback)
{
    // The fallback line covers a loader item with no element at the same position.
    return index < elements.size() ? elements[index]->GetLineNum() : fallback;
}

// Each key here is added to the required keys in CheckStrings and must be in the loaded string
// table.
const char* const kScreenKeys[] = {"game_caption",
                                   "greet_1",
                                   "greet_2",
                                   "greet_new",
                                   "ingame_caption",
                                   "episodes_caption",
                                   "episode0",
                                   "episode1",
                                   "level_tab_0",
                                   "level_tab_1",
                                   "level_tab_2",
                                   "diff_easy",
                                   "diff_normal",
                                   "diff_hard",
                                   "game_wave",
                                   "game_nextwave",
                                   "game_incoming",
                                   "game_win",
                                   "game_lose",
                                   "game_best_score",
                                   "game_kill_score",
                                   "game_combo_bonus",
                                   "game_life_bonus",
                                   "game_total_score",
                                   "gems",
                                   "shop",
                                   "shop_tab_0",
                                   "shop_tab_1",
                                   "shop_tab_2",
                                   "profiles_caption",
                                   "profiles_select",
                                   "profiles_error",
                                   "profiles_maxcount",
                                   "profile_edit_caption",
                                   "profile_delete_caption",
                                   "profile_delete_message",
                                   "default_player",
                                   "empty_profile",
                                   "options_OptionsTitle",
                                   "options_OptionsSounds",
                                   "options_OptionsGameType",
                                   "options_OptionsWindowType",
                                   "options_OptionsOk",
                                   "options_caption",
                                   "options_window_add",
                                   "options_fs",
                                   "skip",
                                   "splash_skip",
                                   "tutorial_skip_label",
                                   "tutorial_skip_caption",
                                   "tutorial_skip_message",
                                   "unlock_caption",
                                   "unlock_button",
                                   "b2_play",
                                   "b1_options",
                                   "b1_shop",
                                   "b1_profile",
                                   "b1_cloze",
                                   "b1_url",
                                   "b3_resume",
                                   "b3_restart",
                                   "b3_mmenu",
                                   "b3_options",
                                   "b3_levels",
                                   "b1_create",
                                   "b1_rename",
                                   "b1_delete",
                                   "b1_back",
                                   "b1_confirm",
                                   "b5_cancel",
                                   "b5_ok"};

// Each is checked as td/data/fonts/<name>.fnt, together with its page images and glyphs.
const char* const kFonts[] = {"main_32_1", "main_32_2", "main_42_1", "main_42_2", "main_42_3", "main_80"};

// The names the game's code asks for, each with what uses it.
enum class NameKind
{
    Effect, // an emitter of td/fx/fx2.ptc
    Layout, // a layout folder
    Sprite, // an animation set "td/x" (a group of a preloaded layout or a layout of its own)
    Image,  // an image file, extension optional
    File    // exactly this file
};
struct FixedName
{
    NameKind kind;
    const char* name;
    const char* animation; // a Sprite's animation that must have frames, or null
    const char* user;      // what asks for it, for the message
};
// CheckFixedNames checks each entry the way its kind says; the user text is appended to the
// problem message.
const FixedName kFixedNames[] = {
    {NameKind::Effect, "build", nullptr, "a tower built or sold (TDMap)"},
    {NameKind::Effect, "upgrade", nullptr, "a tower upgraded (TDMap)"},
    {NameKind::Effect, "hammer", nullptr, "a tower repaired (TDModifiers)"},
    {NameKind::Effect, "damage_h", nullptr, "a unit hit (TDMap)"},
    {NameKind::Effect, "portal_1", nullptr, "a summoner's portal (TDModifiers)"},
    {NameKind::Effect, "blow_bub", nullptr, "a unit's bubble bursting (TDModifiers)"},
    {NameKind::Effect, "t_line", nullptr, "a tower's boost line (TDTower)"},
    {NameKind::Effect, "active", nullptr, "the menus' highlighted choice"},
    {NameKind::Effect, "btfly", nullptr, "the first episode's ambience (TDLevelView)"},
    {NameKind::Effect, "sh_snow", nullptr, "the second episode's ambience (TDLevelView)"},
    {NameKind::Effect, "fog_01", nullptr, "the main menu's fog"},
    {NameKind::Effect, "blik_1", nullptr, "the main menu's gem glints"},
    {NameKind::Effect, "blik_2", nullptr, "the main menu's gem glints"},
    {NameKind::Effect, "blik_4", nullptr, "the main menu's gem glints"},
    {NameKind::Layout, "td/ui", nullptr, "the level's HUD and wave hint (TDGameSessionImages, TDWaves)"},
    {NameKind::Layout, "td/ui_levelresult", nullptr, "the level result window (HUDLevelResultWindow)"},
    {NameKind::Layout, "td/data/ingame", nullptr, "the in-game menu (HUDIngameMenu)"},
    {NameKind::Layout, "td/spots", nullptr, "the build spots (TDLevelMap, TDLevelView)"},
    {NameKind::Layout, "td/shadows", nullptr, "the gems' shadows (TDLevelView)"},
    {NameKind::Sprite, "td/mob_dot", nullptr, "a poisoned unit (TDModifiers)"},
    {NameKind::Sprite, "td/mob_heal", nullptr, "a healed unit (TDModifiers)"},
    {NameKind::Sprite, "td/disabletower", nullptr, "a blocked tower (TDTower, TDLevelView)"},
    {NameKind::Sprite, "td/crystall", nullptr, "a dropped gem (TDLevelView)"},
    {NameKind::Sprite, "td/spell_cast", nullptr, "the spell cursor (HUD)"},
    {NameKind::Sprite, "td/enemy_spot", nullptr, "the focused enemy (TDLevelView)"},
    {NameKind::Sprite, "td/tower3_1b", "fire", "the fire tower's flame (TDLevelView)"},
    {NameKind::Image, "td/data/shot1", nullptr, "a shot without animation (TDLevelView)"},
    {NameKind::Image, "td/data/loading", nullptr, "the loading screen (Game)"},
    {NameKind::Image, "td/data/sides/l", nullptr, "the left side panel (Game)"},
    {NameKind::Image, "td/data/sides/r", nullptr, "the right side panel (Game)"},
    {NameKind::File, "data/game.xml", nullptr, "the engine configuration (GameApplication)"},
    {NameKind::File, "td/data/music/main_menu.ogg", nullptr, "the menus' music"},
    {NameKind::File, "td/data/music/ingame.ogg", nullptr, "the level's music"},
};

// The suffixes the renderer tries for an image name (resource::ResourceTexture, which needs a
// renderer and so is not linked here) and the audio layer for a sound (audio::ResourceSound).
const WString kImageExtensions[] = {u"", u".dds", u".jpg", u".gif", u".png", u".tga"};
const WString kSoundExtensions[] = {u"", u".ogg", u".wav"};

// Restores the data root the simulation's loaders read from when the check ends.
class DataRootScope
{
public:
    // The resource cache is cleared on entry and on exit, so art cached under one root is never
    // served for another.
    explicit DataRootScope(const std::string& root) : mPrevious(TDDataFiles::Root())
    {
        TDDataFiles::SetRoot(root);
        TDResources::Instance().Clear();
    }
    ~DataRootScope()
    {
        TDDataFiles::SetRoot(mPrevious);
        TDResources::Instance().Clear();
    }

private:
    std::string mPrevious;
};

} // namespace

ContentChecker::ContentChecker(std::string root) : mRoot(std::move(root)) {}

ContentChecker::~ContentChecker() = default;

void ContentChecker::Problem(const std::string& file, int line, const std::string& message)
{
    mProblems.push_back({file, line, message});
}

bool ContentChecker::ReadText(const std::string& file, std::string& out)
{
    if (!TDDataFiles::ReadText(file, out))
    {
        Problem(file, 0, "missing file");
        return false;
    }
    return true;
}

// number counts every line, blank ones included, so it matches the file. Blank lines are left out
// of the result, and a trailing carriage return is dropped before trimming.
std::vector<ContentChecker::Line> ContentChecker::ReadLines(const std::string& file)
{
    std::vector<Line> lines;
    std::string text;
    if (!ReadText(file, text))
        return lines;
    StringTokenizer tokens(StringTokenizer::Trim(text), '\n', false);
    int number = 0;
    for (std::string line; tokens.Next(line);)
    {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line = std::string(StringTokenizer::Trim(line.substr(0, line.size() - 1)));
        if (!line.empty())
            lines.push_back({number, line});
    }
    return lines;
}

bool ContentChecker::HasString(const std::string& key) const
{
    // False for every key until CheckStrings has created the table.
    return mStrings && mStrings->Has(base::FromUtf8(key));
}

namespace
{
// Hears the loaders' own "file:line: message" lines while the checks run, so that every value a
// loader clamps or refuses is reported as well.
class LoaderLines : public base::LogOutput
{
public:
    // Every text the main log writes while the sink is registered is kept as UTF-8 for Run to
    // parse.
    void Write(WStringView text) override { mLines.push_back(base::ToUtf8(text)); }
    std::vector<std::string> mLines;
};

class LoaderLinesScope
{
public:
    // The log takes ownership of the sink, and the raw pointer is kept only to read its lines and
    // to remove it again when the scope ends.
    LoaderLinesScope()
    {
        auto sink = std::make_unique<LoaderLines>();
        mSink = sink.get();
        base::MainLog::Instance().AddTextOutput(std::move(sink));
    }
    ~LoaderLinesScope() { base::MainLog::Instance().RemoveTextOutput(mSink); }
    const std::vector<std::string>& Lines() const { return mSink->mLines; }

private:
    LoaderLines* mSink;
};

// "td/x.csv:12: message" anywhere in a log line.
bool ParseLoaderLine(const std::string& text, std::string& file, int& line, std::string& message)
{
    // Tries each colon followed by digits and ": ". The file starts after the last space before
    // the colon, or after a '>' between that space and the colon, and must contain a '/'. "[W]
    // td/units_sheet.csv:12: bad" gives td/units_sheet.csv, 12 and "bad". "12:30: x" is skipped,
    // since "12" has no slash.
    for (size_t at = text.find(':'); at != std::string::npos; at = text.find(':', at + 1))
    {
        size_t digits = at + 1;
        while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))
            ++digits;
        if (digits == at + 1 || text.compare(digits, 2, ": ") != 0)
            continue;
        size_t start = text.rfind(' ', at);
        start = start == std::string::npos ? 0 : start + 1;
        size_t tag = text.find('>', start);
        if (tag != std::string::npos && tag < at)
            start = tag + 1;
        file = text.substr(start, at - start);
        if (file.empty() || file.find('/') == std::string::npos)
            continue;
        line = std::atoi(text.substr(at + 1, digits - at - 1).c_str());
        message = text.substr(digits + 2);
        // Trailing line ends are removed so the message matches the checks' own one-line messages.
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
            message.pop_back();
        return true;
    }
    return false;
}
} // namespace

std::vector<ContentProblem> ContentChecker::Run()
{
    // The sink is registered before RunChecks, so every message the loaders log during the checks
    // is captured.
    LoaderLinesScope loaderLines;
    RunChecks();
    for (const std::string& text : loaderLines.Lines())
    {
        std::string file, message;
        int line = 0;
        if (!ParseLoaderLine(text, file, line, message))
            continue;
        // Loaders that name files by their full path: reported relative to the data folder.
        if (const std::string root = mRoot + "/"; file.rfind(root, 0) == 0)
            file.erase(0, root.size());
        // A loader line at a file and line a check already reported is dropped, so one fault is
        // not listed twice. Problems added in this loop count too, so repeated loader lines
        // collapse as well.
        bool known = std::any_of(mProblems.begin(), mProblems.end(),
                                 [&](const ContentProblem& p) { return p.file == file && p.line == line; });
        if (!known)
            Problem(file, line, message);
    }
    return mProblems;
}

void ContentChecker::RunChecks()
{
    // Members are cleared after the root is set, so Run can be called again on the same checker
    // without carrying earlier findings.
    DataRootScope root(mRoot);
    mProblems.clear();
    mUnits.clear();
    mTowers.clear();
    mAmmo.clear();
    mIds.clear();
    mAnimatedLines.clear();
    mImgCells.clear();
    mRequiredKeys.clear();
    mKeyUsers.clear();
    mStringChars.clear();
    mLevels.clear();
    // The art loader preloads these before any sheet row asks for its animations.
    for (const std::string& layout : TDResources::SetLayouts())
        TDResources::Instance().PreloadLayout(layout);
    // Effects load before the sheet art checks, which look up onFire, onAmmo and onHit emitters in
    // mEffects.
    LoadEffects();

    CheckDataSheet("td/units_sheet.csv", mUnits);
    CheckDataSheet("td/towers_sheet.csv", mTowers);
    CheckDataSheet("td/ammo_sheet.csv", mAmmo);
    // References need all three sheets parsed first, since a tower's ammo and a summoner's portal
    // are looked up in mIds.
    CheckDataReferences();
    CheckSheetArt("td/units_sheet.csv", mUnits);
    CheckSheetArt("td/towers_sheet.csv", mTowers);
    CheckSheetArt("td/ammo_sheet.csv", mAmmo);
    CheckSetup();
    CheckSpells();
    CheckUnlocks();
    CheckUpgrades();
    CheckStrings();

    std::vector<std::string> levels;
    std::error_code error;
    // The error_code form turns a missing td folder into an empty listing, which is then reported
    // as "no level files".
    for (const auto& entry : std::filesystem::directory_iterator(mRoot + "/td", error))
    {
        std::string name = entry.path().filename().string();
        if (name.rfind("level_", 0) == 0 && entry.path().extension() == ".xml")
            levels.push_back("td/" + name);
    }
    // Directory order is unspecified, so levels are sorted to keep the report in name order.
    std::sort(levels.begin(), levels.end());
    if (levels.empty())
        Problem("td/", 0, "no level files");
    for (const std::string& level : levels)
        CheckLevel(level);
    // The tutorial check reads mLevels, which CheckLevel has just filled.
    CheckTutorial();
    // Fonts come after CheckStrings because the glyphs they need include every character of the
    // loaded texts.
    for (const char* font : kFonts)
        CheckFont(font);
    CheckSounds();
    CheckFixedNames();
    CheckLogo();
}

void ContentChecker::CheckDataSheet(const std::string& file, std::vector<SheetRecord>& section)
{
    std::string text;
    if (!ReadText(file, text))
        return;
    std::set<int>& animated = mAnimatedLines[file];
    // Runs on the rows the parser reads, with the row's line and cells. A row of the wrong width
    // returns at once, so no column index is read out of range.
    auto lint = [&](int line, const std::vector<std::string>& cells)
    {
        if (cells.size() != kColumns)
        {
            Problem(file, line, "row has " + std::to_string(cells.size()) + " cells, a data row needs 48");
            return;
        }
        // These cells must be whole numbers; the decimal ones below may be left empty.
        for (int column : {kId, kParent, kType, kLevelId, kReq, kAmmoId})
            if (!IsWholeNumber(cells[column]))
                Problem(file, line,
                        "cell " + std::to_string(column + 1) + " (\"" + cells[column] +
                            "\") must be a whole number");
        for (int column : {kHealth, kSpeed, kCost, kCooldown})
            if (!cells[column].empty() && !IsNumber(cells[column]))
                Problem(file, line,
                        "cell " + std::to_string(column + 1) + " (\"" + cells[column] +
                            "\") must be a number");
        // Lines with an img or psd cell count as animated; CheckDataReferences asks this of the
        // lobbed shot's row.
        if (!cells[kImg].empty() || !cells[kPsd].empty())
            animated.insert(line);
        // The record keeps no img of its own (the game only looks its set up by it).
        mImgCells[file][line] = cells[kImg];
    };
    // ParseSheet returns base rows with their levels as children, and calls lint along the way.
    section = SheetDatabase::ParseSheet(text, lint, file);

    // Ids in row order over all sheets, so that the later row of a pair is the one reported.
    std::vector<const SheetRecord*> rows;
    for (const SheetRecord& record : section)
    {
        rows.push_back(&record);
        for (const SheetRecord& child : record.children)
            rows.push_back(&child);
        // A row whose parent is no earlier top-level row stays a top-level record of its own.
        if (record.parent != -1)
            Problem(file, record.line,
                    "parent " + std::to_string(record.parent) +
                        " is not an earlier top-level row of this sheet");
        // Each levelid may appear once under its base row.
        std::set<int> levelIds;
        for (const SheetRecord& child : record.children)
            if (!levelIds.insert(child.levelid).second)
                Problem(file, child.line,
                        "levelid " + std::to_string(child.levelid) + " is used twice under " +
                            std::to_string(record.id));
    }
    std::sort(rows.begin(), rows.end(),
              [](const SheetRecord* a, const SheetRecord* b) { return a->line < b->line; });
    // mIds is shared by all three sheets and keeps the first row of an id, so a duplicate across
    // sheets is reported in whichever sheet is checked later.
    for (const SheetRecord* record : rows)
        if (auto [it, fresh] = mIds.emplace(record->id, record); !fresh)
            Problem(file, record->line, "id " + std::to_string(record->id) + " is already used");
}

void ContentChecker::CheckDataReferences()
{
    // Each level is paired with its base row, and a base row with itself, so tower != base below
    // marks an upgrade level.
    auto levelsOf = [](const std::vector<SheetRecord>& section)
    {
        std::vector<std::pair<const SheetRecord*, const SheetRecord*>> all; // record, its base row
        for (const SheetRecord& record : section)
        {
            all.push_back({&record, &record});
            for (const SheetRecord& child : record.children)
                all.push_back({&child, &record});
        }
        return all;
    };
    for (const auto& [tower, base] : levelsOf(mTowers))
    {
        const std::string file = "td/towers_sheet.csv";
        if (!Exists(tower->ammoid))
            Problem(file, tower->line, "ammo " + std::to_string(tower->ammoid) + " does not exist");
        // The lobbed shot flies by its ammo's animation; without one it would home in from the start.
        else if (const SheetRecord* lobbed = tower->ammoid == 2003 ? FindIn(mAmmo, 2003) : nullptr;
                 lobbed && !mAnimatedLines["td/ammo_sheet.csv"].count(lobbed->line))
            Problem("td/ammo_sheet.csv", lobbed->line,
                    "the lobbed shot 2003 needs an animation (img or psd)");
        if (tower->cost <= 0)
            Problem(file, tower->line, "a tower level needs a price above 0");
        if (tower->cooldown <= 0)
            Problem(file, tower->line, "a tower level needs a cooldown above 0");
        if (tower != base)
        {
            // An upgrade is offered on the level whose levelid equals its req.
            bool reachable = tower->req == 0;
            for (const SheetRecord& sibling : base->children)
                reachable = reachable || (sibling.levelid == tower->req && sibling.levelid != tower->levelid);
            if (!reachable)
                Problem(file, tower->line,
                        "req " + std::to_string(tower->req) + " names no level of its tower");
        }
    }
    bool anyCarrier = false, anySummoner = false;
    for (const auto& [unit, base] : levelsOf(mUnits))
    {
        anyCarrier = anyCarrier || unit->carrier;
        anySummoner = anySummoner || unit->summon;
        if (unit->health <= 0 || unit->speed <= 0)
            Problem("td/units_sheet.csv", unit->line, "a unit needs health and speed above 0");
        if (unit->summon && !Exists(unit->ammoid))
            Problem("td/units_sheet.csv", unit->line,
                    "summoner's portal " + std::to_string(unit->ammoid) + " does not exist");
    }
    // The hover panel names every enemy by its kind and level.
    for (const SheetRecord& base : mUnits)
    {
        // Base row 5 needs "unit_5_name"; its level with levelid 1 needs "unit_5_2_name".
        mRequiredKeys.insert("unit_" + std::to_string(base.id) + "_name");
        for (const SheetRecord& level : base.children)
            mRequiredKeys.insert("unit_" + std::to_string(base.id) + "_" + std::to_string(level.levelid + 1) +
                                 "_name");
    }
    auto topLevelUnit = [&](int id)
    { return std::any_of(mUnits.begin(), mUnits.end(), [&](const SheetRecord& r) { return r.id == id; }); };
    // Only top-level unit rows count as kinds here, not levels.
    if (anyCarrier && !topLevelUnit(11))
        Problem("td/units_sheet.csv", 0, "carriers release kind 11, which does not exist");
    if (anySummoner && !topLevelUnit(0))
        Problem("td/units_sheet.csv", 0, "portals summon kind 0, which does not exist");
}

void ContentChecker::CheckSetup()
{
    const std::string file = "td/setup_sheet.csv";
    std::string text;
    if (!ReadText(file, text))
        return;
    SheetDatabase setup;
    setup.ParseSetup(text, file);
    // The first line's raw cells must hold a whole number and a number. The parsed sell ratio must
    // also lie between 0 and 1 inclusive.
    const std::vector<std::string> cells = Cells(text.substr(0, text.find_first_of("\r\n")), ';');
    if (cells.size() < 2 || !IsWholeNumber(cells[0]) || !IsNumber(cells[1]) || setup.SellRatio() < 0 ||
        setup.SellRatio() > 1)
        Problem(file, 1, "expected \"start gems;sell refund between 0 and 1\"");
}

void ContentChecker::CheckSpells()
{
    const std::string file = "td/spells_sheet.csv";
    for (const Line& line : ReadLines(file))
    {
        // Each line through the game's table on its own, to know which line an entry came from.
        TDSpellTable table;
        table.Parse(line.text);
        if (table.Entries().empty())
            continue; // a comment
        const TDSpellEntry& entry = table.Entries().front();
        const std::vector<std::string> cells = Cells(line.text, ';');
        // The first failing test in this chain is the only one reported for the line. The icons
        // are checked apart from it whenever the line has five cells.
        if (cells.size() != 5 || !IsWholeNumber(cells[1]) || !IsWholeNumber(cells[4]) || entry.icon.empty() ||
            entry.iconCooling.empty())
            Problem(file, line.number, "expected \"spell;id;icon;icon while cooling;cooldown\"");
        else if (!Exists(entry.id))
            Problem(file, line.number, "spell record " + std::to_string(entry.id) + " does not exist");
        else if (entry.cooldown <= 0)
            Problem(file, line.number, "a spell needs a cooldown above 0");
        if (cells.size() == 5)
            for (const std::string& icon : {entry.icon, entry.iconCooling})
                if (!icon.empty() && !HasImage(icon))
                    Problem(file, line.number, "icon image \"" + icon + "\" does not exist");
    }
}

void ContentChecker::CheckUnlocks()
{
    const std::string file = "td/unlocks.csv";
    std::string text;
    for (const Line& line : ReadLines(file))
    {
        // The accepted lines are gathered so the whole file can be parsed once more after the
        // loop.
        text += line.text + "\n";
        std::string packed = line.text;
        // Spaces are removed before the field checks, so "1; 2; 3" passes.
        packed.erase(std::remove(packed.begin(), packed.end(), ' '), packed.end());
        const std::vector<std::string> fields = Cells(packed, ';');
        // Without its own episode and level a line would silently take those of the line before.
        if (fields.size() < 2 || fields.size() > 3 || !IsWholeNumber(fields[0]) || !IsWholeNumber(fields[1]))
        {
            Problem(file, line.number, "expected \"episode;level;ids\"");
            continue;
        }
        if (fields.size() == 3)
            for (const std::string& token : Cells(fields[2], ','))
                if (!token.empty() && !IsWholeNumber(token))
                    Problem(file, line.number, "\"" + token + "\" is not an id");
        TDUnlocks unlocks;
        unlocks.Parse(line.text);
        for (const auto& [episode, levels] : unlocks.NewByLevel())
            for (const auto& [level, ids] : levels)
                for (int id : ids)
                    if (id != -1 && !Exists(id))
                        Problem(file, line.number, "unlocked id " + std::to_string(id) + " does not exist");
                    else if (id != -1)
                        mRequiredKeys.insert("unlock_" + std::to_string(id));
    }
    TDUnlocks unlocks;
    unlocks.Parse(text);
    const auto& listed = unlocks.NewByLevel();
    // Episodes 0 and 1 with levels 0 to 19 each need an entry in the whole-file parse, 40 in all.
    for (int episode = 0; episode < 2; ++episode)
        for (int level = 0; level < 20; ++level)
            if (!listed.count(episode) || !listed.at(episode).count(level))
                Problem(file, 0,
                        "episode " + std::to_string(episode) + " level " + std::to_string(level) +
                            " is not listed, so nothing would count as unlocked there");
}

void ContentChecker::CheckUpgrades()
{
    const std::string file = "td/upgrades.xml";
    std::string text;
    if (!ReadText(file, text))
        return;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
    {
        Problem(file, doc.ErrorLineNum(), std::string("cannot be read: ") + doc.ErrorStr());
        return;
    }
    const auto* root = doc.FirstChildElement("upgrades");
    if (!root)
    {
        Problem(file, 1, "no \"upgrades\" element");
        return;
    }
    TDUpgrades upgrades;
    upgrades.Parse(text);
    const auto elements = Children(root, "upgrade");
    static const std::set<std::string> known = {"cost",  "strength", "radius",    "cooldown",   "goldIncome",
                                                "speed", "maxHP",    "enemyCost", "startBudget"};
    std::set<int> ids;
    // Parsed upgrades and upgrade elements are paired by position, stopping at the shorter list.
    for (size_t i = 0; i < upgrades.Upgrades().size() && i < elements.size(); ++i)
    {
        const TDUpgrade& upgrade = upgrades.Upgrades()[i];
        const tinyxml2::XMLElement* element = elements[i];
        const int line = element->GetLineNum();
        if (!ids.insert(upgrade.mId).second)
            Problem(file, line, "upgrade id " + std::to_string(upgrade.mId) + " is used twice");
        // The attribute must be present as well, so a parsed value in range is not enough on its
        // own.
        if (upgrade.mSection < 0 || upgrade.mSection > 2 || !element->Attribute("section"))
            Problem(file, line, "section must be 0, 1 or 2");
        const auto targets = Children(element->FirstChildElement("targets"), "target");
        if (upgrade.mTargets.empty())
            Problem(file, line, "an upgrade needs targets");
        for (size_t t = 0; t < upgrade.mTargets.size(); ++t)
            if (int target = upgrade.mTargets[t]; target != -1 && !Exists(target))
                Problem(file, LineOf(targets, t, line),
                        "target " + std::to_string(target) + " does not exist");
        const auto steps = Children(element->FirstChildElement("steps"), "step");
        for (size_t s = 0; s < upgrade.mSteps.size() && s < steps.size(); ++s)
        {
            // Step keys count from 0: upgrade 7 with three steps needs "upgrade_7_step0" to
            // "upgrade_7_step2".
            mRequiredKeys.insert("upgrade_" + std::to_string(upgrade.mId) + "_step" + std::to_string(s));
            if (!steps[s]->Attribute("cost_r") || upgrade.mSteps[s].mCostR < 0)
                Problem(file, steps[s]->GetLineNum(), "a step needs a gem price cost_r");
            // The game reads any attribute name and applies only those it knows.
            for (const auto* a : Children(steps[s]->FirstChildElement("attributes")))
                if (const char* name = a->Attribute("name"); !name || !known.count(name))
                    Problem(file, a->GetLineNum(), "unknown upgrade attribute");
        }
        // A step count of zero or above five is reported at the upgrade's line.
        if (upgrade.mSteps.empty() || upgrade.mSteps.size() > 5)
            Problem(file, line, "an upgrade has one to five steps");
        mRequiredKeys.insert("upgrade_" + std::to_string(upgrade.mId) + "_name");
        mRequiredKeys.insert("upgrade_" + std::to_string(upgrade.mId) + "_complete");
    }
}

void ContentChecker::CheckStrings()
{
    const std::string file = "td/strings.csv";
    std::string text;
    // A missing file is already reported, and the required keys are still checked against whatever
    // table gets loaded.
    if (!ReadText(file, text))
        text.clear();
    // The game's table, loaded from this data folder (its constructor reads the default file first;
    // Load replaces that table). Only present keys are looked up, so nothing is appended to the file.
    mStrings.reset();
    // The old table is released before the new one is built, so at most one table exists at a
    // time.
    mStrings = std::make_unique<LocalStrings>();
    mStrings->Load(base::FromUtf8(mRoot + "/" + file));

    std::map<std::string, int> lines;
    StringTokenizer tokens(StringTokenizer::Trim(text), '\n', false);
    int number = 0;
    // number counts blank lines too, so reported numbers match the file.
    for (std::string line; tokens.Next(line);)
    {
        ++number;
        if (line.empty() || line == "\r")
            continue;
        const std::vector<std::string> cells = Cells(line, ';');
        const std::string key = cells[0];
        // A cell that is only "\r" comes from a CRLF line with nothing after the key, and counts
        // as no text.
        if (cells.size() < 2 || cells[1].empty() || cells[1] == "\r")
            Problem(file, number, "\"" + key + "\" has no text");
        if (cells.size() > 2)
            Problem(file, number, "a text cannot contain \";\"");
        // lines keeps the first line of each key, which the duplicate message quotes.
        if (auto [it, fresh] = lines.emplace(key, number); !fresh)
            Problem(file, number,
                    "key \"" + key + "\" is already defined on line " + std::to_string(it->second));
    }
    // The characters to draw are those of the texts as the game holds them.
    for (const auto& [key, line] : lines)
        if (HasString(key))
            for (char16_t c : mStrings->Get(base::FromUtf8(key)))
                mStringChars.insert(c);

    for (const char* key : kScreenKeys)
        mRequiredKeys.insert(key);
    // Keys the code looks up literally.
    for (const std::string& folder : mSourceFolders)
    {
        std::error_code error;
        // The error_code form makes a missing source folder scan nothing instead of throwing.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h")
                continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int at = 1; std::getline(in, line); ++at)
                for (size_t found = line.find("Get(u\""); found != std::string::npos;
                     found = line.find("Get(u\"", found + 1))
                {
                    // Only a whole literal key counts: Get(u"key") with nothing built around it.
                    size_t begin = found + 6, end = begin;
                    while (end < line.size() &&
                           (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_'))
                        ++end;
                    if (end == begin || line.compare(end, 2, "\")") != 0)
                        continue;
                    const std::string key = line.substr(begin, end - begin);
                    mRequiredKeys.insert(key);
                    // emplace keeps the first place a key was found, which the missing-key message
                    // cites.
                    mKeyUsers.emplace(key, entry.path().string() + ":" + std::to_string(at));
                }
        }
    }
    for (const std::string& key : mRequiredKeys)
        if (!HasString(key))
        {
            auto user = mKeyUsers.find(key);
            Problem(file, 0,
                    "missing key \"" + key + "\"" +
                        (user == mKeyUsers.end() ? "" : " (used at " + user->second + ")"));
        }
}

void ContentChecker::CheckLevel(const std::string& file)
{
    std::string text;
    if (!ReadText(file, text))
        return;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
    {
        Problem(file, doc.ErrorLineNum(), std::string("does not load: ") + doc.ErrorStr());
        return;
    }
    const auto* map = doc.FirstChildElement("map");
    if (!map)
    {
        Problem(file, 1, "no \"map\" element");
        return;
    }
    const int mapLine = map->GetLineNum();
    const auto* li = map->FirstChildElement("li");
    // li must mention /td/data/ before LayoutFromLi turns it into a layout path to look up.
    if (!li || !li->GetText() || std::string(li->GetText()).find("/td/data/") == std::string::npos)
        Problem(file, li ? li->GetLineNum() : mapLine, "\"li\" must name the art below /td/data/");
    else if (const std::string art = TDLevelMap::LayoutFromLi(li->GetText()); !HasLayout(art))
        Problem(file, li->GetLineNum(), "the art layout \"" + art + "\" that \"li\" names does not exist");

    TDLevelMap level;
    level.Load(map, file);
    const auto* budget = map->FirstChildElement("budget");
    // Both the loaded budget and the raw element text are checked: the value must be above 0 and
    // the text a whole number.
    if (level.Budget() <= 0 || !budget ||
        !IsWholeNumber(std::string(StringTokenizer::Trim(budget->GetText() ? budget->GetText() : ""))))
        Problem(file, budget ? budget->GetLineNum() : mapLine, "the budget must be a positive number");

    const auto pointElements = Children(map->FirstChildElement("points"));
    std::set<int> pointIds;
    // Points are matched to their elements by position, so a duplicate is reported at its own
    // element's line.
    for (size_t i = 0; i < level.Points().size(); ++i)
        if (int id = level.Points()[i]->id; !pointIds.insert(id).second)
            Problem(file, LineOf(pointElements, i, mapLine),
                    "point id " + std::to_string(id) + " is used twice");
    const auto linkElements = Children(map->FirstChildElement("links"));
    std::vector<const TDLink*> links;
    for (size_t i = 0; i < level.Links().size(); ++i)
    {
        const TDLink& link = *level.Links()[i];
        // A link with a missing end is left out of the path samples below.
        if (!level.FindPoint(link.sid) || !level.FindPoint(link.eid))
            Problem(file, LineOf(linkElements, i, mapLine), "link joins a point that does not exist");
        else
            links.push_back(&link);
    }

    // Units head for the first goal along the game's own routes.
    const TDPoint* goal = level.FirstGoal();
    if (!goal)
        Problem(file, mapLine, "no goal point");
    if (!level.FirstSpawn())
        Problem(file, mapLine, "no spawn point");
    std::map<int, bool> reaches;
    // Memoised per point id. A route of at least two points counts as reaching the goal, and with
    // no goal nothing does.
    auto reachesGoal = [&](const TDPoint& from)
    {
        auto known = reaches.find(from.id);
        if (known == reaches.end())
            known = reaches.emplace(from.id, goal && level.FindRoute(from.id, goal->id).size() >= 2).first;
        return known->second;
    };
    if (goal)
        for (size_t i = 0; i < level.Points().size(); ++i)
            if (const TDPoint& p = *level.Points()[i]; p.params.Get("spawn") == 1.0f && !reachesGoal(p))
                Problem(file, LineOf(pointElements, i, mapLine),
                        "spawn point " + std::to_string(p.id) + " cannot reach the goal");

    // Sampled path curves, for the spot distances.
    std::vector<TDVec2> path;
    // 101 samples per link, from t 0 to 1 inclusive, measured from its start point.
    for (const TDLink* link : links)
        for (int i = 0; i <= 100; ++i)
            path.push_back(level.Position(*link, link->sid, float(i) / 100.0f));
    // The game takes spots only when the first child is "spot", then every sibling whatever its name.
    const auto* spots = map->FirstChildElement("spots");
    const auto* firstSpot = spots ? spots->FirstChildElement() : nullptr;
    if (firstSpot && std::string(firstSpot->Name()) != "spot")
        Problem(file, firstSpot->GetLineNum(), "the first child of \"spots\" must be \"spot\"");
    const auto spotElements = Children(spots);
    for (size_t index = 0; index < level.Spots().size(); ++index)
    {
        const TDSpot& spot = *level.Spots()[index];
        const int line = LineOf(spotElements, index, mapLine);
        const std::string name = "spot #" + std::to_string(index);
        if (spot.x < 30 || spot.x > 994 || spot.y < 30 || spot.y > 738)
            Problem(file, line, name + " lies off the map");
        float nearest = 1e9f;
        // With no valid links nearest stays at 1e9, so no spot is reported as lying on the path.
        for (const TDVec2& at : path)
            nearest = std::min(nearest, TDDistance(at, {spot.x, spot.y}));
        if (nearest < 40)
            Problem(file, line, name + " lies on the path (" + std::to_string(int(nearest)) + " px from it)");
        for (const char* multiplier : {"radius_mult", "damage_mult", "income_mult"})
            if (!spot.params.Has(multiplier) || spot.params.Get(multiplier) < 0)
                Problem(file, line, name + " needs a non-negative " + multiplier);
        // tower_id 0 places nothing. Any other id must be a tower record, either a base row or a
        // level.
        if (int tower = static_cast<int>(spot.params.Get("tower_id")); tower != 0 && !FindIn(mTowers, tower))
            Problem(file, line, name + " places tower " + std::to_string(tower) + ", which does not exist");
    }

    // Each wave through the game's wave loader, element by element as the game walks them.
    const auto waveElements = Children(map->FirstChildElement("waves"), "wave");
    size_t kept = 0;
    for (size_t waveIndex = 0; waveIndex < waveElements.size(); ++waveIndex)
    {
        const tinyxml2::XMLElement* element = waveElements[waveIndex];
        const int line = element->GetLineNum();
        TDWaveProto wave;
        wave.loadFromXML(element, file);
        // mSpawn -1 selects the level's first spawn point.
        const TDPoint* spawn = wave.mSpawn == -1 ? level.FirstSpawn() : level.FindPoint(wave.mSpawn);
        if (!spawn)
            Problem(file, line, "the wave's spawn point " + std::to_string(wave.mSpawn) + " does not exist");
        else if (goal && !reachesGoal(*spawn))
            Problem(file, line, "the wave's spawn point cannot reach the goal");
        // Wave 3 may link only to waves 0 to 2; linking to itself or a later wave is reported.
        if (wave.mLinked >= static_cast<int>(waveIndex))
            Problem(file, line, "a wave can only be linked to an earlier wave");
        if (wave.mUnits.empty())
            Problem(file, line, "a wave without units is dropped by the game");
        else
            ++kept;
        // Units and child elements are paired by position, as the loader walks them.
        const auto unitElements = Children(element);
        for (size_t u = 0; u < wave.mUnits.size(); ++u)
        {
            const TDWaveUnit& unit = *wave.mUnits[u];
            const int unitLine = LineOf(unitElements, u, line);
            auto kind = std::find_if(mUnits.begin(), mUnits.end(),
                                     [&](const SheetRecord& r) { return r.id == unit.mId; });
            // Only a top-level row is a kind; the element needs its own id (a missing one reads 0).
            if (kind == mUnits.end() || !unitElements[u]->Attribute("id"))
                Problem(file, unitLine, "unit kind " + std::to_string(unit.mId) + " does not exist");
            else if (unit.mUpgrade < 1 || unit.mUpgrade > 3)
                Problem(file, unitLine, "unit level must be 1, 2 or 3");
            else if (unit.mUpgrade > 1 &&
                     std::none_of(kind->children.begin(), kind->children.end(),
                                  [&](const SheetRecord& c) { return c.levelid == unit.mUpgrade - 1; }))
                Problem(file, unitLine,
                        "kind " + std::to_string(unit.mId) + " has no level " +
                            std::to_string(unit.mUpgrade));
            if (unit.mY < -130 || unit.mY > 0)
                Problem(file, unitLine, "lane must lie between -130 and 0");
        }
    }
    if (waveElements.empty())
        Problem(file, mapLine, "a level needs waves");

    // "level_EE_LL.xml" counts from 1; the game's session numbers from 0.
    int episode = 0, number = 0;
    // level_01_03.xml gives episode 1 and number 3, stored as {0, 2}. A name that does not match
    // the pattern is checked but not recorded.
    if (std::sscanf(std::filesystem::path(file).filename().string().c_str(), "level_%d_%d.xml", &episode,
                    &number) == 2)
        mLevels[{episode - 1, number - 1}] = {file, level.Spots().size(), kept};
}

void ContentChecker::CheckTutorial()
{
    const std::string file = TDTutorialScript::kFile;
    std::string text;
    if (!ReadText(file, text))
        return;
    // The game's own loader: what it leaves out or cannot use is a problem here.
    TDTutorialScript script;
    script.Parse(text);
    for (const TDTutorialProblem& problem : script.mProblems)
        Problem(file, problem.mLine, problem.mMessage);

    // The layout the steps show: every step's folder with its text places, and the skip button.
    std::unique_ptr<file::ImageContainer> layout =
        file::OpenImageContainer(file::FileManager::Instance(), base::FromUtf8(mRoot + "/td/data/tutorial"));
    std::unique_ptr<file::ImageContainer> skip = file::OpenImageContainer(
        file::FileManager::Instance(), base::FromUtf8(mRoot + "/td/data/tutorial/skip"));
    // A null container has no layers. With prefix set, a folder given as "name/" matches its
    // layers but not a longer sibling name.
    auto hasLayer = [](const file::ImageContainer* container, const std::string& name, bool prefix)
    {
        for (int32_t i = 0; container && i < container->GetLayerCount(); ++i)
            if (const base::ImageInfo* info = container->GetLayer(i))
            {
                const std::string layer = base::ToUtf8(info->name);
                if (prefix ? layer.rfind(name, 0) == 0 : layer == name)
                    return true;
            }
        return false;
    };
    if (!layout)
        Problem(file, 1, "the layout td/data/tutorial its steps show does not exist");
    // When the skip layout is missing, both buttons are reported.
    for (const char* button : {"button/b4_normal", "button/b4_over"})
        if (!hasLayer(skip.get(), button, false))
            Problem(file, 1, std::string("the skip layout td/data/tutorial/skip has no \"") + button + "\"");

    auto levelName = [](const std::pair<int, int>& level)
    { return "episode " + std::to_string(level.first + 1) + " level " + std::to_string(level.second + 1); };
    for (const TDTutorialStep& step : script.mSteps)
    {
        const int line = step.mLine;
        // The levels the step reacts in: one when its condition names it (shop -1), otherwise all.
        std::vector<std::pair<int, int>> levels;
        if (step.mShop == -1)
        {
            const std::pair<int, int> level{step.mEpisode, step.mLevel};
            if (!mLevels.count(level))
                Problem(file, step.mConditionLine,
                        "the condition names " + levelName(level) + ", which has no level file");
            else
                levels.push_back(level);
        }
        else
            for (const auto& [level, facts] : mLevels)
                levels.push_back(level);

        // Each of the step's activate and complete events is checked the same way.
        for (const auto& [attribute, name] :
             {std::pair<std::string, std::string>{"activate", step.mActivate},
              std::pair<std::string, std::string>{"complete", step.mComplete}})
        {
            if (!TDTutorialScript::IsGameEvent(name))
            {
                Problem(file, line, attribute + " event \"" + name + "\" is never sent by the game");
                continue;
            }
            int a = 0, b = 0;
            // Level numbers in events count from 1: level_1_3_start needs {0, 2}. wave_vanish_N
            // needs some level of the step with at least N kept waves.
            if (std::sscanf(name.c_str(), "level_%d_%d_start", &a, &b) == 2 && !mLevels.count({a - 1, b - 1}))
                Problem(file, line, "event \"" + name + "\" names a level without a level file");
            else if (std::sscanf(name.c_str(), "wave_vanish_%d", &a) == 1 &&
                     !std::any_of(levels.begin(), levels.end(),
                                  [&](const auto& level) { return size_t(a) <= mLevels[level].waves; }))
                Problem(file, line,
                        "event \"" + name + "\" names a wave group that no level of the step has");
        }

        if (layout && !hasLayer(layout.get(), step.mFolder + "/", true))
            Problem(file, line, "the layout td/data/tutorial has no folder \"" + step.mFolder + "\"");
        for (const TDTutorialText& t : step.mTexts)
        {
            if (!HasString(t.mKey))
                Problem(file, t.mLine, "text key \"" + t.mKey + "\" is not in td/strings.csv");
            if (layout && !hasLayer(layout.get(), step.mFolder + "/" + t.mPlace, false))
                Problem(file, t.mLine,
                        "the layout td/data/tutorial has no text place \"" + step.mFolder + "/" + t.mPlace +
                            "\"");
        }

        // A spot command with value -1 is skipped. Any other value must be a valid spot index in
        // every level the step reacts in. The break keeps it to one report per command.
        for (const auto* list : {&step.mCommands, &step.mOnComplete})
            for (const TDTutorialCommand& command : *list)
                if (command.mName == "spot" && command.mValue != -1)
                    for (const auto& level : levels)
                        if (command.mValue < 0 || size_t(command.mValue) >= mLevels[level].spots)
                        {
                            Problem(file, command.mLine,
                                    "spot #" + std::to_string(command.mValue) + " does not exist in " +
                                        mLevels[level].file);
                            break;
                        }
    }
}

void ContentChecker::CheckFont(const std::string& name)
{
    const std::string folder = "td/data/fonts/";
    const std::string file = folder + name + ".fnt";
    std::string text;
    if (!ReadText(file, text))
        return;
    render::FontDescription font;
    render::FontDescription::Failure failure;
    // A parse failure is reported at the parser's own line and nothing further is checked.
    if (font.Parse(text, base::FromUtf8(file), &failure) != VN_OK)
    {
        Problem(file, failure.line, failure.message);
        return;
    }
    // Page sizes from the PNG headers (width and height are big-endian at bytes 16 and 20).
    std::vector<std::pair<unsigned, unsigned>> pageSizes(font.pageFiles.size());
    for (size_t page = 0; page < font.pageFiles.size(); ++page)
    {
        const std::string image = base::ToUtf8(font.pageFiles[page]);
        std::ifstream png(mRoot + "/" + folder + image, std::ios::binary);
        unsigned char header[24] = {};
        // A short read, an empty page name or a wrong signature leaves the page's size at zero.
        if (image.empty() || !png.read(reinterpret_cast<char*>(header), sizeof header) || header[1] != 'P' ||
            header[2] != 'N')
        {
            Problem(file, 0, "page image \"" + image + "\" is missing or not a PNG");
            continue;
        }
        auto be = [&](int at)
        { return unsigned(header[at]) << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
        pageSizes[page] = {be(16), be(20)};
    }
    for (const auto& [code, glyph] : font.glyphs)
    {
        const auto& [width, height] = pageSizes[glyph.page];
        // A page of width 0 failed to load and has already been reported, so its glyphs are not
        // bounds-checked.
        if (width != 0 && (glyph.x + glyph.width > float(width) || glyph.y + glyph.height > float(height)))
            Problem(file, 0, "glyph " + std::to_string(code) + " lies outside its page");
    }
    std::string missing;
    // Printable ASCII from 32 to 126 plus every character of the loaded texts. Codes below 32 are
    // ignored, and missing ones are listed in decimal.
    std::set<char16_t> wanted = mStringChars;
    for (char16_t c = 32; c < 127; ++c)
        wanted.insert(c);
    for (char16_t c : wanted)
        if (c >= 32 && !font.glyphs.count(static_cast<uint16_t>(c)))
            missing += (missing.empty() ? "" : ", ") + std::to_string(static_cast<unsigned>(c));
    if (!missing.empty())
        Problem(file, 0, "no glyph for the characters " + missing);
}

void ContentChecker::LoadEffects()
{
    const std::string file = "td/fx/fx2.ptc";
    // Cleared first, so a failed load leaves no effects. The sheet art and fixed-name checks treat
    // that as already reported.
    mEffects.reset();
    std::string text;
    if (!ReadText(file, text))
        return;
    auto effects = std::make_unique<ptc::EffectFile>();
    std::string error;
    if (!effects->Parse(text, file, error))
    {
        // The parser says "<file>:<line>: <what>".
        int line = 0;
        std::string what = error;
        if (error.rfind(file + ":", 0) == 0)
        {
            const size_t colon = error.find(':', file.size() + 1);
            line = std::atoi(error.c_str() + file.size() + 1);
            what = colon == std::string::npos ? error
                                              : std::string(StringTokenizer::Trim(error.substr(colon + 1)));
        }
        Problem(file, line, "does not load: " + what);
        return;
    }
    mEffects = std::move(effects);
}

bool ContentChecker::HasArt(const std::string& name)
{
    // The simulation's own lookup: a preloaded group or the layout "td/" + name.
    const TDAnimationSet* set = TDResources::Instance().GetAnimationSet(-1, name, "");
    // A set that exists without frames counts as missing art.
    return set && set->HasFrames();
}

bool ContentChecker::HasEffect(const std::string& name) const
{
    return mEffects && mEffects->FindEmitter(name);
}

bool ContentChecker::HasLayout(const std::string& path) const
{
    // The container is opened only to test that it opens, and is released straight away.
    return !path.empty() && file::OpenImageContainer(file::FileManager::Instance(),
                                                     base::FromUtf8(mRoot + "/" + path)) != nullptr;
}

bool ContentChecker::HasImage(const std::string& path) const
{
    // Tries the name with each suffix in kImageExtensions, the empty one first.
    return !path.empty() &&
           file::FileManager::Instance().FileExists(base::FromUtf8(mRoot + "/" + path), kImageExtensions, 6);
}

bool ContentChecker::HasFile(const std::string& path) const
{
    return !path.empty() && file::FileManager::Instance().FileExists(base::FromUtf8(mRoot + "/" + path));
}

void ContentChecker::CheckSheetArt(const std::string& file, const std::vector<SheetRecord>& section)
{
    std::vector<const SheetRecord*> rows;
    for (const SheetRecord& record : section)
    {
        rows.push_back(&record);
        for (const SheetRecord& child : record.children)
            rows.push_back(&child);
    }
    std::sort(rows.begin(), rows.end(),
              [](const SheetRecord* a, const SheetRecord* b) { return a->line < b->line; });
    for (const SheetRecord* row : rows)
    {
        // psd comes from the record. img comes from the cell kept by line in CheckDataSheet, since
        // the record holds none.
        for (const auto& [cell, value] :
             {std::pair<const char*, const std::string&>{"psd", row->psd},
              std::pair<const char*, const std::string&>{"img", mImgCells[file][row->line]}})
            if (!value.empty() && !HasArt(value))
                Problem(file, row->line,
                        std::string(cell) + " \"" + value + "\" names no layout td/" + value +
                            " and no group of a shared layout");
        if (!mEffects)
            continue; // the particle file's own problem is reported once
        for (const auto& [cell, value] : {std::pair<const char*, const std::string&>{"onFire", row->onFire},
                                          std::pair<const char*, const std::string&>{"onAmmo", row->onAmmo},
                                          std::pair<const char*, const std::string&>{"onHit", row->onHit}})
            if (!value.empty() && !HasEffect(value))
                Problem(file, row->line,
                        std::string(cell) + " effect \"" + value + "\" is not an emitter of td/fx/fx2.ptc");
    }
}

void ContentChecker::CheckSounds()
{
    const std::string file = "td/sounds_sheet.csv";
    // SoundTags is the game's shared instance, so what it holds after this check is what later
    // code sees.
    tz::SoundTags& tags = tz::SoundTags::Instance();
    std::string all;
    for (const Line& line : ReadLines(file))
    {
        all += line.text + "\n";
        // Each line through the game's sheet reader on its own, to know which line an entry came from.
        tags.ParseSheet(line.text);
        for (const tz::SoundTagEntry& entry : tags.Entries())
            if (const std::string name = base::ToUtf8(entry.file);
                !name.empty() && !file::FileManager::Instance().FileExists(
                                     base::FromUtf8(mRoot + "/td/data/sound/" + name), kSoundExtensions, 3))
                Problem(file, line.number,
                        "sound \"" + name + "\" of tag \"" + base::ToUtf8(entry.tag) +
                            "\" is not in td/data/sound/");
    }
    tags.ParseSheet(all); // leave the whole sheet loaded, as the game would
}

void ContentChecker::CheckFixedNames()
{
    for (const FixedName& fixed : kFixedNames)
    {
        const std::string name = fixed.name;
        const std::string user = std::string(" (used by ") + fixed.user + ")";
        switch (fixed.kind)
        {
        case NameKind::Effect:
            // Without loaded effects the emitters are not checked, since the particle file's
            // problem is already reported.
            if (mEffects && !HasEffect(name))
                Problem("td/fx/fx2.ptc", 0, "no emitter \"" + name + "\"" + user);
            break;
        case NameKind::Layout:
            if (!HasLayout(name))
                Problem(name, 0, "missing layout" + user);
            break;
        case NameKind::Sprite:
        {
            // The lookup adds "td/" itself, so the prefix is stripped: "td/mob_dot" is asked for
            // as "mob_dot".
            const TDAnimationSet* set = TDResources::Instance().GetAnimationSet(-1, name.substr(3), "");
            if (!set || !set->HasFrames())
                Problem(name, 0, "missing animation" + user);
            else if (fixed.animation && set->FrameCount(fixed.animation) <= 0)
                Problem(name, 0, std::string("no \"") + fixed.animation + "\" animation" + user);
            break;
        }
        case NameKind::Image:
            if (!HasImage(name))
                Problem(name, 0, "missing image" + user);
            break;
        case NameKind::File:
            if (!HasFile(name))
                Problem(name, 0, "missing file" + user);
            break;
        }
    }
}

void ContentChecker::CheckLogo()
{
    // "name;image" a line, the image under logo/.
    const std::string file = "logo/logo.ini";
    std::string text;
    // Read directly rather than through ReadText, so a missing logo file gets a message naming its
    // user instead of the generic one.
    if (!TDDataFiles::ReadText(file, text))
    {
        Problem(file, 0, "missing file (used by the splash screen)");
        return;
    }
    int images = 0;
    for (const Line& line : ReadLines(file))
    {
        // ReadLines drops empty lines, so the first character always exists. Lines starting with
        // '#' are skipped.
        if (line.text[0] == '#')
            continue;
        const std::vector<std::string> cells = Cells(line.text, ';');
        // The last cell is the image, so both "name;image" and a bare image name work. It is
        // trimmed before the lookup under logo/.
        const std::string image(StringTokenizer::Trim(cells.empty() ? std::string() : cells.back()));
        ++images;
        if (image.empty() || !HasImage("logo/" + image))
            Problem(file, line.number, "logo image \"" + image + "\" is not in logo/");
    }
    // A file with only comments names no image.
    if (images == 0)
        Problem(file, 0, "names no logo image");
}
