#pragma once
// Synthesised instruments shared by the music and the sound effects. Each renders one note into a new
// mono buffer that starts at the note's onset and ends when the note has died away (never with a
// jump: every note starts and ends at 0).

#include "Random.h"
#include "Signal.h"

namespace content::sound::instrument
{

/// Plucked string (Karplus-Strong): brightness 0..1 sets how long the upper harmonics ring.
Buffer Pluck(double frequency, float length, float brightness, Random& rng);
/// Two-operator FM bell: ratio sets the timbre (inharmonic when not whole), index the brightness.
Buffer Bell(double frequency, float length, float ratio, float index);
/// Three detuned saws through a slowly breathing low-pass: a warm string pad.
Buffer Pad(double frequency, float gate, float attack, float release, float cutoff, Random& rng);
/// Saw bass whose filter closes after the attack: plucky when short, round when long.
Buffer Bass(double frequency, float gate, float cutoff);
/// Soft round bass from sine and triangle, for calm music.
Buffer SoftBass(double frequency, float gate);
/// Pulse-wave lead with delayed vibrato.
Buffer Lead(double frequency, float gate, float vibrato);
/// Breathy flute: sine with a touch of overtones and band-passed breath noise.
Buffer Flute(double frequency, float gate, Random& rng);
/// Brass: saws whose filter swells open on the attack.
Buffer Brass(double frequency, float gate, float brightness);

Buffer Kick(float length, float punch);
Buffer Snare(float length, Random& rng);
Buffer HiHat(float length, Random& rng);
Buffer Tom(double frequency, float length, Random& rng);
Buffer Crash(float length, Random& rng);

} // namespace content::sound::instrument
