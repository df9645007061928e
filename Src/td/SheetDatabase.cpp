/*
 * Loads the units, towers and ammo CSV sheets into one flat record list, plus the start gems and
 * sell ratio of the setup sheet. ParseSheet splits each text into semicolon rows, ParseRow turns
 * the cells into a SheetRecord with clamped numbers and confined paths, and rows with a parent id
 * are attached as children of an earlier top-level row. Load stores the sections as units, towers,
 * ammo and records the two boundaries that IsTowerKind, IsUnitId and AttachAnimations rely on.
 * Load rebuilds mRecords, so pointers from FindRecord hold only until the next Load.
 */
#include "SheetDatabase.h"

#include "Core/Base/StringConv.h"
#include "Core/File/Path.h"
#include "StringTokenizer.h"
#include "TDDataFiles.h"
#include "TDLog.h"

#include <algorithm>

namespace
{
// Shorter rows are padded to this many cells so every Cell index is in range; longer rows keep
// their extra cells.
constexpr size_t kCellCount = 48;

// Cell positions (0-based; cell 0 is the label).
enum Cell
{
    // Values start at 1 because cell 0 is the label; reordering entries moves the column every
    // field is read from.
    cId = 1,
    cImg,
    cPsd,
    cHealth,
    cStrength,
    cR,
    cType,
    cAir,
    cHealer,
    cSummon,
    cBlocktower,
    cCommander,
    cCarrier,
    cIce,
    cStone,
    cStraight,
    cSpeed,
    cCooldown,
    cAimed,
    cRotating,
    cDot,
    cAoe,
    cSplash,
    cHold,
    cStun,
    cPierce,
    cLevel,
    cReq,
    cLevelid,
    cFiresplash,
    cParent,
    cAmmoid,
    cTierUpdates,
    cTierK,
    cCost,
    cTierCost,
    cFps,
    cOnFire,
    cOnAmmo,
    cOnHit,
    cTowerBoost,
    cTimeout,
    cGoldIncome,
    cTeleport,
    cStars,
    cDropChance,
    cAddons
};

// Sheet numbers beyond this are typos or attacks; the rules' arithmetic must never see them.
constexpr float kMaxSheetValue = 1000000.0f;

SheetRecord ParseRow(const std::vector<std::string>& c, const std::string& source, int line)
{
    // Each helper reads one cell: i as a leading int, f as a range-checked float, b as true for
    // any nonzero leading int, path as a confined path or empty.
    auto i = [&](Cell k) { return ParseLeadingInt(c[k]); };
    auto f = [&](Cell k)
    {
        float value = ParseLeadingFloat(c[k]);
        // Prices and health below 0 would pay the player or kill at once.
        float low = (k == cCost || k == cTierCost || k == cHealth) ? 0.0f : -kMaxSheetValue;
        if (value >= low && value <= kMaxSheetValue)
            return value;
        float kept = std::clamp(value, low, kMaxSheetValue);
        // The logged cell number is 1-based, one more than the Cell value.
        TDLog(source + ":" + std::to_string(line) + ": cell " + std::to_string(int(k) + 1) + " value " +
              c[k] + " is out of range; read as " + std::to_string(kept));
        return kept;
    };
    auto b = [&](Cell k) { return ParseLeadingInt(c[k]) != 0; };
    auto path = [&](Cell k)
    {
        // A rejected path becomes an empty string, so the row gets no layout or image name from
        // that cell.
        if (file::IsConfinedPath(base::FromUtf8(c[k])))
            return c[k];
        TDLog(source + ":" + std::to_string(line) + ": cell " + std::to_string(int(k) + 1) + " path '" +
              c[k] + "' leads out of the data folder; it is not read");
        return std::string();
    };
    SheetRecord r;
    r.parent = i(cParent);
    r.type = i(cType);
    r.id = i(cId);
    r.strength = f(cStrength);
    r.cooldown = f(cCooldown);
    r.health = f(cHealth);
    r.speed = f(cSpeed);
    r.r = f(cR);
    r.psd = path(cPsd);
    r.img = path(cImg);
    r.blocktower = b(cBlocktower);
    r.healer = b(cHealer);
    r.commander = b(cCommander);
    r.summon = b(cSummon);
    r.carrier = b(cCarrier);
    r.straight = b(cStraight);
    r.ice = b(cIce);
    r.stone = b(cStone);
    r.pierce = b(cPierce);
    r.splash = b(cSplash);
    r.firesplash = b(cFiresplash);
    r.dot = b(cDot);
    r.aoe = b(cAoe);
    r.hold = b(cHold);
    r.stun = b(cStun);
    r.towerBoost = b(cTowerBoost);
    r.air = i(cAir) == 1; // only exactly 1 flies
    r.aimed = b(cAimed);
    r.rotating = b(cRotating);
    r.ammoid = i(cAmmoid);
    r.tierUpdates = i(cTierUpdates);
    r.tierK = f(cTierK);
    r.cost = f(cCost);
    r.tierCost = f(cTierCost);
    r.req = i(cReq);
    r.levelid = i(cLevelid);
    r.level = i(cLevel);
    r.fps = f(cFps);
    r.timeout = f(cTimeout);
    r.teleport = b(cTeleport);
    r.goldIncome = i(cGoldIncome);
    r.stars = i(cStars);
    r.dropChance = i(cDropChance);
    r.onFire = c[cOnFire];
    r.onAmmo = c[cOnAmmo];
    r.onHit = c[cOnHit];
    if (!r.onHit.empty() && r.onHit.back() == '\r')
        r.onHit.pop_back();
    r.addons = c[cAddons];
    StringTokenizer pieces(r.addons, ',', true);
    for (std::string piece; pieces.Next(piece);)
        r.addonList.push_back(piece);
    return r;
}

// ReadText's result is not checked; whatever text it leaves, empty if it wrote nothing, is parsed.
std::string ReadFile(const std::string& path)
{
    std::string text;
    TDDataFiles::ReadText(path, text);
    return text;
}
} // namespace

std::vector<SheetRecord> SheetDatabase::ParseSheet(const std::string& text, const RowObserver& observer,
                                                   const std::string& source)
{
    std::vector<SheetRecord> section;
    // Empty lines are skipped but counted, so that every row knows its line.
    StringTokenizer lines(StringTokenizer::Trim(text), '\n', false);
    int number = 0;
    for (std::string line; lines.Next(line);)
    {
        ++number;
        if (line.empty())
            continue;
        // Every comma becomes a dot before splitting, so "1,5" reads as 1.5.
        std::replace(line.begin(), line.end(), ',', '.'); // decimal commas
        std::vector<std::string> cells;
        StringTokenizer splitter(line, ';', false);
        for (std::string cell; splitter.Next(cell);)
            cells.push_back(cell);
        // A first cell of exactly "#" marks a comment row: it is neither observed nor stored,
        // though its line is counted.
        if (!cells.empty() && cells[0] == "#")
            continue;
        if (observer)
            observer(number, cells);
        // The observer saw the cells before this padding.
        cells.resize(std::max(cells.size(), kCellCount)); // missing trailing cells read as empty
        SheetRecord row = ParseRow(cells, source, number);
        row.line = number;
        // An empty parent cell reads as 0, not -1, so such a row looks for a top-level row with id
        // 0 and stays top-level only when there is none.
        if (row.parent != -1)
        {
            // Only top-level rows already in this section are searched, so a child must come after
            // its parent, and a row naming a child's id lands at top level; with duplicate ids the
            // first row wins.
            auto owner = std::find_if(section.begin(), section.end(),
                                      [&](const SheetRecord& top) { return top.id == row.parent; });
            if (owner != section.end())
            {
                owner->children.push_back(std::move(row));
                continue;
            }
        }
        section.push_back(std::move(row)); // no earlier top-level parent: a top-level record
    }
    return section;
}

void SheetDatabase::ParseSetup(const std::string& text, const std::string& source)
{
    // Both values are reset first so a short or empty setup text leaves 0 for what it lacks.
    mStartGems = 0;
    mSellRatio = 0.0f;
    StringTokenizer cells(StringTokenizer::Trim(text), ';', false);
    std::string cell;
    if (cells.Next(cell))
        mStartGems = ParseLeadingInt(cell);
    if (cells.Next(cell))
        mSellRatio = ParseLeadingFloat(cell);
    // Selling refunds at most what was paid; a larger ratio overflows the refund.
    if (!(mSellRatio >= 0.0f && mSellRatio <= 1.0f))
    {
        float kept = std::clamp(mSellRatio, 0.0f, 1.0f);
        TDLog(source + ":1: sell ratio " + cell + " is out of range; read as " + std::to_string(kept));
        mSellRatio = kept;
    }
}

void SheetDatabase::Load()
{
    // Records and boundaries are reset so a repeated Load starts from nothing.
    mRecords.clear();
    mFirstTower = mFirstAmmo = 0;
    // The sheets are read towers, units, ammo but stored units, towers, ammo.
    auto towers = ParseSheet(ReadFile("td/towers_sheet.csv"), {}, "td/towers_sheet.csv");
    auto units = ParseSheet(ReadFile("td/units_sheet.csv"), {}, "td/units_sheet.csv");
    auto ammo = ParseSheet(ReadFile("td/ammo_sheet.csv"), {}, "td/ammo_sheet.csv");
    // Each boundary is taken just before its section is appended: units occupy [0, mFirstTower),
    // towers [mFirstTower, mFirstAmmo), ammo the rest.
    for (auto* section : {&units, &towers, &ammo})
    {
        if (section == &towers)
            mFirstTower = mRecords.size();
        if (section == &ammo)
            mFirstAmmo = mRecords.size();
        for (auto& record : *section)
            mRecords.push_back(std::move(record));
    }
    ParseSetup(ReadFile("td/setup_sheet.csv"));
}

void SheetDatabase::AttachAnimations(const std::function<const TDAnimationSet*(const SheetRecord&)>& setOf)
{
    // Sections are visited towers, units, ammo; within each, top-level rows and their children are
    // sorted by sheet line so setOf sees rows in file order, and the size check keeps stale bounds
    // from reading past the end.
    const size_t bounds[][2] = {{mFirstTower, mFirstAmmo}, {0, mFirstTower}, {mFirstAmmo, mRecords.size()}};
    for (const auto& [first, last] : bounds)
    {
        std::vector<SheetRecord*> rows;
        for (size_t i = first; i < last && i < mRecords.size(); ++i)
        {
            rows.push_back(&mRecords[i]);
            for (SheetRecord& child : mRecords[i].children)
                rows.push_back(&child);
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const SheetRecord* a, const SheetRecord* b) { return a->line < b->line; });
        for (SheetRecord* row : rows)
            row->animations = setOf(*row);
    }
}

// Matches by address, so only a pointer to a top-level tower row in mRecords answers true; a
// tower's child row or a copy answers false.
bool SheetDatabase::IsTowerKind(const SheetRecord* record) const
{
    for (size_t i = mFirstTower; i < mFirstAmmo && i < mRecords.size(); ++i)
        if (&mRecords[i] == record)
            return true;
    return false;
}

// Only the units section is searched, top-level rows and their children.
bool SheetDatabase::IsUnitId(int id) const
{
    for (size_t i = 0; i < mFirstTower && i < mRecords.size(); ++i)
    {
        if (mRecords[i].id == id)
            return true;
        for (const auto& child : mRecords[i].children)
            if (child.id == id)
                return true;
    }
    return false;
}

// Storage order decides duplicate ids across sheets: a unit beats a tower, a tower beats ammo, and
// a row beats its own children.
const SheetRecord* SheetDatabase::FindRecord(int id) const
{
    for (const auto& record : mRecords)
    {
        if (record.id == id)
            return &record;
        for (const auto& child : record.children)
            if (child.id == id)
                return &child;
    }
    return nullptr;
}
