/*
 * Builds each game sound from layers: tones, noise bursts and instrument notes are rendered into
 * Buffers and mixed into one output at chosen sample offsets and gains, and many recipes then wrap
 * the result in a reverb room. The interface, tower-action and level-end recipes are fixed.
 * TowerShot, AmmoHit, EnemyHit and EnemyDeath pick and scale their layers from the fields of the
 * struct they are given. Glide, AddRoom and Note are local helpers that the recipes share. The
 * Random handed to a recipe is passed on to every layer that takes one.
 */
#include "SoundEffects.h"

#include "Envelope.h"
#include "Filter.h"
#include "Instruments.h"
#include "Oscillator.h"
#include "Reverb.h"

#include <algorithm>
#include <cmath>

namespace content::sound::effects
{
using namespace blocks;
namespace
{
/// A sine (or other wave) gliding from f0 to f1 with a percussive envelope.
Buffer Glide(Wave wave, float length, float f0, float f1, float attack)
{
    // One sample per step for length seconds; t below is each sample's time in seconds, i /
    // kSampleRate.
    const std::size_t n = Samples(length);
    Buffer out(n, 0.0f);
    Oscillator osc(wave);
    const Envelope env = Envelope::Hit(attack, length);
    for (std::size_t i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        // The sweep is given only 70% of the length as its span, while the envelope spans all of
        // it; Click's 0.05 s glide gets a 0.035 s sweep span.
        out[i] = osc.Next(Sweep(f0, f1, length * 0.7f, t)) * env.At(t, length);
    }
    return out;
}

/// A little room around a mono sound (both reverb sides folded back to mono).
void AddRoom(Buffer& buffer, float room, float wet)
{
    // Silence is appended first so the reverb has samples to ring into: 0.6 s plus room seconds,
    // so room 0.5 adds 1.1 s. TrimTail at the end shortens the buffer again.
    buffer.resize(buffer.size() + Samples(0.6 + room), 0.0f);
    Reverb reverb(room, 0.5f);
    Buffer outL, outR;
    // The mono buffer is fed as both reverb inputs. The two outputs are averaged and added to the
    // dry signal at wet gain, indexed over the extended length.
    reverb.Process(buffer, buffer, outL, outR);
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] += (outL[i] + outR[i]) * 0.5f * wet;
    TrimTail(buffer);
}

// Recipes give pitch as MIDI note numbers through this, 60 being middle C and 12 steps an octave,
// so Victory's 60, 64, 67, 72 is a C major call.
double Note(double midi)
{
    return MidiToHz(midi);
}
} // namespace

Buffer Click(Random& rng)
{
    // All three layers start at sample 0: a 1900→1500 Hz ping, a knock, and a lower 650→520 Hz
    // tick at half gain.
    Buffer out = Glide(Wave::Sine, 0.05f, 1900.0f, 1500.0f, 0.0008f);
    MixInto(out, Knock(4200.0f, 1.5f, 0.012f, rng), 0, 0.5f);
    MixInto(out, Glide(Wave::Sine, 0.06f, 650.0f, 520.0f, 0.001f), 0, 0.5f);
    return out;
}

Buffer MenuOpen(Random& rng)
{
    // This is the mirror of MenuClose: here the triangle rises 480→980 Hz and the whoosh sweeps
    // upward, where MenuClose falls 900→430 Hz with a falling whoosh. The bell enters 70 ms in.
    Buffer out = Glide(Wave::Triangle, 0.16f, 480.0f, 980.0f, 0.004f);
    MixInto(out, instrument::Bell(Note(88), 0.25f, 2.0f, 1.0f), Samples(0.07), 0.35f);
    MixInto(out, Whoosh(0.12f, 900.0f, 3000.0f, 1.5f, rng), 0, 0.3f);
    return out;
}

Buffer MenuClose(Random& rng)
{
    Buffer out = Glide(Wave::Triangle, 0.15f, 900.0f, 430.0f, 0.004f);
    MixInto(out, Whoosh(0.11f, 2600.0f, 800.0f, 1.5f, rng), 0, 0.3f);
    return out;
}

Buffer BuySpot(Random& rng)
{
    Buffer out = Coins(3, rng);
    // The two bells enter at 0.1 s and 0.2 s, seven semitones apart (88 then 95), over the coins.
    MixInto(out, instrument::Bell(Note(88), 0.35f, 1.0f, 1.2f), Samples(0.1), 0.6f);
    MixInto(out, instrument::Bell(Note(95), 0.5f, 1.0f, 1.2f), Samples(0.2), 0.6f);
    AddRoom(out, 0.4f, 0.6f);
    return out;
}

Buffer Victory(Random& rng)
{
    // A rising C major call, then a held chord with timpani and a sparkle on top.
    Buffer out;
    const double call[] = {60, 64, 67, 72};
    // The call notes start 0.14 s apart, at 0, 0.14, 0.28 and 0.42 s. The first three last 0.12 s
    // and the top note lasts 0.2 s.
    for (int k = 0; k < 4; ++k)
        MixInto(out, instrument::Brass(Note(call[k]), k < 3 ? 0.12f : 0.2f, 0.8f), Samples(0.14 * k), 0.5f);
    const double chord[] = {48, 60, 64, 67, 72, 76};
    for (double m : chord)
        MixInto(out, instrument::Brass(Note(m), 1.1f, 0.7f), Samples(0.6), 0.22f);
    for (int k = 0; k < 5; ++k)
        MixInto(out, instrument::Tom(Note(43), 0.3f, rng), Samples(0.42 + 0.045 * k), 0.25f + 0.05f * k);
    MixInto(out, instrument::Kick(0.6f, 1.0f), Samples(0.6), 0.7f);
    MixInto(out, Shimmer(1.4f, 12, 2000.0f, 6000.0f, 2.0f, rng), Samples(0.6), 0.25f);
    AddRoom(out, 0.7f, 0.8f);
    // The fade comes after AddRoom, so it also covers the reverb tail.
    FadeOut(out, 0.3);
    return out;
}

Buffer Defeat(Random& rng)
{
    // A sinking chromatic line over a minor chord, a muffled drum, and a long low fade.
    Buffer out;
    const double line[] = {67, 66, 65};
    // The falling notes start at 0, 0.36 and 0.72 s. The chord, drum and rumble come at 1.08 s = 3
    // × 0.36, where a fourth note would fall.
    for (int k = 0; k < 3; ++k)
        MixInto(out, instrument::Brass(Note(line[k]), 0.3f, 0.45f), Samples(0.36 * k), 0.45f);
    const double chord[] = {40, 52, 55, 59, 64};
    for (double m : chord)
        MixInto(out, instrument::Brass(Note(m), 1.3f, 0.3f), Samples(1.08), 0.22f);
    MixInto(out, instrument::Tom(Note(36), 0.9f, rng), Samples(1.08), 0.6f);
    MixInto(out, Rumble(1.6f, 400.0f, 60.0f, 0.05f, rng), Samples(1.08), 0.3f);
    AddRoom(out, 0.8f, 0.8f);
    FadeOut(out, 0.4);
    return out;
}

Buffer Build(Random& rng)
{
    // Three hammer knocks on wood, then the tower settles with a small chime.
    Buffer out;
    for (int k = 0; k < 3; ++k)
    {
        // The knocks fall at 0, 0.16 and 0.32 s. Their pitch rises 850, 930, 1010 Hz while their
        // gain falls 1.0, 0.9, 0.8. Each knock carries its own thump.
        Buffer knock = Knock(850.0f + 80.0f * k, 3.0f, 0.07f, rng);
        MixInto(knock, Thump(0.08f, 320.0f, 180.0f, 0.03f), 0, 0.7f);
        MixInto(out, knock, Samples(0.16 * k), 1.0f - 0.1f * k);
    }
    // The settle comes at 0.5 s, after the last knock at 0.32 s, and the chime follows 20 ms
    // later.
    MixInto(out, Thump(0.25f, 140.0f, 60.0f, 0.08f), Samples(0.5), 0.7f);
    MixInto(out, Rumble(0.3f, 1200.0f, 200.0f, 0.005f, rng), Samples(0.5), 0.4f);
    MixInto(out, instrument::Bell(Note(84), 0.4f, 1.0f, 0.8f), Samples(0.52), 0.35f);
    AddRoom(out, 0.3f, 0.4f);
    return out;
}

Buffer Sell(Random& rng)
{
    Buffer out = Coins(5, rng);
    MixInto(out, Whoosh(0.35f, 2500.0f, 500.0f, 1.2f, rng), 0, 0.5f);
    MixInto(out, Crackle(0.3f, 40.0f, 1200.0f, rng), Samples(0.05), 0.4f);
    AddRoom(out, 0.3f, 0.4f);
    return out;
}

Buffer Upgrade(Random& rng)
{
    Buffer out;
    const double arpeggio[] = {72, 76, 79, 84, 88};
    // The bell notes start 70 ms apart, the last at 0.28 s. The shimmer joins at 0.25 s as the run
    // peaks.
    for (int k = 0; k < 5; ++k)
        MixInto(out, instrument::Bell(Note(arpeggio[k]), 0.45f, 2.0f, 1.3f), Samples(0.07 * k), 0.5f);
    MixInto(out, Whoosh(0.45f, 500.0f, 4000.0f, 1.5f, rng), 0, 0.5f);
    MixInto(out, Shimmer(0.6f, 8, 3000.0f, 7000.0f, 3.0f, rng), Samples(0.25), 0.3f);
    AddRoom(out, 0.5f, 0.6f);
    return out;
}

Buffer Teleport(Random& rng)
{
    // A warbling upward warp: FM sine with a fast vibrato whose pitch climbs, with a sparkle.
    const float length = 0.6f;
    Buffer out(Samples(length), 0.0f);
    Oscillator carrier(Wave::Sine), wobble(Wave::Sine);
    const Envelope env(0.03f, 0.2f, 0.7f, 0.25f);
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        // The pitch sweeps 250→1900 Hz over the whole 0.6 s and is wobbled by ±8% at 18 Hz. At t =
        // 0 it swings between 230 and 270 Hz.
        const float f = Sweep(250.0f, 1900.0f, length, t) * (1.0f + 0.08f * wobble.Next(18.0));
        // The envelope is given length − 0.25 = 0.35 s as its second argument, matching the 0.25
        // last constructor value.
        out[i] = carrier.Next(f) * env.At(t, length - 0.25f);
    }
    MixInto(out, Shimmer(0.6f, 8, 1800.0f, 5000.0f, 1.5f, rng), Samples(0.15), 0.35f);
    MixInto(out, Whoosh(0.5f, 600.0f, 5000.0f, 2.0f, rng), 0, 0.4f);
    AddRoom(out, 0.5f, 0.5f);
    return out;
}

Buffer Spell(SpellKind kind, Random& rng)
{
    Buffer out;
    switch (kind)
    {
    case SpellKind::Meteor:
        out = Whoosh(0.7f, 3500.0f, 300.0f, 1.2f, rng);
        MixInto(out, Rumble(0.7f, 300.0f, 900.0f, 0.5f, rng), 0, 0.5f);
        // The explosion lands at 0.62 s, near the end of the 0.7 s falling whoosh. Its gain of 1.2
        // puts it above the other layers.
        MixInto(out, Explosion(2.0f, rng), Samples(0.62), 1.2f);
        AddRoom(out, 0.6f, 0.5f);
        break;
    case SpellKind::Firestorm:
        out = Rumble(1.5f, 600.0f, 1800.0f, 0.3f, rng);
        MixInto(out, Crackle(1.4f, 70.0f, 2200.0f, rng), Samples(0.05), 0.3f);
        MixInto(out, Whoosh(0.9f, 300.0f, 2200.0f, 0.9f, rng), 0, 0.8f);
        MixInto(out, Whoosh(0.7f, 2000.0f, 500.0f, 0.9f, rng), Samples(0.6), 0.6f);
        break;
    case SpellKind::Roots:
        out = Creak(1.1f, 700.0f, rng);
        MixInto(out, Creak(0.9f, 1100.0f, rng), Samples(0.3), 0.6f);
        MixInto(out, Rumble(1.3f, 220.0f, 90.0f, 0.2f, rng), 0, 0.9f);
        MixInto(out, Whoosh(0.6f, 3000.0f, 5000.0f, 1.0f, rng), Samples(0.4), 0.25f); // leaves
        MixInto(out, Thump(0.3f, 90.0f, 50.0f, 0.1f), Samples(0.05), 0.6f);
        break;
    case SpellKind::Plague:
        out = Bubbles(1.4f, 30, 250.0f, 900.0f, rng);
        MixInto(out, Whoosh(1.4f, 2500.0f, 4000.0f, 0.7f, rng), 0, 0.5f);
        {
            Buffer drone;
            // The two pads are one semitone apart (38, 39) and beat against each other. Each is at
            // 0.5 in the drone, and the drone at 0.8, so each pad ends up at 0.4.
            MixInto(drone, instrument::Pad(Note(38), 0.9f, 0.2f, 0.4f, 500.0f, rng), 0, 0.5f);
            MixInto(drone, instrument::Pad(Note(39), 0.9f, 0.2f, 0.4f, 500.0f, rng), 0, 0.5f);
            MixInto(out, drone, 0, 0.8f);
        }
        AddRoom(out, 0.4f, 0.4f);
        break;
    case SpellKind::Drums:
    {
        // Tom strikes fall at 0, 0.22, 0.44, 0.55 and 0.66 s, each with a knock on top. The horn
        // then plays notes 55 and 50 together at 0.7 s and note 62 at 1.0 s.
        const float hits[] = {0.0f, 0.22f, 0.44f, 0.55f, 0.66f};
        const double pitch[] = {41, 41, 48, 45, 36};
        for (int k = 0; k < 5; ++k)
        {
            MixInto(out, instrument::Tom(Note(pitch[k]), 0.45f, rng), Samples(hits[k]), 0.9f);
            MixInto(out, Knock(1800.0f, 1.0f, 0.02f, rng), Samples(hits[k]), 0.3f);
        }
        MixInto(out, instrument::Brass(Note(55), 0.35f, 0.6f), Samples(0.7), 0.45f);
        MixInto(out, instrument::Brass(Note(62), 0.5f, 0.7f), Samples(1.0), 0.45f);
        MixInto(out, instrument::Brass(Note(50), 0.8f, 0.5f), Samples(0.7), 0.3f);
        AddRoom(out, 0.6f, 0.6f);
        break;
    }
    }
    return out;
}

Buffer TowerShot(const TowerVoice& tower, Random& rng)
{
    // grow is 1.0, 1.12 and 1.24 for ranks 0, 1 and 2. Ranks 3 and 4 are capped at 1.24.
    const float grow = 1.0f + 0.12f * std::min(tower.rank, 2);
    Buffer out;
    // gold is checked before boost, and both before family. Both return before the TrimTail below;
    // AddRoom trims them.
    if (tower.gold)
    {
        out = Coins(4, rng);
        MixInto(out, instrument::Bell(Note(91), 0.4f, 1.0f, 1.0f), Samples(0.05), 0.5f);
        MixInto(out, instrument::Bell(Note(96), 0.5f, 1.0f, 1.0f), Samples(0.15), 0.5f);
        AddRoom(out, 0.3f, 0.4f);
        return out;
    }
    if (tower.boost)
    {
        out = instrument::Bell(Note(45), 1.2f, 1.0f, 1.5f);
        MixInto(out, instrument::Bell(Note(57), 1.0f, 2.0f, 1.0f), 0, 0.5f);
        MixInto(out, Shimmer(0.8f, 5, 1500.0f, 3500.0f, 2.0f, rng), Samples(0.1), 0.2f);
        AddRoom(out, 0.6f, 0.5f);
        return out;
    }
    switch (tower.family)
    {
    case 1: // dart: a bow string twang and the whoosh of the bolt
    {
        // Only rank 4 counts as heavy. It gets a fixed 165 Hz string with a longer, lower whoosh
        // and a thump, while the other ranks get 300 × grow (rank 1 gives 336 Hz).
        const bool heavy = tower.rank == 4;
        const double string = heavy ? 165.0 : 300.0 * grow;
        out = instrument::Pluck(string, heavy ? 0.35f : 0.22f, 0.9f, rng);
        MixInto(out,
                Whoosh(heavy ? 0.22f : 0.13f, heavy ? 2600.0f : 4200.0f, heavy ? 700.0f : 1400.0f, 1.4f, rng),
                Samples(0.01), heavy ? 0.8f : 0.6f);
        MixInto(out, Knock(2500.0f, 2.0f, 0.015f, rng), 0, 0.4f);
        if (heavy)
            MixInto(out, Thump(0.12f, 160.0f, 90.0f, 0.05f), 0, 0.6f);
        if (tower.dot)
            MixInto(out, Whoosh(0.18f, 6000.0f, 3500.0f, 3.0f, rng), Samples(0.03), 0.35f);
        break;
    }
    case 2: // cannon: a deep thump with a bark of powder and a ring of the barrel
    {
        // size scales the cannon's length and lowers its pitch. With power 1 at rank 2, size is
        // 1.24: the thump lasts 0.372 s and starts at 190 / 1.24 ≈ 153 Hz, and the barrel ring
        // uses the same 153 Hz.
        const float size = tower.power * grow;
        out = Thump(0.3f * size, 190.0f / size, 45.0f, 0.07f);
        MixInto(out, Rumble(0.28f * size, 3200.0f, 300.0f, 0.002f, rng), 0, 1.5f);
        MixInto(out, Knock(2200.0f, 0.8f, 0.04f, rng), 0, 0.8f); // the crack of the charge
        MixInto(out, instrument::Bell(190.0f / size, 0.25f, 2.4f, 1.0f), 0, 0.12f);
        if (tower.stun)
            MixInto(out, Rumble(0.7f, 160.0f, 60.0f, 0.08f, rng), Samples(0.05), 0.7f);
        break;
    }
    case 3: // mortar: a hollow pop and the pot whooshing up; fire roars, frost rings
    {
        out = Thump(0.18f, 260.0f * grow, 100.0f, 0.05f);
        MixInto(out, Knock(520.0f, 2.0f, 0.06f, rng), 0, 0.8f);
        // A hold mortar gets a bright rising whoosh and shimmer. Any other mortar gets a low
        // whoosh whose length grows with power.
        if (tower.hold)
        {
            MixInto(out, Whoosh(0.35f, 2500.0f, 6000.0f, 2.0f, rng), Samples(0.02), 0.5f);
            MixInto(out, Shimmer(0.45f, 6, 2500.0f, 6000.0f, 3.5f, rng), Samples(0.03), 0.35f);
        }
        else
            MixInto(out, Whoosh(0.4f * tower.power, 500.0f, 1800.0f, 0.9f, rng), Samples(0.02), 0.8f);
        // The crackle needs both fire and power above 1.2.
        if (tower.fire && tower.power > 1.2f)
            MixInto(out, Crackle(0.35f, 40.0f, 2000.0f, rng), Samples(0.05), 0.4f);
        break;
    }
    case 4: // crystal: a ringing chime with a zap of light
    {
        // The root is note 76 at rank 0 and note 78 at rank 1. It is capped at 80 from rank 2 on.
        // The second bell sits at 1.5 times the root.
        const double root = Note(76 + 2 * std::min(tower.rank, 2));
        out = instrument::Bell(root, 0.8f, 1.5f, 2.0f);
        MixInto(out, instrument::Bell(root * 1.5, 0.6f, 1.0f, 0.8f), Samples(0.04), 0.5f);
        MixInto(out, Glide(Wave::Sine, 0.25f, 600.0f, 2400.0f, 0.01f), 0, 0.4f);
        MixInto(out, Shimmer(0.6f, 5, 2500.0f, 6000.0f, 2.0f, rng), Samples(0.05), 0.25f);
        AddRoom(out, 0.5f, 0.5f);
        break;
    }
    default:
        // This case covers any family other than 1–4.
        out = Whoosh(0.15f, 3000.0f, 900.0f, 1.2f, rng);
        MixInto(out, Knock(1500.0f, 2.0f, 0.02f, rng), 0, 0.6f);
        break;
    }
    TrimTail(out);
    return out;
}

Buffer AmmoHit(ImpactKind kind, float size, Random& rng)
{
    Buffer out;
    switch (kind)
    {
    case ImpactKind::Dart:
        // size divides the pitches here: size 2 gives a 650 Hz knock and a 120→65 Hz thump.
        out = Knock(1300.0f / size, 2.2f, 0.05f, rng);
        MixInto(out, Thump(0.07f, 240.0f / size, 130.0f / size, 0.03f), 0, 0.8f);
        break;
    case ImpactKind::Venom:
        out = Knock(1200.0f, 2.2f, 0.04f, rng);
        MixInto(out, Whoosh(0.2f, 2200.0f, 400.0f, 2.5f, rng), 0, 0.8f); // splat
        MixInto(out, Bubbles(0.25f, 5, 400.0f, 900.0f, rng), Samples(0.03), 0.4f);
        break;
    case ImpactKind::Blast:
        // The three explosions scale the same way with size: 0.6, 0.7 and 1.0 times size for
        // Blast, Quake and BigBlast.
        out = Explosion(0.6f * size, rng);
        break;
    case ImpactKind::Quake:
        out = Explosion(0.7f * size, rng);
        {
            Buffer quake = Rumble(0.8f, 140.0f, 60.0f, 0.05f, rng);
            for (std::size_t i = 0; i < quake.size(); ++i)
                quake[i] *= 0.6f + 0.4f * static_cast<float>(std::sin(2.0 * kPi * 11.0 * i / kSampleRate));
            MixInto(out, quake, Samples(0.03), 1.0f);
        }
        break;
    case ImpactKind::BigBlast:
        out = Explosion(1.0f * size, rng);
        AddRoom(out, 0.5f, 0.35f);
        break;
    case ImpactKind::Fire:
        out = Shimmer(0.25f, 6, 1800.0f, 4200.0f, 2.7f, rng); // the pot shatters
        MixInto(out, Knock(900.0f, 1.5f, 0.05f, rng), 0, 0.8f);
        MixInto(out, Rumble(0.6f, 900.0f, 2200.0f, 0.04f, rng), Samples(0.02), 0.9f); // flames catch
        MixInto(out, Crackle(0.6f, 40.0f, 2400.0f, rng), Samples(0.05), 0.4f);
        break;
    case ImpactKind::Frost:
        out = Shimmer(0.4f, 14, 3000.0f, 8000.0f, 3.7f, rng);
        {
            Buffer crack = Knock(5500.0f, 1.0f, 0.05f, rng);
            MixInto(out, crack, 0, 1.0f);
        }
        MixInto(out, Thump(0.1f, 300.0f, 150.0f, 0.04f), 0, 0.4f);
        break;
    case ImpactKind::Generic:
        out = Knock(1000.0f, 1.5f, 0.06f, rng);
        MixInto(out, Thump(0.08f, 200.0f, 110.0f, 0.03f), 0, 0.6f);
        break;
    }
    TrimTail(out);
    return out;
}

Buffer EnemyHit(const Creature& creature, Random& rng)
{
    Buffer out = Impact(creature.material, creature.size, rng);
    VoiceShape grunt = creature.voice;
    // The grunt is a short, fixed-vowel version of the creature's voice. It lasts 0.21 s at size 1
    // and 0.26 s at size 2, and its pitch peaks 15% above the start and ends 15% below.
    grunt.length = 0.16f + 0.05f * creature.size;
    grunt.pitchPeak = grunt.pitchStart * 1.15f;
    grunt.pitchEnd = grunt.pitchStart * 0.85f;
    grunt.vowelTo = grunt.vowelFrom;
    // Stone and metal bodies let the grunt through at only 0.25 gain, so the material impact
    // leads.
    if (creature.material != Material::Stone && creature.material != Material::Metal)
        MixInto(out, Voice(grunt, rng), Samples(0.01), 0.7f);
    else
        MixInto(out, Voice(grunt, rng), Samples(0.01), 0.25f);
    TrimTail(out);
    return out;
}

Buffer EnemyDeath(const Creature& creature, Random& rng)
{
    Buffer out = Voice(creature.voice, rng);
    if (creature.magic == Creature::Magic::Dark)
        MixInto(out, Whoosh(0.7f, 300.0f, 1800.0f, 3.0f, rng), 0, 0.4f);
    else if (creature.magic == Creature::Magic::Heal)
        MixInto(out, Shimmer(0.7f, 6, 1200.0f, 3000.0f, 2.0f, rng), Samples(0.1), 0.25f);
    else if (creature.magic == Creature::Magic::Hex)
    {
        // Ring-modulated: the cry turns metallic and wrong.
        Oscillator ring(Wave::Sine);
        // The copy is ring-modulated by a 97 Hz sine and mixed back over the clean cry at 0.8.
        Buffer hex = out;
        for (float& s : hex)
            s *= ring.Next(97.0);
        MixInto(out, hex, 0, 0.8f);
    }
    if (creature.wings)
        MixInto(out, Wings(0.45f * creature.size, 9.0f / creature.size, creature.size, rng), 0, 0.5f);
    // The body falls at 60% of the voice length: 0.6 s into a 1 s cry.
    const std::size_t fall = Samples(creature.voice.length * 0.6f);
    MixInto(out, Collapse(creature.material, creature.size, rng), fall, 0.8f);
    // Only creatures above size 1.4 get a room.
    if (creature.size > 1.4f)
        AddRoom(out, 0.5f, 0.3f);
    TrimTail(out);
    return out;
}

} // namespace content::sound::effects
