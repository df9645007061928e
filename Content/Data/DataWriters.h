#pragma once
// Turn the design tables into the game's data files. Each function reads its design source, checks
// what can be checked from that file alone and returns the exact bytes of the game file.

#include <string>

namespace content
{

/// towers, units or ammo design table -> a data sheet of 48-cell rows.
std::string BuildDataSheet(const std::string& designPath);
/// "key ; text" lines -> td/strings.csv. With `upgradesPath`, the shop's step and completion texts are
/// added, written from the upgrade table's "text" column (see BuildUpgradeTexts).
std::string BuildStrings(const std::string& designPath, const std::string& upgradesPath = "");
/// The texts of every shop upgrade step: "upgrade_<id>_step<n>" is the row's "text" with each
/// "{name}" replaced by that effect's value at step n ("{-name}" by the value negated), and
/// "upgrade_<id>_complete" is `completePrefix`, a space and the last step's text. So the numbers a
/// player reads are the numbers the game applies.
std::string BuildUpgradeTexts(const std::string& upgradesPath, const std::string& completePrefix);
/// spell buttons -> td/spells_sheet.csv.
std::string BuildSpellsSheet(const std::string& designPath);
/// "name = value" lines -> td/setup_sheet.csv.
std::string BuildSetupSheet(const std::string& designPath);
/// campaign unlocks (levels counted from 1) -> td/unlocks.csv (counted from 0).
std::string BuildUnlocks(const std::string& designPath);
/// shop upgrades -> td/upgrades.xml.
std::string BuildUpgrades(const std::string& designPath);

} // namespace content
