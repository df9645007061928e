#pragma once
// Compiles a level source (one statement per line, see Content/DESIGN.md) into the game's level XML.
//
//   art <path containing /td/data/>        budget <gold>
//   point <id> <x> <y> [spawn] [goal] [upper]
//   link <sid> <eid> <anchor_x> <anchor_y>
//   spot <x> <y> [name=value ...]         (radius_mult, damage_mult and income_mult default to 1)
//   waves [timeout=<s>]
//   wave [timeout=<s>] [spawn=<id>] [award=<gold>] [scale=<f>] [linked=<index>]
//   units kind=<k> [level=<1..3>] [count=<n>] [at=<x>] [every=<dx>] [lanes=<y>/<y>/...]

#include <string>

namespace content
{

/// Returns the level XML; throws DesignError naming the source file and line.
std::string CompileLevel(const std::string& sourcePath);

} // namespace content
