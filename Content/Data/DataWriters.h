#pragma once
// Turn the design tables into the game's data files. Each function reads its design source, checks
// what can be checked from that file alone and returns the exact bytes of the game file.

#include <string>

namespace content
{

/// towers, units or ammo design table -> a data sheet of 48-cell rows.
std::string BuildDataSheet(const std::string& designPath);
/// "key ; text" lines -> td/strings.csv.
std::string BuildStrings(const std::string& designPath);
/// spell buttons -> td/spells_sheet.csv.
std::string BuildSpellsSheet(const std::string& designPath);
/// "name = value" lines -> td/setup_sheet.csv.
std::string BuildSetupSheet(const std::string& designPath);
/// campaign unlocks (levels counted from 1) -> td/unlocks.csv (counted from 0).
std::string BuildUnlocks(const std::string& designPath);
/// shop upgrades -> td/upgrades.xml.
std::string BuildUpgrades(const std::string& designPath);

} // namespace content
