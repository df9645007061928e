#pragma once
// The game's two music tracks, composed and performed by code: a calm theme for the menus and a
// driving one for play. Both are exactly a whole number of bars long and loop without a seam.

#include "Signal.h"

namespace content::sound
{

struct Track
{
    Buffer left;
    Buffer right;
};

class Composer
{
public:
    /// D major, 84 beats per minute, 24 bars: pad, harp, soft bass, celesta, then a flute melody.
    static Track MenuTheme();
    /// A minor, 140 beats per minute, 40 bars: drums, driving bass, ostinato, lead and brass.
    static Track BattleTheme();
    /// Brings a track to the music level: gated loudness -18 dBFS with every peak under 0.85, by one
    /// constant gain so that the loop join stays intact.
    static void Master(Track& track);
};

} // namespace content::sound
