#pragma once
// Which sound files exist and which tags play them. The fixed tags of the interface and the tower
// actions are always there; the per-id tags ("tower%dshot", "enemy%ddie", "enemy%dhit", "ammo%dhit",
// "spell%d") come from the design tables, so a new tower, enemy kind or projectile gets its sound
// by being designed.

#include "Random.h"
#include "Signal.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace content::sound
{

/// Loudness groups: the sheet's group column, and the level each group is brought to.
enum SoundGroup
{
    kGroupInterface = 0,
    kGroupTowerShot = 1,
    kGroupImpact = 2,
    kGroupEnemyHit = 3,
    kGroupEnemyDeath = 4,
    kGroupTowerAction = 5,
    kGroupSpell = 6,
    kGroupLevelEnd = 7,
    kGroupCount = 8,
};

struct SoundFile
{
    std::string name; ///< file name under td/data/sound/, with ".ogg"
    int group = 0;
    std::function<Buffer(Random&)> make;
};

struct SoundTag
{
    std::string tag;
    std::string file;
    int group = 0;
};

class SoundCatalogue
{
public:
    /// Reads towers.csv, units.csv, ammo.csv and spells.csv from the design folder; problems (such as
    /// a missing table) are written to warnings and leave that table's tags out.
    static SoundCatalogue FromDesign(const std::string& designFolder, std::ostream& warnings);

    const std::vector<SoundFile>& Files() const { return mFiles; }
    const std::vector<SoundTag>& Tags() const { return mTags; }
    /// The text of "td/sounds_sheet.csv": "tag;file;volume;group;" lines with '#' comment lines.
    std::string SheetText() const;

    /// Gated RMS level, in dBFS, that every effect of the group is brought to.
    static float GroupTargetDb(int group);
    static const char* GroupName(int group);
    /// Every peak stays at or below this before encoding.
    static constexpr float kCeiling = 0.79f;

private:
    void AddFile(const std::string& name, int group, std::function<Buffer(Random&)> make);
    void AddTag(const std::string& tag, const std::string& file);

    std::vector<SoundFile> mFiles;
    std::vector<SoundTag> mTags;
};

} // namespace content::sound
