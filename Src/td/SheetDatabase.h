#pragma once
// The tower, unit and ammo tables, rebuilt from "td/*_sheet.csv" at every level start, and the two
// numbers of the setup sheet.

#include "SheetRecord.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class SheetDatabase
{
public:
    // Reads the three data sheets and the setup sheet; missing files give empty sections (and 0
    // for the setup values).
    void Load();
    // Sees each data row (comments excluded) with its 1-based line and its cells as split, before
    // missing cells are filled in; lets a checker report rows that the game reads leniently.
    using RowObserver = std::function<void(int line, const std::vector<std::string>& cells)>;
    // Parses one data sheet's text into top-level rows with their children (exposed for tests).
    // Numbers out of range are clamped with a log line naming `source` and the line.
    static std::vector<SheetRecord> ParseSheet(const std::string& text, const RowObserver& observer = {},
                                               const std::string& source = "sheet");
    // Top-level records in order (units, towers, ammo) and their direct children; null if none.
    const SheetRecord* FindRecord(int id) const;
    const std::vector<SheetRecord>& Records() const { return mRecords; }
    // Whether the record is a top-level row of the towers sheet (a kind the player can build).
    bool IsTowerKind(const SheetRecord* record) const;
    // Whether a row of the units sheet (top-level or a level of one) has this id.
    bool IsUnitId(int id) const;

    // Gives every row, children included, the set `setOf` names for it. Rows are asked sheet by sheet
    // in the order Load reads them (towers, units, ammo), each sheet in line order: rows that share an
    // image name share the set the first of them made.
    void AttachAnimations(const std::function<const TDAnimationSet*(const SheetRecord&)>& setOf);

    int StartGems() const { return mStartGems; }
    float SellRatio() const { return mSellRatio; }
    void ParseSetup(const std::string& text, const std::string& source = "td/setup_sheet.csv");

private:
    std::vector<SheetRecord> mRecords;
    size_t mFirstTower = 0; // towers are the records [mFirstTower, mFirstAmmo)
    size_t mFirstAmmo = 0;
    int mStartGems = 0;
    float mSellRatio = 0.0f;
};
