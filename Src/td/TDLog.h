#pragma once
// The simulation's log lines, written to the engine's main log (which has no sinks in the headless
// runner and the tests unless they add one); they can also be silenced outright.

#include <string>

// Writes one line (UTF-8, without the line feed).
void TDLog(const std::string& line);
// When false, lines are dropped (the runner keeps its standard output for the JSON result).
void TDSetLogEnabled(bool enabled);
