#pragma once
// A tab of a tab strip (level selection, shop): a board with rounded top corners standing on its bottom
// edge, where the strip's rail runs. The selected look is light parchment with a gold rim; the other
// look is darker wood, so the chosen tab reads as lifted to the front.

#include "Canvas.h"

namespace art
{
Canvas TabImage(bool selected, int width, int height);
} // namespace art
