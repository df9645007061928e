/*
 * Writes melodies in scale degrees; MusicScale turns degrees into MIDI notes. Write walks the bars
 * two at a time. An even phrase picks one rhythm per bar and records every random step it takes.
 * The odd phrase after it reuses those rhythms and replays those steps, snaps its strong beats to
 * its own chords and ends on a root.
 */
#include "Melody.h"

#include <cmath>

namespace content::sound
{

int MusicScale::Midi(int degree) const
{
    // Floor division keeps negative degrees right: in a major scale, degree -1 gives octave -1 and
    // step 6, so root - 12 + 11 = root - 1.
    const int octave = static_cast<int>(std::floor(degree / 7.0));
    const int step = degree - octave * 7;
    return root + 12 * octave + steps[static_cast<std::size_t>(step)];
}

int Melody::NearestChordTone(int degree, int root)
{
    // The search tries the nearest distances first and checks below before above, so a tie goes
    // down: with root 0, degree 3 returns 2.
    for (int distance = 0; distance < 7; ++distance)
        for (int sign : {-1, 1})
        {
            const int d = degree + sign * distance;
            const int interval = ((d - root) % 7 + 7) % 7;
            if (interval == 0 || interval == 2 || interval == 4)
                return d;
        }
    return degree;
}

std::vector<MelodyNote> Melody::Write(Random& rng, const std::vector<int>& chords, int firstBar, int barCount,
                                      int beatsPerBar, const std::vector<Rhythm>& rhythms, int centre)
{
    // Mostly steps, some thirds, rare larger leaps: singable lines.
    static const int kSteps[] = {-1, 1, -1, 1, -2, 2, 0, -3, 3, 2, -2, 4};
    std::vector<MelodyNote> notes;
    int previous = Melody::NearestChordTone(centre, chords[static_cast<std::size_t>(firstBar)]);
    std::vector<int> steps;
    // rhythms must not be empty; the first phrase replaces both pointers before they are used.
    const Rhythm* phraseRhythm[2] = {&rhythms[0], &rhythms[0]};
    for (int bar = firstBar, phrase = 0; bar < firstBar + barCount; bar += 2, ++phrase)
    {
        const bool answer = phrase % 2 == 1;
        if (!answer)
        {
            steps.clear();
            for (auto& r : phraseRhythm)
                r = &rhythms[static_cast<std::size_t>(rng.Int(0, static_cast<int>(rhythms.size()) - 1))];
        }
        std::size_t stepIndex = 0;
        for (int half = 0; half < 2 && bar + half < firstBar + barCount; ++half)
        {
            const int b = bar + half;
            const int chord = chords[static_cast<std::size_t>(b)];
            for (const auto& [beat, length] : *phraseRhythm[half])
            {
                int step;
                // An answer replays the call's steps in order and draws new ones only once they
                // run out.
                if (answer && stepIndex < steps.size())
                    step = steps[stepIndex];
                else
                {
                    step = kSteps[rng.Int(0, static_cast<int>(std::size(kSteps)) - 1)];
                    steps.push_back(step);
                }
                ++stepIndex;
                int degree = previous + step;
                // A step that leaves the range from five degrees below centre to seven above is
                // mirrored instead.
                if (degree < centre - 5 || degree > centre + 7)
                    degree = previous - step;
                // Beats 0 and 2 of the bar count as strong.
                const bool strong = std::fmod(beat, 2.0) == 0.0;
                if (strong)
                    degree = NearestChordTone(degree, chord);
                notes.push_back({b * static_cast<double>(beatsPerBar) + beat, length, degree});
                previous = degree;
            }
        }
        // An answering phrase comes to rest on its chord's root.
        if (answer && !notes.empty())
        {
            const int lastBar = static_cast<int>(notes.back().beat / beatsPerBar);
            const int root = chords[static_cast<std::size_t>(lastBar)];
            int degree = notes.back().degree;
            // Moving down until the interval is 0 lands on the root at or below: with root 3,
            // degree 5 becomes 3.
            while (((degree - root) % 7 + 7) % 7 != 0)
                --degree;
            notes.back().degree = degree;
            previous = degree;
        }
    }
    return notes;
}

} // namespace content::sound
