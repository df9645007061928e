#pragma once
// A temporary data folder for one test: files are written under it and the simulation reads "td/..."
// from it. Removed with the object.

#include "td/TDDataFiles.h"
#include "td/TDResources.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class TDTestFolder
{
public:
    TDTestFolder()
    {
        static int counter = 0;
        mRoot = std::filesystem::temp_directory_path() /
                ("td_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(mRoot / "td");
        TDDataFiles::SetRoot(mRoot.string());
        TDResources::Instance().Clear();
    }
    ~TDTestFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(mRoot, ec);
        TDDataFiles::SetRoot("");
    }
    void Write(const std::string& path, const std::string& text) const
    {
        auto full = mRoot / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }
    std::string Root() const { return mRoot.string(); }

private:
    std::filesystem::path mRoot;
};

// A data-sheet row of 48 cells: the given cells by position (0 = label), the others empty.
inline std::string SheetRow(std::initializer_list<std::pair<int, std::string>> cells)
{
    std::string out;
    std::string row[48];
    row[0] = "u";
    for (const auto& [index, value] : cells)
        row[index] = value;
    for (int i = 0; i < 48; ++i)
        out += row[i] + (i < 47 ? ";" : "");
    return out;
}

// A level file over a straight path from a spawn at (0, 100) through (500, 100) to the goal at
// (1000, 100), with the given spots and waves.
inline std::string StraightLevel(const std::string& spots, const std::string& waves, int budget)
{
    return "<map><budget>" + std::to_string(budget) +
           "</budget><points>"
           "<p id=\"1\" x=\"0\" y=\"100\"><v name=\"spawn\" value=\"1\"/></p>"
           "<p id=\"2\" x=\"500\" y=\"100\"/>"
           "<p id=\"3\" x=\"1000\" y=\"100\"><v name=\"goal\" value=\"1\"/></p></points><links>"
           "<l sid=\"1\" eid=\"2\" anchor_x=\"250\" anchor_y=\"100\"/>"
           "<l sid=\"2\" eid=\"3\" anchor_x=\"750\" anchor_y=\"100\"/></links><spots>" +
           spots + "</spots><waves>" + waves + "</waves></map>";
}

// Column positions of the data sheets, for building rows in tests.
namespace col
{
constexpr int id = 1, img = 2, psd = 3, health = 4, strength = 5, r = 6, type = 7, air = 8, healer = 9,
              summon = 10, blocktower = 11, carrier = 13, ice = 14, stone = 15, straight = 16, speed = 17,
              cooldown = 18, aimed = 19, rotating = 20, dot = 21, splash = 23, hold = 24, stun = 25,
              level = 27, req = 28, levelid = 29, firesplash = 30, parent = 31, ammoid = 32, tierUpdates = 33,
              cost = 35, fps = 37, onFire = 38, onAmmo = 39, onHit = 40, towerBoost = 41, timeout = 42,
              goldIncome = 43, teleport = 44, stars = 45, dropChance = 46, addons = 47;
}
