#pragma once
// The interface art of the profile screens and dialogs: the profile list ("data/profiles"), the
// message box and name input ("data/mm") and the options dialog ("options") with its skinned
// buttons, switches and sliders, in the wood-and-parchment look of the in-game menu.

#include "LayoutBuilder.h"

namespace art
{
LayoutBuilder BuildProfilesLayout();
LayoutBuilder BuildModalLayout();
LayoutBuilder BuildOptionsLayout();
} // namespace art
