#pragma once
// The tutorial's art: "data/tutorial" with one folder per step (a wooden hint board, a round badge
// showing what to do, pointers at what to click, and the invisible text rectangles the game fills),
// and "data/tutorial/skip" with the skip button's two plates.

#include "LayoutBuilder.h"

#include <string>
#include <vector>

namespace art
{
LayoutBuilder BuildTutorialLayout();
LayoutBuilder BuildTutorialSkipLayout();

} // namespace art
