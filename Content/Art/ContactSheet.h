#pragma once
// One image showing every group of the given layouts with its frames, on the two episode grounds,
// so the whole look can be reviewed at a glance.

#include "LayoutBuilder.h"

#include <string>
#include <vector>

namespace art
{
bool WriteContactSheet(const std::vector<const LayoutBuilder*>& layouts, const std::string& path);
// Stacks review sheets (PNG files: towers and enemies, the interface, the effects) one below the other
// into the single image the whole look is reviewed on. False, with a message on stderr, when an input
// cannot be read or the result cannot be written.
bool StackSheets(const std::vector<std::string>& inputs, const std::string& path);
} // namespace art
