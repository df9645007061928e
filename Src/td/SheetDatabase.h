#pragma once
// The tower, unit and ammo tables, rebuilt from "td/*_sheet.csv" at every level start, and the two
// numbers of the setup sheet.

#include "SheetRecord.h"

#include <memory>
#include <string>
#include <vector>

class SheetDatabase
{
public:
    // Reads the three data sheets and the setup sheet; missing files give empty sections (and 0
    // for the setup values).
    void Load();
    // Parses one data sheet's text into top-level rows with their children (exposed for tests).
    static std::vector<SheetRecord> ParseSheet(const std::string& text);
    // Top-level records in order (units, towers, ammo) and their direct children; null if none.
    const SheetRecord* FindRecord(int id) const;
    const std::vector<SheetRecord>& Records() const { return mRecords; }

    int StartGems() const { return mStartGems; }
    float SellRatio() const { return mSellRatio; }
    void ParseSetup(const std::string& text);

private:
    std::vector<SheetRecord> mRecords;
    int mStartGems = 0;
    float mSellRatio = 0.0f;
};
