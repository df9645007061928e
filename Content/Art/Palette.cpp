/*
 * Episode 0 gets the summer palette; any other value, negatives included, gets winter.
 */
#include "Palette.h"

namespace art
{
const EpisodePalette& Episode(int episode)
{
    return episode == 0 ? kSummer : kWinter;
}
} // namespace art
