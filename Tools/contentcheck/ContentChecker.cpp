#include "ContentChecker.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

// Position of each named column in a row of the towers, units and ammo sheets.
enum Column
{
    kId = 1,
    kImg = 2,
    kPsd = 3,
    kHealth = 4,
    kType = 7,
    kAir = 8,
    kSummon = 10,
    kCarrier = 13,
    kSpeed = 17,
    kCooldown = 18,
    kCost = 35,
    kLevelId = 29,
    kReq = 28,
    kParent = 31,
    kAmmoId = 32,
    kColumns = 48
};

std::string Trim(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator))
        parts.push_back(Trim(part));
    if (!text.empty() && text.back() == separator)
        parts.push_back("");
    return parts;
}

bool ToInt(const std::string& text, int& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    out = static_cast<int>(value);
    return *end == '\0';
}

bool ToFloat(const std::string& text, double& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return *end == '\0';
}

std::vector<char32_t> DecodeUtf8(const std::string& text)
{
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();)
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
        char32_t code = extra == 0 ? c : c & (0x3f >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        out.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Keys that the game's screens look up directly (menu button labels are the layouts' full button
// names, see Content/DESIGN.md).
const char* const kScreenKeys[] = {"game_caption",
                                   "greet_1",
                                   "greet_2",
                                   "unnamed_player",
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

const char* const kFonts[] = {"main_32_1", "main_32_2", "main_42_1", "main_42_2", "main_42_3", "main_80"};

struct Point
{
    int id = 0, line = 0;
    double x = 0, y = 0;
    bool spawn = false, goal = false;
};

struct Link
{
    int sid = 0, eid = 0, line = 0;
    double ax = 0, ay = 0;
};

double Param(const tinyxml2::XMLElement* element, const char* name, bool* present = nullptr)
{
    double value = 0;
    if (present)
        *present = false;
    for (const auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        if (const char* n = child->Attribute("name"); n && std::string(n) == name)
        {
            value = child->DoubleAttribute("value");
            if (present)
                *present = true;
        }
    return value;
}

} // namespace

ContentChecker::ContentChecker(std::string root) : mRoot(std::move(root)) {}

void ContentChecker::Problem(const std::string& file, int line, const std::string& message)
{
    mProblems.push_back({file, line, message});
}

bool ContentChecker::ReadText(const std::string& file, std::string& out)
{
    std::ifstream in(mRoot + "/" + file, std::ios::binary);
    if (!in)
    {
        Problem(file, 0, "missing file");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    if (out.compare(0, 3, "\xEF\xBB\xBF") == 0)
        out.erase(0, 3);
    return true;
}

std::vector<ContentChecker::Row> ContentChecker::ReadLines(const std::string& file, char separator)
{
    std::vector<Row> rows;
    std::string text;
    if (!ReadText(file, text))
        return rows;
    std::stringstream stream(text);
    std::string line;
    for (int number = 1; std::getline(stream, line); ++number)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        line = Trim(line);
        if (!line.empty())
            rows.push_back({number, Split(line, separator)});
    }
    return rows;
}

std::vector<ContentProblem> ContentChecker::Run()
{
    mProblems.clear();
    CheckDataSheet("td/units_sheet.csv", mUnits);
    CheckDataSheet("td/towers_sheet.csv", mTowers);
    CheckDataSheet("td/ammo_sheet.csv", mAmmo);
    CheckDataReferences();
    CheckSetup();
    CheckSpells();
    CheckUnlocks();
    CheckUpgrades();
    CheckStrings();

    std::vector<std::string> levels;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(mRoot + "/td", error))
    {
        std::string name = entry.path().filename().string();
        if (name.rfind("level_", 0) == 0 && entry.path().extension() == ".xml")
            levels.push_back("td/" + name);
    }
    std::sort(levels.begin(), levels.end());
    if (levels.empty())
        Problem("td/", 0, "no level files");
    for (const std::string& level : levels)
        CheckLevel(level);
    for (const char* font : kFonts)
        CheckFont(font);
    return mProblems;
}

void ContentChecker::CheckDataSheet(const std::string& file, std::map<int, Record>& section)
{
    std::string text;
    for (Row& row : ReadLines(file, '\n'))
    {
        // The game turns decimal commas into points before it splits a row into cells.
        std::string line = row.cells.empty() ? "" : row.cells[0];
        for (char& c : line)
            if (c == ',')
                c = '.';
        std::vector<std::string> cells = Split(line, ';');
        if (cells.empty() || cells[0] == "#")
            continue;
        if (cells.size() != kColumns)
        {
            Problem(file, row.line,
                    "row has " + std::to_string(cells.size()) + " cells, a data row needs 48");
            continue;
        }
        Record record;
        record.file = file;
        record.line = row.line;
        const std::pair<int, int*> ints[] = {{kId, &record.id},     {kParent, &record.parent},
                                             {kType, &record.type}, {kLevelId, &record.levelid},
                                             {kReq, &record.req},   {kAmmoId, &record.ammoid}};
        bool ok = true;
        for (const auto& [column, target] : ints)
            if (!ToInt(cells[column], *target))
            {
                Problem(file, row.line,
                        "cell " + std::to_string(column + 1) + " (\"" + cells[column] +
                            "\") must be a whole number");
                ok = false;
            }
        if (!ok)
            continue;
        const std::pair<int, double*> decimals[] = {{kHealth, &record.health},
                                                    {kSpeed, &record.speed},
                                                    {kCost, &record.cost},
                                                    {kCooldown, &record.cooldown}};
        for (const auto& [column, target] : decimals)
            if (!cells[column].empty() && !ToFloat(cells[column], *target))
            {
                Problem(file, row.line,
                        "cell " + std::to_string(column + 1) + " (\"" + cells[column] +
                            "\") must be a number");
                ok = false;
            }
        if (!ok)
            continue;
        record.animated = !cells[kImg].empty() || !cells[kPsd].empty();
        record.summon = cells[kSummon] != "0" && !cells[kSummon].empty();
        record.carrier = cells[kCarrier] != "0" && !cells[kCarrier].empty();
        if (auto [it, fresh] = mIdLines.emplace(record.id, row.line); !fresh)
        {
            Problem(file, row.line, "id " + std::to_string(record.id) + " is already used");
            continue;
        }
        if (record.parent != -1)
        {
            // A child attaches only to an earlier top-level row of the same sheet.
            auto parent = section.find(record.parent);
            if (parent == section.end() || !parent->second.topLevel)
                Problem(file, row.line,
                        "parent " + std::to_string(record.parent) +
                            " is not an earlier top-level row of this sheet");
            else
            {
                record.topLevel = false;
                for (int levelid : parent->second.childLevelIds)
                    if (levelid == record.levelid)
                        Problem(file, row.line,
                                "levelid " + std::to_string(levelid) + " is used twice under " +
                                    std::to_string(record.parent));
                parent->second.childLevelIds.push_back(record.levelid);
            }
        }
        section[record.id] = record;
    }
}

void ContentChecker::CheckDataReferences()
{
    auto exists = [&](int id) { return mUnits.count(id) || mTowers.count(id) || mAmmo.count(id); };
    for (const auto& [id, tower] : mTowers)
    {
        if (!exists(tower.ammoid))
            Problem(tower.file, tower.line, "ammo " + std::to_string(tower.ammoid) + " does not exist");
        // The lobbed shot flies by its ammo's animation; without one it would home in from the start.
        else if (tower.ammoid == 2003 && mAmmo.count(2003) && !mAmmo.at(2003).animated)
            Problem(mAmmo.at(2003).file, mAmmo.at(2003).line,
                    "the lobbed shot 2003 needs an animation (img or psd)");
        if (tower.cost <= 0)
            Problem(tower.file, tower.line, "a tower level needs a price above 0");
        if (tower.cooldown <= 0)
            Problem(tower.file, tower.line, "a tower level needs a cooldown above 0");
        if (tower.parent != -1 && mTowers.count(tower.parent))
        {
            // An upgrade is offered on the level whose levelid equals its req.
            const Record& base = mTowers.at(tower.parent);
            bool reachable = tower.req == 0;
            for (int levelid : base.childLevelIds)
                reachable = reachable || (levelid == tower.req && levelid != tower.levelid);
            if (!reachable)
                Problem(tower.file, tower.line,
                        "req " + std::to_string(tower.req) + " names no level of its tower");
        }
    }
    bool anyCarrier = false, anySummoner = false;
    for (const auto& [id, unit] : mUnits)
    {
        anyCarrier = anyCarrier || unit.carrier;
        anySummoner = anySummoner || unit.summon;
        if (unit.health <= 0 || unit.speed <= 0)
            Problem(unit.file, unit.line, "a unit needs health and speed above 0");
        if (unit.summon && !exists(unit.ammoid))
            Problem(unit.file, unit.line,
                    "summoner's portal " + std::to_string(unit.ammoid) + " does not exist");
    }
    if (anyCarrier && !(mUnits.count(11) && mUnits.at(11).topLevel))
        Problem("td/units_sheet.csv", 0, "carriers release kind 11, which does not exist");
    if (anySummoner && !(mUnits.count(0) && mUnits.at(0).topLevel))
        Problem("td/units_sheet.csv", 0, "portals summon kind 0, which does not exist");
}

void ContentChecker::CheckSetup()
{
    std::string text;
    if (!ReadText("td/setup_sheet.csv", text))
        return;
    std::vector<std::string> cells = Split(Trim(text.substr(0, text.find_last_not_of("\r\n") + 1)), ';');
    int gems = 0;
    double refund = 0;
    if (cells.size() < 2 || !ToInt(cells[0], gems) || !ToFloat(cells[1], refund) || refund < 0 || refund > 1)
        Problem("td/setup_sheet.csv", 1, "expected \"start gems;sell refund between 0 and 1\"");
}

void ContentChecker::CheckSpells()
{
    const std::string file = "td/spells_sheet.csv";
    for (const Row& row : ReadLines(file, ';'))
    {
        if (row.cells[0] == "#")
            continue;
        int id = 0, cooldown = 0;
        if (row.cells.size() != 5 || !ToInt(row.cells[1], id) || !ToInt(row.cells[4], cooldown) ||
            row.cells[2].empty() || row.cells[3].empty())
            Problem(file, row.line, "expected \"spell;id;icon;icon while cooling;cooldown\"");
        else if (!mAmmo.count(id) && !mTowers.count(id) && !mUnits.count(id))
            Problem(file, row.line, "spell record " + std::to_string(id) + " does not exist");
        else if (cooldown <= 0)
            Problem(file, row.line, "a spell needs a cooldown above 0");
    }
}

void ContentChecker::CheckUnlocks()
{
    const std::string file = "td/unlocks.csv";
    std::set<std::pair<int, int>> listed;
    for (Row& row : ReadLines(file, '\n'))
    {
        std::string line;
        for (char c : row.cells[0])
            if (c != ' ')
                line += c;
        std::vector<std::string> fields = Split(line, ';');
        int episode = 0, level = 0;
        if (fields.size() < 2 || !ToInt(fields[0], episode) || !ToInt(fields[1], level))
        {
            Problem(file, row.line, "expected \"episode;level;ids\"");
            continue;
        }
        listed.insert({episode, level});
        if (fields.size() > 2)
            for (const std::string& token : Split(fields[2], ','))
            {
                int id = 0;
                if (token.empty())
                    continue;
                if (!ToInt(token, id))
                    Problem(file, row.line, "\"" + token + "\" is not an id");
                else if (id != -1 && !mTowers.count(id) && !mAmmo.count(id) && !mUnits.count(id))
                    Problem(file, row.line, "unlocked id " + std::to_string(id) + " does not exist");
                else if (id != -1)
                    mRequiredKeys.insert("unlock_" + std::to_string(id));
            }
    }
    for (int episode = 0; episode < 2; ++episode)
        for (int level = 0; level < 20; ++level)
            if (!listed.count({episode, level}))
                Problem(file, 0,
                        "episode " + std::to_string(episode) + " level " + std::to_string(level) +
                            " is not listed, so nothing would count as unlocked there");
}

void ContentChecker::CheckUpgrades()
{
    const std::string file = "td/upgrades.xml";
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile((mRoot + "/" + file).c_str()) != tinyxml2::XML_SUCCESS)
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
    static const std::set<std::string> known = {"cost",  "strength", "radius",    "cooldown",   "goldIncome",
                                                "speed", "maxHP",    "enemyCost", "startBudget"};
    std::set<int> ids;
    for (const auto* upgrade = root->FirstChildElement("upgrade"); upgrade;
         upgrade = upgrade->NextSiblingElement("upgrade"))
    {
        const int line = upgrade->GetLineNum();
        const int id = upgrade->IntAttribute("id", -1);
        if (!ids.insert(id).second)
            Problem(file, line, "upgrade id " + std::to_string(id) + " is used twice");
        if (int section = upgrade->IntAttribute("section", -1); section < 0 || section > 2)
            Problem(file, line, "section must be 0, 1 or 2");
        const auto* targets = upgrade->FirstChildElement("targets");
        if (!targets || !targets->FirstChildElement("target"))
            Problem(file, line, "an upgrade needs targets");
        else
            for (const auto* t = targets->FirstChildElement("target"); t; t = t->NextSiblingElement("target"))
                if (int target = t->IntAttribute("id");
                    target != -1 && !mTowers.count(target) && !mAmmo.count(target) && !mUnits.count(target))
                    Problem(file, t->GetLineNum(), "target " + std::to_string(target) + " does not exist");
        int steps = 0;
        if (const auto* list = upgrade->FirstChildElement("steps"))
            for (const auto* step = list->FirstChildElement("step"); step;
                 step = step->NextSiblingElement("step"))
            {
                mRequiredKeys.insert("upgrade_" + std::to_string(id) + "_step" + std::to_string(steps));
                ++steps;
                if (step->IntAttribute("cost_r", -1) < 0)
                    Problem(file, step->GetLineNum(), "a step needs a gem price cost_r");
                if (const auto* attributes = step->FirstChildElement("attributes"))
                    for (const auto* a = attributes->FirstChildElement(); a; a = a->NextSiblingElement())
                        if (const char* name = a->Attribute("name"); !name || !known.count(name))
                            Problem(file, a->GetLineNum(), "unknown upgrade attribute");
            }
        if (steps < 1 || steps > 5)
            Problem(file, line, "an upgrade has one to five steps");
        mRequiredKeys.insert("upgrade_" + std::to_string(id) + "_name");
        mRequiredKeys.insert("upgrade_" + std::to_string(id) + "_complete");
    }
}

void ContentChecker::CheckStrings()
{
    const std::string file = "td/strings.csv";
    std::map<std::string, int> lines;
    for (const Row& row : ReadLines(file, '\n'))
    {
        const std::string& line = row.cells[0];
        size_t split = line.find(';');
        std::string key = Trim(line.substr(0, split));
        std::string text = split == std::string::npos ? "" : Trim(line.substr(split + 1));
        if (split == std::string::npos || text.empty())
            Problem(file, row.line, "\"" + key + "\" has no text");
        if (text.find(';') != std::string::npos)
            Problem(file, row.line, "a text cannot contain \";\"");
        if (auto [it, fresh] = lines.emplace(key, row.line); !fresh)
            Problem(file, row.line,
                    "key \"" + key + "\" is already defined on line " + std::to_string(it->second));
        mStrings[key] = text;
        for (char32_t c : DecodeUtf8(text))
            mStringChars.insert(c);
    }
    for (const char* key : kScreenKeys)
        mRequiredKeys.insert(key);
    // Tutorial texts, when the tutorial file is present.
    tinyxml2::XMLDocument tutorial;
    if (tutorial.LoadFile((mRoot + "/td/tutorial.xml").c_str()) == tinyxml2::XML_SUCCESS)
        if (const auto* root = tutorial.FirstChildElement("tutorial"))
            for (const auto* step = root->FirstChildElement("step"); step;
                 step = step->NextSiblingElement("step"))
                if (const auto* show = step->FirstChildElement("show"))
                    for (const auto* t = show->FirstChildElement("text"); t;
                         t = t->NextSiblingElement("text"))
                        if (const char* key = t->Attribute("string"))
                            mRequiredKeys.insert(key);
    // Keys the code looks up literally.
    for (const std::string& folder : mSourceFolders)
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h")
                continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number)
                for (size_t at = line.find("Get(u\""); at != std::string::npos;
                     at = line.find("Get(u\"", at + 1))
                {
                    // Only a whole literal key counts: Get(u"key") with nothing built around it.
                    size_t begin = at + 6, end = begin;
                    while (end < line.size() &&
                           (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_'))
                        ++end;
                    if (end == begin || line.compare(end, 2, "\")") != 0)
                        continue;
                    const std::string key = line.substr(begin, end - begin);
                    mRequiredKeys.insert(key);
                    mKeyUsers.emplace(key, entry.path().string() + ":" + std::to_string(number));
                }
        }
    }
    for (const std::string& key : mRequiredKeys)
        if (!mStrings.count(key))
        {
            auto user = mKeyUsers.find(key);
            Problem(file, 0,
                    "missing key \"" + key + "\"" +
                        (user == mKeyUsers.end() ? "" : " (used at " + user->second + ")"));
        }
}

void ContentChecker::CheckLevel(const std::string& file)
{
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile((mRoot + "/" + file).c_str()) != tinyxml2::XML_SUCCESS)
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
    const auto* li = map->FirstChildElement("li");
    if (!li || !li->GetText() || std::string(li->GetText()).find("/td/data/") == std::string::npos)
        Problem(file, li ? li->GetLineNum() : map->GetLineNum(), "\"li\" must name the art below /td/data/");
    const auto* budget = map->FirstChildElement("budget");
    int gold = 0;
    if (!budget || !budget->GetText() || !ToInt(Trim(budget->GetText()), gold) || gold <= 0)
        Problem(file, budget ? budget->GetLineNum() : map->GetLineNum(),
                "the budget must be a positive number");

    std::vector<Point> points;
    if (const auto* list = map->FirstChildElement("points"))
        for (const auto* e = list->FirstChildElement(); e; e = e->NextSiblingElement())
        {
            Point p{e->IntAttribute("id"), e->GetLineNum(), e->DoubleAttribute("x"), e->DoubleAttribute("y")};
            p.spawn = Param(e, "spawn") == 1;
            p.goal = Param(e, "goal") == 1;
            for (const Point& other : points)
                if (other.id == p.id)
                    Problem(file, p.line, "point id " + std::to_string(p.id) + " is used twice");
            points.push_back(p);
        }
    auto findPoint = [&](int id) -> const Point*
    {
        for (const Point& p : points)
            if (p.id == id)
                return &p;
        return nullptr;
    };
    std::vector<Link> links;
    if (const auto* list = map->FirstChildElement("links"))
        for (const auto* e = list->FirstChildElement(); e; e = e->NextSiblingElement())
        {
            Link l{e->IntAttribute("sid"), e->IntAttribute("eid"), e->GetLineNum(),
                   e->DoubleAttribute("anchor_x"), e->DoubleAttribute("anchor_y")};
            if (!findPoint(l.sid) || !findPoint(l.eid))
                Problem(file, l.line, "link joins a point that does not exist");
            else
                links.push_back(l);
        }

    const Point* goal = nullptr;
    const Point* firstSpawn = nullptr;
    for (const Point& p : points)
    {
        if (p.goal && !goal)
            goal = &p;
        if (p.spawn && !firstSpawn)
            firstSpawn = &p;
    }
    if (!goal)
        Problem(file, map->GetLineNum(), "no goal point");
    if (!firstSpawn)
        Problem(file, map->GetLineNum(), "no spawn point");

    // Which points reach the first goal (units only ever head for it).
    std::set<int> reaching;
    if (goal)
    {
        reaching.insert(goal->id);
        for (bool grown = true; grown;)
        {
            grown = false;
            for (const Link& l : links)
                for (auto [a, b] : {std::pair{l.sid, l.eid}, std::pair{l.eid, l.sid}})
                    if (reaching.count(a) && !reaching.count(b))
                        grown = reaching.insert(b).second || grown;
        }
        for (const Point& p : points)
            if (p.spawn && !reaching.count(p.id))
                Problem(file, p.line, "spawn point " + std::to_string(p.id) + " cannot reach the goal");
    }

    // Sampled path curves, for the spot distances.
    std::vector<std::pair<double, double>> path;
    for (const Link& l : links)
    {
        const Point* a = findPoint(l.sid);
        const Point* b = findPoint(l.eid);
        for (int i = 0; i <= 100; ++i)
        {
            double t = i / 100.0, u = 1 - t;
            path.push_back({u * u * a->x + 2 * t * u * l.ax + t * t * b->x,
                            u * u * a->y + 2 * t * u * l.ay + t * t * b->y});
        }
    }
    const auto* spots = map->FirstChildElement("spots");
    const auto* firstSpot = spots ? spots->FirstChildElement() : nullptr;
    if (firstSpot && std::string(firstSpot->Name()) != "spot")
        Problem(file, firstSpot->GetLineNum(), "the first child of \"spots\" must be \"spot\"");
    int index = 0;
    for (const auto* e = firstSpot; e; e = e->NextSiblingElement(), ++index)
    {
        const int line = e->GetLineNum();
        const double x = e->DoubleAttribute("x"), y = e->DoubleAttribute("y");
        const std::string name = "spot #" + std::to_string(index);
        if (x < 30 || x > 994 || y < 30 || y > 738)
            Problem(file, line, name + " lies off the map");
        double nearest = 1e9;
        for (const auto& [px, py] : path)
            nearest = std::min(nearest, std::hypot(px - x, py - y));
        if (nearest < 40)
            Problem(file, line, name + " lies on the path (" + std::to_string(int(nearest)) + " px from it)");
        for (const char* multiplier : {"radius_mult", "damage_mult", "income_mult"})
            if (bool present = false; Param(e, multiplier, &present) < 0 || !present)
                Problem(file, line, name + " needs a non-negative " + multiplier);
        if (int tower = static_cast<int>(Param(e, "tower_id")); tower != 0 && !mTowers.count(tower))
            Problem(file, line, name + " places tower " + std::to_string(tower) + ", which does not exist");
    }

    const auto* waves = map->FirstChildElement("waves");
    int waveIndex = 0;
    for (const auto* wave = waves ? waves->FirstChildElement("wave") : nullptr; wave;
         wave = wave->NextSiblingElement("wave"))
    {
        const int line = wave->GetLineNum();
        const int spawnId = wave->IntAttribute("spawn", 0);
        const Point* spawn = spawnId == -1 ? firstSpawn : findPoint(spawnId);
        if (!spawn)
            Problem(file, line, "the wave's spawn point " + std::to_string(spawnId) + " does not exist");
        else if (goal && !reaching.count(spawn->id))
            Problem(file, line, "the wave's spawn point cannot reach the goal");
        if (int linked = wave->IntAttribute("linked", -1); linked >= waveIndex)
            Problem(file, line, "a wave can only be linked to an earlier wave");
        if (!wave->FirstChildElement())
            Problem(file, line, "a wave without units is dropped by the game");
        for (const auto* unit = wave->FirstChildElement(); unit; unit = unit->NextSiblingElement())
        {
            const int kind = unit->IntAttribute("id", -1);
            const int upgrade = unit->IntAttribute("upgrade", 0);
            auto record = mUnits.find(kind);
            if (record == mUnits.end() || !record->second.topLevel)
                Problem(file, unit->GetLineNum(), "unit kind " + std::to_string(kind) + " does not exist");
            else if (upgrade < 1 || upgrade > 3)
                Problem(file, unit->GetLineNum(), "unit level must be 1, 2 or 3");
            else if (upgrade > 1)
            {
                const auto& ids = record->second.childLevelIds;
                if (std::find(ids.begin(), ids.end(), upgrade - 1) == ids.end())
                    Problem(file, unit->GetLineNum(),
                            "kind " + std::to_string(kind) + " has no level " + std::to_string(upgrade));
            }
            if (double lane = unit->DoubleAttribute("y"); lane < -130 || lane > 0)
                Problem(file, unit->GetLineNum(), "lane must lie between -130 and 0");
        }
        ++waveIndex;
    }
    if (waveIndex == 0)
        Problem(file, map->GetLineNum(), "a level needs waves");
}

void ContentChecker::CheckFont(const std::string& name)
{
    const std::string file = "td/data/fonts/" + name + ".fnt";
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile((mRoot + "/" + file).c_str()) != tinyxml2::XML_SUCCESS)
    {
        Problem(file, doc.ErrorLineNum(), std::string("does not load: ") + doc.ErrorStr());
        return;
    }
    const auto* font = doc.FirstChildElement("font");
    const auto* info = font ? font->FirstChildElement("info") : nullptr;
    const auto* common = font ? font->FirstChildElement("common") : nullptr;
    const auto* pages = font ? font->FirstChildElement("pages") : nullptr;
    const auto* chars = font ? font->FirstChildElement("chars") : nullptr;
    if (!info || !common || !pages || !chars)
    {
        Problem(file, 1, "needs \"font\" with \"info\", \"common\", \"pages\" and \"chars\"");
        return;
    }
    for (const char* attribute : {"face", "size", "bold", "italic", "charset", "unicode", "stretchH",
                                  "smooth", "aa", "padding", "spacing", "outline"})
        if (!info->Attribute(attribute))
            Problem(file, info->GetLineNum(), std::string("info lacks \"") + attribute + "\"");
    for (const char* attribute : {"lineHeight", "base", "scaleW", "scaleH", "pages", "packed", "alphaChnl",
                                  "redChnl", "greenChnl", "blueChnl"})
        if (!common->Attribute(attribute))
            Problem(file, common->GetLineNum(), std::string("common lacks \"") + attribute + "\"");
    if (!info->BoolAttribute("unicode"))
        Problem(file, info->GetLineNum(), "the font must be unicode");
    if (common->IntAttribute("packed") != 0 || common->IntAttribute("alphaChnl") != 0 ||
        common->IntAttribute("redChnl") != 4 || common->IntAttribute("greenChnl") != 4 ||
        common->IntAttribute("blueChnl") != 4)
        Problem(file, common->GetLineNum(), "channels must be packed 0, alpha 0, colours 4");

    std::map<unsigned, std::pair<unsigned, unsigned>> pageSizes;
    const unsigned pageCount = common->UnsignedAttribute("pages");
    for (const auto* page = pages->FirstChildElement("page"); page; page = page->NextSiblingElement("page"))
    {
        const unsigned id = page->UnsignedAttribute("id", 9999);
        const char* image = page->Attribute("file");
        if (id >= pageCount || !image)
        {
            Problem(file, page->GetLineNum(), "page needs an id below the page count and a file");
            continue;
        }
        // The page size from the PNG header (width and height are big-endian at bytes 16 and 20).
        std::ifstream png(mRoot + "/td/data/fonts/" + image, std::ios::binary);
        unsigned char header[24] = {};
        if (!png.read(reinterpret_cast<char*>(header), sizeof header) || header[1] != 'P' || header[2] != 'N')
        {
            Problem(file, page->GetLineNum(),
                    std::string("page image \"") + image + "\" is missing or not a PNG");
            continue;
        }
        auto be = [&](int at)
        { return unsigned(header[at]) << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
        pageSizes[id] = {be(16), be(20)};
    }
    std::set<unsigned> glyphs;
    for (const auto* c = chars->FirstChildElement("char"); c; c = c->NextSiblingElement("char"))
    {
        const unsigned id = c->UnsignedAttribute("id");
        glyphs.insert(id & 0xffff);
        auto size = pageSizes.find(c->UnsignedAttribute("page"));
        if (size == pageSizes.end())
            Problem(file, c->GetLineNum(),
                    "glyph " + std::to_string(id) + " names a page that does not exist");
        else if (c->FloatAttribute("x") + c->FloatAttribute("width") > size->second.first ||
                 c->FloatAttribute("y") + c->FloatAttribute("height") > size->second.second)
            Problem(file, c->GetLineNum(), "glyph " + std::to_string(id) + " lies outside its page");
    }
    if (const auto* kernings = font->FirstChildElement("kernings"))
        for (const auto* k = kernings->FirstChildElement("kerning"); k; k = k->NextSiblingElement("kerning"))
            if (!glyphs.count(k->UnsignedAttribute("second") & 0xffff))
                Problem(file, k->GetLineNum(), "kerning names a second character without a glyph");
    std::string missing;
    for (char32_t c : mStringChars)
        if (c >= 32 && !glyphs.count(static_cast<unsigned>(c)))
            missing += (missing.empty() ? "" : ", ") + std::to_string(static_cast<unsigned>(c));
    for (char32_t c = 32; c < 127; ++c)
        if (!glyphs.count(static_cast<unsigned>(c)))
            missing += (missing.empty() ? "" : ", ") + std::to_string(static_cast<unsigned>(c));
    if (!missing.empty())
        Problem(file, chars->GetLineNum(), "no glyph for the characters " + missing);
}
