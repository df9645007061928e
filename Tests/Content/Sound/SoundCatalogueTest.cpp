// Which tags the catalogue makes from a design: per-id tags follow the tables, the interface's tags
// are there even without any design, and a kind the voice table does not know still gets a sound.

#include "SoundCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace content::sound;

namespace
{
class Design
{
public:
    Design() : mFolder(fs::temp_directory_path() / ("gemhold_sound_design_" + std::to_string(::getpid())))
    {
        fs::create_directories(mFolder);
    }
    ~Design() { fs::remove_all(mFolder); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(mFolder / name) << text; }
    std::string Folder() const { return mFolder.string(); }

private:
    fs::path mFolder;
};

std::map<std::string, SoundTag> TagsOf(const SoundCatalogue& catalogue)
{
    std::map<std::string, SoundTag> tags;
    for (const SoundTag& t : catalogue.Tags())
        tags[t.tag] = t;
    return tags;
}
} // namespace

TEST(SoundCatalogue, TagsFollowTheDesignTables)
{
    Design design;
    design.Write("towers.csv", "# towers\nlabel;id;parent;ammoid;strength;flags\n"
                               "Dart;10000;-1;2010;6;air aimed\nDart II;10001;10000;2010;9;air\n"
                               "Mine;40100;40000;0;-1;\n");
    design.Write("units.csv", "label;id;parent;health;air;flags\nGoblin;1;-1;30;0;\nGoblin 2;111;1;48;0;\n"
                              "Sky Eel;77;-1;300;1;ice\n");
    // Rows may leave their last cells out (only the meteor has a timeout).
    design.Write("ammo.csv", "label;id;parent;psd;r;onHit;flags;timeout\nDart;2010;-1;ammo1;20;hit_dart;\n"
                             "Beam;2040;-1;ammo4;0;;\nMeteor;3000;-1;spell_meteor;120;;splash stun;0.2\n");
    design.Write("spells.csv", "label;id;cooldown\nMeteor;3000;25\nAgain;3000;25\n");
    std::ostringstream warnings;
    const SoundCatalogue catalogue = SoundCatalogue::FromDesign(design.Folder(), warnings);
    EXPECT_EQ(warnings.str(), "");
    const auto tags = TagsOf(catalogue);

    for (const char* tag : {"tower10000shot", "tower10001shot", "tower40100shot", "enemy1hit", "enemy1die",
                            "enemy77hit", "enemy77die", "ammo2010hit", "spell0", "spell1", "spell3000"})
        EXPECT_TRUE(tags.count(tag)) << tag;
    // A child unit row is a level of its kind, not a kind; a projectile without an impact effect
    // plays no impact sound.
    EXPECT_FALSE(tags.count("enemy111hit"));
    EXPECT_FALSE(tags.count("ammo2040hit"));
    EXPECT_EQ(tags.at("spell0").file, "spell_meteor.ogg");
    EXPECT_EQ(tags.at("spell1").file, "spell_meteor.ogg");
    EXPECT_EQ(tags.at("enemy1hit").group, kGroupEnemyHit);
    // Two spell buttons on one record share one file.
    int meteorFiles = 0;
    for (const SoundFile& f : catalogue.Files())
        meteorFiles += f.name == "spell_meteor.ogg";
    EXPECT_EQ(meteorFiles, 1);

    // Every file renders to real sound, also for a kind the voice table does not know (77).
    for (const SoundFile& f : catalogue.Files())
        if (f.name == "enemy77_die.ogg" || f.name == "tower40100_shot.ogg")
        {
            Random rng(1);
            const Buffer b = f.make(rng);
            EXPECT_GT(b.size(), 4410u) << f.name;
            EXPECT_GT(Peak(b), 0.01f) << f.name;
        }
}

TEST(SoundCatalogue, InterfaceTagsExistWithoutADesign)
{
    std::ostringstream warnings;
    const SoundCatalogue catalogue = SoundCatalogue::FromDesign("/nonexistent/design", warnings);
    EXPECT_NE(warnings.str().find("towers.csv"), std::string::npos) << "a missing table is reported";
    const auto tags = TagsOf(catalogue);
    for (const char* tag :
         {"simple", "context_in", "context_out", "buySpot", "spell0", "spell1", "spell2", "spell3", "spell4",
          "winSound", "loseSound", "buildTower", "sellTower", "upgradeTower", "teleportEnemy"})
        EXPECT_TRUE(tags.count(tag)) << tag;
    const std::string sheet = catalogue.SheetText();
    EXPECT_NE(sheet.find("\nsimple;ui_click.ogg;1;0;\n"), std::string::npos);
    // The game strips every space from a sheet line, so no tag or file name may hold one.
    std::istringstream lines(sheet);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty() && line[0] != '#')
        {
            EXPECT_EQ(line.find(' '), std::string::npos) << line;
        }
}
