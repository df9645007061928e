#pragma once
// The tab pictures the level selection and the shop share: a wooden tab with a rounded top that
// stands on a panel's edge, in a plain look ("tabs/up_button_in") and a lit, slightly taller look
// for the selected or hovered tab ("tabs/up_button_ac"). The game centres each tab on its own
// anchor; only the bottom edge of "tabs/up_button_ac" places the row.

#include "LayoutBuilder.h"

namespace art
{
constexpr int kTabWidth = 180;
constexpr int kTabHeight = 54;
constexpr int kTabSelectedHeight = 60;
// The first tab's anchor; the game places the others 190 pixels apart.
constexpr int kTabFirstAnchorX = 336;
constexpr int kTabAnchorStep = 190;

Canvas TabImage(bool selected);
// Adds both tab layers centred on the first anchor, their bottom edges on `edgeY`.
void AddTabLayers(LayoutBuilder& layout, int edgeY);
} // namespace art
