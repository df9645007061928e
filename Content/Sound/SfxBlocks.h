#pragma once
// Building blocks of the sound effects: each makes one layer (a whoosh, a thump, a voice, an impact
// of some material); the recipes in SoundEffects layer and time them.

#include "Random.h"
#include "Signal.h"

namespace content::sound::blocks
{

enum class Material
{
    Flesh,
    Stone,
    Chitin,
    Metal,
    Spirit,
    Scale,
};

/// A creature's cry: a buzzing source (pitch rises to a peak, then falls) through three vowel
/// formants that morph from one vowel to another. Vowels: 'a', 'e', 'i', 'o', 'u'.
struct VoiceShape
{
    float length = 0.4f;
    float pitchStart = 200.0f;
    float pitchPeak = 240.0f;
    float pitchEnd = 150.0f;
    char vowelFrom = 'a';
    char vowelTo = 'o';
    float formantScale = 1.0f; ///< > 1: a smaller throat
    float rasp = 0.2f;         ///< share of noise in the source
    float growl = 0.0f;        ///< depth of a fast rough tremolo
    float vibrato = 0.0f;      ///< depth of a slow pitch wobble, in semitones
};
Buffer Voice(const VoiceShape& shape, Random& rng);

/// Band-passed noise whose centre glides from f0 to f1, swelling and fading.
Buffer Whoosh(float length, float f0, float f1, float q, Random& rng);
/// A sine that drops in pitch: the body of drums, cannon and landings.
Buffer Thump(float length, float f0, float f1, float dropTime);
/// Short filtered noise burst: clicks, knocks and pops (centre frequency, Q, length).
Buffer Knock(float centre, float q, float length, Random& rng);
/// Noise burst whose low-pass closes from f0 to f1: the roar of a blast, fire or a landing.
Buffer Rumble(float length, float f0, float f1, float attack, Random& rng);
/// A blast: thump, roar and a tail of debris; size about 0.5 (small) .. 2 (huge).
Buffer Explosion(float size, Random& rng);
/// Random crackles (fire, debris, crumbling stone) over length seconds, density per second.
Buffer Crackle(float length, float density, float centre, Random& rng);
/// Scattered high bell pings: sparkle, ice, magic.
Buffer Shimmer(float length, int count, float lowHz, float highHz, float ratio, Random& rng);
/// A few coins clinking.
Buffer Coins(int count, Random& rng);
/// Wing beats: thumps of air at a rate per second.
Buffer Wings(float length, float rate, float size, Random& rng);
/// What a hit on this material sounds like, before the creature's voice.
Buffer Impact(Material material, float size, Random& rng);
/// The body collapsing or breaking apart after a death cry.
Buffer Collapse(Material material, float size, Random& rng);
/// Bubbles rising and popping in a liquid.
Buffer Bubbles(float length, int count, float lowHz, float highHz, Random& rng);
/// Wood creaking under strain: a slow, uneven train of clicks through a resonance.
Buffer Creak(float length, float centre, Random& rng);

} // namespace content::sound::blocks
