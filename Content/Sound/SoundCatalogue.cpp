#include "SoundCatalogue.h"

#include "DesignRows.h"
#include "SoundEffects.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <ostream>
#include <sstream>

namespace content::sound
{
namespace
{
using blocks::Material;
using effects::Creature;

/// The voice of each enemy kind of the design (kind id = the id of its top-level units row).
Creature CreatureOfKind(int kind, const DesignRows& units, std::size_t row)
{
    Creature c;
    blocks::VoiceShape& v = c.voice;
    switch (kind)
    {
    case 0: // imp: a small squeaky thing
        v = {0.35f, 520.0f, 700.0f, 380.0f, 'i', 'e', 1.4f, 0.15f, 0.0f, 0.3f};
        c.size = 0.6f;
        return c;
    case 1: // goblin: a nasal grunt
        v = {0.45f, 260.0f, 330.0f, 170.0f, 'e', 'a', 1.15f, 0.25f, 0.3f, 0.0f};
        c.size = 0.9f;
        return c;
    case 2: // wolf: a yelp that sinks into a whimper
        v = {0.6f, 520.0f, 820.0f, 300.0f, 'u', 'i', 1.05f, 0.2f, 0.0f, 0.5f};
        c.size = 0.9f;
        return c;
    case 3: // wyvern: a screech, leathery wings
        v = {0.6f, 650.0f, 900.0f, 420.0f, 'a', 'e', 1.25f, 0.5f, 0.2f, 0.4f};
        c.material = Material::Scale;
        c.wings = true;
        return c;
    case 4: // ogre: a deep groan
        v = {0.8f, 95.0f, 120.0f, 65.0f, 'o', 'u', 0.75f, 0.3f, 0.6f, 0.0f};
        c.size = 1.6f;
        return c;
    case 5: // shaman: a chant-like cry with a fading glimmer
        v = {0.6f, 220.0f, 280.0f, 160.0f, 'o', 'a', 1.05f, 0.2f, 0.0f, 0.6f};
        c.magic = Creature::Magic::Heal;
        return c;
    case 6: // warlock: a low voice swallowed by darkness
        v = {0.7f, 130.0f, 160.0f, 85.0f, 'a', 'u', 0.9f, 0.3f, 0.3f, 0.2f};
        c.magic = Creature::Magic::Dark;
        c.size = 1.1f;
        return c;
    case 7: // stone golem: grinding rock
        v = {0.7f, 70.0f, 80.0f, 50.0f, 'o', 'u', 0.7f, 0.6f, 0.8f, 0.0f};
        c.material = Material::Stone;
        c.size = 1.6f;
        return c;
    case 8: // frost wraith: an airy wail
        v = {0.9f, 330.0f, 520.0f, 200.0f, 'o', 'u', 1.0f, 0.7f, 0.0f, 0.8f};
        c.material = Material::Spirit;
        return c;
    case 9: // beetle mother: clicking chitin
        v = {0.5f, 180.0f, 240.0f, 120.0f, 'e', 'i', 1.1f, 0.5f, 0.5f, 0.0f};
        c.material = Material::Chitin;
        c.size = 1.3f;
        return c;
    case 10: // dragon: a great roar
        v = {1.1f, 80.0f, 130.0f, 55.0f, 'a', 'o', 0.65f, 0.5f, 0.8f, 0.2f};
        c.material = Material::Scale;
        c.size = 2.0f;
        c.wings = true;
        return c;
    case 11: // hatchling: a tiny click and squeak
        v = {0.3f, 700.0f, 900.0f, 500.0f, 'i', 'i', 1.5f, 0.4f, 0.2f, 0.0f};
        c.material = Material::Chitin;
        c.size = 0.5f;
        return c;
    case 12: // storm crow: a caw
        v = {0.45f, 700.0f, 760.0f, 520.0f, 'a', 'a', 1.3f, 0.35f, 0.4f, 0.0f};
        c.wings = true;
        c.size = 0.8f;
        return c;
    case 13: // hexer: a cry bent into a metallic ring
        v = {0.6f, 170.0f, 230.0f, 110.0f, 'e', 'o', 0.95f, 0.3f, 0.2f, 0.3f};
        c.magic = Creature::Magic::Hex;
        return c;
    case 14: // knight: armour clattering down
        v = {0.6f, 150.0f, 190.0f, 100.0f, 'a', 'o', 0.9f, 0.2f, 0.2f, 0.0f};
        c.material = Material::Metal;
        c.size = 1.2f;
        return c;
    default:
        break;
    }
    // A kind the table does not know yet: derive the voice from what the design says about it.
    const float health = std::max(1.0f, units.Float(row, "health", 40.0f));
    c.size = std::clamp(std::pow(health / 40.0f, 0.35f), 0.5f, 2.0f);
    const float pitch = 260.0f / c.size;
    v = {0.4f + 0.25f * c.size, pitch, pitch * 1.3f, pitch * 0.7f, 'a', 'o', 1.2f / c.size, 0.3f, 0.2f, 0.2f};
    if (units.Flag(row, "stone"))
        c.material = Material::Stone;
    else if (units.Flag(row, "ice"))
        c.material = Material::Spirit;
    else if (units.Flag(row, "carrier"))
        c.material = Material::Chitin;
    c.wings = units.Int(row, "air") == 1;
    if (units.Flag(row, "healer"))
        c.magic = Creature::Magic::Heal;
    else if (units.Flag(row, "summon"))
        c.magic = Creature::Magic::Dark;
    else if (units.Flag(row, "blocktower"))
        c.magic = Creature::Magic::Hex;
    return c;
}

effects::ImpactKind ImpactOfEffect(const std::string& onHit)
{
    static const std::map<std::string, effects::ImpactKind> kinds = {
        {"hit_dart", effects::ImpactKind::Dart},         {"hit_venom", effects::ImpactKind::Venom},
        {"hit_blast", effects::ImpactKind::Blast},       {"hit_quake", effects::ImpactKind::Quake},
        {"hit_bigblast", effects::ImpactKind::BigBlast}, {"hit_fire", effects::ImpactKind::Fire},
        {"hit_frost", effects::ImpactKind::Frost}};
    const auto found = kinds.find(onHit);
    return found == kinds.end() ? effects::ImpactKind::Generic : found->second;
}

effects::SpellKind SpellOfRecord(const DesignRows& ammo, std::size_t row, int button)
{
    if (ammo.Flag(row, "splash") || ammo.Flag(row, "stun"))
        return effects::SpellKind::Meteor;
    if (ammo.Flag(row, "firesplash"))
        return effects::SpellKind::Firestorm;
    if (ammo.Flag(row, "hold"))
        return effects::SpellKind::Roots;
    if (ammo.Flag(row, "dot"))
        return effects::SpellKind::Plague;
    if (ammo.Flag(row, "towerBoost"))
        return effects::SpellKind::Drums;
    return static_cast<effects::SpellKind>(std::clamp(button, 0, 4));
}

/// A design name made safe as a file name: letters, digits and '_' only.
std::string FileStem(std::string name)
{
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_')
            ch = '_';
    return name;
}

/// The row of an id, or Count() when absent.
std::size_t FindId(const DesignRows& rows, int id)
{
    for (std::size_t r = 0; r < rows.Count(); ++r)
        if (rows.Int(r, "id", -1) == id)
            return r;
    return rows.Count();
}

bool LoadTable(DesignRows& rows, const std::string& path, std::ostream& warnings)
{
    const bool ok = rows.Load(path);
    if (!ok)
        warnings << "gemhold_sound: " << rows.Error() << "\n";
    return rows.Count() > 0;
}
} // namespace

void SoundCatalogue::AddFile(const std::string& name, int group, std::function<Buffer(Random&)> make)
{
    // Two tags may share a file (two spell buttons on one record); the file is made once.
    for (const SoundFile& f : mFiles)
        if (f.name == name)
            return;
    mFiles.push_back({name, group, std::move(make)});
}

void SoundCatalogue::AddTag(const std::string& tag, const std::string& file)
{
    for (const SoundFile& f : mFiles)
        if (f.name == file)
        {
            mTags.push_back({tag, file, f.group});
            return;
        }
}

SoundCatalogue SoundCatalogue::FromDesign(const std::string& designFolder, std::ostream& warnings)
{
    SoundCatalogue c;
    const auto fixed =
        [&c](const std::string& tag, const std::string& file, int group, Buffer (*make)(Random&))
    {
        c.AddFile(file, group, make);
        c.AddTag(tag, file);
    };
    fixed("simple", "ui_click.ogg", kGroupInterface, effects::Click);
    fixed("context_in", "ui_menu_open.ogg", kGroupInterface, effects::MenuOpen);
    fixed("context_out", "ui_menu_close.ogg", kGroupInterface, effects::MenuClose);
    fixed("buySpot", "ui_buy_spot.ogg", kGroupInterface, effects::BuySpot);
    fixed("winSound", "level_won.ogg", kGroupLevelEnd, effects::Victory);
    fixed("loseSound", "level_lost.ogg", kGroupLevelEnd, effects::Defeat);
    fixed("buildTower", "tower_build.ogg", kGroupTowerAction, effects::Build);
    fixed("upgradeTower", "tower_upgrade.ogg", kGroupTowerAction, effects::Upgrade);
    fixed("sellTower", "tower_sell.ogg", kGroupTowerAction, effects::Sell);
    fixed("teleportEnemy", "enemy_teleport.ogg", kGroupTowerAction, effects::Teleport);

    DesignRows towers, units, ammo, spells;
    LoadTable(towers, designFolder + "/towers.csv", warnings);
    LoadTable(units, designFolder + "/units.csv", warnings);
    LoadTable(ammo, designFolder + "/ammo.csv", warnings);
    LoadTable(spells, designFolder + "/spells.csv", warnings);

    // Spells: the button index and the spell's record id both name the sound, since the game forms
    // "spell%d" from the spell id and the spell buttons are numbered 0 to 4. The interface always
    // plays "spell0".."spell4", so buttons the design does not fill still get a sound.
    const std::size_t buttons = std::max<std::size_t>(spells.Count(), 5);
    for (std::size_t b = 0; b < buttons; ++b)
    {
        const int id = b < spells.Count() ? spells.Int(b, "id", -1) : -1;
        const std::size_t r = id >= 0 ? FindId(ammo, id) : ammo.Count();
        const effects::SpellKind kind = r < ammo.Count() ? SpellOfRecord(ammo, r, static_cast<int>(b))
                                                         : static_cast<effects::SpellKind>(b % 5);
        std::string name = r < ammo.Count() ? FileStem(ammo.Text(r, "psd")) : std::string();
        if (name.empty())
            name = id >= 0 ? "spell" + std::to_string(id) : "spell_button" + std::to_string(b);
        const std::string file = name + ".ogg";
        c.AddFile(file, kGroupSpell, [kind](Random& rng) { return effects::Spell(kind, rng); });
        c.AddTag("spell" + std::to_string(b), file);
        if (id >= 0 && id != static_cast<int>(b))
            c.AddTag("spell" + std::to_string(id), file);
    }

    // Towers: every level row fires (income towers play their shot tag when they pay out).
    std::map<int, float> ammoSize;
    for (std::size_t r = 0; r < ammo.Count(); ++r)
        ammoSize[ammo.Int(r, "id")] = ammo.Float(r, "r");
    for (std::size_t r = 0; r < towers.Count(); ++r)
    {
        const int id = towers.Int(r, "id", -1);
        if (id < 0)
            continue;
        effects::TowerVoice voice;
        voice.family = id / 10000;
        const int step = id % 10000;
        voice.rank = step >= 200 ? 4 : (step >= 100 ? 3 : std::min(step, 2));
        voice.dot = towers.Flag(r, "dot");
        voice.stun = towers.Flag(r, "stun");
        voice.hold = towers.Flag(r, "hold");
        voice.fire = towers.Flag(r, "firesplash");
        voice.gold = towers.Int(r, "goldIncome") > 0;
        voice.boost = towers.Flag(r, "towerBoost");
        const float burst =
            ammoSize.count(towers.Int(r, "ammoid")) ? ammoSize[towers.Int(r, "ammoid")] : 0.0f;
        voice.power = std::clamp(0.8f + burst / 250.0f + towers.Float(r, "strength") / 200.0f, 0.8f, 1.8f);
        const std::string file = "tower" + std::to_string(id) + "_shot.ogg";
        c.AddFile(file, kGroupTowerShot, [voice](Random& rng) { return effects::TowerShot(voice, rng); });
        c.AddTag("tower" + std::to_string(id) + "shot", file);
    }

    // Projectiles: only those with an impact effect play "ammo%dhit".
    for (std::size_t r = 0; r < ammo.Count(); ++r)
    {
        const int id = ammo.Int(r, "id", -1);
        const std::string onHit = ammo.Text(r, "onHit");
        if (id < 0 || onHit.empty())
            continue;
        const effects::ImpactKind kind = ImpactOfEffect(onHit);
        const float size = std::clamp(ammo.Float(r, "r") / 100.0f, 0.5f, 2.0f);
        const std::string file = "ammo" + std::to_string(id) + "_hit.ogg";
        c.AddFile(file, kGroupImpact,
                  [kind, size](Random& rng) { return effects::AmmoHit(kind, size, rng); });
        c.AddTag("ammo" + std::to_string(id) + "hit", file);
    }

    // Enemies: the kind id is the id of a top-level units row.
    for (std::size_t r = 0; r < units.Count(); ++r)
    {
        const int id = units.Int(r, "id", -1);
        if (id < 0 || units.Int(r, "parent", -1) != -1)
            continue;
        const Creature creature = CreatureOfKind(id, units, r);
        const std::string stem = "enemy" + std::to_string(id);
        c.AddFile(stem + "_hit.ogg", kGroupEnemyHit,
                  [creature](Random& rng) { return effects::EnemyHit(creature, rng); });
        c.AddFile(stem + "_die.ogg", kGroupEnemyDeath,
                  [creature](Random& rng) { return effects::EnemyDeath(creature, rng); });
        c.AddTag(stem + "hit", stem + "_hit.ogg");
    }
    // Deaths after hits, so that the sheet reads as two groups.
    for (std::size_t r = 0; r < units.Count(); ++r)
    {
        const int id = units.Int(r, "id", -1);
        if (id >= 0 && units.Int(r, "parent", -1) == -1)
            c.AddTag("enemy" + std::to_string(id) + "die", "enemy" + std::to_string(id) + "_die.ogg");
    }
    return c;
}

std::string SoundCatalogue::SheetText() const
{
    std::ostringstream out;
    out << "# Sound effects by tag, generated by the content pipeline (Content/Sound).\n"
        << "# tag;file under td/data/sound/;volume;group;note\n"
        << "# groups:";
    for (int g = 0; g < kGroupCount; ++g)
        out << " " << g << "=" << GroupName(g);
    out << "\n";
    int group = -1;
    for (const SoundTag& t : mTags)
    {
        if (t.group != group)
        {
            group = t.group;
            out << "# " << GroupName(group) << "\n";
        }
        out << t.tag << ";" << t.file << ";1;" << t.group << ";\n";
    }
    return out.str();
}

float SoundCatalogue::GroupTargetDb(int group)
{
    // Frequent sounds sit lower so that a busy wave does not drown the music and the interface.
    switch (group)
    {
    case kGroupInterface:
        return -20.0f;
    case kGroupTowerShot:
        return -21.0f;
    case kGroupImpact:
        return -20.0f;
    case kGroupEnemyHit:
        return -22.0f;
    case kGroupEnemyDeath:
        return -19.0f;
    case kGroupTowerAction:
        return -18.0f;
    case kGroupSpell:
        return -17.0f;
    case kGroupLevelEnd:
        return -17.0f;
    default:
        return -20.0f;
    }
}

const char* SoundCatalogue::GroupName(int group)
{
    static const char* const names[kGroupCount] = {"interface",    "tower-shots",   "impacts", "enemy-hits",
                                                   "enemy-deaths", "tower-actions", "spells",  "level-end"};
    return group >= 0 && group < kGroupCount ? names[group] : "other";
}

} // namespace content::sound
