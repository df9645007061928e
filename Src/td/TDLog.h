#pragma once
// The simulation's log lines. They go to the engine's main log when it has sinks; the headless
// runner and the tests can silence them.

#include <string>

// Writes one line (UTF-8, without the line feed).
void TDLog(const std::string& line);
// When false, lines are dropped (the runner keeps its standard output for the JSON result).
void TDSetLogEnabled(bool enabled);
