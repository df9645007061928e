// Content generator: turns the hand-written design sources in Content/design into the game's data
// files under <bin>/td. Usage: gemhold_content <design folder> <td folder>
// Outputs are written only when their bytes change, so the same sources give the same files.

#include "DataWriters.h"
#include "DesignTable.h"
#include "LevelCompiler.h"
#include "TutorialCompiler.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: gemhold_content <design folder> <td folder>\n";
        return 2;
    }
    const std::string design = argv[1];
    const std::string td = argv[2];
    try
    {
        using namespace content;
        WriteFile(td + "/towers_sheet.csv", BuildDataSheet(design + "/towers.csv"));
        WriteFile(td + "/units_sheet.csv", BuildDataSheet(design + "/units.csv"));
        WriteFile(td + "/ammo_sheet.csv", BuildDataSheet(design + "/ammo.csv"));
        WriteFile(td + "/setup_sheet.csv", BuildSetupSheet(design + "/setup.txt"));
        WriteFile(td + "/spells_sheet.csv", BuildSpellsSheet(design + "/spells.csv"));
        WriteFile(td + "/unlocks.csv", BuildUnlocks(design + "/unlocks.csv"));
        WriteFile(td + "/upgrades.xml", BuildUpgrades(design + "/upgrades.csv"));
        WriteFile(td + "/strings.csv", BuildStrings(design + "/strings.csv", design + "/upgrades.csv"));
        WriteFile(td + "/tutorial.xml", CompileTutorial(design + "/tutorial.txt"));

        std::vector<std::filesystem::path> levels;
        for (const auto& entry : std::filesystem::directory_iterator(design + "/levels"))
            if (entry.path().extension() == ".lvl")
                levels.push_back(entry.path());
        std::sort(levels.begin(), levels.end());
        for (const auto& level : levels)
            WriteFile(td + "/" + level.stem().string() + ".xml", CompileLevel(level.string()));
    }
    catch (const std::exception& error)
    {
        std::cerr << "error: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
