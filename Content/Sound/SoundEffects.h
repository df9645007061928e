#pragma once
// The recipes of the game's sound effects: which layers make each sound and when they play. Every
// recipe takes its own seeded generator, so a sound is the same on every run.

#include "Random.h"
#include "SfxBlocks.h"
#include "Signal.h"

namespace content::sound::effects
{

// Interface and level events.
Buffer Click(Random& rng);
Buffer MenuOpen(Random& rng);
Buffer MenuClose(Random& rng);
Buffer BuySpot(Random& rng);
Buffer Victory(Random& rng);
Buffer Defeat(Random& rng);

// Tower actions.
Buffer Build(Random& rng);
Buffer Sell(Random& rng);
Buffer Upgrade(Random& rng);
Buffer Teleport(Random& rng);

enum class SpellKind
{
    Meteor,    ///< a falling rock and its blast
    Firestorm, ///< roaring, crackling flames
    Roots,     ///< creaking wood out of rumbling earth
    Plague,    ///< a bubbling, hissing cloud
    Drums,     ///< war drums and a horn call
};
Buffer Spell(SpellKind kind, Random& rng);

/// What a tower level is, as far as its shot sound cares.
struct TowerVoice
{
    int family = 1; ///< 1 dart, 2 cannon, 3 mortar, 4 crystal; others get a generic shot
    int rank = 0;   ///< 0, 1, 2 for the linear levels, 3 and 4 for the two specialisations
    bool dot = false, stun = false, hold = false, fire = false, gold = false, boost = false;
    float power = 1.0f; ///< grows with damage and splash; makes the shot bigger
};
Buffer TowerShot(const TowerVoice& tower, Random& rng);

enum class ImpactKind
{
    Dart,
    Venom,
    Blast,
    Quake,
    BigBlast,
    Fire,
    Frost,
    Generic,
};
/// size about 1 for a normal hit; shells use their burst diameter / 100.
Buffer AmmoHit(ImpactKind kind, float size, Random& rng);

/// An enemy kind's voice and body.
struct Creature
{
    blocks::VoiceShape voice;
    blocks::Material material = blocks::Material::Flesh;
    float size = 1.0f; ///< 0.5 tiny .. 2 huge
    bool wings = false;
    enum class Magic
    {
        None,
        Heal,
        Dark,
        Hex
    } magic = Magic::None;
};
Buffer EnemyHit(const Creature& creature, Random& rng);
Buffer EnemyDeath(const Creature& creature, Random& rng);

} // namespace content::sound::effects
