#pragma once
// Melody writing for the music generator: two-bar phrases whose strong beats land on chord tones,
// answered by a second phrase with the same rhythm and contour bent to the new chords.

#include "Random.h"

#include <array>
#include <utility>
#include <vector>

namespace content::sound
{

/// A seven-note scale: degree 0 is the root note (MIDI), degree 7 the octave above.
struct MusicScale
{
    int root;
    std::array<int, 7> steps;

    int Midi(int degree) const;
    static MusicScale Major(int root) { return {root, {0, 2, 4, 5, 7, 9, 11}}; }
    static MusicScale Minor(int root) { return {root, {0, 2, 3, 5, 7, 8, 10}}; }
};

struct MelodyNote
{
    double beat;   ///< from the start of the piece
    double length; ///< in beats
    int degree;
};

/// One bar's rhythm: (beat in bar, length in beats) pairs.
using Rhythm = std::vector<std::pair<double, double>>;

class Melody
{
public:
    /// chords holds the root degree of each bar of the piece; the melody covers bars
    /// [firstBar, firstBar + barCount) of a piece with beatsPerBar beats per bar, around centre.
    static std::vector<MelodyNote> Write(Random& rng, const std::vector<int>& chords, int firstBar,
                                         int barCount, int beatsPerBar, const std::vector<Rhythm>& rhythms,
                                         int centre);
    /// The chord tone (root, third or fifth of the chord on root) closest to degree.
    static int NearestChordTone(int degree, int root);
};

} // namespace content::sound
