#pragma once
// One image showing every group of the given layouts with its frames, on the two episode grounds,
// so the whole look can be reviewed at a glance.

#include "LayoutBuilder.h"

#include <string>
#include <vector>

namespace art
{
bool WriteContactSheet(const std::vector<const LayoutBuilder*>& layouts, const std::string& path);
} // namespace art
