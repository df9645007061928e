/*
 * Composes the two music tracks by scheduling synthesized notes on a LoopBus. Each theme seeds a
 * Random from a hash of a fixed name, fixes a Timing of whole samples per beat, a scale and a list
 * of chords given as scale degrees. It then walks the bars, adding instrument voices at sample
 * offsets, lays melodies from Melody::Write over chosen bar ranges, and finishes the bus into a
 * stereo Track that Master scales. The bus length and every onset come from Timing::At, so notes
 * sit on whole samples and the loop is a whole number of bars.
 */
#include "Composer.h"

#include "Instruments.h"
#include "LoopBus.h"
#include "Melody.h"
#include "Random.h"

#include <algorithm>
#include <cmath>

namespace content::sound
{
namespace
{
using namespace instrument;

/// Folds a MIDI note into [low, low + 12).
int Fold(int midi, int low)
{
    // Steps by whole octaves, so the pitch class is kept: Fold(74, 52) drops 74 to 62, which
    // already lies in [52, 64) and is returned.
    while (midi < low)
        midi += 12;
    while (midi >= low + 12)
        midi -= 12;
    return midi;
}

double Hz(int midi)
{
    return MidiToHz(midi);
}

struct Timing
{
    std::size_t beat; ///< samples per beat (whole, so bars never drift)
    int beatsPerBar;
    // Rounds to the nearest sample; with a whole `beat`, whole and half beats land exactly, e.g.
    // 0.5 beats at 18900 gives 9450.
    std::size_t At(double beats) const { return static_cast<std::size_t>(std::llround(beats * beat)); }
    float Seconds(double beats) const { return static_cast<float>(beats * beat / kSampleRate); }
};

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
} // namespace

Track Composer::MenuTheme()
{
    Random rng(Random::Hash("main_menu"));
    // The chords below make 24 bars, so the bus holds 24 * 4 * 31500 = 3,024,000 samples.
    const Timing time{31500, 4}; // 84 bpm
    const MusicScale scale = MusicScale::Major(62);
    // Each entry is a scale degree with 0 as the tonic; its triad is degrees d, d+2 and d+4.
    const std::vector<int> a = {0, 5, 3, 4, 0, 2, 3, 4};
    const std::vector<int> b = {5, 3, 0, 4, 5, 3, 1, 4};
    const std::vector<int> chords = Concat({a, b, a});
    const int bars = static_cast<int>(chords.size());
    LoopBus bus(time.At(bars * time.beatsPerBar));

    for (int bar = 0; bar < bars; ++bar)
    {
        const int root = chords[static_cast<std::size_t>(bar)];
        // Kept in beats; it becomes samples only through time.At, so every onset rounds the same
        // way.
        const double start = bar * time.beatsPerBar;
        // Pad: the chord, held for the bar, voiced around D3..D4.
        const float pans[3] = {-0.45f, 0.0f, 0.45f};
        for (int k = 0; k < 3; ++k)
        {
            // Each triad tone is folded into [52, 64), so the pad stays in one octave whatever the
            // root.
            const int midi = Fold(scale.Midi(root + 2 * k), 52);
            bus.Add(Pad(Hz(midi), time.Seconds(4.0), 0.7f, 1.6f, 1300.0f, rng), time.At(start), 0.09f,
                    pans[k], 0.5f);
        }
        // Soft bass: root, then the fifth.
        const int bass = Fold(scale.Midi(root), 38);
        bus.Add(SoftBass(Hz(bass), time.Seconds(1.9)), time.At(start), 0.32f, 0.0f, 0.1f);
        // The second bass note, on beat 2, is the fifth (root + 4 degrees), folded into the same
        // octave as the root.
        bus.Add(SoftBass(Hz(Fold(scale.Midi(root + 4), 38)), time.Seconds(1.7)), time.At(start + 2.0), 0.25f,
                0.0f, 0.1f);
        // Harp: an eighth-note arpeggio rising and falling through two octaves of the chord.
        const int low = Fold(scale.Midi(root), 60);
        // The steps above the folded low note come from the scale, so the third and fifth keep the
        // chord's quality; the last two tones repeat root and third an octave up.
        const int tones[5] = {low, low + (scale.Midi(root + 2) - scale.Midi(root)),
                              low + (scale.Midi(root + 4) - scale.Midi(root)), low + 12,
                              low + 12 + (scale.Midi(root + 2) - scale.Midi(root))};
        // Indexes into tones: up from 0 to 4 and back down to 1, so the next bar's 0 completes the
        // fall.
        const int pattern[8] = {0, 1, 2, 3, 4, 3, 2, 1};
        // Bars 8 to 15, the b section, drop the off-beat eighths and halve the harp.
        const bool sparse = bar >= 8 && bar < 16;
        for (int e = 0; e < 8; ++e)
        {
            if (sparse && e % 2 == 1)
                continue;
            // Random draws happen in a fixed order bar after bar; adding or removing a draw
            // anywhere here shifts every later value, the melody's included.
            const float velocity = (e % 2 == 0 ? 0.16f : 0.11f) * rng.Range(0.85f, 1.1f);
            bus.Add(Pluck(Hz(tones[pattern[e]]), 1.8f, 0.45f, rng), time.At(start + e * 0.5), velocity,
                    e % 2 == 0 ? -0.3f : 0.3f, 0.45f);
        }
        // Celesta: a bell on the first beat of the opening bars, answered on the third.
        if (bar < 8)
        {
            bus.Add(Bell(Hz(Fold(scale.Midi(root + 4), 79)), 2.5f, 4.0f, 1.0f), time.At(start), 0.07f, 0.5f,
                    0.7f);
            // Odd bars add a second bell on beat 2.5.
            if (bar % 2 == 1)
                bus.Add(Bell(Hz(Fold(scale.Midi(root + 2), 79)), 2.0f, 4.0f, 1.0f), time.At(start + 2.5),
                        0.06f, -0.5f, 0.7f);
        }
    }
    // Flute melody over the second and third sections.
    const std::vector<Rhythm> calm = {{{0, 2}, {2, 2}},
                                      {{0, 1.5}, {1.5, 0.5}, {2, 2}},
                                      {{0, 1}, {1, 1}, {2, 2}},
                                      {{0, 3}, {3, 1}},
                                      {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 2}}};
    // The melody starts at bar 8 and runs 16 bars; each note is held for 92% of its length,
    // leaving a short gap before the next.
    for (const MelodyNote& note : Melody::Write(rng, chords, 8, 16, time.beatsPerBar, calm, 7))
        bus.Add(Flute(Hz(scale.Midi(note.degree)), time.Seconds(note.length * 0.92), rng), time.At(note.beat),
                0.2f, 0.1f, 0.45f);

    Track track;
    bus.Finish(0.85f, 0.5f, 0.9f, track.left, track.right);
    Master(track);
    return track;
}

Track Composer::BattleTheme()
{
    Random rng(Random::Hash("ingame"));
    // The chord list below is 4 + 8 + 8 + 8 + 8 + 4 = 40 bars.
    const Timing time{18900, 4}; // 140 bpm
    const MusicScale scale = MusicScale::Minor(57);
    const std::vector<int> intro = {0, 0, 5, 6};
    const std::vector<int> a = {0, 5, 2, 6, 0, 5, 3, 4};
    const std::vector<int> b = {3, 5, 0, 6, 3, 5, 4, 4};
    const std::vector<int> c = {5, 6, 0, 0, 5, 6, 2, 4};
    const std::vector<int> outro = {0, 5, 6, 4};
    const std::vector<int> chords = Concat({intro, a, b, a, c, outro});
    const int bars = static_cast<int>(chords.size());
    enum Part
    {
        Intro,
        PartA,
        PartB,
        PartC,
        Outro
    };
    // Follows the Concat order: bars 0-3 intro, 4-11 a, 12-19 b, 20-27 a again, 28-35 c, 36-39
    // outro.
    auto partOf = [](int bar)
    {
        if (bar < 4)
            return Intro;
        if (bar < 12 || (bar >= 20 && bar < 28))
            return PartA;
        if (bar < 20)
            return PartB;
        if (bar < 36)
            return PartC;
        return Outro;
    };
    // A bar is last of its part when it ends the track or the next bar is in another part: bars 3,
    // 11, 19, 27, 35 and 39 get fills.
    auto lastOfPart = [&](int bar) { return bar + 1 == bars || partOf(bar + 1) != partOf(bar) || bar == 19; };
    LoopBus bus(time.At(bars * time.beatsPerBar));

    for (int bar = 0; bar < bars; ++bar)
    {
        const Part part = partOf(bar);
        const int root = chords[static_cast<std::size_t>(bar)];
        const double start = bar * time.beatsPerBar;
        const bool fill = lastOfPart(bar);
        const bool firstOfPart = bar == 0 || partOf(bar - 1) != part || bar == 20;

        // Drums.
        if (firstOfPart)
            bus.Add(Crash(1.6f, rng), time.At(start), 0.2f, 0.3f, 0.3f);
        // By default kicks fall on beats 0 and 2; C plays four on the floor, the intro adds 1.5,
        // and odd bars elsewhere add 2.5.
        std::vector<double> kicks = {0, 2};
        if (part == PartC)
            kicks = {0, 1, 2, 3};
        else if (part == Intro)
            kicks = {0, 1.5, 2};
        else if (bar % 2 == 1)
            kicks = {0, 2, 2.5};
        // In a fill bar every hit from beat 2 on is dropped to make room for the tom fill.
        for (double k : kicks)
            if (!(fill && k >= 2))
                bus.Add(Kick(0.35f, 1.0f), time.At(start + k), 0.55f, 0.0f, 0.05f);
        // Snares wait until bar 2, leaving the first two intro bars bare.
        if (!(part == Intro && bar < 2))
            for (double s : {1.0, 3.0})
                if (!(fill && s >= 2))
                    bus.Add(Snare(0.22f, rng), time.At(start + s), 0.32f, -0.05f, 0.25f);
        const double hatStep = part == PartB || part == PartC ? 0.25 : 0.5;
        // The small margin keeps the last hat at 3.5 or 3.75 and never at 4, which is the next
        // bar's downbeat.
        for (double h = 0; h < 4.0 - 1e-9; h += hatStep)
        {
            if (fill && h >= 2)
                break;
            // The open hat falls on beat 3.5 of odd bars; fill bars break off before it.
            const bool open = h == 3.5 && bar % 2 == 1;
            // Off-beat eighths (x.5) take the full accent; the other eighths and all sixteenths
            // get 0.65.
            const float accent = std::fmod(h, 1.0) == 0.5 ? 1.0f : 0.65f;
            bus.Add(HiHat(open ? 0.28f : 0.05f, rng), time.At(start + h),
                    0.15f * accent * rng.Range(0.85f, 1.1f), 0.35f, 0.1f);
        }
        if (fill)
        {
            // Tom fill down the kit over the last two beats, then the next bar's crash.
            const int toms[8] = {50, 50, 47, 47, 43, 43, 40, 40};
            // Eight sixteenths from beat 2 to 3.75, pitch falling in pairs, velocity rising from
            // 0.30 to 0.51 and pan sweeping from 0.4 to -0.3.
            for (int f = 0; f < 8; ++f)
                bus.Add(Tom(Hz(toms[f]), 0.3f, rng), time.At(start + 2.0 + f * 0.25), 0.3f + 0.03f * f,
                        0.4f - 0.1f * f, 0.2f);
            bus.Add(Snare(0.2f, rng), time.At(start + 3.75), 0.25f, 0.0f, 0.25f);
        }

        // Bass: driving eighths on the root with octave jumps.
        const int bass = Fold(scale.Midi(root), 40);
        // Semitone offsets above the root: an octave on the third and seventh eighth, a fifth on
        // the last.
        const int pattern[8] = {0, 0, 12, 0, 0, 0, 12, 7};
        for (int e = 0; e < 8; ++e)
        {
            const int midi = bass + pattern[e];
            bus.Add(Bass(Hz(midi), time.Seconds(0.42), 520.0f), time.At(start + e * 0.5), 0.24f, 0.0f, 0.05f);
        }

        // Ostinato: sixteenth-note plucks on the chord.
        if (part == PartA || part == PartC || part == Outro || (part == Intro && bar >= 2))
        {
            const int low = Fold(scale.Midi(root), 64);
            const int third = scale.Midi(root + 2) - scale.Midi(root);
            const int fifth = scale.Midi(root + 4) - scale.Midi(root);
            // Offsets in semitones above `low`; third and fifth come from the scale, so the figure
            // follows the chord.
            const int figure[16] = {0, fifth, 12, fifth, third,      fifth, 12,    fifth,
                                    0, fifth, 12, fifth, third + 12, 12,    fifth, third};
            for (int s = 0; s < 16; ++s)
                bus.Add(Pluck(Hz(low + figure[s]), 0.3f, 0.9f, rng), time.At(start + s * 0.25),
                        (s % 4 == 0 ? 0.11f : 0.075f), s % 2 == 0 ? -0.5f : 0.5f, 0.25f);
        }
        // Strings: the chord held through B and C.
        if (part == PartB || part == PartC)
        {
            const float pans[3] = {-0.6f, 0.0f, 0.6f};
            for (int k = 0; k < 3; ++k)
                bus.Add(
                    Pad(Hz(Fold(scale.Midi(root + 2 * k), 57)), time.Seconds(3.8), 0.12f, 0.5f, 2300.0f, rng),
                    time.At(start), 0.075f, pans[k], 0.4f);
        }
    }

    // Lead: one theme for A, played again at its return; brass carries C; B has a low answer.
    const std::vector<Rhythm> driving = {{{0, 0.5}, {0.5, 0.5}, {1, 0.5}, {1.5, 0.5}, {2, 1}, {3, 1}},
                                         {{0, 0.75}, {0.75, 0.75}, {1.5, 0.5}, {2, 0.5}, {2.5, 0.5}, {3, 1}},
                                         {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 0.5}, {2.5, 0.5}, {3, 1}},
                                         {{0, 1.5}, {1.5, 0.5}, {2, 2}},
                                         {{0, 0.5}, {0.5, 1}, {1.5, 0.5}, {2, 1.5}, {3.5, 0.5}}};
    const std::vector<Rhythm> broad = {
        {{0, 2}, {2, 1}, {3, 1}}, {{0, 3}, {3, 1}}, {{0, 1.5}, {1.5, 0.5}, {2, 2}}};
    const std::vector<MelodyNote> theme = Melody::Write(rng, chords, 4, 8, time.beatsPerBar, driving, 7);
    // The theme is written once for bars 4 to 11 and played twice; a shift of 16 bars (64 beats)
    // puts it on bars 20 to 27, the returning A.
    for (double shift : {0.0, 16.0 * time.beatsPerBar})
        for (const MelodyNote& note : theme)
            bus.Add(Lead(Hz(scale.Midi(note.degree)), time.Seconds(note.length * 0.85), 1.0f),
                    time.At(note.beat + shift), 0.17f, -0.15f, 0.3f);
    // Bars 12 to 19, section B.
    for (const MelodyNote& note : Melody::Write(rng, chords, 12, 8, time.beatsPerBar, broad, 4))
        bus.Add(Lead(Hz(scale.Midi(note.degree)), time.Seconds(note.length * 0.9), 0.6f), time.At(note.beat),
                0.1f, 0.2f, 0.35f);
    // Bars 28 to 35, section C, carried by brass.
    for (const MelodyNote& note : Melody::Write(rng, chords, 28, 8, time.beatsPerBar, broad, 7))
        bus.Add(Brass(Hz(scale.Midi(note.degree)), time.Seconds(note.length * 0.9), 0.8f), time.At(note.beat),
                0.16f, -0.1f, 0.35f);

    Track track;
    bus.Finish(0.55f, 0.5f, 0.6f, track.left, track.right);
    Master(track);
    return track;
}

void Composer::Master(Track& track)
{
    // The louder channel sets both measures, so one gain treats left and right alike.
    const float rms = std::max(GatedRms(track.left), GatedRms(track.right));
    const float peak = std::max(Peak(track.left), Peak(track.right));
    // Silence, or a track with no measurable loudness, is left unchanged rather than divided by
    // zero.
    if (rms <= 0.0f || peak <= 0.0f)
        return;
    // The smaller of the loudness gain and the peak gain wins: rms 0.2 asks for about 0.126 / 0.2
    // = 0.63, peak 1.5 allows 0.85 / 1.5 = 0.567, so 0.567 is used.
    const float gain = std::min(FromDb(-18.0f) / rms, 0.85f / peak);
    content::sound::Scale(track.left, gain);
    content::sound::Scale(track.right, gain);
}

} // namespace content::sound
