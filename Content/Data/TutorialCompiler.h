#pragma once
// Compiles the tutorial source (one statement per line, see Content/DESIGN.md) into td/tutorial.xml.
//
//   step <id> activate=<event> complete=<event> folder=<layout folder> [level=<episode>-<level>] [shop=<n>]
//   text <place> <string key>               (a text of the step's folder, by its layer name)
//   cmds <param>=<value> ...                (run in order when the step activates)
//   onComplete <param>=<value> ...          (run in order when it completes)
//
// `level` is counted from 1 and limits the step to that level; without it the step reacts
// everywhere (also in the shop).

#include <string>

namespace content
{

/// Returns the tutorial XML; throws DesignError naming the source file and line.
std::string CompileTutorial(const std::string& sourcePath);

} // namespace content
